#include "platform/db/SqliteFunctions.h"

#include <QCryptographicHash>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

namespace db {

namespace {

struct UserFunction
{
    QString name;
    int argumentCount = -1;
    StandInFunction function;
};

QMutex g_handlesMutex;
QSet<sqlite3 *> g_handles;
QList<std::shared_ptr<UserFunction>> g_functions;

const char kConversionFailed[] = "Conversion failed when converting date and/or time from character string.";
/// The style ts_convert() gets for a value of the date type converted without one.
constexpr int kDateTypeStyle = -1;

// ---- text as the server compares it ------------------------------------------

/// The next code point of UTF-8 text at `at` (advanced past it). A byte that
/// does not start a valid sequence stands for itself.
char32_t nextCodePoint(const unsigned char *text, int length, int &at)
{
    const unsigned char c = text[at];
    int extra = 0;
    char32_t value = 0;
    if (c >= 0xC0 && c < 0xE0) {
        extra = 1;
        value = c & 0x1F;
    } else if (c >= 0xE0 && c < 0xF0) {
        extra = 2;
        value = c & 0x0F;
    } else if (c >= 0xF0 && c < 0xF8) {
        extra = 3;
        value = c & 0x07;
    }
    if (extra == 0 || at + extra >= length) {
        ++at;
        return c;
    }
    for (int k = 1; k <= extra; ++k) {
        if ((text[at + k] & 0xC0) != 0x80) {
            ++at;
            return c;
        }
        value = (value << 6) | (text[at + k] & 0x3F);
    }
    at += extra + 1;
    return value;
}

/// A letter without its case, as the server's case-insensitive collation
/// sees it: ASCII inline, other letters by Unicode case folding ('Ñ' is 'ñ').
char32_t foldCase(char32_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

int trimmedLength(const unsigned char *text, int length)
{
    while (length > 0 && text[length - 1] == ' ')
        --length;
    return length;
}

/// Letter case and trailing blanks do not count, as on the server. ASCII
/// letters fold as the built-in NOCASE folds them, so that an index written
/// by the sqlite3 shell keeps its order for them; other letters fold too.
int compareNoCase(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    const auto *a = static_cast<const unsigned char *>(left);
    const auto *b = static_cast<const unsigned char *>(right);
    const int n1 = trimmedLength(a, leftLength);
    const int n2 = trimmedLength(b, rightLength);
    // Keys of one index mostly share a long beginning (admission numbers,
    // codes): equal bytes are equal letters, whatever their case, and are
    // passed over first. A difference inside a letter of several bytes is
    // compared from the letter's first byte.
    const int common = qMin(n1, n2);
    int i = 0;
    while (i < common && a[i] == b[i])
        ++i;
    while (i > 0 && i < common && ((a[i] & 0xC0) == 0x80 || (b[i] & 0xC0) == 0x80))
        --i;
    int j = i;
    while (i < n1 && j < n2) {
        if (a[i] < 0x80 && b[j] < 0x80) {
            const int c1 = (a[i] >= 'A' && a[i] <= 'Z') ? a[i] + 32 : a[i];
            const int c2 = (b[j] >= 'A' && b[j] <= 'Z') ? b[j] + 32 : b[j];
            if (c1 != c2)
                return c1 - c2;
            ++i;
            ++j;
            continue;
        }
        const char32_t c1 = foldCase(nextCodePoint(a, n1, i));
        const char32_t c2 = foldCase(nextCodePoint(b, n2, j));
        if (c1 != c2)
            return c1 < c2 ? -1 : 1;
    }
    return (i < n1) - (j < n2);
}

// ---- dates held as text --------------------------------------------------------

/// A date and time read from text without allocating: the forms the program
/// stores and sends most (yyyy-mm-dd[ hh:mm[:ss[.fff]]], mm/dd/yyyy[ hh:mm[:ss]
/// [AM|PM]]); anything else goes through parseSqlDateTime.
struct DateKey
{
    qint64 value = 0; ///< orders as the date and time do
};

bool digits(const unsigned char *t, int at, int count, int length, int &out)
{
    if (at + count > length)
        return false;
    out = 0;
    for (int k = 0; k < count; ++k) {
        if (t[at + k] < '0' || t[at + k] > '9')
            return false;
        out = out * 10 + (t[at + k] - '0');
    }
    return true;
}

qint64 dateKeyOf(int y, int mo, int d, int h, int mi, int s, int ms)
{
    return ((((((qint64(y) * 13 + mo) * 32 + d) * 24 + h) * 60 + mi) * 60 + s) * 1000) + ms;
}

std::optional<DateKey> dateKey(const unsigned char *t, int length)
{
    int begin = 0;
    while (begin < length && t[begin] == ' ')
        ++begin;
    length = trimmedLength(t, length);
    if (begin >= length)
        return DateKey{dateKeyOf(1900, 1, 1, 0, 0, 0, 0)}; // '' is the server's day zero
    const unsigned char *p = t + begin;
    const int n = length - begin;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    // The stored form, and the ISO date the forms send.
    if (n >= 10 && p[4] == '-' && p[7] == '-' && digits(p, 0, 4, n, y) && digits(p, 5, 2, n, mo) && digits(p, 8, 2, n, d)) {
        bool ok = n == 10;
        if (n == 19 || n == 23) {
            ok = (p[10] == ' ' || p[10] == 'T') && p[13] == ':' && p[16] == ':' && digits(p, 11, 2, n, h) && digits(p, 14, 2, n, mi)
                 && digits(p, 17, 2, n, s) && (n == 19 || (p[19] == '.' && digits(p, 20, 3, n, ms)));
        }
        if (ok && mo >= 1 && mo <= 12 && d >= 1 && d <= QDate(y, mo, 1).daysInMonth() && h < 24 && mi < 60 && s < 60)
            return DateKey{dateKeyOf(y, mo, d, h, mi, s, ms)};
    }
    const auto parsed = parseSqlDateTime(QString::fromUtf8(reinterpret_cast<const char *>(p), n));
    if (!parsed)
        return std::nullopt;
    const QDate date = parsed->date();
    const QTime time = parsed->time();
    return DateKey{dateKeyOf(date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second(), time.msec())};
}

/// The stored form of a date key, for ordering it against a text that is no date.
QByteArray storedForm(qint64 key)
{
    const int ms = int(key % 1000);
    key /= 1000;
    const int s = int(key % 60);
    key /= 60;
    const int mi = int(key % 60);
    key /= 60;
    const int h = int(key % 24);
    key /= 24;
    const int d = int(key % 32);
    key /= 32;
    const int mo = int(key % 13);
    const int y = int(key / 13);
    return QStringLiteral("%1-%2-%3 %4:%5:%6.%7")
        .arg(y, 4, 10, QLatin1Char('0')).arg(mo, 2, 10, QLatin1Char('0')).arg(d, 2, 10, QLatin1Char('0'))
        .arg(h, 2, 10, QLatin1Char('0')).arg(mi, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'))
        .arg(ms, 3, 10, QLatin1Char('0')).toLatin1();
}

bool isStoredForm(const unsigned char *t, int n)
{
    return n == 19 && t[4] == '-' && t[7] == '-' && t[10] == ' ' && t[13] == ':' && t[16] == ':';
}

/// The TSDATE collation of the schema's DATETIME columns: two texts that
/// both read as dates compare as the dates they stand for, whatever their
/// forms ('08/01/2024' equals '2024-08-01 00:00:00'), as the server converts
/// a text compared with a datetime column. Two stored dates compare byte by
/// byte (the stored form sorts as the dates do), which keeps sorting fast.
/// A text that is no date orders by its bytes against the stored form of
/// the other side, so that the order stays total.
int compareDates(void *, int leftLength, const void *left, int rightLength, const void *right)
{
    const auto *a = static_cast<const unsigned char *>(left);
    const auto *b = static_cast<const unsigned char *>(right);
    if (isStoredForm(a, leftLength) && isStoredForm(b, rightLength))
        return std::memcmp(a, b, 19);
    const auto keyA = dateKey(a, leftLength);
    const auto keyB = dateKey(b, rightLength);
    if (keyA && keyB)
        return keyA->value < keyB->value ? -1 : keyA->value > keyB->value ? 1 : 0;
    const QByteArray textA = keyA ? storedForm(keyA->value) : QByteArray(reinterpret_cast<const char *>(a), leftLength);
    const QByteArray textB = keyB ? storedForm(keyB->value) : QByteArray(reinterpret_cast<const char *>(b), rightLength);
    const int order = std::memcmp(textA.constData(), textB.constData(), size_t(std::min(textA.size(), textB.size())));
    return order != 0 ? order : int(textA.size() - textB.size());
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

const QDateTime &dayZero()
{
    static const QDateTime zero(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
    return zero;
}

/// A number as a datetime: days since the server's day zero, 1900-01-01,
/// the fraction a part of the day (0 is 1900-01-01, 1.5 noon of the 2nd).
QDateTime daysSinceDayZero(double days)
{
    const double whole = std::floor(days);
    return dayZero().addDays(qint64(whole)).addMSecs(qint64(std::llround((days - whole) * 86400000.0)));
}

/// A date argument: NULL stays NULL (answers false with null set); a number
/// counts days from 1900-01-01, a text is read as the server reads it.
std::optional<QDateTime> dateArgument(sqlite3_context *context, sqlite3_value *value, bool &isNull, int style = 0,
                                      const char *type = "datetime")
{
    isNull = sqlite3_value_type(value) == SQLITE_NULL;
    if (isNull)
        return std::nullopt;
    if (sqlite3_value_type(value) == SQLITE_INTEGER || sqlite3_value_type(value) == SQLITE_FLOAT)
        return daysSinceDayZero(sqlite3_value_double(value));
    const ServerDate read = readServerDateTime(textOf(value), style);
    if (read.status == ServerDate::Invalid) {
        sqlite3_result_error(context, kConversionFailed, -1);
        return std::nullopt;
    }
    if (read.status == ServerDate::OutOfRange) {
        const QByteArray message =
            QByteArray("The conversion of a varchar data type to a ") + type + " data type resulted in an out-of-range value.";
        sqlite3_result_error(context, message.constData(), -1);
        return std::nullopt;
    }
    return read.value;
}

// ---- ts_datetime(x [, style [, type]]), ts_date(x) -------------------------------

/// The range and precision of the server's date and time types.
struct DateType
{
    const char *name;
    QDateTime first;
    QDateTime last;
    QDateTime (*round)(const QDateTime &);
};

QDateTime unrounded(const QDateTime &value)
{
    return value;
}

const DateType &dateType(const QByteArray &name)
{
    static const DateType types[] = {
        {"datetime", QDateTime(QDate(1753, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 997), Qt::UTC),
         roundToDatetime},
        {"smalldatetime", QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(2079, 6, 6), QTime(23, 59), Qt::UTC),
         roundToMinute},
        {"datetime2", QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
         unrounded},
        {"date", QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC), QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC),
         unrounded},
    };
    for (const DateType &type : types) {
        if (name == type.name)
            return type;
    }
    return types[0];
}

/// convert(datetime | smalldatetime | datetime2, x [, style]): the value in
/// the type's range, rounded to its precision.
void tsDatetime(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    bool isNull = false;
    const int style = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
    const DateType &type = dateType(argc > 2 ? QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[2]))) : "datetime");
    const bool number = sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT;
    // datetime and smalldatetime read at most three digits of a second's fraction.
    static const QRegularExpression longFraction(QStringLiteral(":\\d{1,2}\\.\\d{4,}"));
    if (!number && type.round != unrounded && sqlite3_value_type(argv[0]) == SQLITE_TEXT
        && longFraction.match(textOf(argv[0])).hasMatch()) {
        sqlite3_result_error(context, kConversionFailed, -1);
        return;
    }
    const auto value = dateArgument(context, argv[0], isNull, style, type.name);
    if (isNull) {
        sqlite3_result_null(context);
        return;
    }
    if (!value)
        return;
    const QDateTime rounded = type.round(*value);
    if (rounded < type.first || rounded > type.last) {
        const QByteArray message = number ? QByteArray("Arithmetic overflow error converting expression to data type ") + type.name + '.'
                                          : QByteArray("The conversion of a varchar data type to a ") + type.name
                                                + " data type resulted in an out-of-range value.";
        sqlite3_result_error(context, message.constData(), -1);
        return;
    }
    resultText(context, formatSqlDateTime(rounded));
}

