#include "lookups/EntryChecks.h"

#include "lookups/LookupValues.h"
#include "platform/ui/EntryGrid.h"
#include "startup/clsParameters.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartSettings.h"

#include <QRegularExpression>

namespace lookups {

bool isEnteredNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+\\.?\\d*|\\.\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

QuantityCheck checkQuantity(const QString &typed, bool wholeRule, std::optional<double> stockOnHand)
{
    const double value = leadingNumber(typed);
    if (value <= 0)
        return {QuantityCheck::NotPositive, QStringLiteral("Quantity should be greater than zero(0).")};
    // "1/2" or "1e12" begin with a number but are none: they would be
    // charged as 1 and as a million million.
    // Where decimals are allowed the whole-number rule says nothing: a text
    // that is no plain number is refused as such.
    if (!isEnteredNumber(typed) && modStart::Parameters().AllowDecimalQty())
        return {QuantityCheck::NotWhole, QStringLiteral("Please enter a valid quantity.")};
    if (!isEnteredNumber(typed) || (wholeRule && !modStart::IsValidQuantity(typed.trimmed())))
        return {QuantityCheck::NotWhole, QStringLiteral("You are only allowed to enter whole number for quantity.")};
    // Twenty digits read as a number too, and would be billed as one.
    if (value > ui::entryLimits().quantity)
        return {QuantityCheck::BeyondLimit,
                QStringLiteral("Quantity should not be more than ") + formatAmount(ui::entryLimits().quantity).chopped(3)
                    + u'.'};
    if (stockOnHand && value > *stockOnHand)
        return {QuantityCheck::BeyondStock,
                QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + numberText(*stockOnHand)};
    return {};
}

AmountCheck checkAmount(const QString &typed, const QString &what, bool typedDecimals)
{
    QString digits = typed;
    digits.remove(u',');
    static const QRegularExpression amount(QStringLiteral("^\\s*(\\d+(\\.\\d{0,2})?|\\.\\d{1,2})\\s*$"));
    if (!(typedDecimals ? amount.match(digits).hasMatch() : isEnteredNumber(digits)))
        return {false, QStringLiteral("Please enter a valid ") + what + u'.'};
    if (digits.trimmed().toDouble() > ui::entryLimits().amount)
        return {false, QStringLiteral("The ") + what + QStringLiteral(" should not be more than ")
                           + formatAmount(ui::entryLimits().amount) + u'.'};
    return {};
}

} // namespace lookups
