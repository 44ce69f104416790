// The results tab's buttons that leave it for a report or a viewer: the heart
// station's report choice and its packages, the laboratory result viewer and
// the tabular laboratory report, and the glucose, neurology, rehabilitation
// and pulmonary printouts. Nothing here writes results; the one row written
// is the viewing log of hospitals that re-validate the nurse.

#include "results/ResultsTab.h"

#include "components/LabResultViewer.h"
#include "components/clscurrentuser.h"
#include "lookups/modStartExamChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "results/clsHeartViewer.h"
#include "records/frmCBGResult.h"
#include "results/frmHSExerciseProtocol.h"
#include "results/frmSelectLabExam.h"
#include "startup/modUserChecks.h"
#include "startup/modStart.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>

namespace {

// Takes a bare file name and puts the program's report folder before it. Subreports are not passed
// through here; they are named as they stand in the calls to OpenSubreport.
QString reportPath(const QString &file)
{
    return sys::programFolder() + QStringLiteral("\\Reports\\") + file;
}

/// Opens a result report with its values and shows it in the viewer, never
/// printed at once; `lock` switches the viewer's print and export off.
void showResult(const QString &file, const QVariantList &values, const QString &caption, bool lock)
{
    // Opening comes first, because ShowReport is given no file and works on the report opened
    // last.
    modStart::OpenReport(reportPath(file), values);
    modStart::ShowReport(false, caption, false, lock);
}

bool printingLocked()
{
    return modStart::Parameters().DisablePrintAllResults();
}

/// The hospital's lock on result printing, where the tab follows it.
bool heartPrintLocked(const ResultsTab &tab)
{
    // The tab's own flag is tested first, so a tab that does not follow the setting leaves
    // printing open whatever the hospital has chosen.
    return tab.PrintLockFollowsSetting && printingLocked();
}

// ---- The heart station's report choice

enum class When { Always, Vota, VotaReaderD11, Tirso, Gax, NotGax, EchoA, EchoB };

/// Which report choice a line belongs to: both, or only one of them.
enum class Only { Both, Workspace, PastAdmission };

// One report to show. The bare file name serves twice: reportPath turns it into a path, and
// heartReportValues picks the report's values by it, so its spelling and case must agree in both
// places.
struct HeartReport
{
    const char *file;
    const char *caption;
};

/// One line of a letter's group: the first line of the letter whose
/// condition holds shows its reports in order. A line without reports (and
/// a letter without a holding line) shows nothing.
struct HeartRule
{
    // Compared with the whole trimmed cell, so a cell with more than one character matches no
    // line.
    char letter;
    // Lines of one letter are tried from top to bottom, so a special case must stand above the
    // letter's Always line, which would otherwise hide it.
    When when;
    std::initializer_list<HeartReport> reports;
    /// The report follows the stress-test protocol of the result.
    bool byProtocol = false;
    // A line meant for the other report choice is passed over before its condition is asked, and
    // the search goes on below it.
    Only only = Only::Both;
};

// The letters are the nurse form types of the heart grid's column 9.
const HeartRule kHeartRules[] = {
    {'A', When::Vota, {{"Exam_2DEcho_Adult.rpt", "Echocardiographic Report"}}, false, Only::Workspace},
    {'A', When::Tirso, {{"Result_SorvenEchoDopplerColor.rpt", "Echo Doppler Color Report"}}},
    {'A', When::EchoA, {{"Exam_2DEcho_Adult.rpt", "Echocardiographic Report"}}},
    {'A', When::EchoB, {{"Exam_2DEcho_Pedia.rpt", "Echocardiographic Report"}}},
    {'B', When::Gax, {{"BrachialIndex.rpt", "Ankle/Brachial"}}},
    {'B', When::Tirso, {{"Result_SorvenABD.rpt", "Abdominal Aorta Examination"}}},
    {'B', When::Always, {{"AbdominalAorta2.rpt", "Abdominal Aorta Examination"}}},
    {'C', When::Gax, {{"ExerciseStressEcho.rpt", "Exercise Stress Echo"}}},
    {'C', When::Tirso, {{"Result_SorvenABI.rpt", "ABI Examination"}}},
    {'C', When::Vota, {{"Carotid.rpt", "Carotid Examination"}, {"Carotid2.rpt", "Carotid Examination"}}, false, Only::Workspace},
    {'C', When::Always, {{"Carotid.rpt", "Carotid Examination"}}},
    {'D', When::Gax, {{"ArterialLower.rpt", "Arterial"}}},
    {'D', When::Vota, {{"ArterialLower.rpt", "Arterial Lower Evaluation"}, {"ArterialLower2.rpt", "Arterial Duplex Scan"}}},
    {'D', When::Tirso, {{"Result_SorvenCarotidDS.rpt", "Carotid Examination"}}},
    {'D', When::Always, {{"ArterialLower.rpt", "Arterial Lower Evaluation"}, {"ArterialLower2.rpt", "Arterial Duplex Scan"}}},
    {'E', When::Gax, {{"2DEchoColorDoppler.rpt", "2D Echo"}}},
    {'E', When::Tirso, {{"Result_SorvenLowerExtremities.rpt", "Arterial Lower Evaluation"}}},
    {'E', When::Always, {{"ArterialUpper.rpt", "Arterial Evaluation"}, {"ArterialUpper2.rpt", "Arterial Duplex Scan"}}},
    {'F', When::Vota, {{"Carotid.rpt", "Carotid Examination"}, {"Carotid2.rpt", "Carotid Examination"}}, false, Only::Workspace},
    {'F', When::Tirso, {{"Result_SorvenRenalArtery.rpt", "Renal Artery"}}},
    {'F', When::Gax, {{"Holter.rpt", "Holter Monitor"}}},
    {'F', When::Always, {{"Carotid.rpt", "Carotid Examination"}}},
    {'G', When::Vota, {{"RenalArtery.rpt", "Renal Artery Duplex Scan"}}, false, Only::Workspace},
    // A past admission at VOTA: the renal report of the cardiologist who
    // reads as "D11", the other layout for every other reader.
    {'G', When::VotaReaderD11, {{"RenalArtery.rpt", "Renal Artery Duplex Scan"}}, false, Only::PastAdmission},
    {'G', When::Vota, {{"RenalArtery1.rpt", "Renal Artery Duplex Scan"}}, false, Only::PastAdmission},
    {'G', When::Gax, {{"ResultECG.rpt", "ECG"}}},
    {'G', When::Tirso, {{"Result_SorvenTCD.rpt", "TCD "}}},
    {'G', When::Always, {{"RenalArtery.rpt", "Renal Artery Duplex Scan"}}},
    {'H', When::Gax, {{"Carotid.rpt", "Carotid"}}},
    {'H', When::Tirso, {{"Result_SorvenUpperExtremities.rpt", "Arterial Upper Evaluation"}}},
    {'H', When::Always, {{"Transcranial.rpt", "Transcranial Ultrasonography"}}},
    {'I', When::Tirso, {{"Result_SorvenVenousLower.rpt", "Venous Lower Examination"}}},
    {'I', When::Always, {{"ResultECG.rpt", "ECG Examination"}}},
    {'J', When::Tirso, {{"Result_SorvenVenousUpper.rpt", "Venous Upper Examination"}}},
    {'J', When::Always, {{"Exam_Hemodynamic.rpt", "Hemodynamic Cardiovascular Laboratory"}}},
    {'K', When::Gax, {{"VenousLower.rpt", "Venous Lower"}}},
    {'K', When::Tirso,
     {{"Result_SorvenVenousLower.rpt", "PERIPHERAL VENOUS DUPLEX SCAN"},
      {"Result_SorvenVenousUpper.rpt", "PERIPHERAL VENOUS DUPLEX SCAN"}}},
    {'K', When::Always, {{"VenousUpper.rpt", "Venous Upper Examination"}}},
    {'L', When::Vota, {{"VenousLower.rpt", "VenousLower"}}},
    {'L', When::NotGax, {{"VenousLower.rpt", "VenousLower"}}},
    // Below the first two lines the GAX layout holds.
    {'L', When::Tirso,
     {{"Result_SorvenLowerExtremities.rpt", "PERIPHERAL ARTERIAL DUPLEX SCAN"},
      {"Result_SorvenUpperExtremities.rpt", "PERIPHERAL ARTERIAL DUPLEX SCAN"}}},
    {'L', When::Always, {{"24HourHolter.rpt", "Ambulatory Blood Pressure"}}},
    {'M', When::Tirso,
     {{"Result_SorvenCarotidDS.rpt", "Carotid and Trans Cranial SCAN"},
      {"Result_SorvenTCD.rpt", "Carotid and Trans Cranial SCAN"}}},
    {'M', When::Always, {{"Transcranial.rpt", "Transcranial Ultrasonography"}}},
    {'N', When::Tirso,
     {{"Result_SorvenVenousLower.rpt", "VENEOUS/ARTERIAL LOWER EXTREMITIES SCAN"},
      {"Result_SorvenLowerExtremities.rpt", "VENEOUS/ARTERIAL LOWER EXTREMITIES SCAN"}}},
    {'N', When::Always,
     {{"dobustresstest.rpt", "Treadmill Examination"}, {"dobustresstest2.rpt", "Treadmill Examination"}}},
    {'O', When::Tirso,
     {{"Result_SorvenVenousUpper.rpt", "Veneous/arterial Upper extremities SCAN"},
      {"Result_SorvenUpperExtremities.rpt", "Veneous/arterial Upper extremities SCAN"}}},
    {'O', When::Always, {}},
    {'P', When::Gax, {}, true},
    {'P', When::Tirso, {{"Result_sorvenBruce.rpt", "Threadmill Exercise Test"}}},
    {'R', When::Tirso,
     {{"Result_sorvenBruce.rpt", "Threadmill Exercise Test"}, {"Result_sorvenNaughton.rpt", "Threadmill Exercise Test"}}},
    {'R', When::Always, {{"ExamTreadmill.rpt", "Treadmill Examination"}}, false, Only::Workspace},
    {'T', When::Always, {{"ExamTreadmill.rpt", "Treadmill Examination"}}},
    {'V', When::Gax, {{"VenousLower.rpt", "Venous Lower"}, {"ArterialLower.rpt", "Arterial Lower"}}},
};

/// The package members' reports: the heart station's own table, which knows
/// only VOTA's second carotid page.
struct PackageRule
{
    // Each letter has one entry here, with no conditions by hospital apart from the flag below.
    char letter;
    std::initializer_list<HeartReport> reports;
    // Allows the second carotid page after the listed reports; ShowHeartPackageResult adds it just
    // for VOTA in the workspace.
    bool votaCarotid2 = false;
};
const PackageRule kPackageRules[] = {
    {'A', {{"Exam_2DEcho_Adult.rpt", "Echocardiographic Report"}}},
    {'B', {{"AbdominalAorta2.rpt", "Abdominal Aorta Examination"}}},
    {'C', {{"Carotid.rpt", "Carotid Examination"}}, true},
    {'D', {{"ArterialLower.rpt", "Arterial Lower Evaluation"}, {"ArterialLower2.rpt", "Arterial Duplex Scan"}}},
    {'E', {{"ArterialUpper.rpt", "Arterial Evaluation"}, {"ArterialUpper2.rpt", "Arterial Duplex Scan"}}},
    {'F', {{"Carotid.rpt", "Carotid Examination"}}, true},
    {'G', {{"RenalArtery.rpt", "Renal Artery Duplex Scan"}}},
    {'H', {{"Transcranial.rpt", "Transcranial Ultrasonography"}}},
    {'I', {{"ResultECG.rpt", "ECG Examination"}}},
    {'J', {{"Exam_Hemodynamic.rpt", "Hemodynamic Cardiovascular Laboratory"}}},
    {'K', {{"VenousUpper.rpt", "Venous Upper Examination"}}},
    {'L', {{"VenousLower.rpt", "VenousLower"}}},
    {'M', {{"Transcranial.rpt", "Transcranial Ultrasonography"}}},
    {'N', {{"ExamTreadmill.rpt", "Treadmill Examination"}}},
};

/// The report files headed with the hospital's name and address, which take
/// them before the request number wherever they are opened from.
const char *const kCompanyHeadedFiles[] = {"RenalArtery.rpt",   "VenousLower.rpt",    "ExamTreadmill.rpt",
                                           "ArterialLower.rpt", "Carotid.rpt",        "dobustresstest.rpt",
                                           "dobustresstest2.rpt", "Result_SorvenCarotidDS.rpt"};

bool isClient(const char *code)
{
    return modStart::ClientName == QLatin1String(code);
}

} // namespace

