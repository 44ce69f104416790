#include "platform/db/SqliteFunctions.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>

#include <sqlite3.h>

#include <cmath>

namespace db {

namespace {

struct UserFunction
{
    QString name;
    int argumentCount = -1;
    StandInFunction function;
};

QMutex g_mutex;
QSet<sqlite3 *> g_handles;
QList<std::shared_ptr<UserFunction>> g_functions;

const char kConversionFailed[] = "Conversion failed when converting date and/or time from character string.";

// ---- the collation -------------------------------------------------------

int trimmedLength(const unsigned char *text, int length)
{
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

/// Letter case and trailing blanks do not count, as on the server. Letters are
/// folded as the built-in NOCASE folds them (ASCII), so that indexes written
/// by the sqlite3 shell keep their order.
int compareNoCase(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    const auto *a = static_cast<const unsigned char *>(left);
    const auto *b = static_cast<const unsigned char *>(right);
    const int n1 = trimmedLength(a, leftLength);
    const int n2 = trimmedLength(b, rightLength);
    const int n = std::min(n1, n2);
    for (int i = 0; i < n; ++i) {
        const int c1 = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : a[i];
        const int c2 = (b[i] >= 'A' && b[i] <= 'Z') ? b[i] + 32 : b[i];
        if (c1 != c2)
            return c1 - c2;
    }
    return n1 - n2;
}

// ---- values between SQLite and Qt ------------------------------------------

QVariant toVariant(sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(value)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(value));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
    }
}

QString textOf(sqlite3_value *value)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
}

