/*
 * Turns typed or stored numbers into values to bind for saving, and stored values back into
 * doubles. A line's text is read by lineNumber and bound by boundLineNumber, while savedValue
 * binds a box; both pass a readable number through boundNumber.
 */
#include "platform/ui/NumberValue.h"

#include "platform/ui/NumberField.h"
#include "platform/db/DbError.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace ui {

// 3.0 is bound as the integer 3, 2.5 as a double; the size test keeps the cast within qlonglong's
// range.
QVariant boundNumber(double value)
{
    // Beyond 2^53 a double holds no fraction either; the kinds stop far below.
    if (std::trunc(value) == value && std::fabs(value) < 9.0e15)
        return QVariant(qlonglong(value));
    return QVariant(value);
}

std::optional<double> lineNumber(const QString &text)
{
    static const NumberKind written = [] {
        NumberKind kind;
        kind.decimals = 12;
        kind.thousands = true;
        kind.max = 1e14;
        return kind;
    }();
    QString digits = text.trimmed();
    digits.remove(u',');
    // numberOf refuses more than 15 whole digits, so such a text gets 1e15 here and still counts
    // as a number, too large rather than unreadable.
    if (digits.size() > 15 && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 1e15;
    // A fraction ("1/2") is a quantity only where the hospital allows them,
    // as its quantity boxes take it.
    if (text.contains(u'/'))
        return hospitalLimits().fractions ? numberOf(text, kinds::fractionQuantity()) : std::nullopt;
    return numberOf(text, written);
}

QVariant boundLineNumber(const std::optional<double> &value, const QString &text, const QString &field)
{
    if (value)
        return boundNumber(*value);
    // A missing value beside a readable text such as "12" throws; "abc" or a blank binds an empty
    // string.
    if (lineNumber(text))
        throw db::DbError(QStringLiteral("The %1 \"%2\" of a line was never read as a number: nothing was saved.").arg(field, text),
                          QStringLiteral("boundLineNumber"));
    return QVariant(QString());
}

double storedNumber(const QVariant &value)
{
    // Null leaves this false, so null, unreadable and non-finite values all give 0.
    bool ok = false;
    const double number = value.isNull() ? 0 : value.toDouble(&ok);
    return ok && std::isfinite(number) ? number : 0;
}

bool isTypedCode(const QString &text)
{
    return !text.isEmpty() && text.at(0) >= u'1' && text.at(0) <= u'9'
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

bool beginsWithCode(const QString &text)
{
    // Zeros and blanks are passed over: " 007a" is true at the 7, "00" false.
    for (const QChar c : text) {
        if (c == u' ' || c == u'\t')
            continue;
        if (c < u'0' || c > u'9')
            return false;
        if (c != u'0')
            return true;
    }
    return false;
}

QVariant savedValue(const NumberField &field)
{
    // An untouched box keeps its text exactly, without a new reading.
    if (!field.changedByNurse())
        return QVariant(field.box().text());
    if (const std::optional<double> value = field.value())
        return boundNumber(*value);
    return QVariant(QString());
}

} // namespace ui
