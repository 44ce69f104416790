// The stand-in answers as the hospital's SQL Server does (case- and
// trailing-blank-insensitive text, us_english dates, CONCAT_NULL_YIELDS_NULL):
// T-SQL shapes run on a small fixture, with the rows and values the server
// gives, or its error. The fixture has mixed letter case, trailing blanks,
// NULLs, a non-ASCII name and dates a few hours apart.

#include "platform/db/DbError.h"
#include "platform/db/LikeText.h"
#include "platform/db/SqlTranslator.h"
#include "support/Sanitizers.h"
#include "support/StoredText.h"
#include "support/StandInDatabase.h"

#include <QDate>
#include <QElapsedTimer>

#include <functional>

#include <gtest/gtest.h>

#include <ctime>
#include <tuple>

namespace {

struct Case
{
    const char *tsql;
    QVariantList values;
    const char *server; ///< what the server answers
};

class TsqlSemantics : public ::testing::Test
{
protected:
    // The layer's own statements, run by the test: none is a save of the
    // program's.
    const testsupport::TestsOwnRows m_testsOwnRows;
    void SetUp() override
    {
        const QVariant null;
        const auto master = [&](const char *hospNum, const QVariant &last, const QVariant &first, const QVariant &middle,
                                const QVariant &birth) {
            return QVariantMap{{"HospNum", hospNum}, {"LastName", last}, {"FirstName", first}, {"MiddleName", middle}, {"BirthDate", birth}};
        };
        // Dates go in as the forms send them; the stand-in stores them as dates.
        database.insert(QStringLiteral("PATIENT_DATA..tbMaster"),
                        QList<QVariantMap>{
                            master("001", "Dela Cruz", "Juan", null, "07/31/2024 08:00"),
                            master("002", "SANTOS ", "maria", "", "2024-08-01"),
                            master("003", "Ñandu", "Pedro", "x", "08/01/2024 2:03 PM"),
                            master("004", "reyes", null, "  ", null),
                            master("005", "[a]bc", "Ana", "b", QDateTime(QDate(2024, 8, 2), QTime(9, 30))),
                        });
        const auto patient = [](const char *id, const QVariant &vip, const QVariant &credit, const QVariant &patientClass) {
            return QVariantMap{{"IDNum", id}, {"VIP", vip}, {"CreditLine", credit}, {"PatientClass", patientClass}};
        };
        database.insert(QStringLiteral("PATIENT_DATA..tbPatient2"),
                        QList<QVariantMap>{patient("A1", 1, 1500.5, "p"), patient("A2", null, null, "S "),
                                           patient("A3", 3, 0.0, null), patient("A4", 4, 2.25, "P")});
    }

    /// The rows a statement answers: rows separated by ";", fields by "|",
    /// NULL as NULL; or "error: " and the message.
    QString answer(const QString &tsql, const QVariantList &values = {})
    {
        try {
            const db::Recordset rows = database.connection().query(tsql, values);
            QStringList lines;
            for (const auto &row : rows.rows()) {
                QStringList fields;
                for (const QVariant &field : row)
                    fields << (field.isNull() ? QStringLiteral("NULL") : testsupport::storedText(field));
                lines << fields.join(u'|');
            }
            return lines.join(u';');
        } catch (const db::DbError &error) {
            return QStringLiteral("error: ") + error.description();
        }
    }

    void expectServerAnswers(std::initializer_list<Case> cases)
    {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.tsql);
            EXPECT_EQ(answer(QString::fromUtf8(c.tsql), c.values).toStdString(), c.server);
        }
    }

    testsupport::StandInDatabase database;
};

} // namespace

// A datetime column compared with a date written as text compares as dates,
// whatever form the text has; a text written to it is stored as the date.
TEST_F(TsqlSemantics, DatesGivenAsTextCompareAsDates)
{
    expectServerAnswers({
        {"select HospNum from PATIENT_DATA..tbMaster where BirthDate >= '08/01/2024' order by HospNum", {}, "002;003;005"},
        {"select HospNum from PATIENT_DATA..tbMaster where BirthDate = '2024-08-01'", {}, "002"},
        {"select HospNum from PATIENT_DATA..tbMaster where BirthDate = ?", {"08/01/2024 00:00:00"}, "002"},
        {"select HospNum from PATIENT_DATA..tbMaster M where M.BirthDate BETWEEN '07/31/2024' AND '08/01/2024' order by 1", {},
         "001;002"},
        {"select HospNum from PATIENT_DATA..tbMaster where BirthDate > ? + ' 00:00:00' order by HospNum", {"08/01/2024"}, "003;005"},
        {"select HospNum from PATIENT_DATA..tbMaster where ? < BirthDate", {QDate(2024, 8, 2)}, "005"},
        {"select HospNum from PATIENT_DATA..tbMaster where BirthDate IN ('08/02/2024 09:30', '2024-07-31 08:00:00') order by 1", {},
         "001;005"},
        {"select BirthDate from PATIENT_DATA..tbMaster where HospNum = '003'", {}, "2024-08-01 14:03:00"},
        {"select HospNum from PATIENT_DATA..tbMaster where BirthDate < 'not a date'", {},
         "error: Conversion failed when converting date and/or time from character string."},
        {"select HospNum from PATIENT_DATA..tbMaster where BirthDate + 1 > getdate()", {}, "error: The stand-in database does not "
                                                                                              "support date arithmetic BirthDate + n "
                                                                                              "(write dateadd)."}});

    // A stand-in procedure's own SQLite text (no translation) compares and
    // sorts a date column as dates too: the column's collation does it.
    db::Connection &connection = database.connection();
    connection.runNative(QStringLiteral(R"(INSERT INTO "PATIENT_DATA.tbMaster" (HospNum, BirthDate) VALUES ('006', '07/30/2024'))"));
    const db::Recordset sorted = connection.runNative(
        QStringLiteral(R"(SELECT HospNum FROM "PATIENT_DATA.tbMaster" WHERE BirthDate <= ?1 ORDER BY BirthDate)"), {"08/01/2024"});
    ASSERT_EQ(sorted.recordCount(), 3);
    EXPECT_EQ(sorted.value(0, 0).toString(), QStringLiteral("006"));
    EXPECT_EQ(sorted.value(2, 0).toString(), QStringLiteral("002"));
}

