// The clinical summary and the nursing profile of a discharged patient's
// earlier admission, as the viewer of that admission shows and prints them:
// PEMBERTON's October stay, with her earlier admissions, her emergency-room
// visit and a stay whose history row was never written.

#include "results/ResultsFixture.h"

#include "components/clsConfinement.h"
#include "components/clscurrentuser.h"
#include "components/clsPatientSearch.h"
#include "platform/ui/RichTextBox.h"
#include "records/ClinicalSummaryTab.h"
#include "records/ProfileTab.h"
#include "results/frmDischargeViewing.h"

#include <QCheckBox>
#include <QScopeGuard>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

namespace {

/// A confinement component answering with the column names the test gives.
class SpelledConfinements : public clsConfinement
{
public:
    explicit SpelledConfinements(QStringList names) : m_names(std::move(names)) {}
    db::Recordset ConfinementPeriodOf(const db::Recordset &) override
    {
        QVector<QVariant> row;
        for (const QString &name : std::as_const(m_names))
            row << name.left(4).toUpper() + u'-' + name.section(u' ', 0, 0);
        return db::Recordset(m_names, {row});
    }

private:
    QStringList m_names;
};

class PastAdmissionSummaryTest : public ResultsTest
{
protected:
    PastAdmissionSummaryTest()
    {
        // The workspace is open on another patient the whole time.
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db::shared(), QString());
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(QStringLiteral("2610439")));
    }
    ~PastAdmissionSummaryTest() override
    {
        modStart::PatientSearch.reset();
        modStart::ConfinementActivity.reset();
    }

    frmDischargeViewing &open(const QString &idNum)
    {
        PatientInWork stay;
        stay.IdNum = idNum;
        stay.HospNum = QStringLiteral("00253645");
        frmDischargeViewing &viewer = ui::form<frmDischargeViewing>();
        viewer.load();
        viewer.setPatient(stay);
        viewer.Form_Activate();
        return viewer;
    }

    /// The confinement list's admission numbers, top to bottom.
    static QStringList confinements(const ClinicalSummaryTab &tab)
    {
        QStringList numbers;
        for (int row = 1; row < tab.mshflexClin->Rows(); ++row)
            numbers << tab.mshflexClin->TextMatrix(row, 1);
        return numbers;
    }

    /// Clicks the list's row of an admission and asks for its summary.
    static QStringList summaryOf(ClinicalSummaryTab &tab, const QString &idNum)
    {
        const int row = int(confinements(tab).indexOf(idNum)) + 1;
        EXPECT_GT(row, 0) << idNum.toStdString();
        tab.mshflexClin->setRow(row);
        tab.mshflexClin_Click();
        tab.cmdClinical[0]->click();
        return tab.rtbClinical->toPlainText().split(u'\n');
    }

    static QString spaces(int count) { return QString(count, u' '); }

    /// The summary's head: the hospital's name and address centred, each on
    /// its own line, then the title.
    static QStringList head()
    {
        return {QString(), spaces(26) + QStringLiteral("San Rafael General Hospital"),
                spaces(25) + QStringLiteral("12 Mabini Street, Dagupan City"),
                spaces(62) + QStringLiteral("Clinical Summary"), QString()};
    }

    /// PEMBERTON's block of a confinement, as the summary writes it; her age
    /// is taken from what was written (it is the component's to reckon).
    static QStringList pemberton(const QStringList &written, const QString &idNum, const QString &room)
    {
        const QString age = written.value(5).mid(43, 10);
        EXPECT_FALSE(age.trimmed().isEmpty());
        return {QStringLiteral("Lastname   : PEMBERTON       Age         : ") + age + QStringLiteral(" Admission Number : ") + idNum,
                QStringLiteral("Firstname  : LYDIA           Sex         : Female     Hospital Number  : 00253645"),
                QStringLiteral("Middlename : CLAIRE          Civil Status: SEPARATED  Room/Ward Number : ") + room,
                QStringLiteral("Birthdate  : 01/05/1963"),
                QString(57, u'_'),
                QString()};
    }

    static QString medicine(const QString &date, const QString &drug, const QString &quantity)
    {
        return ClinicalSummaryTab::padded(date, 14) + spaces(3) + ClinicalSummaryTab::padded(drug, 45) + spaces(5) +
               spaces(25) + spaces(5) + ClinicalSummaryTab::padded(quantity, 5) + spaces(2);
    }

    static bool isChecked(QCheckBox *box) { return box->isChecked(); }
    template <size_t N>
    static QList<int> ticked(const std::array<QCheckBox *, N> &boxes)
    {
        QList<int> indexes;
        for (size_t i = 0; i < N; ++i)
            if (boxes[i]->isChecked())
                indexes << int(i);
        return indexes;
    }
};

} // namespace

