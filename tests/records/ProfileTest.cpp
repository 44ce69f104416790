#include "records/RecordsFixture.h"
#include "support/FaultSeam.h"
#include "support/LeaveWays.h"

#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"
#include "records/ProfileTab.h"
#include "startup/modStartReports.h"

#include "support/FaultAtStatement.h"
#include "support/OpeningFaults.h"
#include "support/SaveFaults.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>

namespace {

class ProfileTest : public RecordsTest
{
protected:
    ProfileTest()
    {
        // A hospital without allergy records or nurses' profiles yet; each
        // case writes the ones it reads.
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbMasterAllergies"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseProfile"));
        tab.setPatient(patient);
    }

    QVariantMap row(const QString &table, const QString &where, const QVariantList &values)
    {
        const db::Recordset rows = db.rows(table, where, values);
        QVariantMap map;
        if (rows.eof())
            return map;
        for (int i = 0; i < rows.fieldCount(); ++i)
            map.insert(rows.fieldName(i), rows.field(i));
        return map;
    }

    ProfileTab tab;
};

TEST_F(ProfileTest, StoredCodesAndTheirBoxes)
{
    struct Case
    {
        const char *code;
        int boxes, box;
    };
    const Case history[] = {{"1", 18, 0}, {"18", 18, 17}, {"19", 18, -1}, {"0", 18, -1}, {"", 18, -1},
                            {"8", 8, 7},  {"9", 8, -1},   {"3", 3, 2},    {"x", 3, -1},  {"01", 18, -1}};
    for (const Case &c : history)
        EXPECT_EQ(ProfileTab::historyBox(QLatin1String(c.code), c.boxes), c.box) << c.code << " of " << c.boxes;
    const std::pair<const char *, int> allergies[] = {{"F1", 0}, {"F7", 6}, {"M1", 7}, {"M3", 9},
                                                       {"O1", 10}, {"O2", 11}, {"O3", -1}, {"", -1}};
    for (const auto &[code, box] : allergies)
        EXPECT_EQ(ProfileTab::allergyBox(QLatin1String(code)), box) << code;
}

TEST_F(ProfileTest, FindingsJoinAndLeaveTheSectionText)
{
    struct Case
    {
        const char *before, *caption;
        bool checked;
        const char *after;
    };
    const Case cases[] = {
        {"", "warm", true, "warm"},
        {"warm", "moist", true, "warm, moist"},
        {"warm, moist", "no pallor", true, "warm, moist, no pallor"},
        {"warm, moist, no pallor", "moist", false, "warm, no pallor"},
        {"warm, no pallor", "warm", false, "no pallor"},
        {"pale", "warm", true, "pale, warm"},
        {"warm", "warm", true, "warm"},
        {"warm, moist", "warm", true, "moist, warm"},
        {"warm, moist", "moist", false, "warm"},
        {"warm, moist", "warm", false, "moist"},
        {"   ", "soft", true, "soft"},
        {"Warm", "warm", false, "Warm"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ProfileTab::toggledFindingText(QLatin1String(c.before), QLatin1String(c.caption), c.checked),
                  QLatin1String(c.after))
            << c.before << " / " << c.caption;

    // Read-only: the box does not stay ticked and the text stays.
    tab.txtSkin->setPlainText(QStringLiteral("warm"));
    QCheckBox *moist = tab.findings.value(QStringLiteral("chkSkin")).value(1);
    moist->click();
    EXPECT_FALSE(moist->isChecked());
    EXPECT_EQ(tab.txtSkin->toPlainText(), QStringLiteral("warm"));
    tab.cmdUpdate->click();
    moist->click();
    EXPECT_EQ(tab.txtSkin->toPlainText(), QStringLiteral("warm, moist"));
}

TEST_F(ProfileTest, AFifthHistoryItemIsRefused)
{
    tab.cmdUpdate->click();
    for (int i = 0; i < 4; ++i)
        tab.chkPH[size_t(i)]->click();
    script.answer(ui::vbOK);
    tab.chkPH[10]->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("You may only choose four(4) items.")});
    EXPECT_FALSE(tab.chkPH[10]->isChecked());
    for (QCheckBox *box : tab.chkAllergy)
        box->click();
    EXPECT_EQ(script.messages().size(), 1); // allergies have no limit
}