// Expressions compare as columns do: without regard to letter case (any
// letter) or trailing blanks.
TEST_F(TsqlSemantics, TextExpressionsCompareAsColumnsDo)
{
    expectServerAnswers({
        {"select HospNum from PATIENT_DATA..tbMaster where isnull(MiddleName, '') = '' order by HospNum", {}, "001;002;004"},
        {"select HospNum from PATIENT_DATA..tbMaster where ltrim(rtrim(LastName)) = ?", {"santos"}, "002"},
        {"select HospNum from PATIENT_DATA..tbMaster where LastName = 'ñANDU'", {}, "003"},
        {"select HospNum from PATIENT_DATA..tbMaster where isnull(LastName, '') + '' = ?", {"ÑANDU  "}, "003"},
        {"select HospNum from PATIENT_DATA..tbMaster where LastName like ?", {"ñan%"}, "003"},
        {"select HospNum from PATIENT_DATA..tbMaster where charindex('CRUZ', LastName) > 0", {}, "001"},
        {"select replace(LastName, 'DELA', 'de la'), upper(LastName) from PATIENT_DATA..tbMaster where HospNum in ('001', '003') "
         "order by HospNum",
         {}, "de la Cruz|DELA CRUZ;Ñandu|ÑANDU"},
        {"select HospNum from PATIENT_DATA..tbMaster where isnull(LastName, '') IN ('santos', 'REYES') order by HospNum", {}, "002;004"},
        {"select HospNum from PATIENT_DATA..tbMaster where case isnull(FirstName, '') when 'MARIA' then 1 else 0 end = 1", {}, "002"},
        {"select HospNum from PATIENT_DATA..tbMaster order by isnull(FirstName, ''), HospNum", {}, "004;005;001;002;003"},
        {"select count(*) from (select distinct isnull(PatientClass, '') C from PATIENT_DATA..tbPatient2) x", {}, "3"},
        {"select x.N from (select isnull(LastName, '') N from PATIENT_DATA..tbMaster) x where x.N = 'santos'", {}, "SANTOS "},
        // A number and a text compare as numbers, the text converted.
        {"select IDNum from PATIENT_DATA..tbPatient2 where isnull(VIP, 0) = ? order by 1", {"3"}, "A3"},
        {"select IDNum from PATIENT_DATA..tbPatient2 where isnull(PatientClass, '') = 1", {},
         "error: Conversion failed when converting the varchar value 'p' to data type int."}});

    // The index of a column serves "column = ?" as before.
    db::Connection &connection = database.connection();
    const db::TranslatedStatement statement =
        db::translateTsql(QStringLiteral("select HospNum from PATIENT_DATA..tbMaster where LastName = ?")).first();
    const db::Recordset plan = connection.runNative(QStringLiteral("EXPLAIN QUERY PLAN ") + statement.text, {"x"});
    EXPECT_TRUE(plan.value(0, 3).toString().contains(QLatin1String("USING INDEX"))) << plan.value(0, 3).toString().toStdString();
}

// "+" adds numbers and joins texts as the operands' types say, at run time
// when the translator cannot know them (bound values); * and / bind tighter.
TEST_F(TsqlSemantics, PlusFollowsTheOperandTypes)
{
    expectServerAnswers({
        {"select 1 + 1, '1' + '1', 1 + '1', 1.5 + '1', 2 + 3 * 4, '1' + 2 * 3, 10 - 2 + '3', -1 + ?", {"2"}, "2|11|2|2.5|14|7|11|1"},
        {"select ? + ?", {"a", "b"}, "ab"},
        {"select ? + ?", {2, 3}, "5"},
        {"select NULL + 'a', 'a' + ?", {QVariant()}, "NULL|NULL"},
        {"select LastName + ', ' + FirstName, VIP + CreditLine from PATIENT_DATA..tbMaster M, PATIENT_DATA..tbPatient2 P "
         "where M.HospNum in ('001', '004') and IDNum = 'A1' order by M.HospNum",
         {}, "Dela Cruz, Juan|1501.5;NULL|1501.5"},
        {"select '12.5' + 1", {}, "error: Conversion failed when converting the varchar value '12.5' to data type int."},
        {"select ? + 1", {"a"}, "error: Conversion failed when converting the varchar value 'a' to data type int."}});
}

// isnull answers its first argument's type, avg of integers is an integer,
// conversions fail where the server's fail, a date converts to text as
// style 0, LIKE has character classes.
TEST_F(TsqlSemantics, FunctionsAnswerTheServersTypesAndValues)
{
    expectServerAnswers({
        {"select isnull(VIP, ''), isnull(PatientClass, 0) from PATIENT_DATA..tbPatient2 where IDNum = 'A3'", {}, "3|0"},
        {"select isnull(VIP, ''), isnull(CreditLine, '') from PATIENT_DATA..tbPatient2 where IDNum = 'A2'", {}, "0|0"},
        {"select avg(VIP), avg(CreditLine) from PATIENT_DATA..tbPatient2", {}, "2|500.9166666666667"},
        {"select convert(int, 12.5), convert(int, ' 42 '), cast('1e3' as float), convert(decimal(10, 2), '3.14159')", {},
         "12|42|1000|3.14"},
        {"select convert(int, '12.5')", {}, "error: Conversion failed when converting the varchar value '12.5' to data type int."},
        {"select cast('abc' as float)", {}, "error: Error converting data type varchar to float."},
        {"select convert(varchar(20), BirthDate), cast(BirthDate as varchar), convert(varchar(10), BirthDate, 101) "
         "from PATIENT_DATA..tbMaster where HospNum = '003'",
         {}, "Aug  1 2024  2:03PM|Aug  1 2024  2:03PM|08/01/2024"},
        {"select cast('123456789012345678901234567890123' as varchar)", {}, "123456789012345678901234567890"},
        {"select HospNum from PATIENT_DATA..tbMaster where LastName like '[a-d]%'", {}, "001"},
        {"select HospNum from PATIENT_DATA..tbMaster where LastName like '[^d]%' order by 1", {}, "002;003;004;005"},
        {"select HospNum from PATIENT_DATA..tbMaster where LastName like '![a]%' escape '!'", {}, "005"},
        {"select HospNum from PATIENT_DATA..tbMaster where LastName like '[s]antos'", {}, "002"},
        {"select HospNum from PATIENT_DATA..tbMaster where LastName like 'Dela Cruz '", {}, ""}});
}

