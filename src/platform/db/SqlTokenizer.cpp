#include "platform/db/SqlTokenizer.h"

#include "platform/db/DbError.h"

#include <QHash>

#include <algorithm>

namespace db {

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

[[noreturn]] void unterminated(const char *what, const QString &text, qsizetype at)
{
    throw DbError(QStringLiteral("Unterminated %1 in SQL text at position %2: %3")
                      .arg(QLatin1String(what)).arg(at + 1).arg(text.mid(at, 40)),
                  QStringLiteral("SQL tokenizer"));
}

} // namespace

bool SqlToken::is(const char *word) const
{
    return kind == Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool SqlToken::isSymbol(const char *symbol) const
{
    return kind == Symbol && text == QLatin1String(symbol);
}

QString SqlToken::stringValue() const
{
    QString body = text;
    if (body.startsWith(u'N') || body.startsWith(u'n'))
        body.remove(0, 1);
    body = body.mid(1, body.size() - 2);
    body.replace(QStringLiteral("''"), QStringLiteral("'"));
    return body;
}

QString SqlToken::nameValue() const
{
    if (text.startsWith(u'[')) {
        QString body = text.mid(1, text.size() - 2);
        return body.replace(QStringLiteral("]]"), QStringLiteral("]"));
    }
    if (text.startsWith(u'"')) {
        QString body = text.mid(1, text.size() - 2);
        return body.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    return text;
}

QList<SqlToken> tokenizeSql(const QString &text)
{
    // A NUL would end the text where SQLite reads it: what follows would be
    // dropped without a word.
    if (const qsizetype nul = text.indexOf(QChar(u'\0')); nul >= 0)
        throw DbError(QStringLiteral("The SQL text holds a NUL character at position %1.").arg(nul + 1),
                      QStringLiteral("SQL tokenizer"));
    QList<SqlToken> tokens;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int parameters = 0; // highest placeholder number given so far
    QHash<QString, int> namedNumbers;
    auto push = [&](SqlToken::Kind kind, qsizetype from, qsizetype to) {
        SqlToken token;
        token.kind = kind;
        token.text = text.mid(from, to - from);
        tokens.append(token);
    };
    // Finds the end of a quoted run that doubles its closing character.
    auto quoted = [&](qsizetype from, QChar close, const char *what) {
        qsizetype j = from + 1;
        while (true) {
            if (j >= n)
                unterminated(what, text, from);
            if (text.at(j) == close) {
                if (j + 1 < n && text.at(j + 1) == close) {
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
    };

    while (i < n) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        if (c.isSpace()) {
            qsizetype j = i;
            while (j < n && text.at(j).isSpace())
                ++j;
            push(SqlToken::Space, i, j);
            i = j;
        } else if (c == u'-' && next == u'-') {
            qsizetype j = i;
            while (j < n && text.at(j) != u'\n')
                ++j;
            push(SqlToken::Comment, i, j);
            i = j;
        } else if (c == u'/' && next == u'*') {
            // T-SQL block comments nest.
            int depth = 0;
            qsizetype j = i;
            do {
                if (j + 1 >= n)
                    unterminated("comment", text, i);
                if (text.at(j) == u'/' && text.at(j + 1) == u'*') {
                    ++depth;
                    j += 2;
                } else if (text.at(j) == u'*' && text.at(j + 1) == u'/') {
                    --depth;
                    j += 2;
                } else {
                    ++j;
                }
            } while (depth > 0);
            push(SqlToken::Comment, i, j);
            i = j;
        } else if (c == u'\'') {
            const qsizetype j = quoted(i, u'\'', "string literal");
            push(SqlToken::String, i, j);
            i = j;
        } else if ((c == u'N' || c == u'n') && next == u'\'') {
            const qsizetype j = quoted(i + 1, u'\'', "string literal");
            push(SqlToken::String, i, j);
            i = j;
        } else if (c == u'"') {
            const qsizetype j = quoted(i, u'"', "quoted name");
            push(SqlToken::QuotedName, i, j);
            i = j;
        } else if (c == u'[') {
            const qsizetype j = quoted(i, u']', "bracketed name");
            push(SqlToken::QuotedName, i, j);
            i = j;
        } else if (isWordStart(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(text.at(j)))
                ++j;
            push(SqlToken::Word, i, j);
            i = j;
        } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
            qsizetype j = i;
            while (j < n && text.at(j).isDigit())
                ++j;
            if (j < n && text.at(j) == u'.') {
                ++j;
                while (j < n && text.at(j).isDigit())
                    ++j;
            }
            if (j < n && (text.at(j) == u'e' || text.at(j) == u'E')) {
                qsizetype k = j + 1;
                if (k < n && (text.at(k) == u'+' || text.at(k) == u'-'))
                    ++k;
                if (k < n && text.at(k).isDigit()) {
                    while (k < n && text.at(k).isDigit())
                        ++k;
                    j = k;
                }
            }
            push(SqlToken::Number, i, j);
            i = j;
        } else if (c == u'?') {
            // Numbered as SQLite numbers them: ?N is value N, a bare ? the one
            // after the highest number seen so far.
            qsizetype j = i + 1;
            while (j < n && text.at(j).isDigit())
                ++j;
            push(SqlToken::Placeholder, i, j);
            const int number = j > i + 1 ? text.mid(i + 1, j - i - 1).toInt() : parameters + 1;
            if (number < 1 || number > 999)
                throw DbError(QStringLiteral("Invalid placeholder %1 in SQL text").arg(tokens.last().text),
                              QStringLiteral("SQL tokenizer"));
            tokens.last().parameter = number - 1;
            parameters = std::max(parameters, number);
            i = j;
        } else if (c == u':' && isWordStart(next)) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(text.at(j)))
                ++j;
            push(SqlToken::Placeholder, i, j);
            const QString name = tokens.last().text;
            const auto known = namedNumbers.constFind(name);
            if (known != namedNumbers.constEnd()) {
                tokens.last().parameter = *known - 1;
            } else {
                namedNumbers.insert(name, ++parameters);
                tokens.last().parameter = parameters - 1;
            }
            i = j;
        } else if (c == u'@') {
            qsizetype j = i + 1;
            while (j < n && (text.at(j) == u'@' || isWordChar(text.at(j))))
                ++j;
            push(SqlToken::Variable, i, j);
            i = j;
        } else if (c == u'#') {
            qsizetype j = i + 1;
            while (j < n && isWordChar(text.at(j)))
                ++j;
            push(SqlToken::TempName, i, j);
            i = j;
        } else {
            static const char *const twoChar[] = {"<>", "<=", ">=", "!=", "!<", "!>", "||", "==", "<<", ">>"};
            qsizetype length = 1;
            for (const char *symbol : twoChar) {
                if (c == QLatin1Char(symbol[0]) && next == QLatin1Char(symbol[1])) {
                    length = 2;
                    break;
                }
            }
            push(SqlToken::Symbol, i, i + length);
            i += length;
        }
    }
    return tokens;
}

QList<SqlToken> significantTokens(const QString &text)
{
    QList<SqlToken> result;
    bool space = false;
    for (SqlToken &token : tokenizeSql(text)) {
        if (!token.isSignificant()) {
            space = true;
            continue;
        }
        token.spaceBefore = space;
        space = false;
        result.append(std::move(token));
    }
    return result;
}

QStringList splitSqlStatements(const QString &text)
{
    QStringList statements;
    QString current;
    bool significant = false;
    // A trigger body holds semicolons of its own; it ends at END followed by ";".
    int words = 0;
    bool trigger = false;
    bool afterEnd = false;
    auto finish = [&] {
        if (significant)
            statements << current.trimmed();
        current.clear();
        significant = false;
        words = 0;
        trigger = false;
        afterEnd = false;
    };
    for (const SqlToken &token : tokenizeSql(text)) {
        if (token.isSymbol(";") && (!trigger || afterEnd)) {
            finish();
            continue;
        }
        current += token.text;
        if (!token.isSignificant())
            continue;
        significant = true;
        if (words < 3 && token.kind == SqlToken::Word) {
            if (token.is("TRIGGER"))
                trigger = true;
            ++words;
        }
        afterEnd = token.is("END");
    }
    finish();
    return statements;
}

QString joinSqlTokens(const QList<SqlToken> &tokens)
{
    QString text;
    for (const SqlToken &token : tokens) {
        if (token.spaceBefore && !text.isEmpty())
            text += u' ';
        text += token.text;
    }
    return text;
}

QString quoteSqlString(const QString &value)
{
    QString body = value;
    return u'\'' + body.replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString quoteSqlName(const QString &name)
{
    QString body = name;
    return u'"' + body.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace db
