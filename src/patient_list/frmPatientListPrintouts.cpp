// The per-patient printouts of the patient grid's pop-up menus: each item
// prints one of the patient's forms or sheets (consents, waivers, flow
// sheets, the kardex, laboratory result sheets, order sheets) for the
// admission of the grid's current row, through the report viewer.

#include "patient_list/frmPatientList.h"

#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"

#include <QAction>
#include <QMenu>

namespace {

// Picks the pop-up menu an item is added to. createPrintoutItems tests for the first two values
// and sends every other one to mnuPerPatient, so a new value needs a branch of its own there.
enum class Popup { ReportsPerPatient, TRELM, PerPatient };

/// One printout item: where it stands, how it is designed, what it prints.
struct Printout
{
    // A pointer to member, because the table is one constant shared by the program while the
    // actions belong to a form. createPrintoutItems resolves it against its own form and stores
    // the new action there.
    QAction *frmPatientList::*item;
    const char *name;
    Popup popup;
    // Decoded as UTF-8, whereas name, reportFile and title are decoded as Latin-1. Text outside
    // ASCII is therefore only suitable for the caption.
    const char *caption;
    // Independent of enabled: mnuDocOrders is hidden yet enabled, while mnuKardexPatient is both
    // hidden and disabled. Hidden items are still created and connected, so showing and enabling
    // one is enough to make it work.
    bool visible;
    bool enabled;
    // The bare file name; reportSource puts the folder in front. It is not a key, since several
    // items may print the same file: MedicationSheet.rpt serves three of them under two popups.
    const char *reportFile;
    const char *title;
    /// The physician's order sheet: printed only when the doctors' side of
    /// the hospital system holds orders for the patient.
    bool needsOrders = false;
};

// In menu order. Captions are as the nurses know them, blanks included; the
// viewer shows the title, which for some items says more than the caption.
const Printout kPrintouts[] = {
    {&frmPatientList::mnuPhysicianOrder, "mnuPhysicianOrder", Popup::ReportsPerPatient, "Physician's Order Sheet", true, true,
     "PhysicianOrder.rpt", "Physician's Order Sheet", true},
    {&frmPatientList::mnu24Hour, "mnu24Hour", Popup::TRELM, "24 HOUR FLUID INTAKE AND OUTPUT ", true, true,
     "24HourIntakeAndOutput.rpt", "24 HOUR FLUID INTAKE AND OUTPUT"},
    {&frmPatientList::mnuAbdominalGirth, "mnuAbdominalGirth", Popup::TRELM, "ABDOMINAL GIRTH", true, true,
     "AbdominalGirth.rpt", "ABDOMINAL GIRTH"},
    {&frmPatientList::mnuTransfusion, "mnuTransfusion", Popup::TRELM, "BLOOD TRANSFUSION SET", true, true,
     "BloodTransfusionSet.rpt", "BLOOD TRANSFUSION SET"},
    {&frmPatientList::mnuConsentDiagMan, "mnuConsentDiagMan", Popup::TRELM,
     "CONSENT FOR HOSPITAL CARE AND DIAGNOSTIC MANAGEMENT", true, true, "ConsentHospCare.rpt",
     "CONSENT FOR HOSPITAL CARE AND DIAGNOSTIC MANAGEMENT"},
    {&frmPatientList::mnuConsentOperation, "mnuConsentOperation", Popup::TRELM, "CONSENT FOR OPERATION", true, true,
     "ConsentOperation.rpt", "CONSENT FOR OPERATION"},
    {&frmPatientList::mnuConsentProcedure, "mnuConsentProcedure", Popup::TRELM, "CONSENT FOR PROCEDURE", true, true,
     "ConsentProcedure.rpt", "CONSENT FOR PROCEDURE"},
    {&frmPatientList::mnuDoctorsOrder, "mnuDoctorsOrder", Popup::TRELM, "DOCTORS ORDER SHEET", true, true,
     "DoctorsOrderSheet.rpt", "DOCTORS ORDER SHEET"},
    {&frmPatientList::mnuDischargeSummary, "mnuDischargeSummary", Popup::TRELM, "DISCHARGE SUMMARY", true, true,
     "DischargeSummary.rpt", "DISCHARGE SUMMARY"},
    {&frmPatientList::mnuHAMATRELM, "mnuHAMATRELM", Popup::TRELM, "HOME AGAINST MEDICAL ADVICE ", true, true,
     "HomeAgainstMedicalAdvice.rpt", "HOME AGAINST MEDICAL ADVICE"},
    {&frmPatientList::mnuIVFlowSheet, "mnuIVFlowSheet", Popup::TRELM, "INTRAVENOUS FLOW SHEET", true, true,
     "IntravenousMonitoringSheet.rpt", "INTRAVENOUS FLOW SHEET"},
    {&frmPatientList::mnuIsolation, "mnuIsolation", Popup::TRELM, "ISOLATION PRECAUTIONS FOR INFECTIOUS FORM", true, true,
     "InfectionControlIsolationPrecaution.rpt", "ISOLATION PRECAUTIONS FOR INFECTIOUS FORM"},
    {&frmPatientList::mnuKardex, "mnuKardex", Popup::TRELM, "KARDEX", true, true, "KARDEX.rpt", "KARDEX"},
    {&frmPatientList::mnuLabChemistry, "mnuLabChemistry", Popup::TRELM, "LABORATORY RESULT CHEMISTRY", true, true,
     "LabChemistry.rpt", "LABORATORY RESULT CHEMISTRY"},
    {&frmPatientList::mnuLabHematology, "mnuLabHematology", Popup::TRELM, "LABORATORY RESULT HEMATOLOGY", true, true,
     "LabHematology.rpt", "LABORATORY RESULT HEMATOLOGY"},
    {&frmPatientList::mnuLabImmunoSerology, "mnuLabImmunoSerology", Popup::TRELM, "LABORATORY RESULT IMMUNOSEROLOGY", true,
     true, "LabImmunoSerology.rpt", "LABORATORY RESULT IMMUNOSEROLOGY"},
    {&frmPatientList::mnuLabMicroBiology, "mnuLabMicroBiology", Popup::TRELM, "LABORATORY RESULT MICROBIOLOGY", true, true,
     "LabMicrobiology.rpt", "LABORATORY RESULT MICROBIOLOGY"},
    {&frmPatientList::mnuLabMicroscopic, "mnuLabMicroscopic", Popup::TRELM, "LABORATORY RESULT MICROSCOPIC", true, true,
     "LabMicroscopic.rpt", "LABORATORY RESULT MICROSCOPIC"},
    {&frmPatientList::mnuMedicationSheet, "mnuMedicationSheet", Popup::TRELM, "MEDICATION SHEET", true, true,
     "MedicationSheet.rpt", "MEDICATION SHEET"},
    {&frmPatientList::mnuNurseNotes, "mnuNurseNotes", Popup::TRELM, "NURSE NOTES", true, true, "NurseNotesnotFDAR.rpt",
     "NURSE NOTES"},
    {&frmPatientList::mnuNurseNotesFDAR, "mnuNurseNotesFDAR", Popup::TRELM, "NURSE NOTES (FDAR)", true, true,
     "NurseNotesFDAR.rpt", "NURSE NOTES (FDAR)"},
    {&frmPatientList::mnuOxygenInhalation, "mnuOxygenInhalation", Popup::TRELM, "OXYGEN INHALATION", true, true,
     "OxyInhalation.rpt", "OXYGEN INHALATION"},
    {&frmPatientList::mnuPreOPChecklist, "mnuPreOPChecklist", Popup::TRELM, "PREOPERATIVE CHECKLIST", true, true,
     "PreORChecklist.rpt", "PREOPERATIVE CHECKLIST"},
    {&frmPatientList::mnuPresenceHusband, "mnuPresenceHusband", Popup::TRELM,
     "REQUEST FOR PRESENCE OF HUSBAND  DURING LABOR AND DELIVERY", true, true, "RequestForPresenceofHusband.rpt",
     "REQUEST FOR PRESENCE OF HUSBAND OR SUPPORT PERSON DURING LABOR AND DELIVERY"},
    {&frmPatientList::mnuReleaseResp, "mnuReleaseResp", Popup::TRELM, "RELEASE FROM RESPONSIBILITY", true, true,
     "ReleaseFromResponsibility.rpt", "RELEASE FROM RESPONSIBILITY"},
    {&frmPatientList::mnuRishAssessment, "mnuRishAssessment", Popup::TRELM, "RISK ASSESSMENT TOOL", true, true,
     "RiskAssessmentTool.rpt", "RISK ASSESSMENT FOR FALL"},
    {&frmPatientList::mnuStandingOrder, "mnuStandingOrder", Popup::TRELM, "STANDING ORDER SHEET", true, true,
     "StandingOrderSht.rpt", "STANDING ORDER SHEET"},
    {&frmPatientList::mnuGraphingSheet, "mnuGraphingSheet", Popup::TRELM, "TPR GRAPHING SHEET", true, true,
     "TPRGraphSht.rpt", "TPR GRAPHING SHEET"},
    {&frmPatientList::mnuVitalSignsMonitor, "mnuVitalSignsMonitor", Popup::TRELM, "VITAL SIGNS MONITORING", true, true,
     "VSMonitoring.rpt", "VITAL SIGNS MONITORING SHEET"},
    {&frmPatientList::mnuWaiverRoomIn, "mnuWaiverRoomIn", Popup::TRELM, "WAIVER IN ROOMING-IN", true, true,
     "WaiverRoomingIn.rpt", "WAIVER IN ROOMING-IN"},
    {&frmPatientList::mnuWaiverResc, "mnuWaiverResc", Popup::TRELM, "WAIVER ON RESUSCITATION", true, true,
     "WaiverResuscitation.rpt", "WAIVER ON RESUSCITATION"},
    {&frmPatientList::mnuKardexPatient, "mnuKardexPatient", Popup::PerPatient, "Kardex", false, false, "KARDEX.rpt",
     "KARDEX"},
    {&frmPatientList::mnuMedicationSheetAll, "mnuMedicationSheetAll", Popup::PerPatient, "Medication Sheet", false, false,
     "MedicationSheet.rpt", "MEDICATION SHEET"},
    {&frmPatientList::mnuMedicationRecordAll, "mnuMedicationRecordAll", Popup::PerPatient, "Medication Record", true, true,
     "MedicationSheet.rpt", "MEDICATION SHEET"},
    {&frmPatientList::mnuPhysicianOrderAll, "mnuPhysicianOrderAll", Popup::PerPatient, "Physician's Order Sheet", true,
     true, "PhysicianOrder.rpt", "Physician's Order Sheet", true},
    {&frmPatientList::mnuStandingOrderAll, "mnuStandingOrderAll", Popup::PerPatient, "Standing Order Sheet", false, false,
     "StandingOrderSht.rpt", "STANDING ORDER SHEET"},
    {&frmPatientList::mnuDocOrders, "mnuDocOrders", Popup::PerPatient, "View Doctors' Orders", false, true,
     "DoctorsOrderSheet.rpt", "DOCTORS ORDER SHEET"},
};

// Grid columns of mshPxList that the printouts read. They must agree with the order in which the
// list is filled, or a report would be opened for a value that is not the admission number.
constexpr int colIDNum = 1;
constexpr int colLastName = 2;
constexpr int colFirstName = 3;
constexpr int colMiddleName = 4;

// Gives the path below the program folder, for example "\Reports\KARDEX.rpt" for "KARDEX.rpt". The
// leading backslash lets it be appended directly to the program folder, and the same short form
// names the report in error messages.
QString reportSource(const QString &reportFile)
{
    return QStringLiteral("\\Reports\\") + reportFile;
}

} // namespace