// What a save's check of its held rows asks: the server's own text of a
// value (style 126: a date in ISO form, its milliseconds only where there
// are some), its SHA-256 of an nvarchar (UTF-16, low byte first) in hex,
// and the texts of a group joined in the order of a key as the server
// orders texts, NULL for none.
TEST_F(TsqlSemantics, DigestsOfRowsAreTheServersOwn)
{
    expectServerAnswers({
        {"select convert(nvarchar(max), BirthDate, 126) from PATIENT_DATA..tbMaster where HospNum = '005'", {}, "2024-08-02T09:30:00"},
        {"select convert(nvarchar(max), convert(datetime, '2024-08-02 09:30:00.123'), 126), convert(nvarchar(max), 10.5, 126)", {},
         "2024-08-02T09:30:00.123|10.5"},
        {"select convert(char(64), hashbytes('SHA2_256', N'abc'), 2), convert(char(64), hashbytes('SHA2_256', N''), 2)", {},
         "13E228567E8249FCE53337F25D7970DE3BD68AB2653424C7B8F9FD05E33CAEDF|"
         "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855"},
        {"select hashbytes('SHA2_256', NULL), hashbytes('none', N'abc')", {}, "NULL|NULL"},
        {"select string_agg(FirstName, '|') within group (order by FirstName) from PATIENT_DATA..tbMaster", {}, "Ana|Juan|maria|Pedro"},
        {"select string_agg(HospNum, ',') within group (order by HospNum desc) from PATIENT_DATA..tbMaster where HospNum < '003'", {},
         "002,001"},
        {"select string_agg(HospNum, ',') from PATIENT_DATA..tbMaster where HospNum = 'none'", {}, "NULL"},
        {"select string_agg(HospNum, ',') within group (order by HospNum, LastName) from PATIENT_DATA..tbMaster", {},
         "error: The stand-in database does not support string_agg() ordered by more than one key."},
    });
}

// TOP n limits its own SELECT of a UNION, wherever that SELECT stands.
TEST_F(TsqlSemantics, TopLimitsItsOwnSelectOfAUnion)
{
    expectServerAnswers({
        {"select HospNum from PATIENT_DATA..tbMaster where HospNum <= '002' union all "
         "select top 1 HospNum from PATIENT_DATA..tbMaster where HospNum >= '004' order by 1",
         {}, "001;002;004"},
        {"select top 1 HospNum from PATIENT_DATA..tbMaster where HospNum = '003' union "
         "select top 2 HospNum from PATIENT_DATA..tbMaster where HospNum < '003' order by 1",
         {}, "001;002;003"}});
}

// A grid shows the statement's column names as its header: the server names
// an expression without an alias with the empty text, a column by its name.
TEST_F(TsqlSemantics, AnExpressionWithoutAnAliasHasNoName)
{
    struct NameCase
    {
        const char *tsql;
        QStringList names;
    } cases[] = {
        {"select HospNum, '', isnull(LastName, '') , LastName as Last, [First] = FirstName, M.MiddleName, count(*) "
         "from PATIENT_DATA..tbMaster M group by HospNum, LastName, FirstName, M.MiddleName",
         {"HospNum", "", "", "Last", "First", "MiddleName", ""}},
        {"select 1 union select 2", {""}},
        {"select HospNum, (select count(*) from PATIENT_DATA..tbMaster) from PATIENT_DATA..tbMaster", {"HospNum", ""}},
        {"select HospNum from PATIENT_DATA..tbMaster where HospNum in (select HospNum from PATIENT_DATA..tbMaster)",
         {"HospNum"}},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.tsql);
        const db::Recordset rows = database.connection().query(QString::fromUtf8(c.tsql), {});
        EXPECT_EQ(rows.fieldNames(), c.names);
    }
}

TEST_F(TsqlSemantics, NulInTheTextIsRefused)
{
    const QString text = QStringLiteral("select 1") + QChar(u'\0') + QStringLiteral("; delete from PATIENT_DATA..tbMaster");
    EXPECT_TRUE(answer(text).startsWith(QLatin1String("error: The SQL text holds a NUL character")));
    EXPECT_EQ(database.count(QStringLiteral("PATIENT_DATA..tbMaster")), 5);
}

