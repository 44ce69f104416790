#include "lookups/EntryChecks.h"

#include "lookups/LookupValues.h"
#include "startup/modStartDatabase.h"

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
    if (!isEnteredNumber(typed) || (wholeRule && !modStart::IsValidQuantity(typed.trimmed())))
        return {QuantityCheck::NotWhole, QStringLiteral("You are only allowed to enter whole number for quantity.")};
    if (stockOnHand && value > *stockOnHand)
        return {QuantityCheck::BeyondStock,
                QStringLiteral("Stock is not enough for the quantity entered. Remaining stock is: ") + numberText(*stockOnHand)};
    return {};
}

} // namespace lookups
