// What the stand-in makes of the T-SQL that the forms send: the text SQLite
// receives and the order in which the bound values reach its placeholders.

#include "platform/db/DbError.h"
#include "platform/db/SqlTranslator.h"

#include <gtest/gtest.h>

namespace {

// One translation: the T-SQL, the exact SQLite text expected, and where each bound value goes.
// Moving a clause can reorder the placeholders, so the list gives, for each ? in the SQLite text
// from left to right, the index of the caller's value. "select top ? a from t where b = ?" ends in
// "where b = ? LIMIT ?" and so has {1, 0}.
struct TranslationCase
{
    const char *tsql;
    const char *sqlite;
    // Left empty, it still checks something: that the translation reports no placeholders at all.
    QList<int> parameters = {};
};

// The text of a translation that should be one statement. EXPECT is used because gtest's ASSERT
// macros need a function returning void, and value(0) gives a default statement if the list is
// empty.
QString only(const QList<db::TranslatedStatement> &statements)
{
    EXPECT_EQ(statements.size(), 1);
    return statements.value(0).text;
}

} // namespace

// Texts are compared exactly, so the spelling and spacing the translator leaves alone are checked
// as well. A table's database and name become one quoted SQLite name with the database in
// capitals. TOP moves to the end of its own select as LIMIT, inside the parentheses for a
// subquery. In a branch of a UNION that select is wrapped in SELECT * FROM (...), because SQLite
// takes a bare LIMIT only after the whole compound.
TEST(SqlTranslator, RewritesTheListedConstructs)
{
    // How "+" translates depends on what is known of its operands: two texts give ||, two numbers
    // keep +, and anything else goes to ts_add, which decides at run time. A chain becomes a
    // single call, as in ts_add('%', ?, '%'). A product still binds first: c + 1 * d gives
    // ts_add(c, 1 * d).
    const TranslationCase cases[] = {
        // names
        {"select * from STATION..tbNurseSetup where Field = ?", R"(select * from "STATION.tbNurseSetup" where Field = ?)", {0}},
        {"select a.x from patient_data.dbo.tbPatient a left join [Build_File]..[tbCoStation] s on s.StationID = a.StationID",
         R"(select a.x from "PATIENT_DATA.tbPatient" a left join "BUILD_FILE.tbCoStation" s on s.StationID = a.StationID)"},
        {"select M.HospNum, [Precautions] from PATIENT_DATA..tbMaster M with (nolock) join X..tbY (NOLOCK, ROWLOCK) on 1 = 1",
         R"(select M.HospNum, "Precautions" from "PATIENT_DATA.tbMaster" M join "X.tbY" on 1 = 1)"},
        {R"(select "STATION.tbX".a, ?2, ?1 from "STATION.tbX" where a like '%' || ? || '%')",
         R"(select "STATION.tbX".a, ?, ? from "STATION.tbX" where a like '%' || ? || '%')", {1, 0, 2}},
        // TOP
        {"select top 1 IDNum from STATION..tbNurseLogBook where IDNum = ? order by Transdate desc",
         R"(select IDNum from "STATION.tbNurseLogBook" where IDNum = ? order by Transdate desc LIMIT 1)", {0}},
        {"SELECT DISTINCT TOP (5) a FROM t", "SELECT DISTINCT a FROM t LIMIT (5)"},
        {"select top ? a from t where b = ?", "select a from t where b = ? LIMIT ?", {1, 0}},
        {"select a from t where x in (select top 1 y from u order by z) and b = 1",
         "select a from t where x in (select y from u order by z LIMIT 1) and b = 1"},
        {"select top 2 a from t where a = ? union all select a from u",
         "SELECT * FROM (select a from t where a = ? LIMIT 2) union all select a from u", {0}},
        {"select a from t union all select top 1 b from u order by 1",
         "select a from t union all SELECT * FROM (select b from u LIMIT 1) order by 1"},
        // functions
        {"select isnull(Remarks, ''), len(Name), left(Code, 2), right(Code, ?) from t",
         "select ifnull(Remarks, ''), length(rtrim(Name)), ts_left(Code, 2), ts_right(Code, ?) from t",
         {0}},
        {"select substring(a, 2, 3), charindex('x', a), replace(a, 'x', 'y') from t",
         "select ts_substring(a, 2, 3), ts_charindex('x', a), ts_replace(a, 'x', 'y') from t"},
        {"select GETDATE() AS Tdate, current_timestamp", "select datetime('now', 'localtime') AS Tdate, datetime('now', 'localtime')"},
        {"select Total = VIP + 1, 'Name' = LastName from PATIENT_DATA..tbMaster, PATIENT_DATA..tbPatient2",
         R"(select VIP + 1 AS Total, LastName AS 'Name' from "PATIENT_DATA.tbMaster", "PATIENT_DATA.tbPatient2")"},
        {"insert into STATION..tbLog(Host, UserID, Transdate) values (host_name(), ?, getdate())",
         R"(insert into "STATION.tbLog"(Host, UserID, Transdate) values (?, ?, datetime('now', 'localtime')))", {-1, 0}},
        {"select convert(varchar(10), AdmDate, 101), convert(varchar, AdmDate, 121), convert(int, ?), convert(money, p)",
         "select ts_convert(AdmDate, 101, 10), ts_convert(AdmDate, 121, 30), ts_number(?, 'int'), ts_number(p, 'money')", {0}},
        {"select cast(x as datetime), cast(y as varchar(max)), cast(z as numeric(10,2)), convert(datetime, ?, 103), cast(d as date)",
         "select ts_datetime(x), CAST(y AS TEXT), ts_numeric(z, 10, 2), ts_datetime(?, 103), ts_date(d)", {0}},
        {"select cast(AccessID as int), convert(varchar(5), Amount), cast(Amount as varchar)",
         "select ts_number(AccessID, 'int'), substr(CAST(Amount AS TEXT), 1, 5), substr(CAST(Amount AS TEXT), 1, 30)"},
        // a datetime (known from the stand-in schema) converts to text as style 0
        {"select convert(varchar(20), BirthDate), cast(getdate() as varchar) from PATIENT_DATA..tbMaster",
         R"(select ts_convert(BirthDate, 0, 20), ts_convert(datetime('now', 'localtime'), 0, 30) from "PATIENT_DATA.tbMaster")"},
        {"select datepart(dw, GETDATE()), datediff(d, a, b), dateadd(MONTH, -1, a), year(a)",
         "select ts_datepart('weekday', datetime('now', 'localtime')), ts_datediff('day', a, b), ts_dateadd('month', -1, a), "
         "ts_datepart('year', a)"},
        {"select STATION.DBO.fn_LabComputeAge(convert(varchar(10), BirthDate, 101), ?) AS Age",
         R"(select "STATION.fn_LabComputeAge"(ts_convert(BirthDate, 101, 10), ?) AS Age)", {0}},
        {"select @@IDENTITY, scope_identity()", "select last_insert_rowid(), last_insert_rowid()"},
        // "+": by the operand types the stand-in schema gives, else at run time
        {"select M.LastName + ', ' + M.FirstName as Name, P.VIP + P.CreditLine, P.VIP + ?, Amount + Tax Total "
         "from PATIENT_DATA..tbMaster M join PATIENT_DATA..tbPatient2 P on P.HospNum = M.HospNum",
         R"(select M.LastName || ', ' || M.FirstName as Name, P.VIP + P.CreditLine, ts_add(P.VIP, ?), ts_add(Amount, Tax) Total )"
         R"(from "PATIENT_DATA.tbMaster" M join "PATIENT_DATA.tbPatient2" P on P.HospNum = M.HospNum)",
         {0}},
        {"select * from t where a like '%' + ? + '%' and b = c + 1 * d", "select * from t where a like ts_add('%', ?, '%') and b = ts_add(c, 1 * d)",
         {0}},
        {"select 'Room ' + isnull(Room, '') + (' / ') + case when x = 1 then 'A' + 'b' else c end from t",
         "select ts_add('Room ', ifnull(Room, ''), (' / '), case when x = 1 then 'A' || 'b' else c end) from t"},
        {"select rtrim(LastName) + upper(FirstName), len('abc') + 1, count(x) + 1 - 2, 10 - 2 + '3', -1 + ? from t",
         "select rtrim(LastName) || upper(FirstName), length(rtrim('abc')) + 1, count(x) + 1 - 2, ts_add(10 - 2, '3'), ts_add(-1, ?) from t",
         {0}},
        {"update STATION..tbCounter set Last = Last + 1, Note = 'n' + ? where Id = ?",
         R"(update "STATION.tbCounter" set Last = ts_add(Last, 1), Note = ts_add('n', ?) where Id = ?)", {0, 1}},
        // comparisons as the server compares: dates as dates, numbers as numbers, texts without case
        {"select case when convert(varchar(10), getdate(), 101) + ' 17:00:00' >= getdate() then 'F' end, a from t where ? < getdate()",
         "select case when ts_datetime(ts_convert(datetime('now', 'localtime'), 101, 10) || ' 17:00:00') >= datetime('now', "
         "'localtime') then 'F' end, a from t where ts_datetime(?) < datetime('now', 'localtime')",
         {0}},
        {"update t set Stamp = getdate(), Due = convert(datetime, ?) where Due < getdate() and Note = 'x'",
         "update t set Stamp = datetime('now', 'localtime'), Due = ts_datetime(?) where ts_datetime(Due) < datetime('now', "
         "'localtime') and Note = 'x'",
         {0}},
        {"select HospNum from PATIENT_DATA..tbMaster where isnull(MiddleName, '') = '' and BirthDate >= ? and LastName = ? "
         "and ltrim(LastName) = ? and isnull(x, 0) = ? and isnull(y, '') in ('a', 'b') and 1 = '1' order by isnull(FirstName, ''), 1",
         R"(select HospNum from "PATIENT_DATA.tbMaster" where ifnull(MiddleName, '') COLLATE NOCASE = '' and BirthDate >= )"
         R"(ts_datetime(?) and LastName = ? and ts_cmp(ltrim(LastName), ?) = 0 and ts_cmp(ifnull(x, 0), ?) = 0 and ifnull(y, '') )"
         R"(COLLATE NOCASE in ('a', 'b') and 1 = ts_number('1', 'int') order by ifnull(FirstName, '') COLLATE NOCASE, 1)",
         {0, 1, 2, 3}},
        {"insert into PATIENT_DATA..tbMaster (HospNum, BirthDate) values (?, ?)",
         R"(insert into "PATIENT_DATA.tbMaster" (HospNum, BirthDate) values (?, ts_datetime(?)))", {0, 1}},
        {"select distinct isnull(a, '') as x from t order by x", "select distinct ifnull(a, '') COLLATE NOCASE as x from t order by x"},
        {"select isnull(VIP, ''), isnull(PatientClass, 0) from PATIENT_DATA..tbPatient2 where a !< b",
         R"(select ifnull(VIP, ts_number('', 'int')), ifnull(PatientClass, CAST(0 AS TEXT)) from "PATIENT_DATA.tbPatient2" where a >= b)"},
        // statement shapes
        {"delete STATION..tbTemp where UserID = ?", R"(delete FROM "STATION.tbTemp" where UserID = ?)", {0}},
        {"DELETE FROM STATION..tbTemp", R"(DELETE FROM "STATION.tbTemp")"},
        {"insert STATION..tbTemp (a) values (N'é')", R"(insert INTO "STATION.tbTemp" (a) values ('é'))"},
    };
    // In comparisons, a side not known to be a datetime is wrapped in ts_datetime when the other
    // side is one: "? < getdate()" wraps the ?, while "BirthDate >= ?" leaves the column alone.
    // COLLATE NOCASE is added to text expressions such as ifnull(...), because a SQLite function
    // result does not carry its column's collation. An assignment in SET is no comparison and gets
    // neither.
    for (const TranslationCase &c : cases) {
        // In the conversion cases, varchar without a length means 30 characters, as the server has
        // it for CAST and CONVERT: convert(varchar, AdmDate, 121) becomes ts_convert(AdmDate, 121,
        // 30), and varchar(max) is not cut at all.
        SCOPED_TRACE(c.tsql);
        // Read as UTF-8 because one case holds an é in an N'' literal.
        const QList<db::TranslatedStatement> statements = db::translateTsql(QString::fromUtf8(c.tsql));
        ASSERT_EQ(statements.size(), 1);
        EXPECT_EQ(statements[0].kind, db::TranslatedStatement::Sql);
        // Compared as std::string so that gtest prints a mismatch as readable text.
        EXPECT_EQ(statements[0].text.toStdString(), std::string(c.sqlite));
        // The entry -1 marks a value the caller did not pass: host_name() becomes a ? of its own,
        // so -1 must not be used as an index into the caller's values. Numbered placeholders lose
        // their numbers, and this list keeps their order: "?2, ?1" followed by a bare ? gives {1,
        // 0, 2}.
        EXPECT_EQ(statements[0].parameters, c.parameters);
    }
}

