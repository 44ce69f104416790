// The embedded stand-in: its procedures, its catalogue and the SQL Server
// behaviour it imitates (functions, comparisons, counters).

#include "support/StoredText.h"
#include "support/StandInDatabase.h"

#include "platform/db/CallPolicy.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/db/StandIn.h"

#include "discharge/DischargeSheetNewStore.h"
#include "station/frmDebug.h"

#include "BuildInfo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

namespace {

void writeFile(const QString &path, const QString &text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

/// A fixture with one table and a folder of procedure files of its own.
class StandInProcedures : public ::testing::Test
{
protected:
    // The layer's own statements, run by the test: none is a save of the
    // program's.
    const testsupport::TestsOwnRows m_testsOwnRows;
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_db.exec(QStringLiteral("CREATE TABLE \"STATION.tbNurseLog\" (IDNum TEXT COLLATE NOCASE, Remarks TEXT COLLATE NOCASE, "
                                 "Qty INTEGER)"));
        // Several statements, ?N in any order, the rows of the last SELECT back.
        writeFile(m_folder.filePath(QStringLiteral("STATION/Nurse_AddLog.sql")), QStringLiteral(
            "-- adds one line and answers the patient's lines\n"
            "INSERT INTO \"STATION.tbNurseLog\" (IDNum, Remarks, Qty) VALUES (?1, ?2, ?3);\n"
            "SELECT IDNum, Remarks, Qty FROM \"STATION.tbNurseLog\" WHERE IDNum = ?1 ORDER BY rowid;\n"
            "UPDATE \"STATION.tbNurseLog\" SET Qty = Qty WHERE 0;\n"));
        writeFile(m_folder.filePath(QStringLiteral("station/nurse_failing.sql")), QStringLiteral(
            "INSERT INTO \"STATION.tbNurseLog\" (IDNum) VALUES (?1);\n"
            "INSERT INTO \"STATION.tbNoSuchTable\" (IDNum) VALUES (?1);\n"));
        db::addStandInProcedureFolder(m_folder.path());
    }
    void TearDown() override { db::removeStandInProcedureFolder(m_folder.path()); }

    QTemporaryDir m_folder;
    testsupport::StandInDatabase m_db;
};

} // namespace

TEST_F(StandInProcedures, EveryWayOfCallingReachesTheProcedure)
{
    db::Connection &c = m_db.connection();
    db::Recordset rs = c.callProcedure(QStringLiteral("STATION..Nurse_AddLog"), {QStringLiteral("1001"), QStringLiteral("a'b"), 2});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.text(QStringLiteral("Remarks")), QStringLiteral("a'b"));

    rs = c.query(QStringLiteral("EXEC station.dbo.NURSE_ADDLOG ?, ?, 3"), {QStringLiteral("1001"), QStringLiteral("second")});
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(1, QStringLiteral("Qty")).toInt(), 3);

    c.execute(QStringLiteral("STATION..Nurse_AddLog '1002', ?"), {QStringLiteral("bare")});
    c.execute(QStringLiteral("USE STATION; EXECUTE Nurse_AddLog '1003'"));

    // Arguments left out are NULL.
    const db::Recordset last = m_db.rows(QStringLiteral("STATION..tbNurseLog"), QStringLiteral("IDNum = ?"), {QStringLiteral("1003")});
    ASSERT_EQ(last.recordCount(), 1);
    EXPECT_TRUE(last.value(0, QStringLiteral("Remarks")).isNull());
    EXPECT_EQ(m_db.count(QStringLiteral("STATION..tbNurseLog")), 4);
}

TEST_F(StandInProcedures, FailuresNameTheProblemAndWriteNothing)
{
    db::Connection &c = m_db.connection();
    try {
        c.callProcedure(QStringLiteral("STATION..Nurse_Missing"), {1});
        FAIL() << "ran a missing procedure";
    } catch (const db::DbError &error) {
        EXPECT_EQ(error.description(), QStringLiteral("no stand-in for STATION..Nurse_Missing"));
    }
    EXPECT_THROW(c.execute(QStringLiteral("EXEC STATION..Nurse_AddLog ?, ?, ?, ?"), {1, 2, 3, 4}), db::DbError);

    // The second statement fails: the first one's row does not stay.
    EXPECT_THROW(c.callProcedure(QStringLiteral("STATION..Nurse_Failing"), {QStringLiteral("2001")}), db::DbError);
    EXPECT_EQ(m_db.count(QStringLiteral("STATION..tbNurseLog")), 0);

    // Inside the caller's transaction, a failed procedure leaves the caller's rows to the caller.
    db::Transaction transaction(c);
    c.callProcedure(QStringLiteral("STATION..Nurse_AddLog"), {QStringLiteral("2002")});
    EXPECT_THROW(c.callProcedure(QStringLiteral("STATION..Nurse_Failing"), {QStringLiteral("2003")}), db::DbError);
    transaction.commit();
    EXPECT_EQ(m_db.count(QStringLiteral("STATION..tbNurseLog")), 1);
}

