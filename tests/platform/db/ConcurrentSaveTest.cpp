// Several stations save into one stand-in file at the same moment, each a
// program of its own: a save reads, takes the next number of a counter and
// writes its row. None may fail with "database is locked", and no number may
// be given twice or lost. The stations are this test executable again, in
// the child mode below.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/HelperProcess.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const char *const kFileVariable = "STATION_TEST_SAVES_FILE";
const char *const kCountVariable = "STATION_TEST_SAVES_COUNT";

/// One save as a station makes it: read, take a number, write.
void save(db::Connection &connection, qint64 station)
{
    db::Transaction transaction(connection);
    connection.query(QStringLiteral("select count(*) from STATION..tbSave where Station = ?"), {station});
    const qint64 number = connection.nextCounterValue(QStringLiteral("STATION..tbSaveCounter"), QStringLiteral("LastNo"),
                                                      db::Sql(QStringLiteral("Kind = ?"), {QStringLiteral("SAVE")}));
    connection.execute(QStringLiteral("insert into STATION..tbSave (No, Station) values (?, ?)"), {number, station});
    transaction.commit();
}

} // namespace

// A station, a helper process of the test below. It says it is ready,
// waits for the start file, saves, and reports its errors.
STATION_TEST_HELPER(ConcurrentSaveStation)
{
    const QString file = qEnvironmentVariable(kFileVariable);
    if (file.isEmpty())
        return 2;
    const int count = qEnvironmentVariableIntValue(kCountVariable);
    db::Connection connection;
    connection.open(db::ConnectionSettings::sqlite(file));
    testsupport::helperReadyAndWaitForStart(file + QStringLiteral(".go"));
    int errors = 0;
    for (int i = 0; i < count; ++i) {
        try {
            save(connection, QCoreApplication::applicationPid());
        } catch (const db::DbError &error) {
            ++errors;
            std::printf("error: %s\n", qPrintable(error.description()));
        }
    }
    std::printf("errors=%d\n", errors);
    std::fflush(stdout);
    return errors == 0 ? 0 : 1;
}

TEST(ConcurrentSaves, StationsWaitForEachOtherAndNeverShareOrLoseANumber)
{
    constexpr int kStations = 4;
    constexpr int kSaves = 25;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("station.sqlite"));
    db::Connection connection;
    connection.open(db::ConnectionSettings::sqlite(file));
    connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbSaveCounter\" (Kind TEXT COLLATE NOCASE, LastNo INTEGER)"));
    connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbSave\" (No INTEGER, Station INTEGER)"));
    connection.execute(QStringLiteral("insert into STATION..tbSaveCounter (Kind, LastNo) values ('SAVE', 0)"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kFileVariable), file);
    environment.insert(QString::fromLatin1(kCountVariable), QString::number(kSaves));
    for (const testsupport::HelperRun &station :
         testsupport::runTogether("ConcurrentSaveStation", kStations, environment, file + QStringLiteral(".go"), 120000)) {
        EXPECT_EQ(station.exitCode, 0) << station.output.constData();
        EXPECT_TRUE(station.output.contains("errors=0\n")) << station.output.constData();
    }

    const db::Recordset rows = connection.query(
        QStringLiteral("select count(*) as Saves, count(distinct No) as Numbers, min(No) as First, max(No) as Last, "
                       "count(distinct Station) as Stations from STATION..tbSave"));
    EXPECT_EQ(rows.field("Saves").toInt(), kStations * kSaves);
    EXPECT_EQ(rows.field("Numbers").toInt(), kStations * kSaves) << "a number was given twice";
    EXPECT_EQ(rows.field("First").toInt(), 1);
    EXPECT_EQ(rows.field("Last").toInt(), kStations * kSaves) << "a number was lost";
    EXPECT_EQ(rows.field("Stations").toInt(), kStations);
    EXPECT_EQ(connection.query(QStringLiteral("select LastNo from STATION..tbSaveCounter")).value(0, 0).toInt(), kStations * kSaves);
}
