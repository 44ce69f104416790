#include "patient_list/StationWindowsWiring.h"
#include "platform/db/BackgroundThread.h"
#include "platform/db/DriverThread.h"
#include "platform/sys/EndSignals.h"
#include "platform/sys/Log.h"
#include "platform/sys/Settings.h"
#include "platform/ui/DatabaseWait.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/InBackground.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStartMain.h"
#include "startup/modStartScript.h"

#include "StationVersion.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStringList>

#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcProgram, "station.program")

/// Whatever ends the run, what it holds on the database and the window
/// system is released while both are still there.
struct EndOfRun
{
    ~EndOfRun() { modStart::EndRun(); }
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

/// How long the end of the run waits for database calls given up on.
constexpr int kLeftThreadsMs = 30000;

} // namespace

int main(int argc, char *argv[])
{
    int status = 0;
    {
        ui::Application app(argc, argv);
        // The program's one name: the captions, the boxes without a title of
        // their own and the user's data folder (demo database, log) carry it.
        QApplication::setApplicationName(ui::programName());
        QApplication::setApplicationVersion(QStringLiteral(STATION_VERSION));
        sys::startLog();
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
