// The combined results list of hospitals that keep every result in one
// place: "&View" (or a double-click) opens the chosen row's result the way
// its department's own sub-tab would.

#include "results/ResultsTab.h"

#include "components/LabResultViewer.h"
#include "components/clscurrentuser.h"
#include "lookups/modStartExamChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "results/modImagingPrint.h"
#include "startup/modUserChecks.h"
#include "startup/modRights.h"
#include "startup/modStart.h"
#include "startup/modStartDatabase.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"

#include <QDateTime>
#include <QLocale>

namespace {

/// The heart-station reports by the logbook's form type.
struct CombinedHeartReport
{
    char formType;
    /// "A": the echo classification of the row chooses; "G": the hospital.
    const char *condition;
    // Printed in the order written, one report per pair: form type D gives "ArterialLower.rpt"
    // first and then "ArterialLower2.rpt".
    std::initializer_list<std::pair<const char *, const char *>> reports; // file, caption
};

// Order matters, because cmdViewRes_Click stops at the first entry whose letter and condition both
// hold. "VOTA D11" must stay above "VOTA": with reader D11 the first gives RenalArtery.rpt, while
// any other reader falls through to RenalArtery1.rpt. With the two swapped, the D11 entry would
// never be reached.
const CombinedHeartReport kCombinedHeart[] = {
    {'A', "echo A", {{"Exam_2DEcho_Adult.rpt", "Echocardiographic Report"}}},
    {'A', "echo B", {{"Exam_2DEcho_Pedia.rpt", "Echocardiographic Report"}}},
    {'B', "", {{"AbdominalAorta2.rpt", "Abdominal Aorta Examination"}}},
    {'C', "", {{"Carotid.rpt", "Carotid Examination"}}},
    {'D', "", {{"ArterialLower.rpt", "Arterial Lower Evaluation"}, {"ArterialLower2.rpt", "Arterial Duplex Scan"}}},
    {'E', "", {{"ArterialUpper.rpt", "Arterial Evaluation"}, {"ArterialUpper2.rpt", "Arterial Duplex Scan"}}},
    {'F', "", {{"Carotid.rpt", "Carotid Examination"}}},
    {'G', "not VOTA", {{"RenalArtery.rpt", "Renal Artery Duplex Scan"}}},
    {'G', "VOTA D11", {{"RenalArtery.rpt", "Renal Artery Duplex Scan"}}},
    {'G', "VOTA", {{"RenalArtery1.rpt", "Renal Artery Duplex Scan"}}},
    {'H', "", {{"Transcranial.rpt", "Transcranial Ultrasonography"}}},
    {'I', "", {{"ResultECG.rpt", "ECG Examination"}}},
    {'J', "", {{"Exam_Hemodynamic.rpt", "Hemodynamic Cardiovascular Laboratory"}}},
    {'K', "", {{"VenousUpper.rpt", "Venous Upper Examination"}}},
    {'L', "", {{"VenousLower.rpt", "VenousLower"}}},
    {'M', "", {{"Transcranial.rpt", "Transcranial Ultrasonography"}}},
    {'N', "", {{"dobustresstest.rpt", "Treadmill Examination"}, {"dobustresstest2.rpt", "Treadmill Examination"}}},
    {'T', "", {{"ExamTreadmill.rpt", "Treadmill Examination"}}},
};

/// The imaging codes of the list and their printouts.
const struct
{
    // Compared with column 8 of the combined list exactly as it stands, without trimming.
    const char *code;
    // The same numbering as kButtons (CT 2, ultrasound 3). The result-list component counts
    // differently: ImagingFamily::kind asks it for ultrasound with "2" and CT with "3", so the two
    // must not be mixed.
    int kind;
    const char *title;
    const char *caption;
} kCombinedImaging[] = {
    {"XR", 1, "X-RAY SECTION", "Xray Result"},
    {"US", 3, "ULTRASOUND SECTION", "ULTRASOUND Result"},
    {"CT", 2, "C.T. SCAN SECTION", "CTSCAN Result"},
};

} // namespace

void ResultsTab::mshResults_DblClick()
{
    cmdViewRes_Click();
}

