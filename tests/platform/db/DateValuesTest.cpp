// Dates as the stand-in hands them back: the value a result column holds is
// the one the server's driver gives (a QDateTime for a datetime, at the
// server's precision), so a grid and a form's read show the same text on
// either engine.

#include "support/ServerClock.h"
#include "support/StandInDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/StandIn.h"
#include "platform/ui/FlexGrid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QDateTime kServerNow(QDate(2026, 12, 13), QTime(8, 15, 30));

class DateValues : protected FixedServerClock, public ::testing::Test
{
protected:
    DateValues() : FixedServerClock(kServerNow) {}

    void SetUp() override
    {
        m_db.insert(QStringLiteral("PATIENT_DATA..tbMaster"),
                    QList<QVariantMap>{{{QStringLiteral("HospNum"), QStringLiteral("H1")},
                                        {QStringLiteral("LastName"), QStringLiteral("REYES")},
                                        {QStringLiteral("BirthDate"), QStringLiteral("1950-03-02")}},
                                       {{QStringLiteral("HospNum"), QStringLiteral("H2")},
                                        {QStringLiteral("LastName"), QStringLiteral("CRUZ")}}});
        m_db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
                    QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("A1")},
                                {QStringLiteral("HospNum"), QStringLiteral("H1")},
                                {QStringLiteral("AdmDate"), QDateTime(QDate(2026, 12, 1), QTime(20, 35))}});
    }

    /// The first value of a statement's first row, and its text in a grid
    /// bound to the rows.
    struct Answer
    {
        QVariant value;
        QString gridText;
    };
    Answer answer(const QString &tsql, const QVariantList &values = {})
    {
        const db::Recordset rows = m_db.connection().query(tsql, values);
        ui::FlexGrid grid;
        grid.setDataSource(rows);
        return {rows.value(0, 0), grid.TextMatrix(1, grid.FixedCols())};
    }

    testsupport::StandInDatabase m_db;
};

// What the server's driver answers for each kind of result column, as the
// value's type and as a grid shows it.
TEST_F(DateValues, ResultColumnsAnswerTheServersValues)
{
    struct Case
    {
        const char *tsql;
        QMetaType::Type type;
        QVariant value;
        const char *gridText;
    };
    const QDateTime admitted(QDate(2026, 12, 1), QTime(20, 35));
    const QDateTime born(QDate(1950, 3, 2), QTime(0, 0));
    const Case cases[] = {
        {"SELECT BirthDate FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H1'", QMetaType::QDateTime, born, "3/2/1950"},
        {"SELECT p.AdmDate FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = 'A1'", QMetaType::QDateTime, admitted,
         "12/1/2026 8:35:00 PM"},
        {"SELECT getdate()", QMetaType::QDateTime, kServerNow, "12/13/2026 8:15:30 AM"},
        {"SELECT dateadd(day, 1, BirthDate) AS NextDay FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H1'",
         QMetaType::QDateTime, born.addDays(1), "3/3/1950"},
        {"SELECT convert(datetime, '12/01/2026 08:35 PM') AS Sent", QMetaType::QDateTime, admitted, "12/1/2026 8:35:00 PM"},
        {"SELECT max(AdmDate) AS Latest FROM PATIENT_DATA..tbPatient", QMetaType::QDateTime, admitted, "12/1/2026 8:35:00 PM"},
        {"SELECT isnull(BirthDate, '') FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H2'", QMetaType::QDateTime,
         QDateTime(QDate(1900, 1, 1), QTime(0, 0)), "1/1/1900"},
        {"SELECT CASE WHEN HospNum = 'H1' THEN BirthDate END FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H1'",
         QMetaType::QDateTime, born, "3/2/1950"},
        {"SELECT convert(date, AdmDate) AS Day FROM PATIENT_DATA..tbPatient", QMetaType::QDate, QDate(2026, 12, 1), "12/1/2026"},
        // A union member's datetime makes the column a datetime, whichever member gives the row.
        {"SELECT NULL AS Day UNION ALL SELECT AdmDate FROM PATIENT_DATA..tbPatient ORDER BY 1 DESC", QMetaType::QDateTime,
         admitted, "12/1/2026 8:35:00 PM"},
        {"SELECT TOP 1 x.BirthDate FROM (SELECT BirthDate FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H1') x",
         QMetaType::QDateTime, born, "3/2/1950"},
        // The date written as text stays text, as the server's varchar does.
        {"SELECT convert(varchar(10), BirthDate, 101) FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H1'", QMetaType::QString,
         QStringLiteral("03/02/1950"), "03/02/1950"},
        {"SELECT convert(varchar, AdmDate, 100) FROM PATIENT_DATA..tbPatient", QMetaType::QString,
         QStringLiteral("Dec  1 2026  8:35PM"), "Dec  1 2026  8:35PM"},
        {"SELECT LastName + ' ' + convert(varchar(10), BirthDate, 101) FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H1'",
         QMetaType::QString, QStringLiteral("REYES 03/02/1950"), "REYES 03/02/1950"},
        {"SELECT BirthDate FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H2'", QMetaType::UnknownType, QVariant(), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tsql);
        const Answer got = answer(QString::fromUtf8(c.tsql));
        if (c.type == QMetaType::UnknownType) {
            EXPECT_TRUE(got.value.isNull());
        } else {
            EXPECT_FALSE(got.value.isNull());
            EXPECT_EQ(got.value.typeId(), int(c.type));
            EXPECT_EQ(got.value, c.value);
        }
        EXPECT_EQ(got.gridText, QString::fromUtf8(c.gridText));
    }

    // The columns that a "*" stands for take their table's types.
    const db::Recordset all = m_db.connection().query(QStringLiteral("SELECT * FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H1'"));
    EXPECT_EQ(all.value(0, QStringLiteral("BirthDate")), QVariant(born));
    EXPECT_EQ(all.value(0, QStringLiteral("LastName")).typeId(), QMetaType::QString);
}

