// The stand-in answers as the hospital's SQL Server does (case- and
// trailing-blank-insensitive text, us_english dates, CONCAT_NULL_YIELDS_NULL):
// T-SQL shapes run on a small fixture, with the rows and values the server
// gives, or its error. The fixture has mixed letter case, trailing blanks,
// NULLs, a non-ASCII name and dates a few hours apart.

#include "platform/db/DbError.h"
#include "platform/db/SqlTranslator.h"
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
                    fields << (field.isNull() ? QStringLiteral("NULL") : field.toString());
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
            EXPECT_EQ(answer(QString::fromUtf8(c.tsql), c.values), QString::fromUtf8(c.server));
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
    auto milliseconds = [](const QString &part, const QString &whole) {
        double best[2] = {1e9, 1e9};
        auto threadMilliseconds = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
        };
        for (int run = 0; run < 5; ++run) {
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
