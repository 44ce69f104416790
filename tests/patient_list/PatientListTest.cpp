// The station's main window: the patient grid with its columns and colours,
// the search, the reload at every activation, what the hospital code and
// the settings change, the pop-up menus, opening a patient, and leaving.

#include "PatientListFixture.h"

#include "workspace/frmFinal.h"
#include "platform/ui/Controls.h"
#include "startup/frmAccessCode.h"
#include "workspace/frmFinal.h"

#include <QDateTime>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

// Both the expectation tables, where -1 stands for it, and the demo-ward test compare cells with
// this colour; it goes through the same number-to-colour conversion as the coloured states do.
const QColor windowText = ui::colorFromNumber(ui::vbWindowText);

/// The test ward: one patient of each state the list tells apart, in the
/// order of their last names (the order of the list).
const QString billedYesterday = QStringLiteral("2026-12-11 16:00:00");
// The position counts: entry n fills grid row n + 1, so ward[2] (CARTER) is row 3 and ward[10]
// (KING) is row 11. The tests rely on this for their parallel expectation tables, their fixed row
// numbers and the totals of 12, 13 and 14. A new or moved entry changes all of them. It must also
// stay below billedYesterday, because constants of one source file are initialised in the order
// they are written.
const WardPatient ward[] = {
    {.idNum = QStringLiteral("T001"), .lastName = QStringLiteral("AARON")},
    {.idNum = QStringLiteral("T002"), .lastName = QStringLiteral("BAKER"), .billingDate = billedYesterday, .cashBasis = true},
    {.idNum = QStringLiteral("T003"), .lastName = QStringLiteral("CARTER"), .cashBasis = true},
    {.idNum = QStringLiteral("T004"), .lastName = QStringLiteral("DAVIS"), .notice = QStringLiteral("F")},
    {.idNum = QStringLiteral("T005"), .lastName = QStringLiteral("EVANS"), .cashBasis = true, .notice = QStringLiteral("P")},
    {.idNum = QStringLiteral("T006"), .lastName = QStringLiteral("FOSTER"), .billingDate = billedYesterday,
     .notice = QStringLiteral("F")},
    {.idNum = QStringLiteral("T007"), .lastName = QStringLiteral("GRANT"), .cashBasis = true, .expired = true},
    {.idNum = QStringLiteral("T008"), .lastName = QStringLiteral("HAYES"), .billingDate = billedYesterday,
     .noBalanceBilling = true},
    {.idNum = QStringLiteral("T009"), .lastName = QStringLiteral("IRWIN"), .noBalanceBilling = true, .multiDiagnosis = true},
    {.idNum = QStringLiteral("T010"), .lastName = QStringLiteral("JONES"), .billingRow = false},
    {.idNum = QStringLiteral("T011"), .lastName = QStringLiteral("KING"), .pendingRequest = true},
    {.idNum = QStringLiteral("T012"), .lastName = QStringLiteral("LOPEZ"), .notice = QStringLiteral("S")},
};

} // namespace