// Deep or long text translates in time that grows about linearly with its
// length (four times the text takes well under ten times as long, where a
// quadratic translation takes sixteen), or is refused past the stated depth;
// the cache stays within its bytes.
TEST(TsqlTranslation, DeepOrLongTextStaysCheap)
{
    auto repeat = [](const char *piece, qsizetype times) { return QString::fromLatin1(piece).repeated(times); };
    const struct
    {
        const char *shape;
        std::function<QString(int)> text;
        bool refused;
    } shapes[] = {
        {"nested calls", [&](int n) { return QStringLiteral("select ") + repeat("abs(", n) + QStringLiteral("1") + repeat(")", n); }, true},
        {"nested sub-selects",
         [&](int n) { return QStringLiteral("select ") + repeat("(select ", n) + QStringLiteral("1") + repeat(")", n); }, true},
        {"nested CASE",
         [&](int n) { return QStringLiteral("select ") + repeat("case when 1 = 1 then ", n) + QStringLiteral("1") + repeat(" end", n); },
         true},
        {"a long IN list",
         [&](int n) {
             return QStringLiteral("select 1 from PATIENT_DATA..tbMaster where LastName in (?") + repeat(", 'name'", n) + QStringLiteral(")");
         },
         false},
        {"a long + chain",
         [&](int n) { return QStringLiteral("select LastName") + repeat(" + FirstName + ?1", n) + QStringLiteral(" from PATIENT_DATA..tbMaster"); },
         false},
        {"a long OR chain", [&](int n) { return QStringLiteral("select 1 where 1 = 1") + repeat(" or isnull(?1, 'a') = 'b'", n); }, false},
        {"many sub-selects", [&](int n) { return QStringLiteral("select 1 where 2 in (") + repeat("(select 3) + ", n) + QStringLiteral("4)"); },
         false},
    };
    // The processor time of this thread (a busy machine's other work does not
    // count), the best of a few runs, a quarter of the text and all of it
    // taking turns. Linear work takes about 4 times as long for all of it,
    // quadratic work 16 times.
    // Under AddressSanitizer each run costs several times more, alike for
    // both sizes: the best of two runs tells linear from quadratic there, and
    // a measurement over the bound is taken again below all the same.
#if defined(STATION_ADDRESS_SANITIZER)
    constexpr int runs = 2;
#else
    constexpr int runs = 5;
#endif
    auto milliseconds = [](const QString &part, const QString &whole) {
        double best[2] = {1e9, 1e9};
        auto threadMilliseconds = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
        };
        for (int run = 0; run < runs; ++run) {
            for (int k = 0; k < 2; ++k) {
                const double start = threadMilliseconds();
                try {
                    db::translateTsql((k == 0 ? part : whole) + QStringLiteral(" -- %1").arg(run)); // past the cache
                } catch (const db::DbError &) {
                }
                best[k] = std::min(best[k], threadMilliseconds() - start);
            }
        }
        return std::make_pair(best[0], best[1]);
    };
    for (const auto &shape : shapes) {
        SCOPED_TRACE(shape.shape);
        // About 100,000 characters, and a quarter of that.
        const int n = int(100000 / (shape.text(1).size() - shape.text(0).size()));
        const QString large = shape.text(n);
        try {
            db::translateTsql(large);
            EXPECT_FALSE(shape.refused);
        } catch (const db::DbError &error) {
            EXPECT_TRUE(shape.refused) << error.description().toStdString();
            EXPECT_TRUE(error.description().contains(QLatin1String("nested more than 100 levels deep")))
                << error.description().toStdString();
        }
        // A machine busy with other tests slows the large text more than the
        // small one (its memory no longer fits the caches), so a measurement
        // over the bound is taken again; quadratic work fails every time.
        double quarter = 0;
        double whole = 0;
        for (int attempt = 0; attempt < 4; ++attempt) {
            std::tie(quarter, whole) = milliseconds(shape.text(n / 4), large);
            if (whole < 10 * quarter + 5)
                break;
        }
        EXPECT_LT(whole, 10 * quarter + 5) << quarter << " ms for a quarter of the text, " << whole << " ms for all of it";
    }
    EXPECT_NO_THROW(db::translateTsql(QStringLiteral("select ") + repeat("isnull(", 90) + QStringLiteral("1") + repeat(", 0)", 90)));

    // Hundreds of distinct long statements: the cache keeps within its budget.
    for (int i = 0; i < 600; ++i)
        db::translateTsql(QStringLiteral("select %1 ").arg(i) + repeat("+ 'filler text' ", 500));
    EXPECT_LE(db::translationCacheStats().bytes, 8 * 1024 * 1024);
    EXPECT_GT(db::translationCacheStats().entries, 0);
}

// Positions and lengths count as the server counts them: a start below 1
// counts characters before the text, a length past the end stops there, a
// negative length is the server's error (never SQLite's count from the end).
TEST_F(TsqlSemantics, SubstringLeftAndRightCountAsTheServerDoes)
{
    expectServerAnswers({
        {"select substring('abcdef', 0, 3), substring('abcdef', -2, 5), substring('abcdef', 5, 10), substring('abcdef', 7, 2), "
         "substring('abcdef', 2, 0), substring(cast(NULL as varchar(5)), 1, 2)",
         {}, "ab|ab|ef|||NULL"},
        {"select left('abcdef', 10), left('abc', 0), right('abcdef', 2), right('abc', 10), right(LastName, 3) "
         "from PATIENT_DATA..tbMaster where HospNum = '002'",
         {}, "abcdef||ef|abc|OS "},
        {"select substring(LastName, ?, ?) from PATIENT_DATA..tbMaster where HospNum = '001'", {-1, 4}, "De"},
        {"select substring('abc', 1, -1)", {}, "error: Invalid length parameter passed to the substring function."},
        {"select left('abc', -1)", {}, "error: Invalid length parameter passed to the left function."},
        {"select right('abc', ?)", {-2}, "error: Invalid length parameter passed to the right function."},
        // The length is refused before the text is looked at.
        {"select left(NULL, -2)", {}, "error: Invalid length parameter passed to the left function."},
        {"select right(NULL, -2)", {}, "error: Invalid length parameter passed to the right function."},
        {"select right(MiddleName, ?) from PATIENT_DATA..tbMaster where HospNum = '001'", {-1},
         "error: Invalid length parameter passed to the right function."},
        {"select substring(cast(NULL as varchar(5)), 1, -1)", {}, "error: Invalid length parameter passed to the substring function."},
        {"select stuff('abcdef', 2, 3, 'ijklmn'), stuff('abc', 5, 1, 'x')", {}, "aijklmnef|NULL"}});
}

// A char(n) keeps its blanks to n characters when it is read, cut and
// joined; comparisons and len() still ignore trailing blanks.
TEST_F(TsqlSemantics, FixedLengthTextKeepsItsBlanks)
{
    expectServerAnswers({
        {"select cast('ab' as char(5)) + '|', convert(char(3), 'abcdef'), len(cast('ab' as char(5))), "
         "substring(cast('ab' as nchar(5)), 2, 3) + '|'",
         {}, "ab   ||abc|2|b  |"},
        {"select case when cast('ab' as char(5)) = 'AB' then 1 else 0 end, len(cast('x' as char)) , "
         "right(cast('x' as char), 2) + '|'",
         {}, "1|1|  |"}});
}

