// The result viewing of a discharged patient's earlier admission: its
// header, the pages it offers, and that it leaves the workspace's patient
// as it was.

#include "results/ResultsFixture.h"

#include "components/clsPatientSearch.h"
#include "lookups/PatientValue.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "records/ClinicalSummaryTab.h"
#include "records/ProfileTab.h"
#include "results/frmDischargeViewing.h"

#include <QLineEdit>

namespace {

// Drives the discharge viewer's real form against the fixture's database and compares what its
// boxes and tabs hold afterwards. The viewer tests build a stay with chosen(), pass it to open(),
// which loads, fills and activates the form, and then read the widgets. List readings are counted
// through a CountingResults object put in modStart::ResultsActivity, whose entries read
// "kind/admission"; for the other pages the connection's statement count serves. The modStart
// reload flags and patient search are shared with the workspace, so several tests set them first
// and check them afterwards.
class DischargeViewingTest : public ResultsTest
{
protected:
    // GoogleTest builds a new fixture object for each test, so the call log starts empty every
    // time. The pointer is held twice, here to read the log and in modStart for the code under
    // test to write to it.
    DischargeViewingTest()
    {
        counting = std::make_shared<CountingResults>();
        modStart::ResultsActivity = counting;
    }

    /// The stay as the search of discharged patients hands it over when
    /// the admission is unknown to it: the two numbers only.
    static PatientInWork chosen(const QString &idNum, const QString &hospNum)
    {
        // The other fields keep their defaults, so a name, room or diagnosis seen in the viewer
        // later can't have come from the stay, unless the test itself adds it.
        PatientInWork stay;
        stay.IdNum = idNum;
        stay.HospNum = hospNum;
        return stay;
    }

    // The patient has to be set before Form_Activate(), since activation is the step that fills
    // the header from the database. It is called directly, and a test may call it again on the
    // same form to read changed rows.
    frmDischargeViewing &open(const PatientInWork &stay)
    {
        frmDischargeViewing &viewer = ui::form<frmDischargeViewing>();
        viewer.load();
        viewer.setPatient(stay);
        viewer.Form_Activate();
        return viewer;
    }

    // The expected list in the header test is matched by position, so a box added or moved here
    // must move there too. The birth date box is not among them and is checked by itself.
    static QStringList header(const frmDischargeViewing &v)
    {
        QStringList texts;
        for (const QLineEdit *box : {v.txtPatient, v.txtId, v.txtAge, v.txtSex, v.txtPxAccount, v.txtDoctor2, v.txtPno,
                                     v.txtStatus, v.txtWt, v.txtBloodType, v.txtDiagnosis, v.txtDateAdmitted,
                                     v.txtRoom, v.txtHt, v.txtAdiet})
            texts << box->text();
        return texts;
    }

    std::shared_ptr<CountingResults> counting;
};

} // namespace

// An account number that is empty, or equals the hospital number once its trailing blanks are
// ignored, counts as personal: "00253645  " against "00253645" gives PERSONAL. Any other number
// shows the account's name, as C0003 gives HARBORLINE HMO.
TEST_F(DischargeViewingTest, AccountIsPersonalUnlessItBillsAnotherAccount)
{
    struct Case
    {
        const char *accountNum;
        const char *shown;
    };
    const Case cases[] = {
        {"", "PERSONAL"},
        {"00253645  ", "PERSONAL"},
        {"C0003", "HARBORLINE HMO"},
    };
    clsPatientSearch search;
    search.InitConnection(db::shared(), QString());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.accountNum);
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AccountNum = ? WHERE IDNum = '2610416'"),
                {QString::fromLatin1(c.accountNum)});
        // Validated anew in each round so that Admission() carries the account number just written
        // to the row.
        ASSERT_TRUE(search.ValidateAdmission(QStringLiteral("2610416")));
        EXPECT_EQ(lookups::accountName(search.Admission(), QStringLiteral("00253645")), QLatin1String(c.shown));
    }
}