// The server keeps a datetime in steps of 1/300 second: a time read back
// shows what it stored, not what the program sent.
TEST_F(DateValues, DatetimeKeepsTheServersPrecision)
{
    const struct
    {
        int sentMs;
        int storedMs;
    } cases[] = {{0, 0}, {1, 0}, {2, 3}, {5, 7}, {500, 500}, {998, 997}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sentMs);
        m_db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = ? WHERE IDNum = 'A1'"),
                  {QDateTime(QDate(2026, 12, 1), QTime(20, 35, 10, c.sentMs))});
        const QVariant value = answer(QStringLiteral("SELECT AdmDate FROM PATIENT_DATA..tbPatient WHERE IDNum = 'A1'")).value;
        EXPECT_EQ(value, QVariant(QDateTime(QDate(2026, 12, 1), QTime(20, 35, 10, c.storedMs))));
    }
    // .999 is the next second.
    m_db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = ? WHERE IDNum = 'A1'"),
              {QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59, 999))});
    EXPECT_EQ(answer(QStringLiteral("SELECT AdmDate FROM PATIENT_DATA..tbPatient")).value,
              QVariant(QDateTime(QDate(2027, 1, 1), QTime(0, 0))));
}

// A table that a statement creates at run time, and a stand-in procedure
// written in SQL, answer dates as the shipped tables do; a text column that
// holds a date's text stays text (the server's varchar).
TEST_F(DateValues, ProceduresAndRunTimeTablesAnswerDates)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("STATION/Nurse_TestAdmissions.sql"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("SELECT p.\"AdmDate\", p.\"DcrDate\", p.\"IDNum\" FROM \"PATIENT_DATA.tbPatient\" p WHERE p.\"IDNum\" = ?1;\n");
    file.close();
    db::addStandInProcedureFolder(folder.path());
    const auto removeFolder = qScopeGuard([&] { db::removeStandInProcedureFolder(folder.path()); });

    const db::Recordset called = m_db.connection().callProcedure(QStringLiteral("STATION..Nurse_TestAdmissions"), {QStringLiteral("A1")});
    ASSERT_EQ(called.recordCount(), 1);
    EXPECT_EQ(called.value(0, 0), QVariant(QDateTime(QDate(2026, 12, 1), QTime(20, 35))));
    EXPECT_TRUE(called.value(0, 1).isNull());
    const db::Recordset executed = m_db.connection().query(QStringLiteral("EXEC STATION..Nurse_TestAdmissions ?"), {QStringLiteral("A1")});
    EXPECT_EQ(executed.value(0, 0).typeId(), QMetaType::QDateTime);

    // A date the file computes has no declared type: the file names it.
    const QString computed = folder.filePath(QStringLiteral("STATION/Nurse_TestFirstDays.sql"));
    QFile computing(computed);
    ASSERT_TRUE(computing.open(QIODevice::WriteOnly));
    computing.write("-- result \"FirstDay\" date\n-- result \"FirstTime\" datetime\n"
                    "SELECT date(min(p.\"AdmDate\")) AS \"FirstDay\", min(p.\"AdmDate\") AS \"FirstTime\", "
                    "date(max(p.\"AdmDate\")) AS \"LastDay\" FROM \"PATIENT_DATA.tbPatient\" p WHERE p.\"IDNum\" = ?1;\n");
    computing.close();
    const db::Recordset days = m_db.connection().callProcedure(QStringLiteral("STATION..Nurse_TestFirstDays"), {QStringLiteral("A1")});
    EXPECT_EQ(days.value(0, 0), QVariant(QDate(2026, 12, 1)));
    EXPECT_EQ(days.value(0, 1), QVariant(QDateTime(QDate(2026, 12, 1), QTime(20, 35))));
    EXPECT_EQ(days.value(0, 2), QVariant(QStringLiteral("2026-12-01"))) << "named by no line: as SQLite computed it";
    QFile unknown(folder.filePath(QStringLiteral("STATION/Nurse_TestUnknownType.sql")));
    ASSERT_TRUE(unknown.open(QIODevice::WriteOnly));
    unknown.write("-- result \"FirstDay\" datum\nSELECT date('now') AS \"FirstDay\";\n");
    unknown.close();
    try {
        m_db.connection().callProcedure(QStringLiteral("STATION..Nurse_TestUnknownType"), {});
        ADD_FAILURE() << "an unknown result type is refused";
    } catch (const db::DbError &error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("datum"))) << error.description().toStdString();
    }

    m_db.exec(QStringLiteral("CREATE TABLE STATION..tbDateScratch (Taken datetime, Day date, Remarks varchar(30))"));
    m_db.exec(QStringLiteral("INSERT INTO STATION..tbDateScratch (Taken, Day, Remarks) VALUES ('12/01/2026 8:35 PM', '2026-12-01', "
                             "'2026-12-01 20:35:00')"));
    const db::Recordset scratch = m_db.connection().query(QStringLiteral("SELECT Taken, Day, Remarks FROM STATION..tbDateScratch"));
    EXPECT_EQ(scratch.value(0, 0), QVariant(QDateTime(QDate(2026, 12, 1), QTime(20, 35))));
    EXPECT_EQ(scratch.value(0, 1), QVariant(QDate(2026, 12, 1)));
    EXPECT_EQ(scratch.value(0, 2), QVariant(QStringLiteral("2026-12-01 20:35:00")));
}

} // namespace