// Every form of date text the server's us_english datetime conversion reads
// converts; what it refuses is refused with its words. A number is days
// since 1900-01-01.
TEST_F(TsqlSemantics, DatesAsTextInEveryFormTheServerReads)
{
    const char *const august1[] = {"Aug 1 2024",   "August 1, 2024", "1 August 2024", "1 Aug, 2024", "2024 August 1",
                                   "2024 1 AUG",   "aug 2024",       "20240801",      "240801",      "2024.08.01",
                                   "08.01.2024",   "08-01-2024",     "8/1/24",        "2024/08/01",  "01 aug 24"};
    for (const char *text : august1) {
        SCOPED_TRACE(text);
        EXPECT_EQ(answer(QStringLiteral("select cast(? as datetime)"), {QString::fromLatin1(text)}), QStringLiteral("2024-08-01 00:00:00"));
    }
    expectServerAnswers({
        {"select cast('2024' as datetime), cast(0 as datetime), cast(1.5 as datetime), cast(-1 as datetime)", {},
         "2024-01-01 00:00:00|1900-01-01 00:00:00|1900-01-02 12:00:00|1899-12-31 00:00:00"},
        {"select cast('Aug 1 2024 2:30PM' as datetime), cast('2024-08-01T14:30:15' as datetime), cast('14:30' as datetime), "
         "cast('2024-08-01 10 AM' as datetime)",
         {}, "2024-08-01 14:30:00|2024-08-01 14:30:15|1900-01-01 14:30:00|2024-08-01 10:00:00"},
        {"select datediff(day, 0, '2024-08-01'), dateadd(day, 0, datediff(day, 0, '2024-08-01 17:45'))", {},
         "45503|2024-08-01 00:00:00"},
        {"select cast('2024-02-30' as datetime)", {},
         "error: The conversion of a varchar data type to a datetime data type resulted in an out-of-range value."},
        {"select cast('1752-12-31' as datetime)", {},
         "error: The conversion of a varchar data type to a datetime data type resulted in an out-of-range value."},
        {"select cast('Augus 1 2024' as datetime)", {}, "error: Conversion failed when converting date and/or time from character string."},
        {"select cast('2024-08-01 25:00' as datetime)", {},
         "error: Conversion failed when converting date and/or time from character string."}});
}

// datetime keeps time in steps of 1/300 second and smalldatetime to the
// minute; dateadd past the range fails; a date converts to text in its own
// form.
TEST_F(TsqlSemantics, DateTypesRoundAndStayInTheirRange)
{
    expectServerAnswers({
        {"select cast('2024-08-01 23:59:59.999' as datetime), cast('2024-08-01 10:00:00.001' as datetime), "
         "cast('2024-08-01 10:00:00.002' as datetime), cast('2024-08-01 10:00:00.005' as datetime), "
         "cast('2024-08-01 10:00:00.992' as datetime)",
         {}, "2024-08-02 00:00:00|2024-08-01 10:00:00|2024-08-01 10:00:00.003|2024-08-01 10:00:00.007|2024-08-01 10:00:00.993"},
        // Every last digit of the milliseconds: .xx0 and .xx1 down to .xx0,
        // .xx2 to .xx4 to .xx3, .xx5 to .xx8 to .xx7, .xx9 up to the next ten.
        {"select cast('2000-01-01 23:59:59.999' as datetime), cast('2000-01-01 10:00:00.990' as datetime), "
         "cast('2000-01-01 10:00:00.991' as datetime), cast('2000-01-01 10:00:00.994' as datetime), "
         "cast('2000-01-01 10:00:00.995' as datetime), cast('2000-01-01 10:00:00.998' as datetime), "
         "cast('2000-01-01 10:00:00.009' as datetime), cast(cast('2000-01-01 23:59:59.999' as datetime2) as datetime)",
         {}, "2000-01-02 00:00:00|2000-01-01 10:00:00.990|2000-01-01 10:00:00.990|2000-01-01 10:00:00.993|"
             "2000-01-01 10:00:00.997|2000-01-01 10:00:00.997|2000-01-01 10:00:00.010|2000-01-02 00:00:00"},
        {"select cast('2024-08-01 10:29:29' as smalldatetime), cast('2024-08-01 10:29:30' as smalldatetime), "
         "cast('2024-08-01 10:00:00:5' as datetime)",
         {}, "2024-08-01 10:29:00|2024-08-01 10:30:00|2024-08-01 10:00:00.007"},
        {"select cast('2024-08-01 10:00:00.1234' as datetime)", {},
         "error: Conversion failed when converting date and/or time from character string."},
        {"select cast('2080-01-01' as smalldatetime)", {},
         "error: The conversion of a varchar data type to a smalldatetime data type resulted in an out-of-range value."},
        {"select dateadd(year, 8000, '2024-01-01')", {}, "error: Adding a value to a 'datetime' column caused an overflow."},
        {"select dateadd(day, -1, '1753-01-01')", {}, "error: Adding a value to a 'datetime' column caused an overflow."},
        {"select cast(cast('2024-08-01 14:03' as date) as varchar), convert(varchar(10), cast('2024-08-01' as date), 101), "
         "cast(cast('2024-08-01 14:03' as datetime) as varchar)",
         {}, "2024-08-01|08/01/2024|Aug  1 2024  2:03PM"}});
}

// Money rounds to a whole number where other numbers truncate; decimal
// rounds half away from zero to its scale and refuses what it cannot hold.
TEST_F(TsqlSemantics, NumbersConvertAsTheServerDoes)
{
    expectServerAnswers({
        {"select cast(cast(2.5 as money) as int), cast(cast(-2.5 as money) as int), cast(2.5 as int), "
         "cast(cast(2.567 as decimal(5, 2)) as int), convert(int, convert(money, '7.5'))",
         {}, "3|-3|2|2|8"},
        {"select cast(1.005 as decimal(10, 2)), cast(-1.005 as numeric(10, 2)), cast('2.345' as decimal(4, 2)), "
         "cast(1.23456 as money), cast(2.5 as decimal)",
         {}, "1.01|-1.01|2.35|1.2346|3"},
        {"select cast(1 as numeric(39, 2))", {}, "error: Specified column precision 39 is greater than the maximum precision of 38."},
        {"select cast(1 as decimal(4, 5))", {}, "error: The scale must be less than or equal to the precision."},
        {"select cast(12345 as numeric(4, 1))", {}, "error: Arithmetic overflow error converting int to data type numeric."},
        {"select cast('999.99' as decimal(4, 1))", {}, "error: Arithmetic overflow error converting varchar to data type numeric."}});
}

