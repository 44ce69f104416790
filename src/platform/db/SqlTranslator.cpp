#include "platform/db/SqlTranslator.h"

#include "platform/db/DbError.h"
#include "platform/db/SchemaTypes.h"
#include "platform/db/StandInSqlFunctions.h"

#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QSet>
#include <QSysInfo>

#include <algorithm>
#include <optional>
#include <tuple>

namespace db {

namespace {

using Tokens = QList<SqlToken>;

const QString kTranslatorSource = QStringLiteral("SQL translator");

[[noreturn]] void refuse(const QString &construct)
{
    throw DbError(QStringLiteral("The stand-in database does not support %1.").arg(construct), kTranslatorSource);
}

SqlToken symbol(const char *text, bool space = false)
{
    // The symbols the translator writes share one text each: a long statement
    // makes many of them.
    static const QString common[] = {QStringLiteral("("), QStringLiteral(")"), QStringLiteral(","), QStringLiteral("*"),
                                     QStringLiteral("-"), QStringLiteral("+")};
    SqlToken token;
    token.kind = SqlToken::Symbol;
    for (const QString &known : common) {
        if (known == QLatin1String(text)) {
            token.text = known;
            break;
        }
    }
    if (token.text.isNull())
        token.text = QString::fromLatin1(text);
    token.spaceBefore = space;
    return token;
}

SqlToken word(const QString &text, bool space = true)
{
    SqlToken token;
    token.kind = SqlToken::Word;
    token.text = text;
    token.spaceBefore = space;
    return token;
}

SqlToken stringToken(const QString &value, bool space = false)
{
    SqlToken token;
    token.kind = SqlToken::String;
    token.text = quoteSqlString(value);
    token.spaceBefore = space;
    return token;
}

SqlToken number(int value, bool space = false)
{
    SqlToken token;
    token.kind = SqlToken::Number;
    static const QString small[] = {QStringLiteral("0"), QStringLiteral("1")};
    token.text = value == 0 || value == 1 ? small[value] : QString::number(value);
    token.spaceBefore = space;
    return token;
}

bool isName(const SqlToken &token)
{
    return token.kind == SqlToken::Word || token.kind == SqlToken::QuotedName;
}

/// The arguments between the parentheses at `open` .. `close`, split at the
/// commas of their own level.
QList<Tokens> splitArguments(const Tokens &tokens, qsizetype open, qsizetype close)
{
    QList<Tokens> arguments;
    Tokens current;
    int depth = 0;
    for (qsizetype i = open + 1; i < close; ++i) {
        const SqlToken &token = tokens[i];
        if (token.isSymbol("("))
            ++depth;
        else if (token.isSymbol(")"))
            --depth;
        if (depth == 0 && token.isSymbol(",")) {
            arguments << current;
            current.clear();
            continue;
        }
        current << token;
    }
    if (!current.isEmpty() || !arguments.isEmpty())
        arguments << current;
    return arguments;
}

const QHash<QString, QString> &dateUnits()
{
    static const QHash<QString, QString> units = [] {
        QHash<QString, QString> map;
        const char *const table[][4] = {
            {"year", "yy", "yyyy", nullptr},  {"quarter", "qq", "q", nullptr},
            {"month", "mm", "m", nullptr},    {"dayofyear", "dy", "y", nullptr},
            {"day", "dd", "d", nullptr},      {"week", "wk", "ww", nullptr},
            {"weekday", "dw", "w", nullptr},  {"hour", "hh", nullptr, nullptr},
            {"minute", "mi", "n", nullptr},   {"second", "ss", "s", nullptr},
            {"millisecond", "ms", nullptr, nullptr},
            {"microsecond", "mcs", nullptr, nullptr}, {"nanosecond", "ns", nullptr, nullptr},
        };
        for (const auto &row : table) {
            for (const char *alias : row) {
                if (alias)
                    map.insert(QString::fromLatin1(alias), QString::fromLatin1(row[0]));
            }
        }
        return map;
    }();
    return units;
}

SqlToken dateUnit(const Tokens &argument, const QString &function)
{
    if (argument.size() == 1 && (argument[0].kind == SqlToken::Word || argument[0].kind == SqlToken::String)) {
        const QString written = argument[0].kind == SqlToken::String ? argument[0].stringValue() : argument[0].text;
        const QString unit = dateUnits().value(written.toLower());
        if (!unit.isEmpty())
            return stringToken(unit);
    }
    refuse(QStringLiteral("the date unit \"%1\" of %2()").arg(joinSqlTokens(argument), function));
}

/// Whether a word is in `words` (lower case), without regard to its case and
/// without allocating: the translator asks this of most tokens. No word of
/// its lists (the reserved keywords included) runs longer than 40 letters.
bool isWordIn(const SqlToken &token, const QSet<QByteArray> &words)
{
    if (token.kind != SqlToken::Word || token.text.size() > 40)
        return false;
    char lower[40];
    const qsizetype n = token.text.size();
    for (qsizetype k = 0; k < n; ++k) {
        const char16_t c = token.text[k].unicode();
        if (c > 127)
            return false;
        lower[k] = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    return words.contains(QByteArray::fromRawData(lower, n));
}

/// Keywords: never a column, an alias or the start of an operand.
bool isClauseWord(const SqlToken &token)
{
    static const QSet<QByteArray> words = {
        QByteArrayLiteral("select"), QByteArrayLiteral("from"),   QByteArrayLiteral("where"),  QByteArrayLiteral("and"),
        QByteArrayLiteral("or"),     QByteArrayLiteral("not"),    QByteArrayLiteral("as"),     QByteArrayLiteral("then"),
        QByteArrayLiteral("else"),   QByteArrayLiteral("when"),   QByteArrayLiteral("end"),    QByteArrayLiteral("on"),
        QByteArrayLiteral("set"),    QByteArrayLiteral("values"), QByteArrayLiteral("is"),     QByteArrayLiteral("like"),
        QByteArrayLiteral("in"),     QByteArrayLiteral("between"), QByteArrayLiteral("order"), QByteArrayLiteral("by"),
        QByteArrayLiteral("group"),  QByteArrayLiteral("having"), QByteArrayLiteral("union"),  QByteArrayLiteral("all"),
        QByteArrayLiteral("join"),   QByteArrayLiteral("inner"),  QByteArrayLiteral("left"),   QByteArrayLiteral("right"),
        QByteArrayLiteral("outer"),  QByteArrayLiteral("cross"),  QByteArrayLiteral("into"),   QByteArrayLiteral("update"),
        QByteArrayLiteral("delete"), QByteArrayLiteral("insert"), QByteArrayLiteral("distinct"), QByteArrayLiteral("top"),
        QByteArrayLiteral("limit"),  QByteArrayLiteral("asc"),    QByteArrayLiteral("desc"),   QByteArrayLiteral("exists"),
        QByteArrayLiteral("escape"), QByteArrayLiteral("collate"), QByteArrayLiteral("with"),  QByteArrayLiteral("returning"),
        QByteArrayLiteral("except"), QByteArrayLiteral("intersect"), QByteArrayLiteral("case"),
    };
    return isWordIn(token, words);
}

bool isTableHint(const SqlToken &token)
{
    static const QSet<QByteArray> hints = {
        QByteArrayLiteral("nolock"),   QByteArrayLiteral("readuncommitted"), QByteArrayLiteral("rowlock"),
        QByteArrayLiteral("updlock"),  QByteArrayLiteral("holdlock"),        QByteArrayLiteral("readpast"),
        QByteArrayLiteral("tablock"),  QByteArrayLiteral("tablockx"),        QByteArrayLiteral("paglock"),
        QByteArrayLiteral("readcommitted"), QByteArrayLiteral("repeatableread"), QByteArrayLiteral("serializable"),
        QByteArrayLiteral("xlock"),    QByteArrayLiteral("nowait"),
    };
    return isWordIn(token, hints);
}

/// The reserved keywords of the server's T-SQL. The server reads one only in
/// its own place in a statement; as a column, an alias or a table it must be
/// bracketed ([LineNo]), or the statement is refused.
bool isReservedKeyword(const SqlToken &token)
{
    static const QSet<QByteArray> words = [] {
        QSet<QByteArray> set;
        for (const char *word :
             {"add", "all", "alter", "and", "any", "as", "asc", "authorization", "backup", "begin", "between", "break",
              "browse", "bulk", "by", "cascade", "case", "check", "checkpoint", "close", "clustered", "coalesce", "collate",
              "column", "commit", "compute", "constraint", "contains", "containstable", "continue", "convert", "create",
              "cross", "current", "current_date", "current_time", "current_timestamp", "current_user", "cursor", "database",
              "dbcc", "deallocate", "declare", "default", "delete", "deny", "desc", "disk", "distinct", "distributed",
              "double", "drop", "dump", "else", "end", "errlvl", "escape", "except", "exec", "execute", "exists", "exit",
              "external", "fetch", "file", "fillfactor", "for", "foreign", "freetext", "freetexttable", "from", "full",
              "function", "goto", "grant", "group", "having", "holdlock", "identity", "identity_insert", "identitycol", "if",
              "in", "index", "inner", "insert", "intersect", "into", "is", "join", "key", "kill", "left", "like", "lineno",
              "load", "merge", "national", "nocheck", "nonclustered", "not", "null", "nullif", "of", "off", "offsets", "on",
              "open", "opendatasource", "openquery", "openrowset", "openxml", "option", "or", "order", "outer", "over",
              "percent", "pivot", "plan", "precision", "primary", "print", "proc", "procedure", "public", "raiserror", "read",
              "readtext", "reconfigure", "references", "replication", "restore", "restrict", "return", "revert", "revoke",
              "right", "rollback", "rowcount", "rowguidcol", "rule", "save", "schema", "securityaudit", "select",
              "semantickeyphrasetable", "semanticsimilaritydetailstable", "semanticsimilaritytable", "session_user", "set",
              "setuser", "shutdown", "some", "statistics", "system_user", "table", "tablesample", "textsize", "then", "to",
              "top", "tran", "transaction", "trigger", "truncate", "try_convert", "tsequal", "union", "unique", "unpivot",
              "update", "updatetext", "use", "user", "values", "varying", "view", "waitfor", "when", "where", "while", "with",
              "writetext"})
            set.insert(QByteArray(word));
        return set;
    }();
    return isWordIn(token, words);
}

/// Refuses, as the server does, a reserved keyword written unbracketed where
/// a name goes: after a dot (a column or table of a qualified name), after AS
/// (an alias), where an operand starts (a column), and after an operand (an
/// alias without AS). A keyword in its own place passes: one that opens an
/// operand or a clause there, or a function's name before its "(".
void refuseReservedNames(const QList<SqlToken> &tokens)
{
    // Reserved words that may open an operand, or a clause inside one.
    static const QSet<QByteArray> opensOperand = {
        "select", "distinct", "top", "all", "null", "case", "not", "exists", "current_timestamp", "current_user",
        "session_user", "system_user", "user", "current_date", "current_time", "default", "any", "some", "order",
        "primary", "constraint", "unique", "foreign", "check", "holdlock", "with",
    };
    // Reserved words that may follow a complete operand or name.
    static const QSet<QByteArray> followsOperand = {
        "from", "where", "as", "and", "or", "order", "group", "having", "union", "join", "inner", "left", "right", "full",
        "cross", "outer", "on", "then", "else", "end", "when", "is", "not", "in", "like", "between", "escape", "collate",
        "asc", "desc", "set", "values", "into", "select", "insert", "update", "delete", "declare", "if", "begin", "exec",
        "execute", "with", "option", "for", "over", "percent", "except", "intersect", "tablesample", "pivot", "unpivot",
        "while", "return", "commit", "rollback", "save", "tran", "transaction", "null", "default", "primary", "constraint",
        "unique", "foreign", "references", "check", "clustered", "nonclustered", "identity", "print", "raiserror", "open",
        "close", "fetch", "deallocate", "create", "drop", "alter", "truncate", "use", "table", "cursor", "of", "to", "by",
        "add", "all", "any", "some", "exists", "goto", "waitfor", "grant", "revoke", "deny",
    };
    // Where an operand or a name starts.
    static const QSet<QByteArray> startsOperand = {
        "select", "where", "and", "or", "on", "by", "then", "else", "when", "from", "join", "update", "into", "having",
        "like", "between", "is", "distinct", "set",
    };
    bool statementStart = true;
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const SqlToken &token = tokens[k];
        if (token.isSymbol(";")) {
            statementStart = true;
            continue;
        }
        const bool first = statementStart;
        statementStart = false;
        if (k == 0 || first || !isReservedKeyword(token))
            continue;
        const SqlToken &before = tokens[k - 1];
        const bool call = k + 1 < tokens.size() && tokens[k + 1].isSymbol("(");
        bool refused = false;
        if (before.isSymbol(".")) {
            refused = true;
        } else if (before.is("as")) {
            refused = !call && !token.is("select") && !token.is("begin") && !token.is("double") && !token.is("national");
        } else if (isReservedKeyword(before)) {
            // "SET ROWCOUNT", "SET IDENTITY_INSERT": a statement's own options.
            const bool statementSet = before.is("set") && (k == 1 || tokens[k - 2].isSymbol(";"));
            refused = isWordIn(before, startsOperand) && !statementSet && !call && !isWordIn(token, opensOperand);
        } else if (before.kind == SqlToken::Symbol) {
            static const QStringList operators = {QStringLiteral(","), QStringLiteral("("), QStringLiteral("="),
                                                  QStringLiteral("<>"), QStringLiteral("<"), QStringLiteral(">"),
                                                  QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("!="),
                                                  QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("/"),
                                                  QStringLiteral("%")};
            if (before.isSymbol(")"))
                refused = !call && !isWordIn(token, followsOperand);
            else if (operators.contains(before.text))
                refused = !call && !isWordIn(token, opensOperand);
        } else if (k >= 2 && tokens[k - 2].is("top")) {
            // TOP n: the select list starts here.
            refused = !call && !isWordIn(token, opensOperand) && !isWordIn(token, followsOperand);
        } else {
            // A name, a literal, a value or a variable: what follows is a
            // clause, or the operand's alias.
            refused = !call && !isWordIn(token, followsOperand);
        }
        if (refused)
            throw DbError(QStringLiteral("Incorrect syntax near the keyword '%1'.").arg(token.text), kTranslatorSource, 156);
    }
}

/// How deep parentheses and CASE expressions may nest in one statement.
/// The server's own limits and SQLite's parser stop far sooner; a limit
/// keeps the translation's time and stack bounded for any text.
constexpr int kMaxDepth = 100;

/// How loosely an expression binds, as SQLite reads the text written for it:
/// an operand looser than its place allows goes in parentheses.
enum Level { Primary, Unary, Concat, Multiplicative, Additive, Bitwise, Comparison, Negation, Conjunction, Disjunction };

/// One translated expression with what the translator knows of its value.
struct Expr
{
    Tokens out;
    SqlType type = SqlType::Unknown;
    Level level = Primary;
    bool valid = true;        ///< read as an expression (else copied as written)
    bool column = false;      ///< a column reference
    bool collated = false;    ///< carries an explicit COLLATE
    bool nullLiteral = false;
    bool numberLiteral = false;
    bool money = false;       ///< a money value (converts to int by rounding)
    bool dateOnly = false;    ///< a value of the date type (converts to text as yyyy-mm-dd)
    bool datetime2 = false;   ///< a value of the datetime2 type (finer than a datetime)
    const char *serverType = nullptr; ///< the server's name of its type, where it is certain ("int", "money", "smalldatetime")
    int textLength = -1;      ///< a (var)char(n) of a conversion or str(): n
    bool padded = false;      ///< that text is a char(n), blank-padded to n
    QString name;             ///< a bare one-part name, lower case (ORDER BY may mean an alias)
    qsizetype from = 0;       ///< the statement tokens it was read from
    qsizetype to = 0;
};

bool isNumeric(SqlType type)
{
    return type == SqlType::Integer || type == SqlType::Real;
}

/// The type of a - b, a * b, a / b, a % b. SQLite answers a number for these
/// whatever its operands hold; without both types known, which kind of
/// number shows only at run time (Real stands for either).
SqlType numericResult(SqlType a, SqlType b)
{
    return a == SqlType::Integer && b == SqlType::Integer ? SqlType::Integer : SqlType::Real;
}

/// A table of a FROM list (or the target of an UPDATE / DELETE), for
/// reading the types of its columns.
struct ScopeTable
{
    QString name;
    QString alias;
    const SchemaTable *schema = nullptr;
};

/// What a select-list item answers (for ORDER BY by alias, and the type of
/// a sub-select).
struct ItemInfo
{
    SqlType type = SqlType::Unknown;
    bool column = false;
    bool collated = false;
    bool dateOnly = false;
    bool datetime2 = false;
    bool star = false; ///< "*" or "t.*": stands for columns the translator does not count
};

bool isComparison(const SqlToken &token)
{
    static const QSet<QString> operators = {QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                            QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                            QStringLiteral("!="), QStringLiteral("!<"), QStringLiteral("!>"),
                                            QStringLiteral("==")};
    return token.kind == SqlToken::Symbol && operators.contains(token.text);
}

/// Words after which a FROM list, a select list or a clause's expression ends.
bool endsClause(const SqlToken &token)
{
    static const QSet<QByteArray> words = {
        QByteArrayLiteral("from"),  QByteArrayLiteral("where"),  QByteArrayLiteral("group"),   QByteArrayLiteral("having"),
        QByteArrayLiteral("order"), QByteArrayLiteral("union"),  QByteArrayLiteral("except"),  QByteArrayLiteral("intersect"),
        QByteArrayLiteral("limit"), QByteArrayLiteral("offset"), QByteArrayLiteral("returning"), QByteArrayLiteral("into"),
    };
    return isWordIn(token, words);
}

class Translator
{
public:
    explicit Translator(TableDeclarations *declarations) : m_declarations(declarations) {}

