#include "startup/modStartMain.h"

#include "components/ICDCodeSearch.h"
#include "components/KeyPress.h"
#include "components/LabResultViewer.h"
#include "components/Patient.h"
#include "components/QuorbisClasses.h"
#include "components/clsChargeSlip.h"
#include "components/clsCodeSearch.h"
#include "components/clsConfinement.h"
#include "components/clsConfinementResults.h"
#include "components/clsDrug.h"
#include "components/clsHistopathRequest.h"
#include "components/clsIssuedMedicines.h"
#include "components/clsListDrugs.h"
#include "components/clsListGeneric.h"
#include "components/clsPatientSearch.h"
#include "components/clsPhoneme.h"
#include "components/clsRequest.h"
#include "components/clsResults.h"
#include "components/clscurrentuser.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/sys/SingleInstance.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/AskedBecause.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/DatabaseFault.h"
#include "startup/StationWindows.h"
#include "startup/frmSplash.h"
#include "startup/frmStandBy.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"
#include "startup/modStation.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QTimer>

namespace modStart {

namespace {

Q_LOGGING_CATEGORY(lcStart, "station.start")

std::unique_ptr<clscurrentuser> ownedCurrentUser;

// The nurse-activity components work through the hospital's activity
// services, named by the hospital settings.
template <class T>
std::unique_ptr<T> createActivity(const QString &classId)
{
    return CreateObjectChecked<T>(classId, MTSServerName);
}

/// Step 10: the companion components, in the order the suite expects them.
void createComponents()
{
    PatientSearch = CreateObjectChecked<clsPatientSearch>(QStringLiteral("clsPatientSearch"));
    Drug = CreateObjectChecked<clsDrug>(QStringLiteral("clsDrug"));
    DrugList = CreateObjectChecked<DrugListComponent>(Bygeneric ? QStringLiteral("clsListGeneric")
                                                                : QStringLiteral("clsListDrugs"));
    DrugListCSR = CreateObjectChecked<clsListDrugs>(QStringLiteral("clsListDrugs"));
    ICDSearch = CreateObjectChecked<ICDCodeSearch>(QStringLiteral("ICDCodeSearch"));
    LabResultViewerObject = CreateObjectChecked<LabResultViewer>(QStringLiteral("LabResultViewer"));
    CodeSearch = CreateObjectChecked<clsCodeSearch>(QStringLiteral("clsCodeSearch"));
    KeyPressHelper = CreateObjectChecked<KeyPress>(QStringLiteral("KeyPress"));
    RequestActivity = createActivity<clsRequest>(QStringLiteral("clsRequest"));
    ResultsActivity = createActivity<clsResults>(QStringLiteral("clsResults"));
    ConfinementResultsActivity = createActivity<clsConfinementResults>(QStringLiteral("clsConfinementResults"));
    ConfinementActivity = createActivity<clsConfinement>(QStringLiteral("clsConfinement"));
    ChargeSlipList = CreateObjectChecked<clsChargeSlip>(QStringLiteral("clsChargeSlip"));
    IssuedMedicines = CreateObjectChecked<clsIssuedMedicines>(QStringLiteral("clsIssuedMedicines"));
    PatientObject = CreateObjectChecked<Patient>(QStringLiteral("Patient"));
}

/// Step 16: each component that works on the database gets the shared
/// connection in turn. The first that cannot work stops the chain without
/// a message: the nurse can still reach the station, and the forms that
/// need a component without a connection report their own failure.
void runConnectionChain(db::Connection &connection)
{
    if (!PatientSearch->InitConnection(connection, MTSServerName))
        return;
    if (!Drug->InitConnect(connection))
        return;
    if (!DrugList->InitConnection(connection))
        return;
    if (!PatientObject->InitConnect(connection))
        return;
    if (!IssuedMedicines->InitConnection(connection))
        return;
    if (!ChargeSlipList->InitConnection(connection))
        return;
    // Listing by brand, both lists are clsListDrugs and share the connection
    // the drug list was given above.
    if (Bygeneric && !DrugListCSR->InitConnection(connection))
        return;
    DrugListCSR->setDrugsOrCSR(false);
}

StartResult startStation()
{
    try {
        switch (ChooseStation()) {
        case StationOutcome::PatientList:
            return StartResult::PatientListOpened;
        case StationOutcome::StationMenu:
            return StartResult::StationMenuOpened;
        case StationOutcome::NoStationAssigned:
        case StationOutcome::NoStationAccess:
            break;
        }
    } catch (const std::exception &error) {
        // The station rule could not be read: told, and no station opens,
        // so no rule is passed on a question nobody answered. The nurse
        // logs on again once the database answers; any other error stops
        // the start-up as before.
        if (!ui::isDatabaseFault(error))
            throw;
        ShowError(error, QStringLiteral("Main"), QString());
    }
    return StartResult::StationRefused;
}

} // namespace

int CommandTimeoutSetting()
{
    // Short enough that a nurse behind another program's lock is told and
    // can go on; never so short that an ordinary report cannot finish, nor
    // so long that a window seems dead.
    constexpr int standard = 120;
    constexpr int least = 5;
    constexpr int most = 3600;
    const QString text = sys::GetSetting(QStringLiteral("CommandTimeout")).trimmed();
    if (text.isEmpty())
        return standard;
    bool number = false;
    const int seconds = text.toInt(&number);
    if (!number || seconds < least || seconds > most) {
        qCWarning(lcStart).noquote() << QStringLiteral("The setting CommandTimeout=%1 is not a number of seconds from %2 to %3; "
                                                       "the command timeout is %4 s.")
                                            .arg(text).arg(least).arg(most).arg(standard);
        return standard;
    }
    return seconds;
}

namespace {

StartResult runStartup()
{
    // 1. Only one instance serves this computer. Asking whether an earlier
    // one runs and taking its place is one step, so that two copies started
    // together cannot both go on.
    KillPreviousInstance(QFileInfo(QCoreApplication::applicationFilePath()).fileName());

    // 2-5. The login, through the current-user component.
    SetCurrentUser(CreateObjectChecked<clscurrentuser>(QStringLiteral("clscurrentuser")));
    CurrentUser->sqlconnection().setConnectionTimeout(5);
    CurrentUser->PasswordDeptCode = QStringLiteral("16");
    CurrentUser->ShowMain();

    // 6. Refused or abandoned: nothing opens.
    IsConnected = false;
    if (!CurrentUser->Connected()) {
        ui::MsgBox(QStringLiteral("Connection failed. Please make sure you are connected to the network."),
                   ui::vbCritical, QStringLiteral("Warning"));
        return StartResult::LoginFailed;
    }

    // 7. Every recordset is fetched on the client, so only the command
    // timeout is left to set.
    IsConnected = true;
    db::Connection &connection = CurrentUser->sqlconnection();
    connection.setCommandTimeout(CommandTimeoutSetting());

    // 8. The server's clock and the hospital's settings.
    GetServerDate();
    LoadHospitalSettings();

    // 9. The IT staff close the station program while they work on it.
    if (Parameters().NurseOnMaintenance()) {
        ui::MsgBox(Parameters().NurseMaintenanceMsg(), ui::vbCritical, QStringLiteral("Notification"));
        return StartResult::UnderMaintenance;
    }

    // 10-15. The companion components.
    createComponents();
    if (Parameters().ShowCF4())
        CF4Object = CurrentUser->QuorbisClasses().clsCF4();
    ICDSearch->setActiveConnection(&connection);
    LabResultViewerObject->setSqlconnection(&connection);
    if (ClientName == QLatin1String("ZORV"))
        HistopathologyRequest = CreateObjectChecked<clsHistopathRequest>(QStringLiteral("clsHistopathRequest"));
    if (Parameters().EnableSpellChecker())
        SpellChecker = CreateObjectChecked<clsPhoneme>(QStringLiteral("clsPhoneme"));
    CodeSearch->setMTS_Server(MTSServerName);
    CodeSearch->setSearchMode(true);
    CodeSearch->Initialize_Classes();
    CodeSearch->setConnection(&connection);
    CodeSearch->setCompanyName(CompanyName);

    // 16. The connection chain.
    runConnectionChain(connection);

    // 17-18.
    AgentCharacterLoaded = false;
    NeedLoadClinicalSummary = true;
    ui::showModal(ui::form<frmSplash>());

    // 19. The station, and its window.
    const StartResult result = startStation();

    // 20-21.
    CurrentUser->QuorbisClasses().UseClasses = true;
    CurrentUser->QuorbisClasses().InitWithDB();
    UnloadOtherForms();
    return result;
}

} // namespace

void SetCurrentUser(std::unique_ptr<clscurrentuser> user)
{
    ownedCurrentUser = std::move(user);
    CurrentUser = ownedCurrentUser.get();
}

StartResult Main()
{
    InstallErrorReporter();
    try {
        return runStartup();
    } catch (const ProgramEnd &) {
        // The nurse has been told which component is missing.
        return StartResult::ComponentMissing;
    } catch (const std::exception &error) {
        // The start-up has no handler of its own: the error is reported and
        // the program ends.
        ShowError(error, QStringLiteral("Main"), QString());
        return StartResult::Failed;
    }
}

std::unique_ptr<CompanionComponent> CreateObjectChecked(const QString &classId, const QString &serverName)
{
    Q_UNUSED(serverName);
    std::unique_ptr<CompanionComponent> object = ComponentFactory::instance().create(classId);
    if (!object)
        detail::cannotCreate(classId);
    return object;
}

namespace detail {
void cannotCreate(const QString &classId)
{
    ui::MsgBox(QStringLiteral("Cannot create object ") + classId + QStringLiteral(". Register this DLL."),
               ui::vbInformation, QStringLiteral("Notification"));
    throw ProgramEnd();
}
} // namespace detail

void KillPreviousInstance(const QString &processName)
{
    // The earlier instance is the owner of the instance lock running this
    // same program file, so neither the starting instance nor another
    // program of the same name is ever the one ended.
    sys::KillPreviousInstance(processName);
}

namespace {

/// Whether a question of hers is open: an open menu, or a modal window
/// that is not one of the station's forms (a message box, an input box, the
/// file dialog, the Print dialog, which is shown as a loaded form but is
/// Qt's own question). The station's forms ask about their own typing as
/// their close button would.
bool questionOpen()
{
    if (QApplication::activePopupWidget())
        return true;
    QWidget *modal = QApplication::activeModalWidget();
    const bool stationForm = qobject_cast<ui::Form *>(modal) || qobject_cast<QMainWindow *>(modal);
    return modal && !(stationForm && ui::Forms::isLoaded(modal));
}

} // namespace

void CloseForNewStart()
{
    if (ui::isRunEnding() || !sys::closeRequestWaiting())
        return;
    if (questionOpen()) {
        QTimer::singleShot(250, qApp, CloseForNewStart);
        return;
    }
    const auto kept = [](const char *why) { StayForNurse(QString::fromLatin1(why)); };
    // Each question the closing puts to her says why her windows close now.
    const ui::AskedBecause asked(QStringLiteral("Another start of the program (an update, perhaps) asks this one to "
                                                "close."));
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
    qCInfo(lcStart).noquote() << "Closed at the request of a new start";
    // The rest unwinds as at any end from outside: no box or form is shown
    // any more.
    ui::endRun();
}

void AnswerNewStarts()
{
    // Her windows come to the front first, so that she sees what she is
    // asked.
    sys::answerCloseRequests([] {
        BringWindowsToFront();
        QTimer::singleShot(0, qApp, CloseForNewStart);
    });
}

void StayForNurse(const QString &why)
{
    if (!sys::closeRequestWaiting())
        return;
    qCInfo(lcStart).noquote() << "The close asked by a new start is refused:" << why;
    sys::closeRequestKept();
    BringWindowsToFront();
}

void BringWindowsToFront()
{
    const auto restore = [](QWidget *window) {
        if (window->isVisible() && window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    };
    for (QWidget *window : QApplication::topLevelWidgets())
        restore(window);
    // The forms in the order they were opened, so that each comes above
    // the one it was opened over (the workspace above the patient list).
    for (QWidget *form : ui::Forms::loaded()) {
        if (form->window()->isVisible())
            form->window()->raise();
    }
    // Her open question first, else the form she works in, else the newest
    // form shown.
    QWidget *front = QApplication::activeModalWidget();
    if (!front && ui::activeForm() && ui::activeForm()->isVisible())
        front = ui::activeForm();
    const QList<QWidget *> forms = ui::Forms::loaded();
    for (qsizetype index = forms.size() - 1; !front && index >= 0; --index) {
        if (forms[index]->isVisible())
            front = forms[index];
    }
    if (front) {
        front->window()->raise();
        front->window()->activateWindow();
    }
}

namespace {
void unloadFormsDownTo(int first)
{
    const QList<QWidget *> forms = ui::Forms::loaded();
    for (int index = int(forms.size()) - 1; index >= first; --index) {
        try {
            ui::Forms::Unload(forms[index]);
        } catch (...) {
            // A form that fails to unload stays; the others still go.
        }
    }
}
} // namespace

void UnloadAllForms()
{
    unloadFormsDownTo(0);
}

void UnloadOtherForms()
{
    unloadFormsDownTo(1);
}

QString PadLeft(const QString &text, qint16 width, qint16 mode)
{
    if (mode != 1)
        return QString();
    const QString trimmed = text.trimmed();
    if (trimmed.size() < width)
        return QString(width - trimmed.size(), QLatin1Char(' ')) + trimmed;
    return text;
}

QString NullToSpace(QVariant &value)
{
    if (value.isNull())
        value = QStringLiteral(" ");
    else
        value = value.toString();
    return value.toString();
}

bool IsNotBlank(const QVariant &value)
{
    return !value.toString().trimmed().isEmpty();
}

bool IsBlank(const QVariant &value)
{
    return !IsNotBlank(value);
}

void EndRun()
{
    // The forms first: a form's unload may still read or write through the
    // connection.
    UnloadAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Report.reset();
    MODSTART_COMPONENT_GLOBALS(MODSTART_RESET_GLOBAL)
    detail::dropParameters();
    SetCurrentUser(nullptr);
    IsConnected = false;
    ui::setErrorReporter(nullptr);
}

void resetStartupForTests()
{
    // The components first: they hold the current user's connection.
    resetGlobalsForTests();
    SetCurrentUser(nullptr);
}

} // namespace modStart
