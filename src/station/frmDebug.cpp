/*
 * Lets the user run checks whose findings go, one line each, into a read-only text box. The two
 * catalogue checks compare names read from a list file beside the program with the system views of
 * the chosen database. The other two work from lists compiled in here: the slip tables in STATION,
 * and the report files in a folder beside the program. Each check brackets its work with
 * EnableDebuggerControls(false) and EnableDebuggerControls(true), and the flag set there makes
 * closeEvent refuse to close the window in between. The text box is state the checks share, so
 * each one clears it before adding its own lines.
 */
#include "station/frmDebug.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportDefinition.h"
#include "platform/sys/SequentialFile.h"
#include "platform/sys/Settings.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

namespace frmDebug_detail {

/// The configuration table checked with the sequence tables.
const QString kSettingsTable = QStringLiteral("tbNursing_Settings");

/// The two sequence tables that keep a row per terminal or kind: several
/// rows are right there, two equal ones are not.
bool keepsSeveralRows(const QString &table)
{
    // CheckSingleRow asks this first and, on true, hands the table to CheckDuplicateRows instead
    // of testing for more than one row. The comparison is case-sensitive, so the spelling must
    // stay the same as in sequenceTables().
    return table == QLatin1String("tbNurseChargeSlipTerminal") || table == QLatin1String("tbNurseOtherSlip");
}

/// "STATION.." + table, for a table of the fixed lists only: the name goes
/// into the statement's text, so nothing else may reach it.
QString stationTable(const QString &table)
{
    // A table name cannot be bound as a ? parameter, hence this exact, case-sensitive match
    // against the compiled names before it is joined to the SQL.
    if (table != kSettingsTable && !frmDebug::sequenceTables().contains(table))
        throw db::DbError(QStringLiteral("%1 is not a table the debugger checks.").arg(table));
    // The empty part between the two dots leaves the schema to the server's default. Naming the
    // database makes these queries independent of the connection's current one, so they need no
    // USE.
    return QStringLiteral("STATION..") + table;
}

/// The list file `name` beside the program, its name in any case; the path
/// it would have when there is none (reading it then fails).
QString listFile(const QString &name)
{
    const QString path = sys::fileInFolder(sys::programFolder(), name);
    return path.isEmpty() ? QDir(sys::programFolder()).filePath(name) : path;
}

} // namespace frmDebug_detail

// Both fills the combo box and serves as the list checkMissing tests a name against before it
// switches database. A name added here becomes selectable at once and then needs its two list
// files, "tb" and "SP" plus the name, beside the program.
const QStringList &frmDebug::databases()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QStringList names = {QStringLiteral("SCHEDULE"), QStringLiteral("STATION"), QStringLiteral("PATIENT_DATA")};
    return names;
}

// Gives cmdSlip_Click the tables to walk, in this order, and stationTable the names it accepts. A
// table added here is therefore checked for being empty and for surplus rows without further code,
// unless several rows are right in it: then keepsSeveralRows must name it too.
const QStringList &frmDebug::sequenceTables()
{
    // The pieces join into one string before the split, so each line but the last must end in a
    // blank. Without it the last name of one line and the first of the next would fuse into a
    // single name, and a doubled blank would add an empty one.
    static const QStringList names = QStringLiteral(
        "tbCCUChargeSlip tbCLChargeSlip tbCVUChargeSlip tbDietChargeSlip tbDRChargeSlip tbERChargeSlip "
        "tbHEMAChargeSlip tbHemoChargeSlip tbICUChargeSlip tbKidneySlip tbNucSlip tbNURChargeSlip tbNurseAUSlip "
        "tbNurseChargeSlip tbNurseChargeSlipTerminal tbNurseCSSlip tbNurseCTSlip tbNurseECSlip tbNurseEGSlip "
        "tbNurseHCSlip tbNurseHSSlip tbNurseLBSlip tbNurseMGSlip tbNurseMISlip tbNurseMMSlip tbNurseNESlip "
        "tbNurseNUSlip tbNurseONSlip tbNurseOtherSlip tbNursePASlip tbNursePHSlip tbNursePTSlip tbNurseULSlip "
        "tbNurseWCSlip tbNurseXRSlip tbORChargeSlip tbPICUChargeSlip tbRRChargeSlip tbSCNChargeSlip")
        .split(u' ');
    return names;
}

