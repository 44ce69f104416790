// The workspace's function keys: shortcuts to the chart's main commands,
// each with its own guards; the discharge order's checks and the statement
// of account are the discharge area's, given the patient in work.

#include "workspace/frmFinal.h"

#include "components/ICDCodeSearch.h"
#include "discharge/DischargeOrderKey.h"
#include "discharge/StatementOfAccount.h"
#include "discharge/frmDischargeMenu.h"
#include "platform/db/DbError.h"
#include "workspace/ItemEntries.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmUserRights.h"
#include "startup/modAutoLock.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "workspace/ctrMenu.h"
#include "startup/modUserChecks.h"

#include <QLineEdit>

namespace {

using ui::kNotification;

using ui::tell;

} // namespace

void frmFinal::Form_KeyDown(int &KeyCode, int Shift)
{
    // Shift, Ctrl and Alt do not change what a key does.
    Q_UNUSED(Shift);
    modStart::TouchAutoLock();
    if (!PatientLoaded)
        return;
    switch (KeyCode) {
    case Qt::Key_Escape:
        ctrMenu1->cmdMenu_Click(12);
        KeyCode = 0;
        break;
    case Qt::Key_F12:
        ShowDoctors();
        KeyCode = 0;
        break;
    case Qt::Key_F5:
        BackToPatientList();
        break;
    case Qt::Key_F6:
        if (modUserChecks::HasNurseRight(QStringLiteral("1"))) {
            PharmacyRequest();
            KeyCode = 0;
        } else {
            tell(QStringLiteral("Sorry, you don't have access right to Request Medicines."));
        }
        break;
    case Qt::Key_F7:
        if (modUserChecks::HasNurseRight(QStringLiteral("1"))) {
            CSR();
            KeyCode = 0;
        } else {
            tell(QStringLiteral("Sorry, you don't have access right to request from Central Supplies."));
        }
        break;
    case Qt::Key_F8:
        // Any nurse may open the form; its own commands check the rights.
        ShowDischargeMenu();
        KeyCode = 0;
        break;
    case Qt::Key_F9:
        if (dischargeOrder::SendDischargeOrder(Patient))
            KeyCode = 0;
        break;
    case Qt::Key_F10:
        if (!modStart::ICDSearch)
            throw db::DbError(QStringLiteral("The ICD code search is not available."), QStringLiteral("frmFinal"));
        modStart::ICDSearch->ValidateICDCode();
        KeyCode = 0;
        break;
    case Qt::Key_F2:
        frmUserRights::ShowForLoggedInNurse();
        KeyCode = 0;
        break;
    case Qt::Key_F11:
        // A billing component that cannot be made closes the workspace.
        if (statementOfAccount::ShowStatementOfAccount(Patient, [] { ui::unload<frmFinal>(); }))
            KeyCode = 0;
        break;
    default:
        break;
    }
}

void frmFinal::BackToPatientList()
{
    if (!OfferToSendOrders())
        return;
    modWorkspace::ExitStationClicked = false;
    modWorkspace::WheelHookInstalled = false;
    ui::unload<frmFinal>();
}

void frmFinal::ShowDischargeMenu()
{
    frmDischargeMenu &menu = ui::form<frmDischargeMenu>();
    menu.setPatient(Patient);
    DischargeMenuOutcome outcome;
    menu.setOutcomeReceiver([&outcome](const DischargeMenuOutcome &reported) { outcome = reported; });
    ui::showModal(menu);
    switch (outcome.kind) {
    case DischargeMenuOutcome::Kind::Discharged:
        // The patient has left the ward: unsent orders are offered once,
        // then the workspace closes whatever the nurse answered.
        OfferToSendOrders();
        modWorkspace::ExitStationClicked = false;
        modWorkspace::WheelHookInstalled = false;
        ui::unload<frmFinal>();
        break;
    case DischargeMenuOutcome::Kind::Transferred:
        if (outcome.roomChanged) {
            PatientInWork moved = Patient;
            moved.RoomID = outcome.newRoom;
            ShowPatient(moved);
        }
        BackToPatientList();
        break;
    case DischargeMenuOutcome::Kind::Nothing:
        break;
    }
}

frmPharmacyRequest &frmFinal::SuppliesMenu(const QString &revenue)
{
    return itemEntries::SuppliesMenu(Patient, revenue, [this] { CSR(); });
}