TEST_F(ProfileTest, SaveWritesEveryRecordAndLoadsItBack)
{
    setting(QStringLiteral("NurseUseCourseWardTable"), QStringLiteral("1"));
    tab.LoadPatientProfile();
    tab.cmdUpdate->click();
    tab.chkPH[2]->click();
    tab.chkPH[15]->click();
    tab.chkFH[7]->click();
    tab.chkPSH[1]->click();
    tab.chkAllergy[1]->click();
    tab.chkAllergy[7]->click();
    tab.chkAllergy[11]->click();
    tab.txtAllergyOthers->setPlainText(QStringLiteral("Tramadol"));
    tab.txtBriefHistory->setPlainText(QStringLiteral(" Fell off a ladder, O'Brien's farm "));
    tab.txtSkin->setPlainText(QStringLiteral("warm"));
    tab.txtOtherPE->setPlainText(QStringLiteral("Splinted left leg"));
    tab.txtCourseWard->setPlainText(QStringLiteral("Admitted for observation"));
    tab.txtSurvey->setPlainText(QStringLiteral("Conscious, coherent"));
    tab.txtHead->setPlainText(QStringLiteral("Headache"));
    tab.txtChiefComplaints->setText(QStringLiteral("LEG PAIN "));
    script.answer(ui::vbOK);
    tab.cmdSaveprofile->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Patient profile successfully updated.")});

    const QVariantMap allergy = row(QStringLiteral("PATIENT_DATA..tbMasterAllergies"), QStringLiteral("HospNum = ?"), {patient.HospNum});
    EXPECT_EQ(allergy.value(QStringLiteral("AllergyID1")), QVariant(QStringLiteral("F2")));
    EXPECT_EQ(allergy.value(QStringLiteral("AllergyID2")), QVariant(QStringLiteral("M1")));
    EXPECT_EQ(allergy.value(QStringLiteral("AllergyID3")), QVariant(QStringLiteral("O2")));
    EXPECT_EQ(allergy.value(QStringLiteral("AllergyID4")), QVariant(QString()));
    EXPECT_EQ(allergy.value(QStringLiteral("Others")), QVariant(QStringLiteral("Tramadol")));
    const QVariantMap profile = row(QStringLiteral("STATION..tbNurseProfile"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    EXPECT_EQ(profile.value(QStringLiteral("PH1")), QVariant(QStringLiteral("3")));
    EXPECT_EQ(profile.value(QStringLiteral("PH2")), QVariant(QStringLiteral("16")));
    EXPECT_EQ(profile.value(QStringLiteral("PH3")), QVariant(QString()));
    EXPECT_EQ(profile.value(QStringLiteral("FH1")), QVariant(QStringLiteral("8")));
    EXPECT_EQ(profile.value(QStringLiteral("PSH1")), QVariant(QStringLiteral("2")));
    EXPECT_EQ(profile.value(QStringLiteral("BriefHistory")), QVariant(QStringLiteral(" Fell off a ladder, O'Brien's farm ")));
    EXPECT_EQ(profile.value(QStringLiteral("PEskin")), QVariant(QStringLiteral("warm")));
    EXPECT_EQ(profile.value(QStringLiteral("UserID")), QVariant(QStringLiteral("10457")));
    EXPECT_EQ(profile.value(QStringLiteral("GeneralSurvey")), QVariant(QStringLiteral("Conscious, coherent")));
    EXPECT_EQ(profile.value(QStringLiteral("HeadReview")), QVariant(QStringLiteral("Headache")));
    const QVariantMap history = row(QStringLiteral("PATIENT_DATA..tbPatientHistory"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    EXPECT_EQ(history.value(QStringLiteral("BriefHistory")), QVariant(QStringLiteral("Fell off a ladder, O'Brien's farm")));
    EXPECT_EQ(history.value(QStringLiteral("ChiefComplaint")), QVariant(QStringLiteral("LEG PAIN")));
    EXPECT_EQ(history.value(QStringLiteral("PhysicalExamination")), QVariant(QStringLiteral("Splinted left leg")));
    EXPECT_EQ(row(QStringLiteral("STATION..TBCOURSEWARD"), QStringLiteral("IDNum = ?"), {patient.IdNum}).value(QStringLiteral("Action")),
              QVariant(QStringLiteral("Admitted for observation")));

    // Read-only again, and the load shows what was saved.
    EXPECT_TRUE(tab.txtSkin->isReadOnly());
    EXPECT_FALSE(tab.cmdSaveprofile->isEnabled());
    EXPECT_TRUE(tab.chkPH[2]->isChecked() && tab.chkPH[15]->isChecked() && tab.chkFH[7]->isChecked());
    EXPECT_TRUE(tab.chkAllergy[7]->isChecked());
    EXPECT_FALSE(tab.chkAllergy[0]->isChecked());
    EXPECT_EQ(tab.txtBriefHistory->toPlainText(), QStringLiteral("Fell off a ladder, O'Brien's farm"));
    EXPECT_EQ(tab.txtCourseWard->toPlainText(), QStringLiteral("Admitted for observation"));
    EXPECT_EQ(tab.txtSurvey->toPlainText(), QStringLiteral("Conscious, coherent"));
}

TEST_F(ProfileTest, AFailureAtTheReviewOfSystemsLeavesNothingAndSaveOpen)
{
    tab.LoadPatientProfile();
    db.connection().runNative(QStringLiteral("CREATE TRIGGER refuse_review BEFORE UPDATE OF \"GeneralSurvey\" ON "
                                             "\"STATION.tbNurseProfile\" BEGIN SELECT RAISE(ABORT, 'review locked'); END"));
    tab.cmdUpdate->click();
    tab.chkAllergy[0]->click();
    tab.txtSkin->setPlainText(QStringLiteral("warm"));
    tab.txtSurvey->setPlainText(QStringLiteral("Weak"));
    script.answer(ui::vbOK);
    tab.cmdSaveprofile->click();
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].contains(QStringLiteral("review locked")));
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbMasterAllergies")), 0);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseProfile")), 0);
    EXPECT_TRUE(tab.cmdSaveprofile->isEnabled());
    EXPECT_FALSE(tab.txtSkin->isReadOnly());
    EXPECT_EQ(tab.txtSkin->toPlainText(), QStringLiteral("warm"));
}