// Column 8 of the chosen row decides the path: an imaging code goes to the radiology printout,
// "LB" to the laboratory viewer, "HS" to the heart-station reports. A row with another code, or an
// empty one, opens nothing.
void ResultsTab::cmdViewRes_Click()
{
    const int row = mshResults->chosenRow();
    const QString code = mshResults->TextMatrix(row, 8);
    const QString requestNum = mshResults->TextMatrix(row, 1);
    // Applies to the imaging and heart-station reports below; the laboratory viewer is not given
    // it.
    const bool locked = modStart::Parameters().DisablePrintAllResults();

    for (const auto &imaging : kCombinedImaging) {
        if (code != QLatin1String(imaging.code))
            continue;
        // The list prints as the sub-tabs do: under the print right and
        // the hospital's print lock.
        modStart::AllowReportPrint = hasNurseRight ? hasNurseRight(QStringLiteral("16"))
                                                   : modStart::HasNurseRight(QStringLiteral("16"), QString());
        // imagingPrint reads fixed columns, so this list must keep columns 1 to 3 and 5 to 7 in
        // the order of the imaging grids. It leaves kind, titles and lock to the caller.
        modImagingPrint::ImagingPrint print = imagingPrint(mshResults, row);
        print.kind = imaging.kind;
        print.title = QLatin1String(imaging.title);
        print.caption = QLatin1String(imaging.caption);
        print.disablePrintExport = locked;
        modImagingPrint::PrintRadiologyResult(m_stageRadiology, print);
        return;
    }

    if (code == QLatin1String("LB")) {
        // The viewer belongs to modStart and is only borrowed here, so the request fields are set
        // anew for each opening, before Show_Results.
        LabResultViewer *viewer = modStart::LabResultViewerObject.get();
        if (!viewer)
            throw db::DbError(QStringLiteral("The laboratory result viewer is not available."));
        // The row names its own request: the viewer opens that result.
        const QString request = requestNum.trimmed();
        viewer->CSNumber = SelectedLabReference;
        viewer->RequestNum = request;
        viewer->AutoPrint = false;
        viewer->ViewMode = 0;
        // Stays empty when there is no current user; for BDN the signer's code replaces it.
        QString userId = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
        if (modStart::ClientName == QLatin1String("BDN")) {
            // Signing comes before the history row and the viewer: without a signer nothing is
            // recorded and nothing opens.
            const auto signer = modUserChecks::sign();
            if (!signer)
                return;
            userId = signer->code;
            // The statement names no columns, so the values must follow the table's own column
            // order. The five parameters fill the question marks from left to right, around the
            // fixed 'Per exam' and the server's host_name().
            db::shared().execute(
                QStringLiteral("INSERT INTO STATION..TBVIEWRESULTHISTORY VALUES(?,?,'Per exam',?,?,host_name(),?)"),
                {SelectedLabReference, request, userId,
                 QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat), m_patient.IdNum});
        }
        // Must come before Show_Results, so that the viewer has the patient and the user, or the
        // BDN signer, when it opens.
        handPatientToViewer(*viewer, userId);
        viewer->Show_Results();
        return;
    }

    if (code != QLatin1String("HS"))
        return;
    // The trimmed number is what the station's rows are compared with below; padding on either
    // side would otherwise hide the match.
    const QString request = requestNum.trimmed();
    const QString formType = modStart::GetHeartFormType(requestNum).trimmed();
    // A request without a form type has no entry in kCombinedHeart and is shown as a package
    // result instead.
    if (formType.isEmpty()) {
        ShowHeartPackageResult(m_patient.IdNum, request);
        return;
    }
    // The doctors and the reader of the chosen request itself, not of
    // whatever the heart-station sub-tab shows.
    QString attending;
    QString cardiologist;
    QString reader;
    // The procedure is asked by admission, not by request, so the loop picks the first row with
    // the chosen request number. If none matches, the doctors and the reader stay empty, and a
    // VOTA form G then takes the plain "VOTA" entry.
    const db::Recordset heart =
        db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetHrt"), {m_patient.IdNum});
    for (int i = 0; i < heart.recordCount(); ++i) {
        if (heart.value(i, QStringLiteral("Request No.")).toString().trimmed() != request)
            continue;
        attending = heart.value(i, QStringLiteral("ATTN. DOCTOR")).toString();
        cardiologist = heart.value(i, QStringLiteral("CARDIOLOGIST")).toString();
        reader = heart.value(i, QStringLiteral("ReaderID")).toString();
        break;
    }
    const bool vota = modStart::ClientName == QLatin1String("VOTA");
    const QString echo = mshResults->TextMatrix(row, 10).trimmed();
    for (const CombinedHeartReport &entry : kCombinedHeart) {
        if (formType != QLatin1Char(entry.formType))
            continue;
        const QLatin1String condition(entry.condition);
        // An empty condition holds by default. So would a condition text that has no branch below,
        // so a new text in the table needs its own branch here.
        bool holds = true;
        if (condition == QLatin1String("echo A"))
            holds = echo == QLatin1String("A");
        else if (condition == QLatin1String("echo B"))
            holds = echo == QLatin1String("B");
        else if (condition == QLatin1String("not VOTA"))
            holds = !vota;
        else if (condition == QLatin1String("VOTA D11"))
            holds = vota && reader == QLatin1String("D11");
        else if (condition == QLatin1String("VOTA"))
            holds = vota;
        // Goes on to the next entry of the same letter. For form type A with an echo
        // classification of "B", the first entry fails and the second prints; with neither "A" nor
        // "B", no report is shown.
        if (!holds)
            continue;
        for (const auto &[file, caption] : entry.reports)
            showHeartReport(QLatin1String(file), request, QLatin1String(caption), locked, attending, cardiologist);
        return;
    }
}