// The literal packs in a sample of what the translator rewrites or refuses elsewhere: a function,
// TOP, a table name, a semicolon, comment marks, placeholders, a variable and a temporary table.
// Its inner quotes are doubled, so it remains one token.
TEST(SqlTranslator, NeverChangesTextInsideLiteralsOrComments)
{
    const QString literal = QStringLiteral(
        "'isnull(a,b) + TOP 5 STATION..tbX getdate() -- ; /* [x] */ '' \"q\" ? :name @v #t'");
    // The trailing comment holds a semicolon. Were it read as SQL, more than one statement would
    // come back and only() would report it.
    const QString translated = only(db::translateTsql(QStringLiteral("select %1 + x from t -- top 1 ; getdate()").arg(literal)));
    // The type of x is unknown, so the outer "+" becomes ts_add, while the "+" within the literal
    // stays as it was. The comment is gone from the text.
    EXPECT_EQ(translated, QStringLiteral("select ts_add(%1, x) from t").arg(literal));
    EXPECT_TRUE(db::translateTsql(QStringLiteral("select 'a' /* select top 1 ; */ from t"))[0].parameters.isEmpty());
}

// A procedure call does not become SQL text to run: the statement carries the procedure's name and
// its arguments. USE and SET become statements of kind NoOp but keep their place in the list.
TEST(SqlTranslator, ProcedureCallsUseAndSeveralStatements)
{
    const auto exec = db::translateTsql(QStringLiteral("EXEC STATION..Nurse_Station ?, 'A''B', -1.5, NULL, 7"));
    ASSERT_EQ(exec.size(), 1);
    EXPECT_EQ(exec[0].kind, db::TranslatedStatement::Procedure);
    EXPECT_EQ(exec[0].procedure, QStringLiteral("STATION..Nurse_Station"));
    // Stops the test here if the count is off, as the lines below index the arguments.
    ASSERT_EQ(exec[0].arguments.size(), 5);
    // An argument is either a placeholder, known by the index of its bound value, or a literal
    // held as a QVariant.
    EXPECT_EQ(exec[0].arguments[0].parameter, 0);
    // The literal arrives as its value, with the outer quotes removed and the doubled one made
    // single.
    EXPECT_EQ(exec[0].arguments[1].literal, QVariant(QStringLiteral("A'B")));
    // The tokenizer gives the minus sign and the number as two tokens, so the translator has to
    // put them together again for a negative argument.
    EXPECT_EQ(exec[0].arguments[2].literal.toDouble(), -1.5);
    // NULL arrives as a null QVariant, not as the text "NULL".
    EXPECT_TRUE(exec[0].arguments[3].literal.isNull());
    EXPECT_EQ(exec[0].arguments[4].literal.toLongLong(), 7);

    // EXEC may be left out: a statement that begins with an object name is a call too. The
    // spellings of the database all lead to STATION, and dbo is dropped, though the two dots stay,
    // unlike in the result of normalizeObjectName().
    for (const char *text : {"execute station.dbo.X", "STATION..X", "Station..X 'a', ?"}) {
        SCOPED_TRACE(text);
        const auto call = db::translateTsql(QString::fromLatin1(text));
        ASSERT_EQ(call.size(), 1);
        EXPECT_EQ(call[0].kind, db::TranslatedStatement::Procedure);
        EXPECT_EQ(call[0].procedure, QStringLiteral("STATION..X"));
    }

    const auto batch = db::translateTsql(QStringLiteral("USE station; SET NOCOUNT ON; select 1 from sys.procedures where name = ?;"));
    // The semicolon at the end opens no fourth, empty statement.
    ASSERT_EQ(batch.size(), 3);
    EXPECT_EQ(batch[0].kind, db::TranslatedStatement::NoOp);
    // USE runs nothing, but the database it names is handed on, in the case it was written in.
    EXPECT_EQ(batch[0].useDatabase, QStringLiteral("station"));
    EXPECT_EQ(batch[1].kind, db::TranslatedStatement::NoOp);
    // Reading sys.procedures sets this flag, so a caller can tell a catalogue query from one on
    // ordinary tables. The name is quoted as a whole, as with other tables, but keeps its small
    // letters.
    EXPECT_TRUE(batch[2].readsCatalogue);
    EXPECT_EQ(batch[2].text, QStringLiteral(R"(select 1 from "sys.procedures" where name = ?)"));
}

