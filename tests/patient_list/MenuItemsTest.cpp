/*
 * Triggers the patient list's menu actions, and one key chord, on a real window and checks which
 * dialog opens, which patient it is handed and which message refuses. A test first queues on
 * script the dialogs it expects, in the order they will appear, then triggers the action and reads
 * what was shown. The queueing has to come first, because the dialog opens and is answered while
 * the trigger is still running. Rights, patients and settings are rows in the fixture's database,
 * joined by a few modStart globals that the menu items read or change.
 */
#include "patient_list/PatientListFixture.h"

#include "charges/frmSearchRecievable.h"
#include "components/clscurrentuser.h"
#include "discharge/frmPatientProblemMultiple.h"
#include "records/frmFluid.h"
#include "records/frmHAMA.h"
#include "records/frmNursePreopChecklist.h"
#include "records/frmSurgicalTreatment.h"
#include "requests/frmCathlabSched.h"
#include "requests/frmReprintLabForm.h"
#include "startup/frmAccessCode.h"
#include "startup/modStartGlobals.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "station/frmMSSReferral.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace {

// Three of the rights-bound items below share this wording; the other two refuse in words of their
// own.
const QString noAccess = QStringLiteral("Sorry, you don't have access right to this function.");

} // namespace

class MenuItemsTest : public PatientListTest
{
protected:
    /// The logged-in nurse (10231) holds exactly these rights.
    void grantRights(const QString &rights)
    {
        // The whole string is replaced, so rights from an earlier call are gone. Each code stands
        // between bars, as in |13|30|. An UPDATE adds no row, so the employee's row must already
        // exist. Tests also call this with the window open and expect the next trigger to follow
        // the new rights.
        db.exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = ? WHERE EmployeeID = '10231'"),
                {rights});
    }

    /// The window with the test ward's one patient T001 on its first row.
    frmPatientList &windowWithPatient(bool servicePatient = false)
    {
        // The patient is stored before the window opens, so that the list finds the row when it is
        // first read. The servicePatient flag is stored as no-balance billing, which is what the
        // social service referral goes by.
        addPatient({.idNum = QStringLiteral("T001"), .lastName = QStringLiteral("REYES"),
                    .noBalanceBilling = servicePatient});
        frmPatientList &window = openWindow();
        // The popup items work on the grid's current row, so it is set here, before a test
        // triggers anything.
        window.mshPxList->setRow(1);
        return window;
    }
};

// An item with a right is tried twice: with the other listed rights but not its own, which must
// refuse, and then with its own, which must open the form. The first try shows that the item asks
// for its own code and is not content with just any right.
TEST_F(MenuItemsTest, FileMenuItemsOpenTheirFormsOnlyBehindTheirRights)
{
    struct Case
    {
        const char *item;
        QString right; ///< empty: no right asked
        QString refusal;
        QString form;
    } cases[] = {
        {"mnuDischargedResultsHistory", QStringLiteral("30"),
         QStringLiteral("Sorry, you don't have access right to view exam results and history of discharged patients."),
         QStringLiteral("frmSearchRecievable")},
        {"mnuHCPTemplates", QStringLiteral("31"), noAccess, QStringLiteral("frmHCPTemplate")},
        {"mnuReceivable", QStringLiteral("13"), QStringLiteral("Sorry, you don't have access right for Receivable Entry."),
         QStringLiteral("frmSearchRecievable")},
        {"mnuRoomStatus", QStringLiteral("33"), noAccess, QStringLiteral("frmRoomStatus")},
        {"mnuLogs", QStringLiteral("32"), noAccess, QStringLiteral("frmUserLogs")},
        {"mnuMarkUp", {}, {}, QStringLiteral("frmMarkupSettings")},
        {"mnuListMSSReferrals", {}, {}, QStringLiteral("frmListMSSReferrals")},
        {"mnuListOfPatientLabResultReceived", {}, {}, QStringLiteral("frmPatientLabResultReceived")},
        {"mnuSupervisorMonitoring", {}, {}, QStringLiteral("frmDailyMonitoring")},
    };
    frmPatientList &window = openWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        // The table holds object names, so an item renamed in the window fails here and not at
        // compile time.
        auto *item = window.findChild<QAction *>(QLatin1String(c.item));
        ASSERT_NE(item, nullptr);
        // Every other right, but not the item's own: the refusal, no form.
        if (!c.right.isEmpty()) {
            // For right 30 this gives |1|13|31|32|33|. The code is cut out together with both its
            // bars and one bar is put back, so its neighbours stay separated and a part of a
            // longer code cannot match.
            grantRights(QStringLiteral("|1|13|30|31|32|33|").replace(QStringLiteral("|") + c.right + QStringLiteral("|"),
                                                                       QStringLiteral("|")));
            script.clearShown();
            script.answer(ui::vbOK);
            item->trigger();
            // Exactly one dialog means that the refusal came and no form followed it.
            ASSERT_EQ(script.shown().size(), 1);
            EXPECT_EQ(script.shown()[0].text, c.refusal);
            EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
            EXPECT_EQ(script.shown()[0].icon, ui::vbInformation);
            // Items without a right skip this block and run with whatever the previous case left:
            // mnuMarkUp, coming after mnuLogs, is triggered under |1|32|.
            grantRights(QStringLiteral("|1|") + c.right + QStringLiteral("|"));
        }
        script.clearShown();
        script.onModal(c.form);
        // The received list says so when the ward has none yet.
        const bool emptyList = c.form == QLatin1String("frmPatientLabResultReceived");
        // This answer is queued after the form because the box comes second: two dialogs are then
        // counted, with the form still at index 0.
        if (emptyList)
            script.answer(ui::vbOK);
        item->trigger();
        ASSERT_EQ(script.shown().size(), emptyList ? 2 : 1);
        EXPECT_EQ(script.shown()[0].kind, ui::DialogKind::Modal);
        EXPECT_EQ(script.shown()[0].formName, c.form);
    }
}