    /// Whether a table's declaration in the database (not the shipped
    /// schema) decided the translation: then it holds for that database's
    /// present declarations only.
    bool dependsOnDatabase() const { return m_dependsOnDatabase; }

    QList<TranslatedStatement> run(const QString &tsql)
    {
        const Tokens written = significantTokens(tsql);
        refuseReservedNames(written);
        const Tokens tokens = names(written);
        QList<TranslatedStatement> statements;
        Tokens current;
        int depth = 0;
        for (const SqlToken &token : tokens) {
            if (token.isSymbol("("))
                ++depth;
            else if (token.isSymbol(")"))
                --depth;
            if (depth == 0 && token.isSymbol(";")) {
                if (!current.isEmpty())
                    statements << statement(current);
                current.clear();
                continue;
            }
            current << token;
        }
        if (!current.isEmpty())
            statements << statement(current);
        for (TranslatedStatement &each : statements)
            each.extraValues = m_extraValues;
        return statements;
    }

private:
    /// Object names, quoted names, N'' literals, table hints, variables.
    Tokens names(const Tokens &in)
    {
        Tokens out;
        for (qsizetype i = 0; i < in.size(); ++i) {
            const SqlToken &token = in[i];
            auto at = [&](qsizetype k) -> const SqlToken & {
                static const SqlToken none;
                return i + k < in.size() ? in[i + k] : none;
            };
            const bool afterDot = !out.isEmpty() && out.last().isSymbol(".");
            if (isName(token) && !afterDot) {
                // DB..obj and DB.dbo.obj
                qsizetype objectAt = -1;
                if (at(1).isSymbol(".") && at(2).isSymbol(".") && isName(at(3)))
                    objectAt = 3;
                else if (at(1).isSymbol(".") && isName(at(2)) && at(2).nameValue().compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0
                         && at(3).isSymbol(".") && isName(at(4)))
                    objectAt = 4;
                if (objectAt > 0) {
                    SqlToken name;
                    name.kind = SqlToken::QuotedName;
                    name.text = quoteSqlName(token.nameValue().toUpper() + u'.' + at(objectAt).nameValue());
                    name.spaceBefore = token.spaceBefore;
                    name.objectName = true;
                    out << name;
                    i += objectAt;
                    continue;
                }
                // The catalogue views of the server.
                if (token.kind == SqlToken::Word && (token.is("information_schema") || token.is("sys"))
                    && at(1).isSymbol(".") && at(2).kind == SqlToken::Word) {
                    const QString view = token.text.toLower() + u'.' + at(2).text.toLower();
                    static const QStringList known = {QStringLiteral("information_schema.parameters"),
                                                      QStringLiteral("sys.procedures"), QStringLiteral("sys.tables")};
                    if (!known.contains(view))
                        refuse(QStringLiteral("the catalogue view %1").arg(view));
                    SqlToken name;
                    name.kind = SqlToken::QuotedName;
                    name.text = quoteSqlName(view);
                    name.spaceBefore = token.spaceBefore;
                    out << name;
                    m_readsCatalogue = true;
                    i += 2;
                    continue;
                }
            }
            if (token.kind == SqlToken::QuotedName && token.text.startsWith(u'[')) {
                SqlToken name = token;
                name.text = quoteSqlName(token.nameValue());
                out << name;
                continue;
            }
            if (token.kind == SqlToken::String && !token.text.startsWith(u'\'')) {
                SqlToken literal = token;
                literal.text = token.text.mid(1);
                out << literal;
                continue;
            }
            // Table hints: WITH (NOLOCK), (NOLOCK, ROWLOCK) after a table.
            const qsizetype hintAt = token.is("with") && at(1).isSymbol("(") ? 1 : token.isSymbol("(") ? 0 : -1;
            if (hintAt >= 0 && isTableHint(at(hintAt + 1))) {
                qsizetype k = hintAt + 1;
                while (isTableHint(at(k)) && at(k + 1).isSymbol(","))
                    k += 2;
                if (isTableHint(at(k)) && at(k + 1).isSymbol(")")) {
                    i += k + 1;
                    continue;
                }
            }
            if (token.kind == SqlToken::TempName)
                refuse(QStringLiteral("the temporary table %1").arg(token.text));
            if (token.kind == SqlToken::Variable) {
                if (token.text.compare(QLatin1String("@@identity"), Qt::CaseInsensitive) == 0) {
                    out << word(QStringLiteral("last_insert_rowid"), token.spaceBefore) << symbol("(") << symbol(")");
                    continue;
                }
                if (token.text.compare(QLatin1String("@@rowcount"), Qt::CaseInsensitive) == 0) {
                    out << word(QStringLiteral("changes"), token.spaceBefore) << symbol("(") << symbol(")");
                    continue;
                }
                refuse(QStringLiteral("the T-SQL variable %1").arg(token.text));
            }
            out << token;
        }
        return out;
    }

    // ---- the statement's tokens ------------------------------------------------

    const SqlToken &tok(qsizetype i) const
    {
        static const SqlToken none;
        return i >= 0 && i < m_t.size() ? m_t[i] : none;
    }

    /// Pairs every "(" with its ")" in one pass, so that skipping a group
    /// costs nothing; refuses text nested past kMaxDepth.
    void matchParentheses()
    {
        m_match.fill(-1, m_t.size());
        QList<qsizetype> open;
        for (qsizetype i = 0; i < m_t.size(); ++i) {
            if (m_t[i].isSymbol("(")) {
                open << i;
                if (open.size() > kMaxDepth)
                    refuse(QStringLiteral("text nested more than %1 levels deep").arg(kMaxDepth));
            } else if (m_t[i].isSymbol(")")) {
                if (open.isEmpty())
                    throw DbError(QStringLiteral("Unbalanced parentheses in SQL text"), kTranslatorSource);
                m_match[open.last()] = i;
                m_match[i] = open.takeLast();
            }
        }
        if (!open.isEmpty())
            throw DbError(QStringLiteral("Unbalanced parentheses in SQL text"), kTranslatorSource);
    }

    struct Nesting
    {
        explicit Nesting(int &depth) : m_depth(depth)
        {
            if (++m_depth > kMaxDepth)
                refuse(QStringLiteral("text nested more than %1 levels deep").arg(kMaxDepth));
        }
        ~Nesting() { --m_depth; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;
        int &m_depth;
    };

    /// A function name and its "(": a word that is no keyword (left( and
    /// right( are calls), or a hospital database's function "DB.fn".
    bool isCall(qsizetype i) const
    {
        const SqlToken &t = tok(i);
        if (!tok(i + 1).isSymbol("(") || tok(i - 1).isSymbol("."))
            return false;
        if (t.objectName)
            return true;
        return t.kind == SqlToken::Word && (!isClauseWord(t) || t.is("left") || t.is("right"));
    }

    bool startsQuery(qsizetype i) const { return tok(i).is("select") || tok(i).is("with"); }

    QString written(qsizetype from, qsizetype to) const { return joinSqlTokens(m_t.mid(from, to - from)); }

    // ---- building expressions ---------------------------------------------------

    static Expr single(const SqlToken &token, SqlType type = SqlType::Unknown)
    {
        Expr e;
        e.out << token;
        e.type = type;
        return e;
    }

    static Expr literal(const QString &text)
    {
        return single(stringToken(text), SqlType::Text);
    }

    /// The expression in parentheses when it binds more loosely than `level`.
    static Expr operand(Expr e, Level level)
    {
        if (e.level <= level || e.out.isEmpty())
            return e;
        Tokens wrapped{symbol("(", e.out.first().spaceBefore)};
        e.out.first().spaceBefore = false;
        wrapped += e.out;
        wrapped << symbol(")");
        e.out = std::move(wrapped);
        e.level = Primary;
        return e;
    }

    static Expr collate(Expr e, const char *collation)
    {
        e = operand(std::move(e), Primary);
        static const QString names[] = {QStringLiteral("NOCASE")};
        e.out << word(QStringLiteral("COLLATE")) << word(qstrcmp(collation, "NOCASE") == 0 ? names[0] : QString::fromLatin1(collation));
        e.collated = true;
        e.column = false;
        return e;
    }

    /// name(arg, arg, ...) in place of the first argument's text.
    static Expr function(const QString &name, QList<Expr> args, SqlType type)
    {
        Expr e;
        const bool space = args.isEmpty() || args[0].out.isEmpty() || args[0].out.first().spaceBefore;
        e.out << word(name, space) << symbol("(");
        for (qsizetype k = 0; k < args.size(); ++k) {
            if (k > 0)
                e.out << symbol(",");
            if (!args[k].out.isEmpty())
                args[k].out.first().spaceBefore = k > 0;
            e.out += args[k].out;
        }
        e.out << symbol(")");
        e.type = type;
        if (!args.isEmpty()) {
            e.from = args[0].from;
            e.to = args.last().to;
        }
        return e;
    }

    static Expr binary(Expr left, const SqlToken &op, const Expr &right, SqlType type, Level level)
    {
        if (!op.text.isEmpty())
            left.out << op;
        left.out += right.out;
        left.type = type;
        left.level = level;
        left.valid = left.valid && right.valid;
        left.column = left.collated = left.nullLiteral = left.numberLiteral = left.money = left.dateOnly = left.padded = false;
        left.serverType = nullptr;
        left.textLength = -1;
        left.name.clear();
        left.to = right.to;
        return left;
    }

    // ---- expressions, by precedence ---------------------------------------------

    Expr orExpr(qsizetype &i, qsizetype end)
    {
        Expr e = andExpr(i, end);
        while (e.valid && i < end && tok(i).is("or")) {
            const SqlToken op = m_t[i++];
            e = binary(std::move(e), op, andExpr(i, end), SqlType::Unknown, Disjunction);
        }
        return e;
    }

    Expr andExpr(qsizetype &i, qsizetype end)
    {
        Expr e = notExpr(i, end);
        while (e.valid && i < end && tok(i).is("and")) {
            const SqlToken op = m_t[i++];
            e = binary(std::move(e), op, notExpr(i, end), SqlType::Unknown, Conjunction);
        }
        return e;
    }

    Expr notExpr(qsizetype &i, qsizetype end)
    {
        Tokens nots;
        const qsizetype from = i;
        while (i < end && tok(i).is("not"))
            nots << m_t[i++];
        Expr e = predicate(i, end);
        if (!nots.isEmpty()) {
            nots += e.out;
            e.out = std::move(nots);
            e.type = SqlType::Unknown;
            e.level = Negation;
            e.column = e.collated = false;
            e.from = from;
        }
        return e;
    }

