// The connection on both roads to a database: Qt's SQLite driver (the
// embedded stand-in) and ODBC (the road to the hospital's SQL Server, driven
// here through the SQLite ODBC driver with the stand-in's dialect).

#include "NoteFile.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/OdbcConnectionString.h"
#include "platform/db/StandIn.h"
#include "platform/sys/Log.h"
#include "support/Sanitizers.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMultiMap>
#include <QTemporaryDir>

#include <functional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

QString sqliteOdbcDriver()
{
    for (const char *path : {"/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libsqlite3odbc.so",
                             "/usr/lib/odbc/libsqlite3odbc.so"}) {
        if (QFileInfo::exists(QString::fromLatin1(path)))
            return QString::fromLatin1(path);
    }
    return {};
}

enum class Road { Sqlite, Odbc };

class ConnectionTest : public ::testing::TestWithParam<Road>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        const QString file = m_dir.filePath(QStringLiteral("station.sqlite"));
        if (GetParam() == Road::Odbc) {
            const QString driver = sqliteOdbcDriver();
            if (driver.isEmpty())
                GTEST_SKIP() << "the SQLite ODBC driver is not installed";
            m_connection.open(db::ConnectionSettings::odbc(
                QStringLiteral("DRIVER=%1;Database=%2").arg(driver, file), db::Dialect::Sqlite));
        } else {
            m_connection.open(db::ConnectionSettings::sqlite(file));
        }
        m_connection.execute(QStringLiteral(
            "CREATE TABLE \"STATION.tbNote\" (IDNum TEXT COLLATE NOCASE, Remarks TEXT COLLATE NOCASE, Amount REAL, Transdate TEXT)"));
    }

    int rowCount() { return m_connection.query(QStringLiteral("select count(*) from STATION..tbNote")).value(0, 0).toInt(); }

    QTemporaryDir m_dir;
    db::Connection m_connection;
};

} // namespace

TEST_P(ConnectionTest, ValuesRoundTripUnchanged)
{
    const QList<QVariant> values = {
        QStringLiteral("it's O'Brien's"), QStringLiteral("a -- b /* c"), QStringLiteral("x'; DELETE FROM STATION..tbNote; --"),
        QStringLiteral("Ñiño José 患者 ✓ ?"), QString(10000, u'Z'), QString(""), QVariant(),
        // The text of an empty box is an empty text, not NULL: only a null
        // QVariant writes NULL.
        QString(),
    };
    for (int i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        const QString id = QStringLiteral("ID%1").arg(i);
        EXPECT_EQ(m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum, Remarks, Amount) values (?, ?, ?)"),
                                       {id, values[i], 12.5}),
                  1);
        db::Recordset rs = m_connection.query(QStringLiteral("select Remarks, Amount from STATION..tbNote where IDNum = ?"), {id});
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.field("remarks").isNull(), values[i].isNull());
        EXPECT_EQ(rs.text(QStringLiteral("Remarks")), values[i].toString());
        EXPECT_DOUBLE_EQ(rs.field("Amount").toDouble(), 12.5);
    }
    EXPECT_EQ(rowCount(), values.size());
}

TEST_P(ConnectionTest, ATransactionWhoseStatementFailsLeavesNoRow)
{
    // Statement k of three fails; none of the rows before it may stay.
    for (int failing = 1; failing <= 3; ++failing) {
        SCOPED_TRACE(failing);
        try {
            db::Transaction transaction(m_connection);
            for (int k = 1; k <= 3; ++k) {
                m_connection.execute(k == failing ? QStringLiteral("insert into STATION..tbMissing (IDNum) values (?)")
                                                  : QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"),
                                     {QStringLiteral("A%1").arg(k)});
            }
            transaction.commit();
            ADD_FAILURE() << "the failing statement raised nothing";
        } catch (const db::DbError &error) {
            EXPECT_FALSE(error.description().isEmpty());
        }
        EXPECT_FALSE(m_connection.inTransaction());
        EXPECT_EQ(rowCount(), 0);
    }

    db::Transaction transaction(m_connection);
    for (int k = 1; k <= 3; ++k)
        m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {k});
    transaction.commit();
    EXPECT_EQ(rowCount(), 3);
}

