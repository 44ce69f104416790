// A station killed (SIGKILL) while it writes code blue events: every event
// that reached the file has its station-log line and every line its event,
// whatever moment the kill came. The station is this test program again, in
// the helper mode below, writing events one after another until it is
// killed.

#include "platform/db/Connection.h"
#include "records/frmCodeBlue.h"
#include "startup/modStart.h"
#include "support/HelperProcess.h"
#include "support/StandInDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdio>

namespace codeBlueKill {

const char *const kFileVariable = "STATION_TEST_CODE_BLUE_FILE";
const QString kAdmission = QStringLiteral("2610439");

} // namespace codeBlueKill

// The station: writes events from the log's entry panel as fast as it can;
// says "ready" after the first one. Stops by itself after a minute, should
// the test never kill it.
STATION_TEST_HELPER(CodeBlueWriter)
{
    const QString file = qEnvironmentVariable(codeBlueKill::kFileVariable);
    if (file.isEmpty())
        return 2;
    db::Connection connection;
    connection.open(db::ConnectionSettings::sqlite(file));
    connection.setCommandTimeout(60);
    db::setShared(&connection);
    modStart::StationID = QStringLiteral("4SW");
    const modUserChecks::Signer nurse{QStringLiteral("10457"), {}, {}};
    int exitCode = 0;
    {
        frmCodeBlue log;
        // The panel's Save as the log's own window sends it.
        ui::WindowWork work(&log);
        const ui::WindowWork::Save addEvent = work.declareSave(frmCodeBlue::kAddEvent);
        log.txtIDNo->setText(codeBlueKill::kAdmission);
        log.txtStationID->setText(QStringLiteral("4SW"));
        log.txtRoomID->setText(QStringLiteral("409"));
        const QDeadlineTimer deadline(60000);
        for (int event = 1; !deadline.hasExpired(); ++event) {
            try {
                log.addEvent(addEvent, QDateTime(QDate(2026, 12, 12), QTime(10, 0)), QStringLiteral("EVENT %1").arg(event), true,
                             nurse);
            } catch (const std::exception &error) {
                std::printf("error: %s\n", error.what());
                exitCode = 1;
                break;
            }
            if (event == 1) {
                std::printf("ready\n");
                std::fflush(stdout);
            }
        }
    }
    db::setShared(nullptr);
    return exitCode;
}

TEST(CodeBlueKill, AKilledStationLeavesNoEventWithoutItsLogLine)
{
    constexpr int kKills = 20;
    testsupport::StandInDatabase database(testsupport::StandInDatabase::Options{false, true});
    const QString file = database.filePath();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(codeBlueKill::kFileVariable), file);

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        QProcess station;
        station.setProcessEnvironment(environment);
        station.start(QCoreApplication::applicationFilePath(), testsupport::helperArguments("CodeBlueWriter"));
        ASSERT_TRUE(station.waitForStarted(30000));
        QByteArray output;
        while (!output.contains("ready\n") && station.state() == QProcess::Running && station.waitForReadyRead(60000))
            output += station.readAllStandardOutput();
        ASSERT_TRUE(output.contains("ready\n")) << output.constData() << station.readAllStandardError().constData();
        // A moment anywhere within the next saves: the kill falls between any
        // two statements of one as often as between two saves.
        QThread::usleep(QRandomGenerator::global()->bounded(1000u, 60000u));
        station.kill();
        ASSERT_TRUE(station.waitForFinished(30000));
    }

    db::Connection &connection = database.connection();
    const db::Recordset events = connection.query(
        QStringLiteral("SELECT SequenceNo, Remarks FROM STATION..TBNURSECODEBLUE WHERE IDNum = ?"), {codeBlueKill::kAdmission});
    const db::Recordset lines = connection.query(
        QStringLiteral("SELECT Remarks FROM STATION..tbStationLogs WHERE Idnum = ?"), {codeBlueKill::kAdmission});
    QSet<QString> expected;
    for (int r = 0; r < events.recordCount(); ++r)
        expected.insert(QStringLiteral("NEW CODE BLUE: ") + events.value(r, 0).toString() + u':' + events.value(r, 1).toString());
    QSet<QString> logged;
    for (int r = 0; r < lines.recordCount(); ++r)
        logged.insert(lines.value(r, 0).toString());
    EXPECT_GE(events.recordCount(), kKills) << "every station wrote at least its first event";
    EXPECT_EQ(lines.recordCount(), events.recordCount());
    const QSet<QString> withoutLine = expected - logged;
    EXPECT_TRUE(withoutLine.isEmpty()) << "events without their log line: " << withoutLine.size() << ", e.g. "
                                       << (withoutLine.isEmpty() ? std::string() : withoutLine.begin()->toStdString());
    EXPECT_TRUE((logged - expected).isEmpty()) << "log lines without their event";
}