// Each name is looked for under the Reports folder, and missing ones are listed in this order. A
// report left out here is not checked at all.
const QStringList &frmDebug::reportNames()
{
    // Three names hold a blank; hence a list of their own, one a line.
    static const QStringList names = {
        QStringLiteral("24HourIntakeAndOutput.rpt"), QStringLiteral("AbdominalAorta2.rpt"),
        QStringLiteral("AbdominalGirth.rpt"), QStringLiteral("AdjustSlip_2.rpt"), QStringLiteral("ArterialLower.rpt"),
        QStringLiteral("ArterialLower2.rpt"), QStringLiteral("ArterialUpper.rpt"), QStringLiteral("ArterialUpper2.rpt"),
        QStringLiteral("Assessment_Slip_BlankForm.rpt"), QStringLiteral("BloodTransfusionSet.rpt"),
        QStringLiteral("Bill_Claim_Slip.rpt"), QStringLiteral("Carotid.rpt"), QStringLiteral("CensusByStation_ZUB.rpt"),
        QStringLiteral("Charge_Slip_BlankForm.rpt"), QStringLiteral("Charge_Slip_New.rpt"),
        QStringLiteral("Clinical_Summary.rpt"), QStringLiteral("CMSlip.rpt"), QStringLiteral("ConsentHospCare.rpt"),
        QStringLiteral("ConsentProcedure.rpt"), QStringLiteral("ConsumptionReport.rpt"),
        QStringLiteral("DailySummaryOfRoomTransfer.rpt"), QStringLiteral("Diet_List.Rpt"),
        QStringLiteral("DischargeInstructions_MedicationSheet.rpt"), QStringLiteral("DoctorPxList.rpt"),
        QStringLiteral("DoctorsOrderSheet.rpt"), QStringLiteral("DrugConsumptionReport.rpt"),
        QStringLiteral("DrugProfile.rpt"), QStringLiteral("EEGReport.rpt"), QStringLiteral("EMG-NCVReport.Rpt"),
        QStringLiteral("Exam_2DEcho_Adult.rpt"), QStringLiteral("Exam_2DEcho_Pedia.rpt"),
        QStringLiteral("Exam_Hemodynamic.rpt"), QStringLiteral("ExamTreadmill.rpt"), QStringLiteral("FluidInOut.rpt"),
        QStringLiteral("HAMA.rpt"), QStringLiteral("HomeAgainstMedicalAdvice.rpt"),
        QStringLiteral("InfectionControlIsolationPrecaution.rpt"), QStringLiteral("IntravenousMonitoringSheet.rpt"),
        QStringLiteral("KARDEX.rpt"), QStringLiteral("LabChemistry.rpt"), QStringLiteral("LabHematology.rpt"),
        QStringLiteral("LabImmunoSerology.rpt"), QStringLiteral("LabMicrobiology.rpt"),
        QStringLiteral("LabMicroscopic.rpt"), QStringLiteral("LaboratoryResult_InTabularFormat_Graph.rpt"),
        QStringLiteral("LabRequestForm.rpt"), QStringLiteral("LabResultPrinting-Tabular.rpt"),
        QStringLiteral("LevelOfCare.RPT"), QStringLiteral("List_Of_All_PendingRequest_ByAll_Station.Rpt"),
        QStringLiteral("List_Of_Proccess_Request_AllPatient.rpt"), QStringLiteral("List_Of_Proccess_Request_New.rpt"),
        QStringLiteral("ListProceduresMeds.RPT"), QStringLiteral("MedicationSheet.rpt"), QStringLiteral("MRIResult.rpt"),
        QStringLiteral("Nurse_Station_Income_Detailed.RPT"), QStringLiteral("Nurse_Station_Income_Summary.RPT"),
        QStringLiteral("NurseDischargeReport.rpt"), QStringLiteral("NurseHomeCarePlan.rpt"),
        QStringLiteral("NurseLogs.rpt"), QStringLiteral("NursesNotes.rpt"), QStringLiteral("NursesNotes_PrintAll.rpt"),
        QStringLiteral("NurseNotesFDAR.rpt"), QStringLiteral("NurseNotesnotFDAR.rpt"), QStringLiteral("NursePreOp.rpt"),
        QStringLiteral("OxyInhalation.rpt"), QStringLiteral("PatientDischargeNoticeStatus.rpt"),
        QStringLiteral("PHCSRequest.rpt"), QStringLiteral("Physical_Exam.rpt"), QStringLiteral("PhysicianOrder.rpt"),
        QStringLiteral("Posted Medicines.rpt"), QStringLiteral("Posted Supplies.rpt"),
        QStringLiteral("PostedByIndividual.rpt"), QStringLiteral("PreORChecklist.rpt"), QStringLiteral("RadioResult.rpt"),
        QStringLiteral("ReleaseFromResponsibility.rpt"), QStringLiteral("RenalArtery.rpt"),
        QStringLiteral("RenalArtery1.rpt"), QStringLiteral("RequestForPresenceofHusband.rpt"),
        QStringLiteral("ResultECG.rpt"), QStringLiteral("RiskAssessmentTool.rpt"), QStringLiteral("rptMonitor.rpt"),
        QStringLiteral("StandingOrderSht.rpt"), QStringLiteral("StatementOfAccountPatientsLedgerByDepartment.rpt"),
        QStringLiteral("StockMonitoring.rpt"), QStringLiteral("SummaryOfRoomTransfer.rpt"),
        QStringLiteral("TPRGraphSht.rpt"), QStringLiteral("Transcranial.rpt"), QStringLiteral("TreatmentConsent.rpt"),
        QStringLiteral("VenousLower.rpt"), QStringLiteral("VenousUpper.rpt"), QStringLiteral("ViewResultHistory.rpt"),
        QStringLiteral("Vital Signs.rpt"), QStringLiteral("VSMonitoring.rpt"), QStringLiteral("WaiverResuscitation.rpt"),
        QStringLiteral("WaiverRoomingIn.rpt")};
    return names;
}

