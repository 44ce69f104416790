#pragma once

#include "platform/db/SchemaTypes.h"
#include "platform/db/SqlTokenizer.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace db {

/*
 * T-SQL -> SQLite translation for the embedded stand-in database.
 *
 * The program writes T-SQL, as the hospital's SQL Server speaks it. On the
 * stand-in, every statement passes through this translator first. It works on
 * tokens (never inside string literals, quoted names or comments), reads
 * expressions with the server's operator precedence, and knows this fixed
 * list of constructs; anything T-SQL-only outside it raises DbError naming the
 * construct, never a silent wrong result. The stand-in answers what the server
 * answers with its settings: a collation that ignores case and trailing
 * blanks, us_english dates, DATEFIRST 7, CONCAT_NULL_YIELDS_NULL on.
 *
 *  Types
 *   The translator knows the type of a column from its table's declaration
 *   (SchemaTypes.h): the database's own where the connection gives it (a
 *   table created at run time types its columns as a shipped one does), the
 *   shipped schema (db/standin/schema) otherwise; resolving alias.col and a bare
 *   col through the FROM / JOIN list of each SELECT level (outer levels for a
 *   correlated sub-select) and the table of an INSERT / UPDATE / DELETE; the
 *   type of a literal ('a' text, 12 int, 1.5 real, NULL); and the type of a
 *   function's result. What it cannot know (a bound value, a column of a
 *   table the schema lacks) is decided at run time by a ts_* function
 *   (SqliteFunctions.h).
 *
 *  Names
 *   DB..obj, DB.dbo.obj (any letter case, [bracketed] parts too)
 *                                  -> "DB.obj", DB upper-cased (one SQLite table)
 *   [name]                         -> "name"
 *   N'text'                        -> 'text'
 *   WITH (NOLOCK), (NOLOCK) and the other table hints
 *                                  -> dropped
 *   information_schema.parameters, sys.procedures, sys.tables
 *                                  -> the stand-in's catalogue (its procedures
 *                                     and tables; see StandIn.h)
 *  Statements
 *   SELECT [DISTINCT] TOP n | TOP (n) | TOP ? ...
 *                                  -> ... LIMIT n at the end of that SELECT; a
 *                                     SELECT of a UNION / EXCEPT / INTERSECT
 *                                     (first or later) becomes a sub-select, so
 *                                     that its TOP limits it alone
 *   SELECT alias = expression      -> SELECT expression AS alias
 *   DELETE t                       -> DELETE FROM t
 *   INSERT t (...)                 -> INSERT INTO t (...)
 *   EXEC / EXECUTE DB..proc a, ?, ...; a bare "DB..proc a, ?, ..."
 *                                  -> a call of the stand-in procedure
 *   USE db; SET NOCOUNT ON (and the other session SET options)
 *                                  -> no-op
 *   several statements separated by ";"
 *                                  -> run one after another
 *  Expressions
 *   getdate(), current_timestamp   -> datetime('now','localtime')
 *   getutcdate()                   -> datetime('now')
 *   host_name()                    -> this computer's name, as a bound value
 *   isnull(a, b)                   -> ifnull(a, b), b converted to the type of a
 *                                     (isnull(int_column, '') is 0) and a text b
 *                                     cut to a's length where a is a conversion
 *                                     to (var)char(n) or str() (str(NULL, 3) is
 *                                     a NULL varchar(3))
 *   len(x)                         -> length(rtrim(x))  (trailing blanks do not count)
 *   left(x, n), right(x, n), substring(x, a, b), stuff(x, a, b, y)
 *                                  -> ts_left, ts_right, ts_substring, ts_stuff: a
 *                                     start below 1 counts characters before x,
 *                                     a negative length is the server's error
 *                                     (a NULL x too); substring of an untyped
 *                                     NULL, a number or a date is the server's
 *                                     argument-type error (a number whose type
 *                                     the translator cannot name is refused)
 *   space(n), replicate(x, n), str(x [, n [, d]]), concat(a, b, ...), isnumeric(x)
 *                                  -> ts_replicate, ts_str, ts_concat, ts_isnumeric
 *   trim(chars FROM x)             -> trim(x, chars)
 *   nchar(n), ascii(x)             -> char(n), unicode(x)
 *   charindex(a, b [, start])      -> ts_charindex(a, b [, start])  (letters without case)
 *   replace(x, a, b)               -> ts_replace(x, a, b)  (a found without case)
 *   upper(x), lower(x), avg(x), x LIKE p [ESCAPE e]
 *                                  -> as written: the stand-in's own functions
 *                                     give the server's answers (every letter,
 *                                     avg of integers an integer, [a-c] [^a] in
 *                                     patterns, trailing blanks of x ignored)
 *   convert(type, x [, style]), cast(x as type):
 *     int, bigint, smallint, tinyint, bit        -> ts_number(x, 'int') ... ('12.5' fails)
 *     money, smallmoney, float, real             -> ts_number(x, 'money') ...
 *       (a money value to an integer type rounds: ts_number(x, 'int', 1))
 *     decimal(p, s), numeric(p, s)               -> ts_numeric(x, p, s) (18, 0 alone;
 *                                                   p over 38 refused)
 *     varchar, nvarchar, char, nchar [(n|max)], text
 *                                                -> CAST(x AS TEXT), cut to n (30
 *                                                   without a length; char(n)
 *                                                   blank-padded to n: ts_char); a
 *                                                   datetime, or any x with a style:
 *                                                   ts_convert(x, style [, n]), style
 *                                                   0 for a datetime without one, the
 *                                                   date type's yyyy-mm-dd for a date
 *     datetime, smalldatetime, datetime2 [, style]
 *                                                -> ts_datetime(x [, style [, type]]):
 *                                                   rounded to the type's precision
 *     date                                       -> ts_date(x)
 *     styles: 0/100, 1/101, 3/103, 102, 104-107, 108/8, 110, 111, 112,
 *             120, 121, 22
 *   datepart(unit, x), year(x), month(x), day(x)
 *                                  -> ts_datepart('unit', x)
 *   datediff(unit, a, b)           -> ts_datediff('unit', a, b)
 *   dateadd(unit, n, x)            -> ts_dateadd('unit', n, x)
 *     units: year yy yyyy, quarter qq q, month mm m, dayofyear dy y, day dd d,
 *            week wk ww, weekday dw w, hour hh, minute mi n, second ss s
 *   @@identity, scope_identity()   -> last_insert_rowid()
 *   @@rowcount                     -> changes()
 *   a + b + c                      -> a + b + c where all are numbers, a || b || c
 *                                     where all are texts, otherwise
 *                                     ts_add(a, b, c): the server's "+" decided
 *                                     at run time from the values' types
 *                                     ('a' + 'b' joins, 1 + '2' is 3, 1 + 'x'
 *                                     fails); * / % bind tighter, as on the server
 *   comparisons (= <> != < > <= >= !< !>, BETWEEN, IN, CASE x WHEN):
 *     a column on either side          -> as written: the column's collation
 *                                         (and index) and affinity serve
 *     a datetime and a text            -> the text side wrapped in ts_datetime()
 *                                         ('08/01/2024' = '2024-08-01 00:00:00')
 *     a number and a text              -> the text side wrapped in ts_number()
 *     two texts                        -> the left side COLLATE NOCASE
 *     types known only at run time     -> ts_cmp(a, b) <op> 0
 *   ORDER BY / GROUP BY a text that is no column, the text items of a
 *   DISTINCT, a UNION member or a sub-select
 *                                  -> COLLATE NOCASE appended
 *   a value written to a date column (INSERT ... VALUES or SELECT, UPDATE ... SET)
 *                                  -> ts_datetime(value [, 0, type]), ts_date(value):
 *                                     stored as the column's type holds it (a
 *                                     datetime rounds a text or a datetime2 to
 *                                     1/300 second, a date keeps the day)
 *   a text written to a char(n) / varchar(n) column (the same statements)
 *                                  -> ts_fit(text, n, padded): a char(n) padded,
 *                                     one too long the server's error
 *   CREATE TABLE t (c type, ...)   -> text and date columns get the NOCASE and
 *                                     TSDATE collations; IDENTITY refused
 *   DB.dbo.fn(...)                 -> "DB.fn"(...), a function the stand-in
 *                                     registers (registerStandInFunction)
 *  Refused with an error naming them: #temp tables, @variables, IF / BEGIN /
 *  WHILE / DECLARE batches, TOP ... PERCENT / WITH TIES, UPDATE ... FROM,
 *  DELETE t FROM ..., SELECT ... INTO, named EXEC arguments, format(),
 *  date arithmetic (a datetime with + or -: write dateadd), a function call
 *  that is none of the above nor of the few that SQLite answers as the server
 *  does (abs, coalesce, count, sum, ...), a NUL character in
 *  the text, and text nested more than 100 levels deep (parentheses and CASE;
 *  SQLite itself reads about 30). Any text within that depth translates in
 *  time and memory that grow linearly with its length.
 *
 * The ts_* functions, the server's LIKE, upper, lower and avg, and the NOCASE
 * and TSDATE collations are registered on the SQLite connection
 * (SqliteFunctions.h); dates are read from the texts the program sends
 * (yyyy-mm-dd[ hh:mm:ss], mm/dd/yyyy[ hh:mm[:ss] [AM|PM]], yyyymmdd, '' the
 * server's day zero) and stored as text "yyyy-mm-dd hh:mm:ss".
 *
 * SQLite-native text (quoted "DB.obj" names, ?N placeholders, ||, COLLATE)
 * passes through unchanged.
 */