TEST_F(PastAdmissionSummaryTest, InPatientSummaryOfAnEarlierConfinementLineByLine)
{
    // A medicine whose quantity and name were never entered is written with
    // both empty rather than stopping the summary.
    db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
              QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("PH0001880")},
                          {QStringLiteral("ItemID"), QVariant()},
                          {QStringLiteral("IDNum"), QStringLiteral("2507318")},
                          {QStringLiteral("Quantity"), QVariant()},
                          {QStringLiteral("TransDate"), QStringLiteral("2025-07-05 09:00:00")}});
    frmDischargeViewing &v = open(QStringLiteral("2610416"));
    v.tabSSTab1->setTab(frmDischargeViewing::PageClinicalSummary);
    ClinicalSummaryTab &tab = *v.clinicalSummaryTab;
    EXPECT_EQ(confinements(tab), (QStringList{QStringLiteral("2610416"), QStringLiteral("2507318"),
                                              QStringLiteral("2504112B"), QStringLiteral("2412207")}));
    EXPECT_TRUE(tab.lblClinHEad[9]->text().startsWith(QStringLiteral("17 Orchard Court"))) << tab.lblClinHEad[9]->text().toStdString();
    EXPECT_EQ(tab.lblClinHEad[15]->text(), QStringLiteral("SEPARATED"));
    EXPECT_EQ(tab.lblClinHEad[14]->text(), QStringLiteral("ISLAM"));

    const QStringList lines = summaryOf(tab, QStringLiteral("2507318"));
    EXPECT_TRUE(script.shown().isEmpty());
    const QStringList expected = head() + pemberton(lines, QStringLiteral("2507318"), QStringLiteral("304")) + QStringList{
        QStringLiteral("Date Admitted        :     07/03/2025"),
        QStringLiteral("Date Discharged      :     07/08/2025"),
        QStringLiteral("Attending Physician  :     ") + lines.value(13).mid(27),
        QStringLiteral("Admitting Doctor     :     ") + lines.value(14).mid(27),
        QStringLiteral("Admitting Diagnosis  :     DENGUE FEVER WITHOUT WARNING SIGNS"),
        QStringLiteral("Chief Complaints     :     HIGH-GRADE FEVER FOR THREE DAYS"),
        QStringLiteral("Final Diagnosis      :     DENGUE FEVER"),
        QString(),
        QStringLiteral("Medications :"),
        spaces(7) + ClinicalSummaryTab::padded(QStringLiteral("Rx Date"), 14) + spaces(3) +
            ClinicalSummaryTab::padded(QStringLiteral("Brand Name"), 45) + spaces(5) +
            ClinicalSummaryTab::padded(QStringLiteral("Dosage"), 25) + spaces(5) + QStringLiteral("Qty  "),
        medicine(QStringLiteral("07/03/2025"), QStringLiteral("PARACETAMOL 500 MG TABLET"), QStringLiteral("12")),
        medicine(QStringLiteral("07/04/2025"), QStringLiteral("OMEPRAZOLE 40 MG VIAL"), QStringLiteral("3")),
        medicine(QStringLiteral("07/05/2025"), QString(), QString()),
        QString(),
        QStringLiteral("Xray Examinations :"),
        spaces(10) + QStringLiteral("CHEST PA 07/03/2025 01:20 PM"),
        QString(),
        QString(),
        QString(),
        // No ultrasound was done: no heading, only the section's closing line.
        QString(),
        QStringLiteral("CT-Scan Examinations :"),
        spaces(10) + QStringLiteral("CT SCAN OF THE HEAD, PLAIN 07/05/2025 10:45 AM"),
        QString(),
        QString(),
        QString(),
    };
    EXPECT_EQ(lines, expected) << tab.rtbClinical->toPlainText().toStdString();
    EXPECT_FALSE(lines.value(13).mid(27).isEmpty());
    EXPECT_FALSE(lines.value(14).mid(27).isEmpty());

    // The title in a face this computer has: its script face, or italics.
    QTextCursor title(tab.rtbClinical->document());
    title.setPosition(int(tab.rtbClinical->toPlainText().indexOf(QStringLiteral("Clinical Summary"))) + 1);
    const QTextCharFormat format = title.charFormat();
    EXPECT_TRUE(QFontDatabase::hasFamily(format.fontFamilies().toStringList().value(0)) || format.fontItalic());
    EXPECT_EQ(format.fontFamilies().toStringList().value(0), ClinicalSummaryTab::titleFace().family);
    // The text after the title is upright again.
    title.movePosition(QTextCursor::End);
    EXPECT_FALSE(title.charFormat().fontItalic());

    // The workspace's patient is still the one in work.
    EXPECT_EQ(modStart::PatientSearch->Admission().IDNumber(), QStringLiteral("2610439"));
}

