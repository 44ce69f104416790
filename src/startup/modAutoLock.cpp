#include "startup/modAutoLock.h"

#include "components/ICDCodeSearch.h"
#include "components/LabResultViewer.h"
#include "components/Patient.h"
#include "components/QuorbisClasses.h"
#include "components/clsChargeSlip.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsIssuedMedicines.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "platform/db/Connection.h"
#include "startup/modStart.h"
#include "startup/modStartMain.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace modStart {

namespace {
std::function<QDateTime()> localClock;
} // namespace

void TouchAutoLock()
{
    if (Parameters().NurseAutoLock())
        LastActivityTime = LocalNow();
}

QDateTime LocalNow()
{
    return localClock ? localClock() : QDateTime::currentDateTime();
}

void setLocalClockForTests(std::function<QDateTime()> clock)
{
    localClock = std::move(clock);
}

void resetAutoLockForTests()
{
    localClock = nullptr;
}

std::unique_ptr<clscurrentuser> LogInAgain()
{
    db::Connection *present = db::hasShared() ? &db::shared() : nullptr;
    std::unique_ptr<clscurrentuser> user;
    try {
        user = CreateObjectChecked<clscurrentuser>(QStringLiteral("clscurrentuser"));
    } catch (const ProgramEnd &) {
        // The nurse has been told the component is missing; the station
        // stays locked under the present login.
        return nullptr;
    }
    user->PasswordDeptCode = QStringLiteral("16");
    user->ShowMain();
    // A login registers its connection as the program's; until the unlock
    // succeeds, the main window's polls and every component keep the
    // present one.
    db::setShared(present);
    if (!user->Connected())
        return nullptr;
    user->sqlconnection().setCommandTimeout(CommandTimeoutSetting());
    return user;
}

bool HasStationAccess(clscurrentuser &user)
{
    if (user.Station() == QLatin1String("ALL"))
        return true;
    const db::Recordset rows = user.sqlconnection().query(
        QStringLiteral("Select 1 FROM PASSWORD..tbPassWordMain where EmployeeID = ? and DepartmentID = '16' "
                       "and (OriginalDepartment = ? or OriginalDepartment = 'ALL')"),
        {user.EmployeeCode(), StationID});
    return !rows.eof();
}

void HandComponentsConnection(db::Connection &connection)
{
    if (PatientSearch)
        PatientSearch->InitConnection(connection, MTSServerName);
    if (Drug)
        Drug->InitConnect(connection);
    if (DrugList)
        DrugList->InitConnection(connection);
    if (DrugListCSR)
        DrugListCSR->InitConnection(connection);
    if (PatientObject)
        PatientObject->InitConnect(connection);
    if (IssuedMedicines)
        IssuedMedicines->InitConnection(connection);
    if (ChargeSlipList)
        ChargeSlipList->InitConnection(connection);
    if (ICDSearch)
        ICDSearch->setActiveConnection(&connection);
    if (LabResultViewerObject)
        LabResultViewerObject->setSqlconnection(&connection);
    if (CodeSearch)
        CodeSearch->setConnection(&connection);
}

void TakeOverLogin(std::unique_ptr<clscurrentuser> user)
{
    db::Connection &connection = user->sqlconnection();
    db::setShared(&connection);
    HandComponentsConnection(connection);
    QuorbisClassContainer &classes = user->QuorbisClasses();
    classes.UseClasses = true;
    classes.InitWithDB();
    if (CF4Object)
        CF4Object = classes.clsCF4();
    SetCurrentUser(std::move(user));
    IsConnected = true;

    // The workspace's admission was read on the released connection: read
    // it again on the new one.
    if (PatientSearch && !PatientSearch->Admission().IDNumber().isEmpty()) {
        try {
            PatientSearch->ValidateAdmission(PatientSearch->Admission().IDNumber());
        } catch (const std::exception &error) {
            // The new login stands; the workspace reads the patient again
            // when it is next opened.
            ShowError(error);
        }
    }
}

ActivityWatcher::ActivityWatcher(QObject *parent, std::function<bool(const QWidget *)> counts)
    : QObject(parent), m_counts(std::move(counts))
{
    // Mouse moves over controls that do not track the mouse reach only the
    // application's filters, so the watch is application-wide.
    qApp->installEventFilter(this);
}

ActivityWatcher::~ActivityWatcher()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool ActivityWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::MouseMove) && watched->isWidgetType()
        && m_counts(static_cast<QWidget *>(watched)->window()))
        TouchAutoLock();
    return false;
}

} // namespace modStart
