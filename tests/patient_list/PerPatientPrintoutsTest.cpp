// The per-patient printouts of the patient list's pop-up menus: each item
// prints its report for the admission of the grid's current row in the
// report viewer titled as the nurses know it; the physician's order sheet
// only for a patient with orders; a few printouts read back as PDF.

#include "patient_list/PatientListFixture.h"

#include "patient_list/frmReportViewer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "support/ReportFixture.h"

#include <QAction>
#include <QMenu>

namespace {

// Drives the patient list window through scripted pop-up menu choices and checks what comes out: a
// viewer with a report, a message box or nothing. A test opens the window, makes a row current,
// queues the menu choice and any dialog that follows, then raises the pop-up, which plays the
// queue. The report under test is reached through the global modStart::Report, which is read while
// the viewer is open and is expected to be empty once it has closed. The direct call to
// PrintPatientReport in the missing-file test is the one printout that bypasses the menus.
const QString kPatient = QStringLiteral("2610424"); // ZIMMER, OTTO KARL, room 407

class PerPatientPrintoutsTest : public PatientListTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first and the station is chosen after it. The tests open the window
        // later still, so one of them can switch to another ward before the list is read.
        PatientListTest::SetUp();
        useStation(QStringLiteral("4SW"), QStringLiteral("SURGICAL WARD - 4TH FLOOR"));
    }

    /// What the viewer showed: its caption, the report it was given and
    /// the report's one value.
    struct Shown
    {
        // All three fields stay empty if no viewer appears, so the comparisons with a real title
        // or file name then fail.
        QString caption;
        QString reportFile;
        QVariant idNum;
    };

    /// The next modal form is the report viewer; `pdf`, when given, receives
    /// the report it shows.
    void expectViewer(Shown &shown, const QString &pdf = {})
    {
        // The callback runs later, inside the pop-up call, and writes through a reference, so the
        // caller's Shown must outlive that call. The path is captured by value because its default
        // argument is a temporary.
        script.onModal(QStringLiteral("frmReportViewer"), [&shown, pdf](QDialog &form) {
            shown.caption = form.windowTitle();
            // A failed assertion leaves just this callback, not the test. The file name and value
            // then stay empty and the caller's own checks fail as well.
            ASSERT_TRUE(modStart::Report);
            // Keeps the part after the last backslash: \Reports\KARDEX.rpt becomes KARDEX.rpt, so
            // the tests do not depend on the folder.
            shown.reportFile = modStart::Report->requestedPath().section(u'\\', -1);
            shown.idNum = modStart::Report->parameterValue(QStringLiteral("IDNum"));
            if (!pdf.isEmpty())
                report::writePdf(*modStart::Report, pdf);
        });
    }

    // Finds a row by the admission number in column 1. An unknown number marks the test as failed
    // but still returns row 1, so the caller goes on with a usable row and the failure message
    // names the missing number.
    static int rowOf(frmPatientList &window, const QString &idNum)
    {
        // Row 0 is the heading, so the search starts at 1.
        for (int row = 1; row < window.mshPxList->Rows(); ++row) {
            if (window.mshPxList->TextMatrix(row, 1) == idNum)
                return row;
        }
        ADD_FAILURE() << "no row for " << idNum.toStdString();
        return 1;
    }

    /// The nurse right-clicks the patient's row and chooses the item of the
    /// pop-up menu `menu`; a viewer that follows is described in `shown`.
    void choose(frmPatientList &window, QMenu &menu, const QString &idNum, const QString &item, Shown *shown = nullptr,
                const QString &pdf = {})
    {
        // The row has to be current before the pop-up is raised, since the printouts take their
        // admission from it.
        window.mshPxList->setRow(rowOf(window, idNum));
        script.chooseMenu(item);
        if (shown)
            expectViewer(*shown, pdf);
        // Everything scripted must be queued before this call: the choice and the viewer it opens
        // are both played out before it returns.
        ui::PopupMenu(menu);
    }
};