// Writes the whole ward, opens the window once and then compares the grid with fixed tables:
// captions, widths, and for each row its colour, marker and cash flag. The tables are parallel to
// ward, so a row is judged by its position and not by looking up its patient.
TEST_F(PatientListTest, ColumnsAndColoursOfTheWardsPatients)
{
    // The patients go in before the window opens, because opening it is what reads the list;
    // nothing in this test asks for a second reading.
    for (const WardPatient &patient : ward)
        addPatient(patient);
    frmPatientList &window = openWindow();
    ui::FlexGrid &grid = *window.mshPxList;

    // A blank cash-basis flag (JONES, whose billing row is not written yet)
    // neither stops the colours with an error nor makes the list say there
    // are no patients.
    EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();

    // This is an ASSERT because everything below addresses patients by row number; with another
    // order the later checks would report the wrong patient's colours.
    ASSERT_EQ(admissions(window), (QStringList{QStringLiteral("T001"), QStringLiteral("T002"), QStringLiteral("T003"),
                                               QStringLiteral("T004"), QStringLiteral("T005"), QStringLiteral("T006"),
                                               QStringLiteral("T007"), QStringLiteral("T008"), QStringLiteral("T009"),
                                               QStringLiteral("T010"), QStringLiteral("T011"), QStringLiteral("T012")}));
    EXPECT_TRUE(grid.isEnabled());
    // Columns 0 to 19: the marker in 0, the twelve captioned ones in 1 to 12, and further ones
    // behind them, of which this test reads 13 (cash flag) and 19 (pending flag).
    EXPECT_EQ(grid.Cols(), 20);
    // Starts at grid column 1, since column 0 has no caption to check; hence headers[col - 1]
    // below. The captions are trimmed before the comparison, so padding around them does not
    // matter.
    const QStringList headers{QStringLiteral("ADM. #"),         QStringLiteral("LastName"),
                              QStringLiteral("FirstName"),      QStringLiteral("MiddleName"),
                              QStringLiteral("Admission Date"), QStringLiteral("Discharged Date"),
                              QStringLiteral("Billing Date"),   QStringLiteral("Room ID"),
                              QStringLiteral("Birth Date"),     QStringLiteral("Sex"),
                              QStringLiteral("Hosp. #"),        QStringLiteral("Attending Doctor")};
    for (int col = 1; col <= 12; ++col)
        EXPECT_EQ(grid.TextMatrix(0, col).trimmed(), headers[col - 1]) << col;
    // Unlike the captions, this table starts at column 0, so the index is the column number
    // itself. Columns 13 to 16 are kept at width 1: their text stays readable to the code, as the
    // cash flag check in column 13 shows.
    const int widths[] = {250, 1500, 1700, 1700, 1700, 1800, 1800, 1800, 900, 1100, 500, 850, 2000, 1, 1, 1, 1};
    for (int col = 0; col <= 16; ++col)
        EXPECT_EQ(grid.ColWidth(col), widths[col]) << "column " << col;
    EXPECT_EQ(grid.ColWidth(19), 0) << "the pending flag is read, not shown";
    // No hospital number is given for AARON, so the fixture derives it: "H" plus the admission
    // number without its first character, T001 giving H001.
    EXPECT_EQ(grid.TextMatrix(1, 11), QStringLiteral("H001"));
    // The admission holds only the doctor's code, D0101; the list has to look up the name.
    EXPECT_EQ(grid.TextMatrix(1, 12), QStringLiteral("DR. ASHCROFT, MIRIAM"));
    EXPECT_EQ(grid.TextMatrix(1, 8), QStringLiteral("T01"));

    // One entry for each patient of the ward, in the same order. Where a patient is in two states
    // at once, the entry records which one wins the colour.
    struct Expected
    {
        // Signed, so that -1 lies outside the colour numbers and can mean "not coloured".
        qint64 fore; // -1: the window's text colour
        const char *marker;
        // Kept as text because blank and "0" are different answers: JONES has no billing row and
        // so no flag at all, while AARON has one that says no. The flag is also independent of the
        // colour: EVANS is coloured for discharge and still carries "1". BAKER was written with a
        // cash basis, but the closed account turns the flag to "0".
        const char *cashFlag;
    } expected[] = {
        {-1, "", "0"},             // AARON: nothing to tell
        {0xFF0000, "", "0"},       // BAKER: billed, and so no longer on cash basis
        {0x0000FF, "", "1"},       // CARTER: cash basis
        {0x008000, "", "0"},       // DAVIS: final discharge order sent
        {0x008000, "", "1"},       // EVANS: cash basis, but for discharge first
        {0xFF0000, "", "0"},       // FOSTER: for discharge and billed
        {0xAA00AA, "", "1"},       // GRANT: expired, whatever the cash basis
        {0xFF00FF, "", "0"},       // HAYES: no balance billing, whatever the bill
        {0x000040, "", "0"},       // IRWIN: multi-diagnosis over no balance billing
        {-1, "", ""},              // JONES: no billing row yet
        {-1, "+", "0"},            // KING: a request waits for its department
        {-1, "", "0"},             // LOPEZ: a discharge order only saved
    };
    for (int row = 1; row <= 12; ++row) {
        // Grid row 0 holds the captions, so row 1 belongs to expected[0] and row 12 to
        // expected[11].
        const Expected &e = expected[row - 1];
        const QColor fore = e.fore < 0 ? windowText : color(e.fore);
        // The background only follows the row number: odd rows are 0xFFFFFF, even rows 0xFFFFCC.
        // Row 3 gives 3 % 2 = 1 and so the first, row 4 the second, whatever state the patient is
        // in.
        const QColor back = color(row % 2 ? 0xFFFFFF : 0xFFFFCC);
        // A sample across the row: the first data column, the name, the last captioned column and
        // the zero-width flag column. A state colours the row as a whole, hidden cells included.
        for (const int col : {1, 2, 12, 19}) {
            EXPECT_EQ(grid.CellForeColor(row, col), fore) << grid.TextMatrix(row, 2).toStdString() << " col " << col;
            EXPECT_EQ(grid.CellBackColor(row, col), back) << grid.TextMatrix(row, 2).toStdString() << " col " << col;
        }
        EXPECT_EQ(grid.TextMatrix(row, 0), QString::fromLatin1(e.marker)) << row;
        EXPECT_EQ(grid.TextMatrix(row, 13), QString::fromLatin1(e.cashFlag)) << row;
    }
    // Row 11 is KING, the one patient with a pending request. The "+" has a colour and a font size
    // of its own and does not take them from the row.
    EXPECT_EQ(grid.CellForeColor(11, 0), QColor(Qt::black));
    EXPECT_EQ(grid.CellFontSize(11, 0), 12);

    // Row 1 current, its colour kept by the highlight, and the counter.
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 1);
    // AARON, in row 1, has no state colour, so the highlighted text has to be the plain window
    // colour.
    EXPECT_EQ(grid.ForeColorSel(), windowText);
    EXPECT_EQ(window.lblRecNum->text(), QStringLiteral("1  out of  12"));
    // The cash-basis note belongs to the current row, and AARON is not on cash basis although
    // others in the list are.
    EXPECT_FALSE(window.lblLegend[1]->isVisible());
}

// Moves the pointer without any press: hovering alone has to change the current row, and the
// highlight colour, the counter and the cash-basis note have to follow it.
TEST_F(PatientListTest, TheCurrentRowFollowsThePointerAndShowsTheCashBasisNote)
{
    for (const WardPatient &patient : ward)
        addPatient(patient);
    frmPatientList &window = openWindow();
    ui::FlexGrid &grid = *window.mshPxList;

    // The order alternates between rows with and without a note, so a note left standing from the
    // previous row is caught. Row 2 (BAKER) has a cash-basis remark on record but is billed, so it
    // shows none; row 10 (JONES) has no billing row to take one from; row 7 (GRANT) shows it
    // although its colour is that of an expired patient.
    struct Case
    {
        int row;
        bool note;
    } cases[] = {{3, true}, {2, false}, {10, false}, {7, true}, {1, false}};
    for (const Case &c : cases) {
        hover(grid, c.row, 2);
        EXPECT_EQ(grid.Row(), c.row);
        // The pointer is over column 2, yet the current cell goes to column 1: only the row
        // follows the pointer.
        EXPECT_EQ(grid.Col(), 1);
        EXPECT_EQ(grid.ForeColorSel(), grid.CellForeColor(c.row, 1)) << "the highlighted row keeps its colour";
        EXPECT_EQ(window.lblRecNum->text(), QString::number(c.row) + QStringLiteral("  out of  12"));
        EXPECT_EQ(window.lblLegend[1]->isVisible(), c.note) << c.row;
        if (c.note) {
            // The text is the remark addPatient stored in the billing row, not a caption fixed in
            // the window. It is checked only where the note is visible.
            EXPECT_EQ(window.lblLegend[1]->text(), QStringLiteral("CASH BASIS FOR PHARMACY"));
        }
    }
    // The patient whose billing row is not yet written is a patient: a
    // click on the row says nothing.
    QTest::mouseClick(grid.inputWidget(10), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(10, 3));
    // The click is on column 3 and the pointer was last on row 1, so the row change comes from
    // this click.
    EXPECT_EQ(grid.Row(), 10);
    EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();
}