    Expr predicate(qsizetype &i, qsizetype end)
    {
        if (tok(i).is("exists") && tok(i + 1).isSymbol("(")) {
            Expr e = single(m_t[i++]);
            Expr group = parenthesized(i);
            e.out += group.out;
            return e;
        }
        Expr left = additive(i, end);
        if (!left.valid || i >= end)
            return left;
        if (isComparison(tok(i))) {
            const SqlToken op = m_t[i++];
            return comparison(std::move(left), op, additive(i, end));
        }
        const bool negated = tok(i).is("not");
        const qsizetype at = negated ? i + 1 : i;
        if (tok(at).is("like"))
            return likePredicate(std::move(left), i, at, end);
        if (tok(at).is("in") && tok(at + 1).isSymbol("("))
            return inPredicate(std::move(left), i, at);
        if (tok(at).is("between"))
            return betweenPredicate(std::move(left), i, at, end);
        if (tok(i).is("is")) {
            Expr e = std::move(left);
            e.out << m_t[i++];
            if (tok(i).is("not"))
                e.out << m_t[i++];
            const Expr right = additive(i, end);
            return binary(std::move(e), SqlToken(), right, SqlType::Unknown, Comparison);
        }
        return left;
    }

    /// a + b + c: the server decides what each "+" does from its operands'
    /// types; where the translator knows them all it writes "+" or "||",
    /// otherwise ts_add() decides at run time. A date with + or - is refused
    /// (dateadd says what it means).
    Expr additive(qsizetype &i, qsizetype end)
    {
        Expr acc = multiplicative(i, end);
        while (acc.valid && i < end) {
            const SqlToken &t = tok(i);
            if (t.isSymbol("+")) {
                QList<Expr> run{std::move(acc)};
                QList<SqlToken> pluses;
                while (i < end && tok(i).isSymbol("+") && run.last().valid) {
                    pluses << m_t[i++];
                    run << multiplicative(i, end);
                }
                acc = plusRun(std::move(run), pluses);
            } else if (t.isSymbol("-")) {
                const SqlToken op = m_t[i++];
                Expr right = multiplicative(i, end);
                refuseDateArithmetic(acc, op);
                refuseDateArithmetic(right, op);
                const SqlType type = numericResult(acc.type, right.type);
                acc = binary(operand(std::move(acc), Additive), op, operand(std::move(right), Multiplicative), type, Additive);
            } else if (t.isSymbol("&") || t.isSymbol("|") || t.isSymbol("^")) {
                const SqlToken op = m_t[i++];
                Expr right = multiplicative(i, end);
                acc = binary(operand(std::move(acc), Bitwise), op, operand(std::move(right), Additive), SqlType::Integer, Bitwise);
            } else if (t.isSymbol("||")) {
                // SQLite's own concatenation, as the stand-in's SQLite text writes it.
                const SqlToken op = m_t[i++];
                Expr right = multiplicative(i, end);
                acc = binary(operand(std::move(acc), Concat), op, operand(std::move(right), Concat), SqlType::Text, Concat);
            } else {
                break;
            }
        }
        return acc;
    }

    void refuseDateArithmetic(const Expr &e, const SqlToken &op) const
    {
        if (e.type == SqlType::DateTime)
            refuse(QStringLiteral("date arithmetic %1 %2 n (write dateadd)").arg(written(e.from, e.to), op.text));
    }

    Expr plusRun(QList<Expr> run, const QList<SqlToken> &pluses)
    {
        bool allNumbers = true;
        bool allTexts = true;
        bool valid = true;
        for (const Expr &e : run) {
            refuseDateArithmetic(e, pluses.first());
            allNumbers = allNumbers && (isNumeric(e.type) || e.nullLiteral);
            allTexts = allTexts && (e.type == SqlType::Text || e.nullLiteral);
            valid = valid && e.valid;
        }
        if (allNumbers || allTexts || !valid) {
            Expr acc = operand(std::move(run[0]), allTexts ? Concat : Additive);
            SqlType type = allTexts ? SqlType::Text : acc.type;
            for (qsizetype k = 1; k < run.size(); ++k) {
                SqlToken op = pluses[k - 1];
                if (allTexts)
                    op.text = QStringLiteral("||");
                type = allTexts ? SqlType::Text : numericResult(type, run[k].type);
                acc = binary(std::move(acc), op, operand(std::move(run[k]), allTexts ? Concat : Multiplicative), type,
                             allTexts ? Concat : Additive);
            }
            return acc;
        }
        // SQLite takes at most 127 arguments: a longer run adds in pieces,
        // ts_add(ts_add(a1, ..., a100), a101, ..., a199) ..., written in one
        // pass so that a long run costs no more than its length.
        constexpr qsizetype kArguments = 100;
        const qsizetype calls = run.size() <= kArguments ? 1 : 1 + (run.size() - kArguments + kArguments - 2) / (kArguments - 1);
        Expr acc;
        acc.from = run.first().from;
        acc.to = run.last().to;
        const bool space = run.first().out.isEmpty() || run.first().out.first().spaceBefore;
        for (qsizetype c = 0; c < calls; ++c)
            acc.out << word(QStringLiteral("ts_add"), c == 0 && space) << symbol("(");
        for (qsizetype k = 0; k < run.size(); ++k) {
            if (k > 0)
                acc.out << symbol(",");
            Tokens &tokens = run[k].out;
            if (!tokens.isEmpty())
                tokens.first().spaceBefore = k > 0;
            acc.out += tokens;
            const bool endOfCall = k + 1 == run.size() || (k + 1 >= kArguments && (k + 1 - kArguments) % (kArguments - 1) == 0);
            if (endOfCall)
                acc.out << symbol(")");
        }
        return acc;
    }

    Expr multiplicative(qsizetype &i, qsizetype end)
    {
        Expr acc = unary(i, end);
        while (acc.valid && i < end && (tok(i).isSymbol("*") || tok(i).isSymbol("/") || tok(i).isSymbol("%"))) {
            const SqlToken op = m_t[i++];
            Expr right = unary(i, end);
            const SqlType type = numericResult(acc.type, right.type);
            acc = binary(operand(std::move(acc), Multiplicative), op, operand(std::move(right), Unary), type, Multiplicative);
        }
        return acc;
    }

    Expr unary(qsizetype &i, qsizetype end)
    {
        Tokens signs;
        const qsizetype from = i;
        while (i < end && (tok(i).isSymbol("-") || tok(i).isSymbol("+") || tok(i).isSymbol("~")))
            signs << m_t[i++];
        Expr e = primary(i, end);
        while (e.valid && tok(i).is("collate") && i + 1 < end) {
            e.out << m_t[i] << m_t[i + 1];
            i += 2;
            e.collated = true;
            e.column = false;
        }
        if (!signs.isEmpty()) {
            // A minus makes a number of anything; a plus leaves a text a text.
            const bool negated = std::any_of(signs.cbegin(), signs.cend(), [](const SqlToken &s) { return !s.isSymbol("+"); });
            if (negated && !isNumeric(e.type)) {
                e.type = SqlType::Real;
                e.serverType = nullptr;
                e.textLength = -1;
                e.padded = false;
            }
            signs += e.out;
            e.out = std::move(signs);
            e.level = Unary;
            e.column = e.collated = e.nullLiteral = false;
            e.name.clear();
            e.from = from;
        }
        return e;
    }

    Expr primary(qsizetype &i, qsizetype end)
    {
        const qsizetype from = i;
        Expr e = primaryValue(i, end);
        e.from = from;
        e.to = i;
        return e;
    }

    Expr primaryValue(qsizetype &i, qsizetype end)
    {
        Expr invalid;
        invalid.valid = false;
        if (i >= end)
            return invalid;
        const SqlToken &t = m_t[i];
        switch (t.kind) {
        case SqlToken::String: {
            Expr e = single(m_t[i++], SqlType::Text);
            return e;
        }
        case SqlToken::Number: {
            const bool exponent = t.text.contains(u'e', Qt::CaseInsensitive);
            const bool whole = !t.text.contains(u'.') && !exponent;
            Expr e = single(m_t[i++], whole ? SqlType::Integer : SqlType::Real);
            e.numberLiteral = true;
            // The server types 12 as int, 12.5 and a whole number past an
            // int as numeric, 1e3 as float.
            bool fitsInt = false;
            if (whole)
                e.out.first().text.toInt(&fitsInt);
            e.serverType = exponent ? "float" : fitsInt ? "int" : "numeric";
            return e;
        }
        case SqlToken::Placeholder:
            return single(m_t[i++]);
        case SqlToken::Symbol:
            if (t.isSymbol("("))
                return parenthesized(i);
            if (t.isSymbol("*"))
                return single(m_t[i++]);
            return invalid;
        case SqlToken::Word:
        case SqlToken::QuotedName:
            break;
        default:
            return invalid;
        }
        if (isCall(i))
            return functionCall(i);
        if (t.kind == SqlToken::Word) {
            if (t.is("null")) {
                Expr e = single(m_t[i++]);
                e.nullLiteral = true;
                return e;
            }
            if (t.is("case"))
                return caseExpression(i, end);
            if (t.is("current_timestamp")) {
                ++i;
                Expr e = function(QStringLiteral("datetime"), {literal(QStringLiteral("now")), literal(QStringLiteral("localtime"))},
                                  SqlType::DateTime);
                e.out.first().spaceBefore = t.spaceBefore;
                return e;
            }
            if (isClauseWord(t))
                return invalid;
        }
        // A column: name, alias.name, "DB.table".name, alias.*
        Expr e = single(m_t[i++]);
        QStringList parts{t.nameValue()};
        while (i + 1 < end && tok(i).isSymbol(".") && (isName(tok(i + 1)) || tok(i + 1).isSymbol("*"))) {
            e.out << m_t[i] << m_t[i + 1];
            parts << tok(i + 1).nameValue();
            i += 2;
        }
        e.column = true;
        if (parts.size() == 1)
            e.name = parts[0].toLower();
        e.type = columnType(parts.size() > 1 ? parts[parts.size() - 2] : QString(), parts.last());
        return e;
    }

    /// ( expression ) or ( SELECT ... ); a list in parentheses is copied with
    /// its items translated.
    Expr parenthesized(qsizetype &i)
    {
        const qsizetype open = i;
        const qsizetype close = m_match[open];
        Nesting nesting(m_depth);
        Expr e;
        e.out << m_t[open];
        if (startsQuery(open + 1)) {
            qsizetype k = open + 1;
            const QList<ItemInfo> items = query(k, close, e.out);
            copyRest(k, close, e.out);
            if (!items.isEmpty())
                e.type = items.first().type;
        } else {
            const QList<Expr> items = expressionList(open + 1, close);
            appendList(e.out, items);
            if (items.size() == 1) {
                e.type = items[0].type;
                e.valid = items[0].valid;
            }
        }
        e.out << m_t[close];
        i = close + 1;
        return e;
    }

    /// Items separated by commas up to `end`; what does not read as an
    /// expression is copied as written (its groups translated).
    QList<Expr> expressionList(qsizetype begin, qsizetype end)
    {
        QList<Expr> items;
        qsizetype i = begin;
        while (i < end) {
            Expr e = orExpr(i, end);
            while (i < end && !tok(i).isSymbol(",")) {
                e.valid = false;
                copyOne(i, e.out);
            }
            items << std::move(e);
            if (i < end)
                ++i; // the comma
        }
        return items;
    }

    static void appendList(Tokens &out, const QList<Expr> &items)
    {
        for (qsizetype k = 0; k < items.size(); ++k) {
            if (k > 0)
                out << symbol(",");
            out += items[k].out;
        }
    }

    /// Copies one token, or a whole group translated.
    void copyOne(qsizetype &i, Tokens &out)
    {
        if (tok(i).isSymbol("(") && m_match[i] > i) {
            out += parenthesized(i).out;
            return;
        }
        if (isCall(i)) {
            out += functionCall(i, false).out;
            return;
        }
        out << m_t[i++];
    }

    void copyRest(qsizetype &i, qsizetype end, Tokens &out)
    {
        while (i < end)
            copyOne(i, out);
    }

    SqlType columnType(const QString &qualifier, const QString &column) const
    {
        for (qsizetype s = m_scopes.size() - 1; s >= 0; --s) {
            for (const ScopeTable &table : m_scopes[s]) {
                if (qualifier.isEmpty()) {
                    if (table.schema && table.schema->hasColumn(column))
                        return table.schema->type(column);
                    continue;
                }
                const bool named = table.alias.isEmpty()
                                       ? table.name.compare(qualifier, Qt::CaseInsensitive) == 0
                                             || table.name.section(u'.', 1).compare(qualifier, Qt::CaseInsensitive) == 0
                                       : table.alias.compare(qualifier, Qt::CaseInsensitive) == 0;
                if (named)
                    return table.schema ? table.schema->type(column) : SqlType::Unknown;
            }
        }
        return SqlType::Unknown;
    }

    // ---- comparisons: as the server compares --------------------------------------

    /// The server compares a datetime with a text as dates, a number with a
    /// text as numbers, and two texts without regard to case or trailing
    /// blanks. A column already compares so (its collation and affinity, and
    /// its index stays in use); for other operands the translator converts
    /// the side the server would convert, adds the collation, or - where
    /// the types show only at run time - compares with ts_cmp().
    Expr comparison(Expr left, SqlToken op, Expr right)
    {
        if (op.text == QLatin1String("!<"))
            op.text = QStringLiteral(">=");
        else if (op.text == QLatin1String("!>"))
            op.text = QStringLiteral("<=");
        if (!left.valid || !right.valid || left.collated || right.collated || left.nullLiteral || right.nullLiteral)
            return binary(std::move(left), op, right, SqlType::Unknown, Comparison);
        const bool leftDate = left.type == SqlType::DateTime;
        const bool rightDate = right.type == SqlType::DateTime;
        if (leftDate != rightDate) {
            Expr &other = leftDate ? right : left;
            if (!isNumeric(other.type))
                other = function(QStringLiteral("ts_datetime"), {other}, SqlType::DateTime);
            return binary(std::move(left), op, right, SqlType::Unknown, Comparison);
        }
        if (leftDate || left.column || right.column)
            return binary(std::move(left), op, right, SqlType::Unknown, Comparison);
        if (isNumeric(left.type) || isNumeric(right.type)) {
            if (!isNumeric(left.type))
                left = toNumber(std::move(left), right.type);
            else if (!isNumeric(right.type))
                right = toNumber(std::move(right), left.type);
            return binary(std::move(left), op, right, SqlType::Unknown, Comparison);
        }
        if (left.type == SqlType::Text && right.type == SqlType::Text)
            return binary(collate(std::move(left), "NOCASE"), op, right, SqlType::Unknown, Comparison);
        Expr compared = function(QStringLiteral("ts_cmp"), {std::move(left), std::move(right)}, SqlType::Unknown);
        op.spaceBefore = true;
        return binary(std::move(compared), op, single(number(0, true)), SqlType::Unknown, Comparison);
    }