TEST_F(PerPatientPrintoutsTest, EveryItemPrintsItsReportForTheSelectedAdmission)
{
    // The values index the array of menus below (0, 1, 2), so both must keep the same order.
    enum Menu { ZQ, TRELM, All };
    struct Case
    {
        const char *item;
        Menu menu;
        // The item's text in the menu, compared exactly, trailing blanks included. It may differ
        // from the viewer's title: RISK ASSESSMENT TOOL opens RISK ASSESSMENT FOR FALL.
        const char *caption;
        const char *reportFile;
        const char *title;
        // Defaults to true, as does the next field, so a row of the table spells them out just for
        // items that start hidden.
        bool shown = true;
        bool enabled = true;
    };
    const Case cases[] = {
        {"mnuPhysicianOrder", ZQ, "Physician's Order Sheet", "PhysicianOrder.rpt", "Physician's Order Sheet"},
        {"mnu24Hour", TRELM, "24 HOUR FLUID INTAKE AND OUTPUT ", "24HourIntakeAndOutput.rpt", "24 HOUR FLUID INTAKE AND OUTPUT"},
        {"mnuAbdominalGirth", TRELM, "ABDOMINAL GIRTH", "AbdominalGirth.rpt", "ABDOMINAL GIRTH"},
        {"mnuTransfusion", TRELM, "BLOOD TRANSFUSION SET", "BloodTransfusionSet.rpt", "BLOOD TRANSFUSION SET"},
        {"mnuConsentDiagMan", TRELM, "CONSENT FOR HOSPITAL CARE AND DIAGNOSTIC MANAGEMENT", "ConsentHospCare.rpt",
         "CONSENT FOR HOSPITAL CARE AND DIAGNOSTIC MANAGEMENT"},
        {"mnuConsentOperation", TRELM, "CONSENT FOR OPERATION", "ConsentOperation.rpt", "CONSENT FOR OPERATION"},
        {"mnuConsentProcedure", TRELM, "CONSENT FOR PROCEDURE", "ConsentProcedure.rpt", "CONSENT FOR PROCEDURE"},
        {"mnuDoctorsOrder", TRELM, "DOCTORS ORDER SHEET", "DoctorsOrderSheet.rpt", "DOCTORS ORDER SHEET"},
        {"mnuDischargeSummary", TRELM, "DISCHARGE SUMMARY", "DischargeSummary.rpt", "DISCHARGE SUMMARY"},
        {"mnuHAMATRELM", TRELM, "HOME AGAINST MEDICAL ADVICE ", "HomeAgainstMedicalAdvice.rpt", "HOME AGAINST MEDICAL ADVICE"},
        {"mnuIVFlowSheet", TRELM, "INTRAVENOUS FLOW SHEET", "IntravenousMonitoringSheet.rpt", "INTRAVENOUS FLOW SHEET"},
        {"mnuIsolation", TRELM, "ISOLATION PRECAUTIONS FOR INFECTIOUS FORM", "InfectionControlIsolationPrecaution.rpt",
         "ISOLATION PRECAUTIONS FOR INFECTIOUS FORM"},
        {"mnuKardex", TRELM, "KARDEX", "KARDEX.rpt", "KARDEX"},
        {"mnuLabChemistry", TRELM, "LABORATORY RESULT CHEMISTRY", "LabChemistry.rpt", "LABORATORY RESULT CHEMISTRY"},
        {"mnuLabHematology", TRELM, "LABORATORY RESULT HEMATOLOGY", "LabHematology.rpt", "LABORATORY RESULT HEMATOLOGY"},
        {"mnuLabImmunoSerology", TRELM, "LABORATORY RESULT IMMUNOSEROLOGY", "LabImmunoSerology.rpt",
         "LABORATORY RESULT IMMUNOSEROLOGY"},
        {"mnuLabMicroBiology", TRELM, "LABORATORY RESULT MICROBIOLOGY", "LabMicrobiology.rpt", "LABORATORY RESULT MICROBIOLOGY"},
        {"mnuLabMicroscopic", TRELM, "LABORATORY RESULT MICROSCOPIC", "LabMicroscopic.rpt", "LABORATORY RESULT MICROSCOPIC"},
        {"mnuMedicationSheet", TRELM, "MEDICATION SHEET", "MedicationSheet.rpt", "MEDICATION SHEET"},
        {"mnuNurseNotes", TRELM, "NURSE NOTES", "NurseNotesnotFDAR.rpt", "NURSE NOTES"},
        {"mnuNurseNotesFDAR", TRELM, "NURSE NOTES (FDAR)", "NurseNotesFDAR.rpt", "NURSE NOTES (FDAR)"},
        {"mnuOxygenInhalation", TRELM, "OXYGEN INHALATION", "OxyInhalation.rpt", "OXYGEN INHALATION"},
        {"mnuPreOPChecklist", TRELM, "PREOPERATIVE CHECKLIST", "PreORChecklist.rpt", "PREOPERATIVE CHECKLIST"},
        {"mnuPresenceHusband", TRELM, "REQUEST FOR PRESENCE OF HUSBAND  DURING LABOR AND DELIVERY",
         "RequestForPresenceofHusband.rpt", "REQUEST FOR PRESENCE OF HUSBAND OR SUPPORT PERSON DURING LABOR AND DELIVERY"},
        {"mnuReleaseResp", TRELM, "RELEASE FROM RESPONSIBILITY", "ReleaseFromResponsibility.rpt", "RELEASE FROM RESPONSIBILITY"},
        {"mnuRishAssessment", TRELM, "RISK ASSESSMENT TOOL", "RiskAssessmentTool.rpt", "RISK ASSESSMENT FOR FALL"},
        {"mnuStandingOrder", TRELM, "STANDING ORDER SHEET", "StandingOrderSht.rpt", "STANDING ORDER SHEET"},
        {"mnuGraphingSheet", TRELM, "TPR GRAPHING SHEET", "TPRGraphSht.rpt", "TPR GRAPHING SHEET"},
        {"mnuVitalSignsMonitor", TRELM, "VITAL SIGNS MONITORING", "VSMonitoring.rpt", "VITAL SIGNS MONITORING SHEET"},
        {"mnuWaiverRoomIn", TRELM, "WAIVER IN ROOMING-IN", "WaiverRoomingIn.rpt", "WAIVER IN ROOMING-IN"},
        {"mnuWaiverResc", TRELM, "WAIVER ON RESUSCITATION", "WaiverResuscitation.rpt", "WAIVER ON RESUSCITATION"},
        {"mnuKardexPatient", All, "Kardex", "KARDEX.rpt", "KARDEX", false, false},
        {"mnuMedicationSheetAll", All, "Medication Sheet", "MedicationSheet.rpt", "MEDICATION SHEET", false, false},
        {"mnuMedicationRecordAll", All, "Medication Record", "MedicationSheet.rpt", "MEDICATION SHEET"},
        {"mnuPhysicianOrderAll", All, "Physician's Order Sheet", "PhysicianOrder.rpt", "Physician's Order Sheet"},
        {"mnuStandingOrderAll", All, "Standing Order Sheet", "StandingOrderSht.rpt", "STANDING ORDER SHEET", false, false},
        {"mnuDocOrders", All, "View Doctors' Orders", "DoctorsOrderSheet.rpt", "DOCTORS ORDER SHEET", false, true},
    };
    frmPatientList &window = openWindow();
    // Same order as the Menu enumerators, which are used as indexes here.
    const std::array<QMenu *, 3> menus{window.mnuReportsPerPatient, window.mnuTRELM, window.mnuPerPatient};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        QMenu &menu = *menus[c.menu];
        auto *item = window.findChild<QAction *>(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        // The lookup by object name searches the whole window, so it does not prove that the item
        // hangs in the expected menu; this does.
        ASSERT_TRUE(menu.actions().contains(item));
        EXPECT_EQ(item->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(item->isVisible(), c.shown);
        // A hidden item cannot be chosen whatever its own state; shown, it
        // prints as its twin does.
        if (c.shown) {
            EXPECT_EQ(item->isEnabled(), c.enabled);
        }
        // Forced on after the initial state has been checked, so that hidden items can be chosen
        // from the script too.
        item->setVisible(true);
        item->setEnabled(true);
        script.clearShown();
        Shown shown;
        choose(window, menu, kPatient, QString::fromLatin1(c.item), &shown);
        EXPECT_EQ(shown.caption, QString::fromUtf8(c.title));
        EXPECT_EQ(shown.reportFile, QString::fromLatin1(c.reportFile));
        EXPECT_EQ(shown.idNum, QVariant(kPatient));
        // The global must be empty before the next round, or a leftover report could be mistaken
        // for that round's own.
        EXPECT_FALSE(modStart::Report) << "the viewer gives the report back";
    }
}

TEST_F(PerPatientPrintoutsTest, PhysiciansOrderSheetOnlyForAPatientWithOrders)
{
    frmPatientList &window = openWindow();
    // A patient of the ward with no orders from the doctors' side.
    window.mshPxList->setRow(rowOf(window, QStringLiteral("2610447")));
    // The OK is for the message box that takes the viewer's place; no viewer is expected here.
    script.chooseMenu(QStringLiteral("mnuPhysicianOrderAll")).answer(ui::vbOK);
    ui::PopupMenu(*window.mnuPerPatient);
    ASSERT_EQ(script.messages().size(), 1);
    // Built from the grid as last name, comma, first name, middle name (columns 2 to 4), so the
    // expected message follows the data shown in the row.
    const QString name = window.mshPxList->TextMatrix(rowOf(window, QStringLiteral("2610447")), 2) + QStringLiteral(", ") +
                         window.mshPxList->TextMatrix(rowOf(window, QStringLiteral("2610447")), 3) + QStringLiteral(" ") +
                         window.mshPxList->TextMatrix(rowOf(window, QStringLiteral("2610447")), 4);
    EXPECT_EQ(script.messages().first(), QStringLiteral("No physician's order for patient ") + name + QStringLiteral("."));
    // shown() also records the pop-up itself, so the message box is the last entry, while
    // messages() holds the box alone.
    EXPECT_EQ(script.shown().last().title, QStringLiteral("Notification"));
    EXPECT_EQ(script.shown().last().icon, ui::vbInformation);
}

TEST_F(PerPatientPrintoutsTest, EmptyWardPrintsAnEmptyReportButNoOrderSheet)
{
    // Replaces the ward chosen in SetUp, and must come before the window is opened.
    useStation(QStringLiteral("TST"), QStringLiteral("TEST WARD"));
    frmPatientList &window = openWindow();
    // An empty list still has a row 1, with a blank admission number; the rest of the test relies
    // on that row being there.
    ASSERT_EQ(window.mshPxList->TextMatrix(1, 1), QString());
    window.mshPxList->setRow(1);
    // The physician's order sheet does nothing at all for an empty row.
    script.chooseMenu(QStringLiteral("mnuPhysicianOrder"));
    ui::PopupMenu(*window.mnuReportsPerPatient);
    EXPECT_EQ(script.shown().size(), 1); // the pop-up only

    Shown shown;
    script.chooseMenu(QStringLiteral("mnuKardex"));
    expectViewer(shown);
    ui::PopupMenu(*window.mnuTRELM);
    EXPECT_EQ(shown.caption, QStringLiteral("KARDEX"));
    // The other printouts are not held back by an empty row: the report opens with an empty
    // admission number and no message.
    EXPECT_EQ(shown.idNum, QVariant(QString()));
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST_F(PerPatientPrintoutsTest, MissingReportFileIsReportedWithoutAViewer)
{
    setNamedSetting(QStringLiteral("NurseSaveErrLog"), QStringLiteral("1"));
    // Loads the parameters again so that the setting just written is in force before the printout
    // fails.
    modStart::Parameters().LoadParameters();
    frmPatientList &window = openWindow();
    window.mshPxList->setRow(rowOf(window, kPatient));
    script.answer(ui::vbOK);
    // Called directly with a file name that does not exist. No pop-up is raised, so the message
    // box is the single dialog recorded.
    window.PrintPatientReport(QStringLiteral("NoSuchSheet.rpt"), QStringLiteral("NO SUCH SHEET"));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().kind, ui::DialogKind::Message);
    EXPECT_TRUE(script.messages().first().endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_FALSE(modStart::Report);
    // With the log setting on, the failure leaves exactly one row, whose source is the report's
    // path starting at \Reports.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseErrLog"), QStringLiteral("ErrSource = ?"),
                       {QStringLiteral("\\Reports\\NoSuchSheet.rpt")}),
              1);
    EXPECT_TRUE(window.isVisible());
}