// A procedure that refuses, as the server's RAISERROR does: its words reach
// the caller as a raised error, and what it wrote before is undone.
TEST_F(StandInProcedures, ARefusalIsRaisedInTheProceduresWordsAndWritesNothing)
{
    db::registerStandInProcedureSql(
        QStringLiteral("STATION..Nurse_AddUnlessFull"),
        QStringLiteral("INSERT INTO \"STATION.tbNurseLog\" (IDNum, Qty) VALUES (?1, ?2);\n"
                       "SELECT raiserror('Room ' || ?1 || ' is full.') WHERE ?2 > 2;\n"
                       "UPDATE \"STATION.tbNurseLog\" SET Remarks = 'added' WHERE IDNum = ?1;\n"));
    db::Connection &c = m_db.connection();
    c.callProcedure(QStringLiteral("STATION..Nurse_AddUnlessFull"), {QStringLiteral("312"), 2});
    EXPECT_EQ(m_db.count(QStringLiteral("STATION..tbNurseLog"), QStringLiteral("Remarks = 'added'")), 1);

    for (const bool inCallersTransaction : {false, true}) {
        SCOPED_TRACE(inCallersTransaction ? "in the caller's transaction" : "alone");
        std::optional<db::Transaction> transaction;
        if (inCallersTransaction)
            transaction.emplace(c);
        try {
            c.callProcedure(QStringLiteral("STATION..Nurse_AddUnlessFull"), {QStringLiteral("411"), 3});
            ADD_FAILURE() << "the refusal was not raised";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.description(), QStringLiteral("Room 411 is full."));
            EXPECT_EQ(error.number(), db::DbError::kRaisedByProcedure);
            EXPECT_TRUE(error.raisedByProcedure());
        }
        if (transaction)
            transaction->commit();
        EXPECT_EQ(m_db.count(QStringLiteral("STATION..tbNurseLog"), QStringLiteral("IDNum = '411'")), 0);
    }
    // Any other failure is no refusal.
    try {
        c.callProcedure(QStringLiteral("STATION..Nurse_Failing"), {QStringLiteral("2001")});
        ADD_FAILURE() << "the failure was not raised";
    } catch (const db::DbError &error) {
        EXPECT_FALSE(error.raisedByProcedure());
    }
    db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_AddUnlessFull"));
}

TEST_F(StandInProcedures, RegisteredProceduresFromTextAndCode)
{
    db::registerStandInProcedureSql(QStringLiteral("STATION..Nurse_Twice"), QStringLiteral("SELECT ?1 * 2 AS Result"));
    db::registerStandInProcedure(
        QStringLiteral("STATION..Nurse_Code"),
        [](db::StandInSession &connection, const QVariantList &arguments) {
            connection.execute(QStringLiteral("insert into STATION..tbNurseLog (IDNum) values (?)"), {arguments.value(0)});
            return db::Recordset({QStringLiteral("Count")}, {{arguments.size()}});
        },
        1);
    EXPECT_EQ(m_db.connection().query(QStringLiteral("exec STATION..NURSE_TWICE 21")).value(0, 0).toInt(), 42);
    EXPECT_EQ(m_db.connection().callProcedure(QStringLiteral("station..nurse_code"), {QStringLiteral("X")}).field("count").toInt(), 1);
    EXPECT_EQ(m_db.count(QStringLiteral("STATION..tbNurseLog"), QStringLiteral("IDNum = 'x'")), 1);
    db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_Twice"));
    db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_Code"));
    EXPECT_FALSE(db::hasStandInProcedure(QStringLiteral("STATION..Nurse_Twice")));
}

TEST_F(StandInProcedures, TheCatalogueAnswersFromTheStandIn)
{
    db::Connection &c = m_db.connection();
    // As the program asks: USE, then the catalogue view without a database name.
    auto parameterCount = [&](const QString &procedure) {
        c.execute(QStringLiteral("USE STATION"));
        return c.query(QStringLiteral("select COUNT(1) as ParamCount from information_schema.parameters where specific_name=?"),
                       {procedure}).field("ParamCount").toInt();
    };
    EXPECT_EQ(parameterCount(QStringLiteral("Nurse_AddLog")), 3);
    EXPECT_EQ(parameterCount(QStringLiteral("nurse_addlog")), 3);
    EXPECT_EQ(parameterCount(QStringLiteral("Nurse_Missing")), 0);
    db::registerStandInProcedureSql(QStringLiteral("STATION..Nurse_NoArgs"), QStringLiteral("SELECT 1"));
    EXPECT_EQ(parameterCount(QStringLiteral("Nurse_NoArgs")), 0);

    EXPECT_EQ(c.query(QStringLiteral("select 1 from sys.procedures where name = ?"), {QStringLiteral("Nurse_NoArgs")}).recordCount(), 1);
    EXPECT_EQ(c.query(QStringLiteral("select 1 from sys.procedures where name = ?"), {QStringLiteral("Nurse_None")}).recordCount(), 0);
    db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_NoArgs"));

    const db::Recordset tables = c.query(QStringLiteral("select name from sys.tables where name = 'TBNURSELOG'"));
    ASSERT_EQ(tables.recordCount(), 1);
    EXPECT_EQ(tables.text(QStringLiteral("name")), QStringLiteral("tbNurseLog"));
}

TEST_F(StandInProcedures, ALookupInTheCatalogueIsOneStatementAndSurvivesARollback)
{
    db::Connection &c = m_db.connection();
    auto parameterCount = [&](const QString &procedure) {
        c.execute(QStringLiteral("USE STATION"));
        return c.query(QStringLiteral("select COUNT(1) as ParamCount from information_schema.parameters where specific_name=?"),
                       {procedure}).field("ParamCount").toInt();
    };
    // The first lookup of a connection writes the copy inside a transaction
    // that is then undone: the next lookups still answer, each one statement.
    c.beginTrans();
    EXPECT_EQ(parameterCount(QStringLiteral("Nurse_AddLog")), 3);
    c.rollbackTrans();
    for (int i = 0; i < 2; ++i) {
        const quint64 before = c.counters().statements;
        EXPECT_EQ(parameterCount(QStringLiteral("Nurse_AddLog")), 3);
        EXPECT_EQ(c.counters().statements - before, 1u);
    }
    // A procedure registered, and a table created, after the copy was written.
    db::registerStandInProcedureSql(QStringLiteral("STATION..Nurse_Later"), QStringLiteral("SELECT ?1, ?2"));
    EXPECT_EQ(parameterCount(QStringLiteral("Nurse_Later")), 2);
    db::unregisterStandInProcedure(QStringLiteral("STATION..Nurse_Later"));
    EXPECT_EQ(parameterCount(QStringLiteral("Nurse_Later")), 0);
    c.runNative(QStringLiteral("CREATE TABLE \"STATION.tbNurseLater\" (x INTEGER)"));
    EXPECT_EQ(c.query(QStringLiteral("select 1 from sys.tables where name = 'tbNurseLater'")).recordCount(), 1);
}