// Pairs a statement with a fragment its error must contain, so the wording may change as long as
// the culprit is named. Refusing matters because some of these would run in SQLite and give wrong
// results: getdate() becomes a text there, and subtracting 1 from it would use only the leading
// year. For PERCENT and WITH TIES, LIMIT has no counterpart.
TEST(SqlTranslator, RefusesWhatItCannotTranslateSoundlyAndNamesIt)
{
    const std::pair<const char *, const char *> cases[] = {
        {"select * into #work from t", "#work"},
        {"declare @x int", "@x"},
        {"while 1 = 1 select 1", "WHILE"},
        {"select * from t where a = @id", "@id"},
        {"IF EXISTS(SELECT TOP 1 1 FROM STATION..tbX) BEGIN SELECT 1 END", "IF"},
        {"select top 10 percent a from t", "PERCENT"},
        {"select top 1 with ties a from t order by a", "WITH"},
        {"update a set x = b.y from STATION..tbA a join STATION..tbB b on a.k = b.k", "UPDATE ... FROM"},
        {"delete a from STATION..tbA a join STATION..tbB b on a.k = b.k", "DELETE"},
        {"select a into STATION..tbCopy from t", "SELECT ... INTO"},
        {"exec STATION..X @Id = 1", "@Id"},
        {"select format(Amount, 'N2') from t", "format()"},
        {"select * from t where Transdate > getdate() - 1", "getdate() - n"},
        {"select datepart(fortnight, a) from t", "fortnight"},
        {"select * from information_schema.columns", "information_schema.columns"},
        {"select 'unterminated from t", "Unterminated string literal"},
        {"create table STATION..tbWork (ID int identity(1, 1), Name varchar(10))", "IDENTITY"},
        {"select newid(), a from t", "the function newid()"},
    };
    for (const auto &[tsql, named] : cases) {
        SCOPED_TRACE(tsql);
        try {
            db::translateTsql(QString::fromLatin1(tsql));
            // Reached only when nothing was thrown. It records a failure without leaving the loop,
            // so the remaining statements are still tried.
            ADD_FAILURE() << "translated without an error";
        } catch (const db::DbError &error) {
            // contains() is case-sensitive here, so "while" in the statement has to be named as
            // WHILE in the message.
            EXPECT_TRUE(error.description().contains(QLatin1String(named))) << error.description().toStdString();
        }
    }
}