/// One argument of a procedure call: a bound value, or a literal written in
/// the statement text.
struct ProcedureArgument
{
    int parameter = -1; ///< index of the bound value, -1 for a literal
    QVariant literal;   ///< the literal's value (null for NULL)
};

/// What a result column holds on the server where the stand-in's stored
/// value differs: the stand-in keeps dates as text, the server hands back a
/// date and time (a date alone for the date type).
enum class ResultValue {
    AsStored,
    DateTime,  ///< datetime (and smalldatetime): in steps of 1/300 second
    DateTime2, ///< datetime2: to the millisecond the stand-in keeps
    Date,
};

/// One statement ready for SQLite.
struct TranslatedStatement
{
    enum Kind {
        Sql,       ///< run `text` with the values listed in `parameters`
        NoOp,      ///< nothing to run (USE, SET NOCOUNT)
        Procedure, ///< call the stand-in procedure `procedure` with `arguments`
    };
    Kind kind = Sql;
    QString text;
    /// For each "?" of `text`, in order: the index of the bound value it takes;
    /// a negative index -1-k takes `extraValues[k]` (values the translator
    /// supplies itself, such as the computer name).
    QList<int> parameters;
    QVariantList extraValues;
    QString procedure; ///< as written: "STATION..Nurse_Station"
    QList<ProcedureArgument> arguments;
    QString useDatabase;          ///< the database a USE statement names
    bool readsCatalogue = false;  ///< reads information_schema / sys views
    bool returnsRows = false;     ///< a SELECT (or RETURNING) statement
    /// The result columns (0-based) that the server leaves without a name:
    /// expressions without an alias, which SQLite would name by their text.
    QList<int> unnamedColumns;
    /// By result column (0-based), what the translator knows the server
    /// answers there: a datetime expression (getdate(), dateadd, a datetime
    /// column, convert(datetime, ...)) across every member of a UNION. The
    /// columns from a "*" on are left to the columns' declarations.
    QList<ResultValue> resultValues;

