/*
 * Exercises the clinical summary tab against the test database: patient details and confinements
 * are loaded, a grid row is chosen, and the text written to the rich text box is compared line by
 * line. Each test starts from the fixture's patient or gives the tab another one with setPatient,
 * then calls LoadConfinements before it touches the grid, because the summary is written for the
 * grid's current row. The tests share the tab, the database and the script that records message
 * boxes. They also cover the empty list, a failed read, and a page long enough to scroll.
 */
#include "records/RecordsFixture.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichTextBox.h"
#include "records/ClinicalSummaryTab.h"
#include "support/FaultAtStatement.h"

#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>
#include <QPushButton>

namespace {

// The tab is a member, so it is already constructed when the constructor body sets the hospital's
// name and address. The heading expected below therefore depends on the tab reading both later
// than its own construction.
class ClinicalSummaryTest : public RecordsTest
{
protected:
    ClinicalSummaryTest()
    {
        modStart::CompanyName = QStringLiteral("San Rafael General Hospital");
        modStart::CompanyAddress = QStringLiteral("12 Mabini Street");
        tab.setPatient(patient);
    }

    ClinicalSummaryTab tab;
};

TEST_F(ClinicalSummaryTest, HeadingCentringAndPadding)
{
    // The expected values are (80 - length) / 2 with halves rounded to the even number: length 21
    // gives 29.5 and so 30, length 23 gives 28.5 and so 28. Plain integer division would fail on
    // 21 and 17, and rounding halves up would fail on 23, 27 and 15.
    const std::pair<int, int> centring[] = {{21, 30}, {23, 28}, {20, 30}, {22, 29}, {27, 26}, {0, 40}, {15, 32}, {17, 32}};
    for (const auto &[length, spaces] : centring)
        EXPECT_EQ(ClinicalSummaryTab::centringSpaces(length), spaces) << length;
    struct Case
    {
        const char *value;
        int width;
        const char *padded;
    };
    // Padding trims the value first, then fills it with blanks to the width. A value longer than
    // the width is kept whole, so a long surname pushes the columns after it to the right rather
    // than losing letters.
    const Case cases[] = {{"DRUMMOND", 15, "DRUMMOND       "},
                          {" IAN ", 15, "IAN            "},
                          {"VILLANUEVA-DELACRUZ", 15, "VILLANUEVA-DELACRUZ"},
                          {"ABCDEFGHIJKLMNO", 15, "ABCDEFGHIJKLMNO"},
                          {"", 10, "          "}};
    for (const Case &c : cases)
        EXPECT_EQ(ClinicalSummaryTab::padded(QLatin1String(c.value), c.width), QLatin1String(c.padded)) << c.value;
}

TEST_F(ClinicalSummaryTest, SummaryOfAConfinementLineByLine)
{
    // The admission's existing stock cards go first, so that the two rows inserted next are its
    // only medicines and their places under the heading are known.
    db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE IDNum = '2610439'"));
    db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
              QList<QVariantMap>{{{QStringLiteral("RefNum"), QStringLiteral("CS1")},
                                  {QStringLiteral("ItemID"), QStringLiteral("PH-PARA5")},
                                  {QStringLiteral("IDNum"), QStringLiteral("2610439")},
                                  // Six tablets issued: stock going out of the pharmacy.
                                  {QStringLiteral("Quantity"), -6},
                                  {QStringLiteral("TransDate"), QStringLiteral("2026-12-10 08:00:00")}},
                                 {{QStringLiteral("RefNum"), QStringLiteral("CS2")},
                                  {QStringLiteral("ItemID"), QStringLiteral("PH-PARA5")},
                                  {QStringLiteral("IDNum"), QStringLiteral("2610439")},
                                  {QStringLiteral("Quantity"), QVariant()},
                                  {QStringLiteral("TransDate"), QStringLiteral("2026-12-11 08:00:00")}}});
    // The workspace works on another admission; the summary leaves it so.
    ASSERT_TRUE(modStart::PatientSearch->ValidateAdmission(QStringLiteral("2610439")));
    tab.LoadConfinements();
    EXPECT_EQ(tab.lblClinHEad[13]->text(), QStringLiteral("LOCAL"));
    EXPECT_EQ(tab.lblClinHEad[14]->text(), QStringLiteral("PROTESTANT"));
    EXPECT_EQ(tab.lblClinHEad[12]->text(), QStringLiteral("BRIDGEWATER"));
    EXPECT_EQ(tab.lblClinHEad[16]->text(), QStringLiteral("MORAG DRUMMOND"));
    EXPECT_EQ(tab.lblClinHEad[17]->text(), QStringLiteral("ANGUS DRUMMOND"));
    EXPECT_EQ(tab.lblClinHEad[18]->text(), QStringLiteral("FIONA DRUMMOND"));
    // A list without confinements also has two rows, the header and a blank one, so this only
    // makes row 1 readable. The admission number in the next check is what proves a confinement
    // was loaded.
    ASSERT_GE(tab.mshflexClin->Rows(), 2);
    EXPECT_EQ(tab.mshflexClin->TextMatrix(1, 1), QStringLiteral("2610439"));
    EXPECT_EQ(tab.mshflexClin->TextMatrix(1, 2), QStringLiteral("11/23/2026 12:36 PM"));
    EXPECT_EQ(tab.mshflexClin->TextMatrix(1, 4), QStringLiteral("409"));
    tab.mshflexClin->setRow(1);
    tab.mshflexClin_Click();
    EXPECT_TRUE(tab.cmdClinicalPrint->isEnabled());
    EXPECT_EQ(tab.SelectedConfinementID, QStringLiteral("2610439"));