// The server reads a reserved keyword only in its own place in a statement:
// written unbracketed where a name goes, it refuses the statement, and so
// must the stand-in, or a printout passes every test and fails at a hospital.
TEST(SqlTranslator, RefusesAReservedKeywordWrittenWhereANameGoes)
{
    // Each statement puts a reserved word in a different kind of place, such as an alias with or
    // without AS, a column after a dot, a table, an insert list or the target of SET. A check that
    // covers only some of these places fails the others by name.
    const std::pair<const char *, const char *> refused[] = {
        {"SELECT 0 AS LineNo, '' AS Label", "LineNo"},
        {"SELECT L.LineNo, L.Label FROM STATION..tbX L", "LineNo"},
        {"SELECT LineNo FROM STATION..tbX", "LineNo"},
        {"SELECT a FROM STATION..tbX ORDER BY Key", "Key"},
        {"SELECT a file FROM STATION..tbX", "file"},
        {"SELECT a FROM STATION..User", "User"},
        {"INSERT INTO STATION..tbX (IDNum, Percent) VALUES (?, ?)", "Percent"},
        {"UPDATE STATION..tbX SET Plan = ? WHERE IDNum = ?", "Plan"},
        {"SELECT a FROM STATION..tbX WHERE a = 1 AND Rule = 2", "Rule"},
        {"SELECT count(*) AS Current FROM STATION..tbX", "Current"},
        {"SELECT (a) Public FROM STATION..tbX", "Public"},
    };
    for (const auto &[tsql, keyword] : refused) {
        SCOPED_TRACE(tsql);
        try {
            db::translateTsql(QString::fromLatin1(tsql));
            ADD_FAILURE() << "translated without an error";
        } catch (const db::DbError &error) {
            // Unlike the test before, this one compares the entire message. The keyword appears as
            // the statement spells it, LineNo and not LINENO.
            EXPECT_EQ(error.description(), QStringLiteral("Incorrect syntax near the keyword '%1'.").arg(QLatin1String(keyword)));
        }
    }
    // Keywords in their own places, and reserved words bracketed as names.
    const char *accepted[] = {
        "SELECT [LineNo], \"Key\" AS [File] FROM STATION..tbX AS L ORDER BY L.[LineNo] DESC",
        ("SELECT DISTINCT TOP 5 CASE WHEN a IS NOT NULL THEN convert(varchar(10), getdate(), 101) ELSE NULL END AS Day "
         "FROM STATION..tbX WITH (NOLOCK) WHERE NOT EXISTS (SELECT 1 FROM STATION..tbY y WHERE y.a = ?) "
         "AND b IN (SELECT b FROM STATION..tbY) AND c NOT LIKE 'x%' ORDER BY 1 DESC"),
        ("SELECT left(a, 2), right(a, 1), coalesce(a, b), nullif(a, ''), count(DISTINCT a) FROM STATION..tbX x "
         "LEFT OUTER JOIN STATION..tbY y ON y.a = x.a INNER JOIN STATION..tbZ z ON z.a = x.a GROUP BY a HAVING count(*) > 1"),
        "INSERT INTO STATION..tbX (a, b) SELECT a, b FROM STATION..tbY UNION ALL SELECT ?, NULL",
        "INSERT INTO STATION..tbX (a, b) VALUES (?, NULL)",
        "UPDATE STATION..tbX SET a = NULL, b = isnull(b, 0) + 1 WHERE a BETWEEN ? AND ? OR a IS NULL",
        "DELETE STATION..tbX WHERE a = ?",
        "SET NOCOUNT ON; SELECT CASE a WHEN 1 THEN 'x' END FROM STATION..tbX",
        "EXEC STATION..Nurse_Station ?, NULL",
    };
    // These guard against refusing too much. LEFT, for example, appears both as a function and in
    // a join, NULL as a value, in IS NULL and as a procedure argument, and DISTINCT after SELECT
    // and inside count().
    for (const char *tsql : accepted) {
        SCOPED_TRACE(tsql);
        // Only acceptance is checked here; the translated text is not looked at.
        EXPECT_NO_THROW(db::translateTsql(QString::fromLatin1(tsql)));
    }
}