// An empty list does not shrink to its captions. It keeps one blank row, which is why a search
// without a result gives a single empty admission number and not an empty list.
TEST_F(PatientListTest, AWardWithoutPatientsShowsOneEmptyDisabledRow)
{
    frmPatientList &window = openWindow();
    // The caption row plus the blank one; the row count less one is therefore not the number of
    // patients when the ward is empty.
    EXPECT_EQ(window.mshPxList->Rows(), 2);
    EXPECT_EQ(window.mshPxList->TextMatrix(1, 1), QString());
    EXPECT_FALSE(window.mshPxList->isEnabled());
    // The counter is blanked altogether rather than showing a count of zero.
    EXPECT_EQ(window.lblRecNum->text(), QString());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(PatientListTest, SettingsHideColumnsAndTheMarkerColumn)
{
    // KING is used because he has a pending request: with any patient who has none, the missing
    // "+" below would prove nothing.
    addPatient(ward[10]);
    // One character for each column, starting at column 1. In "0001x1" the fourth character hides
    // column 4, the "x" in fifth place leaves column 5 alone, and the sixth hides column 6.
    setNamedSetting(QStringLiteral("NurseHideColumnsPatientListGrid"), QStringLiteral("0001x1"));
    setNamedSetting(QStringLiteral("NursePendingLegend"), QStringLiteral("0"));
    setNamedSetting(QStringLiteral("NurseEnableNewPrecaution"), QStringLiteral("0"));
    // The settings are held in modStart, so this has to come after they are written and before the
    // window opens and shapes its grid by them.
    modStart::LoadHospitalSettings();
    frmPatientList &window = openWindow();
    ui::FlexGrid &grid = *window.mshPxList;
    // A column hidden by a setting is narrowed to 1, not to 0; only the pending-flag column goes
    // to 0, and that only while the legend entry is on.
    EXPECT_EQ(grid.ColWidth(0), 1);
    EXPECT_EQ(grid.ColWidth(3), 1700);
    EXPECT_EQ(grid.ColWidth(4), 1) << "middle name hidden";
    EXPECT_EQ(grid.ColWidth(5), 1800) << "only a 1 hides";
    EXPECT_EQ(grid.ColWidth(6), 1);
    EXPECT_NE(grid.ColWidth(19), 0) << "without the legend entry the flag column is not hidden";
    EXPECT_EQ(grid.TextMatrix(1, 0), QString()) << "no + without the legend entry";
    EXPECT_FALSE(window.Label1[4]->isVisible());
}

// Goes through the three search boxes, first with real key presses, which pass the boxes' own
// filtering, then with text set directly, which does not. The second way is needed to get an
// apostrophe into the query at all.
TEST_F(PatientListTest, SearchByOneBoxAtATimeWithTheTypedTextAsAValue)
{
    for (const WardPatient &patient : ward)
        addPatient(patient);
    // The thirteenth patient, last by name. The fixture gives him hospital number H013, which the
    // search for H01 below relies on.
    addPatient({.idNum = QStringLiteral("T013"), .lastName = QStringLiteral("O'NEILL")});
    frmPatientList &window = openWindow();
    // Thirteen patients and the caption row.
    ASSERT_EQ(window.mshPxList->Rows(), 14);
    // With all boxes empty there is nothing to search for, so the button waits for the first text.
    EXPECT_FALSE(window.Command1->isEnabled());

    // Typed in small letters, with an apostrophe: capitals, and no apostrophe.
    QLineEdit *lastName = window.txtSearch[0];
    lastName->setFocus();
    QTest::keyClicks(lastName, QStringLiteral("o'n"));
    // Three keys give two characters: the letters are raised to capitals and the apostrophe is
    // dropped as it is typed.
    EXPECT_EQ(lastName->text(), QStringLiteral("ON"));
    EXPECT_TRUE(window.Command1->isEnabled());
    lastName->clear();
    QTest::keyClicks(lastName, QStringLiteral("ba"));
    // Return in the box runs the search, without the button.
    QTest::keyClick(lastName, Qt::Key_Return);
    EXPECT_EQ(admissions(window), QStringList{QStringLiteral("T002")});

    // The hospital-number box empties the last name as it takes the focus.
    QLineEdit *hospNum = window.txtSearch[1];
    hospNum->setFocus();
    // Emptying happens on focus, before anything is typed, so two boxes are not filled at once by
    // typing.
    EXPECT_EQ(lastName->text(), QString());
    QTest::keyClicks(hospNum, QStringLiteral("h01"));
    QTest::keyClick(hospNum, Qt::Key_Return);
    // H01 finds H010 to H013 and leaves out H001 to H009, which begin with H00.
    EXPECT_EQ(admissions(window), (QStringList{QStringLiteral("T010"), QStringLiteral("T011"), QStringLiteral("T012"),
                                               QStringLiteral("T013")}));

    struct Case
    {
        int box;
        QString text;
        // Two different kinds of "nothing": an empty list here means no filter, so all 13 patients
        // are expected, while a list holding one empty string means nobody was found, because the
        // grid then keeps its single blank row.
        QStringList found;
    } cases[] = {
        // A name with an apostrophe, pasted, is found like any other.
        {0, QStringLiteral("O'NEILL"), {QStringLiteral("T013")}},
        // Text that would change a statement built by pasting is just a
        // name nobody has.
        {0, QStringLiteral("X' OR '1'='1"), {QString()}},
        {2, QStringLiteral("T00"), {QStringLiteral("T001"), QStringLiteral("T002"), QStringLiteral("T003"),
                                    QStringLiteral("T004"), QStringLiteral("T005"), QStringLiteral("T006"),
                                    QStringLiteral("T007"), QStringLiteral("T008"), QStringLiteral("T009")}},
        // Blanks in the last-name box are a filter of nothing: everyone.
        {0, QStringLiteral("   "), {}},
    };
    for (const Case &c : cases) {
        // setText does not move the focus, so the boxes do not empty one another here; without
        // this loop the text of the previous case would still take part in the search.
        for (QLineEdit *box : window.txtSearch)
            box->clear();
        window.txtSearch[c.box]->setText(c.text);
        // A disabled button ignores click(), so the case of blanks also shows that blanks enable
        // it: the list held 9 patients from the case before, and 13 can only come from a new
        // reading.
        window.Command1->click();
        if (c.found.isEmpty()) {
            EXPECT_EQ(admissions(window).size(), 13) << c.text.toStdString();
        } else {
            EXPECT_EQ(admissions(window), c.found) << c.text.toStdString();
        }
    }

    // Clear lists everyone again.
    window.txtSearch[0]->setText(QStringLiteral("KING"));
    window.Command1->click();
    // Makes sure the filter is in force first; otherwise the full list after Clear would prove
    // nothing.
    ASSERT_EQ(admissions(window), QStringList{QStringLiteral("T011")});
    window.cmdClear->click();
    EXPECT_EQ(admissions(window).size(), 13);
    EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();
}

// Nothing here presses the search button or calls for a reload. A dialog opens and closes, the
// window becomes active again, and that alone has to read the list with whatever the search boxes
// hold at that moment.
TEST_F(PatientListTest, EveryActivationReadsTheListAgainWithTheSearchAsItStands)
{
    addPatient(ward[0]);
    addPatient(ward[1]);
    frmPatientList &window = openWindow();
    ASSERT_EQ(admissions(window), (QStringList{QStringLiteral("T001"), QStringLiteral("T002")}));

    // A patient admitted while a dialog of the window is open is there when
    // it closes.
    addPatient(ward[2]);
    // The expectation is set before the key press because the dialog is modal: the key press does
    // not return until the dialog has closed and the window has been activated again.
    script.onModal(QStringLiteral("frmAccessCode"));
    QTest::keyClick(window.mshPxList->view(), Qt::Key_F10, Qt::ControlModifier);
    // T003 was added after the first reading, so its presence shows that the list was read again.
    EXPECT_EQ(admissions(window), (QStringList{QStringLiteral("T001"), QStringLiteral("T002"), QStringLiteral("T003")}));

    // A filtered list stays filtered.
    window.txtSearch[0]->setText(QStringLiteral("CAR"));
    // CARSON sorts before CARTER, so the new patient has to appear above T003: the reload also
    // keeps the order by name.
    addPatient({.idNum = QStringLiteral("T020"), .lastName = QStringLiteral("CARSON")});
    script.onModal(QStringLiteral("frmAccessCode"));
    // The same dialog by way of the menu. "CAR" has only been put in the box, not searched for;
    // the activation applies it.
    window.mnuUserRights->trigger();
    EXPECT_EQ(admissions(window), (QStringList{QStringLiteral("T020"), QStringLiteral("T003")}));
    EXPECT_EQ(window.txtSearch[0]->text(), QStringLiteral("CAR"));
}

// Checks what opening leaves behind, one log row, and what it shows: the title, the nurse in the
// status bar and the server label. The label is then tested against the live and test server
// settings in the window that is already open.
TEST_F(PatientListTest, OpeningWritesTheLogInLineAndShowsTheNurseAndTheServer)
{
    frmPatientList &window = openWindow();
    const db::Recordset logs = db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("StationID = 'TST'"));
    // openWindow activates the window by more than one call, and an activation reloads the list;
    // the log-in line must still be written just once.
    ASSERT_EQ(logs.recordCount(), 1);
    EXPECT_EQ(logs.text(QStringLiteral("Remarks")), QStringLiteral("Log In: Version: 2.7.41"));
    EXPECT_EQ(logs.text(QStringLiteral("Idnum")), QStringLiteral("10231"));
    EXPECT_EQ(logs.text(QStringLiteral("UserID")), QStringLiteral("10231"));
    // The name depends on the machine that runs the test, so only its presence can be checked.
    EXPECT_FALSE(logs.text(QStringLiteral("Hostname")).isEmpty());

    // The blank at the end belongs to the title, and the comparison is exact; the same goes for
    // the blanks after "Exit Station" below.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Corvella 2.7.41 - Patient List ( TEST WARD ) "));
    EXPECT_EQ(window.StatusBar1->Panel(1), QStringLiteral("User"));
    EXPECT_EQ(window.StatusBar1->Panel(2), modStart::CurrentUser->employeename());
    EXPECT_EQ(window.Toolbar1->button(QStringLiteral("Exit"))->text(), QStringLiteral("Exit Station    "));
    EXPECT_EQ(window.Toolbar1->button(QStringLiteral("Exit"))->toolTip(), QStringLiteral("Exit Application"));

    // Taken from the session rather than written out, so that the comparison holds wherever the
    // test database is. Until HideServerIP is set, the label shows this name itself.
    const QString server = modStart::CurrentUser->servername();
    EXPECT_EQ(window.lblCS[0]->text(), QStringLiteral("Current Server:"));
    EXPECT_EQ(window.lblCS[1]->text(), server);
    // With no setting that matches, the server is unknown. When it matches both settings, the live
    // one wins. The test label needs a live setting that differs, as in the third case.
    struct Case
    {
        QString live;
        QString test;
        QString shown;
    } cases[] = {
        {QString(), QString(), QStringLiteral("UNKNOWN SERVER")},
        {server, server, QStringLiteral("LIVE SERVER")},
        {QStringLiteral("10.0.0.9"), server, QStringLiteral("TEST SERVER")},
    };
    setNamedSetting(QStringLiteral("HideServerIP"), QStringLiteral("1"));
    for (const Case &c : cases) {
        setNamedSetting(QStringLiteral("LiveServerIP"), c.live);
        setNamedSetting(QStringLiteral("TestServerIP"), c.test);
        modStart::LoadHospitalSettings();
        // The window stays open through all cases; loading the settings only changes what modStart
        // holds, and the activation is what brings it to the label.
        window.Form_Activate();
        EXPECT_EQ(window.lblCS[1]->text(), c.shown);
    }
}