// Builds the values in the order the report expects them, chosen by file name. For request 1001,
// Carotid.rpt gets the company's name, its address and 1001, while Carotid2.rpt is not on the
// headed list and gets 1001 alone. A new report that needs more than the request number must be
// added here.
QVariantList ResultsTab::heartReportValues(const QString &file, const QString &req, const QString &attending,
                                           const QString &cardiologist) const
{
    for (const char *headed : kCompanyHeadedFiles) {
        if (file == QLatin1String(headed))
            return {modStart::CompanyName, modStart::CompanyAddress, req};
    }
    // Fifteen values by position. The empty strings hold the places of values not supplied here,
    // and the request number stands both second and last; dropping one entry would shift those
    // after it.
    if (file == QLatin1String("Exam_2DEcho_Adult.rpt")) {
        const QString none;
        return {modStart::CompanyAddress, req, m_patient.DisplayName(), m_patient.Address, m_patient.Age,
                m_patient.Sex, attending, none, none, none, none, m_patient.RoomID, none, none, req};
    }
    // The one report here that takes the reading cardiologist; for the others that argument has no
    // effect.
    if (file == QLatin1String("Exam_Hemodynamic.rpt"))
        return {req, m_patient.DisplayName(), attending, cardiologist};
    return {req};
}

// Takes the two doctors' names from the labels on the tab as they read at the moment of the call.
// Callers that know the names themselves use the longer form below.
void ResultsTab::showHeartReport(const QString &file, const QString &req, const QString &caption, bool lock)
{
    showHeartReport(file, req, caption, lock, lblHEart[10]->text(), lblHEart[11]->text());
}