// Walks the table once, creating, placing and connecting an action for each row. The three menus
// must exist before the call, because the actions are added to them at once. A second call would
// add every item again and leave the form's fields pointing at the newer set.
void frmPatientList::createPrintoutItems()
{
    for (const Printout &printout : kPrintouts) {
        // A row marked TRELM fails the first test, passes the second and lands in mnuTRELM; a
        // PerPatient row fails both and lands in mnuPerPatient.
        QMenu *menu = printout.popup == Popup::ReportsPerPatient ? mnuReportsPerPatient
                      : printout.popup == Popup::TRELM          ? mnuTRELM
                                                                : mnuPerPatient;
        QAction *item = ui::make<QAction>(this, QString::fromLatin1(printout.name), QString::fromUtf8(printout.caption));
        item->setVisible(printout.visible);
        item->setEnabled(printout.enabled);
        // Appends, so the items of one menu stand in the order of their table rows. QMenu does not
        // take ownership of an action added this way.
        menu->addAction(item);
        // Fills the form's own field for this item, for example mnuKardex, so that the form can
        // reach the action by name later.
        this->*printout.item = item;
        // Names the handler for ui::connect, for example "frmPatientList.mnuKardex", so each item
        // has its own place name even though many share one handler.
        const QString where = QStringLiteral("frmPatientList.") + item->objectName();
        if (printout.needsOrders) {
            // Both order sheet items, mnuPhysicianOrder and mnuPhysicianOrderAll, come here. The
            // handler takes its file and title from its own literals, so a change to those two
            // columns in the table must be made there as well.
            ui::connect(item, &QAction::triggered, this, [this] { mnuPhysicianOrder_Click(); }, where);
        } else {
            // Local strings that the lambda captures by value. The click comes long after this
            // pass of the loop has ended, so capturing them by reference would leave it with
            // dangling references.
            const QString file = QString::fromLatin1(printout.reportFile);
            const QString title = QString::fromLatin1(printout.title);
            ui::connect(item, &QAction::triggered, this, [this, file, title] { PrintPatientReport(file, title); }, where);
        }
    }
}