TEST_P(ConnectionTest, DatesAreStoredAsSortableTextAndCompareAsDates)
{
    m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum, Transdate) values (?, ?), (?, ?), (?, ?)"),
                         {QStringLiteral("old"), QDate(2023, 12, 31), QStringLiteral("noon"),
                          QDateTime(QDate(2024, 1, 2), QTime(12, 0, 0)), QStringLiteral("none"), QVariant()});
    const db::Recordset rs = m_connection.query(
        QStringLiteral("select IDNum, Transdate from STATION..tbNote where Transdate >= ? order by Transdate"), {QDate(2024, 1, 1)});
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value(0, QStringLiteral("IDNum")).toString(), QStringLiteral("noon"));
    EXPECT_EQ(rs.value(0, QStringLiteral("Transdate")).toString(), QStringLiteral("2024-01-02 12:00:00"));
    EXPECT_EQ(rs.value(0, QStringLiteral("Transdate")).toDateTime(), QDateTime(QDate(2024, 1, 2), QTime(12, 0)));
    EXPECT_EQ(m_connection.query(QStringLiteral("select Transdate from STATION..tbNote where IDNum = 'OLD'")).value(0, 0).toString(),
              QStringLiteral("2023-12-31 00:00:00"));
}

TEST_P(ConnectionTest, ErrorsCarryTheServersTextAndTheStatement)
{
    try {
        m_connection.query(QStringLiteral("select NoSuchColumn from STATION..tbNote where IDNum = ?"), {QStringLiteral("secret")});
        FAIL() << "no error";
    } catch (const db::DbError &error) {
        EXPECT_TRUE(error.description().contains(QLatin1String("NoSuchColumn"), Qt::CaseInsensitive))
            << error.description().toStdString();
        EXPECT_FALSE(error.source().contains(QLatin1String("secret")));
    }
}

TEST_P(ConnectionTest, TheDatabaseAUseChoseIsSetBackFailureIncluded)
{
    EXPECT_EQ(m_connection.currentDatabase(), QString());
    {
        db::KeepCurrentDatabase keep(m_connection);
        m_connection.execute(QStringLiteral("USE STATION"));
        EXPECT_EQ(m_connection.currentDatabase(), QStringLiteral("STATION"));
    }
    EXPECT_EQ(m_connection.currentDatabase(), QString());
    m_connection.execute(QStringLiteral("USE PATIENT_DATA"));
    EXPECT_THROW(
        {
            db::KeepCurrentDatabase keep(m_connection);
            m_connection.execute(QStringLiteral("USE STATION"));
            m_connection.query(QStringLiteral("SELECT Nothing FROM STATION..tbNoSuchTable"));
        },
        db::DbError);
    EXPECT_EQ(m_connection.currentDatabase(), QStringLiteral("PATIENT_DATA"));
}

INSTANTIATE_TEST_SUITE_P(Roads, ConnectionTest, ::testing::Values(Road::Sqlite, Road::Odbc),
                         [](const auto &info) { return info.param == Road::Sqlite ? "QSQLITE" : "QODBC"; });

TEST(Connection, RefusesToOpenWhatIsNotThere)
{
    db::Connection connection;
    EXPECT_THROW(connection.open(db::ConnectionSettings::sqlite(QStringLiteral("/no/such/folder/x.sqlite"))), db::DbError);
    EXPECT_FALSE(connection.isOpen());
    db::ConnectionSettings settings = db::ConnectionSettings::odbc(QStringLiteral("DRIVER=/no/such/driver.so;SERVER=x"));
    settings.password = QStringLiteral("pw-123");
    try {
        connection.open(settings);
        FAIL() << "opened";
    } catch (const db::DbError &error) {
        EXPECT_FALSE(error.description().contains(QLatin1String("pw-123")));
    }
    EXPECT_TRUE(connection.settings().password.isEmpty());
    EXPECT_THROW(connection.query(QStringLiteral("select 1")), db::DbError);
}