void ResultsTab::showHeartReport(const QString &file, const QString &req, const QString &caption, bool lock,
                                 const QString &attending, const QString &cardiologist)
{
    showResult(file, heartReportValues(file, req, attending, cardiologist), caption, lock);
}

// Index 1 shows the chosen result and index 2 reloads the list. Viewing goes one of three ways:
// the separate heart viewer, the package's members when the row has no letter, or the rule table
// by the row's letter.
void ResultsTab::cmdExitResultE_Click(int Index)
{
    // A failure reaches the error boundary before "View" is disabled: the
    // nurse may try the same result again.
    if (Index == 1) {
        const int row = mshflexHeart->Row();
        const QString req = mshflexHeart->TextMatrix(row, 1).trimmed();
        const bool workspace = HeartReportRules == HeartRules::Workspace;
        // Names the lines to skip: the workspace passes over those marked PastAdmission, and the
        // past-admission choice those marked Workspace. Lines marked Both serve the two alike.
        const Only notUsed = workspace ? Only::PastAdmission : Only::Workspace;
        // In the workspace this hospital uses the heart viewer in place of the rule table. The
        // viewer is made at the first use and kept in modStart for later clicks.
        if (workspace && isClient("ZORV")) {
            if (!modStart::HeartViewer)
                modStart::HeartViewer = std::make_shared<clsHeartViewer>();
            modStart::HeartViewer->ViewHeartResult(req);
        } else {
            const QString letter = mshflexHeart->TextMatrix(row, 9).trimmed();
            // A row without a form type stands for a package, whose members carry their own
            // letters and request numbers.
            if (letter.isEmpty()) {
                ShowHeartPackageResult(m_patient.IdNum, req);
            } else {
                const QString echo = mshflexHeart->TextMatrix(row, 10).trimmed();
                // The reading cardiologist of the chosen result, never
                // of another row of the list.
                const QString reader = mshflexHeart->TextMatrix(row, 8).trimmed();
                // The GAX layout holds for that hospital in both report choices, and for other
                // hospitals just in the workspace and with the setting on.
                const bool gax = isClient("GAX") || (workspace && modStart::Parameters().CardioUseGAXFormat());
                // Answers one line's condition for the chosen row. It captures by reference, which
                // is sound because it is used just within this block.
                const auto holds = [&](When when) {
                    switch (when) {
                    case When::Always: return true;
                    case When::Vota: return isClient("VOTA");
                    case When::VotaReaderD11: return isClient("VOTA") && reader == QLatin1String("D11");
                    // Outside the workspace this is false, so the search falls through to a later
                    // line. For letter B without the GAX layout, TIRSO's workspace shows
                    // Result_SorvenABD.rpt, while its past admissions show AbdominalAorta2.rpt.
                    case When::Tirso: return workspace && isClient("TIRSO");
                    case When::Gax: return gax;
                    // For letter L this line stands above the Tirso one, so TIRSO gets
                    // VenousLower.rpt unless the GAX layout is in force.
                    case When::NotGax: return !gax;
                    // Column 10 tells the adult layout from the pediatric one for letter A. With
                    // neither A nor B there, and no hospital line that holds, nothing is shown.
                    case When::EchoA: return echo == QLatin1String("A");
                    case When::EchoB: return echo == QLatin1String("B");
                    }
                    // Each listed value returns inside the switch; this line just gives the
                    // function a result on every path.
                    return false;
                };
                // The first line that passes all three tests decides. Letter G at VOTA for a past
                // admission skips the workspace line, then shows RenalArtery.rpt when the reader
                // is D11 and RenalArtery1.rpt otherwise.
                for (const HeartRule &rule : kHeartRules) {
                    if (letter != QLatin1Char(rule.letter) || rule.only == notUsed || !holds(rule.when))
                        continue;
                    // Used by letter P under the GAX layout. That line lists no reports, so the
                    // loop after this block has nothing more to show.
                    if (rule.byProtocol) {
                        const QString protocol = modStart::GetStressProtocol(req);
                        const exercise_tests::Protocol *chosen = nullptr;
                        // The scan runs to the end of the table, so if two entries had the same
                        // stored name, the later one would be chosen.
                        for (const exercise_tests::Protocol &entry : exercise_tests::kProtocols) {
                            if (protocol == QLatin1String(entry.stored))
                                chosen = &entry;
                        }
                        // An unknown or empty protocol that matches no entry gives a notice
                        // instead of a report; the click then ends as usual, with the view button
                        // off.
                        if (!chosen)
                            ui::MsgBox(QStringLiteral("Protocol not found."), ui::vbInformation,
                                       QStringLiteral("Notification"));
                        else
                            showHeartReport(QLatin1String(chosen->file), req, QLatin1String(chosen->caption),
                                            heartPrintLocked(*this));
                    }
                    for (const HeartReport &report : rule.reports)
                        showHeartReport(QLatin1String(report.file), req, QLatin1String(report.caption),
                                        heartPrintLocked(*this));
                    // Without this stop a special case would be followed by the letter's general
                    // line: B under the GAX layout would show BrachialIndex.rpt and then
                    // AbdominalAorta2.rpt too.
                    break;
                }
            }
        }
        // Reached as well when no line held and nothing was shown.
        cmdExitResultE[1]->setEnabled(false);
    } else if (Index == 2) {
        // The list is reloaded first; the view button then goes off, because the row chosen before
        // may no longer be the same result.
        Get_HeartResults();
        cmdExitResultE[1]->setEnabled(false);
    }
}