// A range of a LIKE class takes what sorts between its ends in the
// server's collation (digits before letters, case ignored), not the code
// points between them.
TEST_F(TsqlSemantics, LikeRangesFollowTheCollationOrder)
{
    expectServerAnswers({
        {"select case when '5' like '[0-a]' then 1 else 0 end, case when 'A' like '[0-a]' then 1 else 0 end, "
         "case when 'b' like '[0-a]' then 1 else 0 end, case when '_' like '[0-a]' then 1 else 0 end, "
         "case when '@' like '[0-a]' then 1 else 0 end, case when 'Z' like '[a-z]' then 1 else 0 end",
         {}, "1|1|0|0|0|1"}});
}

// A typed search text goes into a LIKE pattern through likeText: its "%",
// "_" and "[" match only themselves, in a statement of the program as in a
// stand-in procedure, while the wildcard the statement adds still works.
TEST_F(TsqlSemantics, TypedSearchTextMatchesItselfInALikePattern)
{
    database.insert(QStringLiteral("PATIENT_DATA..tbMaster"),
                    QList<QVariantMap>{{{"HospNum", "006"}, {"LastName", "50% off_x"}},
                                       {{"HospNum", "007"}, {"LastName", "50X offYx"}}});
    const char *const statement = "select HospNum from PATIENT_DATA..tbMaster where LastName like ? + '%' order by 1";
    const struct
    {
        const char *typed;
        const char *plain;   ///< the rows the typed text finds as a pattern
        const char *escaped; ///< the rows it finds through likeText
    } cases[] = {
        {"_", "001;002;003;004;005;006;007", ""},
        {"50%", "006;007", "006"},
        {"50% off_", "006;007", "006"},
        {"[a]", "", "005"},
        {"[", "005", "005"},
        {"dela", "001", "001"},
        {"", "001;002;003;004;005;006;007", "001;002;003;004;005;006;007"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(answer(QString::fromUtf8(statement), {QString::fromUtf8(c.typed)}).toStdString(), c.plain);
        EXPECT_EQ(answer(QString::fromUtf8(statement), {db::likeText(QString::fromUtf8(c.typed))}).toStdString(),
                  c.escaped);
        EXPECT_EQ(database.connection()
                      .runNative(QStringLiteral("select count(*) from \"PATIENT_DATA.tbMaster\" where LastName like ?1 || '%'"),
                                 {db::likeText(QString::fromUtf8(c.typed))})
                      .value(0, 0)
                      .toInt(),
                  c.escaped[0] ? QString::fromUtf8(c.escaped).split(u';').size() : 0);
    }
}

// The server's built-ins that SQLite lacks answer as the server's do; one
// the stand-in lacks is refused by name.
TEST_F(TsqlSemantics, BuiltInsTheStandInProvidesOrRefusesByName)
{
    expectServerAnswers({
        {"select str(123.45, 6, 1), str(123.45), str(123.45, 2, 2), str(2.5), str(-1.5, 4)", {},
         " 123.5|       123|**|         3|  -2"},
        {"select space(3) + '|', replicate('ab', 3), replicate('a', -1), replicate(LastName, 2) from PATIENT_DATA..tbMaster "
         "where HospNum = '004'",
         {}, "   ||ababab|NULL|reyesreyes"},
        {"select concat('a', NULL, 1, 2.5), concat(FirstName, '-', MiddleName) from PATIENT_DATA..tbMaster where HospNum = '001'", {},
         "a12.5|Juan-"},
        {"select isnumeric('12'), isnumeric('abc'), isnumeric('+'), isnumeric('$'), isnumeric('1e5'), isnumeric(''), "
         "isnumeric(NULL), isnumeric(' 1,000.50 '), isnumeric(VIP)  from PATIENT_DATA..tbPatient2 where IDNum = 'A1'",
         {}, "1|0|1|1|1|0|0|1|1"},
        {"select trim('.,' from '..a,b,.'), trim('  a  ') + '|', ascii('A'), nchar(65)", {}, "a,b|a||65|A"},
        // str() answers a varchar of its length, NULL too: isnull() cuts its
        // replacement to that length, as it does for any typed text.
        {"select str(NULL, 10), isnull(str(NULL, 3), 'abcdef'), isnull(str(NULL), 'abcdefghijklmno'), "
         "isnull(cast(NULL as varchar(4)), 'abcdef'), isnull(cast(NULL as char(5)), 'ab') + '|', isnull(str(NULL, 3), ?)",
         {"wxyz"}, "NULL|abc|abcdefghij|abcd|ab   ||wxy"},
        {"select concat('a')", {}, "error: The concat function requires 2 to 254 arguments."},
        {"select soundex(LastName) from PATIENT_DATA..tbMaster", {},
         "error: The stand-in database does not support the function soundex()."}});
}

// A table created at run time types its columns from its own declaration,
// as a table of the shipped schema does: its dates compare as dates, a text
// replacement for a null number is the number, a char(n) is padded and a
// too long text refused. The same statement on another database answers by
// that database's declaration, not by a translation remembered from the first.
TEST_F(TsqlSemantics, RunTimeTablesTypeTheirColumnsFromTheirDeclaration)
{
    db::Connection &connection = database.connection();
    connection.execute(QStringLiteral("create table STATION..tbRunTime (ID int, Qty int, Taken datetime, Code char(5), Name varchar(10))"));
    connection.execute(QStringLiteral("insert into STATION..tbRunTime (ID, Qty, Taken, Code, Name) values (1, 4, ?, 'ab', 'x'), "
                                      "(2, NULL, '08/02/2024 10:00', NULL, NULL)"),
                       {"08/01/2024"});
    // A table the stand-in's own SQLite text creates, outside the shipped schema.
    connection.runNative(QStringLiteral(R"(CREATE TABLE "STATION.tbNative" (Qty INTEGER, Taken DATETIME))"));
    connection.runNative(QStringLiteral(R"(INSERT INTO "STATION.tbNative" VALUES (NULL, '2024-08-01 00:00:00'))"));
    expectServerAnswers({
        {"select ID from STATION..tbRunTime where Taken = '2024-08-01'", {}, "1"},
        {"select ID from STATION..tbRunTime where Taken > ? order by ID", {"2024-08-01 23:00"}, "2"},
        {"select Taken, Code + '|', isnull(Qty, ''), isnull(Name, 0) from STATION..tbRunTime order by ID", {},
         "2024-08-01 00:00:00|ab   ||4|x;2024-08-02 10:00:00|NULL|0|0"},
        {"select ID from STATION..tbRunTime where Code = 'AB' and Name = 'X'", {}, "1"},
        {"select isnull(Qty, ''), count(*) from STATION..tbNative where Taken = '08/01/2024' group by Qty", {}, "0|1"},
        {"select isnull(Qty, 'none') from STATION..tbRunTime where ID = 2", {},
         "error: Conversion failed when converting the varchar value 'none' to data type int."},
        {"update STATION..tbRunTime set Name = 'eleven char' where ID = 2", {}, "error: String or binary data would be truncated."}});

    testsupport::StandInDatabase other;
    other.connection().execute(QStringLiteral("create table STATION..tbNative (Qty varchar(5), Taken datetime)"));
    other.connection().execute(QStringLiteral("insert into STATION..tbNative values (NULL, '2024-08-01')"));
    EXPECT_EQ(other.connection()
                  .query(QStringLiteral("select isnull(Qty, ''), count(*) from STATION..tbNative where Taken = '08/01/2024' group by Qty"))
                  .value(0, 0)
                  .toString(),
              QString());
}

// Lengths and positions of the text functions are integers: a NULL of a
// type that is none, a value outside an int, or a NULL where the text
// should stand is the server's error, not a quiet NULL or a whole text.
TEST_F(TsqlSemantics, TextFunctionArgumentsOfTheWrongTypeOrRange)
{
    expectServerAnswers({
        {"select left('abc', NULL), right('abc', NULL), substring('abc', 1, NULL), substring('abc', NULL, 2), left(NULL, 2)", {},
         "NULL|NULL|NULL|NULL|NULL"},
        {"select substring(NULL, 1, 2)", {}, "error: Argument data type NULL is invalid for argument 1 of substring function."},
        // substring takes text only, where left and right convert.
        {"select substring(cast(NULL as int), 1, 2)", {}, "error: Argument data type int is invalid for argument 1 of substring function."},
        {"select substring(12345, 1, 2)", {}, "error: Argument data type int is invalid for argument 1 of substring function."},
        {"select substring(1.5, 1, 2)", {}, "error: Argument data type numeric is invalid for argument 1 of substring function."},
        {"select substring(convert(money, NULL), 1, 2)", {},
         "error: Argument data type money is invalid for argument 1 of substring function."},
        {"select substring(getdate(), 1, 3)", {}, "error: Argument data type datetime is invalid for argument 1 of substring function."},
        {"select substring(cast(NULL as date), 1, 3)", {}, "error: Argument data type date is invalid for argument 1 of substring function."},
        {"select substring(VIP, 1, 2) from PATIENT_DATA..tbPatient2", {},
         "error: The stand-in database does not support substring() of a number (convert it to varchar first)."},
        {"select substring(?, 1, 2)", {12345},
         "error: The stand-in database does not support substring() of a number (convert it to varchar first)."},
        {"select substring(cast(NULL as varchar(5)), NULL, 2), substring(?, 1, 2), left(12345, 2), substring('abc', NULL, 2)",
         {QVariant()}, "NULL|NULL|12|NULL"},
        {"select left(cast('2024-08-01' as datetime), 3), right(cast('2024-08-01 14:03' as datetime), 7), left('abc', 2.9), "
         "right('abc', ' 2 '), left('abc', -0.5)",
         {}, "Aug| 2:03PM|ab|bc|"},
        {"select left('abc', cast(NULL as datetime))", {}, "error: Argument data type datetime is invalid for argument 2 of left function."},
        {"select right('abc', convert(date, NULL))", {}, "error: Argument data type date is invalid for argument 2 of right function."},
        {"select substring('abc', 1, cast(NULL as date))", {},
         "error: Argument data type date is invalid for argument 3 of substring function."},
        {"select substring('abc', CAST(NULL AS text), 1)", {},
         "error: Argument data type text is invalid for argument 2 of substring function."},
        {"select right('abc', convert(ntext, '2'))", {}, "error: Argument data type ntext is invalid for argument 2 of right function."},
        {"select left(cast('abc' as text), 2)", {}, "error: Argument data type text is invalid for argument 1 of left function."},
        {"select substring(cast('abc' as text), 2, 1)", {}, "b"},
        {"select left('abc', 3e9)", {}, "error: Arithmetic overflow error converting expression to data type int."},
        {"select right('abc', ?)", {5000000000.0}, "error: Arithmetic overflow error converting expression to data type int."},
        {"select substring('abc', 1, '3000000000')", {},
         "error: The conversion of the varchar value '3000000000' overflowed an int column."},
        {"select str(1.5, 3000000000)", {}, "error: Arithmetic overflow error converting expression to data type int."},
        {"select str(1.5, 4, 3e10)", {}, "error: Arithmetic overflow error converting expression to data type int."}});
}

// A char(n) value keeps its blanks through the functions that take it.
TEST_F(TsqlSemantics, FixedLengthTextKeepsItsBlanksThroughFunctions)
{
    database.connection().execute(QStringLiteral("create table STATION..tbPadded (ID int, Code char(5))"));
    database.connection().execute(QStringLiteral("insert into STATION..tbPadded (ID, Code) values (1, 'ab')"));
    // Rows written by INSERT ... SELECT are padded as VALUES are.
    database.connection().execute(QStringLiteral("insert into STATION..tbPadded (ID, Code) select 2, 'ab' union all select 3, ?"), {"ab"});
    expectServerAnswers({
        {"select right(cast('ab' as char(5)), 4) + '|', ltrim(cast(' ab' as char(5))) + '|', "
         "replicate(cast('ab' as char(3)), 2) + '|', right(cast(12 as char(4)), 3) + '|', replicate(convert(nchar(3), N'ab'), 2) + '|'",
         {}, "b   ||ab  ||ab ab ||2  ||ab ab |"},
        {"select right(cast(? as char(5)), 4) + '|', ltrim(cast(? as char(5))) + '|', replicate(cast(? as char(3)), 2) + '|'",
         {"ab", " ab", "ab"}, "b   ||ab  ||ab ab |"},
        {"select right(Code, 4) + '|', ltrim(Code) + '|', replicate(Code, 2) + '|', len(replicate(Code, 2)), "
         "right(x.C, 2) + '|' from STATION..tbPadded, (select cast('ab' as char(4)) C) x where ID = 1",
         {}, "b   ||ab   ||ab   ab   ||7|  |"},
        {"select right(Code, 5) + '|', '|' + ltrim(Code) + '|', replicate(Code, 4) + '|' from STATION..tbPadded order by ID", {},
         "ab   |||ab   ||ab   ab   ab   ab   |;ab   |||ab   ||ab   ab   ab   ab   |;ab   |||ab   ||ab   ab   ab   ab   |"}});
}

// A datetime rounds to its 1/300 second before anything else is done with
// it; date texts take blanks around their separators and the year between
// month and day; datediff counts microseconds and refuses what overflows an
// int; dec is decimal.
TEST_F(TsqlSemantics, DatesAndDecimalsTheServerReads)
{
    expectServerAnswers({
        {"select cast(cast(cast('2000-01-01 23:59:59.999' as datetime) as date) as varchar), "
         "convert(varchar(10), convert(date, convert(datetime, '2000-01-01 23:59:59.999')), 101), "
         "cast(cast('2000-01-01 23:59:59.999' as date) as varchar)",
         {}, "2000-01-02|01/02/2000|2000-01-01"},
        {"select cast('12 /  3  /  2024 14:30' as datetime), cast('12/2024/3' as datetime), cast('3 - 2024 - 12' as datetime)", {},
         "2024-12-03 14:30:00|2024-12-03 00:00:00|2024-03-12 00:00:00"},
        {"select datediff(microsecond, '2024-08-01 10:00:00', '2024-08-01 10:00:01.5'), "
         "datediff(mcs, '2024-08-01 10:00:01', '2024-08-01 10:00:00'), datediff(nanosecond, '2024-08-01 10:00:00', '2024-08-01 10:00:01'), "
         "datepart(microsecond, cast('2024-08-01 10:00:00.25' as datetime))",
         {}, "1500000|-1000000|1000000000|250000"},
        {"select datediff(microsecond, '2024-08-01', '2024-08-02')", {},
         "error: The datediff function resulted in an overflow. The number of dateparts separating two date/time instances is too "
         "large. Try to use datediff with a less precise datepart."},
        {"select datediff(millisecond, '2000-01-01', '2024-01-01')", {},
         "error: The datediff function resulted in an overflow. The number of dateparts separating two date/time instances is too "
         "large. Try to use datediff with a less precise datepart."},
        {"select cast(1.5 as dec(38, 10)), cast('2.25' as dec(5, 1)), cast(12.5 as dec), convert(dec(10, 2), '3.14159')", {},
         "1.5|2.3|13|3.14"},
        {"select cast(12345 as dec(4, 1))", {}, "error: Arithmetic overflow error converting int to data type numeric."},
        // The stand-in keeps a decimal in a double: one it cannot hold
        // exactly is refused by name, never answered changed.
        {"select cast('12345678901234567890.1234567890' as dec(38, 10))", {},
         "error: The stand-in database does not support a numeric value of more than 15 significant digits "
         "(12345678901234567890.1234567890)."},
        {"select dateadd(microsecond, 1, cast('2024-01-01' as datetime))", {},
         "error: The datepart microsecond is not supported by date function dateadd for data type datetime."}});
}

// A value written to a date column takes the column's type, however it is
// written (VALUES, INSERT ... SELECT, UPDATE, a bound date): a datetime rounds
// a text or a datetime2 to its 1/300 second, so .999 is the next day in every
// later comparison and conversion; a datetime2 keeps the milliseconds, a date
// the day, a smalldatetime the minute.
TEST_F(TsqlSemantics, ValuesWrittenToDateColumnsTakeTheColumnsType)
{
    db::Connection &connection = database.connection();
    connection.execute(QStringLiteral("create table STATION..tbTimes (ID int, T datetime, T2 datetime2, S smalldatetime, D date)"));
    const char *const last = "2000-01-01 23:59:59.999";
    connection.execute(QStringLiteral("insert into STATION..tbTimes (ID, T, T2, S, D) values (1, ?, ?, ?, ?)"),
                       {last, last, "2000-01-01 10:29:29.998", last});
    connection.execute(QStringLiteral("insert into STATION..tbTimes (ID, T, T2) select 2, ?, ? union all select 3, T2, T2 "
                                      "from STATION..tbTimes where ID = 1"),
                       {last, last});
    connection.execute(QStringLiteral("insert into STATION..tbTimes (ID, T) values (4, cast('2000-01-01 23:59:59.999' as datetime2)), "
                                      "(5, NULL)"));
    connection.execute(QStringLiteral("update STATION..tbTimes set T = ? where ID = 5"),
                       {QDateTime(QDate(2000, 1, 1), QTime(23, 59, 59, 999))});
    expectServerAnswers({
        {"select ID, T, cast(T as date), cast(T as varchar) from STATION..tbTimes order by ID", {},
         "1|2000-01-02 00:00:00|2000-01-02|Jan  2 2000 12:00AM;2|2000-01-02 00:00:00|2000-01-02|Jan  2 2000 12:00AM;"
         "3|2000-01-02 00:00:00|2000-01-02|Jan  2 2000 12:00AM;4|2000-01-02 00:00:00|2000-01-02|Jan  2 2000 12:00AM;"
         "5|2000-01-02 00:00:00|2000-01-02|Jan  2 2000 12:00AM"},
        {"select count(*) from STATION..tbTimes where T >= '2000-01-02'", {}, "5"},
        {"select T2, convert(varchar(23), T2, 121), S, D from STATION..tbTimes where ID = 1", {},
         "2000-01-01 23:59:59.999|2000-01-01 23:59:59.999|2000-01-01 10:29:00|2000-01-01"}});
}