    static Expr toNumber(Expr e, SqlType target)
    {
        return function(QStringLiteral("ts_number"),
                        {std::move(e), literal(target == SqlType::Real ? QStringLiteral("float") : QStringLiteral("int"))},
                        target);
    }

    /// The left operand of IN / BETWEEN, with the right ones, made to compare
    /// as the server compares (see comparison()).
    void compareAsServer(Expr &left, QList<Expr *> right)
    {
        if (!left.valid || left.collated)
            return;
        if (left.type == SqlType::DateTime) {
            for (Expr *e : right) {
                if (e->valid && !e->nullLiteral && !isNumeric(e->type) && e->type != SqlType::DateTime)
                    *e = function(QStringLiteral("ts_datetime"), {*e}, SqlType::DateTime);
            }
            return;
        }
        if (left.column)
            return;
        if (isNumeric(left.type)) {
            for (Expr *e : right) {
                if (e->valid && !e->nullLiteral && !isNumeric(e->type))
                    *e = toNumber(*e, left.type);
            }
            return;
        }
        const bool numbers = !right.isEmpty() && std::all_of(right.cbegin(), right.cend(), [](const Expr *e) {
            return isNumeric(e->type);
        });
        if (numbers)
            left = toNumber(std::move(left), right.first()->type);
        else if (!left.nullLiteral)
            left = collate(std::move(left), "NOCASE");
    }

    Expr likePredicate(Expr left, qsizetype &i, qsizetype at, qsizetype end)
    {
        // LIKE itself is the server's (SqliteFunctions.h); a date is matched
        // as the text the server makes of it.
        if (left.type == SqlType::DateTime)
            left = function(QStringLiteral("ts_convert"), {left, single(number(0, true))}, SqlType::Text);
        Expr e = operand(std::move(left), Additive);
        while (i <= at)
            e.out << m_t[i++];
        const Expr pattern = additive(i, end);
        e = binary(std::move(e), SqlToken(), pattern, SqlType::Unknown, Comparison);
        if (tok(i).is("escape")) {
            const SqlToken escape = m_t[i++];
            e = binary(std::move(e), escape, additive(i, end), SqlType::Unknown, Comparison);
        }
        return e;
    }

    Expr inPredicate(Expr left, qsizetype &i, qsizetype at)
    {
        Tokens words;
        while (i <= at)
            words << m_t[i++];
        const qsizetype open = i;
        const qsizetype close = m_match[open];
        Nesting nesting(m_depth);
        Tokens list{m_t[open]};
        if (startsQuery(open + 1)) {
            qsizetype k = open + 1;
            query(k, close, list);
            copyRest(k, close, list);
            compareAsServer(left, {});
        } else {
            QList<Expr> items = expressionList(open + 1, close);
            QList<Expr *> pointers;
            for (Expr &item : items)
                pointers << &item;
            compareAsServer(left, pointers);
            appendList(list, items);
        }
        list << m_t[close];
        i = close + 1;
        Expr e = operand(std::move(left), Additive);
        e.out += words;
        Expr right;
        right.out = std::move(list);
        return binary(std::move(e), SqlToken(), right, SqlType::Unknown, Comparison);
    }

    Expr betweenPredicate(Expr left, qsizetype &i, qsizetype at, qsizetype end)
    {
        Tokens words;
        while (i <= at)
            words << m_t[i++];
        Expr low = additive(i, end);
        if (!tok(i).is("and")) {
            Expr e = std::move(left);
            e.out += words;
            return binary(std::move(e), SqlToken(), low, SqlType::Unknown, Comparison);
        }
        const SqlToken andWord = m_t[i++];
        Expr high = additive(i, end);
        compareAsServer(left, {&low, &high});
        Expr e = operand(std::move(left), Additive);
        e.out += words;
        e = binary(std::move(e), SqlToken(), low, SqlType::Unknown, Comparison);
        return binary(std::move(e), andWord, high, SqlType::Unknown, Comparison);
    }

    Expr caseExpression(qsizetype &i, qsizetype end)
    {
        Nesting nesting(m_depth);
        Expr e = single(m_t[i++]);
        e.level = Primary;
        Expr base;
        bool hasBase = false;
        if (!tok(i).is("when")) {
            base = orExpr(i, end);
            hasBase = true;
        }
        QList<Expr> conditions;
        QList<Expr> results;
        QList<SqlToken> whens;
        QList<SqlToken> thens;
        while (tok(i).is("when") && i < end) {
            whens << m_t[i++];
            conditions << orExpr(i, end);
            if (!tok(i).is("then"))
                break;
            thens << m_t[i++];
            results << orExpr(i, end);
        }
        std::optional<SqlToken> elseWord;
        if (tok(i).is("else")) {
            elseWord = m_t[i++];
            results << orExpr(i, end);
        }
        if (hasBase) {
            // CASE x WHEN a: x = a, as the server compares.
            QList<Expr *> pointers;
            for (Expr &condition : conditions)
                pointers << &condition;
            compareAsServer(base, pointers);
            e.out += base.out;
        }
        for (qsizetype k = 0; k < whens.size(); ++k) {
            e.out << whens[k];
            if (k < conditions.size())
                e.out += conditions[k].out;
            if (k < thens.size()) {
                e.out << thens[k];
                e.out += results[k].out;
            }
        }
        if (elseWord) {
            e.out << *elseWord;
            e.out += results.last().out;
        }
        while (i < end && !tok(i).is("end"))
            copyOne(i, e.out); // what the translator could not read, as written
        if (i < end)
            e.out << m_t[i++];
        // The type of the result, where every branch agrees.
        SqlType type = SqlType::Unknown;
        bool first = true;
        for (const Expr &result : std::as_const(results)) {
            if (result.nullLiteral)
                continue;
            if (first)
                type = result.type;
            else if (type != result.type)
                type = isNumeric(type) && isNumeric(result.type) ? SqlType::Real : SqlType::Unknown;
            first = false;
        }
        e.type = type;
        return e;
    }

    // ---- function calls -------------------------------------------------------

    /// A call at `i`; `expression` false where the translator copies text it
    /// does not read as an expression (a CREATE TABLE's column list, OVER (...)).
    Expr functionCall(qsizetype &i, bool expression = true)
    {
        const SqlToken name = m_t[i];
        const qsizetype open = i + 1;
        const qsizetype close = m_match[open];
        Nesting nesting(m_depth);
        const QString lower = name.text.toLower();
        // The call's last token: its ")" unless a clause follows it (WITHIN GROUP).
        qsizetype last = close;
        Expr result;
        if (!name.objectName && lower == QLatin1String("cast")) {
            result = castCall(open, close);
        } else if (!name.objectName && lower == QLatin1String("convert")) {
            result = convertCall(name, open, close);
        } else if (!name.objectName
                   && (lower == QLatin1String("datepart") || lower == QLatin1String("datename")
                       || lower == QLatin1String("datediff") || lower == QLatin1String("dateadd"))) {
            qsizetype comma = open + 1;
            while (comma < close && !tok(comma).isSymbol(","))
                comma = tok(comma).isSymbol("(") ? m_match[comma] + 1 : comma + 1;
            QList<Expr> args{single(dateUnit(m_t.mid(open + 1, comma - open - 1), name.text))};
            args += expressionList(comma + 1, close);
            result = rewriteCall(name, args);
        } else if (!name.objectName && lower == QLatin1String("string_agg")) {
            result = stringAggCall(name, open, close, last);
        } else if (!name.objectName && lower == QLatin1String("trim") && fromInside(open, close) > 0) {
            // trim(characters FROM x)
            const qsizetype from = fromInside(open, close);
            const QList<Expr> characters = expressionList(open + 1, from);
            const QList<Expr> value = expressionList(from + 1, close);
            if (characters.size() != 1 || value.size() != 1)
                refuse(QStringLiteral("trim() with %1").arg(written(open + 1, close)));
            result = function(QStringLiteral("trim"), {value[0], characters[0]}, SqlType::Text);
        } else {
            // count(*), count(DISTINCT x), sum(ALL x)
            qsizetype first = open + 1;
            Tokens prefix;
            if (tok(first).is("distinct") || tok(first).is("all"))
                prefix << m_t[first++];
            QList<Expr> args = expressionList(first, close);
            if (!prefix.isEmpty() && !args.isEmpty()) {
                prefix += args[0].out;
                args[0].out = prefix;
            }
            result = rewriteCall(name, args);
            if (result.out.isEmpty() && expression && !passesAsWritten(lower))
                refuse(QStringLiteral("the function %1()").arg(name.text));
            if (result.out.isEmpty()) {
                // Not ours: the call as written, with its arguments translated.
                result.out << name << m_t[open];
                appendList(result.out, args);
                result.out << m_t[close];
                result.type = resultType(lower, args);
            }
        }
        if (!result.out.isEmpty())
            result.out.first().spaceBefore = name.spaceBefore;
        if (name.objectName && result.out.size() > 1)
            result.out[1].spaceBefore = m_t[open].spaceBefore;
        result.level = Primary;
        result.column = false;
        result.from = i;
        i = last + 1;
        result.to = i;
        return result;
    }

    /// string_agg(x, separator) [WITHIN GROUP (ORDER BY key [ASC | DESC])]:
    /// the stand-in's aggregate, which orders the group's texts by the key
    /// as the server orders texts. `last` becomes the group's ")".
    Expr stringAggCall(const SqlToken &function, qsizetype open, qsizetype close, qsizetype &last)
    {
        QList<Expr> args = expressionList(open + 1, close);
        if (args.size() != 2)
            throw DbError(QStringLiteral("The %1 function requires 2 argument(s).").arg(function.text), kTranslatorSource);
        for (Expr &arg : args) {
            if (arg.type == SqlType::DateTime)
                arg = textOfDate(std::move(arg), std::nullopt);
        }
        bool descending = false;
        if (tok(close + 1).is("within")) {
            const qsizetype groupOpen = close + 3;
            if (!tok(close + 2).is("group") || !tok(groupOpen).isSymbol("(") || !tok(groupOpen + 1).is("order")
                || !tok(groupOpen + 2).is("by"))
                refuse(QStringLiteral("%1() WITHIN %2").arg(function.text, written(close + 2, close + 4)));
            const qsizetype groupClose = m_match[groupOpen];
            qsizetype k = groupOpen + 3;
            Expr key = orExpr(k, groupClose);
            if (tok(k).is("asc") || tok(k).is("desc")) {
                descending = tok(k).is("desc");
                ++k;
            }
            if (k != groupClose)
                refuse(QStringLiteral("%1() ordered by more than one key").arg(function.text));
            if (key.type == SqlType::DateTime)
                key = textOfDate(std::move(key), single(number(121, true)));
            args << key;
            last = groupClose;
        }
        return Translator::function(descending ? QStringLiteral("ts_string_agg_desc") : QStringLiteral("ts_string_agg"), args,
                                    SqlType::Text);
    }

    /// The FROM of trim(characters FROM x) between a call's parentheses; -1 without one.
    qsizetype fromInside(qsizetype open, qsizetype close) const
    {
        for (qsizetype k = open + 1; k < close; ++k) {
            if (tok(k).isSymbol("("))
                k = m_match[k];
            else if (tok(k).is("from"))
                return k;
        }
        return -1;
    }

    /// A date as text: style 0 for a datetime ("Aug  1 2024  2:03PM"), the
    /// date type's own yyyy-mm-dd for a date, or the style given.
    static Expr textOfDate(Expr value, const std::optional<Expr> &style, const std::optional<Tokens> &length = std::nullopt)
    {
        const int defaultStyle = value.dateOnly ? -1 : 0;
        QList<Expr> arguments{std::move(value), style ? *style : single(number(defaultStyle, true))};
        if (length) {
            Expr n;
            n.out = *length;
            arguments << n;
        }
        return function(QStringLiteral("ts_convert"), arguments, SqlType::Text);
    }

    /// The type of a call the translator keeps as written.
    static SqlType resultType(const QString &name, const QList<Expr> &args)
    {
        static const QSet<QString> integers = {QStringLiteral("count"), QStringLiteral("length"), QStringLiteral("instr"),
                                               QStringLiteral("last_insert_rowid"), QStringLiteral("changes")};
        static const QSet<QString> texts = {QStringLiteral("upper"), QStringLiteral("lower"), QStringLiteral("ltrim"),
                                            QStringLiteral("rtrim"), QStringLiteral("trim"), QStringLiteral("substr"),
                                            QStringLiteral("space"), QStringLiteral("replicate"), QStringLiteral("str"),
                                            QStringLiteral("char"), QStringLiteral("nchar"), QStringLiteral("stuff")};
        static const QSet<QString> sameAsArgument = {QStringLiteral("sum"), QStringLiteral("min"), QStringLiteral("max"),
                                                     QStringLiteral("avg"), QStringLiteral("abs"), QStringLiteral("round"),
                                                     QStringLiteral("floor"), QStringLiteral("ceiling")};
        if (integers.contains(name))
            return SqlType::Integer;
        if (texts.contains(name))
            return SqlType::Text;
        if (sameAsArgument.contains(name) && !args.isEmpty())
            return args[0].type == SqlType::Text ? SqlType::Unknown : args[0].type;
        return SqlType::Unknown;
    }