void tsDate(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER || sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        sqlite3_result_error(context,
                             sqlite3_value_type(argv[0]) == SQLITE_INTEGER ? "Explicit conversion from data type int to date is not allowed."
                                                                           : "Explicit conversion from data type float to date is not allowed.",
                             -1);
        return;
    }
    bool isNull = false;
    const auto value = dateArgument(context, argv[0], isNull, 0, "date");
    if (isNull)
        sqlite3_result_null(context);
    else if (value)
        resultText(context, formatSqlDateTime(QDateTime(value->date(), QTime(0, 0), Qt::UTC)));
}

// ---- ts_convert(x, style [, length]) ------------------------------------------

void tsConvert(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const int style = sqlite3_value_int(argv[1]);
    if (sqlite3_value_type(argv[0]) == SQLITE_BLOB) {
        // A binary value as text: its bytes as characters (style 0), or in
        // hexadecimal with "0x" (style 1) or without (style 2).
        const QByteArray bytes(static_cast<const char *>(sqlite3_value_blob(argv[0])), sqlite3_value_bytes(argv[0]));
        QString text = style == 0   ? QString::fromLatin1(bytes)
                       : style == 1 ? QStringLiteral("0x") + QString::fromLatin1(bytes.toHex().toUpper())
                       : style == 2 ? QString::fromLatin1(bytes.toHex().toUpper())
                                    : QString();
        if (style < 0 || style > 2) {
            const QByteArray message =
                QStringLiteral("%1 is not a valid style number when converting from binary to a character string.").arg(style).toUtf8();
            sqlite3_result_error(context, message.constData(), -1);
            return;
        }
        if (argc > 2 && sqlite3_value_int(argv[2]) > 0)
            text = text.left(sqlite3_value_int(argv[2]));
        resultText(context, text);
        return;
    }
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
        // A value of the date type converts in its own form unless a style
        // says otherwise.
        text = style == kDateTypeStyle ? value->toString(QStringLiteral("yyyy-MM-dd")) : formatSqlDateStyle(*value, style);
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

// ---- ts_hashbytes(algorithm, x), ts_string_agg(x, separator [, key [, descending]]) ----

/// hashbytes(algorithm, x): the digest of x's bytes, a text as the server
/// holds an nvarchar (UTF-16, low byte first), a binary value as it is.
void tsHashbytes(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    static const QHash<QString, QCryptographicHash::Algorithm> algorithms = {
        {QStringLiteral("MD5"), QCryptographicHash::Md5},
        {QStringLiteral("SHA1"), QCryptographicHash::Sha1},
        {QStringLiteral("SHA2_256"), QCryptographicHash::Sha256},
        {QStringLiteral("SHA2_512"), QCryptographicHash::Sha512},
    };
    const auto algorithm = algorithms.constFind(textOf(argv[0]).trimmed().toUpper());
    if (algorithm == algorithms.constEnd()) {
        // The server answers NULL for an algorithm it does not know.
        sqlite3_result_null(context);
        return;
    }
    QByteArray bytes;
    if (sqlite3_value_type(argv[1]) == SQLITE_BLOB) {
        bytes = QByteArray(static_cast<const char *>(sqlite3_value_blob(argv[1])), sqlite3_value_bytes(argv[1]));
    } else {
        const QString text = textOf(argv[1]);
        bytes.reserve(text.size() * 2);
        for (const QChar c : text) {
            bytes.append(char(c.unicode() & 0xFF));
            bytes.append(char(c.unicode() >> 8));
        }
    }
    const QByteArray digest = QCryptographicHash::hash(bytes, *algorithm);
    sqlite3_result_blob(context, digest.constData(), int(digest.size()), SQLITE_TRANSIENT);
}

/// string_agg(x, separator) WITHIN GROUP (ORDER BY key): the texts of the
/// group that are not NULL, joined, in the order of their keys as the
/// server orders texts (no case, no trailing blanks); NULL for none.
struct StringAgg
{
    struct Item
    {
        QByteArray key;
        QString text;
    };
    QList<Item> items;
    QString separator;
};

void stringAggStep(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    auto **state = static_cast<StringAgg **>(sqlite3_aggregate_context(context, sizeof(StringAgg *)));
    if (!state)
        return;
    if (!*state)
        *state = new StringAgg;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return;
    (*state)->separator = textOf(argv[1]);
    QByteArray key;
    if (argc > 2)
        key = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(argv[2])), sqlite3_value_bytes(argv[2]));
    (*state)->items.append({key, textOf(argv[0])});
}

