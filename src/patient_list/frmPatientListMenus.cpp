// The patient list's menu items that open the forms of the nurse's other
// work: the File menu's searches, lists and settings, the supervisor's
// monitoring, and the pop-up items that open a form for the patient of the
// grid's current row. Every form opens modally; the list reloads itself when
// it becomes active again, so nothing is done after a form closes.

#include "patient_list/frmPatientList.h"

#include "charges/frmMarkupSettings.h"
#include "charges/frmSearchRecievable.h"
#include "components/clscurrentuser.h"
#include "discharge/frmHCPTemplate.h"
#include "discharge/frmPatientProblemMultiple.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "records/frmDailyMonitoring.h"
#include "records/frmFluid.h"
#include "records/frmHAMA.h"
#include "records/frmIVTag.h"
#include "records/frmNursePreopChecklist.h"
#include "records/frmSurgicalTreatment.h"
#include "requests/frmCathlabSched.h"
#include "requests/frmReprintLabForm.h"
#include "results/frmPatientLabResultReceived.h"
#include "startup/modRights.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartGlobals.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "station/frmListMSSReferrals.h"
#include "station/frmMSSReferral.h"
#include "station/frmUserLogs.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace {

using ui::kNotification;

/// The patient of the grid's current row, as the forms are handed it.
struct RowPatient
{
    // The admission's key. The handlers that guard against a missing patient test this field, and
    // the later lookups go by it.
    QString idNum;
    QString name; ///< "LAST, FIRST MIDDLE"
    QString room;
    QString sex;
    // The grid's own copy of the hospital number. The patient-problem item reads the number from
    // the database instead when it opens the suite's screen.
    QString hospNum;
};

/// The patient she chose, by the grid's key; all empty when none is.
RowPatient currentPatient(const ui::FlexGrid &grid)
{
    // The strings are copied out of the grid, so a reload of the list while a form is open does
    // not change the patient that form was given.
    const int row = grid.chosenRow();
    RowPatient patient;
    // The column numbers are fixed positions in the patient grid: 1, 2 to 4, 8, 10 and 11. Moving
    // a column there without changing them here would hand the forms another column's text and
    // raise no error.
    patient.idNum = grid.TextMatrix(row, 1);
    // The separators are added whatever the cells hold: "LAST", "FIRST" and an empty middle name
    // give "LAST, FIRST " with a space at the end, and three empty cells still give a comma and
    // two spaces. Test idNum, not name, to learn whether there is a patient.
    patient.name = grid.TextMatrix(row, 2) + QStringLiteral(", ") + grid.TextMatrix(row, 3) + QStringLiteral(" ") +
                   grid.TextMatrix(row, 4);
    patient.room = grid.TextMatrix(row, 8);
    patient.sex = grid.TextMatrix(row, 10);
    patient.hospNum = grid.TextMatrix(row, 11);
    return patient;
}

/// Whether the nurse holds `right`; tells her when she does not.
bool holdsRight(const char *right, const char *refusal)
{
    // The message is shown here, before false is returned, so a caller only has to leave. A right
    // that is held passes without a word.
    if (modStart::HasNurseRight(QLatin1String(right), QString()))
        return true;
    ui::MsgBox(QLatin1String(refusal), ui::vbInformation, kNotification);
    return false;
}

// The refusal for items that have no wording of their own, rights 31 and 32.
constexpr char noAccess[] = "Sorry, you don't have access right to this function.";

} // namespace

// ------------------------------------------------------------ File menu

void frmPatientList::mnuDischargedResultsHistory_Click()
{
    // The right is asked before the form is touched, so a refusal leaves the search form's mode as
    // it was.
    if (!holdsRight("30", "Sorry, you don't have access right to view exam results and history of discharged "
                          "patients."))
        return;
    auto &search = ui::form<frmSearchRecievable>();
    // The receivable item opens the same search form with this set to false. Each of the two sets
    // the mode before showing the form, so neither depends on what the other left behind.
    search.DischargeMode = true;
    ui::showModal(search);
}

void frmPatientList::mnuHCPTemplates_Click()
{
    if (holdsRight("31", noAccess))
        ui::showModal(ui::form<frmHCPTemplate>());
}