TEST_F(DischargeViewingTest, HeaderShowsTheAdmissionInView)
{
    PatientInWork stay = chosen(QStringLiteral("2610416"), QStringLiteral("00253645"));
    stay.Account = QStringLiteral("HARBORLINE HMO");
    frmDischargeViewing &v = open(stay);
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Discharged Patients - Result Viewing and History"));
    // Age and status are compared with their own boxes here, which merely fills their places in
    // the list. The checks that count for them follow: 63 for the age, and any text at all for the
    // status.
    EXPECT_EQ(header(v),
              (QStringList{QStringLiteral("PEMBERTON, LYDIA CLAIRE"), QStringLiteral("2610416"), v.txtAge->text(),
                           QStringLiteral("F"), QStringLiteral("HARBORLINE HMO"), QStringLiteral("ASHCROFT, MIRIAM LOUISE"),
                           QStringLiteral("00253645"), v.txtStatus->text(), QStringLiteral("74.2"), QStringLiteral("B+"),
                           QStringLiteral("URINARY TRACT INFECTION"), QStringLiteral("10/12/2026 04:05:00 PM"),
                           QStringLiteral("302"), QStringLiteral("171"), QString()}));
    EXPECT_EQ(v.txtAge->text(), QStringLiteral("63"));
    EXPECT_FALSE(v.txtStatus->text().isEmpty());
    EXPECT_FALSE(v.txtDob->text().isEmpty());
    // The profile's admitting information comes with the header.
    EXPECT_EQ(v.profileTab->txtChiefComplaints->text(), QStringLiteral("FLANK PAIN"));
    EXPECT_EQ(v.profileTab->txtImpression->text(), QStringLiteral("URINARY TRACT INFECTION"));
    EXPECT_EQ(v.profileTab->txtMannerOfAdmission->text(), QStringLiteral("REFERRED BY PHYSICIAN"));
    // The pages work on the admission in view.
    EXPECT_EQ(v.resultsTab->patient().IdNum, QStringLiteral("2610416"));
    EXPECT_EQ(v.clinicalSummaryTab->patient().LastName, QStringLiteral("PEMBERTON"));

    // A zero birth date and a doctor without a code leave their boxes empty.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMaster SET BirthDate = '1899-12-30' WHERE HospNum = '00253645'"));
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr1 = '' WHERE IDNum = '2610416'"));
    // Activating again rereads the rows without a new setPatient(). 1899-12-30 is day 0 of the
    // Visual Basic date type, so it stands for no date rather than a birthday. The name checked
    // last shows that two empty values don't cost the rest of the header.
    v.Form_Activate();
    EXPECT_TRUE(v.txtDob->text().isEmpty());
    EXPECT_TRUE(v.txtDoctor2->text().isEmpty());
    EXPECT_EQ(v.txtPatient->text(), QStringLiteral("PEMBERTON, LYDIA CLAIRE"));

    // An admission without a history row still shows its patient.
    db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = '2610416'"));
    v.Form_Activate();
    // No message box may come up: a missing history row is an ordinary case, not a failure. The
    // room stays because it doesn't depend on that row, while diagnosis, height and chief
    // complaints go empty with it.
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(v.txtRoom->text(), QStringLiteral("302"));
    EXPECT_TRUE(v.txtDiagnosis->text().isEmpty());
    EXPECT_TRUE(v.txtHt->text().isEmpty());
    EXPECT_TRUE(v.profileTab->txtChiefComplaints->text().isEmpty());
}

TEST_F(DischargeViewingTest, UnknownAdmissionOpensWithItsTwoNumbers)
{
    // The hospital number belongs to a known patient, yet the name stays empty: the header is
    // found by the admission and doesn't fall back on the hospital number.
    frmDischargeViewing &v = open(chosen(QStringLiteral("2699999"), QStringLiteral("00253645")));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(v.txtId->text(), QStringLiteral("2699999"));
    EXPECT_EQ(v.txtPno->text(), QStringLiteral("00253645"));
    EXPECT_TRUE(v.txtPatient->text().isEmpty());
    // The x-ray list was still asked for by the admission number.
    EXPECT_EQ(counting->calls, QStringList{QStringLiteral("1/2699999")});
}

TEST_F(DischargeViewingTest, AFailingHeaderIsReportedAndTheFormStaysOpen)
{
    // Dropping the table makes the header's query fail, where deleting its row only empties some
    // boxes. The double quotes make the whole name one identifier, dot included.
    db.exec(QStringLiteral("DROP TABLE \"PATIENT_DATA.tbPatientHistory\""));
    // The answer is queued before open(), because the message box comes up while the form is being
    // activated.
    script.answer(ui::vbOK);
    PatientInWork stay = chosen(QStringLiteral("2610416"), QStringLiteral("00253645"));
    stay.RoomID = QStringLiteral("302");
    frmDischargeViewing &v = open(stay);
    ASSERT_EQ(script.shown().size(), 1);
    // The room comes from the stay handed over, so it survives the failed reading; the name had to
    // come from the database and is missing. The x-ray list is still read afterwards.
    EXPECT_EQ(v.txtRoom->text(), QStringLiteral("302"));
    EXPECT_TRUE(v.txtPatient->text().isEmpty());
    EXPECT_EQ(counting->calls, QStringList{QStringLiteral("1/2610416")});
}