    /// Functions that SQLite (with the stand-in's own) answers as the server
    /// does when written as they stand, and SQLite's own that the stand-in's
    /// SQLite text uses. Any other call is refused by name: SQLite would
    /// answer "no such function", or worse, its own function of that name.
    static bool passesAsWritten(const QString &name)
    {
        static const QSet<QString> names = {
            // the server's
            QStringLiteral("abs"), QStringLiteral("ceiling"), QStringLiteral("floor"), QStringLiteral("round"),
            QStringLiteral("sign"), QStringLiteral("coalesce"), QStringLiteral("nullif"), QStringLiteral("count"),
            QStringLiteral("sum"), QStringLiteral("min"), QStringLiteral("max"), QStringLiteral("avg"),
            QStringLiteral("upper"), QStringLiteral("lower"), QStringLiteral("ltrim"), QStringLiteral("rtrim"),
            QStringLiteral("char"), QStringLiteral("unicode"), QStringLiteral("iif"), QStringLiteral("row_number"),
            QStringLiteral("rank"), QStringLiteral("dense_rank"), QStringLiteral("ntile"), QStringLiteral("lag"),
            QStringLiteral("lead"), QStringLiteral("first_value"), QStringLiteral("last_value"),
            // SQLite's, as the stand-in's own text writes them
            QStringLiteral("ifnull"), QStringLiteral("substr"), QStringLiteral("length"), QStringLiteral("instr"),
            QStringLiteral("datetime"), QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("strftime"),
            QStringLiteral("julianday"), QStringLiteral("printf"), QStringLiteral("typeof"), QStringLiteral("group_concat"),
            QStringLiteral("total"), QStringLiteral("last_insert_rowid"), QStringLiteral("changes"), QStringLiteral("like"),
            QStringLiteral("trim"),
        };
        return names.contains(name) || name.startsWith(QLatin1String("ts_"));
    }

    void expectArguments(const SqlToken &function, const QList<Expr> &arguments, int min, int max)
    {
        if (arguments.size() < min || arguments.size() > max)
            refuse(QStringLiteral("%1() with %2 arguments").arg(function.text).arg(arguments.size()));
    }

    /// A function the stand-in answers with an SQLite expression
    /// (StandInSqlFunctions.h): the expression in parentheses, each ?k the
    /// k-th argument in parentheses (its bound values keep their places in
    /// the caller's list, however often the expression uses it).
    Expr inlineFunction(const SqlToken &function, const StandInSqlFunction &inlined, const QList<Expr> &a)
    {
        if (inlined.argumentCount >= 0 && a.size() != inlined.argumentCount)
            refuse(QStringLiteral("%1() with %2 arguments").arg(function.nameValue()).arg(a.size()));
        Expr e;
        SqlToken open = symbol("(");
        open.spaceBefore = function.spaceBefore;
        e.out << open;
        for (const SqlToken &token : significantTokens(inlined.expression)) {
            if (token.kind != SqlToken::Placeholder) {
                e.out << token;
                continue;
            }
            bool numbered = false;
            const int k = token.text.mid(1).toInt(&numbered);
            if (!numbered || k < 1 || k > a.size())
                refuse(QStringLiteral("the placeholder %1 of the stand-in function %2").arg(token.text, function.nameValue()));
            SqlToken argumentOpen = symbol("(");
            argumentOpen.spaceBefore = token.spaceBefore;
            e.out << argumentOpen << a[k - 1].out << symbol(")");
        }
        e.out << symbol(")");
        return e;
    }

    Expr rewriteCall(const SqlToken &function, const QList<Expr> &a)
    {
        const QString name = function.text.toLower();
        if (function.objectName) {
            const StandInSqlFunction inlined = standInSqlFunction(function.nameValue());
            if (!inlined.expression.isEmpty())
                return inlineFunction(function, inlined, a);
            // A user function of a hospital database: "DB.fn"(...)
            Expr e = single(function);
            e.out << symbol("(");
            appendList(e.out, a);
            if (!a.isEmpty() && !a[0].out.isEmpty())
                e.out[2].spaceBefore = false;
            e.out << symbol(")");
            return e;
        }
        if (name == QLatin1String("getdate") || name == QLatin1String("getutcdate")) {
            expectArguments(function, a, 0, 0);
            QList<Expr> arguments{literal(QStringLiteral("now"))};
            if (name == QLatin1String("getdate"))
                arguments << literal(QStringLiteral("localtime"));
            return Translator::function(QStringLiteral("datetime"), arguments, SqlType::DateTime);
        }
        if (name == QLatin1String("host_name")) {
            expectArguments(function, a, 0, 0);
            SqlToken value;
            value.kind = SqlToken::Placeholder;
            value.text = QStringLiteral("?");
            m_extraValues << QSysInfo::machineHostName();
            value.parameter = -int(m_extraValues.size());
            return single(value, SqlType::Text);
        }
        if (name == QLatin1String("scope_identity")) {
            expectArguments(function, a, 0, 0);
            return Translator::function(QStringLiteral("last_insert_rowid"), {}, SqlType::Integer);
        }
        if (name == QLatin1String("isnull")) {
            expectArguments(function, a, 2, 2);
            return isnullCall(a[0], a[1]);
        }
        if (name == QLatin1String("len")) {
            expectArguments(function, a, 1, 1);
            return Translator::function(QStringLiteral("length"), {Translator::function(QStringLiteral("rtrim"), a, SqlType::Text)},
                                        SqlType::Integer);
        }
        // Text functions whose positions and lengths the server counts its own
        // way (a start below 1, a negative length), and those SQLite lacks.
        static const struct
        {
            const char *tsql;
            const char *standIn;
            int min;
            int max;
        } texts[] = {
            {"left", "ts_left", 2, 2},          {"right", "ts_right", 2, 2},     {"substring", "ts_substring", 3, 3},
            {"stuff", "ts_stuff", 4, 4},        {"replicate", "ts_replicate", 2, 2}, {"str", "ts_str", 1, 3},
            {"isnumeric", "ts_isnumeric", 1, 1}, {"nchar", "char", 1, 1},         {"ascii", "unicode", 1, 1},
        };
        for (const auto &text : texts) {
            if (name == QLatin1String(text.tsql)) {
                expectArguments(function, a, text.min, text.max);
                checkTextArguments(name, a);
                const bool integer = name == QLatin1String("isnumeric") || name == QLatin1String("ascii");
                QList<Expr> arguments = a;
                // A date cut or repeated as text is its text in the server's
                // style 0 ("Aug  1 2024 12:00AM"), as in a join.
                if (arguments[0].type == SqlType::DateTime && !integer && name != QLatin1String("str")
                    && name != QLatin1String("nchar"))
                    arguments[0] = textOfDate(std::move(arguments[0]), std::nullopt);
                Expr call = Translator::function(QString::fromLatin1(text.standIn), arguments,
                                                 integer ? SqlType::Integer : SqlType::Text);
                // str() answers a varchar of its length (10 without one),
                // NULL included: isnull() cuts its replacement to it.
                if (name == QLatin1String("str"))
                    call.textLength = a.size() < 2 ? 10 : a[1].numberLiteral && qstrcmp(a[1].serverType, "int") == 0 ? a[1].out.first().text.toInt() : -1;
                return call;
            }
        }
        if (name == QLatin1String("space")) {
            expectArguments(function, a, 1, 1);
            return Translator::function(QStringLiteral("ts_replicate"), {literal(QStringLiteral(" ")), a[0]}, SqlType::Text);
        }
        if (name == QLatin1String("concat")) {
            if (a.size() < 2 || a.size() > 254)
                throw DbError(QStringLiteral("The concat function requires 2 to 254 arguments."), kTranslatorSource);
            QList<Expr> parts = a;
            for (Expr &part : parts) {
                if (part.type == SqlType::DateTime)
                    part = textOfDate(std::move(part), std::nullopt);
            }
            return Translator::function(QStringLiteral("ts_concat"), parts, SqlType::Text);
        }
        if (name == QLatin1String("charindex")) {
            expectArguments(function, a, 2, 3);
            return Translator::function(QStringLiteral("ts_charindex"), a, SqlType::Integer);
        }
        if (name == QLatin1String("patindex")) {
            expectArguments(function, a, 2, 2);
            return Translator::function(QStringLiteral("ts_patindex"), a, SqlType::Integer);
        }
        if (name == QLatin1String("hashbytes")) {
            expectArguments(function, a, 2, 2);
            return Translator::function(QStringLiteral("ts_hashbytes"), a, SqlType::Unknown);
        }
        if (name == QLatin1String("replace")) {
            expectArguments(function, a, 3, 3);
            return Translator::function(QStringLiteral("ts_replace"), a, SqlType::Text);
        }
        if (name == QLatin1String("datepart")) {
            expectArguments(function, a, 2, 2);
            return Translator::function(QStringLiteral("ts_datepart"), a, SqlType::Integer);
        }
        if (name == QLatin1String("datename")) {
            expectArguments(function, a, 2, 2);
            return Translator::function(QStringLiteral("ts_datename"), a, SqlType::Text);
        }
        if (name == QLatin1String("year") || name == QLatin1String("month") || name == QLatin1String("day")) {
            expectArguments(function, a, 1, 1);
            return Translator::function(QStringLiteral("ts_datepart"), {literal(name), a[0]}, SqlType::Integer);
        }
        if (name == QLatin1String("datediff")) {
            expectArguments(function, a, 3, 3);
            return Translator::function(QStringLiteral("ts_datediff"), a, SqlType::Integer);
        }
        if (name == QLatin1String("dateadd")) {
            expectArguments(function, a, 3, 3);
            return Translator::function(QStringLiteral("ts_dateadd"), a, SqlType::DateTime);
        }
        if (name == QLatin1String("format"))
            refuse(QStringLiteral("format()"));
        if (name == QLatin1String("round") && a.size() > 2)
            refuse(QStringLiteral("round() with a truncation argument"));
        return {};
    }

    /// The server's name of a date value's type.
    static QString dateTypeName(const Expr &e)
    {
        return e.serverType ? QString::fromLatin1(e.serverType)
               : e.dateOnly ? QStringLiteral("date")
               : e.datetime2 ? QStringLiteral("datetime2")
                             : QStringLiteral("datetime");
    }

    /// The server types the arguments of left, right and substring when it
    /// compiles the statement: a date or a large text (text, ntext) as a
    /// length or start is refused, NULL included. substring takes text only: an untyped NULL, a number or a
    /// date as its text is refused (left and right convert them to a
    /// varchar); a number whose type the stand-in cannot name exactly (a
    /// column, a sum) is refused by name.
    static void checkTextArguments(const QString &name, const QList<Expr> &a)
    {
        const bool substring = name == QLatin1String("substring");
        if (!substring && name != QLatin1String("left") && name != QLatin1String("right"))
            return;
        const auto refuseArgument = [&](const QString &type, qsizetype k) {
            throw DbError(QStringLiteral("Argument data type %1 is invalid for argument %2 of %3 function.").arg(type).arg(k + 1).arg(name),
                          kTranslatorSource);
        };
        if (substring) {
            if (a[0].nullLiteral)
                refuseArgument(QStringLiteral("NULL"), 0);
            if (a[0].type == SqlType::DateTime)
                refuseArgument(dateTypeName(a[0]), 0);
            if (isNumeric(a[0].type)) {
                if (!a[0].serverType)
                    refuse(QStringLiteral("substring() of a number (convert it to varchar first)"));
                refuseArgument(QString::fromLatin1(a[0].serverType), 0);
            }
        }
        // The large text types convert to no number, and left and right
        // take no large text at all.
        const auto isLargeText = [](const Expr &e) {
            return e.serverType && (qstrcmp(e.serverType, "text") == 0 || qstrcmp(e.serverType, "ntext") == 0);
        };
        if (!substring && isLargeText(a[0]))
            refuseArgument(QString::fromLatin1(a[0].serverType), 0);
        for (qsizetype k = 1; k < a.size(); ++k) {
            if (a[k].type == SqlType::DateTime)
                refuseArgument(dateTypeName(a[k]), k);
            if (isLargeText(a[k]))
                refuseArgument(QString::fromLatin1(a[k].serverType), k);
        }
    }

    /// isnull(a, b) answers the type of a: b converts to it, as on the server
    /// (isnull(int_column, '') is 0).
    Expr isnullCall(Expr a, Expr b)
    {
        const SqlType type = a.nullLiteral ? b.type : a.type;
        // A text replacement takes a's length: isnull(str(NULL, 3), 'abcdef')
        // is 'abc', a char(n) blank-padded to n.
        const int length = a.type == SqlType::Text && a.textLength > 0 && a.textLength <= 8000 ? a.textLength : -1;
        if (length > 0 && !b.nullLiteral && b.valid && (b.type == SqlType::Text || b.type == SqlType::Unknown)) {
            Expr n = single(number(length, true));
            b = a.padded ? function(QStringLiteral("ts_char"), {std::move(b), n}, SqlType::Text)
                         : function(QStringLiteral("substr"), {std::move(b), single(number(1, true)), n}, SqlType::Text);
        }
        if (!b.nullLiteral && b.valid && b.type != a.type) {
            switch (a.type) {
            case SqlType::Integer:
            case SqlType::Real:
                b = toNumber(std::move(b), a.type);
                break;
            case SqlType::Text:
                if (isNumeric(b.type))
                    b = castTo(std::move(b), "TEXT", SqlType::Text);
                else if (b.type == SqlType::DateTime)
                    b = function(QStringLiteral("ts_convert"), {std::move(b), single(number(0, true))}, SqlType::Text);
                break;
            case SqlType::DateTime:
                b = function(QStringLiteral("ts_datetime"), {std::move(b)}, SqlType::DateTime);
                break;
            case SqlType::Unknown:
                break;
            }
        }
        const bool padded = a.padded;
        Expr result = function(QStringLiteral("ifnull"), {std::move(a), std::move(b)}, type);
        result.textLength = length;
        result.padded = length > 0 && padded;
        return result;
    }

    static Expr castTo(Expr value, const char *sqliteType, SqlType type)
    {
        Expr e;
        const bool space = value.out.isEmpty() || value.out.first().spaceBefore;
        e.out << word(QStringLiteral("CAST"), space) << symbol("(");
        if (!value.out.isEmpty())
            value.out.first().spaceBefore = false;
        e.out += value.out;
        e.out << word(QStringLiteral("AS")) << word(QString::fromLatin1(sqliteType)) << symbol(")");
        e.type = type;
        return e;
    }

    /// cast(x AS type)
    Expr castCall(qsizetype open, qsizetype close)
    {
        qsizetype i = open + 1;
        Expr value = orExpr(i, close);
        if (!tok(i).is("as"))
            refuse(QStringLiteral("cast() without AS"));
        return conversion(m_t.mid(i + 1, close - i - 1), value, std::nullopt);
    }

