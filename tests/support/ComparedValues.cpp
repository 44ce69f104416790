#include "support/ComparedValues.h"

#include "platform/db/SqlTokenizer.h"
#include "platform/db/StatementHook.h"

#include <gtest/gtest.h>

namespace testsupport {

namespace {

/// The significant tokens of a T-SQL text, read as the server reads them:
/// literals, quoted names and comments passed over whole, and no bound on
/// the number of placeholders (the tokenizer of the stand-in keeps SQLite's
/// 999, the server takes 2,100).
QList<db::SqlToken> tokensOf(const QString &text)
{
    QList<db::SqlToken> tokens;
    const qsizetype n = text.size();
    const auto push = [&](db::SqlToken::Kind kind, qsizetype from, qsizetype to) {
        db::SqlToken token;
        token.kind = kind;
        token.text = text.mid(from, to - from);
        tokens << token;
    };
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#'; };
    for (qsizetype i = 0; i < n;) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && next == u'-') {
            while (i < n && text.at(i) != u'\n')
                ++i;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'\'' || ((c == u'N' || c == u'n') && next == u'\'')) {
            qsizetype j = c == u'\'' ? i + 1 : i + 2;
            while (j < n) {
                if (text.at(j) == u'\'' && j + 1 < n && text.at(j + 1) == u'\'')
                    j += 2;
                else if (text.at(j) == u'\'')
                    break;
                else
                    ++j;
            }
            push(db::SqlToken::String, i, std::min(j + 1, n));
            i = j + 1;
        } else if (c == u'"' || c == u'[') {
            const QChar close = c == u'"' ? u'"' : u']';
            const qsizetype end = text.indexOf(close, i + 1);
            push(db::SqlToken::QuotedName, i, end < 0 ? n : end + 1);
            i = end < 0 ? n : end + 1;
        } else if (c == u'?') {
            push(db::SqlToken::Placeholder, i, i + 1);
            ++i;
        } else if (c == u'@') {
            qsizetype j = i + 1;
            while (j < n && (isWordChar(text.at(j)) || text.at(j) == u'@'))
                ++j;
            push(db::SqlToken::Variable, i, j);
            i = j;
        } else if (isWordChar(c)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(text.at(j)))
                ++j;
            push(c.isDigit() ? db::SqlToken::Number : db::SqlToken::Word, i, j);
            i = j;
        } else {
            static const QStringList pairs{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="), QStringLiteral(">="),
                                           QStringLiteral("!<"), QStringLiteral("!>")};
            const qsizetype length = pairs.contains(text.mid(i, 2)) ? 2 : 1;
            push(db::SqlToken::Symbol, i, i + length);
            i += length;
        }
    }
    return tokens;
}

bool isComparison(const db::SqlToken &token)
{
    static const char *const operators[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>"};
    if (token.kind != db::SqlToken::Symbol)
        return false;
    for (const char *op : operators) {
        if (token.isSymbol(op))
            return true;
    }
    return false;
}

/// What one level of parentheses is, as far as its values go.
struct Level
{
    bool inList = false;        ///< IN ( ... )
    bool derivedValues = false; ///< ( VALUES ( ... ), ... ) in a FROM
    bool valuesRow = false;     ///< a row of such a VALUES
    bool assigning = false;     ///< the SET list of an UPDATE
    bool calling = false;       ///< EXEC name ...
    bool between = false;       ///< BETWEEN seen, its AND not yet
    bool grouping = false;      ///< GROUP BY ...
};

} // namespace