// A failed connection is written to the program log, with where it went
// and why, never with its password.
TEST(Connection, AFailedConnectionIsLoggedWithoutItsPassword)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("station.log"));
    sys::startLog(log);
    db::Connection connection;
    db::ConnectionSettings settings =
        db::ConnectionSettings::odbc(QStringLiteral("DRIVER=/no/such/driver.so;SERVER=dbhost.hospital.lan;UID=nurse_app;PWD=pw-in-string"));
    settings.password = QStringLiteral("pw-at-login");
    EXPECT_THROW(connection.open(settings), db::DbError);
    EXPECT_THROW(connection.open(db::ConnectionSettings::sqlite(QStringLiteral("/no/such/folder/x.sqlite"))), db::DbError);
    sys::stopLog();
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QLatin1String("Cannot open the database (QODBC through ODBC, DRIVER=/no/such/driver.so;"
                                            "SERVER=dbhost.hospital.lan;UID=nurse_app)")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Cannot open the database (QSQLITE file /no/such/folder/x.sqlite)"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("pw-"))) << text.toStdString();
}

namespace {

const char *const kBusy = "The database is busy: another program has kept it locked for longer than the program waits. "
                          "Nothing was written; try again in a moment.";
/// A statement that ran past the command timeout, in the nurse's words (the
/// driver's "Query timeout expired" stays in the program log).
const char *const kTimeout = "The database did not answer in time: the work took longer than the program waits. "
                             "Nothing was written; try again in a moment.";

/// A save on the note file, failing.
class FailingSave : public testsupport::NoteFile
{
protected:
    int rowCount() { return m_connection.query(QStringLiteral("select count(*) from STATION..tbNote")).value(0, 0).toInt(); }
    void insert(int k) { m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {k}); }
    /// A write that runs out of time; SQLite then rolls the whole transaction back.
    void timedOutWrite()
    {
        m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) select max(i) from "
                                            "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT i FROM n)"));
    }

    /// After the failed save the connection is as fresh: statements outside a
    /// transaction are written, a new save commits, and the engine holds no
    /// lock (another connection writes).
    void expectUsableAfterwards()
    {
        EXPECT_FALSE(m_connection.inTransaction());
        EXPECT_FALSE(m_connection.transactionLost());
        insert(100);
        {
            db::Transaction transaction(m_connection);
            insert(101);
            transaction.commit();
        }
        db::Connection other;
        other.setCommandTimeout(1);
        other.open(db::ConnectionSettings::sqlite(file()));
        other.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('other')"));
        EXPECT_EQ(rowCount(), 3);
    }
};

} // namespace

// Statement k of a save of three runs out of time, and the caller goes on
// after the error (a handler that reports and carries on, or a failed inner
// step the save meant to survive). SQLite has rolled everything back, so what
// follows must not be written on its own: each later statement and the commit
// raise, and nothing of the save stays.
TEST_F(FailingSave, AStatementTheEngineEndsTheTransactionForLeavesNothingAndNoAutocommit)
{
    const struct
    {
        int failing;
        bool inInnerStep; ///< the failing statement runs in a nested transaction (a save point)
    } cases[] = {{1, false}, {2, false}, {3, false}, {2, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "statement " << c.failing << (c.inInnerStep ? " in an inner step" : ""));
        QStringList errors;
        {
            db::Transaction transaction(m_connection);
            for (int k = 1; k <= 3; ++k) {
                try {
                    if (k != c.failing) {
                        insert(k);
                    } else if (!c.inInnerStep) {
                        timedOutWrite();
                    } else {
                        db::Transaction inner(m_connection);
                        timedOutWrite();
                        inner.commit();
                    }
                } catch (const db::DbError &error) {
                    errors << error.description();
                }
            }
            try {
                transaction.commit();
                ADD_FAILURE() << "a save whose statement failed was committed";
            } catch (const db::DbError &error) {
                errors << error.description();
            }
            EXPECT_TRUE(m_connection.transactionLost());
        }
        ASSERT_FALSE(errors.isEmpty());
        EXPECT_EQ(errors.first(), QString::fromLatin1(kTimeout));
        EXPECT_EQ(errors.size(), 1 + (3 - c.failing) + 1) << errors.join(u'\n').toStdString();
        EXPECT_EQ(rowCount(), 0);
        expectUsableAfterwards();
        m_connection.execute(QStringLiteral("delete from STATION..tbNote"));
    }
}