    /// convert(type, x [, style])
    Expr convertCall(const SqlToken &function, qsizetype open, qsizetype close)
    {
        qsizetype comma = open + 1;
        while (comma < close && !tok(comma).isSymbol(","))
            comma = tok(comma).isSymbol("(") ? m_match[comma] + 1 : comma + 1;
        const QList<Expr> rest = expressionList(comma + 1, close);
        if (comma >= close || rest.isEmpty() || rest.size() > 2)
            refuse(QStringLiteral("%1() with %2 arguments").arg(function.text).arg(rest.size() + 1));
        return conversion(m_t.mid(open + 1, comma - open - 1), rest[0],
                          rest.size() == 2 ? std::optional<Expr>(rest[1]) : std::nullopt);
    }

    /// The server's name of a type the translator converts to.
    static const char *serverTypeName(const QString &name)
    {
        static const char *const names[] = {"int",   "bigint", "smallint", "tinyint",  "bit",           "money",     "smallmoney",
                                            "float", "real",   "numeric",  "datetime", "smalldatetime", "datetime2", "date"};
        for (const char *known : names) {
            if (name == QLatin1String(known))
                return known;
        }
        return nullptr;
    }

    Expr conversion(const Tokens &type, const Expr &value, const std::optional<Expr> &style)
    {
        if (type.isEmpty() || type[0].kind != SqlToken::Word)
            refuse(QStringLiteral("the conversion to \"%1\"").arg(joinSqlTokens(type)));
        const QString base = type[0].text.toLower();
        // The length or precision and scale in parentheses, if any.
        QList<Tokens> sizes;
        if (type.size() > 1) {
            if (!type[1].isSymbol("(") || !type.last().isSymbol(")"))
                refuse(QStringLiteral("the conversion to \"%1\"").arg(joinSqlTokens(type)));
            sizes = splitArguments(type, 1, type.size() - 1);
        }
        static const QHash<QString, QString> numbers = {
            {QStringLiteral("int"), QStringLiteral("int")},           {QStringLiteral("integer"), QStringLiteral("int")},
            {QStringLiteral("bigint"), QStringLiteral("bigint")},     {QStringLiteral("smallint"), QStringLiteral("smallint")},
            {QStringLiteral("tinyint"), QStringLiteral("tinyint")},   {QStringLiteral("bit"), QStringLiteral("bit")},
            {QStringLiteral("money"), QStringLiteral("money")},       {QStringLiteral("smallmoney"), QStringLiteral("smallmoney")},
            {QStringLiteral("float"), QStringLiteral("float")},       {QStringLiteral("real"), QStringLiteral("real")},
            {QStringLiteral("decimal"), QStringLiteral("numeric")},   {QStringLiteral("numeric"), QStringLiteral("numeric")},
            {QStringLiteral("dec"), QStringLiteral("numeric")},
        };
        static const QSet<QString> texts = {QStringLiteral("varchar"), QStringLiteral("nvarchar"), QStringLiteral("char"),
                                            QStringLiteral("nchar"), QStringLiteral("text"), QStringLiteral("ntext")};
        static const QSet<QString> dates = {QStringLiteral("datetime"), QStringLiteral("smalldatetime"),
                                            QStringLiteral("datetime2")};
        if (const auto found = numbers.constFind(base); found != numbers.constEnd()) {
            const bool integer = found.key() == QLatin1String("int") || found.key() == QLatin1String("integer")
                                 || found.key() == QLatin1String("bigint") || found.key() == QLatin1String("smallint")
                                 || found.key() == QLatin1String("tinyint") || found.key() == QLatin1String("bit");
            if (*found == QLatin1String("numeric")) {
                // decimal alone is decimal(18, 0); decimal(p) has no decimals.
                auto size = [&](qsizetype k, int otherwise) {
                    if (k >= sizes.size())
                        return otherwise;
                    bool ok = false;
                    const int n = sizes[k].size() == 1 && sizes[k][0].kind == SqlToken::Number ? sizes[k][0].text.toInt(&ok) : -1;
                    if (!ok)
                        refuse(QStringLiteral("the conversion to \"%1\"").arg(joinSqlTokens(type)));
                    return n;
                };
                const int precision = size(0, 18);
                const int scale = size(1, 0);
                if (sizes.size() > 2)
                    refuse(QStringLiteral("the conversion to \"%1\"").arg(joinSqlTokens(type)));
                if (precision > 38)
                    throw DbError(QStringLiteral("Specified column precision %1 is greater than the maximum precision of 38.").arg(precision),
                                  kTranslatorSource);
                if (precision < 1)
                    throw DbError(QStringLiteral("Specified column precision %1 is not valid.").arg(precision), kTranslatorSource);
                if (scale > precision)
                    throw DbError(QStringLiteral("The scale must be less than or equal to the precision."), kTranslatorSource);
                return function(QStringLiteral("ts_numeric"), {value, single(number(precision, true)), single(number(scale, true))},
                                SqlType::Real);
            }
            QList<Expr> arguments{value, literal(*found)};
            if (integer && value.money)
                arguments << single(number(1, true));
            Expr converted = function(QStringLiteral("ts_number"), arguments, integer ? SqlType::Integer : SqlType::Real);
            converted.money = *found == QLatin1String("money") || *found == QLatin1String("smallmoney");
            converted.serverType = serverTypeName(*found);
            return converted;
        }
        if (texts.contains(base)) {
            // Without a length, a conversion to varchar keeps 30 characters.
            const bool isMax = sizes.size() == 1 && sizes[0].size() == 1 && sizes[0][0].is("max");
            std::optional<Tokens> length;
            if (sizes.size() == 1 && sizes[0].size() == 1 && sizes[0][0].kind == SqlToken::Number)
                length = sizes[0];
            else if (sizes.isEmpty() && base != QLatin1String("text") && base != QLatin1String("ntext"))
                length = Tokens{number(30)};
            else if (!isMax && !sizes.isEmpty())
                refuse(QStringLiteral("the conversion to \"%1\"").arg(joinSqlTokens(type)));
            Expr text = style || value.type == SqlType::DateTime ? textOfDate(value, style, length) : castTo(value, "TEXT", SqlType::Text);
            if (base == QLatin1String("text") || base == QLatin1String("ntext"))
                text.serverType = base == QLatin1String("text") ? "text" : "ntext";
            if (!length)
                return text;
            Expr n;
            n.out = *length;
            const bool fixed = base == QLatin1String("char") || base == QLatin1String("nchar");
            // A char(n) keeps its blanks to n characters, as the server stores it.
            Expr converted = fixed                                   ? function(QStringLiteral("ts_char"), {text, n}, SqlType::Text)
                             : style || value.type == SqlType::DateTime ? text
                                 : function(QStringLiteral("substr"), {text, single(number(1)), n}, SqlType::Text);
            converted.textLength = (*length)[0].text.toInt();
            converted.padded = fixed;
            return converted;
        }
        if (dates.contains(base)) {
            QList<Expr> arguments{value};
            if (style || base != QLatin1String("datetime"))
                arguments << (style ? *style : single(number(0, true)));
            if (base != QLatin1String("datetime"))
                arguments << literal(base);
            Expr converted = function(QStringLiteral("ts_datetime"), arguments, SqlType::DateTime);
            converted.datetime2 = base == QLatin1String("datetime2");
            converted.serverType = serverTypeName(base);
            return converted;
        }
        if (base == QLatin1String("date")) {
            Expr date = function(QStringLiteral("ts_date"), {value}, SqlType::DateTime);
            date.dateOnly = true;
            date.serverType = "date";
            return date;
        }
        refuse(QStringLiteral("the conversion to %1").arg(type[0].text));
    }

    // ---- statements ------------------------------------------------------------------

    /// The whole statement, by its first word.
    Tokens body()
    {
        Tokens out;
        qsizetype i = 0;
        const qsizetype end = m_t.size();
        const SqlToken &first = tok(0);
        if (startsQuery(0))
            query(i, end, out);
        else if (first.is("insert"))
            insertStatement(i, end, out);
        else if (first.is("update") || first.is("delete"))
            updateOrDelete(i, end, out);
        else if (first.is("create") && tok(1).is("table"))
            createTable(i, out);
        copyRest(i, end, out);
        return out;
    }

    /// The tables of the FROM list of the SELECT whose list starts at `at`.
    /// A table's declaration: one an earlier statement of the same text
    /// creates, the database's own, or (without a database) the shipped one.
    const SchemaTable *tableOf(const QString &name)
    {
        if (const auto created = m_created.constFind(name.toLower()); created != m_created.constEnd())
            return &*created;
        const SchemaTable *shipped = schemaTable(name);
        if (!m_declarations)
            return shipped;
        const SchemaTable *declared = m_declarations->table(name);
        if (declared != shipped)
            m_dependsOnDatabase = true;
        return declared;
    }

    QList<ScopeTable> fromTables(qsizetype at, qsizetype end)
    {
        QList<ScopeTable> tables;
        qsizetype k = at;
        for (; k < end; ++k) {
            const SqlToken &t = tok(k);
            if (t.isSymbol("("))
                k = m_match[k];
            else if (t.is("from"))
                break;
            else if (t.is("union") || t.is("except") || t.is("intersect"))
                return tables;
        }
        bool expectTable = true;
        for (++k; k < end;) {
            const SqlToken &t = tok(k);
            if (endsClause(t))
                break;
            if (t.isSymbol(",") || t.is("join")) {
                expectTable = true;
                ++k;
                continue;
            }
            if (!expectTable || !(isName(t) || t.isSymbol("("))) {
                k = t.isSymbol("(") ? m_match[k] + 1 : k + 1;
                continue;
            }
            ScopeTable table;
            if (t.isSymbol("(")) {
                k = m_match[k] + 1;
            } else {
                table.name = t.nameValue();
                table.schema = tableOf(table.name);
                ++k;
            }
            if (tok(k).is("as"))
                ++k;
            if (tok(k).kind == SqlToken::QuotedName || (tok(k).kind == SqlToken::Word && !isClauseWord(tok(k)) && !isJoinWord(tok(k)))) {
                table.alias = tok(k).nameValue();
                ++k;
            }
            tables << table;
            expectTable = false;
        }
        return tables;
    }

    /// What the server answers in each result column: a UNION's column takes
    /// the type of highest precedence among its members' (the server
    /// converts the others to it).
    void addResultValues(const QList<ItemInfo> &items, bool first)
    {
        QList<ResultValue> values;
        for (const ItemInfo &item : items) {
            if (item.star)
                break;
            values << (item.type != SqlType::DateTime ? ResultValue::AsStored
                       : item.dateOnly                ? ResultValue::Date
                       : item.datetime2               ? ResultValue::DateTime2
                                                      : ResultValue::DateTime);
        }
        if (first) {
            m_resultValues = std::move(values);
            return;
        }
        if (values.size() < m_resultValues.size())
            m_resultValues.resize(values.size());
        for (qsizetype k = 0; k < m_resultValues.size(); ++k) {
            // The server's order of precedence: datetime2, datetime, date.
            const auto rank = [](ResultValue value) {
                return value == ResultValue::DateTime2 ? 3 : value == ResultValue::DateTime ? 2 : value == ResultValue::Date ? 1 : 0;
            };
            if (rank(values[k]) > rank(m_resultValues[k]))
                m_resultValues[k] = values[k];
        }
    }

    static bool isJoinWord(const SqlToken &t)
    {
        return t.is("join") || t.is("inner") || t.is("left") || t.is("right") || t.is("full") || t.is("outer") || t.is("cross")
               || t.is("natural") || t.is("on") || t.is("using");
    }

    /// SELECT ... [UNION SELECT ...] [ORDER BY ...]: answers what the items
    /// of the first SELECT are.
    QList<ItemInfo> query(qsizetype &i, qsizetype end, Tokens &out)
    {
        ++m_queries;
        const auto leave = qScopeGuard([this] { --m_queries; });
        const bool typesResult = m_queries == 1 && !m_resultTyped;
        m_resultTyped = true;
        if (tok(i).is("with")) {
            // WITH name [(columns)] AS (query), ... then the statement.
            out << m_t[i++];
            while (i < end && !tok(i).is("select") && !tok(i).is("insert") && !tok(i).is("update") && !tok(i).is("delete"))
                copyOne(i, out);
            if (tok(i).is("insert")) {
                insertStatement(i, end, out);
                return {};
            }
            if (tok(i).is("update") || tok(i).is("delete")) {
                updateOrDelete(i, end, out);
                return {};
            }
        }
        bool compound = false;
        for (qsizetype k = i; k < end; ++k) {
            if (tok(k).isSymbol("("))
                k = m_match[k];
            else if (tok(k).is("union") || tok(k).is("except") || tok(k).is("intersect"))
                compound = true;
        }
        QList<ItemInfo> first;
        QHash<QString, ItemInfo> aliases;
        bool isFirst = true;
        while (i < end && tok(i).is("select")) {
            QHash<QString, ItemInfo> coreAliases;
            const QList<ItemInfo> items = selectCore(i, end, out, compound, coreAliases);
            if (typesResult)
                addResultValues(items, isFirst);
            if (isFirst) {
                first = items;
                aliases = coreAliases;
                isFirst = false;
            }
            if (!(tok(i).is("union") || tok(i).is("except") || tok(i).is("intersect")))
                break;
            out << m_t[i++];
            if (tok(i).is("all"))
                out << m_t[i++];
        }
        if (compound && tok(i).is("order") && tok(i + 1).is("by")) {
            out << m_t[i] << m_t[i + 1];
            i += 2;
            orderTerms(i, end, out, true, aliases);
        }
        return first;
    }