void stringAggFinal(sqlite3_context *context)
{
    auto **state = static_cast<StringAgg **>(sqlite3_aggregate_context(context, 0));
    StringAgg *agg = state ? *state : nullptr;
    if (!agg || agg->items.isEmpty()) {
        sqlite3_result_null(context);
        delete agg;
        return;
    }
    const bool descending = sqlite3_user_data(context) != nullptr;
    std::stable_sort(agg->items.begin(), agg->items.end(), [descending](const StringAgg::Item &a, const StringAgg::Item &b) {
        const int order = compareNoCase(nullptr, int(a.key.size()), a.key.constData(), int(b.key.size()), b.key.constData());
        return descending ? order > 0 : order < 0;
    });
    QString joined;
    for (qsizetype i = 0; i < agg->items.size(); ++i) {
        if (i > 0)
            joined += agg->separator;
        joined += agg->items.at(i).text;
    }
    delete agg;
    resultText(context, joined);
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
    else if (unit == QLatin1String("microsecond")) out = qint64(t.msec()) * 1000;
    else if (unit == QLatin1String("nanosecond")) out = qint64(t.msec()) * 1000000;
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

/// datename(): the month and the weekday by their English names (the
/// server's us_english language), every other unit its number as text.
void tsDatename(sqlite3_context *context, int, sqlite3_value **argv)
{
    bool isNull = false;
    const auto value = dateArgument(context, argv[1], isNull);
    if (isNull) {
        sqlite3_result_null(context);
        return;
    }
    if (!value)
        return;
    static const char *const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};
    static const char *const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    const QString unit = textOf(argv[0]);
    QByteArray name;
    if (unit == QLatin1String("month")) {
        name = months[value->date().month() - 1];
    } else if (unit == QLatin1String("weekday")) {
        name = days[weekday(value->date()) - 1];
    } else {
        qint64 part = 0;
        if (!datePart(unit, *value, part)) {
            sqlite3_result_error(context, "Unknown date unit.", -1);
            return;
        }
        name = QByteArray::number(part);
    }
    sqlite3_result_text(context, name.constData(), int(name.size()), SQLITE_TRANSIENT);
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
    else if (unit == QLatin1String("microsecond")) out = (days * 86400000 + msB - msA) * 1000;
    else if (unit == QLatin1String("nanosecond")) {
        // Three seconds of nanoseconds already pass the int datediff
        // answers; a longer span must not overflow the count itself.
        const qint64 ms = days * 86400000 + msB - msA;
        out = std::abs(ms) > 3000 ? (ms > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min())
                                  : ms * 1000000;
    } else return false;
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
    // datediff answers an int.
    if (diff < std::numeric_limits<qint32>::min() || diff > std::numeric_limits<qint32>::max()) {
        sqlite3_result_error(context,
                             "The datediff function resulted in an overflow. The number of dateparts separating two date/time "
                             "instances is too large. Try to use datediff with a less precise datepart.",
                             -1);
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
    else if (unit == QLatin1String("microsecond") || unit == QLatin1String("nanosecond")) {
        // The stand-in's dates are datetime values, which keep no finer time.
        const QByteArray message = "The datepart " + unit.toLatin1()
                                   + " is not supported by date function dateadd for data type datetime.";
        sqlite3_result_error(context, message.constData(), -1);
        return;
    } else {
        sqlite3_result_error(context, "Unknown date unit.", -1);
        return;
    }
    const DateType &datetime = dateType("datetime");
    r = roundToDatetime(r);
    if (!r.isValid() || r < datetime.first || r > datetime.last) {
        sqlite3_result_error(context, "Adding a value to a 'datetime' column caused an overflow.", -1);
        return;
    }
    resultText(context, formatSqlDateTime(r));
}

// ---- values by the server's types: conversions, "+", comparisons ----------------

/// A value as the server types it: a number (int or float) or a text.
struct ServerValue
{
    enum Kind { Null, Integer, Float, Text };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray text; ///< UTF-8

    static ServerValue of(sqlite3_value *value)
    {
        ServerValue v;
        switch (sqlite3_value_type(value)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            v.kind = Integer;
            v.integer = sqlite3_value_int64(value);
            break;
        case SQLITE_FLOAT:
            v.kind = Float;
            v.real = sqlite3_value_double(value);
            break;
        default:
            v.kind = Text;
            v.text = QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value));
        }
        return v;
    }
    double asDouble() const { return kind == Integer ? double(integer) : real; }
};