frmDebug::frmDebug(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDebug"));
    setWindowTitle(QStringLiteral("Debugger"));
    cboDatabase = ui::make<QComboBox>(this, "cboDatabase");
    cboDatabase->addItems(databases());
    // Filling an empty combo box selects its first entry; clearing that makes the user choose, and
    // until then checkMissing finds an empty text and asks for a database.
    cboDatabase->setCurrentIndex(-1);
    cmdMissingTB = ui::make<QPushButton>(this, "cmdMissingTB", QStringLiteral("Missing TB"));
    cmdMissingSP = ui::make<QPushButton>(this, "cmdMissingSP", QStringLiteral("Missing SP"));
    lblProgress = ui::make<QLabel>(this, "lblProgress", QStringLiteral(" Processing..."));
    lblProgress->setVisible(false);
    cmdSlip = ui::make<QPushButton>(this, "cmdSlip", QStringLiteral("Sequence Numbers"));
    cmdMissingReports = ui::make<QPushButton>(this, "cmdMissingReports", QStringLiteral("Missing RPT"));
    cmdClose = ui::make<QPushButton>(this, "cmdClose", QStringLiteral("Close"));
    lblMessage = ui::make<QLabel>(this, "lblMessage", QStringLiteral("Message"));
    txtResult = ui::make<QPlainTextEdit>(this, "txtResult");
    txtResult->setReadOnly(true);
    txtResult->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtResult->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The findings hold full paths of report files: room for them whole.
    txtResult->setMinimumSize(ui::twipsToPixelsX(10500), ui::twipsToPixelsY(5000));

    using namespace ui::layout;
    Row {
        Column { cboDatabase, cmdMissingTB, cmdMissingSP, lblProgress, cmdSlip, cmdMissingReports, st, cmdClose },
        grow(Column { lblMessage, grow(txtResult) }),
    }.attachTo(this);
    setCancelButton(cmdClose);

    ui::connect(cmdMissingTB, &QPushButton::clicked, this, &frmDebug::cmdMissingTB_Click);
    ui::connect(cmdMissingSP, &QPushButton::clicked, this, &frmDebug::cmdMissingSP_Click);
    ui::connect(cmdSlip, &QPushButton::clicked, this, &frmDebug::cmdSlip_Click);
    ui::connect(cmdMissingReports, &QPushButton::clicked, this, &frmDebug::cmdMissingReports_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmDebug::cmdClose_Click);
    ui::KeyHook *keys = ui::KeyHook::on(cboDatabase);
    ui::connect(keys, &ui::KeyHook::KeyDown, this, &frmDebug::cboDatabase_KeyDown);
    ui::connect(keys, &ui::KeyHook::KeyPress, this, &frmDebug::cboDatabase_KeyPress);
}