TEST(StandInFunctions, ComputeAsTheServerDoes)
{
    testsupport::StandInDatabase db;
    const std::pair<const char *, QVariant> cases[] = {
        {"len('abc  ')", 3},
        {"len(NULL)", QVariant()},
        {"left('ABCDEF', 2) + '|' + right('ABCDEF', 2) + '|' + right('ABC', 0) + '|' + right('ABC', 9)", "AB|EF||ABC"},
        {"isnull(NULL, 'x') + isnull('y', 'z')", "xy"},
        {"substring('ABCDEF', 2, 3) + '/' + cast(charindex('C', 'ABCDEF') as varchar)", "BCD/3"},
        // The first match of the pattern; one without a leading "%" only at the start.
        {"patindex('%[^0-9.]%', '2.5 pts')", 4},
        {"patindex('%[^0-9.]%', '12')", 0},
        {"patindex('%b%', 'ABC') * 10 + patindex('b%', 'ABC') + patindex('%z%', '')", 20},
        {"patindex('%x%', NULL)", QVariant()},
        {"convert(varchar(10), '2024-03-05 14:07:09', 101)", "03/05/2024"},
        {"convert(varchar(10), '2024-03-05 14:07:09', 103)", "05/03/2024"},
        {"convert(varchar(8), '2024-03-05 14:07:09', 108)", "14:07:09"},
        {"convert(varchar(8), '2024-03-05', 112)", "20240305"},
        {"convert(varchar(23), '2024-03-05 14:07:09', 121)", "2024-03-05 14:07:09.000"},
        {"convert(varchar(10), 'ABC', 101)", "ABC"},
        {"convert(varchar(10), NULL, 101)", QVariant()},
        {"cast('03/05/2024' as datetime)", "2024-03-05 00:00:00"},
        {"cast('3/5/2024 2:30:00 PM' as datetime)", "2024-03-05 14:30:00"},
        {"convert(datetime, '05/03/2024', 103)", "2024-03-05 00:00:00"},
        {"cast('20240305' as date)", "2024-03-05"},
        {"datepart(dw, '2024-03-09')", 7},
        {"datepart(dw, '03/10/2024')", 1},
        {"datepart(hh, '2024-03-09 17:00:01')", 17},
        {"year('2024-03-09') * 100 + month('2024-03-09')", 202403},
        {"datename(month, '2024-03-09')", "March"},
        {"datename(dw, '2024-03-10')", "Sunday"},
        {"datename(yy, '2024-03-09')", "2024"},
        {"datename(month, NULL)", QVariant()},
        {"datediff(day, '2024-02-28 23:59:00', '2024-03-01 00:00:00')", 2},
        {"datediff(month, '2024-01-31', '2024-02-01')", 1},
        {"datediff(year, '2023-12-31', '2024-01-01')", 1},
        {"datediff(minute, '2024-01-01 10:59:59', '2024-01-01 11:00:00')", 1},
        {"dateadd(day, 1, '02/28/2024')", "2024-02-29 00:00:00"},
        {"dateadd(month, 1, '2024-01-31 08:00:00')", "2024-02-29 08:00:00"},
        {"cast(12.7 as int) + cast('3' as int)", 15},
        {"convert(numeric(10,2), 2.345)", 2.35},
        {"'Room ' + cast(12 as varchar(10))", "Room 12"},
    };
    for (const auto &[expression, expected] : cases) {
        SCOPED_TRACE(expression);
        const QVariant value = db.connection().query(QStringLiteral("select %1 as Value").arg(QLatin1String(expression))).value(0, 0);
        EXPECT_EQ(value.isNull(), expected.isNull());
        if (expected.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(value.toDouble(), expected.toDouble());
        } else if (!expected.isNull()) {
            EXPECT_EQ(testsupport::storedText(value), expected.toString());
        }
    }

    // The server's driver hands a datetime back as a date and time.
    const QVariant now = db.connection().query(QStringLiteral("select getdate()")).value(0, 0);
    EXPECT_EQ(now.typeId(), QMetaType::QDateTime) << now.typeName();
    EXPECT_TRUE(now.toDateTime().isValid());
    EXPECT_EQ(db.connection().query(QStringLiteral("select host_name()")).value(0, 0).toString(), QSysInfo::machineHostName());
    try {
        db.connection().query(QStringLiteral("select cast('31/31/2024' as datetime)"));
        FAIL() << "converted an impossible date";
    } catch (const db::DbError &error) {
        // A form the server reads with a month that does not exist: its range error.
        EXPECT_TRUE(error.description().contains(QLatin1String("resulted in an out-of-range value"))) << error.description().toStdString();
    }
}

TEST(StandInFunctions, HospitalFunctionsCanBeRegistered)
{
    testsupport::StandInDatabase db;
    db::registerStandInFunction(QStringLiteral("STATION.dbo.fn_TestDouble"), 1,
                                [](const QVariantList &arguments) { return QVariant(arguments.value(0).toInt() * 2); });
    EXPECT_EQ(db.connection().query(QStringLiteral("select STATION.DBO.fn_TestDouble(?) as x"), {21}).value(0, 0).toInt(), 42);
}

