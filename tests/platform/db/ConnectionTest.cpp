// The connection on both roads to a database: Qt's SQLite driver (the
// embedded stand-in) and ODBC (the road to the hospital's SQL Server, driven
// here through the SQLite ODBC driver with the stand-in's dialect).

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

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
