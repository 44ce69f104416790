// The workspace's function keys: shortcuts to the chart's main commands,
// each with its own guards (rights, chart prerequisites, the discharge
// order's pre-send checks), and the statement of account.

#include "workspace/frmFinal.h"

#include "components/ComponentFactory.h"
#include "components/ICDCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "discharge/frmDischargeMenu.h"
#include "discharge/frmHBPS.h"
#include "discharge/frmHBPSCaseRate.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "requests/ActivityTab.h"
#include "requests/ItemEntries.h"
#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmUserRights.h"
#include "startup/modAutoLock.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "workspace/SOAComponents.h"
#include "workspace/ctrMenu.h"
#include "records/frmDoctors.h"
#include "startup/modUserChecks.h"

#include <QLineEdit>
#include <QLocale>

namespace {

const QString kNotification = QStringLiteral("Notification");

void tell(const QString &text)
{
    ui::MsgBox(text, ui::vbInformation, kNotification);
}

// A date and time of the header ("MM/dd/yyyy hh:mm:ss AM") in one of the
// statement's formats; empty for an empty box.
QString headerDate(const QLineEdit *box, const QString &format)
{
    const QDateTime value = QLocale::c().toDateTime(box->text().trimmed(), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    return value.isValid() ? QLocale::c().toString(value, format) : QString();
}

QString twelveHourTime(const QDateTime &value)
{
    return QLocale::c().toString(value.time(), QStringLiteral("hh:mm:ss AP"));
}

// The companion components of the billing department's statement of
// account, registered under these class identifiers where a hospital uses it.
const QString kOpenConnectionClass = QStringLiteral("SOA.clsOpenConnection");
const QString kStatementClass = QStringLiteral("SOA.clsSOA");

} // namespace

void frmFinal::Form_KeyDown(int &KeyCode, int Shift)
{
    // Shift, Ctrl and Alt do not change what a key does.
    Q_UNUSED(Shift);
    try {
        modStart::TouchAutoLock();
        if (!PatientLoaded)
            return;
        switch (KeyCode) {
        case Qt::Key_Escape:
            ctrMenu1->cmdMenu_Click(12);
            KeyCode = 0;
            break;
        case Qt::Key_F12: {
            frmDoctors &doctors = ui::form<frmDoctors>();
            doctors.SMSMode = false;
            doctors.IdNum = Patient.IdNum;
            doctors.PName = Patient.DisplayName();
            ui::showModal(doctors);
            KeyCode = 0;
            break;
        }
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
            if (SendDischargeOrder())
                KeyCode = 0;
            break;
        case Qt::Key_F10:
            if (!modStart::ICDSearch)
                throw db::DbError(QStringLiteral("The ICD code search is not available."), QStringLiteral("frmFinal"));
            modStart::ICDSearch->ValidateICDCode();
            KeyCode = 0;
            break;
        case Qt::Key_F2:
            ShowUserRights();
            KeyCode = 0;
            break;
        case Qt::Key_F11:
            if (ShowStatementOfAccount())
                KeyCode = 0;
            break;
        default:
            break;
        }
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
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
        if (outcome.roomChanged)
            txtRoom->setText(outcome.newRoom);
        BackToPatientList();
        break;
    case DischargeMenuOutcome::Kind::Nothing:
        break;
    }
}

bool frmFinal::SendDischargeOrder()
{
    if (!modUserChecks::HasNurseRight(QStringLiteral("6"))) {
        tell(QStringLiteral("Sorry, you don't have access right to send Discharge Order."));
        return false;
    }
    if (!modStart::CheckTransactionPrerequisites(Patient))
        return false;

    if (modStart::IsCutoffClearance) {
        // The workspace may have stood open for hours: the cut-off is
        // compared with the server's clock as it is now.
        modStart::GetServerDate();
        const QTime cutoffTime = modStart::CutoffClearanceTime.time();
        const QDateTime cutoff(modStart::ServerDate.date(),
                               QTime(cutoffTime.hour(), cutoffTime.minute(), cutoffTime.second()));
        if (cutoff <= modStart::ServerDate) {
            tell(QStringLiteral("Sending of Discharge Order is up to ") + QLatin1Char(' ') +
                 twelveHourTime(modStart::CutoffClearanceTime) + QStringLiteral(" only.") +
                 QStringLiteral("\r\nPlease notify immediately the Billing staff  for further instructions."));
            return false;
        }
    }

    clsParameters &settings = modStart::Parameters();
    if (!modStart::EnableSaveButtonDischargeOrder) {
        if (HasPendingRequests(Patient)) {
            tell(QStringLiteral("You can't send discharge order at this time. There are still pending requests.\r\n"
                                "Please cancel pending requests first or notify concerned cost centers to process "
                                "requests for this patient."));
            return false;
        }
    }
    if (settings.ChkUnpaidAssessDOrder() && modStart::HasUnpaidAssessments(Patient.IdNum, QStringLiteral("NS"))) {
        tell(QStringLiteral("You can't send discharge order at this time. There are still unpaid assessments."));
        return false;
    }
    // These three tell the nurse themselves.
    if (settings.CheckRemoteCharges() && modStart::HasRemoteControlCharges(Patient.IdNum.trimmed()))
        return false;
    if (settings.CheckPendingResultDcrOrder() && modStart::HasPendingResults(Patient.IdNum.trimmed()))
        return false;
    if (settings.CheckPendingReturnDcrOrder() && modStart::HasPendingReturns(Patient.IdNum.trimmed()))
        return false;

    if (modStart::DOrderCaseRate) {
        if (settings.HBPSDoctorAccess()) {
            modUserChecks::ShowUserValidation();
            if (modStart::ValidatedUserID.trimmed().isEmpty())
                return false;
        }
        frmHBPSCaseRate &order = ui::form<frmHBPSCaseRate>();
        order.setIdNum(Patient.IdNum);
        order.PName = Patient.DisplayName();
        ui::showModal(order);
    } else {
        frmHBPS &order = ui::form<frmHBPS>();
        order.setPatient(Patient);
        ui::showModal(order);
    }
    patientSearch().Admission().Refresh();
    return true;
}

void frmFinal::ShowUserRights()
{
    clscurrentuser *user = modStart::CurrentUser;
    if (user && user->checkusersettings()) {
        ui::showModal(ui::form<frmUserRights>());
        return;
    }
    ui::MsgBox(QStringLiteral("Invalid Password."), ui::vbCritical, QStringLiteral("Warning"));
    // The component asks once more; what it answers changes nothing here.
    if (user)
        user->checkusersettings();
}

bool frmFinal::ShowStatementOfAccount()
{
    if (!modUserChecks::HasNurseRight(QStringLiteral("19"))) {
        tell(QStringLiteral("Sorry, you don't have access right to View Statement Of Account."));
        return true;
    }

    if (modStart::ClientName == QLatin1String("ZORV")) {
        // The billing department's own statement, through its components.
        std::unique_ptr<CompanionComponent> connection = CreateComObject(kOpenConnectionClass);
        if (!connection)
            return true;
        std::unique_ptr<CompanionComponent> statement = CreateComObject(kStatementClass);
        if (!statement)
            return true;
        auto *opener = dynamic_cast<clsOpenConnection *>(connection.get());
        auto *soa = dynamic_cast<clsSOA *>(statement.get());
        clscurrentuser *user = modStart::CurrentUser;
        if (!opener || !soa ||
            !opener->EstablishedConnection(user ? user->servername() : QString(), user ? user->Database() : QString(),
                                           user ? user->ServerPassword() : QString())) {
            ui::MsgBox(QStringLiteral("Unable to initialize SOA.Dll"), ui::vbCritical, kNotification);
            return false;
        }
        soa->AdmissionNumber = Patient.IdNum;
        soa->HospitalNumber = Patient.HospNum;
        soa->UserID = user ? user->EmployeeCode() : QString();
        soa->UserName = user ? user->employeename() : QString();
        soa->ShowSOA(Patient.IdNum);
        return true;
    }

    // Printing follows right 17 for this report only, also when it fails.
    struct PrintingAllowedAgain
    {
        ~PrintingAllowedAgain() { modStart::AllowReportPrint = true; }
    } printingAllowedAgain;
    modStart::AllowReportPrint = modUserChecks::HasNurseRight(QStringLiteral("17"));

    clsPatientSearch &search = patientSearch();
    const clsAdmission &admission = search.Admission();
    const QString accountNumber = admission.Account().AccountNumber.trimmed();
    const QString payer = accountNumber == Patient.HospNum.trimmed() ? QStringLiteral("PERSONAL")
                                                                      : admission.Account().Company.trimmed();
    const QString dateFormat = QStringLiteral("MM/dd/yyyy");
    const QString timeFormat = QStringLiteral("hh:mm:ss AP");
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\StatementOfAccountPatientsLedgerByDepartment.RPT"),
                         {Patient.IdNum, modStart::CompanyAddress, Patient.DisplayName(),
                          search.PatientMaster().Address().CompleteAddress.trimmed(), accountNumber, payer,
                          Patient.HospNum, headerDate(txtDateAdmitted, dateFormat),
                          headerDate(txtDateDischarged, dateFormat), Patient.RoomID, modStart::PatientRoomRate,
                          headerDate(txtDateAdmitted, timeFormat), headerDate(txtDateDischarged, timeFormat), QString(),
                          QString(), modStart::CurrentUser ? modStart::CurrentUser->employeename() : QString(),
                          txtDoctor2->text()});
    modStart::OpenSubreport(QStringLiteral("HospitalBill"), {Patient.IdNum});
    modStart::OpenSubreport(QStringLiteral("MedicalFee"), {Patient.IdNum});
    modStart::ShowReport(false, QStringLiteral("Statement Of Accounts"), false, modStart::Parameters().SOAViewOnly());
    return true;
}

std::unique_ptr<CompanionComponent> frmFinal::CreateComObject(const QString &classId)
{
    std::unique_ptr<CompanionComponent> created = ComponentFactory::instance().create(classId);
    if (created)
        return created;
    ui::MsgBox(QStringLiteral("Cannot create object ") + classId + QStringLiteral(". Register this DLL."),
               ui::vbInformation, kNotification);
    ui::unload<frmFinal>();
    return nullptr;
}

frmPharmacyRequest &frmFinal::SuppliesMenu(const QString &revenue)
{
    frmPharmacyRequest &menu = ui::form<frmPharmacyRequest>();
    menu.IdNum = Patient.IdNum;
    menu.HospNum = Patient.HospNum;
    menu.Patient = Patient;
    menu.SetRevenue(revenue);
    menu.OpenRequestEntry = [this, &menu](const QString &kind) {
        if (kind != QLatin1String("CS"))
            return itemEntries::PharmacyMenuRequest(Patient, menu.IdNum, menu.HospNum);
        CSR();
        return true;
    };
    return menu;
}