void frmDebug::cboDatabase_KeyDown(int &key, int shift)
{
    // A database is picked from the list, never typed: only the keys that
    // open the list are let through, and in the open list the arrows and
    // Enter pick.
    const bool opensList = key == Qt::Key_F4
                           || ((key == Qt::Key_Down || key == Qt::Key_Up) && (shift & ui::vbAltMask) != 0);
    // The key comes by reference, and zero swallows it. Alt+Down keeps its value and opens the
    // list, while Down alone becomes 0 and cannot change the choice in the closed box. The Alt bit
    // is masked out of shift, so further modifiers held with it make no difference.
    if (!opensList)
        key = 0;
}

void frmDebug::cboDatabase_KeyPress(int &keyAscii)
{
    keyAscii = 0;
}

// Marks the start (false) and the end (true) of a check. Each check has to reach the call with
// true on its failure paths as well, or the buttons would stay grey and closeEvent would go on
// refusing. checkMissing makes its early returns before the call with false, so they owe nothing.
void frmDebug::EnableDebuggerControls(bool enabled)
{
    m_running = !enabled;
    cmdMissingTB->setEnabled(enabled);
    cmdMissingSP->setEnabled(enabled);
    cmdClose->setEnabled(enabled);
    cboDatabase->setEnabled(enabled);
    // The list checks let window events through between items: a click on
    // another check then would start it inside the running one.
    cmdSlip->setEnabled(enabled);
    cmdMissingReports->setEnabled(enabled);
    lblProgress->setVisible(!enabled);
}

void frmDebug::closeEvent(QCloseEvent *event)
{
    // Not while a check runs: it still writes to the form.
    if (m_running) {
        // Greying the Close button stops only that button. A close from the title bar can still
        // arrive while checkMissing processes events between items, and ignoring the event keeps
        // the window open.
        event->ignore();
        return;
    }
    ui::Form::closeEvent(event);
}

// Appends one finding and its line break at the end of the text, wherever the user has clicked
// meanwhile. Read-only mode limits the user's typing, not edits made through a cursor.
void frmDebug::addLine(const QString &line)
{
    // textCursor() returns a copy, so the visible cursor has to be set from it afterwards; that
    // also scrolls the newest line into view.
    QTextCursor cursor = txtResult->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(line + u'\n');
    txtResult->setTextCursor(cursor);
}

void frmDebug::cmdMissingTB_Click()
{
    checkMissing(Catalogue::Tables);
}

void frmDebug::cmdMissingSP_Click()
{
    checkMissing(Catalogue::Procedures);
}

