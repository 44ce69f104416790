#include "patient_list/StationWindowsWiring.h"
#include "platform/db/BackgroundThread.h"
#include "platform/db/DriverThread.h"
#include "platform/sys/EndSignals.h"
#include "platform/sys/Log.h"
#include "platform/sys/Settings.h"
#include "platform/sys/SingleInstance.h"
#include "platform/ui/DatabaseWait.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/InBackground.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStartMain.h"
#include "startup/StationWindows.h"
#include "startup/frmStandBy.h"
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
        ui::writeWaitingAtEnd();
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

/// A new start asks this copy to close (an upgrade rolled out during the
/// shift): it leaves as the nurse's Exit would. Each window of the station
/// asks about the typing it holds, keeping it the default; one kept keeps
/// the copy running, and the new start gives way. Run from the event loop,
/// never inside a wait for the database, and only once no question of
/// hers (a message box, a file dialog, an open menu) waits: she answers
/// that first, and the new start meanwhile hears that this copy is at it.
void closeForNewStart()
{
    if (ui::isRunEnding())
        return;
    QWidget *modal = QApplication::activeModalWidget();
    if (QApplication::activePopupWidget() || (modal && !ui::Forms::isLoaded(modal))) {
        QTimer::singleShot(250, qApp, closeForNewStart);
        return;
    }
    const auto kept = [](const char *why) {
        qCInfo(lcProgram).noquote() << "The close asked by a new start is refused:" << why;
        sys::closeRequestKept();
    };
    // A locked station stays locked: the typing of the nurse who locked it
    // is hers to keep or drop, with her code, not a start's that nobody
    // signed.
    for (QWidget *form : ui::Forms::loaded()) {
        if (qobject_cast<frmStandBy *>(form))
            return kept("the station is locked");
    }
    if (stationWindows().CloseStation && !stationWindows().CloseStation())
        return kept("the nurse kept her unsaved work");
    // The station menu, the log-on box: newest first, each asked as its
    // close button would ask.
    const QList<QWidget *> forms = ui::Forms::loaded();
    for (qsizetype index = forms.size() - 1; index >= 0; --index) {
        if (ui::Forms::isLoaded(forms[index]) && !ui::Forms::Unload(forms[index]))
            return kept("the nurse kept her unsaved work");
    }
    qCInfo(lcProgram).noquote() << "Closed at the request of a new start";
    // The rest unwinds as at any end from outside: no box or form is shown
    // any more.
    ui::endRun();
}

int run()
{
    if (!modStart::StartScriptFromEnvironment() || !takeDemoHospitalArgument())
        return 2;
    // One copy per user: the one running is asked to close first. While
    // its nurse answers its questions this start waits; when she keeps her
    // work, this start gives way and ends.
    if (sys::TakeInstanceOver(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
        == sys::Takeover::EarlierKept)
        return 0;
    sys::answerCloseRequests([] { QTimer::singleShot(0, qApp, closeForNewStart); });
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

/// What the command line asks before anything of the window system is
/// needed: `--version` and `--help` answer on standard output and end (a
/// technician asks them over ssh, where no display is), and a `--demo`
/// without its client code is refused. -1: the program runs.
int answerCommandLine(int argc, char *argv[])
{
    const auto print = [](const QString &text, std::FILE *stream) {
        std::fputs(text.toLocal8Bit().constData(), stream);
        std::fflush(stream);
    };
    for (int at = 1; at < argc; ++at) {
        const char *argument = argv[at];
        if (std::strcmp(argument, "--demo") == 0) {
            if (at + 1 >= argc || argv[at + 1][0] == '-') {
                print(QStringLiteral("station: --demo needs the client code of a demo hospital, e.g. --demo JEQ\n"
                                     "Try 'station --help'.\n"),
                      stderr);
                return 2;
            }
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
                      "given up); 1 when it ended on an error, which the program log describes;\n"
                      "2 when the command line is wrong. The manual page: man station\n"),
                  stdout);
            return 0;
        }
    }
    return -1;
}

/// How long the end of the run waits for database calls given up on.
constexpr int kLeftThreadsMs = 30000;

} // namespace

int main(int argc, char *argv[])
{
    if (const int answered = answerCommandLine(argc, argv); answered >= 0)
        return answered;
    // What the program writes names patients: its log, the demo hospital,
    // the printouts a nurse saves as PDF or workbook. Each is its user's
    // alone, whatever the session's umask (a home folder made by useradd
    // -m lets every user of the computer read what is in it).
    ::umask(S_IRWXG | S_IRWXO);
    int status = 0;
    {
        ui::Application app(argc, argv);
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
        ui::logWritesNeverDone();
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