TEST(StandInComparisons, TextComparesWithoutCaseAndTrailingBlanks)
{
    testsupport::StandInDatabase db;
    db.exec(QStringLiteral("CREATE TABLE \"STATION.tbCode\" (Code TEXT COLLATE NOCASE PRIMARY KEY, Name TEXT COLLATE NOCASE)"));
    db.insert(QStringLiteral("STATION..tbCode"), QList<QVariantMap>{{{"Code", "lb"}, {"Name", "Laboratory"}},
                                                                      {{"Code", "XR "}, {"Name", "X-ray"}}});
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbCode"), QStringLiteral("Code = ?"), {QStringLiteral("LB  ")}), 1);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbCode"), QStringLiteral("Code = 'xr'")), 1);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbCode"), QStringLiteral("Code in ('LB', 'XR')")), 2);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbCode"), QStringLiteral("Name like 'x-%'")), 1);
    EXPECT_THROW(db.insert(QStringLiteral("STATION..tbCode"), QVariantMap{{"Code", "LB "}}), db::DbError);
}

TEST(StandInCounters, TwoStationsNeverGetTheSameNumber)
{
    const testsupport::TestsOwnRows own;
    testsupport::StandInDatabase db({.onDisk = true});
    db.exec(QStringLiteral("CREATE TABLE \"STATION.tbCounter\" (Kind TEXT COLLATE NOCASE, LastNo INTEGER)"));
    db.insert(QStringLiteral("STATION..tbCounter"), QList<QVariantMap>{{{"Kind", "CS"}, {"LastNo", 100}},
                                                                         {{"Kind", "AS"}, {"LastNo", QVariant()}}});
    EXPECT_EQ(db.connection().nextCounterValue(QStringLiteral("STATION..tbCounter"), QStringLiteral("LastNo"),
                                               db::Sql(QStringLiteral("Kind = ?"), {QStringLiteral("as")})),
              1);
    EXPECT_THROW(db.connection().nextCounterValue(QStringLiteral("STATION..tbCounter"), QStringLiteral("LastNo"),
                                                  db::Sql(QStringLiteral("WHERE Kind = ?"), {QStringLiteral("none")})),
                 db::DbError);
    EXPECT_THROW(db.connection().nextCounterValue(QStringLiteral("STATION..tbCounter; drop"), QStringLiteral("LastNo")), db::DbError);

    // Two stations, each with its own connection, take numbers at the same time.
    std::mutex mutex;
    QList<qint64> taken;
    auto station = [&] {
        db::Connection connection;
        connection.open(db::ConnectionSettings::sqlite(db.filePath()));
        for (int i = 0; i < 40; ++i) {
            const qint64 number = connection.nextCounterValue(QStringLiteral("STATION..tbCounter"), QStringLiteral("LastNo"),
                                                              db::Sql(QStringLiteral("Kind = ?"), {QStringLiteral("CS")}));
            std::lock_guard lock(mutex);
            taken << number;
        }
    };
    std::unique_ptr<QThread> first(QThread::create(station));
    std::unique_ptr<QThread> second(QThread::create(station));
    first->start();
    second->start();
    first->wait();
    second->wait();
    ASSERT_EQ(taken.size(), 80);
    const QSet<qint64> distinct(taken.cbegin(), taken.cend());
    EXPECT_EQ(distinct.size(), 80);
    EXPECT_EQ(*std::max_element(taken.cbegin(), taken.cend()), 180);
}

TEST(StandInTransactions, NestedSavePointsAndTheGuard)
{
    testsupport::StandInDatabase db;
    db.exec(QStringLiteral("CREATE TABLE \"STATION.tbX\" (a INTEGER)"));
    db::Connection &c = db.connection();
    c.beginTrans();
    c.execute(QStringLiteral("insert into STATION..tbX values (1)"));
    {
        db::Transaction inner(c);
        c.execute(QStringLiteral("insert into STATION..tbX values (2)"));
    } // not committed: undoes row 2 only
    {
        db::Transaction inner(c);
        c.execute(QStringLiteral("insert into STATION..tbX values (3)"));
        inner.commit();
    }
    EXPECT_EQ(c.transactionDepth(), 1);
    c.commitTrans();
    EXPECT_EQ(c.query(QStringLiteral("select group_concat(a) from (select a from STATION..tbX order by a)")).value(0, 0).toString(),
              QStringLiteral("1,3"));
    EXPECT_THROW(c.commitTrans(), db::DbError);
}

TEST(StandInConnection, CountsStatementsTracesTextButNeverValuesAndTimesOut)
{
    const testsupport::TestsOwnRows own;
    testsupport::StandInDatabase db;
    db::Connection &c = db.connection();
    db.exec(QStringLiteral("CREATE TABLE \"STATION.tbX\" (a TEXT)"));

    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        messages << text;
    });
    const quint64 before = c.counters().statements;
    c.setTraceEnabled(true);
    c.execute(QStringLiteral("insert into STATION..tbX values (?); insert into STATION..tbX values (?)"),
              {QStringLiteral("PATIENT-SECRET"), QStringLiteral("PATIENT-SECRET")});
    c.setTraceEnabled(false);
    c.query(QStringLiteral("select * from STATION..tbX"));
    qInstallMessageHandler(previous);

    EXPECT_EQ(c.counters().statements - before, 3u);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].contains(QLatin1String("insert into \"STATION.tbX\""))) << messages[0].toStdString();
    EXPECT_FALSE(messages.join(u'\n').contains(QLatin1String("PATIENT-SECRET")));

    c.setCommandTimeout(1);
    QElapsedTimer timer;
    timer.start();
    try {
        c.query(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT max(i) FROM n"));
        FAIL() << "an endless statement ended";
    } catch (const db::DbError &error) {
        EXPECT_EQ(error.description(), db::policy::timeoutWords());
    }
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(c.query(QStringLiteral("select count(*) from STATION..tbX")).value(0, 0).toInt(), 2);
}

