#pragma once

#include <QList>
#include <QString>

namespace db {

/// One lexical piece of an SQL text. The tokenizer understands both the
/// T-SQL that the program writes and the SQLite SQL of the stand-in files:
/// string literals ('it''s', N'...'), quoted identifiers ("x", [x]),
/// comments (-- and nested /* */), placeholders (?, ?N, :name) and the
/// T-SQL variables (@x, @@x) and temporary-table names (#x).
struct SqlToken
{
    enum Kind {
        Space,       ///< blanks and line breaks
        Comment,     ///< -- ... or /* ... */
        String,      ///< '...' (text() keeps the quotes; an N prefix is kept too)
        QuotedName,  ///< "..." or [...]
        Word,        ///< identifier or keyword
        Number,      ///< 12, 1.5, .5, 1e3
        Placeholder, ///< ?, ?N or :name
        Variable,    ///< @x or @@x (T-SQL only)
        TempName,    ///< #x or ##x (T-SQL only)
        Symbol,      ///< operators and punctuation: ( ) , . ; = <> <= >= != || + - * / % ...
    };

    Kind kind = Space;
    QString text;
    /// Index of a placeholder among the placeholders of the original text
    /// (0-based, in order of appearance); -1 for every other token.
    int parameter = -1;
    /// A blank or comment stood before this token in the original text.
    bool spaceBefore = false;
    /// The token is an object name that the translator wrote as "DB.obj".
    bool objectName = false;

    bool isSignificant() const { return kind != Space && kind != Comment; }
    /// True for a Word equal to `word` without regard to case.
    bool is(const char *word) const;
    /// True for a Symbol whose text is `symbol`.
    bool isSymbol(const char *symbol) const;
    /// For a String token: the text it stands for (quotes removed, '' made ').
    QString stringValue() const;
    /// For a QuotedName token: the name without its quotes.
    QString nameValue() const;
};

} // namespace db

// A token moves as its bytes do (its text is a QString): lists of tokens grow
// without copying each one.
Q_DECLARE_TYPEINFO(db::SqlToken, Q_RELOCATABLE_TYPE);

namespace db {

/// Splits an SQL text into tokens. An unterminated literal, quoted name or
/// comment raises DbError naming it.
QList<SqlToken> tokenizeSql(const QString &text);

/// The significant tokens only, with spaceBefore set where blanks or
/// comments were dropped.
QList<SqlToken> significantTokens(const QString &text);

/// Splits a text of several statements at the semicolons outside literals,
/// names and comments; empty statements are dropped.
QStringList splitSqlStatements(const QString &text);

/// Joins tokens back into text, with one blank where one stood before.
QString joinSqlTokens(const QList<SqlToken> &tokens);

/// A name written as an SQL string literal, quotes doubled.
QString quoteSqlString(const QString &value);
/// A name written as an SQL quoted identifier, double quotes doubled.
QString quoteSqlName(const QString &name);

} // namespace db
