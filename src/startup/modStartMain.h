#pragma once

// The start-up of the program (Main) and the small shared procedures of the
// start-up module: the component factory call, the form-unloading
// procedures and a few text helpers.

#include "components/ComponentFactory.h"
#include "startup/modStartUser.h"

#include <QString>
#include <QVariant>

#include <exception>
#include <memory>

namespace modStart {

// The companion components (PatientSearch, Drug, DrugList, ...) are globals
// of modStartComponents.h; Main creates them and hands them the shared
// connection.

/// Raised where the program must end at once, after telling the nurse why
/// (a companion component that cannot be created). Main stops there.
class ProgramEnd : public std::exception
{
public:
    const char *what() const noexcept override { return "The program ends."; }
};

/// How the start-up ended.
enum class StartResult {
    PatientListOpened, ///< the station was chosen: its patient list is open
    StationMenuOpened, ///< the station menu is open
    LoginFailed,       ///< "Connection failed ..." was shown; nothing is open
    UnderMaintenance,  ///< the maintenance message was shown; nothing is open
    ComponentMissing,  ///< a component could not be created; the program ends at once
    StationRefused,    ///< the station was refused with a message; nothing is open
    Failed,            ///< an error stopped the start-up; it was reported
};

/// The start-up: the error boundary's reporter (ShowError), single
/// instance, login, settings, maintenance stop, companion components and
/// their connection chain, splash, station choice. Returns once the
/// station's window is open (the program then runs on its events) or the
/// start-up has ended with a message.
StartResult Main();

/// The end of the run, however it ended: unloads the forms still loaded,
/// releases the current report, the companion components, the named
/// settings and, last, the current user with the shared connection, and
/// puts the error boundary back to logging only. main calls it once the
/// event loop is over and before the application object goes, because the
/// SQL driver and the window system go with that object.
void EndRun();

/// The command timeout of the shared connection, in seconds: the setting
/// `CommandTimeout` of this computer (120 when unset). A value that is not
/// a whole number of seconds from 5 to 3600 is not taken: the program log
/// says so and 120 holds.
int CommandTimeoutSetting();

/// Ends the earlier running instance of the program (never the starting one).
/// `processName` names the program's file, as the process list shows it.
void KillPreviousInstance(const QString &processName);

/// This copy answers the requests to close of new starts (an upgrade rolled
/// out during the shift): each brings its windows to the front and, from
/// the event loop, runs CloseForNewStart.
void AnswerNewStarts();
/// A new start asks this copy to close: it leaves as the nurse's Exit
/// would. Each window of the station asks about the typing it holds,
/// keeping it the default; one kept keeps the copy running, and the new
/// start gives way. Run from the event loop, never inside a wait for the
/// database, and only once no question of hers waits (a message box, an
/// input box, a file or Print dialog, an open menu): she answers that
/// first, and the new start meanwhile hears that this copy is at it. Her
/// No to "Do you want to exit the station?" meanwhile answers the request
/// (StayForNurse). When all closed, the run ends as at an end from outside.
void CloseForNewStart();
/// A new start asked this copy to close and the nurse stays: she kept her
/// unsaved work, the station is locked, or she answered No to "Do you want
/// to exit the station?" while the request waited. The starts waiting give
/// way, and her windows come to the front, the minimised ones restored.
/// `why` goes to the program log. Nothing happens while no request waits.
void StayForNurse(const QString &why);
/// Brings the program's windows to the front: the minimised ones are
/// restored, and the question or form she works in is raised and active.
void BringWindowsToFront();

/// Creates a companion component by class identifier. When the installation
/// cannot create it, tells the nurse "Cannot create object <class>. Register
/// this DLL." and raises ProgramEnd. The server name is accepted for the
/// nurse-activity components and not used: every component runs locally.
std::unique_ptr<CompanionComponent> CreateObjectChecked(const QString &classId, const QString &serverName = {});
template <class T>
std::unique_ptr<T> CreateObjectChecked(const QString &classId, const QString &serverName = {});

/// Unloads every loaded form, from the last loaded down to the first.
void UnloadAllForms();
/// Unloads every loaded form but the first one loaded.
void UnloadOtherForms();

/// Right-justifies text in a fixed width (mode 1): the trimmed text with
/// leading blanks; a text as wide as the width or wider comes back
/// unchanged. Any other mode answers "".
QString PadLeft(const QString &text, qint16 width, qint16 mode);
/// Turns a field value into text: null becomes " " (one blank). The
/// caller's variable is changed too.
QString NullToSpace(QVariant &value);
/// Emptiness tests of a value taken as trimmed text (a null value is blank).
bool IsBlank(const QVariant &value);
bool IsNotBlank(const QVariant &value);

/// Releases every companion component and the current user, and forgets the
/// start-up's state (tests only).
void resetStartupForTests();

namespace detail {
[[noreturn]] void cannotCreate(const QString &classId);
}

template <class T>
std::unique_ptr<T> CreateObjectChecked(const QString &classId, const QString &serverName)
{
    Q_UNUSED(serverName);
    std::unique_ptr<T> object = ComponentFactory::instance().createAs<T>(classId);
    if (!object)
        detail::cannotCreate(classId);
    return object;
}

} // namespace modStart