// The usual save, which lets the error go to its caller: whichever statement
// fails, and however (out of time, a full disk, the commit kept waiting by
// another program's read), the caller gets the error and nothing is written.
TEST_F(FailingSave, StatementKOfNFailsTheSaveWhole)
{
    static const char *const kDiskFull = "The database has no room left to write (its disk is full). Nothing was written; "
                                         "your entries are kept. Please call IT.";
    enum class Failure { Timeout, DiskFull, BusyAtCommit };
    const struct
    {
        Failure failure;
        int failing; ///< 4: the commit
        const char *error;
    } cases[] = {
        {Failure::Timeout, 2, kTimeout}, {Failure::DiskFull, 1, kDiskFull},
        {Failure::DiskFull, 2, kDiskFull},               {Failure::DiskFull, 3, kDiskFull},
        {Failure::BusyAtCommit, 4, kBusy},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "statement " << c.failing << " fails: " << c.error);
        db::Connection reader;
        if (c.failure == Failure::BusyAtCommit) {
            // Another program reading in a transaction of its own.
            reader.open(db::ConnectionSettings::sqlite(file()));
            reader.runNative(QStringLiteral("BEGIN"));
            reader.runNative(QStringLiteral("SELECT count(*) FROM \"STATION.tbNote\""));
        }
        if (c.failure == Failure::DiskFull) {
            const int pages = m_connection.runNative(QStringLiteral("PRAGMA page_count")).value(0, 0).toInt();
            m_connection.runNative(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
        }
        try {
            db::Transaction transaction(m_connection);
            for (int k = 1; k <= 3; ++k) {
                if (k != c.failing)
                    insert(k);
                else if (c.failure == Failure::Timeout)
                    timedOutWrite();
                else
                    m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum, Remarks) values (?, ?)"),
                                         {k, QString(200000, u'x')});
            }
            transaction.commit();
            ADD_FAILURE() << "the save did not fail";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.description(), QString::fromLatin1(c.error));
        }
        if (c.failure == Failure::BusyAtCommit)
            reader.runNative(QStringLiteral("ROLLBACK"));
        m_connection.runNative(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        EXPECT_EQ(rowCount(), 0);
        expectUsableAfterwards();
        m_connection.execute(QStringLiteral("delete from STATION..tbNote"));
    }
}