// Each hospital code gets a window of its own. DEMO is the base case, and every other row differs
// from it in one feature, with ZORV changing both the title and the columns of the same panel. The
// window title has to stay the same for all of them.
TEST_F(PatientListTest, TheHospitalCodeAndTheSettingsShapeTheWindow)
{
    struct Case
    {
        QString client;
        QString frameTitle;
        int secondGridCols;
        bool drugConsumption;
        bool doctors;
        QString dropletCaption;
    } cases[] = {
        {QStringLiteral("DEMO"), QStringLiteral("New Admissions"), 6, false, false, QStringLiteral("Droplet Precaution (Blue)")},
        {QStringLiteral("ZORV"), QStringLiteral("MAINTAINED ROOMS"), 9, false, false, QStringLiteral("Droplet Precaution (Blue)")},
        {QStringLiteral("ZQ"), QStringLiteral("New Admissions"), 6, true, false, QStringLiteral("Droplet Precaution (Blue)")},
        {QStringLiteral("GAX"), QStringLiteral("New Admissions"), 6, false, true, QStringLiteral("Droplet Precaution (Blue)")},
        {QStringLiteral("QEL"), QStringLiteral("New Admissions"), 6, false, false, QStringLiteral("Droplet Precaution(Yellow)")},
    };
    for (const Case &c : cases) {
        setHospitalInfo(QStringLiteral("Clientname"), c.client);
        // Has to precede openWindow: the frame title, the columns and the menu items are checked
        // on a freshly opened window with no further activation.
        modStart::LoadHospitalSettings();
        frmPatientList &window = openWindow();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Corvella 2.7.41 - Patient List ( TEST WARD ) "));
        EXPECT_EQ(window.fraNewAdmission->title(), c.frameTitle) << c.client.toStdString();
        EXPECT_EQ(window.mshflexNewAdmission->Cols(), c.secondGridCols) << c.client.toStdString();
        EXPECT_EQ(window.mnuDrugConsumption->isVisible(), c.drugConsumption) << c.client.toStdString();
        EXPECT_EQ(window.mnuDoctors->isVisible(), c.doctors) << c.client.toStdString();
        EXPECT_EQ(window.mnuDropPrecaution->text(), c.dropletCaption) << c.client.toStdString();
        EXPECT_EQ(modStart::OfferExcelExport, false);
        // Closes the window so that the next code is applied to a new one and nothing shaped by
        // this code carries over.
        ui::Forms::unloadAll();
    }
    setHospitalInfo(QStringLiteral("Clientname"), QStringLiteral("BDN"));
    modStart::LoadHospitalSettings();
    openWindow();
    // The counterpart of the false checked for the five codes above: BDN turns it on.
    EXPECT_TRUE(modStart::OfferExcelExport);
}