// Normalizing puts the database in capitals, drops dbo and joins the parts with a single dot,
// while the object's own name keeps its case.
TEST(SqlTranslator, ObjectNamesNormalizeForTablesAndProcedures)
{
    EXPECT_EQ(db::normalizeObjectName(QStringLiteral("station..Nurse_X")), QStringLiteral("STATION.Nurse_X"));
    EXPECT_EQ(db::normalizeObjectName(QStringLiteral("Station.DBO.Nurse_X")), QStringLiteral("STATION.Nurse_X"));
    // The second argument supplies the database for a name that has none, and is put in capitals
    // like a written one.
    EXPECT_EQ(db::normalizeObjectName(QStringLiteral("Nurse_X"), QStringLiteral("station")), QStringLiteral("STATION.Nurse_X"));
    // With no database from either source the result is an empty text, not an exception, so a
    // caller has to check for it.
    EXPECT_EQ(db::normalizeObjectName(QStringLiteral("Nurse_X")), QString());
    EXPECT_EQ(db::normalizeObjectName(QStringLiteral("x; drop table y")), QString());
    // The result includes the quotes. Without them SQLite would read the part before the dot as
    // the name of a schema.
    EXPECT_EQ(db::sqliteTableName(QStringLiteral("password..tbPassWordMain")), QStringLiteral("\"PASSWORD.tbPassWordMain\""));
    // Here a malformed name throws, whereas normalizeObjectName() answers a similar one with an
    // empty text.
    EXPECT_THROW(db::sqliteTableName(QStringLiteral("t; drop table x")), db::DbError);
}