// Looks up each name of the list file in the chosen database and lists those not found. The
// connection is the program's shared one, so the switch of database lasts for a single lookup and
// is undone before window events run again.
void frmDebug::checkMissing(Catalogue catalogue)
{
    const QString database = cboDatabase->currentText();
    if (database.isEmpty()) {
        ui::tell(QStringLiteral("Please choose database."));
        return;
    }
    // The name goes into "USE": only one of the list's.
    if (!databases().contains(database))
        return;
    const bool procedures = catalogue == Catalogue::Procedures;
    const QString title = procedures ? QStringLiteral("MISSING STORED PROCEDURES") : QStringLiteral("MISSING TABLES");
    EnableDebuggerControls(false);
    lblMessage->setText(title);
    txtResult->clear();
    try {
        // With STATION chosen, the tables are read from "tbSTATION.ini" and the procedures from
        // "SPSTATION.ini".
        const QString file = frmDebug_detail::listFile((procedures ? QStringLiteral("SP") : QStringLiteral("tb")) + database
                                                       + QStringLiteral(".ini"));
        const QStringList items = sys::readSequentialItems(file);
        db::Connection &connection = db::shared();
        // Read once, before the first switch, so that each pass of the loop returns to the
        // database the program was using.
        const QString home = connection.currentDatabase();
        // The system views list the objects of the current database, which is why the lookup needs
        // the switch below. The item itself is bound as a parameter and never becomes part of the
        // statement's text.
        const QString lookup = procedures ? QStringLiteral("SELECT TOP 1 1 FROM SYS.procedures WHERE NAME = ?")
                                          : QStringLiteral("SELECT TOP 1 1 FROM SYS.tables WHERE NAME = ?");
        int count = 0;
        for (const QString &item : items) {
            // Keeps the window painting during a long list. It runs at the top of the pass, when
            // the guard of the pass before has already gone out of scope.
            QCoreApplication::processEvents();
            bool present = false;
            {
                // Back to the program's database before other events run:
                // their statements name no database.
                db::KeepCurrentDatabase keep(connection, home);
                // Must follow the guard's construction. The inner braces end the guard's life
                // right after the query, and also when the query throws.
                connection.useDatabase(database);
                present = !connection.query(lookup, {item}).eof();
            }
            // An item of blanks only, such as an empty line in the list file, is not reported as
            // missing.
            if (!item.trimmed().isEmpty() && !present) {
                addLine(item);
                ++count;
            }
            // Updated for every item, found or not: two missing tables so far read "MISSING TABLES
            // (2 Items)". An empty list file leaves the bare title.
            lblMessage->setText(QStringLiteral("%1 (%2 Items)").arg(title).arg(count));
        }
    } catch (const std::exception &error) {
        // Gives the buttons back and closes the debugger.
        EnableDebuggerControls(true);
        // The controls are given back before this, because closeEvent turns down a close for as
        // long as m_running is set.
        modStart::ShowError(error, QString(), QString());
        ui::Forms::Unload(this);
        // Leaves at once, so that nothing below touches the form after it has been unloaded.
        return;
    }
    EnableDebuggerControls(true);
}

// Goes over the tables twice, first for empty ones and then for surplus rows, so the findings come
// grouped by kind of problem rather than by table. The configuration table closes each pass.
void frmDebug::cmdSlip_Click()
{
    using namespace frmDebug_detail;
    EnableDebuggerControls(false);
    // The title names the check whose findings the box shows, never the
    // check before it.
    lblMessage->setText(QStringLiteral("SEQUENCE NUMBERS"));
    txtResult->clear();
    try {
        for (const QString &table : sequenceTables())
            CheckTableNotEmpty(table, 1);
        // Kind 2 changes only the wording: the line asks for the configuration to be set, not a
        // sequence.
        CheckTableNotEmpty(kSettingsTable, 2);
        for (const QString &table : sequenceTables())
            CheckSingleRow(table);
        CheckSingleRow(kSettingsTable);
        if (txtResult->toPlainText().isEmpty())
            txtResult->setPlainText(QStringLiteral("No problem found."));
    } catch (const std::exception &error) {
        // Reported; the debugger's buttons come back below.
        modStart::ShowError(error, QString(), QString());
    }
    EnableDebuggerControls(true);
}