/// A conversion the server refuses, with the server's words.
struct ConversionError
{
    QByteArray message;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArray trimmedText(const QByteArray &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

struct IntegerType
{
    const char *name;
    qint64 min;
    qint64 max;
    const char *overflowColumn; ///< how the server names the column that overflowed
};

const IntegerType *integerType(const QByteArray &name)
{
    static const IntegerType types[] = {
        {"int", std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), "an int column"},
        {"bigint", std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(), "a bigint column"},
        {"smallint", -32768, 32767, "an INT2 column. Use a larger integer column"},
        {"tinyint", 0, 255, "an INT1 column. Use a larger integer column"},
        {"bit", 0, 1, "a bit column"},
    };
    for (const IntegerType &type : types) {
        if (name == type.name)
            return &type;
    }
    return nullptr;
}

/// A text read as an integer the way the server converts varchar to int:
/// blanks around, an optional sign, digits; a blank text is 0.
qint64 textToInteger(const QByteArray &text, const IntegerType &type)
{
    const QByteArray t = trimmedText(text);
    auto failed = [&] {
        return ConversionError{QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
                                   .arg(QString::fromUtf8(text), QLatin1String(type.name)).toUtf8()};
    };
    if (t.isEmpty())
        return 0;
    if (qstrcmp(type.name, "bit") == 0) {
        if (t.compare("true", Qt::CaseInsensitive) == 0)
            return 1;
        if (t.compare("false", Qt::CaseInsensitive) == 0)
            return 0;
    }
    qsizetype at = 0;
    const bool negative = t[0] == '-';
    if (t[0] == '-' || t[0] == '+')
        ++at;
    if (at >= t.size())
        throw failed();
    qint64 value = 0;
    bool overflow = false;
    for (; at < t.size(); ++at) {
        if (t[at] < '0' || t[at] > '9')
            throw failed();
        if (__builtin_mul_overflow(value, 10, &value) || __builtin_add_overflow(value, negative ? -(t[at] - '0') : t[at] - '0', &value))
            overflow = true;
    }
    if (qstrcmp(type.name, "bit") == 0)
        return value != 0 || overflow ? 1 : 0;
    if (overflow || value < type.min || value > type.max)
        throw ConversionError{QStringLiteral("The conversion of the varchar value '%1' overflowed %2.")
                                  .arg(QString::fromUtf8(text), QLatin1String(type.overflowColumn)).toUtf8()};
    return value;
}

/// A text read as a float the way the server converts varchar to float
/// (decimal or exponent form, blanks around; a blank text is 0). `exponent`
/// false reads it as numeric / money, which takes no exponent.
double textToFloat(const QByteArray &text, const char *typeName, bool exponent, bool blankIsZero)
{
    const QByteArray t = trimmedText(text);
    auto failed = [&] {
        if (qstrcmp(typeName, "money") == 0 || qstrcmp(typeName, "smallmoney") == 0)
            return ConversionError{QByteArray("Cannot convert a char value to money. The char value has incorrect syntax.")};
        return ConversionError{QByteArray("Error converting data type varchar to ") + typeName + '.'};
    };
    if (t.isEmpty()) {
        if (blankIsZero)
            return 0;
        throw failed();
    }
    qsizetype at = 0;
    if (t[at] == '-' || t[at] == '+')
        ++at;
    int mantissaDigits = 0;
    while (at < t.size() && t[at] >= '0' && t[at] <= '9') {
        ++at;
        ++mantissaDigits;
    }
    if (at < t.size() && t[at] == '.') {
        ++at;
        while (at < t.size() && t[at] >= '0' && t[at] <= '9') {
            ++at;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        throw failed();
    if (exponent && at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
        ++at;
        if (at < t.size() && (t[at] == '-' || t[at] == '+'))
            ++at;
        int exponentDigits = 0;
        while (at < t.size() && t[at] >= '0' && t[at] <= '9') {
            ++at;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            throw failed();
    }
    if (at != t.size())
        throw failed();
    return std::strtod(t.constData(), nullptr);
}

/// convert(int, x) and the other integer types: a float truncates, a text
/// must hold an integer.
qint64 toInteger(const ServerValue &v, const IntegerType &type)
{
    if (v.kind == ServerValue::Text)
        return textToInteger(v.text, type);
    if (v.kind == ServerValue::Float) {
        const double truncated = std::trunc(v.real);
        if (qstrcmp(type.name, "bit") == 0)
            return v.real != 0 ? 1 : 0;
        if (!(truncated >= double(type.min) && truncated <= double(type.max)))
            throw ConversionError{QByteArray("Arithmetic overflow error converting float to data type ") + type.name + '.'};
        return qint64(truncated);
    }
    const qint64 value = v.integer;
    if (qstrcmp(type.name, "bit") == 0)
        return value != 0 ? 1 : 0;
    if (value < type.min || value > type.max)
        throw ConversionError{QByteArray("Arithmetic overflow error converting expression to data type ") + type.name + '.'};
    return value;
}

double toFloat(const ServerValue &v, const char *typeName)
{
    if (v.kind == ServerValue::Text) {
        const bool decimal = qstrcmp(typeName, "numeric") == 0 || qstrcmp(typeName, "decimal") == 0;
        const bool money = qstrcmp(typeName, "money") == 0 || qstrcmp(typeName, "smallmoney") == 0;
        return textToFloat(v.text, decimal ? "numeric" : typeName, !decimal && !money, !decimal);
    }
    return v.asDouble();
}

void resultError(sqlite3_context *context, const ConversionError &error)
{
    sqlite3_result_error(context, error.message.constData(), int(error.message.size()));
}

void resultValue(sqlite3_context *context, const ServerValue &v)
{
    switch (v.kind) {
    case ServerValue::Null:
        sqlite3_result_null(context);
        break;
    case ServerValue::Integer:
        sqlite3_result_int64(context, v.integer);
        break;
    case ServerValue::Float:
        sqlite3_result_double(context, v.real);
        break;
    case ServerValue::Text:
        sqlite3_result_text(context, v.text.constData(), int(v.text.size()), SQLITE_TRANSIENT);
        break;
    }
}

/// The decimal digits of a number rounded half away from zero to `scale`
/// places, worked on its shortest decimal text so that 1.005 rounds to
/// 1.01 as the server's decimal does (a binary double holds 1.00499...).
QByteArray roundDecimal(const QByteArray &number, int scale)
{
    QByteArray text = number;
    bool negative = false;
    if (text.startsWith('-') || text.startsWith('+')) {
        negative = text[0] == '-';
        text.remove(0, 1);
    }
    qsizetype point = text.indexOf('.');
    if (point < 0) {
        point = text.size();
        text.append('.');
    }
    QByteArray digits = text.left(point) + text.mid(point + 1); // without the point
    qsizetype wholeDigits = point;
    const qsizetype keep = wholeDigits + scale;
    while (digits.size() < keep + 1)
        digits.append('0');
    const bool up = digits[keep] >= '5';
    digits.truncate(keep);
    if (up) {
        qsizetype k = keep - 1;
        for (; k >= 0; --k) {
            if (digits[k] == '9') {
                digits[k] = '0';
            } else {
                ++digits[k];
                break;
            }
        }
        if (k < 0) {
            digits.prepend('1');
            ++wholeDigits;
        }
    }
    QByteArray whole = digits.left(wholeDigits);
    while (whole.size() > 1 && whole[0] == '0')
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = "0";
    QByteArray result = whole;
    if (scale > 0)
        result += '.' + digits.mid(wholeDigits, scale);
    const bool zero = result.count('0') + (scale > 0 ? 1 : 0) == result.size();
    return negative && !zero ? '-' + result : result;
}

/// The decimal text of a value for roundDecimal: integers whole, floats in
/// their shortest form (17 significant digits at most), texts as written.
QByteArray decimalText(const ServerValue &v, const char *target)
{
    switch (v.kind) {
    case ServerValue::Integer:
        return QByteArray::number(v.integer);
    case ServerValue::Float: {
        QByteArray text = QByteArray::number(v.real, 'f', QLocale::FloatingPointShortest);
        return text;
    }
    default: {
        const QByteArray t = trimmedText(v.text);
        textToFloat(v.text, target, false, qstrcmp(target, "numeric") != 0);
        return t.isEmpty() ? QByteArray("0") : t;
    }
    }
}

/// ts_number(x, 'type'): convert(type, x) to a number type as the server
/// converts: int, bigint, smallint, tinyint, bit, float, real, money,
/// smallmoney, numeric, decimal. NULL stays NULL.
void tsNumber(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const ServerValue v = ServerValue::of(argv[0]);
    if (v.kind == ServerValue::Null) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray type(reinterpret_cast<const char *>(sqlite3_value_text(argv[1])));
    // A third argument 1: the value is money, which the server rounds to a
    // whole number where it truncates every other number.
    const bool fromMoney = argc > 2 && sqlite3_value_int(argv[2]) != 0;
    try {
        if (const IntegerType *integer = integerType(type)) {
            if (fromMoney && v.kind != ServerValue::Text) {
                ServerValue rounded;
                rounded.kind = ServerValue::Float;
                rounded.real = roundDecimal(decimalText(v, "money"), 0).toDouble();
                sqlite3_result_int64(context, toInteger(rounded, *integer));
            } else {
                sqlite3_result_int64(context, toInteger(v, *integer));
            }
        } else if (type == "money" || type == "smallmoney") {
            // Money keeps four decimal places.
            sqlite3_result_double(context, roundDecimal(decimalText(v, type.constData()), 4).toDouble());
        } else {
            sqlite3_result_double(context, toFloat(v, type.constData()));
        }
    } catch (const ConversionError &error) {
        // SQL Server's refusal becomes the statement's error.
        resultError(context, error);
    }
}

/// ts_numeric(x, precision, scale): convert(numeric(p, s), x): rounded half
/// away from zero to s places; more whole digits than p - s is the server's
/// overflow error.
void tsNumeric(sqlite3_context *context, int, sqlite3_value **argv)
{
    const ServerValue v = ServerValue::of(argv[0]);
    if (v.kind == ServerValue::Null) {
        sqlite3_result_null(context);
        return;
    }
    const int precision = sqlite3_value_int(argv[1]);
    const int scale = sqlite3_value_int(argv[2]);
    try {
        const QByteArray rounded = roundDecimal(decimalText(v, "numeric"), scale);
        const qsizetype point = rounded.indexOf('.');
        const qsizetype whole = (point < 0 ? rounded.size() : point) - (rounded.startsWith('-') ? 1 : 0);
        const bool onlyZero = rounded.mid(rounded.startsWith('-') ? 1 : 0, whole) == "0";
        if (!onlyZero && whole > precision - scale) {
            const char *source = v.kind == ServerValue::Integer ? "int" : v.kind == ServerValue::Float ? "numeric" : "varchar";
            throw ConversionError{QByteArray("Arithmetic overflow error converting ") + source + " to data type numeric."};
        }
        // The value is kept as a double, which holds 15 significant digits
        // exactly: more would come back changed, without a word.
        QByteArray significant = rounded;
        significant.replace('-', QByteArray()).replace('.', QByteArray());
        while (significant.startsWith('0'))
            significant.remove(0, 1);
        while (significant.endsWith('0'))
            significant.chop(1);
        if (significant.size() > 15)
            throw ConversionError{"The stand-in database does not support a numeric value of more than 15 significant digits ("
                                  + rounded + ")."};
        sqlite3_result_double(context, rounded.toDouble());
    } catch (const ConversionError &error) {
        // SQL Server's refusal becomes the statement's error.
        resultError(context, error);
    }
}

/// The operand `v` of "+" or a comparison whose other operand is `number`:
/// a text converts to the number's type (int or float), as on the server.
ServerValue asNumberLike(const ServerValue &v, const ServerValue &number)
{
    if (v.kind != ServerValue::Text)
        return v;
    ServerValue converted;
    if (number.kind == ServerValue::Integer) {
        converted.kind = ServerValue::Integer;
        converted.integer = textToInteger(v.text, *integerType("int"));
    } else {
        converted.kind = ServerValue::Float;
        converted.real = textToFloat(v.text, "float", true, true);
    }
    return converted;
}

/// One "+" as the server reads it from its operands' types: two numbers add
/// (int if both are), two texts join, a number and a text convert the text
/// to the number's type; NULL gives NULL.
ServerValue add(const ServerValue &a, const ServerValue &b)
{
    if (a.kind == ServerValue::Null || b.kind == ServerValue::Null)
        return {};
    ServerValue r;
    if (a.kind == ServerValue::Text && b.kind == ServerValue::Text) {
        r.kind = ServerValue::Text;
        r.text = a.text + b.text;
        return r;
    }
    const ServerValue &number = a.kind == ServerValue::Text ? b : a;
    const ServerValue x = asNumberLike(a, number);
    const ServerValue y = asNumberLike(b, number);
    if (x.kind == ServerValue::Integer && y.kind == ServerValue::Integer) {
        r.kind = ServerValue::Integer;
        if (__builtin_add_overflow(x.integer, y.integer, &r.integer))
            throw ConversionError{QByteArray("Arithmetic overflow error converting expression to data type bigint.")};
        return r;
    }
    r.kind = ServerValue::Float;
    r.real = x.asDouble() + y.asDouble();
    return r;
}

/// ts_add(a, b, ...): a chain of "+" whose operand types show only at run
/// time, added left to right: ((a + b) + c) ...
void tsAdd(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    try {
        ServerValue sum = ServerValue::of(argv[0]);
        for (int i = 1; i < argc; ++i)
            sum = add(sum, ServerValue::of(argv[i]));
        resultValue(context, sum);
    } catch (const ConversionError &error) {
        // SQL Server's refusal becomes the statement's error.
        resultError(context, error);
    }
}

/// ts_cmp(a, b): -1, 0 or 1 as the server orders two values whose types show
/// only at run time: numbers by value, a number and a text by converting the
/// text to the number's type, two texts without regard to case or trailing
/// blanks. NULL when either is NULL.
void tsCmp(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        // The common case, without copying the texts.
        const unsigned char *left = sqlite3_value_text(argv[0]);
        const int leftLength = sqlite3_value_bytes(argv[0]);
        const unsigned char *right = sqlite3_value_text(argv[1]);
        const int order = compareNoCase(nullptr, leftLength, left, sqlite3_value_bytes(argv[1]), right);
        sqlite3_result_int(context, order < 0 ? -1 : order > 0 ? 1 : 0);
        return;
    }
    const ServerValue a = ServerValue::of(argv[0]);
    const ServerValue b = ServerValue::of(argv[1]);
    if (a.kind == ServerValue::Null || b.kind == ServerValue::Null) {
        sqlite3_result_null(context);
        return;
    }
    int order = 0;
    try {
        if (a.kind == ServerValue::Text && b.kind == ServerValue::Text) {
            order = compareNoCase(nullptr, int(a.text.size()), a.text.constData(), int(b.text.size()), b.text.constData());
        } else {
            const ServerValue &number = a.kind == ServerValue::Text ? b : a;
            const ServerValue x = asNumberLike(a, number);
            const ServerValue y = asNumberLike(b, number);
            if (x.kind == ServerValue::Integer && y.kind == ServerValue::Integer)
                order = x.integer < y.integer ? -1 : x.integer > y.integer ? 1 : 0;
            else
                order = x.asDouble() < y.asDouble() ? -1 : x.asDouble() > y.asDouble() ? 1 : 0;
        }
    } catch (const ConversionError &error) {
        // SQL Server's refusal becomes the statement's error.
        resultError(context, error);
        return;
    }
    sqlite3_result_int(context, order < 0 ? -1 : order > 0 ? 1 : 0);
}

// ---- avg: an average of integers is an integer ---------------------------------

struct Average
{
    qint64 count = 0;
    qint64 floats = 0; ///< values among them that are not integers
    qint64 integerSum = 0;
    bool integerOverflow = false;
    double sum = 0;
};

bool averageOperand(sqlite3_context *context, sqlite3_value *value, ServerValue &out)
{
    out = ServerValue::of(value);
    if (out.kind != ServerValue::Text)
        return true;
    // A number held as text (a column the stand-in keeps as text) counts as
    // the number; any other text is no operand of avg, as on the server.
    try {
        out.integer = textToInteger(out.text, *integerType("bigint"));
        out.kind = ServerValue::Integer;
        return true;
    } catch (const ConversionError &) {
        // Not a whole number: tried as a float next.
    }
    try {
        out.real = textToFloat(out.text, "float", true, false);
        out.kind = ServerValue::Float;
        return true;
    } catch (const ConversionError &) {
        // Neither number: the server's own refusal follows.
    }
    sqlite3_result_error(context, "Operand data type varchar is invalid for avg operator.", -1);
    return false;
}

void averageStep(sqlite3_context *context, int, sqlite3_value **argv)
{
    ServerValue v;
    if (!averageOperand(context, argv[0], v) || v.kind == ServerValue::Null)
        return;
    auto *a = static_cast<Average *>(sqlite3_aggregate_context(context, sizeof(Average)));
    if (!a)
        return;
    ++a->count;
    a->sum += v.asDouble();
    if (v.kind == ServerValue::Float)
        ++a->floats;
    else if (__builtin_add_overflow(a->integerSum, v.integer, &a->integerSum))
        a->integerOverflow = true;
}

void averageInverse(sqlite3_context *context, int, sqlite3_value **argv)
{
    ServerValue v;
    if (!averageOperand(context, argv[0], v) || v.kind == ServerValue::Null)
        return;
    auto *a = static_cast<Average *>(sqlite3_aggregate_context(context, sizeof(Average)));
    if (!a)
        return;
    --a->count;
    a->sum -= v.asDouble();
    if (v.kind == ServerValue::Float)
        --a->floats;
    else if (__builtin_sub_overflow(a->integerSum, v.integer, &a->integerSum))
        a->integerOverflow = true;
}

void averageValue(sqlite3_context *context)
{
    auto *a = static_cast<Average *>(sqlite3_aggregate_context(context, 0));
    if (!a || a->count == 0) {
        sqlite3_result_null(context);
        return;
    }
    if (a->floats == 0 && !a->integerOverflow)
        sqlite3_result_int64(context, a->integerSum / a->count); // truncates toward zero, as the server does
    else if (a->floats == 0)
        sqlite3_result_int64(context, qint64(std::trunc(a->sum / double(a->count))));
    else
        sqlite3_result_double(context, a->sum / double(a->count));
}

// ---- LIKE as the server matches -----------------------------------------------------

/// One element of a LIKE pattern.
struct PatternItem
{
    enum Kind { Literal, AnyOne, AnyRun, Class };
    Kind kind = Literal;
    char32_t c = 0;                       ///< Literal (folded)
    bool negated = false;                 ///< Class: [^...]
    QList<std::pair<char32_t, char32_t>> ranges; ///< Class: folded ranges (a single letter is a range of one)
};

using FoldedText = QVarLengthArray<char32_t, 256>;

void foldText(const unsigned char *text, int length, FoldedText &out)
{
    out.clear();
    for (int at = 0; at < length;)
        out.append(foldCase(nextCodePoint(text, length, at)));
}

struct LikePattern
{
    QList<PatternItem> items;

    static LikePattern compile(const FoldedText &pattern, std::optional<char32_t> escape)
    {
        LikePattern result;
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const char32_t c = pattern[i];
            PatternItem item;
            if (escape && c == *escape && i + 1 < pattern.size()) {
                item.c = pattern[++i];
            } else if (c == U'%') {
                if (!result.items.isEmpty() && result.items.last().kind == PatternItem::AnyRun)
                    continue;
                item.kind = PatternItem::AnyRun;
            } else if (c == U'_') {
                item.kind = PatternItem::AnyOne;
            } else if (c == U'[') {
                // [abc], [a-c], [^a]; a "[" that no "]" closes is itself.
                qsizetype close = i + 1;
                if (close < pattern.size() && pattern[close] == U'^')
                    ++close;
                if (close < pattern.size() && pattern[close] == U']')
                    ++close; // "[]...]": the first "]" is a member
                while (close < pattern.size() && pattern[close] != U']')
                    ++close;
                if (close >= pattern.size()) {
                    item.c = c;
                } else {
                    item.kind = PatternItem::Class;
                    qsizetype k = i + 1;
                    if (pattern[k] == U'^') {
                        item.negated = true;
                        ++k;
                    }
                    while (k < close) {
                        char32_t first = pattern[k];
                        if (escape && first == *escape && k + 1 < close)
                            first = pattern[++k];
                        if (k + 2 < close && pattern[k + 1] == U'-') {
                            item.ranges.append({first, pattern[k + 2]});
                            k += 3;
                        } else {
                            item.ranges.append({first, first});
                            ++k;
                        }
                    }
                    i = close;
                }
            } else {
                item.c = c;
            }
            result.items.append(item);
        }
        return result;
    }

    /// Where a (case-folded) character sorts in the server's collation:
    /// blanks, punctuation and symbols first, then the digits, then the
    /// letters in alphabetical order, each accented letter just after its
    /// plain one. A range [x-y] of a pattern takes what sorts between x and
    /// y, so [0-a] holds the digits and a, not the code points between.
    static quint64 collationWeight(char32_t c)
    {
        const QChar::Category category = QChar::category(c);
        if (c >= U'0' && c <= U'9')
            return (quint64(2) << 40) | (c - U'0');
        if (category == QChar::Number_DecimalDigit)
            return (quint64(2) << 40) | quint64(QChar::digitValue(c));
        if (QChar::isLetter(c)) {
            char32_t base = c;
            const QString decomposition = QChar::decomposition(c);
            if (!decomposition.isEmpty() && decomposition[0].isLetter())
                base = foldCase(decomposition[0].unicode());
            return (quint64(3) << 40) | (quint64(base) << 8) | (base == c ? 0 : 1);
        }
        return (quint64(1) << 40) | c;
    }

    static bool matchesOne(const PatternItem &item, char32_t c)
    {
        switch (item.kind) {
        case PatternItem::Literal:
            return item.c == c;
        case PatternItem::AnyOne:
            return true;
        case PatternItem::Class: {
            bool inside = false;
            for (const auto &[from, to] : item.ranges) {
                if (from == to ? c == from
                               : collationWeight(c) >= collationWeight(from) && collationWeight(c) <= collationWeight(to)) {
                    inside = true;
                    break;
                }
            }
            return inside != item.negated;
        }
        case PatternItem::AnyRun:
            break;
        }
        return false;
    }

    /// The classic match with one backtracking point per "%". Trailing
    /// blanks of the value are ignored (the pattern may end before them);
    /// those of the pattern count, as on the server.
    bool matches(const FoldedText &value) const
    {
        qsizetype v = 0;
        qsizetype p = 0;
        qsizetype starP = -1;
        qsizetype starV = 0;
        const qsizetype n = value.size();
        const qsizetype m = items.size();
        auto onlyBlanksFrom = [&](qsizetype at) {
            for (; at < n; ++at) {
                if (value[at] != U' ')
                    return false;
            }
            return true;
        };
        while (v < n) {
            if (p < m && items[p].kind == PatternItem::AnyRun) {
                starP = p++;
                starV = v;
            } else if (p < m && matchesOne(items[p], value[v])) {
                ++p;
                ++v;
            } else if (p == m && onlyBlanksFrom(v)) {
                return true;
            } else if (starP >= 0) {
                p = starP + 1;
                v = ++starV;
            } else {
                return false;
            }
        }
        while (p < m && items[p].kind == PatternItem::AnyRun)
            ++p;
        return p == m;
    }
};

void deletePattern(void *pattern)
{
    delete static_cast<LikePattern *>(pattern);
}

/// like(pattern, value [, escape]): SQLite's LIKE operator, replaced by the
/// server's: character classes [a-c] [^a], case folded for every letter,
/// trailing blanks of the value ignored.
void tsLike(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    std::optional<char32_t> escape;
    if (argc > 2) {
        FoldedText escapeText;
        foldText(sqlite3_value_text(argv[2]), sqlite3_value_bytes(argv[2]), escapeText);
        if (escapeText.size() != 1) {
            sqlite3_result_error(context, "The invalid escape character is specified in a LIKE predicate.", -1);
            return;
        }
        escape = escapeText[0];
    }
    // The pattern is compiled once per statement while it stays the same.
    auto *pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(context, 0));
    if (!pattern) {
        FoldedText patternText;
        foldText(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), patternText);
        pattern = new LikePattern(LikePattern::compile(patternText, escape));
        sqlite3_set_auxdata(context, 0, pattern, deletePattern);
        pattern = static_cast<LikePattern *>(sqlite3_get_auxdata(context, 0));
        if (!pattern) { // SQLite could not keep it (out of memory): compile for this row
            FoldedText again;
            foldText(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), again);
            FoldedText value;
            foldText(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), value);
            sqlite3_result_int(context, LikePattern::compile(again, escape).matches(value));
            return;
        }
    }
    FoldedText value;
    foldText(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), value);
    sqlite3_result_int(context, pattern->matches(value));
}