// Shows the reports of a package one member after another, in the order the procedure returns
// them. Errors are reported here and not passed on, so the caller still finishes its click; a
// failure at one member also ends the members after it.
void ResultsTab::ShowHeartPackageResult(const QString &idNum, const QString &requestNum)
{
    try {
        const db::Recordset members = db::shared().callProcedure(
            QStringLiteral("STATION..sp_Nurse_HS_Result_PackageExams"), {idNum.trimmed(), requestNum.trimmed()});
        // VOTA's second carotid page belongs to the workspace's choice only.
        const bool votaCarotid2 = HeartReportRules == HeartRules::Workspace && isClient("VOTA");
        for (int i = 0; i < members.recordCount(); ++i) {
            const QString letter = members.value(i, QStringLiteral("NsFormType")).toString().trimmed();
            // The member's own request number, which replaces the package's number for its
            // reports.
            const QString req = members.value(i, QStringLiteral("RequestNum")).toString().trimmed();
            // A letter without an entry, such as P, is passed over silently and the next member
            // follows.
            for (const PackageRule &rule : kPackageRules) {
                if (letter != QLatin1Char(rule.letter))
                    continue;
                for (const HeartReport &report : rule.reports)
                    showHeartReport(QLatin1String(report.file), req, QLatin1String(report.caption),
                                    heartPrintLocked(*this));
                // At VOTA in the workspace, members C and F show Carotid.rpt first and this page
                // second, both for the same request.
                if (rule.votaCarotid2 && votaCarotid2)
                    showHeartReport(QStringLiteral("Carotid2.rpt"), req, QStringLiteral("Carotid Examination"),
                                    heartPrintLocked(*this));
                break;
            }
        }
    } catch (const std::exception &error) {
        // The caller goes on with the rest of the result.
        modStart::ShowError(error);
    }
}