// Adds a line when the table has no row. The kind picks the wording, 1 for a sequence table and 2
// for the configuration table; an empty table passed with another value would add nothing.
void frmDebug::CheckTableNotEmpty(const QString &table, int kind)
{
    try {
        // One constant from at most one row is enough to tell empty from filled, however large the
        // table is.
        const db::Recordset rows = db::shared().query(QStringLiteral("SELECT TOP 1 1 FROM ") + frmDebug_detail::stationTable(table));
        if (!rows.eof())
            return;
        if (kind == 1)
            addLine(QStringLiteral("Empty table. Please set sequence on table %1.").arg(table));
        else if (kind == 2)
            addLine(QStringLiteral("Empty table. Please set configuration table %1.").arg(table));
    } catch (const std::exception &error) {
        // Reported, and the check goes on with the next table.
        modStart::ShowError(error, QString(), QString());
    }
}

// Adds a line when a table meant to hold one row has more. No row at all passes silently here,
// since CheckTableNotEmpty has already reported it in the first pass.
void frmDebug::CheckSingleRow(const QString &table)
{
    if (frmDebug_detail::keepsSeveralRows(table)) {
        CheckDuplicateRows(table);
        return;
    }
    try {
        const db::Recordset rows = db::shared().query(QStringLiteral("SELECT 1 FROM ") + frmDebug_detail::stationTable(table));
        if (rows.recordCount() > 1)
            addLine(QStringLiteral("There is more than 1 record in the sequence table %1.").arg(table));
    } catch (const std::exception &error) {
        // Reported, and the check goes on with the next table.
        modStart::ShowError(error, QString(), QString());
    }
}

// Finds equal rows by comparing two counts: rows A, A and B give 3 in all but 2 distinct, so a
// line is added, while A and B give 2 and 2. Rows must agree in every column to count as
// duplicates, and the line does not say which ones they are.
void frmDebug::CheckDuplicateRows(const QString &table)
{
    try {
        const QString name = frmDebug_detail::stationTable(table);
        db::Connection &connection = db::shared();
        const int all = connection.query(QStringLiteral("SELECT 1 FROM ") + name).recordCount();
        const int distinct = connection.query(QStringLiteral("SELECT DISTINCT * FROM ") + name).recordCount();
        if (all != distinct)
            addLine(QStringLiteral("There are duplicate records in %1.").arg(table));
    } catch (const std::exception &error) {
        // Reported, and the check goes on with the next table.
        modStart::ShowError(error, QString(), QString());
    }
}

void frmDebug::cmdMissingReports_Click()
{
    EnableDebuggerControls(false);
    lblMessage->setText(QStringLiteral("MISSING REPORTS"));
    txtResult->clear();
    try {
        const QString folder = QDir(sys::programFolder()).filePath(QStringLiteral("Reports"));
        // The path is put together with forward slashes and then turned to the platform's own
        // separators, the form in which a finding shows it.
        for (const QString &name : reportNames())
            CheckReportFile(QDir::toNativeSeparators(folder + u'/' + name));
    } catch (const std::exception &error) {
        // Reported; the count of missing reports is still told below.
        modStart::ShowError(error, QString(), QString());
    }
    // CheckReportFile returns nothing, so the total is taken from the text it wrote. The phrase
    // must match the one used there letter for letter: three such lines give "MISSING REPORTS (3
    // Items)", and a change in one place alone would give 0.
    const int missing = txtResult->toPlainText().count(QStringLiteral("Missing report: "));
    lblMessage->setText(QStringLiteral("MISSING REPORTS (%1 Items)").arg(missing));
    EnableDebuggerControls(true);
}

// Adds a line when no definition is found for the path. Its opening words are what
// cmdMissingReports_Click counts afterwards.
void frmDebug::CheckReportFile(const QString &path)
{
    // What printing would look for: the definition that answers to the name.
    if (report::locateDefinition(path).isEmpty())
        addLine(QStringLiteral("Missing report: ") + path);
}

void frmDebug::cmdClose_Click()
{
    ui::Forms::Unload(this);
}