// The common end of every printout. It takes the admission number from the current row, opens the
// report, forces its data to be read, and only then shows it. The open report is held in the
// shared modStart::Report between these steps, so their order matters.
void frmPatientList::PrintPatientReport(const QString &reportFile, const QString &title)
{
    // An empty list prints an empty report for an empty admission number;
    // a patient a reading of the list took away prints nothing.
    if (!PatientChosen())
        return;
    // Read at the moment of the click, so the report follows the row that is current now and not
    // the one current when the menu was built.
    const QString idNum = mshPxList->TextMatrix(mshPxList->Row(), colIDNum);
    try {
        // The admission number is the only value handed to the report, so a report file listed in
        // the table has to work from that one value.
        modStart::OpenReport(sys::programFolder() + reportSource(reportFile), {idNum});
        // Read here, so that a failing query is reported as this report's.
        modStart::Report->content();
    } catch (const std::exception &error) {
        // Drops the half-opened report and logs it under the report's path.
        modStart::Report.reset();
        // Takes the path without the program folder, so the entry reads the same wherever the
        // program is installed.
        modStart::ShowError(error, reportSource(reportFile), QString());
        return;
    }
    // Reached only once the content has been read. It stands outside the try block, so an
    // exception thrown while showing is not handled by the catch above.
    modStart::ShowReport(false, title, false, false);
}