/// ts_patindex(pattern, text): the server's PATINDEX, the 1-based position
/// where the first match of a LIKE pattern begins in the text, 0 when none.
/// A pattern that does not begin with "%" can match at the start only.
void tsPatindex(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    FoldedText patternText;
    foldText(sqlite3_value_text(argv[0]), sqlite3_value_bytes(argv[0]), patternText);
    FoldedText value;
    foldText(sqlite3_value_text(argv[1]), sqlite3_value_bytes(argv[1]), value);
    const bool anywhere = !patternText.isEmpty() && patternText[0] == U'%';
    if (anywhere)
        patternText.remove(0);
    const LikePattern pattern = LikePattern::compile(patternText, std::nullopt);
    const qsizetype last = anywhere ? value.size() - 1 : 0;
    for (qsizetype at = 0; at <= last; ++at) {
        FoldedText rest;
        rest.append(value.constData() + at, value.size() - at);
        if (pattern.matches(rest)) {
            sqlite3_result_int64(context, at + 1);
            return;
        }
    }
    sqlite3_result_int(context, 0);
}

// ---- text functions that compare: charindex, replace; upper, lower ---------------

/// ts_charindex(find, text [, start]): 1-based position, 0 when absent;
/// letters match without regard to case.
void tsCharindex(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    const QString find = textOf(argv[0]);
    const QString text = textOf(argv[1]);
    const qsizetype start = argc > 2 ? std::max<qsizetype>(sqlite3_value_int64(argv[2]), 1) : 1;
    if (find.isEmpty()) {
        sqlite3_result_int(context, 0);
        return;
    }
    sqlite3_result_int64(context, text.indexOf(find, start - 1, Qt::CaseInsensitive) + 1);
}

