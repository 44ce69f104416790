#include "patient_list/StationWindowsWiring.h"
#include "platform/db/BackgroundThread.h"
#include "platform/db/DriverThread.h"
#include "platform/db/LogRowQueue.h"
#include "platform/sys/EndSignals.h"
#include "platform/sys/HeapPad.h"
#include "platform/sys/Log.h"
#include "platform/sys/Settings.h"
#include "platform/sys/SingleInstance.h"
#include "platform/ui/DatabaseWait.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStartMain.h"
#include "startup/modStartScript.h"

#include "StationVersion.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include <sys/stat.h>

namespace {

Q_LOGGING_CATEGORY(lcProgram, "station.program")

/// Whatever ends the run, what it holds on the database and the window
/// system is released while both are still there.
struct EndOfRun
{
    ~EndOfRun()
    {
        // The forms go first, as at every end: a form's unload may still
        // log an error. Then the error log's rows still waiting for the
        // database are tried once more while the connection is open.
        modStart::UnloadAllForms();
        db::writeWaitingAtEnd();
        modStart::EndRun();
    }
};

/// `--demo CODE` starts on the demo hospital of that client ("JEQ"), for
/// this run only. False when the code is missing.
bool takeDemoHospitalArgument()
{
    const QStringList arguments = QCoreApplication::arguments();
    const qsizetype at = arguments.indexOf(QStringLiteral("--demo"));
    if (at < 0)
        return true;
    if (at + 1 >= arguments.size() || arguments.at(at + 1).startsWith(u'-')) {
        qCCritical(lcProgram).noquote() << "--demo needs the client code of a demo hospital, e.g. --demo JEQ";
        return false;
    }
    sys::useDemoHospitalForRun(arguments.at(at + 1));
    qCInfo(lcProgram).noquote() << "working on the demo hospital" << sys::demoHospital();
    return true;
}

int run()
{
    if (!modStart::StartScriptFromEnvironment() || !takeDemoHospitalArgument())
        return 2;
    // One copy per user: the one running is asked to close first. While
    // its nurse answers its questions this start waits; when she keeps her
    // work, this start gives way and ends.
    switch (sys::TakeInstanceOver(QFileInfo(QCoreApplication::applicationFilePath()).fileName())) {
    case sys::Takeover::EarlierKept:
    case sys::Takeover::TakenByAnother:
        return 0;
    case sys::Takeover::Taken:
    case sys::Takeover::Beside:
        break;
    }
    modStart::AnswerNewStarts();
    // Start-up opens the station's windows through these.
    wireStationWindows();
    ui::askBeforeSavingAgainAfterDoubt();
    EndOfRun endOfRun;
    try {
        switch (modStart::Main()) {
        case modStart::StartResult::PatientListOpened:
        case modStart::StartResult::StationMenuOpened:
            break;
        case modStart::StartResult::StationRefused:
        case modStart::StartResult::LoginFailed:
        case modStart::StartResult::UnderMaintenance:
            return 0;
        case modStart::StartResult::ComponentMissing:
        case modStart::StartResult::Failed:
            return 1;
        }
        // From here the program lives on its windows' events; it ends when
        // the last one closes, or when the session that runs it ends.
        if (ui::Forms::loaded().isEmpty() || ui::isRunEnding())
            return 0;
        return QApplication::exec();
    } catch (...) {
        // The last resort: the application catches what escapes a handler,
        // so only a failure of the event loop itself gets here. It is
        // reported and the program ends.
        ui::reportException(QStringLiteral("main"), std::current_exception());
        return 1;
    }
}

/// The exit status of a start that has no display to show its windows on:
/// that of an error, as the manual page lists it.
constexpr int kNoDisplay = 1;

void print(const QString &text, std::FILE *stream)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

/// The options Qt itself takes from every program's command line (the
/// desktop's session manager restores a program with `-session`, say),
/// with one dash or two; those that take a value.
constexpr const char *kQtOptionsWithValue[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "name", "title", "style", "stylesheet",
};
constexpr const char *kQtOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

/// How many arguments a Qt option at `argument` takes up (1 or 2); 0 when it
/// is none of Qt's.
int qtOption(const char *argument, const char *next)
{
    if (argument[0] != '-')
        return 0;
    QByteArray name(argument + (argument[1] == '-' ? 2 : 1));
    const qsizetype equals = name.indexOf('=');
    const bool valueGiven = equals >= 0;
    if (valueGiven)
        name.truncate(equals);
    if (name == "qmljsdebugger" && valueGiven)
        return 1;
    for (const char *option : kQtOptions) {
        if (name == option && !valueGiven)
            return 1;
    }
    for (const char *option : kQtOptionsWithValue) {
        if (name == option)
            return valueGiven ? 1 : next ? 2 : 0;
    }
    return 0;
}

/// What the command line asks before anything of the window system is
/// needed: `--version` and `--help` answer on standard output and end (a
/// technician asks them over ssh, where no display is); a `--demo` without
/// its client code, and an argument the program does not know (a mistyped
/// `--versoin`), are refused before anything starts, so that no copy
/// running is asked to close for a start that was never meant. -1: the
/// program runs.
int answerCommandLine(int argc, char *argv[])
{
    const auto refuse = [](const QString &what) {
        print(QStringLiteral("station: %1\nTry 'station --help'.\n").arg(what), stderr);
        return 2;
    };
    for (int at = 1; at < argc; ++at) {
        const char *argument = argv[at];
        if (std::strcmp(argument, "--demo") == 0) {
            if (at + 1 >= argc || argv[at + 1][0] == '-')
                return refuse(QStringLiteral("--demo needs the client code of a demo hospital, e.g. --demo JEQ"));
            ++at;
        } else if (std::strcmp(argument, "--version") == 0) {
            print(QStringLiteral("%1 %2\n").arg(ui::programName(), QStringLiteral(STATION_VERSION)), stdout);
            return 0;
        } else if (std::strcmp(argument, "--help") == 0) {
            print(QStringLiteral(
                      "Usage: station [--demo CLIENT]\n"
                      "       station --version | --help\n"
                      "The nursing-station client for the nurses of a hospital ward.\n"
                      "\n"
                      "  --demo CLIENT  start on the demo hospital of client CLIENT, a database\n"
                      "                 file of its own beside the standard demo (this run only)\n"
                      "  --version      print the program's version and end\n"
                      "  --help         print this help and end\n"
                      "\n"
                      "Exit status: 0 when the program ends normally (also when the log-on is\n"
                      "given up); 1 when it ended on an error, which the program log describes,\n"
                      "or found no display to show its windows on; 2 when the command line is\n"
                      "wrong. The manual page: man station\n"),
                  stdout);
            return 0;
        } else if (const int taken = qtOption(argument, at + 1 < argc ? argv[at + 1] : nullptr); taken > 0) {
            at += taken - 1;
        } else if (argument[0] == '-') {
            return refuse(QStringLiteral("unknown option '%1'").arg(QString::fromLocal8Bit(argument)));
        } else {
            return refuse(QStringLiteral("unexpected argument '%1'").arg(QString::fromLocal8Bit(argument)));
        }
    }
    return -1;
}

/// Why no window can be shown: the platform Qt would take (`-platform`,
/// else QT_QPA_PLATFORM, else the desktop's X11 or Wayland) needs a display
/// that the session names in DISPLAY or WAYLAND_DISPLAY, and a start from a
/// console or over ssh has none. "" when there is one, or when the
/// platform needs none (offscreen, a framebuffer, VNC).
QString missingDisplay(int argc, char *argv[])
{
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    for (int at = 1; at + 1 < argc; ++at) {
        QByteArray argument(argv[at]);
        if (argument.startsWith("--"))
            argument.remove(0, 1);
        if (argument == "-platform")
            platform = QString::fromLocal8Bit(argv[at + 1]);
        else if (argument == "-display")
            x11 = true;
    }
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET");
    const QString neither = QStringLiteral("neither DISPLAY nor WAYLAND_DISPLAY is set");
    if (platform.trimmed().isEmpty())
        return x11 || wayland ? QString() : neither;
    for (const QString &each : platform.split(u';', Qt::SkipEmptyParts)) {
        const QString name = each.section(u':', 0, 0).trimmed();
        const bool onX11 = name == QLatin1String("xcb");
        const bool onWayland = name.startsWith(QLatin1String("wayland"));
        if ((onX11 && x11) || (onWayland && wayland) || (!onX11 && !onWayland))
            return {};
    }
    return platform.contains(QLatin1String("wayland")) ? neither : QStringLiteral("DISPLAY is not set");
}

/// Says in plain words that the program has no display to show its windows
/// on, and how it is started.
void tellNoDisplay(const QString &why)
{
    print(QStringLiteral("station: there is no display to show the program's windows on (%1).\n"
                         "Start it from the menu or a terminal of the desktop session it is to show in.\n")
              .arg(why),
          stderr);
}

QtMessageHandler g_handlerBefore = nullptr;

/// Qt ends a program whose display cannot be reached (DISPLAY names one that
/// is gone) with a fatal message that blames the installation: while the
/// application is built, that end says what it is instead.
void fatalWithoutDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        // Qt's own warnings name the display it tried.
        if (g_handlerBefore)
            g_handlerBefore(type, context, message);
        return;
    }
    tellNoDisplay(qEnvironmentVariableIsEmpty("DISPLAY")
                      ? QStringLiteral("the window system does not answer")
                      : QStringLiteral("the display %1 does not answer").arg(qEnvironmentVariable("DISPLAY")));
    std::_Exit(kNoDisplay);
}