// Looks at the menus twice, under the demo settings and then with the settings turned round, so
// that each item is checked against its setting and not just for being there.
TEST_F(PatientListTest, MenuItemsFollowTheirSettings)
{
    frmPatientList &window = openWindow();
    // The demo hospital: room status shown, the precaution sub-menus in the
    // fixed style, the legend with every entry.
    EXPECT_TRUE(window.mnuRoomStatus->isVisible());
    EXPECT_FALSE(window.mnuSettings->isVisible());
    EXPECT_FALSE(window.mnuDebug->isVisible());
    // A QMenu reports itself visible only while it is popped up. Whether the sub-menu is offered
    // is a property of its menu action, so that is what is asked here and below.
    EXPECT_TRUE(window.mnuNewPrecaution->menuAction()->isVisible());
    EXPECT_FALSE(window.mnuBuildFilePrecaution->menuAction()->isVisible());
    EXPECT_TRUE(window.mnuPatientProblem->isVisible());
    for (QLabel *entry : window.Label1)
        EXPECT_TRUE(entry->isVisible()) << entry->objectName().toStdString();
    // With expired patients coloured, their entry stands in the cash-basis
    // row and the cash-basis entry below the no-balance-billing one.
    EXPECT_LT(window.Label1[2]->y(), window.Label1[3]->y());
    // The three comparisons together fix one order from top to bottom: 2, 3, 6, 1. The index of a
    // legend label therefore says nothing about its place.
    EXPECT_LT(window.Label1[3]->y(), window.Label1[6]->y());
    EXPECT_LT(window.Label1[6]->y(), window.Label1[1]->y());
    ui::Forms::unloadAll();

    // All are set to "1", but they work in two directions: the two with "Hide" in their key take
    // an item away, the other four bring one in, and ShowMSSReferral brings in two.
    for (const char *key : {"NurseHideRoomStatus", "ShowMSSReferral", "NurseShowCF4", "UseNewNurseMarkUp",
                            "EnableLabResultRelease", "HideProcedureSuppliesRpt"})
        setNamedSetting(QString::fromLatin1(key), QStringLiteral("1"));
    setNamedSetting(QStringLiteral("NurseEnableNewPrecaution"), QStringLiteral("0"));
    setNamedSetting(QStringLiteral("NURSEShowCovidPatients"), QStringLiteral("0"));
    modStart::LoadHospitalSettings();
    // A second reference is needed because the first window has been unloaded.
    frmPatientList &again = openWindow();
    EXPECT_FALSE(again.mnuRoomStatus->isVisible());
    EXPECT_TRUE(again.mnuMSSReferral->isVisible());
    EXPECT_TRUE(again.mnuListMSSReferrals->isVisible());
    EXPECT_TRUE(again.mnuCF4->isVisible());
    EXPECT_TRUE(again.mnuMarkUp->isVisible());
    EXPECT_TRUE(again.mnuListOfPatientLabResultReceived->isVisible());
    EXPECT_FALSE(again.mnuProcedureSupplies->isVisible());
    EXPECT_FALSE(again.mnuNewPrecaution->menuAction()->isVisible());
    // Without the precaution tagging the code-table sub-menu stays, greyed.
    EXPECT_TRUE(again.mnuBuildFilePrecaution->menuAction()->isVisible());
    EXPECT_FALSE(again.mnuBuildFilePrecaution->menuAction()->isEnabled());
    EXPECT_FALSE(again.mnuPatientProblem->isVisible());
    EXPECT_FALSE(again.Label1[5]->isVisible());
}