// Both items open the same form class, so the form's name alone cannot tell them apart; the window
// title and DischargeMode do.
TEST_F(MenuItemsTest, ReceivableEntryAndDischargedResultsShareTheSearchInTheirOwnModes)
{
    grantRights(QStringLiteral("|13|30|"));
    frmPatientList &window = openWindow();
    QStringList captions;
    const auto record = [&captions](QDialog &form) {
        captions << form.windowTitle() + (static_cast<frmSearchRecievable &>(form).DischargeMode ? " [discharge]" : "");
    };
    // Cleared first, so that the true expected at the end must have been set by the menu items.
    modStart::AllowReportPrint = false;
    // One handler is queued for each trigger, and the captions come out in the order of the
    // triggers.
    script.onModal(QStringLiteral("frmSearchRecievable"), record).onModal(QStringLiteral("frmSearchRecievable"), record);
    window.mnuDischargedResultsHistory->trigger();
    window.mnuReceivable->trigger();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Search Patient - Previous Records [discharge]"),
                                     QStringLiteral("Search Patient")}));
    EXPECT_TRUE(modStart::AllowReportPrint);
}

TEST_F(MenuItemsTest, PopupItemsHandTheCurrentRowsPatientToTheirForms)
{
    frmPatientList &window = windowWithPatient();
    const QString name = QStringLiteral("REYES, ANN LEE");
    struct Case
    {
        QAction *item;
        QString form;
        // Each form keeps the patient in different fields, so each case brings its own reader. A
        // reader casts without a check, so the form name beside it must belong to the class it
        // casts to.
        std::function<QStringList(QDialog &)> read;
        QStringList expected;
    } cases[] = {
        {window.mnuAuthorization, QStringLiteral("frmSurgicalTreatment"),
         [](QDialog &f) {
             auto &form = static_cast<frmSurgicalTreatment &>(f);
             return QStringList{form.IdNum, form.txtPx->text(), form.Sex};
         },
         {QStringLiteral("T001"), name, QStringLiteral("F")}},
        {window.mnuFluid, QStringLiteral("frmFluid"),
         [](QDialog &f) {
             auto &form = static_cast<frmFluid &>(f);
             return QStringList{form.IdNum, form.lblID->text(), form.lblPatient->text()};
         },
         {QStringLiteral("T001"), QStringLiteral("T001"), name}},
        {window.mnuFluidIO, QStringLiteral("frmFluid"),
         [](QDialog &f) {
             auto &form = static_cast<frmFluid &>(f);
             return QStringList{form.IdNum, form.lblID->text(), form.lblPatient->text()};
         },
         {QStringLiteral("T001"), QStringLiteral("T001"), name}},
        {window.mnuHAMA, QStringLiteral("frmHAMA"),
         [](QDialog &f) {
             auto &form = static_cast<frmHAMA &>(f);
             return QStringList{form.IdNum, form.txtPx->text()};
         },
         {QStringLiteral("T001"), name}},
        {window.mnuIV, QStringLiteral("frmIVTag"), [](QDialog &) { return QStringList(); }, {}},
        {window.mnuPreOP, QStringLiteral("frmNursePreopChecklist"),
         [](QDialog &f) {
             auto &form = static_cast<frmNursePreopChecklist &>(f);
             return QStringList{form.pstrIDNum, form.txtPx[0]->text(), form.txtPx[3]->text()};
         },
         {QStringLiteral("T001"), name, QStringLiteral("T01")}},
        {window.mnuReprintLab, QStringLiteral("frmReprintLabForm"),
         [](QDialog &f) {
             auto &form = static_cast<frmReprintLabForm &>(f);
             return QStringList{form.PxName, form.SetIDNum};
         },
         {name, QStringLiteral("T001")}},
        {window.mnuCLSched, QStringLiteral("frmCathlabSched"),
         [](QDialog &f) {
             auto &form = static_cast<frmCathlabSched &>(f);
             return QStringList{form.PxName, form.IDNo, form.HospNo};
         },
         {name, QStringLiteral("T001"), QStringLiteral("H001")}},
        {window.mnuPatientProblem, QStringLiteral("frmPatientProblemMultiple"),
         [](QDialog &f) {
             auto &form = static_cast<frmPatientProblemMultiple &>(f);
             return QStringList{form.Text1[0]->text(), form.Text1[1]->text()};
         },
         {name, QStringLiteral("T001")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.form.toStdString());
        QStringList seen;
        script.onModal(c.form, [&](QDialog &form) { seen = c.read(form); });
        c.item->trigger();
        EXPECT_EQ(seen, c.expected);
        // A form that never opened would leave its handler pending. For frmIVTag, whose reader
        // returns an empty list, this is the only check that it opened at all.
        EXPECT_EQ(script.pending(), 0);
    }
}

TEST_F(MenuItemsTest, AnEmptyRowAsksForAPatientToReprintAndOpensNoChecklist)
{
    frmPatientList &window = openWindow();
    // Without patients the grid still has a row 1, with an empty admission number; the two items
    // are tried on that row.
    ASSERT_TRUE(window.mshPxList->TextMatrix(1, 1).isEmpty());
    script.answer(ui::vbOK);
    window.mnuReprintLab->trigger();
    window.mnuPreOP->trigger();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please select patient.")});
    // Messages leave out forms, while shown counts both. One entry therefore rules out the reprint
    // form, the checklist and a second box from the pre-op item, which has to return silently.
    EXPECT_EQ(script.shown().size(), 1);
}

// The final diagnosis goes first, trimmed of its outer spaces; when it is NULL the admitting
// diagnosis takes its place. A patient who is not a service patient gets the message even with a
// final diagnosis on record.
TEST_F(MenuItemsTest, SocialServiceReferralIsForServicePatientsWithTheirLatestDiagnosis)
{
    struct Case
    {
        bool service;
        QVariant finalDiagnosis;
        QString expected; ///< the referral's diagnosis; empty: the message instead
    } cases[] = {
        {true, QStringLiteral("  DENGUE FEVER  "), QStringLiteral("DENGUE FEVER")},
        {true, QVariant(), QStringLiteral("FEVER FOR 3 DAYS")},
        {false, QStringLiteral("DENGUE FEVER"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        // The last case's window is closed and its rows are deleted, so that the same patient can
        // be added again with another flag and a new window reads them.
        ui::Forms::unloadAll();
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient"));
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbMaster WHERE HospNum = 'H001'"));
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbMaster2 WHERE HospNum = 'H001'"));
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient2 WHERE IDNum = 'T001'"));
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = 'T001'"));
        db.insert(QStringLiteral("PATIENT_DATA..tbPatientHistory"),
                  QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("T001")},
                              {QStringLiteral("AdmDiagnosis"), QStringLiteral("FEVER FOR 3 DAYS")},
                              {QStringLiteral("FinalDiagnosis"), c.finalDiagnosis}});
        frmPatientList &window = windowWithPatient(c.service);
        script.clearShown();
        frmMSSReferral *shown = nullptr;
        if (c.expected.isEmpty())
            script.answer(ui::vbOK);
        else
            script.onModal(QStringLiteral("frmMSSReferral"), [&shown](QDialog &form) {
                // The pointer is used again after the trigger returns, so the form must outlive
                // its modal run. Visibility is checked in here, while the form is still on the
                // screen.
                shown = &static_cast<frmMSSReferral &>(form);
                EXPECT_TRUE(shown->cmdSave->isVisible());
            });
        window.mnuMSSReferral->trigger();
        if (c.expected.isEmpty()) {
            EXPECT_EQ(script.messages(),
                      QStringList{QStringLiteral("Patient REYES, ANN LEE is not a SERVICE patient.")});
            continue;
        }
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->ViewMode);
        EXPECT_EQ((QStringList{shown->IDNo, shown->HospNo, shown->PName, shown->Diagnosis}),
                  (QStringList{QStringLiteral("T001"), QStringLiteral("H001"), QStringLiteral("REYES, ANN LEE"), c.expected}));
    }
}