TEST_F(PastAdmissionSummaryTest, EmergencyVisitAndAStayWithoutHistory)
{
    frmDischargeViewing &v = open(QStringLiteral("2610416"));
    v.tabSSTab1->setTab(frmDischargeViewing::PageClinicalSummary);
    ClinicalSummaryTab &tab = *v.clinicalSummaryTab;

    QStringList lines = summaryOf(tab, QStringLiteral("2504112B"));
    const QStringList expected = head() + pemberton(lines, QStringLiteral("2504112B"), QStringLiteral("ER/OPD")) + QStringList{
        QStringLiteral("Date Admitted        :     04/11/2025"),
        QStringLiteral("Date Discharged      :     04/12/2025"),
        QStringLiteral("Attending Physician  :     ") + lines.value(13).mid(27),
        QStringLiteral("Admitting Doctor     :     "),
        QStringLiteral("Admitting Diagnosis  :     "),
        QStringLiteral("Chief Complaints     :     VOMITING AND LOOSE STOOLS"),
        QStringLiteral("Final Diagnosis      :     ") + lines.value(17).mid(27),
        // No medicines and no examinations: each section's closing lines only.
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
        QString(),
    };
    EXPECT_EQ(lines, expected) << tab.rtbClinical->toPlainText().toStdString();
    EXPECT_FALSE(lines.value(13).mid(27).isEmpty());

    // A stay without a history row: its patient and dates, its diagnoses empty.
    lines = summaryOf(tab, QStringLiteral("2412207"));
    EXPECT_TRUE(script.shown().isEmpty());
    ASSERT_GE(lines.size(), 18);
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral(" Admission Number : 2412207")));
    EXPECT_TRUE(lines[7].endsWith(QStringLiteral(" Room/Ward Number : 303")));
    EXPECT_EQ(lines[11], QStringLiteral("Date Admitted        :     12/02/2024"));
    EXPECT_EQ(lines[15], QStringLiteral("Admitting Diagnosis  :     "));
    EXPECT_EQ(lines[16], QStringLiteral("Chief Complaints     :     "));
    EXPECT_EQ(lines[17], QStringLiteral("Final Diagnosis      :     "));

    // That stay opened in the viewer: its header and pages cope as well.
    ui::unload<frmDischargeViewing>();
    frmDischargeViewing &bare = open(QStringLiteral("2412207"));
    bare.tabSSTab1->setTab(frmDischargeViewing::PageProfile);
    bare.tabSSTab1->setTab(frmDischargeViewing::PageClinicalSummary);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(bare.txtPatient->text(), QStringLiteral("PEMBERTON, LYDIA CLAIRE"));
    EXPECT_EQ(bare.txtRoom->text(), QStringLiteral("303"));
    EXPECT_TRUE(bare.txtDiagnosis->text().isEmpty());
    EXPECT_TRUE(bare.profileTab->txtBriefHistory->toPlainText().isEmpty());
    EXPECT_EQ(confinements(*bare.clinicalSummaryTab), QStringList{QStringLiteral("2412207")});
    EXPECT_EQ(modStart::PatientSearch->Admission().IDNumber(), QStringLiteral("2610439"));
}

TEST_F(PastAdmissionSummaryTest, ConfinementColumnsUnderEitherSpelling)
{
    struct Case
    {
        QStringList names;
        QStringList shown;
    };
    const Case cases[] = {
        {{QStringLiteral("Admision No."), QStringLiteral("Admision Date/Time"), QStringLiteral("Discharged Date/Time"),
          QStringLiteral("Room")},
         {QStringLiteral("ADMI-Admision"), QStringLiteral("ADMI-Admision"), QStringLiteral("DISC-Discharged"),
          QStringLiteral("ROOM-Room")}},
        // Both spellings: the second is the one shown.
        {{QStringLiteral("Admision No."), QStringLiteral("Admission No."), QStringLiteral("Discharge Date/Time"),
          QStringLiteral("Admission Date/Time")},
         {QStringLiteral("ADMI-Admission"), QStringLiteral("ADMI-Admission"), QStringLiteral("DISC-Discharge"), QString()}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.names.join(u',').toStdString());
        modStart::ConfinementActivity = std::make_shared<SpelledConfinements>(c.names);
        frmDischargeViewing &v = open(QStringLiteral("2610416"));
        v.tabSSTab1->setTab(frmDischargeViewing::PageClinicalSummary);
        const ui::FlexGrid &grid = *v.clinicalSummaryTab->mshflexClin;
        EXPECT_EQ((QStringList{grid.TextMatrix(1, 1), grid.TextMatrix(1, 2), grid.TextMatrix(1, 3), grid.TextMatrix(1, 4)}),
                  c.shown);
        EXPECT_TRUE(v.clinicalSummaryTab->cmdClinical[0]->isEnabled());
        ui::unload<frmDischargeViewing>();
    }
}