    QList<ItemInfo> selectCore(qsizetype &i, qsizetype end, Tokens &out, bool inCompound, QHash<QString, ItemInfo> &aliases)
    {
        const bool space = m_t[i].spaceBefore;
        Tokens core{m_t[i++]};
        bool distinct = false;
        if (tok(i).is("distinct") || tok(i).is("all")) {
            distinct = tok(i).is("distinct");
            core << m_t[i++];
        }
        Tokens limit;
        if (tok(i).is("top")) {
            ++i;
            if (tok(i).isSymbol("("))
                limit = parenthesized(i).out;
            else if (tok(i).kind == SqlToken::Number || tok(i).kind == SqlToken::Placeholder)
                limit << m_t[i++];
            else if (i < end)
                refuse(QStringLiteral("TOP %1").arg(tok(i).text));
            else
                refuse(QStringLiteral("TOP without a number"));
            if (tok(i).is("percent") || tok(i).is("with"))
                refuse(QStringLiteral("TOP ... %1").arg(tok(i).text.toUpper()));
        }
        m_scopes << fromTables(i, end);
        QList<ItemInfo> items;
        // Only the statement's own first SELECT names the result columns.
        const bool namesResult = m_queries == 1 && !m_resultNamed;
        m_resultNamed = true;
        bool columnsCounted = namesResult;
        bool stores = m_storeSchema && m_queries == m_storeQueries;
        while (i < end && !endsClause(tok(i)) && !tok(i).isSymbol(";")) {
            Expr e;
            SqlToken alias;
            bool hasAlias = false;
            if ((isName(tok(i)) || tok(i).kind == SqlToken::String) && !isClauseWord(tok(i)) && tok(i + 1).isSymbol("=")) {
                // T-SQL's "alias = expression"
                alias = m_t[i];
                i += 2;
                e = orExpr(i, end);
                if (!e.out.isEmpty())
                    e.out.first().spaceBefore = alias.spaceBefore;
                hasAlias = true;
            } else {
                e = orExpr(i, end);
            }
            if (stores) {
                if (!e.out.isEmpty() && e.out.last().isSymbol("*"))
                    stores = false; // the columns of a * are not counted
                else if (items.size() < m_storeColumns.size())
                    e = storedAs(m_storeSchema, m_storeColumns[items.size()], std::move(e));
            }
            // DISTINCT and UNION tell rows apart as the server does, and a
            // sub-select's text items compare outside it as the server's do.
            if ((distinct || inCompound || m_queries > 1) && e.valid && !e.column && !e.collated && !e.nullLiteral && !e.numberLiteral
                && (e.type == SqlType::Text || e.type == SqlType::Unknown) && !(e.out.size() == 1 && e.out[0].isSymbol("*")))
                e = collate(std::move(e), "NOCASE");
            core += e.out;
            if (hasAlias) {
                core << word(QStringLiteral("AS"));
                alias.spaceBefore = true;
                core << alias;
            } else if (tok(i).is("as") && i + 1 < end) {
                core << m_t[i] << m_t[i + 1];
                alias = m_t[i + 1];
                hasAlias = true;
                i += 2;
            } else if (tok(i).kind == SqlToken::QuotedName || tok(i).kind == SqlToken::String
                       || (tok(i).kind == SqlToken::Word && !isClauseWord(tok(i)))) {
                alias = m_t[i++];
                hasAlias = true;
                core << alias;
            }
            const bool star = !e.out.isEmpty() && e.out.last().isSymbol("*");
            if (columnsCounted) {
                if (star)
                    columnsCounted = false; // the columns after a * are not counted
                else if (!hasAlias && !e.column)
                    m_unnamedColumns << int(items.size());
            }
            const ItemInfo info{e.type, e.column, e.collated, e.dateOnly, e.datetime2, star};
            items << info;
            if (hasAlias)
                aliases.insert((alias.kind == SqlToken::String ? alias.stringValue() : alias.nameValue()).toLower(), info);
            else if (!e.name.isEmpty())
                aliases.insert(e.name, info);
            while (i < end && !tok(i).isSymbol(",") && !endsClause(tok(i)) && !tok(i).isSymbol(";"))
                copyOne(i, core); // what the translator could not read, as written
            if (tok(i).isSymbol(","))
                core << m_t[i++];
        }
        while (i < end) {
            const SqlToken &t = tok(i);
            if (t.is("union") || t.is("except") || t.is("intersect") || t.isSymbol(";"))
                break;
            if (inCompound && (t.is("order") || t.is("limit")))
                break;
            if (t.is("where") || t.is("having") || t.is("on")) {
                core << m_t[i++];
                core += orExpr(i, end).out;
            } else if ((t.is("group") || t.is("order")) && tok(i + 1).is("by")) {
                core << m_t[i] << m_t[i + 1];
                i += 2;
                orderTerms(i, end, core, t.is("order"), aliases);
            } else {
                copyOne(i, core);
            }
        }
        m_scopes.removeLast();
        if (!limit.isEmpty()) {
            core << word(QStringLiteral("LIMIT"));
            limit.first().spaceBefore = true;
            core += limit;
            if (inCompound) {
                // SQLite takes LIMIT only on a whole compound: the TOP stays on
                // this one SELECT through a sub-select.
                Tokens wrapped{word(QStringLiteral("SELECT")), symbol("*", true), word(QStringLiteral("FROM")), symbol("(", true)};
                core.first().spaceBefore = false;
                wrapped += core;
                wrapped << symbol(")");
                core = std::move(wrapped);
            }
        }
        core.first().spaceBefore = space;
        out += core;
        return items;
    }

    /// ORDER BY / GROUP BY terms: a text that is no column sorts and groups
    /// without regard to case or trailing blanks, as a column does.
    void orderTerms(qsizetype &i, qsizetype end, Tokens &out, bool orderBy, const QHash<QString, ItemInfo> &aliases)
    {
        while (i < end) {
            Expr e = orExpr(i, end);
            bool textual = e.valid && !e.collated && !e.nullLiteral && !e.numberLiteral
                           && (e.type == SqlType::Text || e.type == SqlType::Unknown) && !e.column;
            if (e.valid && !e.name.isEmpty() && orderBy) {
                const auto item = aliases.constFind(e.name);
                if (item != aliases.constEnd())
                    textual = !item->column && !item->collated && (item->type == SqlType::Text || item->type == SqlType::Unknown);
            }
            if (textual)
                e = collate(std::move(e), "NOCASE");
            out += e.out;
            while (i < end && !tok(i).isSymbol(",") && !endsClause(tok(i)) && !tok(i).isSymbol(";"))
                copyOne(i, out); // ASC, DESC
            if (!tok(i).isSymbol(",") || i >= end)
                break;
            out << m_t[i++];
        }
    }

    /// INSERT INTO t [(columns)] VALUES (...), ... | SELECT ...: a text
    /// written to a datetime column is stored as the date it stands for.
    void insertStatement(qsizetype &i, qsizetype end, Tokens &out)
    {
        out << m_t[i++];
        while (i < end && (tok(i).is("into") || tok(i).is("or") || tok(i).is("replace") || tok(i).is("ignore")))
            out << m_t[i++];
        if (i >= end)
            return;
        const SchemaTable *schema = tableOf(tok(i).nameValue());
        out << m_t[i++];
        QStringList columns;
        if (tok(i).isSymbol("(") && !startsQuery(i + 1)) {
            const qsizetype close = m_match[i];
            for (qsizetype k = i; k <= close; ++k) {
                if (isName(m_t[k]))
                    columns << m_t[k].nameValue();
                out << m_t[k];
            }
            i = close + 1;
        } else if (schema) {
            columns = schema->columns;
        }
        if (tok(i).is("values")) {
            out << m_t[i++];
            while (tok(i).isSymbol("(") && i < end) {
                const qsizetype open = i;
                const qsizetype close = m_match[open];
                Nesting nesting(m_depth);
                QList<Expr> items = expressionList(open + 1, close);
                for (qsizetype k = 0; k < items.size() && k < columns.size(); ++k)
                    items[k] = storedAs(schema, columns[k], std::move(items[k]));
                out << m_t[open];
                appendList(out, items);
                out << m_t[close];
                i = close + 1;
                if (!tok(i).isSymbol(","))
                    break;
                out << m_t[i++];
            }
        } else if (startsQuery(i)) {
            // The items of the SELECT (of each member of a UNION) are stored
            // as VALUES are: a char(n) padded, a date as its column's type.
            const auto restore = qScopeGuard([this, saved = std::make_tuple(m_storeSchema, m_storeColumns, m_storeQueries)] {
                std::tie(m_storeSchema, m_storeColumns, m_storeQueries) = saved;
            });
            m_storeSchema = schema;
            m_storeColumns = columns;
            m_storeQueries = m_queries + 1;
            query(i, end, out);
        }
        returning(i, end, out);
    }

    /// A value written to a column as the server stores it there: a text
    /// in a datetime column as the date it stands for, a text in a char(n)
    /// blank-padded to n, one longer than a (var)char(n) the server's error.
    static Expr storedAs(const SchemaTable *schema, const QString &column, Expr value)
    {
        if (!schema || !value.valid || value.nullLiteral)
            return value;
        const SqlType type = schema->type(column);
        if (type == SqlType::DateTime)
            return storedAsDate(schema->dateTypes.value(column.toLower()), std::move(value));
        const int length = schema->lengths.value(column.toLower(), -1);
        if (type == SqlType::Text && length > 0) {
            if (value.type == SqlType::DateTime)
                value = textOfDate(std::move(value), std::nullopt);
            return function(QStringLiteral("ts_fit"),
                            {std::move(value), single(number(length, true)), single(number(schema->padded.contains(column.toLower()), true))},
                            SqlType::Text);
        }
        return value;
    }

    /// A value written to a date column as the column's type holds it: a
    /// datetime rounds whatever it is given (a text, a datetime2, a value
    /// known only at run time) to its 1/300 second, a smalldatetime to the
    /// minute, a date keeps the day; a datetime2 takes a date as it is.
    static Expr storedAsDate(const QString &dateType, Expr value)
    {
        if (dateType.isEmpty())
            return function(QStringLiteral("ts_datetime"), {std::move(value)}, SqlType::DateTime);
        if (dateType == QLatin1String("date")) {
            Expr date = function(QStringLiteral("ts_date"), {std::move(value)}, SqlType::DateTime);
            date.dateOnly = true;
            return date;
        }
        if (value.type == SqlType::DateTime && dateType != QLatin1String("smalldatetime"))
            return value;
        if (dateType == QLatin1String("time"))
            return function(QStringLiteral("ts_datetime"), {std::move(value)}, SqlType::DateTime);
        Expr converted =
            function(QStringLiteral("ts_datetime"), {std::move(value), single(number(0, true)), literal(dateType)}, SqlType::DateTime);
        converted.datetime2 = dateType == QLatin1String("datetime2");
        return converted;
    }

    /// CREATE TABLE t (column type ..., ...): the columns compare as the
    /// server's do (texts without case or trailing blanks, dates as dates),
    /// and the statements after it in the same text know their types.
    void createTable(qsizetype &i, Tokens &out)
    {
        out << m_t[i] << m_t[i + 1];
        i += 2;
        if (!isName(tok(i)) || !tok(i + 1).isSymbol("("))
            return;
        SchemaTable table;
        table.name = tok(i).nameValue();
        out << m_t[i++];
        const qsizetype close = m_match[i];
        out << m_t[i++];
        while (i < close) {
            // One column or table constraint, up to the comma of this level.
            qsizetype itemEnd = i;
            while (itemEnd < close && !tok(itemEnd).isSymbol(","))
                itemEnd = tok(itemEnd).isSymbol("(") ? m_match[itemEnd] + 1 : itemEnd + 1;
            static const char *const constraints[] = {"primary", "unique", "check", "foreign", "constraint"};
            const bool constraint = std::any_of(std::begin(constraints), std::end(constraints), [&](const char *w) { return tok(i).is(w); });
            QString declaration;
            bool collated = false;
            for (qsizetype k = i; k < itemEnd; ++k) {
                if (tok(k).is("identity"))
                    refuse(QStringLiteral("the column property IDENTITY"));
                collated = collated || tok(k).is("collate");
            }
            if (!constraint && isName(tok(i)) && i + 1 < itemEnd && tok(i + 1).kind == SqlToken::Word) {
                declaration = tok(i + 1).text;
                if (tok(i + 2).isSymbol("("))
                    declaration += written(i + 2, m_match[i + 2] + 1);
                table.addColumn(tok(i).nameValue(), declaration);
            }
            while (i < itemEnd)
                out << m_t[i++];
            const SqlType type = declaration.isEmpty() ? SqlType::Unknown : declaredType(declaration).type;
            if (!collated && (type == SqlType::Text || type == SqlType::DateTime))
                out << word(QStringLiteral("COLLATE")) << word(type == SqlType::Text ? QStringLiteral("NOCASE") : QStringLiteral("TSDATE"));
            if (i < close)
                out << m_t[i++];
        }
        out << m_t[i++];
        m_created.insert(table.name.toLower(), table);
    }

    /// UPDATE t SET c = x, ... WHERE ... / DELETE FROM t WHERE ...
    void updateOrDelete(qsizetype &i, qsizetype end, Tokens &out)
    {
        out << m_t[i++];
        if (tok(i).is("from"))
            out << m_t[i++];
        QList<ScopeTable> tables;
        if (isName(tok(i))) {
            ScopeTable table;
            table.name = tok(i).nameValue();
            table.schema = tableOf(table.name);
            tables << table;
        }
        m_scopes << tables;
        const SchemaTable *schema = tables.isEmpty() ? nullptr : tables.first().schema;
        while (i < end && !tok(i).is("set") && !tok(i).is("where") && !tok(i).is("returning"))
            copyOne(i, out);
        if (tok(i).is("set")) {
            out << m_t[i++];
            while (i < end) {
                QString column;
                while (i < end && !tok(i).isSymbol("=") && !tok(i).is("where")) {
                    if (isName(tok(i)))
                        column = tok(i).nameValue();
                    out << m_t[i++];
                }
                if (!tok(i).isSymbol("="))
                    break;
                out << m_t[i++];
                const Expr value = storedAs(schema, column, orExpr(i, end));
                out += value.out;
                while (i < end && !tok(i).isSymbol(",") && !tok(i).is("where") && !tok(i).is("returning"))
                    copyOne(i, out);
                if (!tok(i).isSymbol(","))
                    break;
                out << m_t[i++];
            }
        }
        if (tok(i).is("where")) {
            out << m_t[i++];
            out += orExpr(i, end).out;
        }
        returning(i, end, out);
        m_scopes.removeLast();
    }

    void returning(qsizetype &i, qsizetype end, Tokens &out)
    {
        if (!tok(i).is("returning"))
            return;
        out << m_t[i++];
        appendList(out, expressionList(i, end));
        i = end;
    }