// ---- The laboratory

void ResultsTab::handPatientToViewer(LabResultViewer &viewer, const QString &userId) const
{
    // Gives the shared viewer this patient's details and sets its print switches back to off.
    // cmdLabView_Click must call it before applying the hospital's settings, because a later call
    // would clear them again.
    viewer.setSqlconnection(&db::shared());
    viewer.HospitalNumber = m_patient.HospNum.trimmed();
    viewer.IDNumber = m_patient.IdNum.trimmed();
    viewer.RoomNumber = m_patient.RoomID.trimmed();
    viewer.PatientName = m_patient.DisplayName();
    viewer.Age = m_patient.Age;
    viewer.Sex = m_patient.Sex;
    viewer.Status = QString();
    viewer.UserID = userId;
    viewer.StationID = modStart::StationID;
    // The viewer serves every result screen: what an earlier screen
    // switched on must not carry over to this viewing.
    viewer.isNurse = false;
    // Asked first because a viewer may lack this property; the same holds for the two below.
    if (modStart::HasProperty(&viewer, QStringLiteral("PrintedByStation")))
        viewer.PrintedByStation = false;
    if (modStart::HasProperty(&viewer, QStringLiteral("DisablePrintButton")))
        viewer.DisablePrintButton = false;
    if (modStart::HasProperty(&viewer, QStringLiteral("ERPanicValuePrint")))
        viewer.ERPanicValuePrint = false;
}

