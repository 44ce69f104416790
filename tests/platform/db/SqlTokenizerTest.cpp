// How the tokenizer under the stand-in's translator reads an SQL text: the
// pieces, the numbers the placeholders get, what it refuses, and where it
// cuts a text of several statements.

#include "platform/db/DbError.h"
#include "platform/db/SqlTokenizer.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

using db::SqlToken;

/// The tokens as "kind:text", a placeholder with "#" and its index, a blank
/// run as "_": one line a reader compares at a glance.
QString render(const QList<SqlToken> &tokens)
{
    QStringList pieces;
    for (const SqlToken &token : tokens) {
        // The token's kind is the index into this string, so the letters must stand in the order
        // of SqlToken's enumerators. An enumerator added in the middle would shift the letters
        // after it and make the expected texts below wrong.
        static const char kinds[] = "_CLQWNPVTY";
        // The blank's own text is left out, so "\r\n " and a single space render alike.
        if (token.kind == SqlToken::Space) {
            pieces << QStringLiteral("_");
            continue;
        }
        QString piece = QLatin1Char(kinds[token.kind]) + QStringLiteral(":") + token.text;
        // The index is zero-based while SQL counts from one: ?3 renders as "P:?3#2". A token of
        // another kind that carried an index by mistake would show it here too.
        if (token.parameter >= 0)
            piece += QStringLiteral("#%1").arg(token.parameter);
        pieces << piece;
    }
    // The separator is not escaped. The operator || is therefore followed directly by it and reads
    // "Y:|||" in an expected text.
    return pieces.join(QLatin1Char('|'));
}

// Turns a refusal into a text that EXPECT_EQ can compare whole. If nothing is thrown, the marker
// comes back, so a missing refusal shows up as a mismatch instead of passing unnoticed.
QString describeFailure(const QString &text)
{
    try {
        db::tokenizeSql(text);
    } catch (const db::DbError &error) {
        return error.description();
    }
    return QStringLiteral("(accepted)");
}

} // namespace