TEST_F(PerPatientPrintoutsTest, PrintoutsReadBackAsPdf)
{
    struct Case
    {
        const char *item;
        // A pointer to member, because the table is built before the window is opened; it is
        // resolved against the window inside the loop.
        QMenu *frmPatientList::*menu;
        QStringList texts;
    };
    const Case cases[] = {
        {"mnuConsentOperation", &frmPatientList::mnuTRELM,
         {"CONSENT FOR OPERATION", "ZIMMER, OTTO KARL", "2610424", "BRANDT, OLIVER", "Surgeon", "Anesthesiologist"}},
        {"mnuKardex", &frmPatientList::mnuTRELM,
         {"KARDEX", "CONTACT PRECAUTION", "CEFTRIAXONE 2 G VIAL", "EVERY 4 HOURS AS NEEDED", "INSULIN REGULAR SUBCUT"}},
        {"mnuLabChemistry", &frmPatientList::mnuTRELM,
         {"LABORATORY RESULT CHEMISTRY", "FASTING BLOOD SUGAR", "GLUCOSE (FASTING)", "11.8", "3.9 - 6.1", "SODIUM"}},
        {"mnu24Hour", &frmPatientList::mnuTRELM, {"Date: 12/11/2026", "7 AM - 3 PM", "11 PM - 7 AM", "Grand Total 2,750 1,880"}},
        {"mnuPhysicianOrderAll", &frmPatientList::mnuPerPatient,
         {"PHYSICIAN'S ORDER SHEET", "DIABETIC DIET 1800 KCAL", "FOR DEBRIDEMENT RIGHT FOOT", "SPECIMEN SENT", "TO LABORATORY"}},
        {"mnuVitalSignsMonitor", &frmPatientList::mnuTRELM, {"VITAL SIGNS MONITORING", "140/90", "38.2", "Readings: 6"}},
    };
    frmPatientList &window = openWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // Named after the item, so no case reads the file of another.
        const QString pdf = dir.filePath(QString::fromLatin1(c.item) + QStringLiteral(".pdf"));
        Shown shown;
        // The PDF is written from the viewer callback while the report still exists, so the file
        // is complete when this returns.
        choose(window, *(window.*c.menu), kPatient, QString::fromLatin1(c.item), &shown, pdf);
        // Runs of blanks and line breaks collapse to one blank, so figures from separate columns
        // can be matched as one text, such as Grand Total 2,750 1,880.
        const QString text = pdfText(pdf).simplified();
        for (const QString &expected : c.texts)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
}

} // namespace
