// The workspace's doors to the item entries of other departments: central
// supply (F7 and the supplies menu), pharmacy (F6 and the pharmacy menu),
// nursing charges and the cash and clinical assessments (the side menu). Each decides from the
// admission's billing state and the hospital's settings whether the
// department may still supply or charge the patient; when it may, it hands
// the entry form the patient and the station's charging departments and
// shows it modally. The entry forms do the entry and the saving.

#include "workspace/ItemEntries.h"

#include "charges/frmAssessmentClinical.h"
#include "charges/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "components/clsPatientSearch.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPharmacyChecks.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmPHEntry.h"
#include "pharmacy/frmPHEntrywithDosage.h"
#include "pharmacy/frmPHEntrywithRouting.h"
#include "pharmacy/frmPharmacyRequest.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "requests/DepartmentGate.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace {

using ui::kNotification;

using ui::tell;

bool isQev()
{
    return modStart::ClientName == QLatin1String("QEV");
}

/// Shows an entry form modally and unloads it when it closes, so that the
/// next entry starts with a fresh form and an empty department list.
template <class EntryForm>
void showEntry(EntryForm &entry)
{
    ui::showModal(entry);
    ui::unload<EntryForm>();
}

/// Shows the central-supply entry with the station's departments.
void showSupplyEntry(const PatientInWork &patient)
{
    frmCSREntry &entry = ui::form<frmCSREntry>();
    itemEntries::LoadChargingDepartments(*entry.lvwDepartments);
    entry.Patient = patient;
    showEntry(entry);
}

/// Shows one of the pharmacy entries with the patient and the departments.
/// `requestsChanged` reads the patient's requests again after a send in doubt.
template <class EntryForm>
void showPharmacyEntry(const QString &idNum, const QString &hospNum, const PatientInWork &patient,
                       const std::function<void()> &requestsChanged = {})
{
    EntryForm &entry = ui::form<EntryForm>();
    itemEntries::LoadChargingDepartments(*entry.lvwDepartments);
    entry.Patient = patient;
    entry.RequestsChanged = requestsChanged;
    entry.setIdNum(idNum);
    entry.setHospNum(hospNum);
    showEntry(entry);
}

/// Clears the held cash-basis approval when the entry opened under it
/// closes, however it closes: a later entry is never logged as bypassed by
/// an approval it did not have.
struct BypassHeld
{
    ~BypassHeld() { modStart::CashBasisBypass.reset(); }
};

const QString kFinalNotice = QStringLiteral("Final discharge order was already sent for ");
const QString kBypassQuestion =
    QStringLiteral("Note: You can bypass the cash basis condition if the request is really a 'STAT'.\n\r"
                   "You will provide the reason for the STAT request and a Supervisor Log-in.\n\r\n\r"
                   "Do you want to proceed?");
// The pharmacy menu's own wording of the same question.
const QString kPharmacyBypassQuestion =
    QStringLiteral("Note: You can by pass the cash basis condition if the request is really a 'STAT'.\n\r"
                   "Provided that you will enter the reason for the STAT request and a Supervisor Log-in.\n\r\n\r"
                   "Do you want to proceed?");
const QString kBypassAgain =
    QStringLiteral("Selected transaction will not continue. \r\n"
                   "Are you sure you want to by pass the cash basis condition if the request is really a 'STAT'?");
const QString kPharmacyCashBasis =
    QStringLiteral("The patient's account has been placed under cash basis for ( Pharmacy Charges ) by the Billing "
                   "Officer. \r\nPlease advise the patient/watcher to see the Billing staff immediately for further "
                   "instructions.");
const QString kNoRoomClass = QStringLiteral("Patient has incomplete admission records.");
const QString kDischargeOrderSent = QStringLiteral("Sorry, discharge order was already sent for this patient.");

const QString kClearedBySupplies =
    QStringLiteral("Patient is already cleared by (Central Supply Department). \r\n"
                   "If you have requests to make, please notify the Billing department immediately for further "
                   "instructions.");
const QString kClearedByPharmacy =
    QStringLiteral("Patient is already cleared by (Pharmacy Department). \r\n"
                   "If you have requests to make, notify the Billing staff immediately for further instructions.");