// Compares the complete token list, blanks and comments included, so a token that gets lost, split
// or merged fails the case. Two cases rest on looking ahead: "1e x" gives the number 1 and the
// word e, as no digit follows the e, and IN'a' gives the word IN and a plain literal, as N is a
// prefix only when it stands alone.
TEST(SqlTokenizer, SplitsTextIntoItsPieces)
{
    const struct
    {
        const char *name;
        QString text;
        // For placeholders, a bare ? takes the number after the highest one so far, and a name
        // takes the next number at first sight and reuses it later. "? ?3 ? :a :b :a ?" is thus
        // numbered 1, 3, 4, 5, 6, 5, 7, which renders as #0, #2, #3, #4, #5, #4, #6.
        QString tokens;
    } cases[] = {
        {"words, symbols and blanks", QStringLiteral("select a,b\r\n from\tt"),
         QStringLiteral("W:select|_|W:a|Y:,|W:b|_|W:from|_|W:t")},
        {"a doubled quote stays inside the literal", QStringLiteral("x='it''s'+''"),
         QStringLiteral("W:x|Y:=|L:'it''s'|Y:+|L:''")},
        {"national literals, either case", QStringLiteral("N'caf\u00e9' n'x' IN'a'"),
         QStringLiteral("L:N'caf\u00e9'|_|L:n'x'|_|W:IN|L:'a'")},
        {"bracketed and quoted names double their closing mark", QStringLiteral("[a]]b].\"c\"\"d\""),
         QStringLiteral("Q:[a]]b]|Y:.|Q:\"c\"\"d\"")},
        {"a line comment ends at the line break, quotes and all", QStringLiteral("a -- it's ?\nb"),
         QStringLiteral("W:a|_|C:-- it's ?|_|W:b")},
        {"block comments nest", QStringLiteral("a/* x /* y */ z */b"), QStringLiteral("W:a|C:/* x /* y */ z */|W:b")},
        {"numbers", QStringLiteral("1 1.5 .5 1e3 1E-3 1.e5 1e x"),
         QStringLiteral("N:1|_|N:1.5|_|N:.5|_|N:1e3|_|N:1E-3|_|N:1.e5|_|N:1|W:e|_|W:x")},
        {"a column may hold $ and #", QStringLiteral("price$1 tb#x _id"), QStringLiteral("W:price$1|_|W:tb#x|_|W:_id")},
        {"variables and temporary tables", QStringLiteral("@x @@ROWCOUNT #tmp ##all"),
         QStringLiteral("V:@x|_|V:@@ROWCOUNT|_|T:#tmp|_|T:##all")},
        {"two-character operators", QStringLiteral("a<>b<=c>=d!=e||f==g"),
         QStringLiteral("W:a|Y:<>|W:b|Y:<=|W:c|Y:>=|W:d|Y:!=|W:e|Y:|||W:f|Y:==|W:g")},
        {"one-character operators are never joined", QStringLiteral("a=-1*(b%2)"),
         QStringLiteral("W:a|Y:=|Y:-|N:1|Y:*|Y:(|W:b|Y:%|N:2|Y:)")},
        {"placeholders numbered as SQLite numbers them", QStringLiteral("? ?3 ? :a :b :a ?"),
         QStringLiteral("P:?#0|_|P:?3#2|_|P:?#3|_|P::a#4|_|P::b#5|_|P::a#4|_|P:?#6")},
        {"a question mark in a literal, a name or a comment is no placeholder",
         QStringLiteral("'?' \"?\" /* ? */ ?"), QStringLiteral("L:'?'|_|Q:\"?\"|_|C:/* ? */|_|P:?#0")},
        {"a colon before no name is a symbol", QStringLiteral("a: :1"), QStringLiteral("W:a|Y::|_|Y::|N:1")},
        {"the last placeholder number there is", QStringLiteral("?999"), QStringLiteral("P:?999#998")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(render(db::tokenizeSql(c.text)), c.tokens);
    }
}

// Positions in the messages count from one. In "select 'abc" the quote has offset 7 and is
// reported at 8. With an N prefix the position and the quoted rest begin at the quote, not at the
// N, hence 9 for "select N'abc".
TEST(SqlTokenizer, RefusesWhatItCannotEndOrNumber)
{
    const struct
    {
        QString text;
        QString error;
    } cases[] = {
        {QStringLiteral("select 'abc"), QStringLiteral("Unterminated string literal in SQL text at position 8: 'abc")},
        {QStringLiteral("select N'abc"), QStringLiteral("Unterminated string literal in SQL text at position 9: 'abc")},
        {QStringLiteral("x = 'it''"), QStringLiteral("Unterminated string literal in SQL text at position 5: 'it''")},
        {QStringLiteral("select \"a"), QStringLiteral("Unterminated quoted name in SQL text at position 8: \"a")},
        {QStringLiteral("select [a]]"), QStringLiteral("Unterminated bracketed name in SQL text at position 8: [a]]")},
        {QStringLiteral("a /* b"), QStringLiteral("Unterminated comment in SQL text at position 3: /* b")},
        {QStringLiteral("a /* b /* c */"), QStringLiteral("Unterminated comment in SQL text at position 3: /* b /* c */")},
        {QStringLiteral("a = ?0"), QStringLiteral("Invalid placeholder ?0 in SQL text")},
        {QStringLiteral("a = ?1000"), QStringLiteral("Invalid placeholder ?1000 in SQL text")},
        // The 999th value is the last SQLite binds: a bare ? after it has no number.
        {QStringLiteral("a = ?999 or b = ?"), QStringLiteral("Invalid placeholder ? in SQL text")},
        {QStringLiteral("a = 'x") + QChar(u'\0') + QStringLiteral("y'"),
         QStringLiteral("The SQL text holds a NUL character at position 7.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(describeFailure(c.text), c.error);
    }

    // A thousand bare placeholders: the last one is refused, never dropped.
    QStringList marks(999, QStringLiteral("?"));
    // The 999 marks get the indexes 0 to 998, so the limit itself is still accepted.
    EXPECT_EQ(db::tokenizeSql(marks.join(QLatin1Char(','))).last().parameter, 998);
    marks << QStringLiteral("?");
    EXPECT_EQ(describeFailure(marks.join(QLatin1Char(','))), QStringLiteral("Invalid placeholder ? in SQL text"));
}

// Token texts keep their delimiters and doubled marks; stringValue() and nameValue() take them
// off. For '''' the outer pair goes and the inner pair becomes one quote.
TEST(SqlTokenizer, LiteralsAndNamesReadBackAsWhatTheyStandFor)
{
    const struct
    {
        QString token;
        QString value;
    } literals[] = {
        {QStringLiteral("'it''s'"), QStringLiteral("it's")},
        {QStringLiteral("''''"), QStringLiteral("'")},
        {QStringLiteral("''"), QString()},
        {QStringLiteral("N'caf\u00e9'"), QStringLiteral("caf\u00e9")},
        {QStringLiteral("n'Nora'"), QStringLiteral("Nora")},
    };
    for (const auto &c : literals) {
        const QList<SqlToken> tokens = db::tokenizeSql(c.token);
        // Asserted rather than expected, because the next line indexes the list.
        ASSERT_EQ(tokens.size(), 1) << c.token.toStdString();
        // The empty literal is compared with a null QString. Qt's == treats null and empty as
        // equal, so this does not fix which of the two comes back.
        EXPECT_EQ(tokens[0].stringValue(), c.value) << c.token.toStdString();
    }
    const struct
    {
        QString token;
        QString name;
    } names[] = {
        {QStringLiteral("[a]]b]"), QStringLiteral("a]b")},
        {QStringLiteral("\"c\"\"d\""), QStringLiteral("c\"d")},
        {QStringLiteral("[Room #]"), QStringLiteral("Room #")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    // value(0) gives a default token for an empty list, so a name that yields no token fails the
    // comparison instead of indexing out of range. An unquoted word has nothing to take off and
    // reads back unchanged.
    for (const auto &c : names)
        EXPECT_EQ(db::tokenizeSql(c.token).value(0).nameValue(), c.name) << c.token.toStdString();

    // What the stand-in writes into its own statements comes back whole.
    for (const QString &value : {QString(), QStringLiteral("'"), QStringLiteral("O'NEILL, BRIDGET"), QStringLiteral("a;b -- c"),
                                 QStringLiteral("/* ? */"), QStringLiteral("\"x\""), QStringLiteral("caf\u00e9")}) {
        SCOPED_TRACE(value.toStdString());
        // The quote in O'NEILL has to be written doubled. Otherwise the literal would end after
        // the O, and the final quote would open a new one that never closes, which tokenizeSql()
        // refuses.
        const QList<SqlToken> literal = db::tokenizeSql(db::quoteSqlString(value));
        ASSERT_EQ(literal.size(), 1);
        EXPECT_EQ(literal[0].kind, SqlToken::String);
        EXPECT_EQ(literal[0].stringValue(), value);
        // The same values serve as names, including the empty one, which must still come back as a
        // single quoted token.
        const QList<SqlToken> name = db::tokenizeSql(db::quoteSqlName(value));
        ASSERT_EQ(name.size(), 1);
        EXPECT_EQ(name[0].kind, SqlToken::QuotedName);
        EXPECT_EQ(name[0].nameValue(), value);
    }
}

TEST(SqlTokenizer, SignificantTokensRememberWhereABlankStoodAndJoinBack)
{
    const struct
    {
        QString text;
        // Blanks inside a literal belong to its token, so 'x  y' keeps both of them. A text
        // holding only a comment leaves no tokens and joins to an empty text.
        QString joined;
    } cases[] = {
        {QStringLiteral("  select  a ,b/*x*/from\tt  "), QStringLiteral("select a ,b from t")},
        {QStringLiteral("f(a)--end"), QStringLiteral("f(a)")},
        {QStringLiteral("a -- note\n+ 'x  y'"), QStringLiteral("a + 'x  y'")},
        {QStringLiteral("-- only a comment"), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db::joinSqlTokens(db::significantTokens(c.text)), c.joined) << c.text.toStdString();

    const QList<SqlToken> tokens = db::significantTokens(QStringLiteral("select/**/a from(t)"));
    ASSERT_EQ(tokens.size(), 6);
    EXPECT_FALSE(tokens[0].spaceBefore) << "nothing stands before the first";
    EXPECT_TRUE(tokens[1].spaceBefore) << "a comment counts as a blank";
    EXPECT_FALSE(tokens[4].spaceBefore);
    // is() ignores case: the token's text is "select".
    EXPECT_TRUE(tokens[0].is("SELECT"));
    EXPECT_FALSE(tokens[1].is("SELECT"));
    EXPECT_TRUE(tokens[3].isSymbol("("));
    // The text of this token is t, so only its kind, a word, makes isSymbol() say no.
    EXPECT_FALSE(tokens[4].isSymbol("t"));
}

// Each statement keeps its inner text as written, comments included, and loses only the blanks at
// its ends and the semicolon that cut it. In a trigger, the semicolons between BEGIN and END do
// not cut; the one after END does.
TEST(SqlTokenizer, StatementsAreCutAtSemicolonsOutsideLiteralsAndTriggerBodies)
{
    const struct
    {
        const char *name;
        QString text;
        // If the word TRIGGER counted wherever it stood, the last case would wait for an END that
        // never comes and give one statement instead of two.
        QStringList statements;
    } cases[] = {
        {"empty statements are dropped", QStringLiteral(" a; b ;; c;"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"a semicolon in a literal, a name or a comment cuts nothing",
         QStringLiteral("insert into t values ('a;b', [c;d]) /* ; */; select 1"),
         {QStringLiteral("insert into t values ('a;b', [c;d]) /* ; */"), QStringLiteral("select 1")}},
        {"a statement of comments only is none", QStringLiteral("a; -- b;\n ; /* c */"), {QStringLiteral("a")}},
        {"a trigger keeps its body whole",
         QStringLiteral("CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE x SET a = 1; DELETE FROM y; END; select 2"),
         {QStringLiteral("CREATE TRIGGER tr AFTER INSERT ON t BEGIN UPDATE x SET a = 1; DELETE FROM y; END"),
          QStringLiteral("select 2")}},
        {"so does a temporary trigger",
         QStringLiteral("create temp trigger tr before delete on t begin select 1; end;"),
         {QStringLiteral("create temp trigger tr before delete on t begin select 1; end")}},
        {"a later word TRIGGER makes no trigger", QStringLiteral("select a from b where c = 'x' or trigger = 1; select 2"),
         {QStringLiteral("select a from b where c = 'x' or trigger = 1"), QStringLiteral("select 2")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(db::splitSqlStatements(c.text), c.statements);
    }
}
