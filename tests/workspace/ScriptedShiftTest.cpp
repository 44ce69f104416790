// The real program through the short shift of tests/workspace/
// scripted-shift.txt, driven by its script (STATION_SCRIPT) on a fresh demo
// hospital: the log-on, a station from the menu, a workspace, a save, the
// list, and the station left while its reads still wait. The run ends with
// status 0 after the script went the whole way. scripts/test-threads runs
// the same script on the program built under ThreadSanitizer, from the
// shell: a child started by a test program built under the sanitizer stops
// at the sanitizer's own check of the fork.

#include "BuildInfo.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
    const QString script = QStringLiteral(STATION_SOURCE_DIR "/tests/workspace/scripted-shift.txt");
    ASSERT_TRUE(QFile::exists(script));

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("STATION_SCRIPT"), script);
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
