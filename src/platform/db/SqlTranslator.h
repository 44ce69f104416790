#pragma once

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
 * tokens (never inside string literals, quoted names or comments) and knows
 * this fixed list of constructs; anything T-SQL-only outside it raises DbError
 * naming the construct, never a silent wrong result.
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
 *                                  -> ... LIMIT n at the end of that SELECT
 *                                     (a TOP before UNION becomes a sub-select)
 *   DELETE t                       -> DELETE FROM t
 *   INSERT t (...)                 -> INSERT INTO t (...)
 *   EXEC / EXECUTE DB..proc a, ?, ...; a bare "DB..proc a, ?, ..."
 *                                  -> a call of the stand-in procedure
 *   USE db; SET NOCOUNT ON (and the other session SET options)
 *                                  -> no-op
 *   several statements separated by ";"
 *                                  -> run one after another
 *  Expressions
 *   getdate(), getutcdate()        -> datetime('now','localtime'), datetime('now')
 *   host_name()                    -> this computer's name, as a bound value
 *   isnull(a, b)                   -> ifnull(a, b)
 *   len(x)                         -> length(rtrim(x))  (trailing blanks do not count)
 *   left(x, n), right(x, n)        -> substr(...)
 *   substring(x, a, b)             -> substr(x, a, b)
 *   charindex(a, b)                -> instr(b, a)
 *   convert(type, x [, style]), cast(x as type):
 *     int, bigint, smallint, tinyint, bit        -> CAST(x AS INTEGER)
 *     money, float, real                         -> CAST(x AS REAL)
 *     decimal(p, s), numeric(p, s)               -> round(CAST(x AS REAL), s)
 *     varchar, nvarchar, char, nchar [(n|max)], text
 *                                                -> CAST(x AS TEXT), cut to n;
 *                                                   with a style: ts_convert(x, style, n)
 *     datetime, smalldatetime [, style]          -> ts_datetime(x [, style])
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
 *   text <op> date, date <op> text -> ts_datetime(text) <op> date: where one side of
 *                                     a comparison is getdate() or a conversion to
 *                                     a date and the other a literal, a bound value
 *                                     or a text expression, the text is read as a
 *                                     date, as the server converts it
 *   a + 'text' + b                 -> a || 'text' || b: an additive chain with
 *                                     a string literal among its operands is a
 *                                     concatenation. (Two columns joined without
 *                                     a literal stay "+": write col1 + '' + col2.)
 *   DB.dbo.fn(...)                 -> "DB.fn"(...), a function the stand-in
 *                                     registers (registerStandInFunction)
 *  Refused with an error naming them: #temp tables, @variables, IF / BEGIN /
 *  WHILE / DECLARE batches, TOP ... PERCENT / WITH TIES, UPDATE ... FROM,
 *  DELETE t FROM ..., SELECT ... INTO, named EXEC arguments, format().
 *
 * The ts_* functions are registered on the SQLite connection (SqliteFunctions.h);
 * they accept the date texts the program sends (yyyy-mm-dd[ hh:mm:ss],
 * mm/dd/yyyy[ hh:mm[:ss] [AM|PM]], yyyymmdd). Dates are stored as text
 * "yyyy-mm-dd hh:mm:ss".
 *
 * SQLite-native text (quoted "DB.obj" names, ?N placeholders, ||) passes
 * through unchanged.
 */

/// One argument of a procedure call: a bound value, or a literal written in
/// the statement text.
struct ProcedureArgument
{
    int parameter = -1; ///< index of the bound value, -1 for a literal
    QVariant literal;   ///< the literal's value (null for NULL)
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

    /// The values of `parameters`, picked from the caller's bound values;
    /// missing ones are NULL.
    QVariantList bind(const QVariantList &values) const;
};

/// Translates T-SQL to SQLite (see the list above). Raises DbError for a
/// construct outside the list. Results are cached by text, in a cache
/// bounded in bytes (about 8 MB).
QList<TranslatedStatement> translateTsql(const QString &tsql);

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
