// The real program, started as a new user starts it (a fresh home folder,
// the demo hospital built on the first login), driven through its real
// login by a script (STATION_SCRIPT) and ended each way a nurse can end
// it. Every way out ends with status 0, without a crash or a sanitizer
// report, after the script went the whole way.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <ostream>

#include <csignal>

#include <sys/stat.h>

namespace {

struct WayOut
{
    const char *name;
    const char *defaultStation; ///< the computer's default station, or ""
    const char *script;
    const char *codesTyped;     ///< access codes the log must not hold
};

#define LOGIN(code, accessCode) \
    "type frmLogin/txtEmployeeCode " code "\n" \
    "type frmLogin/txtAccessCode " accessCode "\n" \
    "press frmLogin/txtAccessCode Return\n"

const WayOut waysOut[] = {
    {"ExitStation", "", LOGIN("10231", "482913") "click frmPatientList/mnuExit\n", "482913"},
    {"CloseBox", "", LOGIN("10231", "482913") "close frmPatientList\n", "482913"},
    // A staff nurse of 3MW on a computer set up for 4SW is refused.
    {"StationRefused", "4SW", LOGIN("10231", "482913") "box OK\n", "482913"},
    {"ThreeWrongCodes", "",
     LOGIN("10231", "111111") "box OK\n" LOGIN("10231", "222222") "box OK\n" LOGIN("10231", "333333") "box OK\n"
                                                                                                        "box OK\n",
     "111111 222222 333333"},
    {"CancelledLogin", "", "click frmLogin/cmdCancel\nbox OK\n", ""},
    {"StationMenuClosed", "", LOGIN("10019", "260418") "click frmNurseMenu/Label2\n", "260418"},
    // A station opened from the menu, left again, then the menu closed.
    {"StationMenuAfterAStation", "",
     LOGIN("10019", "260418") "press frmNurseMenu/mshStations Return\n"
                              "click frmPatientList/mnuExit\n"
                              "click frmNurseMenu/Label2\n",
     "260418"},
};

#undef LOGIN

void PrintTo(const WayOut &way, std::ostream *out)
{
    *out << way.name;
}

class ProgramExit : public ::testing::TestWithParam<WayOut>
{
protected:
    void SetUp() override
    {
        program = qEnvironmentVariable("STATION_PROGRAM");
        if (program.isEmpty())
            GTEST_SKIP() << "STATION_PROGRAM names no program (ctest sets it)";
        ASSERT_TRUE(home.isValid());
        for (const char *folder : {"config/STATION", "data", "run"})
            ASSERT_TRUE(QDir(home.path()).mkpath(QString::fromLatin1(folder)));
        QFile::setPermissions(home.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void writeSettings(const QString &defaultStation)
    {
        QFile settings(home.filePath(QStringLiteral("config/STATION/STATION.conf")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[MainSettings]\n");
        if (!defaultStation.isEmpty())
            settings.write("DefaultStationID=" + defaultStation.toUtf8() + "\n");
    }

    /// Runs the program with `script`; answers its stderr.
    QString run(const QByteArray &script)
    {
        start(script);
        EXPECT_TRUE(process.waitForFinished(120000)) << "the program did not end";
        return QString::fromLocal8Bit(process.readAllStandardError());
    }

    /// Starts the program with `script` and leaves it running.
    void start(const QByteArray &script)
    {
        QFile file(home.filePath(QStringLiteral("script.txt")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("STATION_SCRIPT"), file.fileName());
        process.setProcessEnvironment(environment);
        process.start(program, {});
        EXPECT_TRUE(process.waitForStarted(10000));
    }

    /// Starts the program, the nurse logged in and the first patient's
    /// workspace open, and waits for that; answers what it said so far.
    QString startAtTheWorkspace()
    {
        start("type frmLogin/txtEmployeeCode 10231\n"
              "type frmLogin/txtAccessCode 482913\n"
              "press frmLogin/txtAccessCode Return\n"
              "press frmPatientList/mshPxList Return\n"
              "wait frmFinal\n");
        return waitForSaid(QStringLiteral("station script: all steps taken"));
    }

    /// Starts a second copy of the program beside the running one, as a
    /// nurse starts it after an upgrade: if it gets the station, she logs in
    /// and leaves with "Exit Station".
    void startNewStart(QProcess &newStart)
    {
        QFile script(home.filePath(QStringLiteral("new-start.txt")));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("type frmLogin/txtEmployeeCode 10231\n"
                     "type frmLogin/txtAccessCode 482913\n"
                     "press frmLogin/txtAccessCode Return\n"
                     "click frmPatientList/mnuExit\n");
        script.close();
        QProcessEnvironment environment = process.processEnvironment();
        environment.insert(QStringLiteral("STATION_SCRIPT"), script.fileName());
        newStart.setProcessEnvironment(environment);
        newStart.start(program, {});
        ASSERT_TRUE(newStart.waitForStarted(10000));
    }

    /// Waits until the running program said `text` on stderr; answers all
    /// it said so far.
    QString waitForSaid(const QString &text)
    {
        QString said;
        QElapsedTimer waited;
        waited.start();
        while (!said.contains(text) && waited.elapsed() < 120000 && process.state() == QProcess::Running) {
            process.waitForReadyRead(1000);
            said += QString::fromLocal8Bit(process.readAllStandardError());
        }
        return said;
    }

    QString programLog() const
    {
        QFile log(home.filePath(QStringLiteral("data/Corvella/station.log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    QString program;
    QTemporaryDir home;
    QProcess process;
};

} // namespace

TEST_P(ProgramExit, EndsWithStatusZeroAndNothingReported)
{
    const WayOut &way = GetParam();
    writeSettings(QString::fromLatin1(way.defaultStation));

    const QString errors = run(way.script);

    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << errors.toStdString();
    EXPECT_TRUE(errors.contains(QLatin1String("station script: finished"))) << errors.toStdString();
    for (const char *report : {"Sanitizer", "runtime error:", "LeakSanitizer"})
        EXPECT_FALSE(errors.contains(QLatin1String(report))) << errors.toStdString();

    // The log for IT is in the user's data folder, without a typed code.
    const QString log = programLog();
    EXPECT_TRUE(log.contains(QLatin1String("ended with status 0"))) << log.toStdString();
    for (const QString &code : QString::fromLatin1(way.codesTyped).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        EXPECT_FALSE(log.contains(code)) << code.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryWayOut, ProgramExit, ::testing::ValuesIn(waysOut),
                         [](const ::testing::TestParamInfo<WayOut> &info) { return std::string(info.param.name); });

// The desktop ends the programs of a session the nurse logs out of with
// SIGTERM; a session that goes away sends SIGHUP. Either ends the run in
// order, also with the workspace open over the list: the end is logged with
// its status, which is 0.
TEST_F(ProgramExit, ASessionEndedFromOutsideEndsTheRunInOrder)
{
    writeSettings({});
    int ended = 0;
    for (const auto &[number, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGHUP, "SIGHUP"}}) {
        SCOPED_TRACE(name);
        start("type frmLogin/txtEmployeeCode 10231\n"
              "type frmLogin/txtAccessCode 482913\n"
              "press frmLogin/txtAccessCode Return\n"
              "press frmPatientList/mshPxList Return\n"
              "wait frmFinal\n");
        // The workspace is open over the list when the session ends.
        QString said = waitForSaid(QStringLiteral("station script: all steps taken"));
        ASSERT_TRUE(said.contains(QLatin1String("station script: all steps taken"))) << said.toStdString();
        ::kill(pid_t(process.processId()), number);
        ASSERT_TRUE(process.waitForFinished(60000)) << "the program did not end on " << name;
        said += QString::fromLocal8Bit(process.readAllStandardError());

        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << said.toStdString();
        EXPECT_EQ(process.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String("station script: finished"))) << said.toStdString();
        for (const char *report : {"Sanitizer", "runtime error:", "LeakSanitizer"})
            EXPECT_FALSE(said.contains(QLatin1String(report))) << said.toStdString();
        const QString log = programLog();
        EXPECT_TRUE(log.contains(QLatin1String(name) + QLatin1String(" received: the run ends"))) << log.toStdString();
        EXPECT_EQ(log.count(QLatin1String("ended with status 0")), ++ended) << log.toStdString();
    }
}

// A technician asks the program's version or its options over ssh, where
// no display is: both answer on standard output and end with status 0
// before anything of the window system is needed; a --demo without its
// client code, a mistyped option and a stray argument are refused with
// status 2 there as well, and a start without a display says so in plain
// words and ends with status 1. None of them starts anything.
TEST_F(ProgramExit, CommandLineIsAnsweredWithoutADisplay)
{
    struct Case
    {
        QStringList arguments;
        int status;
        const char *out; ///< what standard output holds
        const char *err; ///< what standard error holds
    };
    const Case cases[] = {
        {{QStringLiteral("--version")}, 0, "Corvella ", ""},
        {{QStringLiteral("--help")}, 0, "--demo CLIENT", ""},
        {{QStringLiteral("--demo"), QStringLiteral("JEQ"), QStringLiteral("--version")}, 0, "Corvella ", ""},
        {{QStringLiteral("--demo")}, 2, "", "--demo needs the client code"},
        {{QStringLiteral("--demo"), QStringLiteral("--version")}, 2, "", "--demo needs the client code"},
        {{QStringLiteral("--versoin")}, 2, "", "unknown option '--versoin'\nTry 'station --help'."},
        {{QStringLiteral("-x")}, 2, "", "unknown option '-x'\nTry 'station --help'."},
        {{QStringLiteral("JEQ")}, 2, "", "unexpected argument 'JEQ'\nTry 'station --help'."},
        {{}, 1, "", "there is no display to show the program's windows on"},
        {{QStringLiteral("-platform"), QStringLiteral("xcb")}, 1, "", "there is no display"},
        {{QStringLiteral("--demo"), QStringLiteral("JEQ")}, 1, "", "there is no display"},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.arguments.join(u' ').toStdString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        process.setProcessEnvironment(environment);
        process.start(program, each.arguments);
        ASSERT_TRUE(process.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(process.exitCode(), each.status) << err.toStdString();
        EXPECT_TRUE(out.contains(QLatin1String(each.out))) << out.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(each.err))) << err.toStdString();
        EXPECT_FALSE(err.contains(QLatin1String("Reinstalling"))) << err.toStdString();
    }
    // A display named that does not answer (the session it belonged to
    // ended): plain words as well, not Qt's advice to reinstall.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":4711"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    process.setProcessEnvironment(environment);
    process.start(program, {});
    ASSERT_TRUE(process.waitForFinished(30000));
    const QString err = QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains(QLatin1String("the display :4711 does not answer"))) << err.toStdString();
    EXPECT_FALSE(err.contains(QLatin1String("Reinstalling"))) << err.toStdString();

    // Nothing was started: no log, no demo hospital.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("data/Corvella"))));
}

// The log, the demo hospital and a printout saved as PDF name patients:
// each is readable by its owner only, in a session whose umask lets every
// user read new files, and a data folder an earlier version left readable
// by all is closed again.
TEST_F(ProgramExit, ItsFilesAndPrintoutsAreTheNursesAlone)
{
    writeSettings({});
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("data/Corvella")));
    QFile::setPermissions(home.filePath(QStringLiteral("data/Corvella")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                              | QFileDevice::ExeOther);
    const QString pdf = home.filePath(QStringLiteral("code-blue.pdf"));
    const mode_t before = ::umask(022);
    const QString errors = run("type frmLogin/txtEmployeeCode 10231\n"
                               "type frmLogin/txtAccessCode 482913\n"
                               "press frmLogin/txtAccessCode Return\n"
                               "press frmPatientList/mshPxList Return\n"
                               "wait frmFinal\n"
                               "click frmFinal/cmdMenu(17)\n"
                               "click frmCodeBlue/cmdPrint\n"
                               "click frmReportViewer/btnExport\n"
                               "type QFileDialog/fileNameEdit "
                               + pdf.toUtf8()
                               + "\n"
                                 "press QFileDialog/fileNameEdit Return\n"
                                 "close frmReportViewer\n"
                                 "click frmCodeBlue/cmdClose\n"
                                 "click frmFinal/cmdMenu(12)\n"
                                 "click frmPatientList/mnuExit\n");
    ::umask(before);
    ASSERT_EQ(process.exitCode(), 0) << errors.toStdString();
    ASSERT_TRUE(errors.contains(QLatin1String("station script: finished"))) << errors.toStdString();

    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto others = [](const QString &path) {
        return QFile::permissions(path)
            & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
               | QFileDevice::WriteOther | QFileDevice::ExeOther);
    };
    for (const QString &file : {pdf, home.filePath(QStringLiteral("data/Corvella/station.log")),
                                home.filePath(QStringLiteral("data/Corvella/station-demo.sqlite"))}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_EQ(QFile::permissions(file) & ownerOnly, ownerOnly);
        EXPECT_EQ(others(file), QFileDevice::Permissions()) << "readable by other users";
    }
    EXPECT_EQ(others(home.filePath(QStringLiteral("data/Corvella"))), QFileDevice::Permissions())
        << "the data folder is open to other users";
}

// An upgrade rolled out during the shift: the next start asks the copy
// running to close as the nurse's Exit would. With nothing typed it closes
// at once and in order (no signal ends it), and the new start goes on.
TEST_F(ProgramExit, ANewStartAsksTheRunningCopyToClose)
{
    writeSettings({});
    QString said = startAtTheWorkspace();
    ASSERT_TRUE(said.contains(QLatin1String("station script: all steps taken"))) << said.toStdString();

    QProcess newStart;
    startNewStart(newStart);

    ASSERT_TRUE(process.waitForFinished(60000)) << "the running copy did not close";
    said += QString::fromLocal8Bit(process.readAllStandardError());
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << said.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QLatin1String("station script: finished"))) << said.toStdString();

    ASSERT_TRUE(newStart.waitForFinished(120000)) << "the new start did not end";
    const QString newSaid = QString::fromLocal8Bit(newStart.readAllStandardError());
    EXPECT_EQ(newStart.exitCode(), 0) << newSaid.toStdString();
    EXPECT_TRUE(newSaid.contains(QLatin1String("station script: finished"))) << newSaid.toStdString();

    const QString log = programLog();
    EXPECT_TRUE(log.contains(QLatin1String("Closed at the request of a new start"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("SIGTERM"))) << log.toStdString();
    EXPECT_EQ(log.count(QLatin1String("ended with status 0")), 2) << log.toStdString();
}

// A new start while the nurse has typing she has not saved: the running
// copy asks her as its Exit would. Keeping it, she keeps the copy (the new
// start gives way and ends with status 0, without a window); letting it go,
// the copy closes and the new start goes on.
TEST_F(ProgramExit, ANewStartLeavesTheNurseHerUnsavedWork)
{
    writeSettings({});
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "she keeps her typing" : "she lets it go");
        start(QByteArray("type frmLogin/txtEmployeeCode 10231\n"
                         "type frmLogin/txtAccessCode 482913\n"
                         "press frmLogin/txtAccessCode Return\n"
                         "press frmPatientList/mshPxList Return\n"
                         "wait frmFinal\n"
                         "click frmFinal/cmdMenu(17)\n"
                         "click frmCodeBlue/cmdNew\n"
                         "type frmCodeBlue/txtRemarks arrest at the bedside\n")
              + (keep ? "box No\n" : "box Yes\n"));
        QString said = waitForSaid(QStringLiteral("station script: line 9 waits"));
        ASSERT_TRUE(said.contains(QLatin1String("line 9 waits"))) << said.toStdString();

        QProcess newStart;
        startNewStart(newStart);
        ASSERT_TRUE(newStart.waitForFinished(120000)) << "the new start did not end";
        const QString newSaid = QString::fromLocal8Bit(newStart.readAllStandardError());
        EXPECT_EQ(newStart.exitStatus(), QProcess::NormalExit) << newSaid.toStdString();
        EXPECT_EQ(newStart.exitCode(), 0) << newSaid.toStdString();
        if (keep) {
            EXPECT_TRUE(programLog().contains(QLatin1String("this start gives way to it"))) << programLog().toStdString();
            EXPECT_FALSE(newSaid.contains(QLatin1String("station script: finished"))) << "the new start logged in";
            said += waitForSaid(QStringLiteral("station script: all steps taken"));
            EXPECT_EQ(process.state(), QProcess::Running) << "the copy holding her typing was ended";
            // She goes on working in it; her session ends later.
            ::kill(pid_t(process.processId()), SIGTERM);
        } else {
            EXPECT_TRUE(newSaid.contains(QLatin1String("station script: finished"))) << newSaid.toStdString();
        }
        ASSERT_TRUE(process.waitForFinished(60000));
        said += QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(process.exitCode(), 0) << said.toStdString();
        EXPECT_TRUE(said.contains(QLatin1String("station script: finished"))) << said.toStdString();
    }
    const QString log = programLog();
    EXPECT_EQ(log.count(QLatin1String("Closed at the request of a new start")), 1) << log.toStdString();
    EXPECT_EQ(log.count(QLatin1String("refused: the nurse kept her unsaved work")), 1) << log.toStdString();
}

// Two new starts while a copy runs, 0.15 s apart (a double-click on the
// launcher): the copy is asked and closes (nothing typed), one start takes
// its place and the nurse logs in there, the other gives way to it at once
// with status 0, without a window and without asking the copy that took
// over to close.
TEST_F(ProgramExit, TwoNewStartsAtOnceLeaveOneCopy)
{
    writeSettings({});
    QString said = startAtTheWorkspace();
    ASSERT_TRUE(said.contains(QLatin1String("station script: all steps taken"))) << said.toStdString();

    QProcess newStarts[2];
    startNewStart(newStarts[0]);
    QThread::msleep(150);
    startNewStart(newStarts[1]);

    ASSERT_TRUE(process.waitForFinished(60000)) << "the running copy did not close";
    EXPECT_EQ(process.exitCode(), 0);
    int loggedIn = 0;
    for (QProcess &newStart : newStarts) {
        ASSERT_TRUE(newStart.waitForFinished(120000)) << "a new start did not end";
        const QString newSaid = QString::fromLocal8Bit(newStart.readAllStandardError());
        EXPECT_EQ(newStart.exitStatus(), QProcess::NormalExit) << newSaid.toStdString();
        EXPECT_EQ(newStart.exitCode(), 0) << newSaid.toStdString();
        loggedIn += newSaid.contains(QLatin1String("station script: finished")) ? 1 : 0;
    }
    EXPECT_EQ(loggedIn, 1) << "the nurse did not get exactly one copy";

    const QString log = programLog();
    EXPECT_EQ(log.count(QLatin1String("Closed at the request of a new start")), 1) << log.toStdString();
    EXPECT_EQ(log.count(QLatin1String("this start gives way to it")), 1) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("did not end within"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("SIGTERM"))) << log.toStdString();
    EXPECT_EQ(log.count(QLatin1String("ended with status 0")), 3) << log.toStdString();
}
