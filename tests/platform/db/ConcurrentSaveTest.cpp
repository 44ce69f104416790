// Several stations save into one stand-in file at the same moment, each a
// program of its own: a save reads, takes the next number of a counter and
// writes its row. None may fail with "database is locked", and no number may
// be given twice or lost. The stations are this test executable again, in
// the child mode below.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/HelperProcess.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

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
    std::printf("ready\n");
    std::fflush(stdout);
    while (!QFile::exists(file + QStringLiteral(".go")))
        QThread::msleep(2);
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
    std::vector<std::unique_ptr<QProcess>> stations;
    std::vector<QByteArray> output(kStations);
    for (int i = 0; i < kStations; ++i) {
        auto station = std::make_unique<QProcess>();
        station->setProcessEnvironment(environment);
        station->setProcessChannelMode(QProcess::MergedChannels);
        station->start(QCoreApplication::applicationFilePath(), testsupport::helperArguments("ConcurrentSaveStation"));
        ASSERT_TRUE(station->waitForStarted());
        stations.push_back(std::move(station));
    }
    // All ready before any starts, so that the saves really meet.
    for (int i = 0; i < kStations; ++i) {
        while (!output[i].contains("ready\n") && stations[i]->waitForReadyRead(30000))
            output[i] += stations[i]->readAll();
        ASSERT_TRUE(output[i].contains("ready\n")) << output[i].constData();
    }
    QFile go(file + QStringLiteral(".go"));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    for (int i = 0; i < kStations; ++i) {
        EXPECT_TRUE(stations[i]->waitForFinished(120000));
        output[i] += stations[i]->readAll();
        EXPECT_EQ(stations[i]->exitCode(), 0) << output[i].constData();
        EXPECT_TRUE(output[i].contains("errors=0\n")) << output[i].constData();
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