void ResultsTab::cmdExitResultL_Click(int Index)
{
    if (Index == 1)
        LoadLabResults();
}

// Index 0 views one exam and the other button the whole charge slip. The order is fixed: check for
// an earlier printing, sign and log, hand over the patient, set the print switches, then show.
void ResultsTab::cmdLabView_Click(int Index)
{
    clsParameters &settings = modStart::Parameters();
    LabResultViewer *viewer = modStart::LabResultViewerObject.get();
    // Thrown before the idle lock is stopped or anything is logged, so a missing viewer changes
    // nothing.
    if (!viewer)
        throw db::DbError(QStringLiteral("The laboratory result viewer is not available."));
    // The idle lock rests while the viewer is open. A refused signature and the end of the method
    // start it again, under the same test for the setting and for a callback being set.
    if (settings.NurseAutoLock() && setIdleLockRunning)
        setIdleLockRunning(false);
    const bool perExam = Index == 0;
    const QString requestNum = mshflexLab->TextMatrix(mshflexLab->Row(), 1).trimmed();
    // The slip number goes along in both modes. An empty request number, with AutoPrint off, marks
    // the view of the whole slip.
    viewer->CSNumber = SelectedLabReference;
    viewer->RequestNum = perExam ? requestNum : QString();
    viewer->AutoPrint = perExam;
    viewer->ViewMode = 0;

    // Asked before the viewing is logged: a fault at it ends the click with
    // nothing logged and no viewer shown, rather than a viewer whose print
    // button stands open for a result already printed.
    const bool oneTimeByLogbook = LabViewerPrintControls && settings.EnableOneTimeResultPrint()
                                  && settings.UseNewOneTimePrinting()
                                  && modStart::HasProperty(viewer, QStringLiteral("DisablePrintButton"));
    // The lookup runs just where one-time printing by logbook applies. Elsewhere this stays false
    // and is not used, since the assignment further down stands behind the same conditions.
    const bool printedAlready = oneTimeByLogbook && IsLabResultPrinted(requestNum);

    // The logged-in user stands for the viewing unless the nurse has to sign below.
    QString userId = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
    if (isClient("BDN")) {
        const auto signer = modUserChecks::sign();
        // A viewing whose nurse could not be re-validated does not happen:
        // the log must name who looked at the result.
        if (!signer) {
            // This early return must start the idle lock itself, because the restart at the end of
            // the method is not reached.
            if (settings.NurseAutoLock() && setIdleLockRunning)
                setIdleLockRunning(true);
            return;
        }
        // From here the signer, not the logged-in user, is named both in the log and in the
        // viewer.
        userId = signer->code;
        // The moment of the viewing as a date and time, which the server
        // stores as one whatever the workstation's regional settings.
        db::shared().execute(
            QStringLiteral("INSERT INTO STATION..TBVIEWRESULTHISTORY VALUES(?,?,?,?,?,host_name(),?)"),
            {SelectedLabReference, perExam ? requestNum : QString(),
             perExam ? QStringLiteral("Per exam") : QStringLiteral("Per Chargeslip"), userId,
             QDateTime::currentDateTime(), m_patient.IdNum});
    }

    // Called after signing, so that the viewer gets the final user, and before the switches below,
    // which it would reset.
    handPatientToViewer(*viewer, userId);

    const QString warning = QStringLiteral("%1 does not exist.\n\nPlease check version of LabResultViewer.dll");
    // The same setting acts through different properties: ZORV turns off the print button where
    // the viewer has one, and the other hospitals set isNurse.
    if (LabViewerPrintControls && settings.DisableLabPrintResult()) {
        if (!isClient("ZORV"))
            viewer->isNurse = true;
        else if (modStart::HasProperty(viewer, QStringLiteral("DisablePrintButton")))
            viewer->DisablePrintButton = true;
    }
    // A viewer without this property brings a warning, but the viewing still goes on without
    // tagging.
    if (LabViewerPrintControls && settings.EnableLabPrintTagging()) {
        if (modStart::HasProperty(viewer, QStringLiteral("PrintedByStation")))
            viewer->PrintedByStation = true;
        else
            ui::MsgBox(warning.arg(QStringLiteral("PrintedByStation")), ui::vbCritical, QStringLiteral("Warning"));
    }
    if (LabViewerPrintControls && settings.EnableOneTimeResultPrint()) {
        // The older way sets isNurse whether or not the result was printed; the newer way depends
        // on the answer looked up before the log was written.
        if (!settings.UseNewOneTimePrinting()) {
            viewer->isNurse = true;
        } else if (modStart::HasProperty(viewer, QStringLiteral("DisablePrintButton"))) {
            viewer->DisablePrintButton = printedAlready;
        } else {
            ui::MsgBox(warning.arg(QStringLiteral("DisablePrintButton")), ui::vbCritical, QStringLiteral("Warning"));
        }
    }

    // Comes last, as the viewer must have the patient, the mode and the print switches before it
    // shows anything.
    viewer->Show_Results();
    // Off after either kind of viewing; a click on a row of the list turns it on again.
    cmdLabView[0]->setEnabled(false);
    if (settings.NurseAutoLock() && setIdleLockRunning)
        setIdleLockRunning(true);
}

