#include "platform/db/SqlTranslator.h"

#include "platform/db/DbError.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSysInfo>

#include <algorithm>

namespace db {

namespace {

using Tokens = QList<SqlToken>;

const QString kSource = QStringLiteral("SQL translator");

[[noreturn]] void refuse(const QString &construct)
{
    throw DbError(QStringLiteral("The stand-in database does not support %1.").arg(construct), kSource);
}

SqlToken symbol(const char *text, bool space = false)
{
    SqlToken token;
    token.kind = SqlToken::Symbol;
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
    token.text = QString::number(value);
    token.spaceBefore = space;
    return token;
}

bool isName(const SqlToken &token)
{
    return token.kind == SqlToken::Word || token.kind == SqlToken::QuotedName;
}

/// Index of the ")" that closes the "(" at `open`; raises for unbalanced text.
qsizetype closingParen(const Tokens &tokens, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < tokens.size(); ++i) {
        if (tokens[i].isSymbol("("))
            ++depth;
        else if (tokens[i].isSymbol(")") && --depth == 0)
            return i;
    }
    throw DbError(QStringLiteral("Unbalanced parentheses in SQL text"), kSource);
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

Tokens parenthesized(const Tokens &inner)
{
    Tokens result{symbol("(")};
    result += inner;
    result << symbol(")");
    return result;
}

Tokens call(const QString &function, const QList<Tokens> &arguments)
{
    Tokens result{word(function), symbol("(")};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            result << symbol(",");
        qsizetype first = result.size();
        result += arguments[i];
        if (first < result.size())
            result[first].spaceBefore = i > 0;
    }
    result << symbol(")");
    return result;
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

/// Words that end an operand of an additive chain.
bool isClauseWord(const SqlToken &token)
{
    static const QSet<QString> words = {
        QStringLiteral("select"), QStringLiteral("from"),   QStringLiteral("where"),  QStringLiteral("and"),
        QStringLiteral("or"),     QStringLiteral("not"),    QStringLiteral("as"),     QStringLiteral("then"),
        QStringLiteral("else"),   QStringLiteral("when"),   QStringLiteral("end"),    QStringLiteral("on"),
        QStringLiteral("set"),    QStringLiteral("values"), QStringLiteral("is"),     QStringLiteral("like"),
        QStringLiteral("in"),     QStringLiteral("between"), QStringLiteral("order"), QStringLiteral("by"),
        QStringLiteral("group"),  QStringLiteral("having"), QStringLiteral("union"),  QStringLiteral("all"),
        QStringLiteral("join"),   QStringLiteral("inner"),  QStringLiteral("left"),   QStringLiteral("right"),
        QStringLiteral("outer"),  QStringLiteral("cross"),  QStringLiteral("into"),   QStringLiteral("update"),
        QStringLiteral("delete"), QStringLiteral("insert"), QStringLiteral("distinct"), QStringLiteral("top"),
        QStringLiteral("limit"),  QStringLiteral("asc"),    QStringLiteral("desc"),   QStringLiteral("exists"),
        QStringLiteral("escape"), QStringLiteral("collate"), QStringLiteral("with"),  QStringLiteral("returning"),
        QStringLiteral("except"), QStringLiteral("intersect"), QStringLiteral("case"),
    };
    return token.kind == SqlToken::Word && words.contains(token.text.toLower());
}

bool isTableHint(const SqlToken &token)
{
    static const QSet<QString> hints = {
        QStringLiteral("nolock"),   QStringLiteral("readuncommitted"), QStringLiteral("rowlock"),
        QStringLiteral("updlock"),  QStringLiteral("holdlock"),        QStringLiteral("readpast"),
        QStringLiteral("tablock"),  QStringLiteral("tablockx"),        QStringLiteral("paglock"),
        QStringLiteral("readcommitted"), QStringLiteral("repeatableread"), QStringLiteral("serializable"),
        QStringLiteral("xlock"),    QStringLiteral("nowait"),
    };
    return token.kind == SqlToken::Word && hints.contains(token.text.toLower());
}

class Translator
{
public:
    QList<TranslatedStatement> run(const QString &tsql)
    {
        const Tokens tokens = names(significantTokens(tsql));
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
                    out += call(QStringLiteral("last_insert_rowid"), {});
                    out[out.size() - 3].spaceBefore = token.spaceBefore;
                    continue;
                }
                if (token.text.compare(QLatin1String("@@rowcount"), Qt::CaseInsensitive) == 0) {
                    out += call(QStringLiteral("changes"), {});
                    out[out.size() - 3].spaceBefore = token.spaceBefore;
                    continue;
                }
                refuse(QStringLiteral("the T-SQL variable %1").arg(token.text));
            }
            out << token;
        }
        return out;
    }

    /// Rewrites the function calls of the list, their arguments first.
    Tokens functions(const Tokens &in)
    {
        Tokens out;
        for (qsizetype i = 0; i < in.size(); ++i) {
            const SqlToken &token = in[i];
            const bool isCall = (token.kind == SqlToken::Word || token.objectName) && i + 1 < in.size()
                                && in[i + 1].isSymbol("(") && !(i > 0 && in[i - 1].isSymbol("."));
            if (!isCall) {
                out << token;
                continue;
            }
            const qsizetype close = closingParen(in, i + 1);
            QList<Tokens> arguments = splitArguments(in, i + 1, close);
            Tokens replacement;
            const QString name = token.text.toLower();
            if ((name == QLatin1String("getdate") || name == QLatin1String("getutcdate")) && close + 1 < in.size()
                && (in[close + 1].isSymbol("+") || in[close + 1].isSymbol("-")))
                refuse(QStringLiteral("date arithmetic %1() %2 n (write dateadd)").arg(token.text, in[close + 1].text));
            if (name == QLatin1String("cast")) {
                replacement = castCall(in, i + 1, close);
            } else {
                for (Tokens &argument : arguments)
                    argument = functions(argument);
                replacement = rewriteCall(token, arguments);
            }
            if (replacement.isEmpty()) {
                // Not ours: keep the call, with its arguments translated.
                out << token;
                Tokens rebuilt = call(QString(), arguments).mid(1);
                rebuilt.first().spaceBefore = in[i + 1].spaceBefore;
                out += rebuilt;
            } else {
                replacement.first().spaceBefore = token.spaceBefore;
                if (token.objectName && replacement.size() > 1)
                    replacement[1].spaceBefore = in[i + 1].spaceBefore;
                out += replacement;
            }
            i = close;
        }
        return out;
    }

    void expectArguments(const SqlToken &function, const QList<Tokens> &arguments, int min, int max)
    {
        if (arguments.size() < min || arguments.size() > max)
            refuse(QStringLiteral("%1() with %2 arguments").arg(function.text).arg(arguments.size()));
    }

    Tokens rewriteCall(const SqlToken &function, const QList<Tokens> &a)
    {
        const QString name = function.text.toLower();
        if (name == QLatin1String("getdate") || name == QLatin1String("getutcdate")) {
            expectArguments(function, a, 0, 0);
            QList<Tokens> arguments{{stringToken(QStringLiteral("now"))}};
            if (name == QLatin1String("getdate"))
                arguments << Tokens{stringToken(QStringLiteral("localtime"))};
            return call(QStringLiteral("datetime"), arguments);
        }
        if (name == QLatin1String("host_name")) {
            expectArguments(function, a, 0, 0);
            SqlToken value;
            value.kind = SqlToken::Placeholder;
            value.text = QStringLiteral("?");
            m_extraValues << QSysInfo::machineHostName();
            value.parameter = -int(m_extraValues.size());
            return {value};
        }
        if (name == QLatin1String("scope_identity")) {
            expectArguments(function, a, 0, 0);
            return call(QStringLiteral("last_insert_rowid"), {});
        }
        if (name == QLatin1String("isnull")) {
            expectArguments(function, a, 2, 2);
            return call(QStringLiteral("ifnull"), a);
        }
        if (name == QLatin1String("len")) {
            expectArguments(function, a, 1, 1);
            return call(QStringLiteral("length"), {call(QStringLiteral("rtrim"), a)});
        }
        if (name == QLatin1String("left")) {
            expectArguments(function, a, 2, 2);
            return call(QStringLiteral("substr"), {a[0], {number(1)}, a[1]});
        }
        if (name == QLatin1String("right")) {
            // substr(x, max(length(x) - (n) + 1, 1)): n = 0 gives '', n past the length all of x.
            expectArguments(function, a, 2, 2);
            Tokens start = call(QStringLiteral("length"), {a[0]});
            start << symbol("-") ;
            start += parenthesized(a[1]);
            start << symbol("+") << number(1);
            return call(QStringLiteral("substr"), {a[0], call(QStringLiteral("max"), {start, {number(1)}})});
        }
        if (name == QLatin1String("substring")) {
            expectArguments(function, a, 3, 3);
            return call(QStringLiteral("substr"), a);
        }
        if (name == QLatin1String("charindex")) {
            expectArguments(function, a, 2, 2);
            return call(QStringLiteral("instr"), {a[1], a[0]});
        }
        if (name == QLatin1String("convert")) {
            expectArguments(function, a, 2, 3);
            return conversion(a[0], a[1], a.size() == 3 ? a[2] : Tokens{});
        }
        if (name == QLatin1String("datepart")) {
            expectArguments(function, a, 2, 2);
            return call(QStringLiteral("ts_datepart"), {{dateUnit(a[0], function.text)}, a[1]});
        }
        if (name == QLatin1String("year") || name == QLatin1String("month") || name == QLatin1String("day")) {
            expectArguments(function, a, 1, 1);
            return call(QStringLiteral("ts_datepart"), {{stringToken(name)}, a[0]});
        }
        if (name == QLatin1String("datediff")) {
            expectArguments(function, a, 3, 3);
            return call(QStringLiteral("ts_datediff"), {{dateUnit(a[0], function.text)}, a[1], a[2]});
        }
        if (name == QLatin1String("dateadd")) {
            expectArguments(function, a, 3, 3);
            return call(QStringLiteral("ts_dateadd"), {{dateUnit(a[0], function.text)}, a[1], a[2]});
        }
        if (name == QLatin1String("format"))
            refuse(QStringLiteral("format()"));
        if (name == QLatin1String("round") && a.size() > 2)
            refuse(QStringLiteral("round() with a truncation argument"));
        if (function.objectName) {
            // A user function of a hospital database: "DB.fn"(...)
            Tokens result{function};
            result += call(QString(), a).mid(1);
            return result;
        }
        return {};
    }

    /// cast(x AS type)
    Tokens castCall(const Tokens &in, qsizetype open, qsizetype close)
    {
        int depth = 0;
        for (qsizetype k = open + 1; k < close; ++k) {
            if (in[k].isSymbol("("))
                ++depth;
            else if (in[k].isSymbol(")"))
                --depth;
            else if (depth == 0 && in[k].is("as")) {
                const Tokens value = functions(in.mid(open + 1, k - open - 1));
                const Tokens type = in.mid(k + 1, close - k - 1);
                return conversion(type, value, {});
            }
        }
        refuse(QStringLiteral("cast() without AS"));
    }

    Tokens conversion(const Tokens &type, const Tokens &value, const Tokens &style)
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
        auto castTo = [&](const char *sqliteType) {
            Tokens result{word(QStringLiteral("CAST")), symbol("(")};
            result += value;
            if (!value.isEmpty())
                result[2].spaceBefore = false;
            result << word(QStringLiteral("AS")) << word(QString::fromLatin1(sqliteType)) << symbol(")");
            return result;
        };
        static const QSet<QString> integers = {QStringLiteral("int"), QStringLiteral("integer"), QStringLiteral("bigint"),
                                               QStringLiteral("smallint"), QStringLiteral("tinyint"), QStringLiteral("bit")};
        static const QSet<QString> reals = {QStringLiteral("money"), QStringLiteral("smallmoney"), QStringLiteral("float"),
                                            QStringLiteral("real")};
        static const QSet<QString> texts = {QStringLiteral("varchar"), QStringLiteral("nvarchar"), QStringLiteral("char"),
                                            QStringLiteral("nchar"), QStringLiteral("text"), QStringLiteral("ntext")};
        static const QSet<QString> dates = {QStringLiteral("datetime"), QStringLiteral("smalldatetime"),
                                            QStringLiteral("datetime2")};
        if (integers.contains(base))
            return castTo("INTEGER");
        if (reals.contains(base))
            return castTo("REAL");
        if (base == QLatin1String("decimal") || base == QLatin1String("numeric")) {
            if (sizes.size() == 2)
                return call(QStringLiteral("round"), {castTo("REAL"), sizes[1]});
            return call(QStringLiteral("round"), {castTo("REAL"), {number(0)}});
        }
        if (texts.contains(base)) {
            const bool hasLength = sizes.size() == 1 && sizes[0].size() == 1 && sizes[0][0].kind == SqlToken::Number;
            if (!style.isEmpty()) {
                QList<Tokens> arguments{value, style};
                if (hasLength)
                    arguments << sizes[0];
                return call(QStringLiteral("ts_convert"), arguments);
            }
            if (hasLength)
                return call(QStringLiteral("substr"), {castTo("TEXT"), {number(1)}, sizes[0]});
            return castTo("TEXT");
        }
        if (dates.contains(base)) {
            QList<Tokens> arguments{value};
            if (!style.isEmpty())
                arguments << style;
            return call(QStringLiteral("ts_datetime"), arguments);
        }
        if (base == QLatin1String("date"))
            return call(QStringLiteral("ts_date"), {value});
        refuse(QStringLiteral("the conversion to %1").arg(type[0].text));
    }

    /// An additive chain (operands joined by + or -) with a string literal
    /// among its operands is a concatenation: its "+" become "||".
    void concatenations(Tokens &tokens, qsizetype begin, qsizetype end)
    {
        QList<qsizetype> pluses;
        bool literal = false;
        bool afterOperand = false;
        auto finish = [&] {
            if (literal) {
                for (qsizetype at : pluses)
                    tokens[at].text = QStringLiteral("||");
            }
            pluses.clear();
            literal = false;
            afterOperand = false;
        };
        for (qsizetype i = begin; i < end; ++i) {
            SqlToken &token = tokens[i];
            if (token.isSymbol("(")) {
                const qsizetype close = closingParen(tokens, i);
                const bool isCall = afterOperand && i > begin && tokens[i - 1].kind == SqlToken::Word;
                if (isCall) {
                    if (isTextCall(tokens, i - 1, close))
                        literal = true;
                } else if (close == i + 2 && tokens[i + 1].kind == SqlToken::String) {
                    literal = true; // a parenthesised literal
                }
                concatenations(tokens, i + 1, close);
                i = close;
                afterOperand = true;
                continue;
            }
            if (token.is("case")) {
                // CASE ... END is one operand; its own parts are chains of their own.
                int depth = 0;
                qsizetype k = i;
                for (; k < end; ++k) {
                    if (tokens[k].isSymbol("("))
                        k = closingParen(tokens, k);
                    else if (tokens[k].is("case"))
                        ++depth;
                    else if (tokens[k].is("end") && --depth == 0)
                        break;
                }
                if (k >= end)
                    refuse(QStringLiteral("CASE without END"));
                const bool wasOperand = afterOperand;
                if (wasOperand)
                    finish();
                concatenations(tokens, i + 1, k);
                i = k;
                afterOperand = true;
                continue;
            }
            if (token.isSymbol("+")) {
                pluses << i;
                afterOperand = false;
                continue;
            }
            if (token.isSymbol("-") || token.isSymbol("*") || token.isSymbol("/") || token.isSymbol("%")
                || token.isSymbol(".")) {
                afterOperand = false;
                continue;
            }
            const bool operand = !isClauseWord(token)
                                 && (token.kind == SqlToken::Word || token.kind == SqlToken::QuotedName
                                     || token.kind == SqlToken::String || token.kind == SqlToken::Number
                                     || token.kind == SqlToken::Placeholder);
            if (!operand) {
                finish();
                continue;
            }
            // Two operands in a row: the second is an alias, which ends the chain.
            if (afterOperand)
                finish();
            if (token.kind == SqlToken::String)
                literal = true;
            afterOperand = true;
        }
        finish();
    }

    /// A call whose result is text whatever its arguments: such an operand
    /// makes its chain a concatenation, as a string literal does.
    static bool isTextCall(const Tokens &tokens, qsizetype nameAt, qsizetype close)
    {
        static const QSet<QString> textFunctions = {QStringLiteral("rtrim"), QStringLiteral("ltrim"), QStringLiteral("trim"),
                                                    QStringLiteral("upper"), QStringLiteral("lower"), QStringLiteral("replace"),
                                                    QStringLiteral("substr"), QStringLiteral("ts_convert")};
        const QString name = tokens[nameAt].text.toLower();
        if (textFunctions.contains(name))
            return true;
        // CAST(x AS TEXT), and ifnull(x, 'text') (isnull with a text default).
        int depth = 0;
        for (qsizetype k = nameAt + 2; k < close; ++k) {
            if (tokens[k].isSymbol("("))
                ++depth;
            else if (tokens[k].isSymbol(")"))
                --depth;
            else if (depth == 0 && name == QLatin1String("cast") && tokens[k].is("as"))
                return k + 1 < close && tokens[k + 1].is("text");
            else if (depth == 0 && name == QLatin1String("ifnull") && tokens[k].kind == SqlToken::String)
                return true;
        }
        return false;
    }

    static bool isComparison(const SqlToken &token)
    {
        static const QSet<QString> operators = {QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                                QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                                QStringLiteral("!="), QStringLiteral("!<"), QStringLiteral("!>")};
        return token.kind == SqlToken::Symbol && operators.contains(token.text);
    }

    static bool endsOperand(const SqlToken &token)
    {
        return isClauseWord(token) || token.isSymbol(",") || token.isSymbol(";") || isComparison(token);
    }

    /// First token of the operand that ends just before `at`.
    static qsizetype operandBefore(const Tokens &tokens, qsizetype at)
    {
        int depth = 0;
        qsizetype k = at;
        for (; k > 0; --k) {
            const SqlToken &token = tokens[k - 1];
            if (token.isSymbol(")"))
                ++depth;
            else if (token.isSymbol("(") && depth-- == 0)
                break;
            else if (depth == 0 && endsOperand(token))
                break;
        }
        return k;
    }

    /// One past the last token of the operand that starts at `at`.
    static qsizetype operandAfter(const Tokens &tokens, qsizetype at)
    {
        int depth = 0;
        qsizetype k = at;
        for (; k < tokens.size(); ++k) {
            const SqlToken &token = tokens[k];
            if (token.isSymbol("("))
                ++depth;
            else if (token.isSymbol(")") && depth-- == 0)
                break;
            else if (depth == 0 && endsOperand(token))
                break;
        }
        return k;
    }

    /// The operand is one date value: getdate(), or a conversion to a date.
    static bool isDateOperand(const Tokens &tokens, qsizetype begin, qsizetype end)
    {
        if (end - begin < 3 || tokens[begin].kind != SqlToken::Word || !tokens[begin + 1].isSymbol("("))
            return false;
        const QString name = tokens[begin].text.toLower();
        if (name != QLatin1String("datetime") && name != QLatin1String("ts_datetime") && name != QLatin1String("ts_date")
            && name != QLatin1String("ts_dateadd"))
            return false;
        return closingParen(tokens, begin + 1) == end - 1;
    }

    /// The operand may be text: a literal, a bound value, a concatenation or
    /// a date written as text.
    static bool isTextOperand(const Tokens &tokens, qsizetype begin, qsizetype end)
    {
        for (qsizetype k = begin; k < end; ++k) {
            const SqlToken &token = tokens[k];
            if (token.kind == SqlToken::String || token.kind == SqlToken::Placeholder || token.isSymbol("||")
                || token.is("ts_convert"))
                return true;
        }
        return false;
    }

    /// The server compares a text with a date as a date (the text converts);
    /// SQLite would compare the two texts, and "08/14/2024 17:00:00" sorts
    /// before every stored "2024-..." date. Where one side of a comparison is
    /// a date value and the other may be text, the text side is read as a
    /// date: ts_datetime(...).
    void dateComparisons(Tokens &tokens)
    {
        for (qsizetype i = 1; i + 1 < tokens.size(); ++i) {
            if (!isComparison(tokens[i]))
                continue;
            const qsizetype leftBegin = operandBefore(tokens, i);
            const qsizetype rightEnd = operandAfter(tokens, i + 1);
            const bool leftDate = isDateOperand(tokens, leftBegin, i);
            const bool rightDate = isDateOperand(tokens, i + 1, rightEnd);
            qsizetype begin = -1;
            qsizetype end = -1;
            if (leftDate && !rightDate && isTextOperand(tokens, i + 1, rightEnd)) {
                begin = i + 1;
                end = rightEnd;
            } else if (rightDate && !leftDate && isTextOperand(tokens, leftBegin, i)) {
                begin = leftBegin;
                end = i;
            }
            if (begin < 0 || begin == end)
                continue;
            Tokens wrapped = call(QStringLiteral("ts_datetime"), {tokens.mid(begin, end - begin)});
            wrapped.first().spaceBefore = tokens[begin].spaceBefore;
            tokens = tokens.mid(0, begin) + wrapped + tokens.mid(end);
            if (begin > i)
                i = begin + wrapped.size() - 1;
            else
                i += wrapped.size() - (end - begin);
        }
    }

    /// SELECT TOP n -> ... LIMIT n, for every SELECT of the list.
    void tops(Tokens &tokens)
    {
        for (qsizetype i = 0; i < tokens.size(); ++i) {
            if (!tokens[i].is("select"))
                continue;
            qsizetype topAt = i + 1;
            if (topAt < tokens.size() && (tokens[topAt].is("distinct") || tokens[topAt].is("all")))
                ++topAt;
            if (topAt >= tokens.size() || !tokens[topAt].is("top"))
                continue;
            qsizetype countEnd = topAt + 2;
            Tokens count;
            if (countEnd > tokens.size())
                refuse(QStringLiteral("TOP without a number"));
            if (tokens[topAt + 1].isSymbol("(")) {
                const qsizetype close = closingParen(tokens, topAt + 1);
                count = tokens.mid(topAt + 1, close - topAt);
                countEnd = close + 1;
            } else if (tokens[topAt + 1].kind == SqlToken::Number || tokens[topAt + 1].kind == SqlToken::Placeholder) {
                count = {tokens[topAt + 1]};
            } else {
                refuse(QStringLiteral("TOP %1").arg(tokens[topAt + 1].text));
            }
            if (countEnd < tokens.size() && (tokens[countEnd].is("percent") || tokens[countEnd].is("with")))
                refuse(QStringLiteral("TOP ... %1").arg(tokens[countEnd].text.toUpper()));
            // Where this SELECT ends: the ")" that closes its level, the end,
            // or a UNION / EXCEPT / INTERSECT of its level.
            qsizetype end = countEnd;
            bool compound = false;
            for (int depth = 0; end < tokens.size(); ++end) {
                const SqlToken &token = tokens[end];
                if (token.isSymbol("(")) {
                    ++depth;
                } else if (token.isSymbol(")")) {
                    if (depth-- == 0)
                        break;
                } else if (depth == 0 && (token.is("union") || token.is("except") || token.is("intersect"))) {
                    compound = true;
                    break;
                }
            }
            Tokens limited = tokens.mid(i, topAt - i);
            limited += tokens.mid(countEnd, end - countEnd);
            limited << word(QStringLiteral("LIMIT"));
            count.first().spaceBefore = true;
            limited += count;
            if (compound) {
                // SQLite allows LIMIT only on the whole compound: keep the TOP on
                // this one SELECT through a sub-select.
                Tokens wrapped{word(QStringLiteral("SELECT")), symbol("*", true), word(QStringLiteral("FROM")),
                               symbol("(", true)};
                wrapped += limited;
                wrapped << symbol(")");
                limited = wrapped;
            }
            limited.first().spaceBefore = tokens[i].spaceBefore;
            tokens = tokens.mid(0, i) + limited + tokens.mid(end);
        }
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
        tokens = functions(tokens);
        concatenations(tokens, 0, tokens.size());
        dateComparisons(tokens);
        tops(tokens);

        result.kind = TranslatedStatement::Sql;
        result.readsCatalogue = m_readsCatalogue || readsCatalogue(tokens);
        result.returnsRows = first.is("select") || first.is("with") || first.is("values") || first.is("pragma")
                             || std::any_of(tokens.cbegin(), tokens.cend(), [](const SqlToken &t) { return t.is("returning"); });
        emitText(tokens, result);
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
    QVariantList m_extraValues;
    bool m_readsCatalogue = false;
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

QList<TranslatedStatement> translateTsql(const QString &tsql)
{
    static QMutex mutex;
    static QHash<QString, QList<TranslatedStatement>> cache;
    {
        QMutexLocker lock(&mutex);
        const auto found = cache.constFind(tsql);
        if (found != cache.constEnd())
            return *found;
    }
    QList<TranslatedStatement> statements = Translator().run(tsql);
    QMutexLocker lock(&mutex);
    if (cache.size() > 4000)
        cache.clear();
    cache.insert(tsql, statements);
    return statements;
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
        throw DbError(QStringLiteral("Not a table name: %1").arg(tsqlName), kSource);
    return quoteSqlName(normalized);
}

} // namespace db