TEST_F(DischargeViewingTest, OffersThreePagesAndSevenDepartments)
{
    // All four pairings of the two print settings are tried, to show that pages and departments
    // don't depend on them and that each setting moves only its own buttons.
    for (bool nursePrint : {false, true}) {
        for (bool pulmoPrint : {false, true}) {
            SCOPED_TRACE(QStringLiteral("nurse print %1, pulmonary print %2").arg(nursePrint).arg(pulmoPrint).toStdString());
            modStart::IsNursePrint = nursePrint;
            setting(QStringLiteral("EnablePulmoResultPrint"), pulmoPrint ? QStringLiteral("1") : QStringLiteral("0"));
            frmDischargeViewing &v = open(chosen(QStringLiteral("2610416"), QStringLiteral("00253645")));
            QList<int> pages;
            for (int page = 0; page < v.tabSSTab1->Tabs(); ++page)
                if (v.tabSSTab1->isTabVisible(page))
                    pages << page;
            // These are tab indexes, not positions on the screen: hidden tabs keep their numbers,
            // so the visible ones are 2, 5 and 6 rather than 0, 1 and 2.
            EXPECT_EQ(pages, (QList<int>{2, 5, 6}));
            EXPECT_EQ(v.tabSSTab1->Tab(), frmDischargeViewing::PageResults);
            EXPECT_EQ(v.tabSSTab1->TabCaption(2), QStringLiteral("&View  Results"));
            EXPECT_EQ(v.tabSSTab1->TabCaption(5), QStringLiteral("Patient Pro&file"));
            EXPECT_EQ(v.tabSSTab1->TabCaption(6), QStringLiteral("&Clinical Summary"));
            QStringList departments;
            for (int tab = 0; tab < v.resultsTab->tabSSTab2->Tabs(); ++tab)
                if (v.resultsTab->tabSSTab2->isTabVisible(tab))
                    departments << v.resultsTab->tabSSTab2->TabCaption(tab);
            EXPECT_EQ(departments, (QStringList{QStringLiteral("&X-ray"), QStringLiteral("&Ultrasound"),
                                                QStringLiteral("CT-Scan"), QStringLiteral("&Laboratory"),
                                                QStringLiteral("Heart Station"), QStringLiteral("Pulmonary"),
                                                QStringLiteral("MRI")}));
            // Nurse printing decides the view buttons of x-ray, ultrasound and CT; the MRI one is
            // offered either way. For pulmonary results the button and the frame exclude each
            // other: one is hidden exactly when the other is not.
            for (const auto *view : {v.resultsTab->cmdResultX.value(2), v.resultsTab->cmdResultU.value(2),
                                     v.resultsTab->cmdCTexit.value(2)})
                EXPECT_EQ(!view->isHidden(), nursePrint);
            EXPECT_FALSE(v.resultsTab->cmdMRIResult.value(2)->isHidden());
            EXPECT_EQ(!v.resultsTab->cmdPulmo.value(1)->isHidden(), pulmoPrint);
            EXPECT_EQ(v.resultsTab->fraPulmo->isHidden(), pulmoPrint);
            // The profile is for reading only.
            EXPECT_TRUE(v.profileTab->cmdSaveprofile->isHidden());
            EXPECT_TRUE(v.profileTab->cmdUpdate->isHidden());
            // Unloaded so that the next round opens the form anew under its own settings.
            ui::unload<frmDischargeViewing>();
        }
    }
    // The flag is a global that outlives the fixture, so it is put back for later tests.
    modStart::IsNursePrint = false;
}