    TranslatedStatement statement(Tokens tokens)
    {
        TranslatedStatement result;
        m_readsCatalogue = false;
        const SqlToken first = tokens.first();
        if (first.is("use")) {
            if (tokens.size() != 2 || !isName(tokens[1]))
                refuse(QStringLiteral("USE without one database name"));
            result.kind = TranslatedStatement::NoOp;
            result.useDatabase = tokens[1].nameValue();
            return result;
        }
        if (first.is("set") && tokens.size() >= 3) {
            static const QStringList options = {QStringLiteral("nocount"), QStringLiteral("ansi_nulls"),
                                                QStringLiteral("ansi_warnings"), QStringLiteral("quoted_identifier"),
                                                QStringLiteral("arithabort"), QStringLiteral("xact_abort"),
                                                QStringLiteral("ansi_padding")};
            if (options.contains(tokens[1].text.toLower())) {
                result.kind = TranslatedStatement::NoOp;
                return result;
            }
            refuse(QStringLiteral("SET %1").arg(tokens[1].text));
        }
        for (const char *flow : {"if", "begin", "while", "declare", "goto", "return", "print", "raiserror"}) {
            if (first.is(flow))
                refuse(QStringLiteral("the T-SQL batch statement %1").arg(first.text.toUpper()));
        }
        if (first.is("exec") || first.is("execute"))
            return procedureCall(tokens.mid(1));
        if (first.objectName && (tokens.size() == 1 || !tokens[1].isSymbol("(")))
            return procedureCall(tokens);

        if (first.is("delete") && tokens.size() > 1 && isName(tokens[1]) && !tokens[1].is("from"))
            tokens.insert(1, word(QStringLiteral("FROM")));
        if (first.is("insert") && tokens.size() > 1 && isName(tokens[1]) && !tokens[1].is("into"))
            tokens.insert(1, word(QStringLiteral("INTO")));

        checkClauses(tokens);
        m_t = std::move(tokens);
        matchParentheses();
        m_scopes.clear();
        m_depth = 0;
        m_queries = 0;
        m_resultNamed = false;
        m_unnamedColumns.clear();
        m_resultTyped = false;
        m_resultValues.clear();
        const Tokens out = body();

        result.kind = TranslatedStatement::Sql;
        result.readsCatalogue = m_readsCatalogue || readsCatalogue(out);
        result.returnsRows = first.is("select") || first.is("with") || first.is("values") || first.is("pragma")
                             || std::any_of(m_t.cbegin(), m_t.cend(), [](const SqlToken &t) { return t.is("returning"); });
        if (result.returnsRows && first.is("select"))
            result.unnamedColumns = m_unnamedColumns;
        if (result.returnsRows && (first.is("select") || first.is("with")))
            result.resultValues = m_resultValues;
        emitText(out, result);
        return result;
    }

    static bool readsCatalogue(const Tokens &tokens)
    {
        return std::any_of(tokens.cbegin(), tokens.cend(), [](const SqlToken &t) {
            return t.kind == SqlToken::QuotedName
                   && (t.text.startsWith(QLatin1String("\"information_schema.")) || t.text.startsWith(QLatin1String("\"sys.")));
        });
    }

    /// Statement shapes of T-SQL that SQLite would read differently.
    static void checkClauses(const Tokens &tokens)
    {
        const SqlToken &first = tokens.first();
        int depth = 0;
        int froms = 0;
        bool sawFrom = false;
        for (const SqlToken &token : tokens) {
            if (token.isSymbol("("))
                ++depth;
            else if (token.isSymbol(")"))
                --depth;
            if (depth != 0)
                continue;
            if (token.is("from")) {
                ++froms;
                sawFrom = true;
            }
            if (first.is("select") && token.is("into") && !sawFrom)
                refuse(QStringLiteral("SELECT ... INTO"));
        }
        if (first.is("update") && froms > 0)
            refuse(QStringLiteral("UPDATE ... FROM"));
        if (first.is("delete") && froms > 1)
            refuse(QStringLiteral("DELETE ... FROM with a second FROM"));
        if ((first.is("update") || first.is("delete")) && tokens.size() > 1 && tokens[1].is("top"))
            refuse(QStringLiteral("%1 TOP").arg(first.text.toUpper()));
    }

    TranslatedStatement procedureCall(const Tokens &tokens)
    {
        if (tokens.isEmpty() || !isName(tokens[0]))
            refuse(QStringLiteral("EXEC without a procedure name"));
        if (tokens.size() > 1 && tokens[1].isSymbol("="))
            refuse(QStringLiteral("EXEC with a return value"));
        TranslatedStatement result;
        result.kind = TranslatedStatement::Procedure;
        // Kept as T-SQL writes it ("STATION..Nurse_X"), for the runner and its messages.
        result.procedure = tokens[0].nameValue();
        if (tokens[0].objectName)
            result.procedure.replace(result.procedure.indexOf(u'.'), 1, QStringLiteral(".."));
        result.returnsRows = true;
        qsizetype i = 1;
        while (i < tokens.size()) {
            ProcedureArgument argument;
            const SqlToken &token = tokens[i];
            bool negative = false;
            qsizetype at = i;
            if (token.isSymbol("-")) {
                negative = true;
                ++at;
            }
            if (at >= tokens.size())
                refuse(QStringLiteral("an incomplete EXEC argument list"));
            const SqlToken &value = tokens[at];
            if (value.kind == SqlToken::Variable)
                refuse(QStringLiteral("named EXEC arguments (%1)").arg(value.text));
            if (value.kind == SqlToken::Placeholder && !negative) {
                argument.parameter = value.parameter;
            } else if (value.kind == SqlToken::String && !negative) {
                argument.literal = value.stringValue();
            } else if (value.kind == SqlToken::Number) {
                const QString text = negative ? u'-' + value.text : value.text;
                bool whole = false;
                const qlonglong integer = text.toLongLong(&whole);
                argument.literal = whole ? QVariant(integer) : QVariant(text.toDouble());
            } else if (value.is("null") && !negative) {
                argument.literal = QVariant();
            } else if (value.kind == SqlToken::Word && !negative) {
                // T-SQL takes a bare word as a text argument.
                argument.literal = value.text;
            } else {
                refuse(QStringLiteral("the EXEC argument %1").arg(value.text));
            }
            result.arguments << argument;
            i = at + 1;
            if (i < tokens.size()) {
                if (!tokens[i].isSymbol(","))
                    refuse(QStringLiteral("the EXEC argument list near %1").arg(tokens[i].text));
                ++i;
            }
        }
        return result;
    }

public:
    static void emitText(const Tokens &tokens, TranslatedStatement &result)
    {
        QString text;
        for (const SqlToken &token : tokens) {
            if (token.spaceBefore && !text.isEmpty())
                text += u' ';
            if (token.kind == SqlToken::Placeholder) {
                text += u'?';
                result.parameters << token.parameter;
            } else {
                text += token.text;
            }
        }
        result.text = text;
    }

private:
    Tokens m_t;               ///< the statement being translated
    QList<qsizetype> m_match; ///< for each parenthesis, the index of its partner
    QList<QList<ScopeTable>> m_scopes; ///< the tables of each SELECT level, innermost last
    int m_depth = 0;
    int m_queries = 0; ///< SELECTs open around the current token (1 at the top)
    bool m_resultNamed = false;   ///< the statement's first SELECT has been read
    QList<int> m_unnamedColumns;  ///< of that SELECT: the items without a name
    bool m_resultTyped = false;   ///< the statement's own query has been read
    QList<ResultValue> m_resultValues; ///< what its columns answer on the server
    /// INSERT ... SELECT: the table and columns that the items of the
    /// SELECTs at level m_storeQueries are written to.
    const SchemaTable *m_storeSchema = nullptr;
    QStringList m_storeColumns;
    int m_storeQueries = 0;
    QVariantList m_extraValues;
    bool m_readsCatalogue = false;
    TableDeclarations *m_declarations = nullptr;
    QHash<QString, SchemaTable> m_created; ///< tables an earlier statement of the text creates
    bool m_dependsOnDatabase = false;
};

} // namespace

QVariantList TranslatedStatement::bind(const QVariantList &values) const
{
    QVariantList bound;
    bound.reserve(parameters.size());
    for (int index : parameters) {
        if (index < 0)
            bound << extraValues.value(-1 - index);
        else
            bound << values.value(index);
    }
    return bound;
}

namespace {

/// Translations by text, bounded in bytes: two generations, the older
/// dropped whole when the newer fills half the budget; a text found in the
/// older one moves to the newer. A statement too large to be worth keeping
/// is translated each time.
class TranslationCache
{
public:
    static constexpr qint64 kBudget = 8 * 1024 * 1024;

    /// The translation of a text; one that a database's own declarations
    /// decided serves only while `generation` still names them.
    std::optional<QList<TranslatedStatement>> find(const QString &tsql, TableDeclarations *declarations)
    {
        QMutexLocker lock(&m_mutex);
        auto serves = [&](const Entry &entry) {
            return entry.generation == 0 || (declarations && entry.generation == declarations->generation());
        };
        if (const auto found = m_current.constFind(tsql); found != m_current.constEnd())
            return serves(*found) ? std::optional(found->statements) : std::nullopt;
        const auto old = m_previous.find(tsql);
        if (old == m_previous.end() || !serves(*old))
            return std::nullopt;
        Entry entry = *old;
        m_previous.erase(old);
        m_previousBytes -= entry.bytes;
        insertLocked(tsql, entry);
        return entry.statements;
    }

    void insert(const QString &tsql, const QList<TranslatedStatement> &statements, quint64 generation)
    {
        qint64 bytes = 64 + tsql.size() * 2;
        for (const TranslatedStatement &statement : statements)
            bytes += 128 + statement.text.size() * 2 + statement.parameters.size() * 4 + statement.procedure.size() * 2
                     + statement.arguments.size() * 32 + statement.extraValues.size() * 32
                     + (statement.unnamedColumns.size() + statement.resultValues.size()) * 4;
        if (bytes > kBudget / 8)
            return;
        QMutexLocker lock(&m_mutex);
        insertLocked(tsql, Entry{statements, bytes, generation});
    }

    TranslationCacheStats stats()
    {
        QMutexLocker lock(&m_mutex);
        return {m_currentBytes + m_previousBytes, m_current.size() + m_previous.size()};
    }

private:
    struct Entry
    {
        QList<TranslatedStatement> statements;
        qint64 bytes = 0;
        quint64 generation = 0; ///< 0: the shipped declarations decided it
    };

    void insertLocked(const QString &tsql, const Entry &entry)
    {
        if (const auto found = m_current.find(tsql); found != m_current.end()) {
            // A newer generation of a database's declarations replaces the older.
            m_currentBytes += entry.bytes - found->bytes;
            *found = entry;
            return;
        }
        if (m_currentBytes + entry.bytes > kBudget / 2) {
            m_previous = std::move(m_current);
            m_previousBytes = m_currentBytes;
            m_current.clear();
            m_currentBytes = 0;
        }
        m_current.insert(tsql, entry);
        m_currentBytes += entry.bytes;
    }

    QMutex m_mutex;
    QHash<QString, Entry> m_current;
    QHash<QString, Entry> m_previous;
    qint64 m_currentBytes = 0;
    qint64 m_previousBytes = 0;
};

TranslationCache &translationCache()
{
    static TranslationCache cache;
    return cache;
}

} // namespace

QList<TranslatedStatement> translateTsql(const QString &tsql, TableDeclarations *declarations)
{
    if (auto cached = translationCache().find(tsql, declarations))
        return std::move(*cached);
    Translator translator(declarations);
    QList<TranslatedStatement> statements = translator.run(tsql);
    translationCache().insert(tsql, statements, translator.dependsOnDatabase() ? declarations->generation() : 0);
    return statements;
}

TranslationCacheStats translationCacheStats()
{
    return translationCache().stats();
}

QList<TranslatedStatement> prepareSqlite(const QString &sqliteText)
{
    QList<TranslatedStatement> statements;
    for (const QString &text : splitSqlStatements(sqliteText)) {
        const QList<SqlToken> tokens = significantTokens(text);
        TranslatedStatement statement;
        Translator::emitText(tokens, statement);
        const SqlToken &first = tokens.first();
        statement.returnsRows = first.is("select") || first.is("with") || first.is("values") || first.is("pragma")
                                || std::any_of(tokens.cbegin(), tokens.cend(), [](const SqlToken &t) { return t.is("returning"); });
        statements << statement;
    }
    return statements;
}

QString normalizeObjectName(const QString &name, const QString &defaultDatabase)
{
    QList<SqlToken> tokens;
    try {
        tokens = significantTokens(name);
    } catch (const DbError &) {
        // Text that does not even read as SQL names no procedure.
        return {};
    }
    auto isPart = [](const SqlToken &t) { return t.kind == SqlToken::Word || t.kind == SqlToken::QuotedName; };
    if (tokens.size() == 1 && isPart(tokens[0])) {
        const QString value = tokens[0].nameValue();
        // An already translated "DB.obj".
        const qsizetype dot = value.indexOf(u'.');
        if (tokens[0].kind == SqlToken::QuotedName && dot > 0)
            return value.left(dot).toUpper() + value.mid(dot);
        if (defaultDatabase.isEmpty())
            return {};
        return defaultDatabase.toUpper() + u'.' + value;
    }
    if (tokens.size() == 4 && isPart(tokens[0]) && tokens[1].isSymbol(".") && tokens[2].isSymbol(".") && isPart(tokens[3]))
        return tokens[0].nameValue().toUpper() + u'.' + tokens[3].nameValue();
    if (tokens.size() == 5 && isPart(tokens[0]) && tokens[1].isSymbol(".") && isPart(tokens[2]) && tokens[3].isSymbol(".")
        && isPart(tokens[4]))
        return tokens[0].nameValue().toUpper() + u'.' + tokens[4].nameValue();
    return {};
}

QString sqliteTableName(const QString &tsqlName)
{
    const QString normalized = normalizeObjectName(tsqlName);
    if (normalized.isEmpty())
        throw DbError(QStringLiteral("Not a table name: %1").arg(tsqlName), kTranslatorSource);
    return quoteSqlName(normalized);
}

} // namespace db