TEST_F(ProfileTest, TheLoadTakesAnInPatientsHistoryRowAndAnOutPatientsProfileOnly)
{
    struct Case
    {
        const char *idNum;
        const char *brief;
    };
    const Case cases[] = {{"2610439", "From the admission"}, {"2610439B", "From the nurse"}};
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET BriefHistory = 'From the admission' WHERE IDNum = '2610439'"));
    db.insert(QStringLiteral("PATIENT_DATA..tbMasterAllergies"),
              QVariantMap{{QStringLiteral("HospNum"), patient.HospNum},
                          {QStringLiteral("AllergyID1"), QStringLiteral("M2")},
                          {QStringLiteral("AllergyID2"), QStringLiteral("Z9")},
                          {QStringLiteral("AllergyID12"), QStringLiteral("O1")},
                          {QStringLiteral("Others"), QStringLiteral("Latex")}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum);
        db.insert(QStringLiteral("STATION..tbNurseProfile"),
                  QVariantMap{{QStringLiteral("HospNum"), patient.HospNum},
                              {QStringLiteral("IDNum"), QLatin1String(c.idNum)},
                              {QStringLiteral("BriefHistory"), QStringLiteral("From the nurse")},
                              {QStringLiteral("PH1"), QStringLiteral("18")},
                              {QStringLiteral("PH2"), QStringLiteral("19")},
                              {QStringLiteral("FH1"), QStringLiteral("9")}});
        PatientInWork visit = patient;
        visit.IdNum = QLatin1String(c.idNum);
        tab.setPatient(visit);
        tab.LoadPatientProfile();
        EXPECT_EQ(tab.txtBriefHistory->toPlainText(), QLatin1String(c.brief));
        EXPECT_TRUE(tab.chkPH[17]->isChecked());
        EXPECT_EQ(std::count_if(tab.chkFH.begin(), tab.chkFH.end(), [](QCheckBox *b) { return b->isChecked(); }), 0);
        EXPECT_TRUE(tab.chkAllergy[8]->isChecked());
        EXPECT_TRUE(tab.chkAllergy[10]->isChecked());
        EXPECT_EQ(std::count_if(tab.chkAllergy.begin(), tab.chkAllergy.end(), [](QCheckBox *b) { return b->isChecked(); }), 2);
        EXPECT_EQ(tab.txtAllergyOthers->toPlainText(), QStringLiteral("Latex"));
    }
}