void resultText(sqlite3_context *context, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultVariant(sqlite3_context *context, const QVariant &value)
{
    if (value.isNull() || !value.isValid()) {
        sqlite3_result_null(context);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        sqlite3_result_int64(context, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_result_double(context, value.toDouble());
        break;
    case QMetaType::QDate:
        resultText(context, formatSqlDateTime(value.toDate().startOfDay()));
        break;
    case QMetaType::QDateTime:
        resultText(context, formatSqlDateTime(value.toDateTime()));
        break;
    default:
        resultText(context, value.toString());
    }
}

/// A date argument: NULL stays NULL (answers false with null set).
std::optional<QDateTime> dateArgument(sqlite3_context *context, sqlite3_value *value, bool &isNull, int style = 0)
{
    isNull = sqlite3_value_type(value) == SQLITE_NULL;
    if (isNull)
        return std::nullopt;
    const auto parsed = parseSqlDateTime(textOf(value), style);
    if (!parsed)
        sqlite3_result_error(context, kConversionFailed, -1);
    return parsed;
}

// ---- ts_datetime(x [, style]), ts_date(x) ------------------------------------

void tsDatetime(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    bool isNull = false;
    const int style = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const auto value = dateArgument(context, argv[0], isNull, style);
    if (isNull)
        sqlite3_result_null(context);
    else if (value)
        resultText(context, formatSqlDateTime(*value));
}

void tsDate(sqlite3_context *context, int, sqlite3_value **argv)
{
    bool isNull = false;
    const auto value = dateArgument(context, argv[0], isNull);
    if (isNull)
        sqlite3_result_null(context);
    else if (value)
        resultText(context, formatSqlDateTime(value->date().startOfDay()));
}

// ---- ts_convert(x, style [, length]) ------------------------------------------

void tsConvert(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const int style = sqlite3_value_int(argv[1]);
    QString text = textOf(argv[0]);
    // Only a stored date (ISO text) is a date here: any other text converts
    // to itself, as a varchar does on the server whatever the style.
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{1,2}-\\d{1,2}([ T]\\d{1,2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && iso.match(text.trimmed()).hasMatch()) {
        const auto value = parseSqlDateTime(text);
        if (!value) {
            sqlite3_result_error(context, kConversionFailed, -1);
            return;
        }
        text = formatSqlDateStyle(*value, style);
        if (text.isEmpty()) {
            const QByteArray message = QStringLiteral("%1 is not a valid style number when converting from datetime to a character string.")
                                           .arg(style).toUtf8();
            sqlite3_result_error(context, message.constData(), -1);
            return;
        }
    }
    if (argc > 2 && sqlite3_value_int(argv[2]) > 0)
        text = text.left(sqlite3_value_int(argv[2]));
    resultText(context, text);
}

// ---- ts_datepart, ts_datediff, ts_dateadd ------------------------------------

/// Day of the week with Sunday 1 .. Saturday 7 (the server's US setting).
int weekday(const QDate &date)
{
    return date.dayOfWeek() % 7 + 1;
}

/// Week of the year, week 1 holding 1 January, weeks starting on Sunday.
int weekOfYear(const QDate &date)
{
    const QDate first(date.year(), 1, 1);
    return (date.dayOfYear() + weekday(first) - 2) / 7 + 1;
}

bool datePart(const QString &unit, const QDateTime &value, qint64 &out)
{
    const QDate d = value.date();
    const QTime t = value.time();
    if (unit == QLatin1String("year")) out = d.year();
    else if (unit == QLatin1String("quarter")) out = (d.month() - 1) / 3 + 1;
    else if (unit == QLatin1String("month")) out = d.month();
    else if (unit == QLatin1String("dayofyear")) out = d.dayOfYear();
    else if (unit == QLatin1String("day")) out = d.day();
    else if (unit == QLatin1String("week")) out = weekOfYear(d);
    else if (unit == QLatin1String("weekday")) out = weekday(d);
    else if (unit == QLatin1String("hour")) out = t.hour();
    else if (unit == QLatin1String("minute")) out = t.minute();
    else if (unit == QLatin1String("second")) out = t.second();
    else if (unit == QLatin1String("millisecond")) out = t.msec();
    else return false;
    return true;
}

void tsDatepart(sqlite3_context *context, int, sqlite3_value **argv)
{
    bool isNull = false;
    const auto value = dateArgument(context, argv[1], isNull);
    if (isNull) {
        sqlite3_result_null(context);
        return;
    }
    if (!value)
        return;
    qint64 part = 0;
    if (!datePart(textOf(argv[0]), *value, part)) {
        sqlite3_result_error(context, "Unknown date unit.", -1);
        return;
    }
    sqlite3_result_int64(context, part);
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

/// The number of unit boundaries crossed from `a` to `b`, as the server counts.
bool dateDiff(const QString &unit, const QDateTime &a, const QDateTime &b, qint64 &out)
{
    const qint64 days = a.date().daysTo(b.date());
    const qint64 msA = a.time().msecsSinceStartOfDay();
    const qint64 msB = b.time().msecsSinceStartOfDay();
    if (unit == QLatin1String("year")) out = b.date().year() - a.date().year();
    else if (unit == QLatin1String("quarter"))
        out = (b.date().year() * 4 + (b.date().month() - 1) / 3) - (a.date().year() * 4 + (a.date().month() - 1) / 3);
    else if (unit == QLatin1String("month"))
        out = (b.date().year() * 12 + b.date().month()) - (a.date().year() * 12 + a.date().month());
    else if (unit == QLatin1String("day") || unit == QLatin1String("dayofyear") || unit == QLatin1String("weekday")) out = days;
    else if (unit == QLatin1String("week")) {
        // Sundays crossed.
        const qint64 ja = a.date().toJulianDay(), jb = b.date().toJulianDay();
        out = floorDiv(jb + 1, 7) - floorDiv(ja + 1, 7);
    } else if (unit == QLatin1String("hour")) out = days * 24 + b.time().hour() - a.time().hour();
    else if (unit == QLatin1String("minute"))
        out = days * 1440 + (b.time().hour() * 60 + b.time().minute()) - (a.time().hour() * 60 + a.time().minute());
    else if (unit == QLatin1String("second")) out = days * 86400 + msB / 1000 - msA / 1000;
    else if (unit == QLatin1String("millisecond")) out = days * 86400000 + msB - msA;
    else return false;
    return true;
}

void tsDatediff(sqlite3_context *context, int, sqlite3_value **argv)
{
    bool nullA = false, nullB = false;
    const auto a = dateArgument(context, argv[1], nullA);
    if (!nullA && !a)
        return;
    const auto b = dateArgument(context, argv[2], nullB);
    if (nullA || nullB) {
        sqlite3_result_null(context);
        return;
    }
    if (!b)
        return;
    qint64 diff = 0;
    if (!dateDiff(textOf(argv[0]), *a, *b, diff)) {
        sqlite3_result_error(context, "Unknown date unit.", -1);
        return;
    }
    sqlite3_result_int64(context, diff);
}

void tsDateadd(sqlite3_context *context, int, sqlite3_value **argv)
{
    bool isNull = false;
    const auto value = dateArgument(context, argv[2], isNull);
    if (isNull || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    if (!value)
        return;
    const qint64 n = qint64(std::trunc(sqlite3_value_double(argv[1])));
    const QString unit = textOf(argv[0]);
    QDateTime r = *value;
    if (unit == QLatin1String("year")) r = r.addYears(int(n));
    else if (unit == QLatin1String("quarter")) r = r.addMonths(int(n * 3));
    else if (unit == QLatin1String("month")) r = r.addMonths(int(n));
    else if (unit == QLatin1String("day") || unit == QLatin1String("dayofyear") || unit == QLatin1String("weekday")) r = r.addDays(n);
    else if (unit == QLatin1String("week")) r = r.addDays(n * 7);
    else if (unit == QLatin1String("hour")) r = r.addSecs(n * 3600);
    else if (unit == QLatin1String("minute")) r = r.addSecs(n * 60);
    else if (unit == QLatin1String("second")) r = r.addSecs(n);
    else if (unit == QLatin1String("millisecond")) r = r.addMSecs(n);
    else {
        sqlite3_result_error(context, "Unknown date unit.", -1);
        return;
    }
    resultText(context, formatSqlDateTime(r));
}

// ---- user functions ----------------------------------------------------------

void callUserFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const auto *function = static_cast<const UserFunction *>(sqlite3_user_data(context));
    QVariantList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << toVariant(argv[i]);
    try {
        resultVariant(context, function->function(arguments));
    } catch (const std::exception &error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

void installUserFunction(sqlite3 *handle, const std::shared_ptr<UserFunction> &function)
{
    const QByteArray name = function->name.toUtf8();
    sqlite3_create_function_v2(handle, name.constData(), function->argumentCount, SQLITE_UTF8, function.get(),
                               callUserFunction, nullptr, nullptr, nullptr);
}

} // namespace

void installSqliteFunctions(sqlite3 *handle)
{
    sqlite3_create_collation_v2(handle, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(handle, "ts_datetime", 1, flags, nullptr, tsDatetime, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_datetime", 2, flags, nullptr, tsDatetime, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_date", 1, flags, nullptr, tsDate, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_convert", 2, flags, nullptr, tsConvert, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_convert", 3, flags, nullptr, tsConvert, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_datepart", 2, flags, nullptr, tsDatepart, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_datediff", 3, flags, nullptr, tsDatediff, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_dateadd", 3, flags, nullptr, tsDateadd, nullptr, nullptr, nullptr);
    QMutexLocker lock(&g_mutex);
    for (const auto &function : std::as_const(g_functions))
        installUserFunction(handle, function);
    g_handles.insert(handle);
}

void forgetSqliteHandle(sqlite3 *handle)
{
    QMutexLocker lock(&g_mutex);
    g_handles.remove(handle);
}

void registerStandInFunction(const QString &name, int argumentCount, StandInFunction function)
{
    auto entry = std::make_shared<UserFunction>();
    // "STATION.dbo.fn_X" and "STATION..fn_X" are both called as "STATION.fn_X".
    QString key = name;
    key.replace(QStringLiteral(".dbo."), QStringLiteral("."), Qt::CaseInsensitive).replace(QStringLiteral(".."), QStringLiteral("."));
    const qsizetype dot = key.indexOf(u'.');
    if (dot > 0)
        key = key.left(dot).toUpper() + key.mid(dot);
    entry->name = key;
    entry->argumentCount = argumentCount;
    entry->function = std::move(function);
    QMutexLocker lock(&g_mutex);
    // Kept for the whole run: open connections point at it.
    g_functions << entry;
    for (sqlite3 *handle : std::as_const(g_handles))
        installUserFunction(handle, entry);
}

// ---- dates -----------------------------------------------------------------------

std::optional<QDateTime> parseSqlDateTime(const QString &input, int style)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;

    static const QString timePart = QStringLiteral(
        "(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.:](\\d{1,7}))?)?\\s*([AaPp][Mm])?)?$");
    static const QRegularExpression isoForm(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})") + timePart);
    static const QRegularExpression compactForm(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})") + timePart);
    static const QRegularExpression slashForm(QStringLiteral("^(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{4}|\\d{2})") + timePart);
    static const QRegularExpression namedForm(QStringLiteral("^([A-Za-z]{3,9})\\.?\\s+(\\d{1,2}),?\\s+(\\d{4})") + timePart);
    static const QRegularExpression timeForm(QStringLiteral(
        "^(\\d{1,2}):(\\d{2})(?::(\\d{2})(?:[.:](\\d{1,7}))?)?\\s*([AaPp][Mm])?$"));

    int year = 0, month = 0, day = 0;
    QRegularExpressionMatch m;
    int timeAt = 4;
    if ((m = isoForm.match(text)).hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else if ((m = compactForm.match(text)).hasMatch()) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else if ((m = slashForm.match(text)).hasMatch()) {
        const bool dayFirst = style == 103 || style == 3 || style == 104 || style == 4 || style == 105 || style == 5;
        month = m.captured(dayFirst ? 2 : 1).toInt();
        day = m.captured(dayFirst ? 1 : 2).toInt();
        year = m.captured(3).toInt();
        if (m.captured(3).size() == 2)
            year += year < 50 ? 2000 : 1900; // the server's two-digit year cut-off
    } else if ((m = namedForm.match(text)).hasMatch()) {
        static const QStringList months = {QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
                                           QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"),
                                           QStringLiteral("jul"), QStringLiteral("aug"), QStringLiteral("sep"),
                                           QStringLiteral("oct"), QStringLiteral("nov"), QStringLiteral("dec")};
        month = int(months.indexOf(m.captured(1).left(3).toLower())) + 1;
        day = m.captured(2).toInt();
        year = m.captured(3).toInt();
    } else if ((m = timeForm.match(text)).hasMatch()) {
        year = 1900;
        month = 1;
        day = 1;
        timeAt = 1;
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    int hour = m.captured(timeAt).toInt();
    const int minute = m.captured(timeAt + 1).toInt();
    const int second = m.captured(timeAt + 2).toInt();
    const QString fraction = m.captured(timeAt + 3);
    const int msec = fraction.isEmpty() ? 0 : (fraction + QStringLiteral("00")).left(3).toInt();
    const QString meridiem = m.captured(timeAt + 4).toUpper();
    if (!meridiem.isEmpty()) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = (hour % 12) + (meridiem == QLatin1String("PM") ? 12 : 0);
    }
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time);
}

QString formatSqlDateTime(const QDateTime &value)
{
    return value.toString(value.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                              : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString formatSqlDateStyle(const QDateTime &v, int style)
{
    const QLocale c = QLocale::c();
    switch (style) {
    case 0:
    case 100:
        return c.toString(v, QStringLiteral("MMM")) + u' ' + QStringLiteral("%1").arg(v.date().day(), 2)
               + v.toString(QStringLiteral(" yyyy ")) + QStringLiteral("%1").arg(v.time().hour() % 12 == 0 ? 12 : v.time().hour() % 12, 2)
               + v.toString(QStringLiteral(":mm")) + (v.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    case 1: return v.toString(QStringLiteral("MM/dd/yy"));
    case 101: return v.toString(QStringLiteral("MM/dd/yyyy"));
    case 2: return v.toString(QStringLiteral("yy.MM.dd"));
    case 102: return v.toString(QStringLiteral("yyyy.MM.dd"));
    case 3: return v.toString(QStringLiteral("dd/MM/yy"));
    case 103: return v.toString(QStringLiteral("dd/MM/yyyy"));
    case 104: return v.toString(QStringLiteral("dd.MM.yyyy"));
    case 105: return v.toString(QStringLiteral("dd-MM-yyyy"));
    case 106: return c.toString(v, QStringLiteral("dd MMM yyyy"));
    case 107: return c.toString(v, QStringLiteral("MMM dd, yyyy"));
    case 8:
    case 108: return v.toString(QStringLiteral("HH:mm:ss"));
    case 10: return v.toString(QStringLiteral("MM-dd-yy"));
    case 110: return v.toString(QStringLiteral("MM-dd-yyyy"));
    case 11: return v.toString(QStringLiteral("yy/MM/dd"));
    case 111: return v.toString(QStringLiteral("yyyy/MM/dd"));
    case 12: return v.toString(QStringLiteral("yyMMdd"));
    case 112: return v.toString(QStringLiteral("yyyyMMdd"));
    case 20:
    case 120: return v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case 21:
    case 121: return v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case 22: return c.toString(v, QStringLiteral("MM/dd/yy hh:mm:ss AP"));
    default: return {};
    }
}

} // namespace db