void frmPatientList::mnuReceivable_Click()
{
    // Set before the right is asked, so the flag is true after this item whether or not the search
    // opens.
    modStart::AllowReportPrint = true;
    if (!holdsRight("13", "Sorry, you don't have access right for Receivable Entry."))
        return;
    auto &search = ui::form<frmSearchRecievable>();
    search.DischargeMode = false;
    ui::showModal(search);
}

void frmPatientList::mnuMarkUp_Click()
{
    ui::showModal(ui::form<frmMarkupSettings>());
}

void frmPatientList::mnuLogs_Click()
{
    if (holdsRight("32", noAccess))
        ui::showModal(ui::form<frmUserLogs>());
}

void frmPatientList::mnuListMSSReferrals_Click()
{
    ui::showModal(ui::form<frmListMSSReferrals>());
}

void frmPatientList::mnuListOfPatientLabResultReceived_Click()
{
    ui::showModal(ui::form<frmPatientLabResultReceived>());
}

void frmPatientList::mnuSupervisorMonitoring_Click()
{
    ui::showModal(ui::form<frmDailyMonitoring>());
}

// ------------------------------------------- the patient's pop-up items

void frmPatientList::mnuAuthorization_Click()
{
    // An empty patient is not tested for here: connectMenuItems marks this item as per patient and
    // asks PatientChosen first. A direct call from elsewhere would need the same check.
    const RowPatient patient = currentPatient(*mshPxList);
    auto &form = ui::form<frmSurgicalTreatment>();
    // The fields are filled before showModal because that call returns only when the form is done.
    form.IdNum = patient.idNum;
    form.txtPx->setText(patient.name);
    form.Sex = patient.sex;
    ui::showModal(form);
}

void frmPatientList::mnuFluid_Click()
{
    const RowPatient patient = currentPatient(*mshPxList);
    auto &form = ui::form<frmFluid>();
    form.IdNum = patient.idNum;
    // The number is handed over twice, once as the form's own value and once as the text of its
    // label, so both have to change together.
    form.lblID->setText(patient.idNum);
    form.lblPatient->setText(patient.name);
    ui::showModal(form);
}

void frmPatientList::mnuFluidIO_Click()
{
    // The same fluid form as the other hospitals' pop-up item.
    mnuFluid_Click();
}

void frmPatientList::mnuHAMA_Click()
{
    const RowPatient patient = currentPatient(*mshPxList);
    auto &form = ui::form<frmHAMA>();
    form.IdNum = patient.idNum;
    form.txtPx->setText(patient.name);
    ui::showModal(form);
}

void frmPatientList::mnuIV_Click()
{
    // The form is handed no patient, which is why this item is wired without the per-patient check
    // and opens with no row chosen.
    ui::showModal(ui::form<frmIVTag>());
}

void frmPatientList::mnuPreOP_Click()
{
    const RowPatient patient = currentPatient(*mshPxList);
    // Repeats the check made in the wiring, so a direct call without a patient also opens nothing.
    if (patient.idNum.isEmpty())
        return;
    auto &form = ui::form<frmNursePreopChecklist>();
    form.pstrIDNum = patient.idNum;
    // The boxes are addressed by position: 0 takes the name and 3 the room. The others are not
    // filled from here.
    form.txtPx[0]->setText(patient.name);
    form.txtPx[3]->setText(patient.room);
    ui::showModal(form);
}

void frmPatientList::mnuPatientProblem_Click()
{
    const RowPatient patient = currentPatient(*mshPxList);
    // The setting chooses between two screens. When it is off, the program's own form gets
    // everything from the grid row and the method ends here, without a query.
    if (!modStart::Parameters().UseDllforPP()) {
        auto &form = ui::form<frmPatientProblemMultiple>();
        form.setPatient(patient.idNum, patient.hospNum, patient.name);
        ui::showModal(form);
        return;
    }
    // The suite's own patient-problem screen, for the admission's patient.
    const db::Recordset row = db::shared().query(
        QStringLiteral("SELECT Hospnum FROM PATIENT_DATA..tbpatient WHERE idnum = ?"), {patient.idNum});
    // No row for the admission gives an empty hospital number, and the suite's screen is still
    // called with it.
    const QString hospNum = row.eof() ? QString() : row.text(QStringLiteral("Hospnum"));
    QuorbisClassContainer &classes = modStart::CurrentUser->QuorbisClasses();
    // This has to come before PatientProblems, which takes no arguments and so relies on the
    // patient set here.
    classes.SetPatient(hospNum, patient.idNum, QString(), false);
    classes.PatientProblems();
}