/// What every item request of the patient checks first: a closed account
/// (which tells the nurse itself), the department having cleared the
/// patient, and the final discharge notice where the hospital stops
/// requests after it. True when the request goes no further.
bool refusedBeforeEntry(const PatientInWork &patient, const QString &deptCode, const QString &clearedText)
{
    if (modStart::IsAccountClosed())
        return true;
    if (modStart::CheckClearedDepartment(patient.IdNum, deptCode)) {
        tell(clearedText, ui::vbInformation);
        return true;
    }
    if (modStart::NoRequestingAfterFinalNotice && modStart::HasDischargeNotice(patient.IdNum)) {
        tell(modStart::DischargeRefusal(patient, kFinalNotice + patient.DisplayName() + QLatin1Char('.')), ui::vbCritical);
        return true;
    }
    return false;
}

} // namespace

namespace itemEntries {

void LoadChargingDepartments(QTreeWidget &lvwDepartments)
{
    const db::Recordset rows =
        db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_ChargingCodes"), {modStart::StationID});
    for (int row = 0; row < rows.recordCount(); ++row) {
        auto *item = new QTreeWidgetItem(&lvwDepartments);
        item->setText(0, rows.value(row, QStringLiteral("RevenueID")).toString());
        item->setText(1, rows.value(row, QStringLiteral("ItemName")).toString());
    }
}

void CSR(const PatientInWork &patient, const std::function<void()> &entered)
{
    if (refusedBeforeEntry(patient, QStringLiteral("CS"), kClearedBySupplies))
        return;
    if (departmentGate::Admission().OkeyCS()) {
        showSupplyEntry(patient);
        entered();
        return;
    }
    tell(QStringLiteral("The patient's account has been placed under cash basis for (Central Supply Charges) by the "
                        "Billing Officer. \r\nPlease advise the patient/watcher to see the Billing staff immediately "
                        "for further instructions."),
         ui::vbExclamation);
    if (isQev()) {
        showSupplyEntry(patient);
        entered();
    }
    if (!departmentGate::ApproveCashBasisBypass(kBypassQuestion, kBypassAgain))
        return;
    BypassHeld held;
    showSupplyEntry(patient);
    entered();
}

void PharmacyRequest(const PatientInWork &patient, const std::function<void()> &entered)
{
    if (refusedBeforeEntry(patient, QStringLiteral("PH"), kClearedByPharmacy))
        return;
    // Both are asked every time: an HMO patient is held to the cash-basis
    // flag even where the hospital uses a pharmacy credit limit.
    const bool creditLimit = modStart::Parameters().UsePHCreditLimit();
    const bool hmo = modStart::IsHMOPatient(patient.IdNum);
    if (!creditLimit || hmo) {
        if (!departmentGate::Admission().OkeyPH()) {
            tell(kPharmacyCashBasis, ui::vbExclamation);
            return;
        }
    } else if (modStart::IsPharmacyCreditLimitExceeded(patient.IdNum)) {
        tell(QStringLiteral("Pharmacy credit limit for this patient is not enough to accomodate your requests."),
             ui::vbCritical);
        return;
    }
    // The keyboard's entry is always the plain one. It finds an item's stock
    // on hand in the departments' stock locations, so it gets them as the
    // menu's entry does: without them it would find none.
    showPharmacyEntry<frmPHEntry>(patient.IdNum, patient.HospNum, patient, entered);
    entered();
}

bool PharmacyMenuRequest(const PatientInWork &patient, const QString &idNum, const QString &hospNum)
{
    if (refusedBeforeEntry(patient, QStringLiteral("PH"), kClearedByPharmacy))
        return false;
    clsParameters &settings = modStart::Parameters();
    // The hospitals that record a dosage or a route get their own entry.
    const auto showEntry = [&] {
        if (settings.NurseShowDosage())
            showPharmacyEntry<frmPHEntrywithDosage>(idNum, hospNum, patient);
        else if (settings.NurseShowRoute())
            showPharmacyEntry<frmPHEntrywithRouting>(idNum, hospNum, patient);
        else
            showPharmacyEntry<frmPHEntry>(idNum, hospNum, patient);
    };
    const bool creditLimit = settings.UsePHCreditLimit();
    const bool hmo = modStart::IsHMOPatient(patient.IdNum);
    if (!creditLimit || hmo) {
        if (departmentGate::Admission().OkeyPH()) {
            showEntry();
            return true;
        }
        tell(kPharmacyCashBasis, ui::vbExclamation);
        if (isQev())
            showEntry();
        if (!departmentGate::ApproveCashBasisBypass(kPharmacyBypassQuestion, kBypassAgain))
            return false;
        BypassHeld held;
        showEntry();
        return true;
    }
    if (modStart::IsPharmacyCreditLimitExceeded(patient.IdNum)) {
        tell(QStringLiteral("Pharmacy credit limit for this patient is not enough to accomodate your requests."),
             ui::vbCritical);
        return false;
    }
    showEntry();
    return true;
}

void PostCharges(const PatientInWork &patient)
{
    modStart::AllowReportPrint = true;
    bool allowed = false;
    if (!modStart::IsAccountClosed()) {
        if (departmentGate::Admission().Room().RoomClassID.trimmed().isEmpty()) {
            tell(kNoRoomClass + QStringLiteral("\r\n\r\nPlease refer to the Admission Dept. to check his/her "
                                               "records especially the room."),
                 ui::vbCritical);
        } else if (!modStart::IsNursingCashBasis(patient.IdNum) || modStart::ISAllowNursePostChargesIfCashBasis) {
            allowed = true;
        } else {
            tell(QStringLiteral("The patient's account has been placed under cash basis for ( Nursing Charges ) by "
                                "the Billing Officer. \n\r\n\rPlease advise the patient/watcher to see the "
                                "Billing staff immediately for further instructions."),
                 ui::vbExclamation);
            allowed = isQev();
        }
    }
    if (allowed && modStart::Parameters().NoChargesAfterDOrder() && modStart::HasDischargeNotice(patient.IdNum)) {
        tell(modStart::DischargeRefusal(patient, kDischargeOrderSent), ui::vbCritical);
        allowed = false;
    }
    if (!allowed)
        return;
    frmCharge &charges = ui::form<frmCharge>();
    charges.setReceivableMode(false);
    LoadChargingDepartments(*charges.lvwDepartments);
    charges.setDeptCode(modStart::StationID);
    charges.setWindowTitle(QStringLiteral("POST CHARGES"));
    charges.showPatient(patient);
    charges.setPatient(patient);
    showEntry(charges);
}

void Post_Assessment(const PatientInWork &patient)
{
    modStart::AllowReportPrint = true;
    // The admission as the workspace last read it: no account check here.
    if (departmentGate::Admission().Room().RoomClassID.trimmed().isEmpty()) {
        tell(kNoRoomClass + QStringLiteral(" Please refer to the Admission Dept. to check his/her record especially "
                                           "the room."),
             ui::vbCritical);
        return;
    }
    if (modStart::Parameters().NoChargesAfterDOrder() && modStart::HasDischargeNotice(patient.IdNum)) {
        tell(modStart::DischargeRefusal(patient, kDischargeOrderSent), ui::vbCritical);
        return;
    }
    frmCashAssessment &assessment = ui::form<frmCashAssessment>();
    LoadChargingDepartments(*assessment.lvwDepartments);
    assessment.lblDeptCode->setText(modStart::StationID);
    assessment.setPatient(patient);
    showEntry(assessment);
}

void ClinicalAssessment(const PatientInWork &patient)
{
    frmAssessmentClinical &assessment = ui::form<frmAssessmentClinical>();
    // The departments that may assess this admission now; the hospital may
    // let them assess before the admission was validated for them.
    const db::Recordset departments = db::shared().callProcedure(
        QStringLiteral("STATION..sp_Nurse_Get_Assess_ClinicalDeparment"),
        {patient.IdNum.trimmed(), modStart::IsAllowClinicalAssessmentWithoutValidation ? 1 : 0});
    for (int row = 0; row < departments.recordCount(); ++row)
        assessment.lvwDepartments->addItem(departments.value(row, QStringLiteral("RevenueID")).toString(),
                                           {departments.value(row, QStringLiteral("ItemName")).toString()});
    assessment.lblDeptCode->setText(modStart::StationID);
    assessment.setPatient(patient);
    showEntry(assessment);
}

frmPharmacyRequest &SuppliesMenu(const PatientInWork &patient, const QString &revenue,
                                 const std::function<void()> &centralSupply)
{
    frmPharmacyRequest &menu = ui::form<frmPharmacyRequest>();
    menu.IdNum = patient.IdNum;
    menu.HospNum = patient.HospNum;
    menu.Patient = patient;
    menu.SetRevenue(revenue);
    menu.OpenRequestEntry = [patient, centralSupply, &menu](const QString &kind) {
        if (kind != QLatin1String("CS"))
            return PharmacyMenuRequest(patient, menu.IdNum, menu.HospNum);
        centralSupply();
        return true;
    };
    return menu;
}

} // namespace itemEntries