TEST_F(PastAdmissionSummaryTest, ProfileOfThePastAdmissionIsForReadingWithItsStoredTicks)
{
    // The ward's course-in-the-ward table holds other text: a past
    // admission shows the course its own profile row keeps.
    setting(QStringLiteral("NurseUseCourseWardTable"), QStringLiteral("1"));
    db.insert(QStringLiteral("STATION..TBCOURSEWARD"), QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("2610416")},
                                                                   {QStringLiteral("Action"), QStringLiteral("FROM THE WARD TABLE")}});
    const int profileRows = db.count(QStringLiteral("STATION..tbNurseProfile"));
    frmDischargeViewing &v = open(QStringLiteral("2610416"));
    v.txtDiagnosis->clear();
    v.tabSSTab1->setTab(frmDischargeViewing::PageProfile);
    ProfileTab &p = *v.profileTab;
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(p.tabPatientProfile->Tab(), 0);

    EXPECT_EQ(ticked(p.chkAllergy), (QList<int>{2, 7})); // F3 shrimps, M1 penicillin
    EXPECT_EQ(ticked(p.chkPH), (QList<int>{0, 3, 11}));
    EXPECT_EQ(ticked(p.chkPSH), (QList<int>{1}));
    EXPECT_EQ(ticked(p.chkFH), (QList<int>{3, 4}));
    EXPECT_EQ(p.txtAllergyOthers->toPlainText(), QStringLiteral("LATEX"));
    // The in-patient's history row speaks over the nurses' profile row.
    EXPECT_EQ(p.txtBriefHistory->toPlainText(), QStringLiteral("DYSURIA FOR FIVE DAYS, RIGHT FLANK PAIN AND FEVER SINCE 10 OCTOBER."));
    EXPECT_EQ(p.txtOtherPE->toPlainText(), QStringLiteral("RIGHT COSTOVERTEBRAL ANGLE TENDERNESS; TEMPERATURE 38.9."));
    EXPECT_EQ(p.txtSkin->toPlainText(), QStringLiteral("warm, moist"));
    EXPECT_EQ(p.txtCourseWard->toPlainText(), QStringLiteral("IV ANTIBIOTICS FOR THREE DAYS; AFEBRILE FROM 14 OCTOBER; DISCHARGED IMPROVED."));
    EXPECT_EQ(p.txtSurvey->toPlainText(), QStringLiteral("AWAKE, NOT IN DISTRESS"));
    EXPECT_EQ(p.txtGastro->toPlainText(), QStringLiteral("Nausea/ Vomiting"));
    EXPECT_EQ(p.txtImpression->text(), QStringLiteral("URINARY TRACT INFECTION"));
    EXPECT_EQ(p.txtMannerOfAdmission->text(), QStringLiteral("REFERRED BY PHYSICIAN"));
    // The load writes the header's admitting diagnosis too.
    EXPECT_EQ(v.txtDiagnosis->text(), QStringLiteral("URINARY TRACT INFECTION"));

    // Nothing on the page edits, saves or reloads it.
    for (QPushButton *editing : {p.cmdUpdate, p.cmdSaveprofile, p.cmdProfileRefresh})
        EXPECT_TRUE(editing->isHidden()) << editing->objectName().toStdString();
    EXPECT_FALSE(p.cmdPrintPhysicalExam->isHidden());
    EXPECT_EQ(p.cmdViewSummary->text(), QStringLiteral("Print Clinical Summary"));
    for (QPlainTextEdit *box : p.findChildren<QPlainTextEdit *>())
        EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
    for (QGroupBox *frame : {p.fraPastHistory, p.fraAllergies, p.fraSocialHistory, p.fraFamilyHistory})
        EXPECT_FALSE(frame->isEnabled());
    QTest::mouseClick(p.chkPH[1], Qt::LeftButton);
    EXPECT_FALSE(p.chkPH[1]->isChecked());
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseProfile")), profileRows);

    // The workspace's profile still reads the ward's table and can be edited.
    ProfileTab workspace;
    PatientInWork stay = v.patient();
    workspace.setPatient(stay);
    workspace.LoadPatientProfile();
    EXPECT_EQ(workspace.txtCourseWard->toPlainText(), QStringLiteral("FROM THE WARD TABLE"));
    EXPECT_FALSE(workspace.cmdUpdate->isHidden());
    EXPECT_FALSE(workspace.cmdProfileRefresh->isHidden());
}

TEST_F(PastAdmissionSummaryTest, AProfileThatCannotBeReadIsReportedAndThePageStaysUsable)
{
    db.exec(QStringLiteral("DROP TABLE \"STATION.tbNurseProfile\""));
    script.answer(ui::vbOK);
    script.answer(ui::vbOK);
    frmDischargeViewing &v = open(QStringLiteral("2610416"));
    v.tabSSTab1->setTab(frmDischargeViewing::PageProfile);
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].endsWith(QStringLiteral("Please notify your IT department."))) << script.messages()[0].toStdString();
    // What was read before the failure stays shown.
    EXPECT_EQ(v.profileTab->txtImpression->text(), QStringLiteral("URINARY TRACT INFECTION"));
    EXPECT_EQ(ticked(v.profileTab->chkAllergy), (QList<int>{2, 7}));

    // The viewer goes on: another page, and the profile again.
    v.tabSSTab1->setTab(frmDischargeViewing::PageClinicalSummary);
    EXPECT_EQ(v.clinicalSummaryTab->mshflexClin->TextMatrix(1, 1), QStringLiteral("2610416"));
    v.tabSSTab1->setTab(frmDischargeViewing::PageProfile);
    EXPECT_EQ(script.messages().size(), 2);
}