// An older database without the review of systems' columns: the rest of
// the profile is read and shown, the review's boxes stay empty, nothing is
// told and the profile is whole.
TEST_F(ProfileTest, AnOlderDatabaseWithoutTheReviewShowsTheRestOfTheProfile)
{
    db.insert(QStringLiteral("PATIENT_DATA..tbMasterAllergies"),
              QVariantMap{{QStringLiteral("HospNum"), patient.HospNum}, {QStringLiteral("AllergyID1"), QStringLiteral("M2")}});
    db.insert(QStringLiteral("STATION..tbNurseProfile"),
              QVariantMap{{QStringLiteral("HospNum"), patient.HospNum},
                          {QStringLiteral("IDNum"), patient.IdNum},
                          {QStringLiteral("PEskin"), QStringLiteral("Pale, clammy")},
                          {QStringLiteral("PH1"), QStringLiteral("18")}});
    db.connection().runNative(QStringLiteral("ALTER TABLE \"STATION.tbNurseProfile\" DROP COLUMN \"HeadReview\""));
    tab.txtSurvey->setPlainText(QStringLiteral("left over"));
    tab.LoadPatientProfile();
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(tab.readWhole());
    EXPECT_EQ(tab.txtSkin->toPlainText(), QStringLiteral("Pale, clammy"));
    EXPECT_TRUE(tab.chkPH[17]->isChecked());
    EXPECT_TRUE(tab.chkAllergy[8]->isChecked());
    EXPECT_TRUE(tab.txtSurvey->toPlainText().isEmpty());
}

// Refresh over changes not saved asks its question with Enter keeping
// them, and over none asks nothing; what Enter kept is what Save writes.
TEST_F(ProfileTest, RefreshAsksOverChangesAndPrintsTheStoredExamination)
{
    const testsupport::LeaveCase<ProfileTab> editing{
        .open =
            [&](const std::function<void(ProfileTab &)> &step) {
                tab.LoadPatientProfile();
                tab.cmdUpdate->click();
                step(tab);
                EXPECT_FALSE(tab.txtSkin->isReadOnly()); // still in edit mode
                const ui::LeaveGuard::Unasked unasked;
                tab.LoadPatientProfile();
            },
        .type = [](ProfileTab &form) { form.txtSkin->setPlainText(QStringLiteral("typed")); },
        .typingKept = [](ProfileTab &form) { return form.txtSkin->toPlainText() == QLatin1String("typed"); },
        .question = ui::unsavedEntryQuestion(),
    };
    testsupport::expectEveryStepAsksOverTypedWork<ProfileTab>(
        script, editing,
        {{"Refresh", [](ProfileTab &form) { form.cmdProfileRefresh->click(); },
          QStringLiteral("All previous changes on patient profile will be lost. Continue?")}});

    tab.LoadPatientProfile();
    tab.cmdUpdate->click();
    tab.txtSkin->setPlainText(QStringLiteral("warm and dry"));
    script.pressOnBox(Qt::Key_Return).answer(ui::vbOK);
    tab.cmdProfileRefresh->click();
    tab.cmdSaveprofile->click();
    EXPECT_EQ(row(QStringLiteral("STATION..tbNurseProfile"), QStringLiteral("IDNum = ?"), {patient.IdNum})
                  .value(QStringLiteral("PEskin"))
                  .toString(),
              QStringLiteral("warm and dry"));
    script.clearShown();

    modStart::CompanyAddress = QStringLiteral("12 Mabini Street");
    QString file;
    QVariantList values;
    script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
        file = modStart::Report->requestedPath();
        for (const auto &parameter : modStart::Report->definition().parameters)
            values << modStart::Report->parameterValue(parameter.name);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Physical Examination Summary"));
    });
    tab.cmdPrintPhysicalExam->click();
    EXPECT_TRUE(file.endsWith(QStringLiteral("\\Reports\\Physical_Exam.RPT")));
    EXPECT_EQ(values, (QVariantList{QStringLiteral("2610439"), QStringLiteral("12 Mabini Street")}));
}