TEST(StandInFixture, IsSharedForTheTestAndReadsRowsBack)
{
    {
        testsupport::StandInDatabase db;
        EXPECT_EQ(&db::shared(), &db.connection());
        db.exec(QStringLiteral("CREATE TABLE \"STATION.tbX\" (IDNum TEXT COLLATE NOCASE, Amount REAL)"));
        db.insert(QStringLiteral("STATION..tbX"), QList<QVariantMap>{{{"IDNum", "1"}, {"Amount", 1.5}}, {{"IDNum", "2"}}});
        const db::Recordset rows = db.rows(QStringLiteral("station..tbX"), QStringLiteral("IDNum = ?"), {QStringLiteral("2")});
        ASSERT_EQ(rows.recordCount(), 1);
        EXPECT_TRUE(rows.field("Amount").isNull());
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbX")), 2);
    }
    EXPECT_FALSE(db::hasShared());
    testsupport::StandInDatabase fresh;
    EXPECT_THROW(fresh.count(QStringLiteral("STATION..tbX")), db::DbError);
}

// A date column without the stand-in's date collation compares a date given
// as text ('08/01/2024') as text, silently unlike the server: every date
// column of the schema must carry it.
TEST(StandInSchema, EveryDateColumnComparesAsADate)
{
    testsupport::StandInDatabase database;
    const db::Recordset tables = database.connection().runNative(
        QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql LIKE '%DATETIME%'"));
    ASSERT_GT(tables.recordCount(), 0);
    static const QRegularExpression column(QStringLiteral("\"(\\w+)\"\\s+DATETIME\\b(?!\\s+COLLATE\\s+TSDATE)"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (int row = 0; row < tables.recordCount(); ++row) {
        const QString sql = tables.value(row, 1).toString();
        for (auto match = column.globalMatch(sql); match.hasNext();)
            ADD_FAILURE() << tables.value(row, 0).toString().toStdString() << "." << match.next().captured(1).toStdString()
                          << " is a DATETIME without COLLATE TSDATE";
    }
}

// The server's contract: db/server-objects.tsv lists every database, table,
// stored procedure and scalar function the hospital's server must hold for
// the program, each with what the program uses it for. The tests below read
// every name the program's statements (the SQL texts in src/) and its report
// definitions give against it, and the list against the stand-in, which
// answers each object the list holds and keeps its own tables out of it.
namespace {

/// The string literals of a C++ source, comments left out: plain, raw
/// (R"x(...)x") and with any prefix.
QStringList stringLiterals(const QString &source)
{
    QStringList literals;
    const qsizetype size = source.size();
    for (qsizetype at = 0; at < size;) {
        const QChar c = source.at(at);
        if (c == u'/' && at + 1 < size && source.at(at + 1) == u'/') {
            const qsizetype end = source.indexOf(u'\n', at);
            at = end < 0 ? size : end;
        } else if (c == u'/' && at + 1 < size && source.at(at + 1) == u'*') {
            const qsizetype end = source.indexOf(QStringLiteral("*/"), at + 2);
            at = end < 0 ? size : end + 2;
        } else if (c == u'\'') {
            // A character literal: '"' must not open a string.
            ++at;
            while (at < size && source.at(at) != u'\'' && source.at(at) != u'\n')
                at += source.at(at) == u'\\' ? 2 : 1;
            ++at;
        } else if (c == u'"' && at > 0 && source.at(at - 1) == u'R') {
            const qsizetype open = source.indexOf(u'(', at);
            const QString close = u')' + source.mid(at + 1, open - at - 1) + u'"';
            const qsizetype end = source.indexOf(close, open);
            literals << source.mid(open + 1, (end < 0 ? size : end) - open - 1);
            at = end < 0 ? size : end + close.size();
        } else if (c == u'"') {
            QString text;
            for (++at; at < size && source.at(at) != u'"' && source.at(at) != u'\n'; ++at) {
                if (source.at(at) == u'\\' && at + 1 < size)
                    ++at;
                text += source.at(at);
            }
            literals << text;
            ++at;
        } else {
            ++at;
        }
    }
    return literals;
}

/// Every text of a report definition: its queries' lines among them.
void collectTexts(const QJsonValue &value, QStringList &texts)
{
    if (value.isString()) {
        texts << value.toString();
    } else if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectTexts(item, texts);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectTexts(it.value(), texts);
    }
}

/// The README's text from the line `first` to the line `last`, both kept;
/// "" when either is missing.
QString readmeBlock(const QString &readme, const QString &first, const QString &last)
{
    const qsizetype from = readme.indexOf(first);
    const qsizetype to = readme.indexOf(last);
    return from >= 0 && to > from ? readme.mid(from, to + last.size() - from) : QString();
}

} // namespace

namespace {

/// One object of the server's contract.
struct ServerObject
{
    QString database;
    QString kind; ///< database, table, view, procedure, function
    QString name;
    QString arguments;
    QString reason;
};

/// "DATABASE.lower name", as the checks compare names (the server compares
/// them without regard to case).
QString objectKey(const QString &database, const QString &name)
{
    return database.toUpper() + u'.' + name.toLower();
}

/// The contract's lines, in their order; a malformed line fails the test.
QList<ServerObject> serverObjects()
{
    QList<ServerObject> objects;
    QFile file(QStringLiteral(STATION_SOURCE_DIR "/db/server-objects.tsv"));
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "db/server-objects.tsv cannot be read";
        return objects;
    }
    int number = 0;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        ++number;
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() != 5) {
            ADD_FAILURE() << "db/server-objects.tsv line " << number << " has " << fields.size() << " fields, not 5";
            continue;
        }
        objects << ServerObject{fields[0], fields[1], fields[2], fields[3], fields[4]};
    }
    return objects;
}

/// Where the program names each object of the server: the SQL texts of
/// src/ (their string literals, and the fixed lists a statement takes a
/// table's name from) and the queries of the report definitions.
struct NamedObjects
{
    QMap<QString, QStringList> where; ///< objectKey -> the files that name it
    QSet<QString> registered;         ///< procedures and functions the program's own stand-in code answers
    QStringList builtElsewhere;       ///< statements that build a table's name from no fixed list this test knows
};

/// The fixed lists a statement takes a table's name from at run time, in
/// the one place each list is kept: its file, the database and the list.
/// A statement of that file whose text ends in "DATABASE.." (a name added
/// to it) or carries "DATABASE..%n" (a name put in) names every table of
/// its list.
QMap<QString, QPair<QString, QStringList>> fixedLists()
{
    return {
        {QStringLiteral("src/station/frmDebug.cpp"), {QStringLiteral("STATION"), frmDebug::sequenceTables()}},
        // The stay's own table: a visit's or an admission's, by its number.
        {QStringLiteral("src/lookups/modStartPatientLookups.cpp"),
         {QStringLiteral("PATIENT_DATA"), {QStringLiteral("tbPatient"), QStringLiteral("tbOutPatient")}}},
        // The discharge sheet's line grids, each in its table.
        {QStringLiteral("src/discharge/DischargeSheetNewStore.cpp"),
         {QStringLiteral("STATION"), dischargeSheetNew::lineTables()}},
    };
}

/// Adds what the source text of `file` (a path under the source tree)
/// names to `named`: the objects its string literals spell out, the
/// procedures and functions its stand-in code registers, and the tables of
/// the fixed list behind a name it builds at run time; a name built from
/// no fixed list this test knows (or a database put in at run time) goes
/// to builtElsewhere.
void nameObjectsIn(const QString &file, const QString &text, const QStringList &databases, NamedObjects &named)
{
    static const QRegularExpression objectName(QStringLiteral("\\b([A-Za-z_]\\w*)\\.(?:dbo)?\\.\\[?([A-Za-z_#]\\w*)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression registered(
        QStringLiteral("registerStandIn\\w*\\(\\s*(?:QStringLiteral\\(\\s*)?\"([^\"]+)\""));
    // A table's name after the database, added to the text or put in by
    // QString::arg; or a database itself put in.
    const QRegularExpression builtName(QStringLiteral("\\b(?:%1)\\.(?:dbo)?\\.(?:$|\\[?%\\d)").arg(databases.join(u'|')),
                                       QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression builtDatabase(QStringLiteral("%\\d+\\.(?:dbo)?\\.\\[?[A-Za-z_%]"));
    const QSet<QString> known(databases.begin(), databases.end());
    const auto key = [](const QRegularExpressionMatch &match) { return objectKey(match.captured(1), match.captured(2)); };
    const auto isServers = [&known](const QRegularExpressionMatch &match) { return known.contains(match.captured(1).toUpper()); };
    static const QMap<QString, QPair<QString, QStringList>> lists = fixedLists();

    for (auto match = registered.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch name = objectName.match(match.next().captured(1));
        if (name.hasMatch())
            named.registered.insert(key(name));
    }
    for (const QString &literal : stringLiterals(text)) {
        for (auto match = objectName.globalMatch(literal); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            if (isServers(m))
                named.where[key(m)] << file;
        }
        if (builtDatabase.match(literal).hasMatch()) {
            named.builtElsewhere << file + QStringLiteral(": \"") + literal + u'"';
        } else if (builtName.match(literal).hasMatch()) {
            if (lists.contains(file)) {
                const auto &[databaseName, list] = lists.value(file);
                for (const QString &table : list)
                    named.where[objectKey(databaseName, table)] << file;
            } else {
                named.builtElsewhere << file + QStringLiteral(": \"") + literal + u'"';
            }
        }
    }
}

NamedObjects namedObjects(const QStringList &databases)
{
    static const QRegularExpression objectName(QStringLiteral("\\b([A-Za-z_]\\w*)\\.(?:dbo)?\\.\\[?([A-Za-z_#]\\w*)"),
                                               QRegularExpression::CaseInsensitiveOption);
    const QSet<QString> known(databases.begin(), databases.end());
    const auto key = [](const QRegularExpressionMatch &match) { return objectKey(match.captured(1), match.captured(2)); };
    const auto isServers = [&known](const QRegularExpressionMatch &match) { return known.contains(match.captured(1).toUpper()); };

    NamedObjects named;
    const QString root = QStringLiteral(STATION_SOURCE_DIR);
    QDirIterator files(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString file = QDir(root).relativeFilePath(path);
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << file.toStdString() << " cannot be read";
            continue;
        }
        nameObjectsIn(file, QString::fromUtf8(source.readAll()), databases, named);
    }
    for (const QString &file : QDir(root + QStringLiteral("/reports")).entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile definition(root + QStringLiteral("/reports/") + file);
        if (!definition.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << file.toStdString() << " cannot be read";
            continue;
        }
        QStringList texts;
        collectTexts(QJsonDocument::fromJson(definition.readAll()).object(), texts);
        for (const QString &line : std::as_const(texts))
            for (auto match = objectName.globalMatch(line); match.hasNext();) {
                const QRegularExpressionMatch m = match.next();
                if (isServers(m))
                    named.where[key(m)] << QStringLiteral("reports/") + file;
            }
    }
    return named;
}

/// The databases of the stand-in: its schema files and procedure folders.
QStringList standInDatabases()
{
    const QString root = db::standInRoot();
    QStringList databases;
    for (const QString &name : QDir(root + QStringLiteral("/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files))
        databases << QFileInfo(name).completeBaseName().toUpper();
    for (const QString &name : QDir(root + QStringLiteral("/procedures")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        databases << name.toUpper();
    databases.removeDuplicates();
    databases.sort();
    return databases;
}

} // namespace

// Every name a statement of the program or a report definition gives is an
// object of the contract: a table, procedure or function the server must
// hold. A new name is a decision, made in the list with its reason.
TEST(ServerContract, EveryNameTheProgramsStatementsAndReportsGiveIsInTheList)
{
    const NamedObjects named = namedObjects(standInDatabases());
    EXPECT_TRUE(named.builtElsewhere.isEmpty()) << "statements that build a table's name, whose fixed list this test does not "
                                                   "know yet:\n" << named.builtElsewhere.join(u'\n').toStdString();
    QSet<QString> listed;
    for (const ServerObject &object : serverObjects())
        listed.insert(objectKey(object.database, object.name));
    for (auto it = named.where.cbegin(); it != named.where.cend(); ++it) {
        if (listed.contains(it.key()))
            continue;
        QStringList where = it.value();
        where.removeDuplicates();
        ADD_FAILURE() << where.join(QStringLiteral(", ")).toStdString() << " name " << it.key().toStdString()
                      << ", which db/server-objects.tsv does not list as an object of the hospital's server";
    }
}

// A name the program builds at run time is seen as the names it may take:
// the tables of the fixed list its file keeps, each then held to the list
// as a written name is; one built from no list this check knows (a new
// table's name put in, or a database put in) fails it.
TEST(ServerContract, ANameBuiltAtRunTimeIsSeenThroughItsFixedListOrFails)
{
    const QStringList databases = standInDatabases();
    const struct
    {
        const char *file;
        const char *source;
        bool seenThroughItsList;
    } cases[] = {
        {"src/discharge/DischargeSheetNewStore.cpp",
         R"(writes.add(QStringLiteral("DELETE FROM STATION..%1 WHERE %2 = ?").arg(table, idField), {idNum});)", true},
        {"src/station/frmDebug.cpp", R"(return QStringLiteral("STATION..") + table;)", true},
        {"src/charges/NewCharges.cpp",
         R"(db.execute(QStringLiteral("DELETE FROM STATION..%1 WHERE IDNum = ?").arg(table), {idNum});)", false},
        {"src/charges/NewCharges.cpp", R"(db.query(QStringLiteral("SELECT * FROM Billing.dbo.[%1]").arg(table));)", false},
        {"src/charges/NewCharges.cpp", R"(db.query(QStringLiteral("SELECT 1 FROM BILLING..") + table);)", false},
        {"src/charges/NewCharges.cpp", R"(db.query(QStringLiteral("SELECT * FROM %1..tbBillDailyBill").arg(base));)", false},
        // Text that only looks like one: an ellipsis after a number.
        {"src/charges/NewCharges.cpp", R"(label->setText(QStringLiteral("Posting %1...").arg(count));)", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.source);
        NamedObjects named;
        nameObjectsIn(QLatin1String(c.file), QLatin1String(c.source), databases, named);
        EXPECT_EQ(named.builtElsewhere.isEmpty(), c.seenThroughItsList) << named.builtElsewhere.join(u'\n').toStdString();
    }

    // The sheet's lines name its two tables, and both are in the contract.
    NamedObjects named;
    nameObjectsIn(QStringLiteral("src/discharge/DischargeSheetNewStore.cpp"),
                  QStringLiteral(R"src(QStringLiteral("INSERT INTO STATION..%1 (%2) VALUES (?)"))src"), databases, named);
    QSet<QString> listed;
    for (const ServerObject &object : serverObjects())
        listed.insert(objectKey(object.database, object.name));
    ASSERT_EQ(named.where.size(), dischargeSheetNew::lineTables().size());
    for (auto it = named.where.cbegin(); it != named.where.cend(); ++it)
        EXPECT_TRUE(listed.contains(it.key())) << it.key().toStdString();
}

// The list holds what the program names and nothing else (no table the
// stand-in keeps behind its procedures), each object once, with its reason,
// as the stand-in answers it: a table of its schema spelt as the schema
// spells it, a procedure with the number of arguments the stand-in takes, a
// function the program's stand-in code registers.
TEST(ServerContract, TheListHoldsWhatTheProgramNamesAsTheStandInAnswersIt)
{
    const QStringList databases = standInDatabases();
    const NamedObjects named = namedObjects(databases);
    testsupport::StandInDatabase database;
    const db::Recordset schema = database.connection().runNative(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name LIKE '%.%'"));
    QMap<QString, QString> tables; // objectKey -> name as the schema spells it
    for (int row = 0; row < schema.recordCount(); ++row) {
        const QString name = schema.value(row, 0).toString();
        const qsizetype dot = name.indexOf(u'.');
        tables.insert(objectKey(name.left(dot), name.mid(dot + 1)), name.mid(dot + 1));
    }
    QMap<QString, db::StandInProcedureInfo> procedures;
    for (const db::StandInProcedureInfo &procedure : db::standInProcedures())
        procedures.insert(objectKey(procedure.database, procedure.name), procedure);

    QSet<QString> seen;
    QSet<QString> listedDatabases;
    for (const ServerObject &object : serverObjects()) {
        const std::string line = (object.database + u' ' + object.kind + u' ' + object.name).toStdString();
        const QString key = objectKey(object.database, object.name);
        EXPECT_FALSE(object.reason.trimmed().isEmpty()) << line << ": no reason given";
        EXPECT_FALSE(seen.contains(object.kind + key)) << line << ": listed twice";
        seen.insert(object.kind + key);
        EXPECT_TRUE(databases.contains(object.database)) << line << ": not a database of the stand-in";
        if (object.kind == QLatin1String("database")) {
            EXPECT_EQ(object.name, object.database) << line;
            listedDatabases.insert(object.database);
            continue;
        }
        EXPECT_TRUE(named.where.contains(key)) << line << ": no statement of the program and no report names it";
        if (object.kind == QLatin1String("table") || object.kind == QLatin1String("view")) {
            EXPECT_EQ(tables.value(key), object.name) << line << ": not a table of the stand-in's schema, spelt so";
            EXPECT_TRUE(object.arguments.isEmpty()) << line;
        } else if (object.kind == QLatin1String("procedure")) {
            if (procedures.contains(key)) {
                EXPECT_EQ(procedures.value(key).name, object.name) << line << ": spelt otherwise by the stand-in";
                EXPECT_EQ(object.arguments, QString::number(procedures.value(key).parameterCount)) << line;
            } else {
                EXPECT_TRUE(named.registered.contains(key)) << line << ": the stand-in answers no such procedure";
            }
        } else if (object.kind == QLatin1String("function")) {
            EXPECT_TRUE(named.registered.contains(key)) << line << ": the stand-in answers no such function";
        } else {
            ADD_FAILURE() << line << ": a kind the contract does not know";
        }
    }
    for (const QString &databaseName : databases)
        EXPECT_TRUE(listedDatabases.contains(databaseName)) << databaseName.toStdString() << " is not listed as a database";
}

// The README's "What the server must hold" shows the list, per database,
// generated from it: the failure prints the block to put in its place.
TEST(ServerContract, TheReadmeShowsTheList)
{
    QMap<QString, QStringList> tables, procedures, functions;
    QStringList databases;
    for (const ServerObject &object : serverObjects()) {
        if (object.kind == QLatin1String("database"))
            databases << object.database;
        else if (object.kind == QLatin1String("table") || object.kind == QLatin1String("view"))
            tables[object.database] << u'`' + object.name + u'`';
        else if (object.kind == QLatin1String("procedure"))
            procedures[object.database] << QStringLiteral("`%1` (%2)").arg(object.name, object.arguments);
        else
            functions[object.database] << u'`' + object.name + u'`';
    }
    const auto cell = [](QStringList names) {
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        return names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", "));
    };
    QStringList block{QStringLiteral("<!-- generated from db/server-objects.tsv; a test keeps it current -->"),
                      QStringLiteral("| database | tables | stored procedures (number of arguments) | scalar functions |"),
                      QStringLiteral("|---|---|---|---|")};
    for (const QString &databaseName : std::as_const(databases))
        block << QStringLiteral("| %1 | %2 | %3 | %4 |")
                     .arg(databaseName, cell(tables.value(databaseName)), cell(procedures.value(databaseName)),
                          cell(functions.value(databaseName)));
    block << QStringLiteral("<!-- end of the generated list -->");
    const QString expected = block.join(u'\n');

    QFile readme(QStringLiteral(STATION_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    EXPECT_EQ(readmeBlock(QString::fromUtf8(readme.readAll()), block.first(), block.last()), expected)
        << "README.md's list of what the server must hold, as it should read:\n" << expected.toStdString();
}

// A column that the stand-in's schema marks "-- stand-in only" is its own
// (the order its procedures give lines back in): the hospital's tables need
// not have it, so a statement or a report query that names it would pass
// every test here and fail at a hospital.
TEST(StandInReadme, NoStatementOrReportNamesAColumnOnlyTheStandInHas)
{
    const QString root = QStringLiteral(STATION_SOURCE_DIR);
    static const QRegularExpression marked(QStringLiteral("^\\s*\"(\\w+)\"[^\\n]*--\\s*stand-in only\\s*$"),
                                           QRegularExpression::MultilineOption);
    QStringList columns;
    for (const QString &file : QDir(db::standInRoot() + QStringLiteral("/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        QFile schema(db::standInRoot() + QStringLiteral("/schema/") + file);
        ASSERT_TRUE(schema.open(QIODevice::ReadOnly)) << file.toStdString();
        for (auto match = marked.globalMatch(QString::fromUtf8(schema.readAll())); match.hasNext();)
            columns << match.next().captured(1);
    }
    columns.removeDuplicates();
    ASSERT_FALSE(columns.isEmpty()) << "no column of the stand-in's schema is marked \"-- stand-in only\"";
    const QRegularExpression named(QStringLiteral("\\b(%1)\\b").arg(columns.join(u'|')),
                                   QRegularExpression::CaseInsensitiveOption);

    QStringList naming;
    QDirIterator files(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile source(path);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << path.toStdString();
        for (const QString &literal : stringLiterals(QString::fromUtf8(source.readAll()))) {
            if (const QRegularExpressionMatch match = named.match(literal); match.hasMatch())
                naming << QDir(root).relativeFilePath(path) + QStringLiteral(": ") + match.captured(1) + QStringLiteral(" in \"")
                              + literal + u'"';
        }
    }
    for (const QString &file : QDir(root + QStringLiteral("/reports")).entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile definition(root + QStringLiteral("/reports/") + file);
        ASSERT_TRUE(definition.open(QIODevice::ReadOnly)) << file.toStdString();
        QStringList texts;
        collectTexts(QJsonDocument::fromJson(definition.readAll()).object(), texts);
        for (const QString &line : std::as_const(texts)) {
            if (const QRegularExpressionMatch match = named.match(line); match.hasMatch())
                naming << QStringLiteral("reports/") + file + QStringLiteral(": ") + match.captured(1) + QStringLiteral(" in \"") + line + u'"';
        }
    }
    EXPECT_TRUE(naming.isEmpty()) << "statements and report queries that name a column only the stand-in has:\n"
                                  << naming.join(u'\n').toStdString();
}