/// ts_replace(text, find, with): every occurrence, found without regard to case.
void tsReplace(sqlite3_context *context, int, sqlite3_value **argv)
{
    for (int i = 0; i < 3; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return;
        }
    }
    QString text = textOf(argv[0]);
    const QString find = textOf(argv[1]);
    if (!find.isEmpty())
        text.replace(find, textOf(argv[2]), Qt::CaseInsensitive);
    resultText(context, text);
}

/// upper(x), lower(x) for every letter, not only ASCII ones.
void tsUpper(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(context);
    else
        resultText(context, textOf(argv[0]).toUpper());
}

void tsLower(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        sqlite3_result_null(context);
    else
        resultText(context, textOf(argv[0]).toLower());
}


// ---- substring, left, right, stuff: positions as the server counts them ------

/// An integer argument of a text function: a number truncates, a text must
/// hold an integer (the server converts it to int).
std::optional<qint64> integerArgument(sqlite3_context *context, sqlite3_value *value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return sqlite3_value_int64(value);
    case SQLITE_FLOAT:
        return qint64(std::trunc(sqlite3_value_double(value)));
    default:
        try {
            return textToInteger(QByteArray(reinterpret_cast<const char *>(sqlite3_value_text(value)), sqlite3_value_bytes(value)),
                                 *integerType("int"));
        } catch (const ConversionError &error) {
            // SQL Server's refusal becomes the statement's error.
            resultError(context, error);
            return std::nullopt;
        }
    }
}

/// An argument the server takes as an int (a length, STR's width): a value
/// outside an int is its overflow error, not a length that takes all.
std::optional<qint64> intArgument(sqlite3_context *context, sqlite3_value *value)
{
    const auto n = integerArgument(context, value);
    if (n && (*n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max()
              || (sqlite3_value_type(value) == SQLITE_FLOAT && std::abs(sqlite3_value_double(value)) > 2147483647.0))) {
        sqlite3_result_error(context, "Arithmetic overflow error converting expression to data type int.", -1);
        return std::nullopt;
    }
    return n;
}

/// NULL as the answer when any of the first `argc` arguments is NULL, as
/// the server's text functions answer.
bool answeredNull(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(context);
            return true;
        }
    }
    return false;
}

/// The characters from 1-based `start` for `length` characters, where a
/// start below 1 counts the characters before the text (substring('abc', 0, 2)
/// is 'a'), never from its end.
QString serverSubstring(const QString &text, qint64 start, qint64 length)
{
    const qint64 end = start + length; // one past the last position asked for
    const qint64 from = std::max<qint64>(start, 1);
    if (end <= from || from > text.size())
        return {};
    return text.mid(from - 1, std::min<qint64>(end, text.size() + 1) - from);
}

/// A length of left, right or substring: the server refuses a negative one
/// before it looks at the text, so a NULL text with it is the error too.
/// Answers false with the error or the NULL answer set.
bool lengthArgument(sqlite3_context *context, sqlite3_value *value, const char *negative, qint64 &length)
{
    if (sqlite3_value_type(value) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return false;
    }
    const auto n = intArgument(context, value);
    if (!n)
        return false;
    if (*n < 0) {
        sqlite3_result_error(context, negative, -1);
        return false;
    }
    length = *n;
    return true;
}

/// substring() takes text only: a number the translator could not see (a
/// bound value) is refused, as the server refuses it.
bool refusedNumberText(sqlite3_context *context, sqlite3_value *value)
{
    const int type = sqlite3_value_type(value);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
        return false;
    sqlite3_result_error(context, "The stand-in database does not support substring() of a number (convert it to varchar first).", -1);
    return true;
}

/// ts_substring(x, start, length): a negative length is the server's error.
void tsSubstring(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (refusedNumberText(context, argv[0]))
        return;
    qint64 length = 0;
    if (!lengthArgument(context, argv[2], "Invalid length parameter passed to the substring function.", length))
        return;
    if (answeredNull(context, 2, argv))
        return;
    const auto start = integerArgument(context, argv[1]);
    if (!start)
        return;
    resultText(context, serverSubstring(textOf(argv[0]), *start, length));
}

/// ts_left(x, n) and ts_right(x, n): the first or last n characters, all of
/// x when n passes its length; a negative n is the server's error.
void leftOrRight(sqlite3_context *context, sqlite3_value **argv, bool left)
{
    qint64 n = 0;
    if (!lengthArgument(context, argv[1],
                        left ? "Invalid length parameter passed to the left function."
                             : "Invalid length parameter passed to the right function.",
                        n))
        return;
    if (answeredNull(context, 1, argv))
        return;
    const QString text = textOf(argv[0]);
    resultText(context, left ? text.left(qsizetype(std::min<qint64>(n, text.size())))
                             : text.right(qsizetype(std::min<qint64>(n, text.size()))));
}

void tsLeft(sqlite3_context *context, int, sqlite3_value **argv)
{
    leftOrRight(context, argv, true);
}

void tsRight(sqlite3_context *context, int, sqlite3_value **argv)
{
    leftOrRight(context, argv, false);
}

/// ts_stuff(x, start, length, insert): NULL for a start outside the text or
/// a negative length, as on the server.
void tsStuff(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (answeredNull(context, 3, argv))
        return;
    const auto start = integerArgument(context, argv[1]);
    const auto length = start ? integerArgument(context, argv[2]) : std::nullopt;
    if (!length)
        return;
    QString text = textOf(argv[0]);
    if (*start < 1 || *start > text.size() || *length < 0) {
        sqlite3_result_null(context);
        return;
    }
    const QString insert = sqlite3_value_type(argv[3]) == SQLITE_NULL ? QString() : textOf(argv[3]);
    text.replace(qsizetype(*start - 1), qsizetype(std::min<qint64>(*length, text.size() - *start + 1)), insert);
    resultText(context, text);
}

// ---- space, replicate, str, concat, isnumeric, char(n) -----------------------

/// ts_replicate(x, n): x n times; NULL for a negative n. space(n) is
/// ts_replicate(' ', n).
void tsReplicate(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (answeredNull(context, 2, argv))
        return;
    const auto n = integerArgument(context, argv[1]);
    if (!n)
        return;
    if (*n < 0) {
        sqlite3_result_null(context);
        return;
    }
    const QString text = textOf(argv[0]);
    // The server's varchar stops at 8000 characters.
    const qint64 times = text.isEmpty() ? 0 : std::min<qint64>(*n, 8000 / text.size() + 1);
    resultText(context, text.repeated(qsizetype(times)).left(8000));
}

/// ts_str(x [, length [, decimals]]): the number right-aligned in `length`
/// characters (10), rounded to `decimals` (0, at most 16) or fewer where the
/// whole part leaves no room; stars when the whole part does not fit.
void tsStr(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    if (answeredNull(context, argc, argv))
        return;
    ServerValue v = ServerValue::of(argv[0]);
    double value = 0;
    try {
        value = v.kind == ServerValue::Text ? textToFloat(v.text, "float", true, false) : v.asDouble();
    } catch (const ConversionError &error) {
        // SQL Server's refusal becomes the statement's error.
        resultError(context, error);
        return;
    }
    std::optional<qint64> length = qint64(10);
    std::optional<qint64> decimals = qint64(0);
    if (argc > 1 && !(length = intArgument(context, argv[1])))
        return;
    if (argc > 2 && !(decimals = intArgument(context, argv[2])))
        return;
    if (*length <= 0 || *length > 8000 || *decimals < 0) {
        sqlite3_result_null(context);
        return;
    }
    const int width = int(*length);
    const QString whole = QString::number(std::round(value), 'f', 0);
    if (whole.size() > width) {
        resultText(context, QString(width, u'*'));
        return;
    }
    int places = int(std::min<qint64>(*decimals, 16));
    places = std::min(places, std::max(0, width - int(whole.size()) - 1));
    // Halves round away from zero, as the server's STR does.
    const double scale = std::pow(10.0, places);
    const QString text = QString::number(std::round(value * scale) / scale, 'f', places);
    if (text.size() > width) {
        resultText(context, QString(width, u'*'));
        return;
    }
    resultText(context, text.rightJustified(width, u' '));
}