// The profile saved while the database fails under it: the nurse opens it for
// change, types the skin and the general survey and saves. The profile and
// its allergy record are stored once, or nothing is and her typing stays open
// for Save. Each step starts from a patient without a profile, so that every
// save writes its rows anew.
TEST_F(ProfileTest, EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce)
{
    tab.LoadPatientProfile();
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Profile");
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbMasterAllergies"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseProfile"));
        {
            // The rows taken away by hand are read again as the nurse's own:
            // her Save goes only over the profile her tab read.
            const ui::LeaveGuard::Unasked quiet;
            tab.LoadPatientProfile();
        }
        step();
    };
    kind.fill = [&] {
        if (tab.txtSkin->isReadOnly())
            tab.cmdUpdate->click();
        tab.txtSkin->setPlainText(QStringLiteral("warm"));
        tab.txtSurvey->setPlainText(QStringLiteral("Weak"));
    };
    kind.clickSave = [&] { tab.cmdSaveprofile->click(); };
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbNurseProfile")) + db.count(QStringLiteral("PATIENT_DATA..tbMasterAllergies"));
    };
    kind.typingKept = [&] {
        return !tab.txtSkin->isReadOnly() && tab.txtSkin->toPlainText() == QLatin1String("warm")
               && tab.txtSurvey->toPlainText() == QLatin1String("Weak");
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The profile is read whole or it does not save: Save writes every field
// back. A profile whose stored row could not be read tells the fault, then
// that it cannot be saved, and keeps Save shut; Edit reads it again, and
// with the database answering the nurse edits the stored profile, not the
// empty boxes.
class ProfileReadWholeTest : public ProfileTest
{
protected:
    ProfileReadWholeTest()
    {
        db.insert(QStringLiteral("PATIENT_DATA..tbMasterAllergies"),
                  QVariantMap{{"HospNum", patient.HospNum}, {"AllergyID1", "M1"}, {"Others", "Tramadol"}});
        db.insert(QStringLiteral("STATION..tbNurseProfile"),
                  QVariantMap{{"HospNum", patient.HospNum}, {"IDNum", patient.IdNum}, {"PEskin", "Pale, clammy"},
                              {"PH1", "3"}, {"FH1", "8"}, {"PastHistory", "Appendectomy 2009"},
                              {"GeneralSurvey", "Conscious, coherent"}, {"HeadReview", "Headache"}});
        // Each write of the profile's row noted in the database itself.
        db.connection().runNative(QStringLiteral("CREATE TABLE \"profile_written\" (\"what\" TEXT)"));
        for (const char *event : {"INSERT", "UPDATE"})
            db.connection().runNative(QStringLiteral("CREATE TRIGGER \"profile_%1\" AFTER %1 ON \"STATION.tbNurseProfile\" "
                                                     "BEGIN INSERT INTO \"profile_written\" VALUES ('%1'); END")
                                          .arg(QLatin1String(event)));
        signAs(QStringLiteral("10457"));
        // The boxes a fault brings are answered as Enter answers them.
        script.answerAsNurse({});
    }

    /// What is stored of the profile, field by field.
    QStringList storedProfile()
    {
        QStringList fields;
        const QVariantMap profile = row(QStringLiteral("STATION..tbNurseProfile"), QStringLiteral("IDNum = ?"), {patient.IdNum});
        for (const char *column : {"PEskin", "PH1", "FH1", "PastHistory", "GeneralSurvey", "HeadReview"})
            fields << QStringLiteral("%1=%2").arg(QLatin1String(column), profile.value(QLatin1String(column)).toString());
        const QVariantMap allergy =
            row(QStringLiteral("PATIENT_DATA..tbMasterAllergies"), QStringLiteral("HospNum = ?"), {patient.HospNum});
        for (const char *column : {"AllergyID1", "Others"})
            fields << QStringLiteral("%1=%2").arg(QLatin1String(column), allergy.value(QLatin1String(column)).toString());
        return fields;
    }

    int profileWritten()
    {
        return db.connection().query(QStringLiteral("SELECT count(*) FROM profile_written")).value(0, 0).toInt();
    }

    const QString refusal = QStringLiteral("The patient's profile could not be read whole, so it cannot be saved. "
                                           "Please click Refresh or Edit to read it again once the database answers.");
};

TEST_F(ProfileReadWholeTest, AProfileNotReadWholeKeepsSaveShutAndIsReadAgainByEdit)
{
    const QStringList stored = storedProfile();
    // The stored row, and then the review of systems (once swallowed as an
    // older database's missing columns): a database that did not answer
    // either leaves the profile not read whole, the box it fills empty.
    const std::pair<QString, QPlainTextEdit *> reads[] = {{QStringLiteral("PEskin, PEheadneck"), tab.txtSkin},
                                                          {QStringLiteral("SELECT GeneralSurvey"), tab.txtSurvey}};
    for (const auto &[needle, box] : reads) {
        SCOPED_TRACE(needle.toStdString());
        script.clearShown();
        {
            testsupport::FaultAtStatement fault(db.connection(), needle, db::FaultKind::LockTimeout);
            tab.LoadPatientProfile();
            EXPECT_EQ(fault.met(), 1);
        }
        const QStringList told = script.messages();
        ASSERT_EQ(told.size(), 2);
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("The database is busy"))) << told[0].toStdString();
        EXPECT_EQ(told[1], refusal);
        EXPECT_FALSE(tab.readWhole());
        EXPECT_TRUE(box->toPlainText().isEmpty());
        // Whatever the tab's own steps would open stays shut.
        tab.cmdSaveprofile->setEnabled(true);
        EXPECT_FALSE(tab.cmdSaveprofile->isEnabled());
    }

    // Edit with the database still busy: the fault is told, and the profile
    // stays read-only with its Save shut.
    script.clearShown();
    {
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("PEskin, PEheadneck"), db::FaultKind::LockTimeout);
        tab.cmdUpdate->click();
        EXPECT_EQ(fault.met(), 1);
    }
    EXPECT_TRUE(tab.txtSkin->isReadOnly());
    EXPECT_FALSE(tab.cmdSaveprofile->isEnabled());
    EXPECT_EQ(script.messages().size(), 2);

    // Edit once the database answers reads the stored profile first; Save
    // then keeps every stored field.
    script.clearShown();
    tab.cmdUpdate->click();
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_TRUE(tab.readWhole());
    EXPECT_FALSE(tab.txtSkin->isReadOnly());
    EXPECT_EQ(tab.txtSkin->toPlainText(), QStringLiteral("Pale, clammy"));
    EXPECT_EQ(tab.txtSurvey->toPlainText(), QStringLiteral("Conscious, coherent"));
    EXPECT_TRUE(tab.cmdSaveprofile->isEnabled());
    script.answer(ui::vbOK);
    tab.cmdSaveprofile->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Patient profile successfully updated.")});
    EXPECT_GT(profileWritten(), 0);
    EXPECT_EQ(storedProfile(), stored);
}