TEST_F(MenuItemsTest, ClaimFormAndSuitePatientProblemsGetTheRowsPatient)
{
    setNamedSetting(QStringLiteral("NursePrintCF4"), QStringLiteral("1"));
    setNamedSetting(QStringLiteral("UseDLLForPP"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    // Set after the settings are loaded, so that loading them cannot replace it.
    modStart::CompanyName = QStringLiteral("DEMO GENERAL HOSPITAL");
    frmPatientList &window = windowWithPatient();
    for (const QString &client : {QStringLiteral("DEMO"), QStringLiteral("MORVA")}) {
        SCOPED_TRACE(client.toStdString());
        modStart::ClientName = client;
        // The test and the menu item must get the same object from this call, or the fields
        // checked below would not be the ones the item filled.
        std::shared_ptr<clsCF4> cf4 = modStart::CurrentUser->QuorbisClasses().clsCF4();
        // Set to true before each trigger, so the false expected for the first client can only
        // come from the menu item.
        cf4->NonModal = true;
        window.mnuCF4->trigger();
        EXPECT_EQ(cf4->IdNum, QStringLiteral("T001"));
        EXPECT_EQ(cf4->StationID, QStringLiteral("TST"));
        // The two spaces before the dash are part of the expected title.
        EXPECT_EQ(cf4->Title, QStringLiteral("PhilHealth CF4 Entries  - REYES, ANN LEE ( T001 )"));
        EXPECT_TRUE(cf4->ShowPrint);
        EXPECT_EQ(cf4->HospitalName, QStringLiteral("DEMO GENERAL HOSPITAL"));
        EXPECT_TRUE(cf4->ReportPath.endsWith(QStringLiteral("\\Reports")));
        EXPECT_EQ(cf4->EmployeeCode, QStringLiteral("10231"));
        EXPECT_EQ(cf4->NonModal, client == QLatin1String("MORVA"));
    }

    // The suite's screen gets the hospital number of the admission's own row,
    // and is the station's own problem list for that patient.
    QString listedFor;
    // The same form also opens where UseDLLForPP is not set, so its opening does not show which
    // way was taken; the numbers held by QuorbisClasses do.
    script.onModal(QStringLiteral("frmPatientProblemMultiple"), [&](QDialog &form) {
        listedFor = static_cast<frmPatientProblemMultiple &>(form).Text1[1]->text();
    });
    window.mnuPatientProblem->trigger();
    EXPECT_EQ(modStart::CurrentUser->QuorbisClasses().patientHospNum(), QStringLiteral("H001"));
    EXPECT_EQ(modStart::CurrentUser->QuorbisClasses().patientIdNum(), QStringLiteral("T001"));
    EXPECT_EQ(listedFor, QStringLiteral("T001"));
}

TEST_F(MenuItemsTest, CtrlF9OpensTheDatabaseDebuggerOnlyWithTheAdministratorCode)
{
    frmPatientList &window = openWindow();
    // Both codes are typed into one open gate: the first is refused and must leave the gate open
    // for the second. The refusal's box therefore appears while this handler is still running,
    // which is why its answer is queued between the gate and the debugger.
    script.onModal(QStringLiteral("frmAccessCode"), [](QDialog &form) {
        auto &gate = static_cast<frmAccessCode &>(form);
        for (const QString &code : {QStringLiteral("NURSE"), QStringLiteral("GLIMWEP")}) {
            gate.txtAccessCode->setText(code);
            QTest::keyClick(gate.txtAccessCode, Qt::Key_Return);
        }
    });
    script.answer(ui::vbOK);
    script.onModal(QStringLiteral("frmDebug"));
    // The key goes to the grid's inner view, so the chord has to work from inside the list.
    QTest::keyClick(window.mshPxList->view(), Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("Sorry, either you entered an invalid access code or you don't have access right.")});
    // The gate, the refusal and the debugger, in that order; the debugger opens once, for the
    // second code only.
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_EQ(script.shown()[2].formName, QStringLiteral("frmDebug"));
}