/// ts_concat(a, b, ...): every value as text, NULL as nothing.
void tsConcat(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    QByteArray joined;
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL)
            joined.append(reinterpret_cast<const char *>(sqlite3_value_text(argv[i])), sqlite3_value_bytes(argv[i]));
    }
    sqlite3_result_text(context, joined.constData(), int(joined.size()), SQLITE_TRANSIENT);
}

/// ts_isnumeric(x): 1 where the server converts the value to one of its
/// number types (int, numeric, money, float), which takes a sign or a
/// currency symbol alone, thousands commas and a d or e exponent; else 0.
void tsIsnumeric(sqlite3_context *context, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL || type == SQLITE_BLOB) {
        sqlite3_result_int(context, 0);
        return;
    }
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        sqlite3_result_int(context, 1);
        return;
    }
    const QString t = textOf(argv[0]).trimmed();
    static const QRegularExpression money(QStringLiteral("^(?:[-+]?\\s*[$\u00a3\u00a5\u20ac]?|[$\u00a3\u00a5\u20ac]\\s*[-+]?)\\s*"
                                                         "(?:(?:\\d[\\d,]*)?\\.?\\d*)$"));
    static const QRegularExpression exponent(QStringLiteral("^[-+]?(?:\\d+\\.?\\d*|\\.\\d+)[eEdD][-+]?\\d+$"));
    const bool numeric = !t.isEmpty() && (money.match(t).hasMatch() || exponent.match(t).hasMatch());
    sqlite3_result_int(context, numeric ? 1 : 0);
}

/// ts_char(x, n): convert(char(n), x): cut to n characters, blank-padded to
/// n, as the server stores a fixed-length text.
void tsChar(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const qsizetype n = qsizetype(std::max<qint64>(sqlite3_value_int64(argv[1]), 1));
    resultText(context, textOf(argv[0]).left(n).leftJustified(n, u' '));
}

/// ts_fit(x, n, padded): a text written to a char(n) or varchar(n) column:
/// too long (trailing blanks aside) is the server's error, a char(n) is
/// blank-padded to n.
void tsFit(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT && !sqlite3_value_int(argv[2])) {
        sqlite3_result_value(context, argv[0]);
        return;
    }
    const qsizetype n = qsizetype(sqlite3_value_int64(argv[1]));
    QString text = textOf(argv[0]);
    if (text.size() > n) {
        qsizetype kept = text.size();
        while (kept > n && text[kept - 1] == u' ')
            --kept;
        if (kept > n) {
            sqlite3_result_error(context, "String or binary data would be truncated.", -1);
            return;
        }
        text.truncate(n);
    }
    resultText(context, sqlite3_value_int(argv[2]) ? text.leftJustified(n, u' ') : text);
}

// ---- raised errors -----------------------------------------------------------