    // Moves the workspace to a different admission between choosing the row and writing the
    // summary. A summary that switched the shared PatientSearch to its own admission and left it
    // there would be caught two lines down.
    modStart::PatientSearch->ValidateAdmission(QStringLiteral("2610462"));
    tab.mshflexClin_DblClick();
    EXPECT_EQ(modStart::PatientSearch->Admission().IDNumber(), QStringLiteral("2610462"));
    EXPECT_TRUE(script.messages().isEmpty());

    const QStringList lines = tab.rtbClinical->toPlainText().split(u'\n');
    ASSERT_GE(lines.size(), 25);
    EXPECT_EQ(lines[0], QString());
    // The name has 27 letters, and (80 - 27) / 2 = 26.5 rounds to the even 26. The address below
    // has 16, which gives 32.
    EXPECT_EQ(lines[1], QString(26, u' ') + QStringLiteral("San Rafael General Hospital"));
    EXPECT_EQ(lines[2], QString(32, u' ') + QStringLiteral("12 Mabini Street") + QString(62, u' ') + QStringLiteral("Clinical Summary"));
    // Only the start and the end of this line are compared; the age between them is left open. The
    // surname fills 15 places and one blank follows it before the next label.
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Lastname   : DRUMMOND        Age         : ")));
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral(" Admission Number : 2610439")));
    EXPECT_EQ(lines[5], QStringLiteral("Firstname  : ALASTAIR        Sex         : Male       Hospital Number  : 00334801"));
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("Middlename : IAN             Civil Status: ")));
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(" Room/Ward Number : 409")));
    EXPECT_EQ(lines[7], QStringLiteral("Birthdate  : 04/14/1978"));
    EXPECT_EQ(lines[8], QString(57, u'_'));
    EXPECT_EQ(lines[10], QStringLiteral("Date Admitted        :     11/23/2026"));
    // With no discharge date the label and its five trailing blanks are still written, so the
    // lines below keep their numbers.
    EXPECT_EQ(lines[11], QStringLiteral("Date Discharged      :     "));
    EXPECT_EQ(lines[14], QStringLiteral("Admitting Diagnosis  :     RENAL CALCULUS, RIGHT URETER"));
    EXPECT_EQ(lines[15], QStringLiteral("Chief Complaints     :     COLICKY FLANK PAIN"));
    // indexOf gives -1 when the heading is absent, and the assertion after it stops the test
    // before that value is used as an index.
    const int medications = int(lines.indexOf(QStringLiteral("Medications :")));
    ASSERT_GT(medications, 0);
    const QString heading = QString(7, u' ') + ClinicalSummaryTab::padded(QStringLiteral("Rx Date"), 14) + QString(3, u' ') +
                            ClinicalSummaryTab::padded(QStringLiteral("Brand Name"), 45) + QString(5, u' ') +
                            ClinicalSummaryTab::padded(QStringLiteral("Dosage"), 25) + QString(5, u' ') + QStringLiteral("Qty  ");
    EXPECT_EQ(lines[medications + 1], heading);
    // The brand name starts at column 17, after 14 for the date and 3 blanks. It is taken from the
    // line itself, so the test checks its place and its filling to 45 but not which name it is.
    const QString drug = ClinicalSummaryTab::padded(lines[medications + 2].mid(17, 45), 45);
    EXPECT_EQ(lines[medications + 2], QStringLiteral("12/10/2026    ") + QString(3, u' ') + drug + QString(5, u' ') + QString(25, u' ') +
                                          QString(5, u' ') + QStringLiteral("6    ") + QString(2, u' '));
    // A medicine whose quantity was never entered is written, its quantity empty.
    EXPECT_TRUE(lines[medications + 3].startsWith(QStringLiteral("12/11/2026")));
    // The blanks are the gap of 5, the empty dosage of 25, another gap of 5, the empty quantity of
    // 5 and the closing 2. A missing quantity printed as 0 would break this ending.
    EXPECT_TRUE(lines[medications + 3].endsWith(QString(5 + 25 + 5 + 5 + 2, u' ')));
    const int ultrasound = int(lines.indexOf(QStringLiteral("Ultrasound Examinations :")));
    ASSERT_GT(ultrasound, medications);
    EXPECT_EQ(lines[ultrasound + 1], QString(10, u' ') + QStringLiteral("KIDNEYS, URETERS AND BLADDER ULTRASOUND 12/10/2026 10:15 AM"));
    EXPECT_FALSE(lines.contains(QStringLiteral("Xray Examinations :")));
}