// A profile saved and then not read again (the database stopped answering
// after the COMMIT) is told as saved and not read again, never as a profile
// that cannot be saved right after "successfully updated": what she saved
// is stored once, its Save stays shut, and Edit reads it again first.
TEST_F(ProfileReadWholeTest, AProfileNotReadAgainAfterItsSaveIsToldSavedNotRefused)
{
    tab.LoadPatientProfile();
    tab.cmdUpdate->click();
    tab.txtSkin->setPlainText(QStringLiteral("Warm, dry"));
    script.clearShown();
    {
        // The profile row's read after the save's COMMIT (the save asks the
        // same rows inside its transaction).
        bool committed = false;
        int met = 0;
        db::setStatementTap(db.connection(), [&](const QString &text) {
            if (text.contains(QLatin1String("COMMIT"), Qt::CaseInsensitive))
                committed = true;
            else if (committed && met == 0 && text.contains(QLatin1String("PEskin, PEheadneck"))) {
                ++met;
                db::setPlannedFault(db.connection(), db::FaultKind::LockTimeout, 1);
            }
        });
        tab.cmdSaveprofile->click();
        db::setStatementTap(db.connection(), nullptr);
        db::clearPlannedFault(db.connection());
        EXPECT_EQ(met, 1);
    }
    EXPECT_EQ(script.messages(),
              (QStringList{QStringLiteral("Patient profile successfully updated."), ui::savedButNotReadText()}));
    EXPECT_EQ(row(QStringLiteral("STATION..tbNurseProfile"), QStringLiteral("IDNum = ?"), {patient.IdNum}).value(QStringLiteral("PEskin")),
              QVariant(QStringLiteral("Warm, dry")));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseProfile")), 1);
    EXPECT_TRUE(tab.txtSkin->isReadOnly());
    EXPECT_FALSE(tab.cmdSaveprofile->isEnabled());
    // Edit reads it again, and she edits what is stored.
    script.clearShown();
    tab.cmdUpdate->click();
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(tab.txtSkin->toPlainText(), QStringLiteral("Warm, dry"));
    EXPECT_TRUE(tab.cmdSaveprofile->isEnabled());
}

