#include "lookups/LookupValues.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/ui/FlexGrid.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace lookups {

QString firstText(const db::Sql &sql, const QString &column)
{
    const db::Recordset rows = db::shared().query(sql);
    return rows.eof() ? QString() : rows.text(column);
}

namespace {

const QString kSource = QStringLiteral("modStart");

[[noreturn]] void invalidUseOfNull()
{
    throw db::DbError(QStringLiteral("Invalid use of Null"), kSource, 94);
}

[[noreturn]] void typeMismatch()
{
    throw db::DbError(QStringLiteral("Type mismatch"), kSource, 13);
}

bool isNumberType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Half to the even neighbour, whatever rounding mode the processor is in.
double roundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return floor + 1;
    if (fraction < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

} // namespace

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

bool toBoolean(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        invalidUseOfNull();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (isNumberType(value))
        return value.toDouble() != 0;
    const QString text = value.toString().trimmed();
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (ok)
        return number != 0;
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    typeMismatch();
}

double toDouble(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        invalidUseOfNull();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (isNumberType(value))
        return value.toDouble();
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    if (!ok)
        typeMismatch();
    return number;
}

qint32 toLong(const QVariant &value)
{
    const double rounded = roundHalfEven(toDouble(value));
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<qint32>::min())
        || rounded > double(std::numeric_limits<qint32>::max()))
        throw db::DbError(QStringLiteral("Overflow"), kSource, 6);
    return qint32(rounded);
}

QString formatAmount(double amount)
{
    const QLocale locale;
    // Two decimals, the half cent rounded away from zero as the display
    // format does.
    const double cents = std::round(std::fabs(amount) * 100.0);
    const double whole = std::floor(cents / 100.0);
    const int fraction = int(cents - whole * 100.0);
    QString digits = whole == 0 ? QString() : QString::number(whole, 'f', 0);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, locale.groupSeparator());
    const QString sign = amount < 0 && cents != 0 ? QStringLiteral("-") : QString();
    return sign + digits + locale.decimalPoint() + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
}

std::optional<double> storedNumber(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return 0.0;
    if (isNumberType(value))
        return value.toDouble();
    QString text = value.toString().trimmed();
    if (text.isEmpty())
        return 0.0;
    // The display's separators, in their places only ("1,5" is no number).
    static const QRegularExpression grouped(QStringLiteral("^-?[0-9]{1,3}(,[0-9]{3})+(\\.[0-9]*)?$"));
    if (text.contains(u',')) {
        if (!grouped.match(text).hasMatch())
            return std::nullopt;
        text.remove(u',');
    }
    static const QRegularExpression plain(QStringLiteral("^-?([0-9]+\\.?[0-9]*|\\.[0-9]+)$"));
    if (!plain.match(text).hasMatch())
        return std::nullopt;
    return text.toDouble();
}

double colorValue(const QString &text)
{
    QString digits = text;
    digits.remove(u' ').remove(u'\t').remove(u'\n');
    if (digits.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)
        || digits.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const int base = digits.at(1).toUpper() == u'H' ? 16 : 8;
        double value = 0;
        for (qsizetype at = 2; at < digits.size(); ++at) {
            bool ok = false;
            const int digit = QString(digits.at(at)).toInt(&ok, base);
            if (!ok)
                break;
            value = value * base + digit;
        }
        return value;
    }
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const QRegularExpressionMatch match = number.match(digits);
    if (!match.hasMatch())
        return 0;
    QString found = match.captured(0);
    found.replace(u'd', u'e').replace(u'D', u'e');
    return found.toDouble();
}

QString numberText(double number)
{
    QString text = QString::number(number, 'g', 15).toUpper();
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString signedNumberText(double number)
{
    const QString text = numberText(number);
    return text.startsWith(u'-') ? text : QStringLiteral(" ") + text;
}

QDateTime toDateTime(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    if (const auto parsed = db::parseSqlDateTime(value.toString()))
        return *parsed;
    return {};
}

QDateTime dateValue(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        invalidUseOfNull();
    const QDateTime when = toDateTime(value);
    if (!when.isValid())
        typeMismatch();
    return when;
}

QString dateText(const QVariant &value)
{
    const QDateTime when = toDateTime(value);
    if (!when.isValid())
        return value.toString().trimmed();
    return ui::displayText(when);
}

QString codeKey(const QString &code)
{
    QString key = code.toUpper();
    while (key.endsWith(u' '))
        key.chop(1);
    return key;
}

} // namespace lookups