TEST_F(PastAdmissionSummaryTest, PrintsOfTheConfinementClickedAndOfTheAdmissionInView)
{
    clscurrentuser user;
    user.adoptConnection(db.connection());
    user.PasswordDeptCode = QStringLiteral("16");
    ASSERT_TRUE(user.login(QStringLiteral("10231"), QStringLiteral("482913")));
    modStart::CurrentUser = &user;
    const auto signOut = qScopeGuard([] { modStart::CurrentUser = nullptr; });
    frmDischargeViewing &v = open(QStringLiteral("2610416"));
    v.tabSSTab1->setTab(frmDischargeViewing::PageClinicalSummary);
    ClinicalSummaryTab &tab = *v.clinicalSummaryTab;
    EXPECT_FALSE(tab.cmdClinicalPrint->isEnabled());
    tab.mshflexClin->setRow(int(confinements(tab).indexOf(QStringLiteral("2504112B"))) + 1);
    tab.mshflexClin_Click();
    // A reload leaves "Print" on the confinement last clicked.
    tab.cmdClinical[2]->click();
    QList<ShownReport> shown;
    const QString visitPdf = dir.filePath(QStringLiteral("visit.pdf"));
    expectViewer(shown, visitPdf);
    tab.cmdClinicalPrint->click();

    v.tabSSTab1->setTab(frmDischargeViewing::PageProfile);
    const QString summaryPdf = dir.filePath(QStringLiteral("summary.pdf"));
    expectViewer(shown, summaryPdf);
    v.profileTab->cmdViewSummary->click();
    expectViewer(shown);
    v.profileTab->cmdPrintPhysicalExam->click();

    ASSERT_EQ(shown.size(), 3);
    const QString address = QStringLiteral("12 Mabini Street, Dagupan City");
    EXPECT_EQ(shown[0].file, QStringLiteral("Clinical_Summary.RPT"));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Clinical Summary"));
    EXPECT_EQ(shown[0].values.mid(0, 2), (QStringList{QStringLiteral("2504112B"), address}));
    EXPECT_EQ(shown[1].file, QStringLiteral("Clinical_Summary.RPT"));
    EXPECT_EQ(shown[1].values.mid(0, 2), (QStringList{QStringLiteral("2610416"), address}));
    // Both name the nurse who prepared them.
    EXPECT_EQ(shown[0].values.value(2), QStringLiteral("HARPER, ELLEN GRACE"));
    EXPECT_EQ(shown[1].values.value(2), QStringLiteral("HARPER, ELLEN GRACE"));
    EXPECT_FALSE(shown[0].locked);
    EXPECT_EQ(shown[2].file, QStringLiteral("Physical_Exam.RPT"));
    EXPECT_EQ(shown[2].caption, QStringLiteral("Physical Examination Summary"));
    EXPECT_EQ(shown[2].values, (QStringList{QStringLiteral("2610416"), address}));

    const QString text = pdfText(summaryPdf);
    for (const char *expected : {"PEMBERTON, LYDIA CLAIRE", "2610416", "ACUTE PYELONEPHRITIS", "FLANK PAIN", "12 Mabini Street",
                                 "Prepared by: HARPER, ELLEN GRACE"})
        EXPECT_TRUE(text.contains(QLatin1String(expected))) << expected << "\n" << text.toStdString();

    // The earlier stay's paper lists the examinations its summary lists.
    v.tabSSTab1->setTab(frmDischargeViewing::PageClinicalSummary);
    tab.mshflexClin->setRow(int(confinements(tab).indexOf(QStringLiteral("2507318"))) + 1);
    tab.mshflexClin_Click();
    const QString stayPdf = dir.filePath(QStringLiteral("stay.pdf"));
    expectViewer(shown, stayPdf);
    tab.cmdClinicalPrint->click();
    const QString stay = pdfText(stayPdf);
    for (const char *expected : {"2507318", "Xray Examinations", "CHEST PA", "07/03/2025 01:20 PM", "CT-Scan Examinations",
                                 "CT SCAN OF THE HEAD, PLAIN", "Prepared by: HARPER, ELLEN GRACE"})
        EXPECT_TRUE(stay.contains(QLatin1String(expected))) << expected << "\n" << stay.toStdString();
    EXPECT_FALSE(stay.contains(QLatin1String("Ultrasound Examinations"))) << "none was done";
    // An emergency-room visit's summary prints the visit.
    const QString visit = pdfText(visitPdf);
    for (const char *expected : {"PEMBERTON, LYDIA CLAIRE", "2504112B", "ER/OPD", "VOMITING AND LOOSE STOOLS"})
        EXPECT_TRUE(visit.contains(QLatin1String(expected))) << expected << "\n" << visit.toStdString();
    EXPECT_TRUE(script.messages().isEmpty());
}