// The server password is handed to ODBC quoted, so that whatever it holds
// (";", "=", "}") it cannot add an attribute that sends the connection
// elsewhere; and the password given at login replaces any in the string.
TEST(OdbcLogOn, APasswordStaysOnePasswordWhateverItHolds)
{
    const QStringList passwords = {QStringLiteral("pw;SERVER=other"), QStringLiteral("a}b;c"), QStringLiteral("}{;=}}{"),
                                   QStringLiteral(" spaced "), QStringLiteral("Plain#1")};
    for (const QString &password : passwords) {
        SCOPED_TRACE(password.toStdString());
        db::ConnectionSettings settings = db::ConnectionSettings::odbc(
            QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=hisdb01;DATABASE=STATION;PWD=stale;Encrypt=yes"));
        settings.userName = QStringLiteral("station;DATABASE=other");
        settings.password = password;
        const db::OdbcLogOn logOn = db::odbcLogOn(settings);
        EXPECT_FALSE(logOn.connectionString.contains(QLatin1String("stale")));
        // Qt's ODBC driver hands the driver manager the string with the login
        // and password appended as given.
        const QString sent = logOn.connectionString + QStringLiteral(";UID=") + logOn.userName + QStringLiteral(";PWD=") + logOn.password;
        QMultiMap<QString, QString> attributes;
        for (const db::OdbcAttribute &attribute : db::parseOdbcConnectionString(sent))
            attributes.insert(attribute.key.toUpper(), attribute.value);
        EXPECT_EQ(attributes.values(QStringLiteral("SERVER")), QStringList{QStringLiteral("hisdb01")});
        EXPECT_EQ(attributes.values(QStringLiteral("DATABASE")), QStringList{QStringLiteral("STATION")});
        EXPECT_EQ(attributes.values(QStringLiteral("DRIVER")), QStringList{QStringLiteral("ODBC Driver 18 for SQL Server")});
        EXPECT_EQ(attributes.values(QStringLiteral("UID")), QStringList{settings.userName});
        EXPECT_EQ(attributes.values(QStringLiteral("PWD")), QStringList{password});
        EXPECT_EQ(attributes.size(), 6);
    }
}

// Through a real ODBC driver manager and driver: a password with ";" and "}"
// logs in, the connection goes where its string says, and the open
// connection keeps no piece of the password.
TEST(OdbcLogOn, APasswordWithSemicolonAndBraceLogsInWhereTheStringSays)
{
    const QString driver = sqliteOdbcDriver();
    if (driver.isEmpty())
        GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("station.sqlite"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.sqlite"));
    db::ConnectionSettings settings =
        db::ConnectionSettings::odbc(QStringLiteral("DRIVER=%1;Database=%2").arg(driver, file), db::Dialect::Sqlite);
    settings.password = QStringLiteral("s3cr}t;Database=%1;x={").arg(elsewhere);
    db::Connection connection;
    connection.open(settings);
    connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbNote\" (IDNum TEXT)"));
    connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('here')"));
    EXPECT_FALSE(connection.connectionString().contains(QLatin1String("s3cr")));
    EXPECT_TRUE(connection.settings().password.isEmpty());
    EXPECT_FALSE(connection.database().password().contains(QLatin1String("s3cr")));
    connection.close();

    db::Connection check;
    check.open(db::ConnectionSettings::sqlite(file));
    EXPECT_EQ(check.query(QStringLiteral("select IDNum from STATION..tbNote")).value(0, 0).toString(), QStringLiteral("here"));
    EXPECT_FALSE(QFileInfo::exists(elsewhere));
}

// A "DSN=name;..." string reaches the data source it names (with the
// login's password quoted after it).
TEST(OdbcLogOn, ADataSourceStringReachesItsDataSource)
{
#ifdef STATION_ADDRESS_SANITIZER
    GTEST_SKIP() << "the SQLite ODBC driver leaks what it reads of a data source (not this program's memory)";
#endif
    const QString driver = sqliteOdbcDriver();
    if (driver.isEmpty())
        GTEST_SKIP() << "the SQLite ODBC driver is not installed";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("station.sqlite"));
    const QString ini = dir.filePath(QStringLiteral("odbc.ini"));
    {
        QFile sources(ini);
        ASSERT_TRUE(sources.open(QIODevice::WriteOnly));
        sources.write(QStringLiteral("[stationtest]\nDriver=%1\nDatabase=%2\n").arg(driver, file).toUtf8());
    }
    const QByteArray previous = qgetenv("ODBCINI");
    qputenv("ODBCINI", QFile::encodeName(ini));
    db::ConnectionSettings settings = db::ConnectionSettings::odbc(QStringLiteral("DSN=stationtest;Timeout=1000"), db::Dialect::Sqlite);
    settings.password = QStringLiteral("pw;x}");
    db::Connection connection;
    try {
        connection.open(settings);
    } catch (const db::DbError &error) {
        ADD_FAILURE() << error.description().toStdString();
    }
    if (previous.isNull())
        qunsetenv("ODBCINI");
    else
        qputenv("ODBCINI", previous);
    ASSERT_TRUE(connection.isOpen());
    connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbNote\" (IDNum TEXT)"));
    connection.close();
    db::Connection check;
    check.open(db::ConnectionSettings::sqlite(file));
    EXPECT_EQ(check.query(QStringLiteral("select count(*) from STATION..tbNote")).value(0, 0).toInt(), 0);
}

// Another program holds the write lock past the command timeout: a stand-in
// procedure that only reads answers at once (it takes no write lock), and a
// save fails in the program's words with nothing written.
TEST_F(FailingSave, ReadsGoOnWhileAnotherProgramHoldsTheWriteLockAndASaveSaysItIsBusy)
{
    db::registerStandInProcedureSql(QStringLiteral("STATION..Test_CountNotes"),
                                    QStringLiteral("SELECT count(*) AS Notes FROM \"STATION.tbNote\" WHERE IDNum <> ?1"));
    db::registerStandInProcedureSql(QStringLiteral("STATION..Test_AddNote"),
                                    QStringLiteral("INSERT INTO \"STATION.tbNote\" (IDNum) VALUES (?1)"));
    insert(1);
    db::Connection writer;
    writer.open(db::ConnectionSettings::sqlite(file()));
    writer.runNative(QStringLiteral("BEGIN IMMEDIATE"));
    writer.runNative(QStringLiteral("INSERT INTO \"STATION.tbNote\" (IDNum) VALUES ('theirs')"));

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(m_connection.callProcedure(QStringLiteral("STATION..Test_CountNotes"), {QStringLiteral("x")}).value(0, 0).toInt(), 1);
    EXPECT_EQ(m_connection.query(QStringLiteral("exec STATION..Test_CountNotes 'x'")).value(0, 0).toInt(), 1);
    EXPECT_LT(timer.elapsed(), 900);

    for (const auto &save : std::initializer_list<std::function<void()>>{
             [&] {
                 db::Transaction transaction(m_connection);
                 insert(2);
                 transaction.commit();
             },
             [&] { m_connection.callProcedure(QStringLiteral("STATION..Test_AddNote"), {QStringLiteral("2")}); }}) {
        try {
            save();
            ADD_FAILURE() << "the save did not fail";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.description(), QString::fromLatin1(kBusy));
        }
    }
    writer.runNative(QStringLiteral("ROLLBACK"));
    EXPECT_EQ(rowCount(), 1);
    db::unregisterStandInProcedure(QStringLiteral("STATION..Test_CountNotes"));
    db::unregisterStandInProcedure(QStringLiteral("STATION..Test_AddNote"));
}

// The seconds a log-on waits for the server, from the connection string where
// it says them.
TEST(OdbcLogOn, TheConnectionStringMaySayHowLongTheLogOnWaits)
{
    const struct
    {
        const char *connectionString;
        int seconds;
    } cases[] = {{"DRIVER=FreeTDS;SERVER=db;LoginTimeout=12", 12}, {"DRIVER=FreeTDS;Connect Timeout = 3;SERVER=db", 3},
                 {"DSN=station;logintimeout={20}", 20},           {"DRIVER=FreeTDS;SERVER=db", 5},
                 {"DRIVER=FreeTDS;LoginTimeout=soon", 5},          {"DRIVER=FreeTDS;LoginTimeout=-1", 5}};
    for (const auto &c : cases)
        EXPECT_EQ(db::odbcLoginTimeout(QString::fromLatin1(c.connectionString), 5), c.seconds) << c.connectionString;
}

namespace logon {

/// A TCP port on 127.0.0.1 that listens, accepts (the system completes the
/// handshake) and never answers; or, once `close()`d, refuses.
class LocalPort
{
public:
    LocalPort()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) == 0 && ::listen(m_socket, 4) == 0
            && ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~LocalPort() { close(); }
    LocalPort(const LocalPort &) = delete;
    LocalPort &operator=(const LocalPort &) = delete;

    int port() const { return m_port; }
    void close()
    {
        if (m_socket >= 0)
            ::close(m_socket);
        m_socket = -1;
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

/// The nurse presses Cancel on the log-on's wait once it has lasted `afterMs`.
class CancelLogOn final : public db::WaitObserver
{
public:
    explicit CancelLogOn(qint64 afterMs) : m_afterMs(afterMs) { db::setWaitObserver(this); }
    ~CancelLogOn() override { db::setWaitObserver(nullptr); }
    void waiting(qint64 waitedMs, int timeoutSeconds) override
    {
        m_waited = waitedMs;
        timeout = timeoutSeconds;
        ++calls;
    }
    void waitEnded() override { ++ended; }
    bool stopAsked() const override { return m_afterMs >= 0 && m_waited >= m_afterMs; }

    int calls = 0;
    int ended = 0;
    int timeout = -1;

private:
    qint64 m_afterMs;
    qint64 m_waited = 0;
};

bool hasFreeTds()
{
    return QFileInfo::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"))
        || QFileInfo::exists(QStringLiteral("/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so"));
}

db::ConnectionSettings server(const QString &host, int port)
{
    db::ConnectionSettings settings = db::ConnectionSettings::odbc(
        QStringLiteral("DRIVER=FreeTDS;SERVER=%1;PORT=%2;DATABASE=STATION;TDS_Version=7.4;UID=nurse_app").arg(host).arg(port));
    settings.password = QStringLiteral("pw-at-login");
    return settings;
}

// A log-on that fails says for IT which way it failed, with the SQLSTATE
// and the seconds waited, never the password; the nurse's words stay the
// driver's own. A server that never answers is waited for no longer than
// the connection timeout and a grace.
TEST(OdbcLogOn, AFailedLogOnSaysForITWhichWayItFailed)
{
    if (!hasFreeTds())
        GTEST_SKIP() << "the FreeTDS ODBC driver is not installed";
    LocalPort silent;
    LocalPort refusing;
    const int refused = refusing.port();
    refusing.close();
    ASSERT_GT(silent.port(), 0);
    const struct
    {
        const char *server;
        db::ConnectionSettings settings;
        const char *kind;
        qint64 atMostMs;
    } cases[] = {
        {"a port that never answers", server(QStringLiteral("127.0.0.1"), silent.port()), "no answer (timeout)", 2000 + 2000 + 1500},
        {"a refused port", server(QStringLiteral("127.0.0.1"), refused), "refused", 2000},
        {"an unknown host", server(QStringLiteral("no-such-host.invalid"), 1433), "unknown host", 6000},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.server);
        db::Connection connection;
        connection.setConnectionTimeout(2);
        QElapsedTimer clock;
        clock.start();
        try {
            connection.open(c.settings);
            ADD_FAILURE() << "the log-on went through";
        } catch (const db::DbError &error) {
            EXPECT_TRUE(error.detail().startsWith(QStringLiteral("Log-on failure: %1;").arg(QLatin1String(c.kind))))
                << error.detail().toStdString() << " / " << error.description().toStdString();
            EXPECT_TRUE(error.detail().contains(QLatin1String("SQLSTATE "))) << error.detail().toStdString();
            EXPECT_TRUE(error.detail().contains(QLatin1String(" s."))) << error.detail().toStdString();
            EXPECT_FALSE(error.description().contains(QLatin1String("pw-at-login")));
            EXPECT_FALSE(error.detail().contains(QLatin1String("pw-at-login")));
        }
        EXPECT_LT(clock.elapsed(), c.atMostMs);
        EXPECT_FALSE(connection.isOpen());
    }
}

// The log-on's wait is shown with the connection timeout, and Cancel
// abandons it at once: open() raises Stopped, nothing stays open, and the
// same connection logs on to the file afterwards.
TEST(OdbcLogOn, CancelAbandonsALogOnTheServerDoesNotAnswer)
{
    if (!hasFreeTds())
        GTEST_SKIP() << "the FreeTDS ODBC driver is not installed";
    LocalPort silent;
    ASSERT_GT(silent.port(), 0);
    db::Connection connection;
    connection.setConnectionTimeout(30);
    {
        CancelLogOn nurse(600);
        QElapsedTimer clock;
        clock.start();
        try {
            connection.open(server(QStringLiteral("127.0.0.1"), silent.port()));
            ADD_FAILURE() << "the log-on went through";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.fault(), db::DbError::Fault::Stopped);
            EXPECT_TRUE(error.detail().startsWith(QLatin1String("Log-on failure: abandoned by the user"))) << error.detail().toStdString();
        }
        EXPECT_GE(clock.elapsed(), 550);
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_GT(nurse.calls, 0);
        EXPECT_EQ(nurse.timeout, 30);
        EXPECT_EQ(nurse.ended, 1);
        EXPECT_FALSE(connection.isOpen());
    }
    QTemporaryDir dir;
    connection.open(db::ConnectionSettings::sqlite(dir.filePath(QStringLiteral("station.sqlite"))));
    EXPECT_EQ(connection.query(QStringLiteral("select 1")).value(0, 0).toInt(), 1);
}

} // namespace logon

