#include "lookups/EntryChecks.h"

#include "platform/ui/MsgBox.h"

#include "lookups/LookupValues.h"
#include "platform/ui/NumberKind.h"
#include "platform/ui/NumberValue.h"
#include "startup/clsParameters.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartSettings.h"

#include <algorithm>
#include <cmath>

namespace lookups {

namespace {

/// Any quantity or amount as the hospital writes one, of any size: the
/// limits are the checks' own, with their own words. A fraction such as
/// "1/2" is none: a line carries its quantity as a plain number, and a half
/// kept as "1/2" was billed as one.
ui::NumberKind unbounded(int decimals)
{
    ui::NumberKind kind;
    kind.decimals = decimals;
    kind.thousands = true;
    kind.max = 1e14;
    return kind;
}

/// Digits (in groups or not) too many to read as a number: more than any
/// limit, and told so.
bool beyondReading(const QString &typed)
{
    QString digits = typed.trimmed();
    digits.remove(u',');
    return digits.size() > 15 && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

/// A text that is no quantity and shows nothing above zero either: a minus
/// sign before it, or no digit but 0 ("-3", "0abc", "ab"). It is told as
/// a quantity not above zero; any other text as no valid quantity.
bool showsNothingAboveZero(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.startsWith(u'-'))
        return true;
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c >= u'1' && c <= u'9'; });
}

} // namespace

std::optional<double> writtenNumber(const QString &text)
{
    return ui::lineNumber(text);
}

QuantityCheck checkQuantity(const QString &typed, bool wholeRule, std::optional<double> stockOnHand)
{
    // The same reading as the boxes': "1,000" and "2.5" read as written, a
    // fraction ("1/2") only where the hospital allows fractions, while
    // "1e12", "-3" or "12abc" read as no number at all, never as the number
    // they begin with.
    const std::optional<double> value = beyondReading(typed)        ? std::optional(1e15)
                                        : typed.contains(u'/') ? ui::lineNumber(typed)
                                                               : ui::numberOf(typed, unbounded(4));
    if (!value && showsNothingAboveZero(typed))
        return {QuantityCheck::NotPositive, QStringLiteral("Quantity should be greater than zero(0).")};
    if (!value && modStart::Parameters().AllowDecimalQty())
        return {QuantityCheck::NotWhole, QStringLiteral("Please enter a valid quantity.")};
    if (!value || (wholeRule && !modStart::Parameters().AllowDecimalQty() && *value != std::floor(*value)))
        return {QuantityCheck::NotWhole, QStringLiteral("You are only allowed to enter whole number for quantity.")};
    if (*value <= 0)
        return {QuantityCheck::NotPositive, QStringLiteral("Quantity should be greater than zero(0).")};
    if (*value > ui::hospitalLimits().quantity)
        return {QuantityCheck::BeyondLimit,
                QStringLiteral("Quantity should not be more than ") + formatAmount(ui::hospitalLimits().quantity).chopped(3)
                    + u'.'};
    if (stockOnHand && *value > *stockOnHand)
        return {QuantityCheck::BeyondStock,
                QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + numberText(*stockOnHand)};
    QuantityCheck accepted;
    accepted.value = *value;
    return accepted;
}

ui::EntryGrid::OwnWords zeroQuantityWords()
{
    return {[](const QString &typed) { return checkQuantity(typed, false).fault == QuantityCheck::NotPositive; },
            QStringLiteral("Quantity should be greater than zero(0)."), ui::vbInformation};
}

AmountCheck checkAmount(const QString &typed, const QString &what, bool typedDecimals)
{
    // The number the text shows, read once; a fraction is no amount. As
    // typed, an amount has at most two decimals; one the program worked
    // out (a unit price out of an amount shared by the quantity) may have
    // more.
    const std::optional<double> shown = typed.contains(u'/') ? std::nullopt : ui::lineNumber(typed);
    const QString trimmed = typed.trimmed();
    const qsizetype point = trimmed.indexOf(u'.');
    const bool tooManyDecimals = typedDecimals && point >= 0 && trimmed.size() - point - 1 > 2;
    if (!shown || tooManyDecimals)
        return {false, QStringLiteral("Please enter a valid ") + what + u'.', shown};
    if (*shown > ui::hospitalLimits().amount)
        return {false,
                QStringLiteral("The ") + what + QStringLiteral(" should not be more than ")
                    + formatAmount(ui::hospitalLimits().amount) + u'.',
                shown};
    return {true, {}, shown};
}

} // namespace lookups