void tsRaiserror(sqlite3_context *context, int, sqlite3_value **argv)
{
    const char *message = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    sqlite3_result_error(context, message ? message : "", -1);
    sqlite3_result_error_code(context, kRaisedErrorCode);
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
        // SQL Server's refusal becomes the statement's error.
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
    sqlite3_create_collation_v2(handle, "TSDATE", SQLITE_UTF8, nullptr, compareDates, nullptr);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(handle, "like", 2, flags, nullptr, tsLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "like", 3, flags, nullptr, tsLike, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "upper", 1, flags, nullptr, tsUpper, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "lower", 1, flags, nullptr, tsLower, nullptr, nullptr, nullptr);
    sqlite3_create_window_function(handle, "avg", 1, flags, nullptr, averageStep, averageValue, averageValue, averageInverse,
                                   nullptr);
    sqlite3_create_function_v2(handle, "ts_add", -1, flags, nullptr, tsAdd, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_cmp", 2, flags, nullptr, tsCmp, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_number", 2, flags, nullptr, tsNumber, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_number", 3, flags, nullptr, tsNumber, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_numeric", 3, flags, nullptr, tsNumeric, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_charindex", 2, flags, nullptr, tsCharindex, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_patindex", 2, flags, nullptr, tsPatindex, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_charindex", 3, flags, nullptr, tsCharindex, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_replace", 3, flags, nullptr, tsReplace, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_substring", 3, flags, nullptr, tsSubstring, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_left", 2, flags, nullptr, tsLeft, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_right", 2, flags, nullptr, tsRight, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_stuff", 4, flags, nullptr, tsStuff, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_replicate", 2, flags, nullptr, tsReplicate, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_str", -1, flags, nullptr, tsStr, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_concat", -1, flags, nullptr, tsConcat, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_isnumeric", 1, flags, nullptr, tsIsnumeric, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_char", 2, flags, nullptr, tsChar, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_fit", 3, flags, nullptr, tsFit, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_datetime", 1, flags, nullptr, tsDatetime, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_datetime", 2, flags, nullptr, tsDatetime, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_datetime", 3, flags, nullptr, tsDatetime, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_date", 1, flags, nullptr, tsDate, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_convert", 2, flags, nullptr, tsConvert, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_convert", 3, flags, nullptr, tsConvert, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_hashbytes", 2, flags, nullptr, tsHashbytes, nullptr, nullptr, nullptr);
    static int descending = 1;
    for (const int arguments : {2, 3}) {
        sqlite3_create_function_v2(handle, "ts_string_agg", arguments, flags, nullptr, nullptr, stringAggStep, stringAggFinal, nullptr);
        sqlite3_create_function_v2(handle, "ts_string_agg_desc", arguments, flags, &descending, nullptr, stringAggStep, stringAggFinal,
                                   nullptr);
    }
    sqlite3_create_function_v2(handle, "ts_datepart", 2, flags, nullptr, tsDatepart, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_datename", 2, flags, nullptr, tsDatename, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_datediff", 3, flags, nullptr, tsDatediff, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(handle, "ts_dateadd", 3, flags, nullptr, tsDateadd, nullptr, nullptr, nullptr);
    // Not deterministic: the engine must call it for each row it meets, never
    // fold it into a constant.
    sqlite3_create_function_v2(handle, "raiserror", 1, SQLITE_UTF8, nullptr, tsRaiserror, nullptr, nullptr, nullptr);
    QMutexLocker lock(&g_handlesMutex);
    for (const auto &function : std::as_const(g_functions))
        installUserFunction(handle, function);
    g_handles.insert(handle);
}

void forgetSqliteHandle(sqlite3 *handle)
{
    QMutexLocker lock(&g_handlesMutex);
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
    QMutexLocker lock(&g_handlesMutex);
    // Kept for the whole run: open connections point at it.
    g_functions << entry;
    for (sqlite3 *handle : std::as_const(g_handles))
        installUserFunction(handle, entry);
}

// ---- dates -----------------------------------------------------------------------

namespace {

/// The forms the program sends most, read without regular expressions:
/// yyyy-mm-dd[( |T)hh:mm[:ss[.fff]]] and mm/dd/yyyy[ hh:mm[:ss] [AM|PM]].
/// Empty for any other text (parseSqlDateTime then tries every form).
std::optional<QDateTime> quickDateTime(QStringView t, bool dayFirst)
{
    qsizetype at = 0;
    const qsizetype n = t.size();
    auto number = [&](int minDigits, int maxDigits, int &out) {
        const qsizetype from = at;
        out = 0;
        while (at < n && at - from < maxDigits && t[at] >= u'0' && t[at] <= u'9')
            out = out * 10 + (t[at++].unicode() - u'0');
        return at - from >= minDigits && !(at < n && t[at] >= u'0' && t[at] <= u'9');
    };
    int a = 0, b = 0, c = 0;
    if (!number(1, 4, a) || at >= n)
        return std::nullopt;
    const QChar separator = t[at];
    const qsizetype firstDigits = at;
    if (separator != u'-' && separator != u'/')
        return std::nullopt;
    ++at;
    if (!number(1, 2, b) || at >= n || t[at] != separator)
        return std::nullopt;
    ++at;
    const qsizetype thirdFrom = at;
    if (!number(1, 4, c))
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    if (separator == u'-' && firstDigits == 4 && at - thirdFrom <= 2) {
        year = a;
        month = b;
        day = c;
    } else if (separator == u'/' && firstDigits <= 2 && at - thirdFrom == 4) {
        year = c;
        month = dayFirst ? b : a;
        day = dayFirst ? a : b;
    } else {
        return std::nullopt;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    if (at == n)
        return QDateTime(date, QTime(0, 0), Qt::UTC);
    if (t[at] != u' ' && t[at] != u'T')
        return std::nullopt;
    while (at < n && (t[at] == u' ' || t[at] == u'T'))
        ++at;
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (!number(1, 2, hour) || at >= n || t[at] != u':')
        return std::nullopt;
    ++at;
    if (!number(2, 2, minute))
        return std::nullopt;
    if (at < n && t[at] == u':') {
        ++at;
        if (!number(2, 2, second))
            return std::nullopt;
        if (at < n && t[at] == u'.') {
            ++at;
            const qsizetype from = at;
            int fraction = 0;
            if (!number(1, 7, fraction))
                return std::nullopt;
            const QString digits = (t.mid(from, at - from).toString() + QStringLiteral("00")).left(3);
            msec = digits.toInt();
        }
    }
    while (at < n && t[at] == u' ')
        ++at;
    if (at + 2 == n && (t[at] == u'A' || t[at] == u'a' || t[at] == u'P' || t[at] == u'p') && (t[at + 1] == u'M' || t[at + 1] == u'm')) {
        if (hour < 1 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + (t[at] == u'P' || t[at] == u'p' ? 12 : 0);
        at = n;
    }
    if (at != n)
        return std::nullopt;
    const QTime time(hour, minute, second, msec);
    if (!time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

namespace {

/// The time of day of a date text: hh:mm[:ss[.fraction | :milliseconds]]
/// [AM|PM], or hh AM|PM. A fraction after "." is of a second, a number after
/// a third ":" counts milliseconds, as the server reads them.
bool readTimeOfDay(const QString &text, QTime &time)
{
    static const QRegularExpression clock(QStringLiteral(
        "^(\\d{1,2})(?::(\\d{1,2})(?::(\\d{1,2})(?:([.:])(\\d{1,9}))?)?)?\\s*([AaPp][Mm])?$"));
    const QRegularExpressionMatch m = clock.match(text);
    if (!m.hasMatch() || (m.capturedLength(2) == 0 && m.capturedLength(6) == 0))
        return false;
    int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    const int second = m.captured(3).toInt();
    int msec = 0;
    if (m.captured(4) == QLatin1String(".")) {
        msec = (m.captured(5) + QStringLiteral("00")).left(3).toInt();
    } else if (m.captured(4) == QLatin1String(":")) {
        if (m.capturedLength(5) > 3)
            return false;
        msec = m.captured(5).toInt();
    }
    const QString meridiem = m.captured(6).toUpper();
    if (!meridiem.isEmpty()) {
        if (hour > 12)
            return false;
        hour = hour % 12 + (meridiem == QLatin1String("PM") ? 12 : 0);
    }
    time = QTime(hour, minute, second, msec);
    return time.isValid();
}

int monthOfName(const QString &word)
{
    static const char *const names[] = {"january", "february", "march",     "april",   "may",      "june",
                                        "july",    "august",   "september", "october", "november", "december"};
    const QString lower = word.toLower();
    for (int k = 0; k < 12; ++k) {
        const QLatin1String name(names[k]);
        if (lower == name || (lower.size() == 3 && name.startsWith(lower)))
            return k + 1;
    }
    return 0;
}

int fullYear(const QString &digits)
{
    const int year = digits.toInt();
    return digits.size() <= 2 ? year + (year < 50 ? 2000 : 1900) : year; // the server's two-digit year cut-off
}

/// The date part of a text, in the forms the server's us_english datetime
/// conversion reads: numbers with / - . (month first; a four-digit first
/// number is the year; `dayFirst` for styles 103-105), yyyymmdd, yymmdd, a
/// year alone, and a month by its name or first three letters in any of the
/// orders the server takes ("Aug 1 2024", "1 August, 2024", "2024 Aug 1",
/// "August 2024"). `range` is set for a form the server reads whose day does
/// not exist.
bool readDatePart(const QString &text, bool dayFirst, QDate &date, bool &range)
{
    auto make = [&](int year, int month, int day) {
        date = QDate(year, month, day);
        range = !date.isValid();
        return true;
    };
    if (text.isEmpty())
        return make(1900, 1, 1);
    static const QRegularExpression compact(QStringLiteral("^(\\d{4}|\\d{6}|\\d{8})$"));
    if (const auto m = compact.match(text); m.hasMatch()) {
        const QString d = m.captured(1);
        if (d.size() == 4)
            return make(d.toInt(), 1, 1);
        if (d.size() == 6)
            return make(fullYear(d.left(2)), d.mid(2, 2).toInt(), d.mid(4, 2).toInt());
        return make(d.left(4).toInt(), d.mid(4, 2).toInt(), d.mid(6, 2).toInt());
    }
    // Blanks may stand around the separators ("12 / 3 / 2024"); a
    // four-digit number in the middle is the year, the month and the day
    // around it in the order of the others (m/yyyy/d, or d/yyyy/m).
    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,4})\\s*([/.-])\\s*(\\d{1,4})\\s*\\2\\s*(\\d{1,4})$"));
    if (const auto m = numeric.match(text); m.hasMatch()) {
        const QString a = m.captured(1);
        const QString b = m.captured(3);
        const QString c = m.captured(4);
        if (a.size() == 4)
            return b.size() <= 2 && c.size() <= 2 && make(a.toInt(), b.toInt(), c.toInt());
        if (a.size() > 2)
            return false;
        if (b.size() == 4)
            return c.size() <= 2 && make(b.toInt(), (dayFirst ? c : a).toInt(), (dayFirst ? a : c).toInt());
        if (b.size() > 2 || c.size() == 3)
            return false;
        return make(fullYear(c), (dayFirst ? b : a).toInt(), (dayFirst ? a : b).toInt());
    }
    // A month by its name: the other parts are the day and the year.
    static const QRegularExpression part(QStringLiteral("[A-Za-z]+|\\d+|[^A-Za-z\\d]"));
    int month = 0;
    QStringList numbers;
    for (auto it = part.globalMatch(text); it.hasNext();) {
        const QString piece = it.next().captured();
        if (piece[0].isLetter()) {
            if (month != 0 || (month = monthOfName(piece)) == 0)
                return false;
        } else if (piece[0].isDigit()) {
            numbers << piece;
        } else if (!QStringLiteral(" ,./-").contains(piece)) {
            return false;
        }
    }
    if (month == 0 || numbers.isEmpty() || numbers.size() > 2)
        return false;
    if (numbers.size() == 1)
        return numbers[0].size() == 4 && make(numbers[0].toInt(), month, 1);
    const qsizetype yearAt = numbers[0].size() == 4 ? 0 : 1;
    const QString &year = numbers[yearAt];
    const QString &day = numbers[1 - yearAt];
    if (day.size() > 2 || year.size() == 3 || year.size() > 4)
        return false;
    return make(fullYear(year), month, day.toInt());
}

} // namespace

ServerDate readServerDateTime(const QString &input, int style)
{
    ServerDate result;
    const QString text = input.trimmed();
    const bool dayFirst = style == 103 || style == 3 || style == 104 || style == 4 || style == 105 || style == 5;
    if (auto quick = quickDateTime(text, dayFirst)) {
        result.value = *quick;
        result.status = ServerDate::Read;
        return result;
    }
    if (text.isEmpty()) {
        result.value = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
        result.status = ServerDate::Read;
        return result;
    }
    // The time of day stands after the date (or alone, or after a "T" of
    // the ISO form); the rest is the date.
    static const QRegularExpression timeAtEnd(QStringLiteral(
        "(?:^|[\\sT])(\\d{1,2}(?::\\d{1,2}(?::\\d{1,2}(?:[.:]\\d{1,9})?)?)?\\s*(?:[AaPp][Mm])?)$"));
    QString datePart = text;
    QTime time(0, 0);
    const QRegularExpressionMatch m = timeAtEnd.match(text);
    if (m.hasMatch() && (m.captured(1).contains(u':') || m.captured(1).endsWith(u'm', Qt::CaseInsensitive))) {
        if (!readTimeOfDay(m.captured(1), time)) {
            result.status = ServerDate::Invalid;
            return result;
        }
        datePart = text.left(m.capturedStart(1)).trimmed();
        if (datePart.endsWith(u'T') && datePart.size() == 11)
            datePart.chop(1);
    }
    QDate date;
    bool range = false;
    if (!readDatePart(datePart, dayFirst, date, range)) {
        result.status = ServerDate::Invalid;
        return result;
    }
    if (range) {
        result.status = ServerDate::OutOfRange;
        return result;
    }
    result.value = QDateTime(date, time, Qt::UTC);
    result.status = ServerDate::Read;
    return result;
}

// Dates are the server's: a day and a time of day, no zone. They are made in
// UTC, which has no daylight-saving gaps to move them and costs no zone look-up.
std::optional<QDateTime> parseSqlDateTime(const QString &input, int style)
{
    const ServerDate read = readServerDateTime(input, style);
    if (read.status != ServerDate::Read || input.trimmed().isEmpty())
        return std::nullopt;
    return read.value;
}

QDateTime roundToDatetime(const QDateTime &value)
{
    // The server's datetime keeps time in steps of 1/300 of a second:
    // .000, .003, .007, .010 ... (.999 becomes the next second).
    const int ms = value.time().msec();
    const int ticks = (ms * 3 + 5) / 10;
    const int rounded = int(std::lround(ticks * 10.0 / 3.0));
    return value.addMSecs(rounded - ms);
}

QDateTime roundToMinute(const QDateTime &value)
{
    // smalldatetime: 29.998 seconds and less round down, more round up.
    const QTime t = value.time();
    const int ms = t.second() * 1000 + t.msec();
    const QDateTime minute = value.addMSecs(-ms);
    return ms >= 29999 ? minute.addSecs(60) : minute;
}

QString formatSqlDateTime(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    char text[40];
    int length = std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                               t.minute(), t.second());
    if (t.msec())
        length += std::snprintf(text + length, sizeof text - size_t(length), ".%03d", t.msec());
    return QString::fromLatin1(text, length);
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
    case 126:
        // ISO 8601; the milliseconds only where there are some.
        return v.toString(v.time().msec() == 0 ? QStringLiteral("yyyy-MM-ddTHH:mm:ss") : QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    case 22: return c.toString(v, QStringLiteral("MM/dd/yy hh:mm:ss AP"));
    default: return {};
    }
}

} // namespace db