// What the program says to the hospital's server, read off a wire that
// answers in the server's place: the transaction is opened on the server
// before anything else, so a save point taken at once is valid, and a
// counter's number comes back without OUTPUT, which a trigger on the table
// would make the server refuse.
class ServerStatements : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_connection.openOnWire([this](const QString &text, const QVariantList &) {
            m_sent << text;
            if (text == QLatin1String("SELECT XACT_STATE()"))
                return db::Recordset({QStringLiteral("state")}, {{QVariant(1)}});
            if (text.startsWith(QLatin1String("DECLARE @n")))
                return m_counterHasRow ? db::Recordset({QStringLiteral("SlipNo")}, {{QVariant(++m_counter)}}) : db::Recordset();
            return db::Recordset();
        });
    }

    db::Connection m_connection;
    QStringList m_sent;
    qint64 m_counter = 40;
    bool m_counterHasRow = true;
};

TEST_F(ServerStatements, ANestedSaveBeginsTheServersTransactionBeforeItsSavePoints)
{
    const QString insert = QStringLiteral("INSERT INTO STATION..tbNote (IDNum) VALUES (?)");
    const QString update = QStringLiteral("UPDATE STATION..tbNote SET Remarks = ? WHERE IDNum = ?");
    {
        db::Transaction save(m_connection);
        {
            // Nested before the outer save has run a statement.
            db::Transaction line(m_connection);
            m_connection.execute(insert, {QStringLiteral("1")});
            line.commit();
        }
        {
            db::Transaction undone(m_connection);
            m_connection.execute(update, {QStringLiteral("x"), QStringLiteral("1")});
        }
        save.commit();
    }
    {
        db::Transaction dropped(m_connection);
        m_connection.execute(insert, {QStringLiteral("2")});
    }
    EXPECT_EQ(m_sent, (QStringList{QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SAVE TRANSACTION station_1"), insert,
                                   QStringLiteral("SAVE TRANSACTION station_1"), update, QStringLiteral("ROLLBACK TRANSACTION station_1"),
                                   QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("BEGIN TRANSACTION"), insert,
                                   QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION")}))
        << m_sent.join(u'\n').toStdString();
}

TEST_F(ServerStatements, ACounterTakesOneNumberPerSaveInOneStatementWithoutOutput)
{
    {
        db::Transaction save(m_connection);
        EXPECT_EQ(m_connection.nextCounterValue(QStringLiteral("BILLING..tbBillingCounter"), QStringLiteral("SlipNo"),
                                                db::Sql(QStringLiteral("Station = ?"), {QStringLiteral("3MW")})),
                  41);
        save.commit();
    }
    EXPECT_EQ(m_sent, (QStringList{QStringLiteral("BEGIN TRANSACTION"),
                                   QStringLiteral("DECLARE @n bigint; UPDATE BILLING..tbBillingCounter SET @n = SlipNo = isnull(SlipNo, 0) + 1 "
                                                  "WHERE Station = ?; SELECT @n AS SlipNo WHERE @n IS NOT NULL"),
                                   QStringLiteral("COMMIT TRANSACTION")}))
        << m_sent.join(u'\n').toStdString();
    EXPECT_EQ(m_connection.nextCounterValue(QStringLiteral("INVENTORY..tbInvCounter"), QStringLiteral("ReturnNo")), 42);
    EXPECT_FALSE(m_sent.join(u'\n').contains(QLatin1String("OUTPUT"), Qt::CaseInsensitive));

    // A counter without its row takes no number and says so.
    m_counterHasRow = false;
    EXPECT_THROW(m_connection.nextCounterValue(QStringLiteral("INVENTORY..tbInvCounter"), QStringLiteral("ReturnNo")), db::DbError);
}
