#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <optional>

struct sqlite3;

namespace db {

/// Prepares a SQLite connection of the stand-in so that it compares and
/// computes as the hospital's SQL Server does:
/// - the NOCASE collation (which the schema gives every text column) is
///   replaced by one that also ignores trailing blanks and folds the case of
///   every letter ('Ñandu' = 'ñANDU'); the sqlite3 shell, which has only the
///   built-in NOCASE, still opens the file;
/// - TSDATE, the collation of the schema's DATETIME columns: two texts that
///   both read as dates compare as those dates ('08/01/2024' equals
///   '2024-08-01 00:00:00'; '' is 1900-01-01), stored dates byte by byte;
/// - like(pattern, x [, escape]), the LIKE operator, replaced by the server's:
///   [a-c] and [^a] classes (a range by the collation's order: [0-a] holds
///   the digits and a), every letter without case, trailing blanks of x
///   ignored (those of the pattern count);
/// - upper(x) and lower(x) for every letter; avg(x) that answers an integer
///   (truncated) for integers;
/// - the ts_* functions of the translator (SqlTranslator.h): the date
///   functions; ts_add(a, b, ...) the server's "+" by the values' types;
///   ts_cmp(a, b) -1 / 0 / 1 (NULL with a NULL) by the server's rules;
///   ts_number(x, 'int' | 'bigint' | 'smallint' | 'tinyint' | 'bit' | 'float'
///   | 'real' | 'money' | 'smallmoney' | 'numeric') the server's conversion;
///   ts_numeric(x, p, s) decimal's rounding and overflow; ts_substring,
///   ts_left, ts_right, ts_stuff, ts_replicate, ts_str, ts_concat,
///   ts_isnumeric, ts_char, ts_fit the server's text functions and char(n);
///   ts_charindex, ts_replace finding text without regard to case. What the
///   server refuses fails with the server's words ("Conversion failed when
///   converting the varchar value '12.5' to data type int.");
/// - raiserror(message), the server's RAISERROR(message, 16, 1): a stand-in
///   procedure refuses with it ("SELECT raiserror('...') WHERE <the case>"),
///   its statement fails with the message and the error code
///   kRaisedErrorCode, which the connection reports as the server's number
///   of a raised error (DbError::kRaisedByProcedure);
/// - the user functions registered with registerStandInFunction.
void installSqliteFunctions(sqlite3 *handle);
/// The engine's code of a statement that raiserror() failed: one that no
/// SQLite error of its own has.
constexpr int kRaisedErrorCode = 200;
/// Forgets a handle that is about to close.
void forgetSqliteHandle(sqlite3 *handle);

/// A scalar function of a hospital database (`STATION.dbo.fn_X(...)`), for the
/// stand-in: registered under "STATION.fn_X" on every stand-in connection, open
/// or opened later. `argumentCount` -1 takes any number.
using StandInFunction = std::function<QVariant(const QVariantList &arguments)>;
void registerStandInFunction(const QString &name, int argumentCount, StandInFunction function);

/// The date and time a text stands for, in the forms the program sends and
/// stores: yyyy-mm-dd[ hh:mm[:ss[.fff]]] (or with T), mm/dd/yyyy[ hh:mm[:ss]
/// [AM|PM]] (dd/mm/yyyy with style 103), mm-dd-yyyy, yyyymmdd, "Jan 2 2024",
/// hh:mm[:ss] (on 1900-01-01). Empty when the text is none of these.
std::optional<QDateTime> parseSqlDateTime(const QString &text, int style = 0);
/// A text read as the server's datetime conversion reads it.
struct ServerDate
{
    enum Status {
        Read,       ///< `value` holds it
        Invalid,    ///< no form of date the server reads
        OutOfRange, ///< a form it reads, with a day that does not exist
    };
    Status status = Invalid;
    QDateTime value;
};
/// Every form the server's us_english datetime conversion reads: the forms
/// above, dotted and dashed dates, yymmdd, a year alone, month names and
/// their abbreviations in the server's orders, "hh:mm:ss:mmm"; '' is
/// 1900-01-01.
ServerDate readServerDateTime(const QString &text, int style = 0);
/// A datetime as the server keeps it: in steps of 1/300 second.
QDateTime roundToDatetime(const QDateTime &value);
/// A smalldatetime: to the minute.
QDateTime roundToMinute(const QDateTime &value);

/// How the stand-in stores a date and time: "yyyy-MM-dd HH:mm:ss" (".zzz"
/// added when there are milliseconds).
QString formatSqlDateTime(const QDateTime &value);
/// The text of convert(varchar, date, style); empty for an unknown style.
QString formatSqlDateStyle(const QDateTime &value, int style);

} // namespace db