// A stored code no box shows (the hospital's records hold allergy codes "1"
// and "4", and a history code beyond the boxes) ticks nothing, and Save
// writes it back as it was beside the ticks she gave: a window keeps what it
// read and could not show. One that would take more places than the record
// keeps stops the save, in words, before the signature.
TEST_F(ProfileReadWholeTest, ASaveKeepsTheStoredCodesNoBoxShows)
{
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbMasterAllergies SET AllergyID1 = '1', AllergyID2 = 'M1', AllergyID3 = '4' "
                           "WHERE HospNum = ?"),
            {patient.HospNum});
    db.exec(QStringLiteral("UPDATE STATION..tbNurseProfile SET PH2 = '19' WHERE IDNum = ?"), {patient.IdNum});
    tab.LoadPatientProfile();
    EXPECT_TRUE(tab.chkAllergy[7]->isChecked());
    EXPECT_EQ(std::count_if(tab.chkAllergy.begin(), tab.chkAllergy.end(), [](QCheckBox *box) { return box->isChecked(); }), 1);
    tab.cmdUpdate->click();
    tab.chkAllergy[0]->click();
    tab.chkPH[0]->click();
    script.answer(ui::vbOK);
    tab.cmdSaveprofile->click();
    EXPECT_EQ(script.messages().last(), QStringLiteral("Patient profile successfully updated."));
    const QVariantMap allergy = row(QStringLiteral("PATIENT_DATA..tbMasterAllergies"), QStringLiteral("HospNum = ?"), {patient.HospNum});
    QStringList allergies;
    for (int i = 1; i <= 5; ++i)
        allergies << allergy.value(QStringLiteral("AllergyID%1").arg(i)).toString();
    EXPECT_EQ(allergies, (QStringList{"F1", "M1", "1", "4", ""}));
    const QVariantMap profile = row(QStringLiteral("STATION..tbNurseProfile"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    QStringList past;
    for (int i = 1; i <= 4; ++i)
        past << profile.value(QStringLiteral("PH%1").arg(i)).toString();
    EXPECT_EQ(past, (QStringList{"1", "3", "19", ""}));

    // Four boxes ticked beside the code no box shows: five codes for four
    // places. Nothing is written, and she is told why.
    tab.cmdUpdate->click();
    tab.chkPH[5]->click();
    tab.chkPH[6]->click();
    script.clearShown();
    const int writtenBefore = profileWritten();
    script.answer(ui::vbOK);
    tab.cmdSaveprofile->click();
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("The stored past history hold codes no box shows (19)")))
        << script.messages()[0].toStdString();
    EXPECT_EQ(profileWritten(), writtenBefore);
    EXPECT_FALSE(tab.txtSkin->isReadOnly());
}

// Every statement of the profile's reading, each fault in turn, then Edit
// and Save: no stored field is lost.
TEST_F(ProfileReadWholeTest, EachFaultAtEachStatementOfTheReadingLosesNoStoredField)
{
    testsupport::OpeningSweepKind kind;
    kind.name = QStringLiteral("Patient profile");
    kind.open = [&](ui::DialogScript &, const std::function<void()> &inside) {
        tab.LoadPatientProfile();
        inside();
    };
    kind.saveOpen = [&] { return tab.readWhole(); };
    kind.clickSave = [&] {
        tab.cmdUpdate->click();
        tab.cmdSaveprofile->click();
    };
    kind.stored = [&] { return storedProfile(); };
    kind.written = [&] { return profileWritten(); };
    for (const testsupport::OpeningSweepCounts &counts : testsupport::runOpeningSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace
