// The embedded stand-in: its procedures, its catalogue and the SQL Server
// behaviour it imitates (functions, comparisons, counters).

#include "support/StoredText.h"
#include "support/StandInDatabase.h"

#include "platform/db/CallPolicy.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/db/StandIn.h"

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

// The README lists the databases and the stored procedures the hospital's
// server must hold, generated from db/standin: a procedure added to the
// stand-in without its README line fails here, and the failure prints the
// block to put in its place.
TEST(StandInReadme, ListsEveryDatabaseAndProcedureTheServerMustHold)
{
    const QString root = db::standInRoot();
    QStringList databases;
    for (const QString &name : QDir(root + QStringLiteral("/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files))
        databases << QFileInfo(name).completeBaseName().toUpper();
    for (const QString &name : QDir(root + QStringLiteral("/procedures")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        databases << name.toUpper();
    databases.removeDuplicates();
    databases.sort();
    QMap<QString, int> arguments;
    for (const db::StandInProcedureInfo &procedure : db::standInProcedures())
        arguments.insert(procedure.database.toUpper() + u'.' + procedure.name.toLower(), procedure.parameterCount);

    QStringList block{QStringLiteral("<!-- generated from db/standin; a test keeps it current -->"),
                      QStringLiteral("| database | stored procedures (number of arguments) |"), QStringLiteral("|---|---|")};
    for (const QString &database : std::as_const(databases)) {
        QStringList procedures;
        QStringList files = QDir(root + QStringLiteral("/procedures/") + database).entryList({QStringLiteral("*.sql")}, QDir::Files);
        std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        for (const QString &file : std::as_const(files)) {
            const QString name = QFileInfo(file).completeBaseName();
            procedures << QStringLiteral("`%1` (%2)").arg(name).arg(arguments.value(database + u'.' + name.toLower()));
        }
        block << QStringLiteral("| %1 | %2 |").arg(database, procedures.isEmpty() ? QStringLiteral("none") : procedures.join(QStringLiteral(", ")));
    }
    block << QStringLiteral("<!-- end of the generated list -->");
    const QString expected = block.join(u'\n');

    QFile readme(QStringLiteral(STATION_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf(block.first());
    const qsizetype to = text.indexOf(block.last());
    const QString found = from >= 0 && to > from ? text.mid(from, to + block.last().size() - from) : QString();
    EXPECT_EQ(found, expected) << "README.md's list of databases and procedures, as it should read:\n" << expected.toStdString();
}

// The README lists, per database, the tables the program's own statements
// name, generated from the SQL text in src/: a statement that reads a new
// table shows in review, and a table that only the stand-in keeps (behind
// its procedures) cannot slip into a form unseen. Every name a statement
// gives must be a table of the stand-in's schema or a procedure or function
// it answers; the failure prints the block to put in the README.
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

TEST(StandInReadme, ListsEveryTableTheProgramsStatementsName)
{
    // The stand-in's tables and views, spelt as its schema spells them.
    testsupport::StandInDatabase database;
    const db::Recordset schema = database.connection().runNative(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') AND name LIKE '%.%'"));
    QMap<QString, QString> tables; // "DATABASE.lower name" -> name as the schema spells it
    for (int row = 0; row < schema.recordCount(); ++row) {
        const QString name = schema.value(row, 0).toString();
        const qsizetype dot = name.indexOf(u'.');
        tables.insert(name.left(dot).toUpper() + u'.' + name.mid(dot + 1).toLower(), name.mid(dot + 1));
    }
    // What the stand-in answers as a procedure: its files, and the
    // procedures and functions the program's stand-in code registers.
    QSet<QString> answered;
    for (const db::StandInProcedureInfo &procedure : db::standInProcedures())
        answered.insert(procedure.database.toUpper() + u'.' + procedure.name.toLower());

    QStringList databases;
    for (const QString &name : QDir(db::standInRoot() + QStringLiteral("/schema")).entryList({QStringLiteral("*.sql")}, QDir::Files))
        databases << QFileInfo(name).completeBaseName().toUpper();
    databases.sort();

    static const QRegularExpression objectName(QStringLiteral("\\b([A-Za-z_]\\w*)\\.(?:dbo)?\\.\\[?([A-Za-z_#]\\w*)"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression registered(
        QStringLiteral("registerStandIn\\w*\\(\\s*(?:QStringLiteral\\(\\s*)?\"([^\"]+)\""));
    const QRegularExpression builtName(QStringLiteral("\\b(?:%1)\\.(?:dbo)?\\.$").arg(databases.join(u'|')),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto key = [](const QRegularExpressionMatch &match) {
        return match.captured(1).toUpper() + u'.' + match.captured(2).toLower();
    };

    // Statements that take their table from a fixed list, in the one place
    // each list is kept: "DATABASE.." + a name of the list.
    const QMap<QString, QPair<QString, QStringList>> fixedLists{
        {QStringLiteral("src/station/frmDebug.cpp"), {QStringLiteral("STATION"), frmDebug::sequenceTables()}},
        // The stay's own table: a visit's or an admission's, by its number.
        {QStringLiteral("src/lookups/modStartPatientLookups.cpp"),
         {QStringLiteral("PATIENT_DATA"), {QStringLiteral("tbPatient"), QStringLiteral("tbOutPatient")}}},
    };

    const QString root = QStringLiteral(STATION_SOURCE_DIR);
    QMap<QString, QStringList> named; // "DATABASE.lower name" -> the files whose statements name it
    QStringList builtElsewhere;
    QDirIterator files(root + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString file = QDir(root).relativeFilePath(path);
        QFile source(path);
        ASSERT_TRUE(source.open(QIODevice::ReadOnly)) << file.toStdString();
        const QString text = QString::fromUtf8(source.readAll());
        for (auto match = registered.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch name = objectName.match(match.next().captured(1));
            if (name.hasMatch())
                answered.insert(key(name));
        }
        for (const QString &literal : stringLiterals(text)) {
            for (auto match = objectName.globalMatch(literal); match.hasNext();)
                named[key(match.next())] << file;
            if (builtName.match(literal).hasMatch()) {
                if (fixedLists.contains(file)) {
                    const auto &[databaseName, list] = fixedLists.value(file);
                    for (const QString &table : list)
                        named[databaseName + u'.' + table.toLower()] << file;
                } else {
                    builtElsewhere << file + QStringLiteral(": \"") + literal + u'"';
                }
            }
        }
    }
    EXPECT_TRUE(builtElsewhere.isEmpty()) << "statements that build a table's name, whose fixed list this test does not "
                                             "know yet:\n" << builtElsewhere.join(u'\n').toStdString();

    QMap<QString, QStringList> byDatabase;
    for (auto it = named.cbegin(); it != named.cend(); ++it) {
        if (answered.contains(it.key()))
            continue;
        if (!tables.contains(it.key())) {
            QStringList where = it.value();
            where.removeDuplicates();
            ADD_FAILURE() << where.join(QStringLiteral(", ")).toStdString() << " name " << it.key().toStdString()
                          << ", which the stand-in neither holds as a table nor answers as a procedure or function";
            continue;
        }
        const QString databaseName = it.key().left(it.key().indexOf(u'.'));
        byDatabase[databaseName] << tables.value(it.key());
    }
    const auto tableBlock = [&databases](const QString &first, const QString &heading, const QString &last,
                                         const QMap<QString, QStringList> &byDatabase) {
        QStringList block{first, QStringLiteral("| database | %1 |").arg(heading), QStringLiteral("|---|---|")};
        for (const QString &databaseName : std::as_const(databases)) {
            QStringList names = byDatabase.value(databaseName);
            std::sort(names.begin(), names.end(),
                      [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
            for (QString &name : names)
                name = u'`' + name + u'`';
            block << QStringLiteral("| %1 | %2 |").arg(databaseName, names.isEmpty() ? QStringLiteral("none") : names.join(QStringLiteral(", ")));
        }
        block << last;
        return block.join(u'\n');
    };
    const QString expected = tableBlock(QStringLiteral("<!-- generated from the statements in src/; a test keeps it current -->"),
                                        QStringLiteral("tables"), QStringLiteral("<!-- end of the generated tables -->"),
                                        byDatabase);

    // The report definitions stand for the hospital's report files, whose
    // queries the server answers as well: the tables they read that no
    // statement of the program names make a second list, so that each table
    // stands once in the two. A staging table that a report reads shows here
    // beside the procedure that fills it.
    QMap<QString, QStringList> readByReports; // "DATABASE.lower name" -> the definitions that read it
    for (const QString &file : QDir(root + QStringLiteral("/reports")).entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile definition(root + QStringLiteral("/reports/") + file);
        ASSERT_TRUE(definition.open(QIODevice::ReadOnly)) << file.toStdString();
        QStringList texts;
        collectTexts(QJsonDocument::fromJson(definition.readAll()).object(), texts);
        for (const QString &line : std::as_const(texts))
            for (auto match = objectName.globalMatch(line); match.hasNext();)
                readByReports[key(match.next())] << QStringLiteral("reports/") + file;
    }
    QMap<QString, QStringList> reportsByDatabase;
    for (auto it = readByReports.cbegin(); it != readByReports.cend(); ++it) {
        if (named.contains(it.key()) || answered.contains(it.key()))
            continue;
        if (!tables.contains(it.key())) {
            QStringList where = it.value();
            where.removeDuplicates();
            ADD_FAILURE() << where.join(QStringLiteral(", ")).toStdString() << " read " << it.key().toStdString()
                          << ", which the stand-in neither holds as a table nor answers as a procedure or function";
            continue;
        }
        reportsByDatabase[it.key().left(it.key().indexOf(u'.'))] << tables.value(it.key());
    }
    const QString expectedForReports = tableBlock(
        QStringLiteral("<!-- generated from the report definitions in reports/; a test keeps it current -->"),
        QStringLiteral("tables only the report definitions read"), QStringLiteral("<!-- end of the generated report tables -->"),
        reportsByDatabase);

    QFile readme(root + QStringLiteral("/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const auto firstLine = [](const QString &block) { return block.left(block.indexOf(u'\n')); };
    const auto lastLine = [](const QString &block) { return block.mid(block.lastIndexOf(u'\n') + 1); };
    EXPECT_EQ(readmeBlock(text, firstLine(expected), lastLine(expected)), expected)
        << "README.md's list of the tables the program's statements name, as it should read:\n" << expected.toStdString();
    EXPECT_EQ(readmeBlock(text, firstLine(expectedForReports), lastLine(expectedForReports)), expectedForReports)
        << "README.md's list of the tables only the report definitions read, as it should read:\n"
        << expectedForReports.toStdString();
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