QList<bool> comparedPlaceholders(const QString &tsql)
{
    const QList<db::SqlToken> tokens = tokensOf(tsql);
    QList<bool> compared;
    QList<Level> levels{Level{}};
    bool updating = false;
    const auto token = [&](qsizetype k) -> const db::SqlToken & {
        static const db::SqlToken none;
        return k >= 0 && k < tokens.size() ? tokens[k] : none;
    };
    for (qsizetype k = 0; k < tokens.size(); ++k) {
        const db::SqlToken &t = tokens[k];
        Level &level = levels.last();
        if (t.isSymbol("(")) {
            Level inner;
            inner.inList = token(k - 1).is("in");
            inner.derivedValues = token(k + 1).is("values");
            inner.valuesRow = level.derivedValues;
            levels << inner;
            continue;
        }
        if (t.isSymbol(")")) {
            if (levels.size() > 1)
                levels.removeLast();
            continue;
        }
        if (t.isSymbol(";")) {
            levels = {Level{}};
            updating = false;
            continue;
        }
        if (t.kind == db::SqlToken::Word) {
            if (t.is("update"))
                updating = true;
            else if ((t.is("set") && updating) || t.is("declare"))
                level.assigning = true;
            else if (t.is("where") || t.is("from") || t.is("output"))
                level.assigning = false, updating = false, level.grouping = false;
            else if (t.is("exec") || t.is("execute"))
                level.calling = true;
            else if (t.is("between"))
                level.between = true;
            else if (t.is("by") && token(k - 1).is("group"))
                level.grouping = true;
            else if (t.is("having") || t.is("order") || t.is("union") || t.is("except") || t.is("intersect"))
                level.grouping = false;
            else if (t.is("if") || t.is("select") || t.is("insert") || t.is("delete") || t.is("throw") || t.is("begin"))
                level.calling = false;
            continue;
        }
        if (t.kind != db::SqlToken::Placeholder)
            continue;
        const db::SqlToken &before = token(k - 1);
        const db::SqlToken &after = token(k + 1);
        bool isCompared = false;
        if (level.calling) {
            isCompared = false;
        } else if (level.inList || level.valuesRow || level.grouping) {
            isCompared = true;
        } else if (before.is("like") || before.is("between") || before.is("when") || (before.is("and") && level.between)) {
            isCompared = true;
            if (before.is("and"))
                level.between = false;
        } else if (isComparison(before)) {
            // "SET x = ?" and "@x = ?" assign.
            isCompared = !(level.assigning && before.isSymbol("=")) && token(k - 2).kind != db::SqlToken::Variable;
        } else if (isComparison(after) || after.is("like")) {
            isCompared = true;
        }
        compared << isCompared;
    }
    return compared;
}

bool bindsAsLongType(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().size() >= 127;
    case QMetaType::QByteArray:
        return true;
    default:
        return false;
    }
}

bool isStampWithMilliseconds(const QVariant &value)
{
    return value.typeId() == QMetaType::QDateTime && !value.isNull() && value.toDateTime().time().msec() != 0;
}

std::optional<QString> valueComparedOtherThanStored(const QString &tsql, const QVariantList &values)
{
    bool any = false;
    for (const QVariant &value : values)
        any = any || bindsAsLongType(value) || isStampWithMilliseconds(value);
    if (!any)
        return std::nullopt;
    const QList<bool> compared = comparedPlaceholders(tsql);
    for (qsizetype i = 0; i < values.size() && i < compared.size(); ++i) {
        if (compared.at(i) && isStampWithMilliseconds(values.at(i)))
            return QStringLiteral("Value %1 of %2 (a date with milliseconds, %3) is compared by the server, and the driver binds it "
                                  "as a timestamp (datetime2), which differs from a stored datetime for most milliseconds:\n%4")
                .arg(i + 1)
                .arg(values.size())
                .arg(values.at(i).toDateTime().toString(Qt::ISODateWithMs))
                .arg(tsql);
        if (compared.at(i) && bindsAsLongType(values.at(i)))
            return QStringLiteral("Value %1 of %2 (%3, %4 long) is compared by the server, and the driver binds it as a long type "
                                  "(text, ntext or image), which the server cannot compare:\n%5")
                .arg(i + 1)
                .arg(values.size())
                .arg(QString::fromLatin1(values.at(i).typeName()))
                .arg(values.at(i).typeId() == QMetaType::QString ? values.at(i).toString().size() : values.at(i).toByteArray().size())
                .arg(tsql);
    }
    return std::nullopt;
}

void failValuesComparedOtherThanStored()
{
    db::setStatementRule([](const QString &tsql, const QVariantList &values) {
        if (const std::optional<QString> fault = valueComparedOtherThanStored(tsql, values))
            ADD_FAILURE() << fault->toStdString();
    });
}

} // namespace testsupport