void frmPatientList::mnuCF4_Click()
{
    const RowPatient patient = currentPatient(*mshPxList);
    // Everything the entry screen needs is put on this object first, since ShowEntry takes no
    // arguments. A value assigned after that call would come too late for the opening.
    std::shared_ptr<clsCF4> cf4 = modStart::CurrentUser->QuorbisClasses().clsCF4();
    cf4->IdNum = patient.idNum;
    cf4->StationID = modStart::StationID;
    // For admission 1234 the title ends in "LAST, FIRST MIDDLE ( 1234 )".
    cf4->Title = QStringLiteral("PhilHealth CF4 Entries  - ") + patient.name + QStringLiteral(" ( ") + patient.idNum +
                 QStringLiteral(" )");
    cf4->ShowPrint = modStart::Parameters().NursePrintCF4();
    cf4->HospitalName = modStart::CompanyName;
    cf4->HospitalAddress = modStart::CompanyAddress;
    cf4->ReportPath = sys::programFolder() + QStringLiteral("\\Reports");
    cf4->EmployeeCode = modStart::CurrentUser->EmployeeCode();
    // At MORVA the entry screen keeps its own way of showing.
    if (modStart::ClientName != QLatin1String("MORVA"))
        cf4->NonModal = false;
    cf4->ShowEntry();
}

// Refuses a patient who is not of the service class, then opens the referral form already filled
// with the patient's numbers, name and diagnosis.
void frmPatientList::mnuMSSReferral_Click()
{
    const RowPatient patient = currentPatient(*mshPxList);
    // The medical social service takes referrals of service patients only.
    if (modStart::GetPatientClass(patient.idNum) != QLatin1String("S")) {
        // Reached for every class other than exactly "S", an empty answer included.
        ui::MsgBox(QStringLiteral("Patient ") + patient.name + QStringLiteral(" is not a SERVICE patient."),
                   ui::vbInformation, kNotification);
        return;
    }
    auto &form = ui::form<frmMSSReferral>();
    form.ViewMode = false;
    form.IDNo = patient.idNum;
    form.HospNo = patient.hospNum;
    form.PName = patient.name;
    // Trimmed so that a final diagnosis of nothing but spaces counts as none. The admitting
    // diagnosis is then used as it was read, and it is looked up only in that case.
    const QString finalDiagnosis = modStart::GetFinalDiagnosis(patient.idNum).trimmed();
    form.Diagnosis = finalDiagnosis.isEmpty() ? modStart::GetAdmittingDiagnosis(patient.idNum) : finalDiagnosis;
    ui::showModal(form);
}

void frmPatientList::mnuReprintLab_Click()
{
    const RowPatient patient = currentPatient(*mshPxList);
    // From the menu, PatientChosen has already been asked. This covers a direct call and a chosen
    // row whose number cell is empty, and unlike the wiring it tells her why nothing opens.
    if (patient.idNum.isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select patient."), ui::vbInformation, kNotification);
        return;
    }
    auto &form = ui::form<frmReprintLabForm>();
    form.PxName = patient.name;
    form.SetIDNum = patient.idNum;
    ui::showModal(form);
}

void frmPatientList::mnuCLSched_Click()
{
    const RowPatient patient = currentPatient(*mshPxList);
    auto &form = ui::form<frmCathlabSched>();
    form.PxName = patient.name;
    form.IDNo = patient.idNum;
    form.HospNo = patient.hospNum;
    ui::showModal(form);
}

// ---------------------------------------------------------------- wiring