// Checks for orders before printing, and has three ways out without a report: no admission number,
// no orders, or a failed query. Only when an order is found does it go on to PrintPatientReport.
void frmPatientList::mnuPhysicianOrder_Click()
{
    const QString reportFile = QStringLiteral("PhysicianOrder.rpt");
    // Kept in a variable so that the admission number and the three name parts come from the same
    // row.
    const int row = mshPxList->chosenRow();
    const QString idNum = mshPxList->TextMatrix(row, colIDNum);
    // Stricter than PrintPatientReport, which lets an empty number through for an empty list: here
    // there is nothing to look up, so neither the query nor the message is reached.
    if (idNum.isEmpty())
        return;
    // Used only in the message below. DELA CRUZ, ANA and REYES in the three columns give "DELA
    // CRUZ, ANA REYES".
    const QString name = mshPxList->TextMatrix(row, colLastName) + QStringLiteral(", ") +
                         mshPxList->TextMatrix(row, colFirstName) + QStringLiteral(" ") +
                         mshPxList->TextMatrix(row, colMiddleName);
    try {
        // The orders are the doctors' side's, in a database of its own.
        const db::Recordset orders =
            db::shared().query(QStringLiteral("SELECT TOP 1 1 FROM DOCTORS..DOC_Orders  Where IDNUM= ?"), {idNum});
        // The query asks for at most one row holding a constant, since only existence matters.
        // Being at the end straight away means that no order matched the admission number.
        if (orders.eof()) {
            ui::MsgBox(QStringLiteral("No physician's order for patient ") + name + QStringLiteral("."), ui::vbInformation,
                       QStringLiteral("Notification"));
            return;
        }
    } catch (const std::exception &error) {
        // Logged under the report's path; the order sheet does not print.
        modStart::ShowError(error, reportSource(reportFile), QString());
        // A failed query is not taken as "no orders": the user gets the error and not the
        // notification, which would be a false statement about the patient.
        return;
    }
    // Called after the try block, as PrintPatientReport reports its own opening and reading
    // errors. It reads the admission number from the grid again; the one checked above is not
    // passed on.
    PrintPatientReport(reportFile, QStringLiteral("Physician's Order Sheet"));
}