// Runs the same function by key and by menu, first as a nurse who holds the right and then as one
// who does not. Both ways have to give the same result, so neither can go round the check.
TEST_F(PatientListTest, RoomStatusNeedsItsRightByKeyAsByMenu)
{
    // 10231 holds right 33; 10562 does not.
    frmPatientList &window = openWindow();
    // One expectation for the key and one for the menu item, since each opens the form on its own.
    script.onModal(QStringLiteral("frmRoomStatus")).onModal(QStringLiteral("frmRoomStatus"));
    QTest::keyClick(window.mshPxList->view(), Qt::Key_F4);
    window.mnuRoomStatus->trigger();
    ASSERT_EQ(script.shown().size(), 2);
    for (const ui::ShownDialog &shown : script.shown())
        EXPECT_EQ(shown.formName, QStringLiteral("frmRoomStatus"));
    // Empties the record, so that the count of 2 below covers the refusals only.
    script.clearShown();

    // The nurse changes while the window stays open. The right therefore has to be looked up at
    // each use; an answer kept from the opening would still let the form open.
    logInDirectly(QStringLiteral("10562"), QStringLiteral("918273"));
    const QString refusal = QStringLiteral("Sorry, you don't have access right to this function.");
    // Two message boxes will come, one for each way in, and each needs its answer ready before it
    // appears.
    script.answer(ui::vbOK).answer(ui::vbOK);
    // Sent to a search box and with Shift held, where the first press went to the grid alone: the
    // key works from either control and does not mind Shift.
    QTest::keyClick(window.txtSearch[0], Qt::Key_F4, Qt::ShiftModifier);
    window.mnuRoomStatus->trigger();
    ASSERT_EQ(script.shown().size(), 2);
    for (const ui::ShownDialog &shown : script.shown()) {
        EXPECT_EQ(shown.text, refusal);
        EXPECT_EQ(shown.title, QStringLiteral("Notification"));
        EXPECT_EQ(shown.icon, ui::vbInformation);
    }
}

TEST_F(PatientListTest, ControlKeysOpenTheAdministratorGate)
{
    frmPatientList &window = openWindow();
    // -1 is none of the modes, so the first check fails if the dialog never appears. The three
    // expected values also differ from one another, so one left over from the step before cannot
    // pass.
    qint16 mode = -1;
    // The mode is read inside the handler, while the dialog is open; the cast relies on the form
    // name given here.
    script.onModal(QStringLiteral("frmAccessCode"), [&mode](QDialog &form) { mode = static_cast<frmAccessCode &>(form).Mode; });
    // Shift is held as well and makes no difference; Ctrl with F10 is enough.
    QTest::keyClick(window.mshPxList->view(), Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(mode, 1) << "the station control panel";
    script.onModal(QStringLiteral("frmAccessCode"), [&mode](QDialog &form) { mode = static_cast<frmAccessCode &>(form).Mode; });
    window.mnuUserRights->trigger();
    EXPECT_EQ(mode, 0) << "the user-rights editor";
    // The database debugger is the support staff's: Ctrl+F9 asks for the
    // same administrator code.
    script.onModal(QStringLiteral("frmAccessCode"), [&mode](QDialog &form) { mode = static_cast<frmAccessCode &>(form).Mode; });
    QTest::keyClick(window.mshPxList->view(), Qt::Key_F9, Qt::ControlModifier);
    EXPECT_EQ(mode, 2) << "the database debugger";
    // F10 and F9 alone open nothing.
    QTest::keyClick(window.mshPxList->view(), Qt::Key_F10);
    QTest::keyClick(window.mshPxList->view(), Qt::Key_F9);
    // The record has not been cleared since the start, so this covers the whole test: the three
    // dialogs above and nothing from the two plain keys.
    EXPECT_EQ(script.shown().size(), 3);
}

// Which menu a right-click brings up depends on the hospital code, and in one combination a
// message takes its place. Each case sets the code and the notice setting anew and opens a new
// window.
TEST_F(PatientListTest, RightClickPopsUpTheHospitalsMenuForTheRowUnderThePointer)
{
    for (int i = 0; i < 4; ++i)
        addPatient(ward[i]);
    // Only T003 has a transfer pending, which is row 3; row 2 serves as the patient without one.
    db.insert(QStringLiteral("STATION..tbRoomTransferRequest"),
              QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("T003")}, {QStringLiteral("RecordStatus"), QStringLiteral("P")}});
    // The message needs three things together. With the setting off, row 3 gets the menu; with it
    // on, row 2 gets the menu, having no request; on and row 3 gives the message. ZQ and TRELM get
    // their own menus in that same situation, so the message does not apply to them.
    struct Case
    {
        QString client;
        bool disableNotice;
        int row;
        QString menu; // empty: the pending-transfer message instead
    } cases[] = {
        {QStringLiteral("DEMO"), false, 3, QStringLiteral("mnuPerPatient")},
        {QStringLiteral("DEMO"), true, 2, QStringLiteral("mnuPerPatient")},
        {QStringLiteral("DEMO"), true, 3, QString()},
        {QStringLiteral("ZQ"), true, 3, QStringLiteral("mnuReportsPerPatient")},
        {QStringLiteral("TRELM"), true, 3, QStringLiteral("mnuTRELM")},
    };
    for (const Case &c : cases) {
        setHospitalInfo(QStringLiteral("Clientname"), c.client);
        setNamedSetting(QStringLiteral("DisableRoomTransferNotice"), c.disableNotice ? QStringLiteral("1") : QStringLiteral("0"));
        modStart::LoadHospitalSettings();
        frmPatientList &window = openWindow();
        script.clearShown();
        // A message box and a menu are answered by different calls, so the script has to know
        // beforehand which one will come. No item is named for the menu, as the test is only about
        // which one pops up.
        if (c.menu.isEmpty())
            script.answer(ui::vbOK);
        else
            script.chooseMenu(QString());
        rightClick(*window.mshPxList, c.row, 3);
        // The pointer was not moved there first, so the right-click itself has to make the row
        // current; the menu then acts on the patient under the pointer.
        EXPECT_EQ(window.mshPxList->Row(), c.row);
        ASSERT_EQ(script.shown().size(), 1) << c.client.toStdString();
        if (c.menu.isEmpty()) {
            EXPECT_EQ(script.shown()[0].text, QStringLiteral("Patient has a pending request for room transfer.\r\n\r\n"
                                                             "Please call Admitting department to process or cancel it."));
        } else {
            EXPECT_EQ(script.shown()[0].formName, c.menu) << c.client.toStdString();
        }
        // A right-click on the column captions pops up nothing.
        rightClick(*window.mshPxList, 0, 3);
        // Still the one entry of the click before, so the click on the captions added none.
        EXPECT_EQ(script.shown().size(), 1);
        ui::Forms::unloadAll();
    }
}