TEST_F(DischargeViewingTest, EverySelectionReadsTheListAgainInTheViewerOnlyOnceInTheWorkspace)
{
    frmDischargeViewing &v = open(chosen(QStringLiteral("2610439"), QStringLiteral("00334801")));
    ResultsTab workspace;
    PatientInWork renal = patient(QStringLiteral("2610439"));
    renal.HospNum = QStringLiteral("00334801");
    workspace.setPatient(renal);
    // The viewer goes first and must leave this flag set. It reads at both choices of ultrasound
    // and the workspace at its first only, 2 + 1 = 3; had the viewer cleared the flag, the
    // workspace would have read nothing.
    modStart::NeedLoadUltrasound = true;
    for (ResultsTab *tab : {v.resultsTab, &workspace}) {
        tab->tabSSTab2->setTab(ResultsTab::SubUltrasound);
        // Going to CT in between makes the second choice of ultrasound a real change of tab.
        tab->tabSSTab2->setTab(ResultsTab::SubCT);
        tab->tabSSTab2->setTab(ResultsTab::SubUltrasound);
    }
    EXPECT_EQ(counting->calls.filter(QStringLiteral("2/")).size(), 3);
    EXPECT_EQ(v.resultsTab->mshflexUltra->TextMatrix(1, 1), QStringLiteral("US26120009"));
    EXPECT_EQ(workspace.mshflexUltra->TextMatrix(1, 1), QStringLiteral("US26120009"));

    // The confinements and the profile are read at every choice of their page.
    const quint64 before = db.connection().statementCount();
    v.tabSSTab1->setTab(frmDischargeViewing::PageClinicalSummary);
    const quint64 once = db.connection().statementCount();
    v.tabSSTab1->setTab(frmDischargeViewing::PageResults);
    v.tabSSTab1->setTab(frmDischargeViewing::PageClinicalSummary);
    EXPECT_GT(once, before);
    // The second span also holds the step back to the results page, so the two are equal only if
    // that step runs no statement on this connection.
    EXPECT_EQ(db.connection().statementCount() - once, once - before);
}

TEST_F(DischargeViewingTest, ATabKeepingItsOwnFlagsLoadsOncePerAdmissionAndLeavesTheWorkspacesAlone)
{
    ResultsTab own;
    own.KeepOwnReloadFlags();
    ClinicalSummaryTab summary;
    summary.KeepOwnReloadFlag();
    // With the shared flags off throughout, a reading can only come from the tabs' own flags.
    // Setting 2610439 a second time must not raise them again, so the three rounds give 1 + 0 + 1
    // = 2 ultrasound readings.
    modStart::NeedLoadUltrasound = false;
    modStart::NeedLoadClinicalSummary = false;
    for (const char *idNum : {"2610439", "2610439", "2610416"}) {
        own.setPatient(patient(QString::fromLatin1(idNum)));
        summary.setPatient(patient(QString::fromLatin1(idNum)));
        own.tabSSTab2->setTab(ResultsTab::SubUltrasound);
        own.tabSSTab2->setTab(ResultsTab::SubCT);
        summary.Shown();
    }
    // Two admissions: each sub-tab and the confinements read once for each.
    EXPECT_EQ(counting->calls.filter(QStringLiteral("2/")).size(), 2);
    EXPECT_FALSE(modStart::NeedLoadUltrasound);
    EXPECT_FALSE(modStart::NeedLoadClinicalSummary);
    const quint64 before = db.connection().statementCount();
    summary.Shown();
    EXPECT_EQ(db.connection().statementCount(), before);
}

TEST_F(DischargeViewingTest, ViewerLeavesTheWorkspacesPatientAsItWas)
{
    modStart::PatientSearch = std::make_shared<clsPatientSearch>();
    modStart::PatientSearch->InitConnection(db::shared(), QString());
    ASSERT_TRUE(modStart::PatientSearch->ValidateAdmission(QStringLiteral("2610439")));
    bool *const flags[] = {&modStart::NeedLoadXray, &modStart::NeedLoadUltrasound, &modStart::NeedLoadCT,
                           &modStart::NeedLoadLab, &modStart::NeedLoadHeart, &modStart::NeedLoadPulmo,
                           &modStart::NeedLoadMRI, &modStart::NeedLoadClinicalSummary};
    // Every flag starts raised, so one the viewer used up for its own loading would be found
    // lowered at the end.
    for (bool *flag : flags)
        *flag = true;

    frmDischargeViewing &v = open(chosen(QStringLiteral("2610416"), QStringLiteral("00253645")));
    // Tab 0 comes last so that choosing it is a change from tab 9.
    for (int tab : {1, 2, 3, 4, 7, 9, 0})
        v.resultsTab->tabSSTab2->setTab(tab);
    v.tabSSTab1->setTab(frmDischargeViewing::PageProfile);
    v.tabSSTab1->setTab(frmDischargeViewing::PageClinicalSummary);
    EXPECT_EQ(v.profileTab->txtADMDiagnosis->text(), QStringLiteral("URINARY TRACT INFECTION"));
    // Left by its exit button before the checks, so that closing the viewer is covered as well as
    // browsing in it.
    v.cmdExit->click();

    EXPECT_EQ(modStart::PatientSearch->Admission().IDNumber(), QStringLiteral("2610439"));
    for (bool *flag : flags)
        EXPECT_TRUE(*flag);
    // The search is global too; released here so that no later test finds this admission in it.
    modStart::PatientSearch.reset();
}