    /// The values of `parameters`, picked from the caller's bound values;
    /// missing ones are NULL.
    QVariantList bind(const QVariantList &values) const;
};

/// Translates T-SQL to SQLite (see the list above). Raises DbError for a
/// construct outside the list. The types of columns come from
/// `declarations` (the database's own), or without it from the shipped
/// schema. Results are cached by text, in a cache bounded in bytes (about
/// 8 MB); a translation that a database's own declarations decided serves
/// only that database while its declarations stay as they were.
QList<TranslatedStatement> translateTsql(const QString &tsql, TableDeclarations *declarations = nullptr);

/// What the translation cache holds now.
struct TranslationCacheStats
{
    qint64 bytes = 0;
    qsizetype entries = 0;
};
TranslationCacheStats translationCacheStats();

/// Prepares SQLite-native text (the stand-in's own procedure files): splits
/// it into statements and turns ?N placeholders into positional ones.
QList<TranslatedStatement> prepareSqlite(const QString &sqliteText);

/// "STATION..Nurse_Station", "station.dbo.nurse_station" -> "STATION.Nurse_Station"
/// (database upper-cased, owner dropped); a name without database gets
/// `defaultDatabase`. Empty for a text that is not such a name.
QString normalizeObjectName(const QString &name, const QString &defaultDatabase = {});

/// The SQLite table name of a T-SQL object name: `STATION..tbX` -> `"STATION.tbX"`.
QString sqliteTableName(const QString &tsqlName);

} // namespace db