// Opens patients by double-click and by Enter and notes which one the workspace received. It ends
// with a press on the captions, after which Enter must open nothing.
TEST_F(PatientListTest, DoubleClickOrEnterOpensTheRowsPatientButNotAfterAPressOnTheHeader)
{
    for (int i = 0; i < 4; ++i)
        addPatient(ward[i]);
    QStringList opened;
    // Runs while the workspace is open. It notes the admission and hospital number the workspace
    // was given, such as "T003/H003".
    auto openedWorkspace = [&opened](QDialog &form) {
        auto &workspace = static_cast<frmFinal &>(form);
        opened << workspace.txtId->text() + QLatin1Char('/') + workspace.txtPno->text();
        // The workspace is shown modally, so it has to be closed here for the double-click or the
        // key press in the test to return.
        ui::unload<frmFinal>();
    };
    frmPatientList &window = openWindow();
    ui::FlexGrid &grid = *window.mshPxList;

    {
        // Hides the fixture's script inside this block, so that each opening has an expectation of
        // its own.
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmFinal"), openedWorkspace);
        // The helper sends a full press and release before the double-click, as a real mouse
        // would. The press matters: the window remembers whether the last one was on the captions.
        pressAndDoubleClick(grid, 3, 2);
    }
    EXPECT_EQ(opened, QStringList{QStringLiteral("T003/H003")});
    {
        // The list reloaded when the workspace closed; the nurse goes on
        // from the row she had opened.
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmFinal"), openedWorkspace);
        grid.setRow(3);
        // From row 3 the key goes to row 4, so Enter has to open DAVIS (T004) and not the patient
        // opened before.
        QTest::keyClick(grid.view(), Qt::Key_Down);
        QTest::keyClick(grid.view(), Qt::Key_Return);
    }
    EXPECT_EQ(opened.last(), QStringLiteral("T004/H004"));

    const QPoint header = grid.cellPoint(0, 2);
    QTest::mousePress(grid.inputWidget(0), Qt::LeftButton, Qt::NoModifier, header);
    // The press on caption row 0 sets this, and the Enter that follows is ignored because of it,
    // although a patient row is still current.
    EXPECT_TRUE(window.ClickOnHeader());
    QTest::keyClick(grid.view(), Qt::Key_Return);
    // The same two as before: no workspace was opened by that Enter.
    EXPECT_EQ(opened.size(), 2);
}

// Leaving closes the patient list in every case. Whether an open workspace stays is decided by
// modStart::StationSelected alone, so the menu and the toolbar button must agree.
TEST_F(PatientListTest, ExitStationLeavesTheWorkspaceToTheStartUpsChoice)
{
    struct Case
    {
        bool stationSelected;
        bool toolbar;
        bool workspaceStays;
    } cases[] = {{true, false, true}, {false, false, false}, {false, true, false}};
    for (const Case &c : cases) {
        modStart::StationSelected = c.stationSelected;
        frmPatientList &window = openWindow();
        // Loads the workspace without showing it, so there is something that leaving can either
        // keep or close.
        ui::form<frmFinal>();
        if (c.toolbar)
            window.Toolbar1->button(QStringLiteral("Exit"))->trigger();
        else
            window.mnuExit->trigger();
        // Qt deletes objects marked for later deletion only when control returns to the event
        // loop, which does not happen within a test body. Without this call the list could still
        // count as loaded below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmPatientList::loaded(), nullptr);
        EXPECT_EQ(ui::isLoaded<frmFinal>(), c.workspaceStays);
        // In the first case the workspace is still there and would otherwise be carried into the
        // next.
        ui::Forms::unloadAll();
    }
}