TEST_F(ClinicalSummaryTest, ALongSummaryScrolledToItsEndShowsItsLastMedicineAndASecondSummaryReplacesTheFirst)
{
    db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvStockcard WHERE IDNum = '2610439'"));
    QList<QVariantMap> issued;
    // One issue a day from January 1, with the quantity growing by one, makes each line unique.
    // The last, day 149, falls on 05/30/2026 with quantity 150.
    for (int day = 0; day < 150; ++day)
        issued.append({{QStringLiteral("RefNum"), QStringLiteral("LS%1").arg(day)},
                       {QStringLiteral("ItemID"), QStringLiteral("PH-PARA5")},
                       {QStringLiteral("IDNum"), QStringLiteral("2610439")},
                       {QStringLiteral("Quantity"), -(1 + day)},
                       {QStringLiteral("TransDate"), QDateTime(QDate(2026, 1, 1).addDays(day), QTime(8, 0))}});
    db.insert(QStringLiteral("INVENTORY..tbInvStockcard"), issued);
    tab.resize(1300, 600);
    // The tab has to be shown for the text box to get a real viewport and scroll range, which the
    // checks on visible lines rely on.
    tab.show();
    tab.LoadConfinements();
    // Row 0 is the header, so the search starts at 1. If the admission is not listed, row ends
    // equal to Rows() and the assertion fails before a wrong row is chosen.
    int row = 1;
    while (row < tab.mshflexClin->Rows() && tab.mshflexClin->TextMatrix(row, 1) != QLatin1String("2610439"))
        ++row;
    ASSERT_LT(row, tab.mshflexClin->Rows());
    tab.mshflexClin->setRow(row);
    tab.cmdClinical[0]->click();
    // Written twice, as a nurse who clicks View again: the page shows one
    // summary, not two.
    tab.cmdClinical[0]->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(script.messages().isEmpty());
    const QString text = tab.rtbClinical->toPlainText();
    EXPECT_EQ(text.count(QStringLiteral("Medications :")), 1);
    EXPECT_EQ(text.count(QStringLiteral("Clinical Summary")), 1);

    // At first the page shows its head; scrolled to its end, the last
    // medicine issued.
    const auto lineAt = [&](int y) { return tab.rtbClinical->cursorForPosition(QPoint(5, y)).block().text(); };
    // The summary's first line is empty and the hospital's name is on the second, so either may
    // lie five pixels from the top.
    EXPECT_TRUE(lineAt(5).trimmed().isEmpty() || lineAt(5).contains(QStringLiteral("San Rafael")));
    QScrollBar *bar = tab.rtbClinical->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const int bottom = tab.rtbClinical->viewport()->height() - 1;
    QStringList shown;
    // Other sections can follow the medicines, so the last medicine need not be on the bottom
    // line. The lowest 200 pixels are probed every 4; reading one line several times does no harm,
    // since a single match is enough.
    for (int y = bottom; y > bottom - 200 && y > 0; y -= 4)
        shown << lineAt(y);
    const QString last = QStringLiteral("05/30/2026");
    EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [&](const QString &line) {
        // The quantity fills 5 places and 2 blanks close the line, which leaves four blanks after
        // 150.
        return line.startsWith(last) && line.contains(QStringLiteral("150    "));
    })) << shown.join(u'|').toStdString();
}