// Ends in one of three ways: the plain tabular report, the exam chooser for a period, or the
// tabular report with its two historical subreports.
void ResultsTab::cmdPrintTab_Click()
{
    clsParameters &settings = modStart::Parameters();
    // Nine values by position, of which numbers 5 to 7 are left empty. The chooser below picks its
    // fields out by index, 0 to 4 and 8, so a changed order must be followed there as well.
    const QVariantList values{m_patient.HospNum.trimmed(), m_patient.DisplayName().trimmed(), m_patient.Sex.trimmed(),
                              m_patient.Age.trimmed(),     m_patient.AttendingDoctor.trimmed(), QString(),
                              QString(),                   QString(),  m_patient.BloodType.trimmed()};
    const QString caption = TabularPrintCaption;
    const bool locked = PrintLockFollowsSetting && printingLocked();
    if (!TabularAsksHistoricalPeriod || !settings.HistoricalUseLabFormat()) {
        showResult(QStringLiteral("LabResultPrinting-Tabular.rpt"), values, caption, locked);
        return;
    }
    // Without a callback to ask for the period, the result is the same as for a question left
    // unanswered.
    const std::optional<ReportPeriod> asked =
        askReportPeriod ? askReportPeriod(QStringLiteral("Enter Report Date for Historical Laboratory Result"))
                        : std::nullopt;
    // Both ends of the period are needed; with one of them empty the click ends and no report is
    // opened.
    if (!asked || asked->from.isEmpty() || asked->to.isEmpty())
        return;
    // The chooser takes over from here with the patient and the period, so the report below is not
    // opened.
    if (settings.LabTabularSelection()) {
        auto &chooser = ui::form<frmSelectLabExam>();
        chooser.HospNo = values[0].toString();
        chooser.PName = values[1].toString();
        chooser.Sex = values[2].toString();
        chooser.Age = values[3].toString();
        chooser.Doctor = values[4].toString();
        chooser.BloodType = values[8].toString();
        chooser.StartDate = asked->from;
        chooser.EndDate = asked->to;
        ui::showModal(chooser);
        return;
    }
    modStart::OpenReport(reportPath(QStringLiteral("LabResultPrinting-Tabular.rpt")), values);
    // Both historical subreports take the same hospital number and dates. They are opened after
    // their main report and before ShowReport, which shows the whole.
    const QVariantList period{m_patient.HospNum.trimmed(), asked->from, asked->to};
    modStart::OpenSubreport(QStringLiteral("Historical1.rpt"), period);
    modStart::OpenSubreport(QStringLiteral("Historical2.rpt"), period);
    modStart::ShowReport(false, caption, false, locked);
}

// ---- Blood glucose, neurology, rehabilitation, pulmonary

void ResultsTab::cmdCBG_Click(int Index)
{
    if (Index == 2) {
        LoadCBGResults();
        // The reload leaves no chosen row, so printing and editing wait for a new choice.
        cmdPrint->setEnabled(false);
        cmdCBG[3]->setEnabled(false);
    } else if (Index == 3) {
        const QString refNo = mshCBG->TextMatrix(mshCBG->Row(), 1);
        // An empty reference means the current row holds no test, and the entry form is not opened
        // without one.
        if (refNo.isEmpty()) {
            ui::MsgBox(QStringLiteral("Please select exam to edit result."), ui::vbInformation,
                       QStringLiteral("Notification"));
            return;
        }
        auto &entry = ui::form<frmCBGResult>();
        // The form must know the patient and the charge before it is shown; the list is reloaded
        // after it closes so that a changed result appears.
        entry.setCharge(m_patient, refNo);
        ui::showModal(entry);
        LoadCBGResults();
    }
}