void frmPatientList::connectMenuItems()
{
    // One row per menu item. A new item whose handler calls currentPatient needs true as its third
    // value; a row that leaves it out gets false and opens whether or not a patient is chosen.
    const struct
    {
        // The menu actions must exist before this method runs, because their pointers are copied
        // into the table here and the per-patient ones are asked for their object name.
        QAction *item;
        void (frmPatientList::*handler)();
        bool perPatient = false; ///< acts on the patient she chose: none chosen, nothing
    } items[] = {
        {mnuDischargedResultsHistory, &frmPatientList::mnuDischargedResultsHistory_Click},
        {mnuHCPTemplates, &frmPatientList::mnuHCPTemplates_Click},
        {mnuReceivable, &frmPatientList::mnuReceivable_Click},
        {mnuMarkUp, &frmPatientList::mnuMarkUp_Click},
        {mnuLogs, &frmPatientList::mnuLogs_Click},
        {mnuListMSSReferrals, &frmPatientList::mnuListMSSReferrals_Click},
        {mnuListOfPatientLabResultReceived, &frmPatientList::mnuListOfPatientLabResultReceived_Click},
        {mnuSupervisorMonitoring, &frmPatientList::mnuSupervisorMonitoring_Click},
        {mnuAuthorization, &frmPatientList::mnuAuthorization_Click, true},
        {mnuFluid, &frmPatientList::mnuFluid_Click, true},
        {mnuHAMA, &frmPatientList::mnuHAMA_Click, true},
        {mnuIV, &frmPatientList::mnuIV_Click},
        {mnuPreOP, &frmPatientList::mnuPreOP_Click, true},
        {mnuFluidIO, &frmPatientList::mnuFluidIO_Click, true},
        {mnuPatientProblem, &frmPatientList::mnuPatientProblem_Click, true},
        {mnuCF4, &frmPatientList::mnuCF4_Click, true},
        {mnuMSSReferral, &frmPatientList::mnuMSSReferral_Click, true},
        {mnuReprintLab, &frmPatientList::mnuReprintLab_Click, true},
        {mnuCLSched, &frmPatientList::mnuCLSched_Click, true},
        {mnuCodeBlueLogs, &frmPatientList::mnuCodeBlueLogs_Click},
        {mnuGAXDetailedNew, &frmPatientList::mnuGAXDetailedNew_Click},
        {mnuGAXDetailedOld, &frmPatientList::mnuGAXDetailedOld_Click},
        {mnuGAXSummaryNew, &frmPatientList::mnuGAXSummaryNew_Click},
        {mnuGAXSummaryOld, &frmPatientList::mnuGAXSummaryOld_Click},
        {mnuActiveDoctors, &frmPatientList::mnuActiveDoctors_Click},
        {mnuInactive, &frmPatientList::mnuInactive_Click},
        {mnuProcedureSupplies, &frmPatientList::mnuProcedureSupplies_Click},
        {mnuOccupancyReport, &frmPatientList::mnuOccupancyReport_Click},
        {mnuPrecautionAll, &frmPatientList::mnuPrecautionAll_Click},
        {mnuPrecautionCurrent, &frmPatientList::mnuPrecautionCurrent_Click},
        {mnuInventoryStockMonitoring, &frmPatientList::mnuInventoryStockMonitoring_Click},
        {mnuInventoryMonitoring, &frmPatientList::mnuInventoryMonitoring_Click},
        {mnuDrugConsumption, &frmPatientList::mnuDrugConsumption_Click},
    };
    for (const auto &entry : items) {
        // Items that need no patient go straight to their handler. The others go through a small
        // function that checks first, and that function is given a name built from the item's
        // object name.
        if (!entry.perPatient) {
            ui::connect(entry.item, &QAction::triggered, this, entry.handler);
            continue;
        }
        // A reading of the list while the menu was open may have taken her
        // patient from it: the item then opens nothing.
        ui::connect(entry.item, &QAction::triggered, this, [this, handler = entry.handler] {
            // Asked at the click, not at the wiring. The handler was copied into this function
            // because the table is a local variable, gone long before any item is clicked.
            if (PatientChosen())
                (this->*handler)();
        }, QStringLiteral("frmPatientList.") + entry.item->objectName());
    }
}