TEST_F(ClinicalSummaryTest, AnEmergencyVisitReadsFromTheVisit)
{
    // The patient in work is on admission 2610447, but the row wanted is the emergency visit
    // 2600878B. The summary has to follow the chosen row and not the patient's current admission.
    PatientInWork fenwick = patient;
    fenwick.IdNum = QStringLiteral("2610447");
    fenwick.HospNum = QStringLiteral("00192316");
    fenwick.AdmissionDate = QDateTime(QDate(2026, 11, 23), QTime(13, 15));
    tab.setPatient(fenwick);
    tab.LoadConfinements();
    int row = 1;
    while (row < tab.mshflexClin->Rows() && tab.mshflexClin->TextMatrix(row, 1) != QLatin1String("2600878B"))
        ++row;
    ASSERT_LT(row, tab.mshflexClin->Rows());
    tab.mshflexClin->setRow(row);
    tab.cmdClinical[0]->click();
    EXPECT_TRUE(script.messages().isEmpty());
    const QStringList lines = tab.rtbClinical->toPlainText().split(u'\n');
    ASSERT_GE(lines.size(), 17);
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("Lastname   : FENWICK         Age         : 55 "))) << lines[4].toStdString();
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral(" Admission Number : 2600878B")));
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(" Room/Ward Number : ER/OPD")));
    EXPECT_EQ(lines[10], QStringLiteral("Date Admitted        :     11/23/2026"));
    EXPECT_EQ(lines[11], QStringLiteral("Date Discharged      :     11/23/2026"));
    // Requires some physician after the label without fixing the name, whereas the two lines after
    // it must stay empty for a visit.
    EXPECT_NE(lines[12], QStringLiteral("Attending Physician  :     "));
    EXPECT_EQ(lines[13], QStringLiteral("Admitting Doctor     :     "));
    EXPECT_EQ(lines[14], QStringLiteral("Admitting Diagnosis  :     "));
    EXPECT_EQ(lines[15], QStringLiteral("Chief Complaints     :     SUDDEN ABDOMINAL PAIN"));
    EXPECT_EQ(tab.ProgressBarMeter->value(), 100);
}

TEST_F(ClinicalSummaryTest, APatientWithoutConfinements)
{
    PatientInWork nobody = patient;
    nobody.HospNum = QStringLiteral("NOBODY");
    tab.setPatient(nobody);
    tab.LoadConfinements();
    // The empty list keeps one blank row under its header, so the row count alone does not tell it
    // from a single confinement. The disabled grid and button do.
    EXPECT_EQ(tab.mshflexClin->Rows(), 2);
    EXPECT_EQ(tab.mshflexClin->TextMatrix(0, 2).trimmed(), QStringLiteral("Admission Date/Time"));
    EXPECT_FALSE(tab.mshflexClin->isEnabled());
    EXPECT_FALSE(tab.cmdClinical[0]->isEnabled());
}

// Confinements the database did not give are not "no confinements": the
// empty list says why, once for the load, and the patient's details that
// were read still show.
TEST_F(ClinicalSummaryTest, ConfinementsNotReadAreToldOnce)
{
    {
        // The fault lives only inside this block, and met() confirms that the load ran into it
        // twice. One message for two failures is what shows that the nurse is told once.
        testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("'ER/OPD'"), db::FaultKind::LockTimeout, 2);
        script.answerAsNurse({});
        tab.LoadConfinements();
        EXPECT_EQ(fault.met(), 2);
    }
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("The database is busy"))) << script.messages()[0].toStdString();
    // The grid and the button end up as they do for a patient without confinements, so the message
    // is what tells the two cases apart.
    EXPECT_FALSE(tab.mshflexClin->isEnabled());
    EXPECT_FALSE(tab.cmdClinical[0]->isEnabled());
}

} // namespace
