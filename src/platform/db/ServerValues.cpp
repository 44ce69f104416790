#include "platform/db/ServerValues.h"

#include "platform/db/SchemaTypes.h"
#include "platform/db/SqliteFunctions.h"

#include <QDateTime>

#include <optional>

namespace db {

namespace {

DriverDate driverDateOf(ResultValue value)
{
    switch (value) {
    case ResultValue::DateTime:
        return DriverDate::DateTime;
    case ResultValue::DateTime2:
        return DriverDate::DateTime2;
    case ResultValue::Date:
        return DriverDate::Date;
    case ResultValue::AsStored:
        break;
    }
    return DriverDate::None;
}

/// The stand-in's own form "yyyy-MM-dd HH:mm:ss[.zzz]", read without the
/// general date reader: every date cell of every grid passes here.
std::optional<QDateTime> storedDateTime(const QString &text)
{
    const auto digits = [&text](qsizetype at, qsizetype count) {
        int value = 0;
        for (qsizetype k = at; k < at + count; ++k) {
            const char16_t c = text.at(k).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            value = value * 10 + (c - u'0');
        }
        return value;
    };
    if ((text.size() == 19 || (text.size() == 23 && text.at(19) == u'.')) && text.at(4) == u'-' && text.at(7) == u'-'
        && text.at(10) == u' ' && text.at(13) == u':' && text.at(16) == u':') {
        const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
        const QTime time(digits(11, 2), digits(14, 2), digits(17, 2), text.size() == 23 ? digits(20, 3) : 0);
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    return parseSqlDateTime(text);
}

void convertDates(Recordset &rows, const QList<DriverDate> &kinds)
{
    QList<int> columns;
    for (int c = 0; c < kinds.size() && c < rows.fieldCount(); ++c) {
        if (kinds[c] != DriverDate::None)
            columns << c;
    }
    if (columns.isEmpty())
        return;
    // The rows are taken out of the recordset first, so the conversion
    // changes the only copy instead of copying every row it touches.
    QStringList names = rows.fieldNames();
    QVector<QVector<QVariant>> values = rows.rows();
    rows = Recordset();
    for (QVector<QVariant> &row : values) {
        for (const int c : std::as_const(columns)) {
            if (c < row.size())
                row[c] = asServerValue(row.at(c), kinds[c]);
        }
    }
    rows = Recordset(std::move(names), std::move(values));
}

} // namespace

DriverDate driverDateOf(const char *declaration)
{
    if (!declaration)
        return DriverDate::None;
    const QString type = QString::fromUtf8(declaration).trimmed().toLower().section(u'(', 0, 0).trimmed();
    if (declaredType(type).type != SqlType::DateTime)
        return DriverDate::None;
    if (type == QLatin1String("date"))
        return DriverDate::Date;
    if (type == QLatin1String("time"))
        return DriverDate::Time;
    if (type == QLatin1String("smalldatetime"))
        return DriverDate::SmallDateTime;
    if (type == QLatin1String("datetime2"))
        return DriverDate::DateTime2;
    return DriverDate::DateTime;
}

QVariant asServerValue(const QVariant &stored, DriverDate kind)
{
    if (kind == DriverDate::None || stored.typeId() != QMetaType::QString)
        return stored;
    const std::optional<QDateTime> read = storedDateTime(stored.toString());
    if (!read)
        return stored;
    switch (kind) {
    case DriverDate::Date:
        return read->date();
    case DriverDate::Time:
        return read->time();
    case DriverDate::SmallDateTime: {
        const QDateTime rounded = roundToMinute(*read);
        return QDateTime(rounded.date(), rounded.time());
    }
    case DriverDate::DateTime2:
        return QDateTime(read->date(), read->time());
    case DriverDate::DateTime:
    case DriverDate::None:
        break;
    }
    const QDateTime rounded = roundToDatetime(*read);
    return QDateTime(rounded.date(), rounded.time());
}

void answerAsServer(Recordset &rows, const QList<ResultValue> &values)
{
    if (values.isEmpty())
        return;
    QList<DriverDate> dates;
    for (const ResultValue value : values)
        dates << driverDateOf(value);
    convertDates(rows, dates);
}

} // namespace db