// Prints the glucose result of the current row once the database holds it with status V. The
// status is asked at the moment of the click, not taken from the list.
void ResultsTab::cmdPrint_Click()
{
    const QString idNum = m_patient.IdNum.trimmed();
    const QString refNo = mshCBG->TextMatrix(mshCBG->Row(), 1);
    const db::Recordset status = db::shared().query(
        QStringLiteral("SELECT ResultStatus FROM STATION..tbglucoseResult WHERE idNo = ? AND Refno = ? "
                       "AND ResultStatus = 'V'"),
        {idNum, refNo});
    // No row came back, which covers both a result with another status and a reference not found;
    // the nurse gets the same notice for either.
    if (status.eof()) {
        ui::MsgBox(QStringLiteral("Result is not yet validated"), ui::vbInformation, QStringLiteral("INFORMATION"));
        return;
    }
    // The hospital's lock on result printing does not cover the ward's own glucose tests.
    showResult(QStringLiteral("GlucoseResult.rpt"), {idNum, refNo}, QStringLiteral("CBG Report"), false);
}

void ResultsTab::cmdPrintTabular_Click()
{
    // Takes the admission alone, so the chosen row plays no part. The print lock is left off here
    // as it is for the single result.
    showResult(QStringLiteral("GlucoseResultTabular.rpt"), {m_patient.IdNum.trimmed()},
               QStringLiteral("Glucose Tabular Result"), false);
}

// Index 0 loads the list and index 1 shows the current row's report.
void ResultsTab::cmdNeuro_Click(int Index)
{
    if (Index == 0) {
        LoadNeuroResults();
    } else if (Index == 1) {
        const int row = mshflexNeuro->Row();
        const QString fileNumber = mshflexNeuro->TextMatrix(row, 7).trimmed();
        const QString caption = QStringLiteral("Neurology Results Viewing");
        const bool locked = PrintLockFollowsSetting && printingLocked();
        // Column 6 chooses the layout: A opens the EEG report, and other values, an empty one
        // included, open the EMG and NCV report.
        if (mshflexNeuro->TextMatrix(row, 6).trimmed() == QLatin1String("A")) {
            showResult(QStringLiteral("EEGReport.Rpt"), {fileNumber}, caption, locked);
        } else {
            modStart::OpenReport(reportPath(QStringLiteral("EMG-NCVReport.Rpt")), {fileNumber});
            // The main report takes the file number alone, while its two subreports also need the
            // hospital number.
            const QVariantList values{fileNumber, m_patient.HospNum.trimmed()};
            modStart::OpenSubreport(QStringLiteral("NCVDataReport"), values);
            modStart::OpenSubreport(QStringLiteral("EMGDataReport"), values);
            modStart::ShowReport(false, caption, false, locked);
        }
    }
}

void ResultsTab::cmdPT_Click()
{
    Get_PTResults();
}

// Index 0 loads the list and index 1 shows the current row. The ZORV layout is tested first and
// does not look at the row's type; otherwise just a row with A in column 9 opens a report.
void ResultsTab::cmdPulmo_Click(int Index)
{
    if (Index == 0) {
        LoadPulmoResults();
    } else if (Index == 1) {
        const int row = mshflexPulmo->Row();
        const QString transNo = mshflexPulmo->TextMatrix(row, 1);
        const bool locked = PrintLockFollowsSetting && printingLocked();
        if (PulmoViewZorvReport && isClient("ZORV")) {
            const QString none;
            // Eleven values by position; the empty first and third hold their places. The last is
            // the logged-in employee's name, or empty when there is no current user.
            showResult(QStringLiteral("PulmoResult_ABG_WithNValues.rpt"),
                       {none, modStart::CompanyAddress, none, m_patient.DisplayName(), m_patient.Age, m_patient.Sex,
                        m_patient.HospNum, m_patient.RoomID, m_patient.AttendingDoctor, transNo.trimmed(),
                        modStart::CurrentUser ? modStart::CurrentUser->employeename() : QString()},
                       QStringLiteral("Pulmo Result"), locked);
        } else if (mshflexPulmo->TextMatrix(row, 9) == QLatin1String("A")) {
            showResult(QStringLiteral("ABGResult.Rpt"),
                       {transNo, modStart::CompanyName.trimmed(), modStart::CompanyAddress.trimmed()},
                       QStringLiteral("ABG RESULT"), locked);
        }
    }
}
