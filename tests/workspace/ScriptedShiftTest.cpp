// The real program through a short shift of a supervisor nurse, driven by
// its script (STATION_SCRIPT) on a fresh demo hospital: she logs on, opens
// a station from her menu, opens a patient's workspace, saves the height
// and weight, goes back to the list, leaves the station for her menu while
// the list's reads and polls still wait, and ends the run from the menu.
// The program starts
// its background thread at the log-on (db::BackgroundThread::start), so the
// ThreadSanitizer step (scripts/test-threads) runs this case on its own
// build of the program: the run must end with status 0 and no report. (The
// discharge order's clock with the thread running is WorkspaceWaitsTest's.)

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const char *const kShift = "type frmLogin/txtEmployeeCode 10019\n"
                           "type frmLogin/txtAccessCode 260418\n"
                           "press frmLogin/txtAccessCode Return\n"
                           "press frmNurseMenu/mshStations Return\n"
                           "press frmPatientList/mshPxList Return\n"
                           "wait frmFinal\n"
                           "click frmFinal/cmdMenu(7)\n"
                           "type frmHtWt/txtHeight(1) 158\n"
                           "type frmHtWt/txtHeight(0) 61\n"
                           "click frmHtWt/cmdOption(0)\n"
                           "type frmTransaction_UserValidation/txtUserID 10019\n"
                           "type frmTransaction_UserValidation/txtAccessCode 260418\n"
                           "click frmTransaction_UserValidation/cmdOK\n"
                           "box OK\n"
                           "click frmFinal/cmdMenu(12)\n"
                           "click frmPatientList/mnuExit\n"
                           "click frmNurseMenu/Label2\n";

TEST(ScriptedShift, TheProgramsShiftEndsWithStatusZeroAndNothingReported)
{
    const QString program = qEnvironmentVariable("STATION_PROGRAM");
    if (program.isEmpty())
        GTEST_SKIP() << "STATION_PROGRAM names no program (ctest sets it)";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char *folder : {"config/STATION", "data", "run"})
        ASSERT_TRUE(QDir(home.path()).mkpath(QString::fromLatin1(folder)));
    QFile::setPermissions(home.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile script(home.filePath(QStringLiteral("shift.txt")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(kShift);
    script.close();

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("STATION_SCRIPT"), script.fileName());
    process.setProcessEnvironment(environment);
    process.start(program, {});
    ASSERT_TRUE(process.waitForStarted(10000));
    EXPECT_TRUE(process.waitForFinished(300000)) << "the program did not end";
    const QString said = QString::fromLocal8Bit(process.readAllStandardError());

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("station script: finished"))) << said.toStdString();
    for (const char *report : {"Sanitizer", "runtime error:"})
        EXPECT_FALSE(said.contains(QLatin1String(report))) << said.toStdString();
    QFile log(home.filePath(QStringLiteral("data/Corvella/station.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QLatin1String("ended with status 0")));
}

} // namespace