/// How long the end of the run waits for database calls given up on.
constexpr int kLeftThreadsMs = 30000;

} // namespace

int main(int argc, char *argv[])
{
    if (const int answered = answerCommandLine(argc, argv); answered >= 0)
        return answered;
    if (const QString why = missingDisplay(argc, argv); !why.isEmpty()) {
        tellNoDisplay(why);
        return kNoDisplay;
    }
    // What the program writes names patients: its log, the demo hospital,
    // the printouts a nurse saves as PDF or workbook. Each is its user's
    // alone, whatever the session's umask (a home folder made by useradd
    // -m lets every user of the computer read what is in it).
    ::umask(S_IRWXG | S_IRWXO);
    sys::keepHeapPad();
    int status = 0;
    {
        g_handlerBefore = qInstallMessageHandler(fatalWithoutDisplay);
        ui::Application app(argc, argv);
        qInstallMessageHandler(g_handlerBefore);
        // The program's one name: the captions, the boxes without a title of
        // their own and the user's data folder (demo database, log) carry it.
        QApplication::setApplicationName(ui::programName());
        QApplication::setApplicationVersion(QStringLiteral(STATION_VERSION));
        sys::startLog();
        // The data folder (log, demo hospitals) of an earlier version may
        // have been made readable by all.
        QFile::setPermissions(QFileInfo(sys::defaultLogFile()).absolutePath(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qCInfo(lcProgram).noquote() << ui::programName() << QApplication::applicationVersion() << "started";
        // A wait for the database shows itself to the nurse, and the windows
        // keep painting while it lasts.
        ui::DatabaseWait databaseWait;
        // The desktop ends the programs of a session the nurse logs out of:
        // the run then ends as any other, its windows and the database let
        // go in order and its end logged.
        sys::watchEndSignals([](const QString &signalName) {
            qCInfo(lcProgram).noquote() << signalName << "received: the run ends";
            ui::endRun();
        });
        // The polls and the refresh timers read on a thread and a
        // connection of their own, so that the window never waits for them.
        db::BackgroundThread::start();
        status = run();
        // A new start waiting for this copy to close now waits for its end.
        sys::stopAnsweringCloseRequests();
        sys::stopWatchingEndSignals();
        // No background read outlives the run: the one that runs ends
        // within its bound and the thread's connection closes.
        db::BackgroundThread::stop();
        db::logWritesNeverDone();
        // A log-on or statement the nurse gave up on may still run on its
        // driver thread: it is let finish (its own timeouts end it) before
        // the application and the driver go.
        if (!db::DriverThread::waitForLeftThreads(kLeftThreadsMs))
            qCWarning(lcProgram).noquote() << "A database call given up on still runs at the end of the run";
        qCInfo(lcProgram).noquote() << ui::programName() << "ended with status" << status;
    }
    sys::stopLog();
    return status;
}