// Checks the demo data rather than the window: over the two wards together, every colour of the
// list and the pending marker have to occur at least once.
TEST_F(PatientListTest, DemoWardsShowEveryStateOfTheLegend)
{
    // Collected over both wards and checked after the loop, so neither ward needs to show every
    // state by itself. Plain RGB values are stored so that colours compare by what is seen.
    QSet<QRgb> colours;
    bool pendingMark = false;
    for (const auto &[id, name] : {std::pair{QStringLiteral("3MW"), QStringLiteral("MEDICAL WARD - 3RD FLOOR")},
                                   std::pair{QStringLiteral("4SW"), QStringLiteral("SURGICAL WARD - 4TH FLOOR")}}) {
        // The station has to be set first, since the window reads the list for the current station
        // as it opens.
        useStation(id, name);
        frmPatientList &window = openWindow();
        ui::FlexGrid &grid = *window.mshPxList;
        // One row less for the captions, so at least 18 patients in each ward.
        EXPECT_GE(grid.Rows() - 1, 18) << id.toStdString();
        for (int row = 1; row < grid.Rows(); ++row) {
            colours.insert(grid.CellForeColor(row, 2).rgb());
            pendingMark = pendingMark || grid.TextMatrix(row, 0) == QLatin1String("+");
        }
        // Admitted a few hours before the demo database was built. The demo's
        // other admissions carry fixed dates, so on some days one of them is
        // newer still: the test asks that the patient is listed, newest first,
        // rather than which row the wall clock puts on top.
        const ui::FlexGrid &admissions = *window.mshflexNewAdmission;
        const QString newest = id == QLatin1String("3MW") ? QStringLiteral("2610601") : QStringLiteral("2610604");
        bool listed = false;
        for (int row = 1; row < admissions.Rows(); ++row) {
            listed = listed || admissions.TextMatrix(row, 1) == newest;
            // Row 1 has no row above it to compare with. Equal admission times are allowed.
            if (row > 1) {
                EXPECT_GE(admissions.TextMatrix(row - 1, 4), admissions.TextMatrix(row, 4)) << row;
            }
        }
        EXPECT_TRUE(listed) << id.toStdString();
        EXPECT_EQ(window.mshflexNewAdmission->TextMatrix(0, 3), QStringLiteral("Patient"));
        ui::Forms::unloadAll();
    }
    for (const qint64 state : {0xFF0000, 0x0000FF, 0x008000, 0xAA00AA, 0xFF00FF, 0x000040})
        EXPECT_TRUE(colours.contains(color(state).rgb())) << std::hex << state;
    EXPECT_TRUE(colours.contains(windowText.rgb()));
    EXPECT_TRUE(pendingMark);
    EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();
}

// Counts the statements that one reload sends. The number has to stay the same however many
// patients there are: a single query for each of the 12 rows would already add 12 to it.
TEST_F(PatientListTest, AReloadIsOneStatementForTheListAndOneForEachRowFact)
{
    for (const WardPatient &patient : ward)
        addPatient(patient);
    frmPatientList &window = openWindow();
    struct Case
    {
        const char *covid;
        // The same 4 with the setting on and off: turning it on must not cost a statement of its
        // own.
        quint64 statements;
    } cases[] = {{"1", 4}, {"0", 4}}; // the list, the New Admissions, the row flags (multi-diagnosis with them), precaution colours
    for (const Case &c : cases) {
        setNamedSetting(QStringLiteral("NURSEShowCovidPatients"), QString::fromLatin1(c.covid));
        modStart::LoadHospitalSettings();
        // Taken after the settings have been loaded, so that their statements, and those of
        // opening the window, stay out of the count.
        const quint64 before = db.connection().statementCount();
        window.LoadPatientList();
        EXPECT_EQ(db.connection().statementCount() - before, c.statements) << c.covid;
        // The captions and 12 patients: a low count does not pass if the list was not filled.
        EXPECT_EQ(window.mshPxList->Rows(), 13);
    }
}

// The New Admissions panel shows the last 24 hours as of each reading of the
// list, not of her log-in: over a long shift an admission that has grown
// older than a day leaves it and one admitted since comes in, at the list's
// own reading, without a read of its own.
TEST_F(PatientListTest, TheNewAdmissionsMoveWithTheClockAtEachReadingOfTheList)
{
    // Written in the same form as the fixture's admission dates, because the database column is
    // compared with such text.
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    addPatient({.idNum = QStringLiteral("T0001"), .lastName = QStringLiteral("OLDER")});
    addPatient({.idNum = QStringLiteral("T0002"), .lastName = QStringLiteral("NEWER")});
    // addPatient gives both the same fixed admission date, so T0001 is moved to the present and
    // T0002 left as it is.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = ? WHERE IDNum = 'T0001'"), {now});
    frmPatientList &window = openWindow();
    // Blank cells are passed over, so a panel with only its empty row gives an empty list here,
    // unlike admissions() for the main grid.
    const auto listed = [&] {
        QStringList ids;
        for (int row = 1; row < window.mshflexNewAdmission->Rows(); ++row)
            if (!window.mshflexNewAdmission->TextMatrix(row, 1).isEmpty())
                ids << window.mshflexNewAdmission->TextMatrix(row, 1);
        return ids;
    };
    ASSERT_EQ(listed(), QStringList{QStringLiteral("T0001")});
    // A day on: T0001 was admitted more than 24 hours ago, T0002 just now.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = '2026-12-01 08:00:00' WHERE IDNum = 'T0001'"));
    // The passing of a day is played by changing the dates, not the clock. The moment taken at the
    // start serves again; it is only moments old and well within the 24 hours.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AdmDate = ? WHERE IDNum = 'T0002'"), {now});
    // Called directly, without an activation, so that the change in the panel can only come from
    // the reading of the list.
    window.LoadPatientList();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("T0002")});
    ui::Forms::unloadAll();
}
