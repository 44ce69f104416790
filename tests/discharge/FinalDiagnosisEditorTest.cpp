// "Edit Final Diagnosis" as the nurse uses it from the discharge menu: the
// admission's stored diagnoses with their operations and tags, the posted
// operations added below, the entry of ICD codes, the case-rate tags and
// their totals, and the save of the coded diagnoses, the ICD/RVS pairs and
// the final-diagnosis text, all or nothing.

#include "discharge/DischargeFixture.h"
#include "support/CutText.h"
#include "support/FaultAtStatement.h"
#include "support/OpeningFaults.h"
#include "support/StandInDatabase.h"

#include "components/ICDCodeSearch.h"
#include "discharge/CaseRateTag.h"
#include "discharge/DiagnosisGrid.h"
#include "discharge/frmEditDiagnosis.h"
#include "lookups/CaseRateLookups.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <functional>

namespace finalDiagnosisEditorTest {

using caseRateTag::Tag;
using Grid = dischargeOrder::DiagnosisGrid;

// These colour numbers hold blue in the high byte and red in the low one, the order of a Windows
// COLORREF. Style sheets write #rrggbb the other way round, so the red frame further down is
// looked for as #ff0000.
constexpr qint64 kBlue = 0xFF0000;
constexpr qint64 kRed = 0x0000FF;

// Each test drives the real form through its own handlers and then reads the tables back with SQL,
// so grid and stored rows are checked apart. The helpers come in pairs: storeCodes and
// storeTaggedAdmission fill the tables before openEditor, enter and rightClick act inside it, and
// storedDiagnoses, storedPairs and finalDiagnoses read the result.
class FinalDiagnosisEditorTest : public DischargeTest
{
public:
    FinalDiagnosisEditorTest()
    {
        // The settings are globals that outlive a test, and some tests change them without putting
        // them back. GoogleTest builds a new fixture for each test, so setting them here gives
        // each one the same start.
        modStart::DOrderCaseRate = true;
        modStart::UseICDNurseDischarge = true;
        modStart::isClearFinalDiag = false;
        modStart::ClientName.clear();
        modStart::ICDSearch = std::make_shared<ICDCodeSearch>();
        modStart::ICDSearch->setActiveConnection(&db.connection());
        // The save updates this notice and does not insert it, and finalDiagnoses joins on it.
        // Without the row that query would give an empty list, and comparisons before and after
        // would hold for nothing.
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{"IDNum", kIdNum}, {"FinalDiagnosis", "COMMUNITY ACQUIRED PNEUMONIA"}});
    }
    // The search was handed the address of this fixture's connection. A derived destructor runs
    // before the base's, so the global lets go of the search while the base fixture still stands.
    ~FinalDiagnosisEditorTest() override { modStart::ICDSearch.reset(); }

    /// Opens the editor for the patient; `inside` runs while it is shown.
    /// Answers whether the form closed itself.
    bool openEditor(const std::function<void(frmEditDiagnosis &)> &inside)
    {
        frmEditDiagnosis &editor = ui::form<frmEditDiagnosis>();
        editor.setPatient(patient());
        bool shown = false;
        bool closedItself = false;
        // showModal does not return until the form is closed, so what is to happen inside must be
        // handed to the script beforehand. The patient is set earlier still, because the opening
        // reads that admission.
        script.onModal(QStringLiteral("frmEditDiagnosis"), [&](QDialog &form) {
            const QPointer<QDialog> alive(&form);
            shown = true;
            inside(static_cast<frmEditDiagnosis &>(form));
            putAway(alive);
            closedItself = !form.isVisible();
        });
        ui::showModal(editor);
        // If the form never came up, the checks inside would not run at all and the test would
        // pass empty.
        EXPECT_TRUE(shown);
        return closedItself;
    }

    // An empty rvs means a diagnosis without an operation, an empty caseType one without a tag;
    // "1" is the first case rate and "2" the second. ICDDescription is not filled in here.
    void storeCodes(const QString &icd, const QString &rvs, const QString &caseType)
    {
        db.insert(QStringLiteral("STATION..tbPxICDRVS"),
                  QVariantMap{{"IDNUM", kIdNum}, {"ICD", icd}, {"RVS", rvs}, {"CASETYPE", caseType}});
    }

    /// Clicks an ICD cell and enters a text in the box with Enter.
    static void enter(frmEditDiagnosis &editor, int row, const QString &text)
    {
        // The click handler works on the current cell, so row and column come first, and the text
        // goes in only once the box is open. setText bypasses the keyboard: the filtering of typed
        // characters is not exercised here, and tests of it send real keys instead.
        editor.mshflxICD->setRow(row);
        editor.mshflxICD->setCol(Grid::kICD);
        editor.mshflxICD_Click();
        editor.txtDiagEntry->setText(text);
        int key = Qt::Key_Return;
        editor.txtDiagEntry_KeyDown(key, 0);
    }

    /// A right-click on a row's description.
    static void rightClick(frmEditDiagnosis &editor, int row)
    {
        // The events go to the widget that takes input for this row, at a point inside the
        // description cell. Both press and release are sent, as a hand would give them.
        const QPoint at = editor.mshflxICD->cellPoint(row, Grid::kDescription);
        QTest::mousePress(editor.mshflxICD->inputWidget(row), Qt::RightButton, Qt::NoModifier, at);
        QTest::mouseRelease(editor.mshflxICD->inputWidget(row), Qt::RightButton, Qt::NoModifier, at);
    }

    // Reads the columns from kICD to kProfessionalFee, both included: code, operation,
    // description, unit value, case rate, hospital fee, professional fee. It relies on these
    // columns being neighbours in that order; a column put between them shifts all the expected
    // lists.
    static QStringList cells(const ui::FlexGrid &grid, int row)
    {
        QStringList texts;
        for (int c = Grid::kICD; c <= Grid::kProfessionalFee; ++c)
            texts << grid.TextMatrix(row, c);
        return texts;
    }

    static Tag tag(const frmEditDiagnosis &editor, int row) { return caseRateTag::tagOf(*editor.mshflxICD, row); }

    /// The rows of a table of the admission, as "a|b|c" texts.
    QStringList rows(const QString &sql)
    {
        // The statement must have exactly one placeholder, which takes the admission number. A
        // NULL and an empty text both come out empty, so "E11.9||" stands for a code with neither
        // operation nor tag, whichever way it is stored.
        const db::Recordset r = db.connection().query(sql, {kIdNum});
        QStringList out;
        for (int i = 0; i < r.recordCount(); ++i) {
            QStringList fields;
            for (int f = 0; f < r.fieldCount(); ++f)
                fields << r.value(i, f).toString();
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }

    // A row reads as code, position and primary flag, for example "J18.9|1|Y".
    QStringList storedDiagnoses()
    {
        return rows(QStringLiteral("SELECT DIAGNOSISID, ORDERNUMBER, PRIMARYDIAGNOSIS FROM PATIENT_DATA..TBPATIENTDIAGNOSIS "
                                   "WHERE IDNUM = ? ORDER BY ORDERNUMBER"));
    }
    // Sorting by SQLite's rowid gives the order of insertion, which after a save is the order in
    // which the save wrote the pairs.
    QStringList storedPairs()
    {
        return rows(QStringLiteral("SELECT ICD, RVS, CASETYPE FROM STATION..tbPxICDRVS WHERE IDNUM = ? ORDER BY rowid"));
    }
    // Both copies of the text come back as one row, "history|notice". The join is an inner one: if
    // either record is missing the list is empty.
    QStringList finalDiagnoses()
    {
        return rows(QStringLiteral("SELECT h.FinalDiagnosis, n.FinalDiagnosis FROM PATIENT_DATA..tbPatientHistory h "
                                   "JOIN STATION..tbNurseDischargeNotice n ON n.IDNum = h.IDNum WHERE h.IDNum = ?"));
    }

    /// Row 1 pneumonia tagged first; row 2 the appendicitis with its posted
    /// appendectomy, tagged second; row 3 diabetes (no second case rate);
    /// row 4 a ureteral stone (no case rate); row 5 the posted
    /// cholecystectomy.
    void storeTaggedAdmission()
    {
        // OR001 is the appendectomy, 44950, and OR002 the cholecystectomy, 47562. Only 44950 has a
        // stored pair, so the opening puts it on the appendicitis and leaves 47562 for a row of
        // its own. The tagged rows then total 10,500 + 8,400 = 18,900 hospital and 4,500 + 3,600 =
        // 8,100 professional.
        postOperation(QStringLiteral("OR0009001"), QStringLiteral("OR001"), QStringLiteral("2026-12-09 07:45:00"));
        postOperation(QStringLiteral("OR0009002"), QStringLiteral("OR002"), QStringLiteral("2026-12-09 09:00:00"));
        storeDiagnoses({"J18.9", "K35.80", "E11.9", "N20.1"});
        storeCodes("J18.9", "", "1");
        storeCodes("K35.80", "44950", "2");
    }
};

// Follows one opening through the merge of three sources: stored diagnoses give the rows, stored
// pairs give operations and tags as long as the operation is still posted, and posted operations
// without a pair go below.
TEST_F(FinalDiagnosisEditorTest, OpensOnTheStoredDiagnosesTheirOperationsAndTagsWithThePostedOperationsBelow)
{
    postOperation(QStringLiteral("OR0009001"), QStringLiteral("OR001"), QStringLiteral("2026-12-09 07:45:00"));
    postOperation(QStringLiteral("OR0009002"), QStringLiteral("OR002"), QStringLiteral("2026-12-09 09:00:00"));
    storeDiagnoses({"J18.9", "K35.80", "E11.9"});
    storeCodes("J18.9", "", "1");
    storeCodes("K35.80", "44950", "2");
    // Diabetes was once paired with a delivery that is not posted: neither
    // the pairing nor its tag comes back.
    storeCodes("E11.9", "59514", "1");
    openEditor([](frmEditDiagnosis &editor) {
        const ui::FlexGrid &grid = *editor.mshflxICD;
        EXPECT_TRUE(editor.frmNewOR->isVisible());
        EXPECT_FALSE(editor.lblWithOperation->isVisible());
        EXPECT_EQ(editor.flxRVS->Rows(), 3);
        // Row 0 is the heading, so ten rows leave nine to fill, matching the nine search buttons
        // checked at the end.
        EXPECT_EQ(grid.Rows(), 10);

        // The description column repeats the case rate's wording because no operation sits on this
        // row. The shares are whole here, 10,500 + 4,500 = 15,000.
        EXPECT_EQ(cells(grid, 1), (QStringList{"J18.9", "", "PNEUMONIA, MODERATE RISK", "", "PNEUMONIA, MODERATE RISK",
                                               "10,500", "4,500"}));
        EXPECT_EQ(tag(editor, 1), Tag::First);
        EXPECT_EQ(ui::colorToNumber(grid.CellBackColor(1, Grid::kICD)), caseRateTag::kFirstColor);
        // The case rate's text is blue when one was found and red when the code has none.
        EXPECT_EQ(ui::colorToNumber(grid.CellForeColor(1, Grid::kCaseRate)), kBlue);
        // The appendectomy on its diagnosis, at the second case rate's shares.
        EXPECT_EQ(cells(grid, 2), (QStringList{"K35.80", "44950", "APPENDECTOMY", "90", "APPENDECTOMY", "8,400", "3,600"}));
        EXPECT_EQ(tag(editor, 2), Tag::Second);
        // The pairing with 59514 was dropped together with its tag, but the diagnosis keeps its
        // own case rate: amounts are shown on an untagged row too, they are just not totalled.
        EXPECT_EQ(cells(grid, 3), (QStringList{"E11.9", "", "TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS", "",
                                               "TYPE 2 DIABETES MELLITUS", "6,300", "2,700"}));
        EXPECT_EQ(tag(editor, 3), Tag::None);
        // The cholecystectomy is added with its description, unit value and
        // the amounts posted.
        EXPECT_EQ(cells(grid, 4), (QStringList{"", "47562", "LAPAROSCOPIC CHOLECYSTECTOMY", "120",
                                               "LAPAROSCOPIC CHOLECYSTECTOMY", "21,400", "9,600"}));
        // The list ends after the cholecystectomy: the appendectomy, already on row 2, is not
        // added a second time.
        EXPECT_TRUE(grid.TextMatrix(5, Grid::kRVS).isEmpty());

        // Only tagged rows count: 10,500 + 8,400 = 18,900. The 6,300 of the diabetes and the
        // 21,400 of the cholecystectomy stay out.
        EXPECT_EQ(editor.lblHF->text(), QStringLiteral("18,900"));
        EXPECT_EQ(editor.lblPF->text(), QStringLiteral("8,100"));
        // An ASSERT, because the next line indexes the ninth button; a shorter list must stop the
        // checks here and not read past its end.
        ASSERT_EQ(editor.cmdICDSearch.size(), 9u);
        EXPECT_TRUE(editor.cmdICDSearch[8]->isVisible());
    });
}

TEST_F(FinalDiagnosisEditorTest, WithoutStoredDiagnosesThePostedOperationsFillTheRowsFromTheFirst)
{
    modStart::isClearFinalDiag = true;
    postOperation(QStringLiteral("OR0009001"), QStringLiteral("OR001"), QStringLiteral("2026-12-09 07:45:00"));
    openEditor([](frmEditDiagnosis &editor) {
        // One operation fills one row, yet the grid keeps its nine rows for entry.
        EXPECT_EQ(editor.mshflxICD->Rows(), 10);
        EXPECT_EQ(cells(*editor.mshflxICD, 1),
                  (QStringList{"", "44950", "APPENDECTOMY", "90", "APPENDECTOMY", "16,800", "7,200"}));
        // Nothing is tagged, and the total is then an empty text, not "0". The amounts on row 1
        // are whole, 16,800 + 7,200, where the second case rate would give half, 8,400 + 3,600.
        EXPECT_TRUE(editor.lblHF->text().isEmpty());
        // Red is looked for while isClearFinalDiag is on, the setting under which a save without
        // any code is refused.
        EXPECT_TRUE(editor.fraICD->styleSheet().contains(QStringLiteral("#ff0000")));
    });
    // Without the settings neither the operations nor the grid show.
    modStart::DOrderCaseRate = false;
    // The operation is still posted, so an empty row 1 in this second opening comes from the
    // settings alone. It also shows that they are read anew when the form opens.
    modStart::UseICDNurseDischarge = false;
    openEditor([](frmEditDiagnosis &editor) {
        EXPECT_FALSE(editor.frmNewOR->isVisible());
        EXPECT_FALSE(editor.fraICD->isVisible());
        EXPECT_TRUE(editor.mshflxICD->TextMatrix(1, Grid::kRVS).isEmpty());
    });
}

TEST_F(FinalDiagnosisEditorTest, EnteringACode)
{
    // One entry into a freshly opened editor: stored and posted set up the admission, typed goes
    // into the ICD cell of row, and check looks at the form while it is still open.
    struct Case
    {
        const char *name;
        QStringList stored;
        // When set, the appendectomy is posted, and with no stored diagnosis it takes row 1.
        bool posted;
        int row;
        QString typed;
        /// The message box the entry shows; empty: none.
        QString message;
        std::function<void(frmEditDiagnosis &)> check;
    };
    // The cases run from refusals to accepted codes to growth of the grid. The duplicate case
    // types e11.9 into row 4 while row 1 holds E11.9: the comparison ignores letter case, and the
    // code is refused wherever the other row lies.
    const Case cases[] = {
        {"two characters", {}, false, 1, "J1", "Please enter at least three characters for the keyword.",
         [](frmEditDiagnosis &editor) { EXPECT_TRUE(editor.mshflxICD->TextMatrix(1, Grid::kICD).isEmpty()); }},
        {"a text the search does not settle", {}, false, 1, "ZZZ99", {},
         [](frmEditDiagnosis &editor) {
             // An unsettled search writes nothing to the cell and leaves the box open with its
             // text, so the nurse can correct it without typing it again.
             EXPECT_TRUE(editor.mshflxICD->TextMatrix(1, Grid::kICD).isEmpty());
             EXPECT_EQ(editor.txtDiagEntry->text(), QStringLiteral("ZZZ99"));
             EXPECT_TRUE(editor.txtDiagEntry->isVisible());
         }},
        {"a code another row holds, in other letters", {"E11.9", "N20.1"}, false, 4, "e11.9",
         "TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS diagnosis is already selected. Please double-check the code.",
         [](frmEditDiagnosis &editor) { EXPECT_TRUE(editor.mshflxICD->TextMatrix(4, Grid::kICD).isEmpty()); }},
        {"a code with a case rate", {}, false, 1, "e11.9", {},
         [](frmEditDiagnosis &editor) {
             // The code is written as the table has it, E11.9, not as it was typed.
             EXPECT_EQ(cells(*editor.mshflxICD, 1), (QStringList{"E11.9", "", "TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS",
                                                                 "", "TYPE 2 DIABETES MELLITUS", "6,300", "2,700"}));
             EXPECT_EQ(ui::colorToNumber(editor.mshflxICD->CellForeColor(1, Grid::kCaseRate)), kBlue);
             EXPECT_FALSE(editor.txtDiagEntry->isVisible());
             // An accepted code closes the box and moves the current cell on to the description; a
             // refused one leaves the box where it is.
             EXPECT_EQ(editor.mshflxICD->Col(), Grid::kDescription);
         }},
        {"a code without case rate", {}, false, 1, "N40.0", {},
         [](frmEditDiagnosis &editor) {
             // A code without a case rate is still accepted. Its fee cells stay empty, not zero.
             EXPECT_EQ(cells(*editor.mshflxICD, 1),
                       (QStringList{"N40.0", "", "BENIGN PROSTATIC HYPERPLASIA WITHOUT LOWER URINARY TRACT SYMPTOMS", "",
                                    "No case rate.", "", ""}));
             EXPECT_EQ(ui::colorToNumber(editor.mshflxICD->CellForeColor(1, Grid::kCaseRate)), kRed);
         }},
        {"an operation row keeps its operation", {}, true, 1, "K35.80", {},
         [](frmEditDiagnosis &editor) {
             // Only the ICD cell is filled. Description, unit value and amounts remain those of
             // the appendectomy, where a plain row would take the diagnosis's own.
             EXPECT_EQ(cells(*editor.mshflxICD, 1),
                       (QStringList{"K35.80", "44950", "APPENDECTOMY", "90", "APPENDECTOMY", "16,800", "7,200"}));
         }},
        {"the last row gets an empty row below", {}, false, 9, "N20.1", {},
         [](frmEditDiagnosis &editor) {
             // Row 9 is the last of ten, counting the heading, so filling it makes an eleventh
             // row.
             EXPECT_EQ(editor.mshflxICD->TextMatrix(9, Grid::kICD), QStringLiteral("N20.1"));
             EXPECT_EQ(editor.mshflxICD->Rows(), 11);
         }},
        {"a row past the ninth stays", {"T01", "T02", "T03", "T04", "T05", "T06", "T07", "T08", "T09", "T10", "T11"},
         false, 10, "N20.1", {},
         [](frmEditDiagnosis &editor) {
             // Eleven stored codes and the heading make twelve rows. Row 10 is not the last, so no
             // row is added, and T11 below it must not move or be overwritten.
             EXPECT_EQ(editor.mshflxICD->Rows(), 12);
             EXPECT_EQ(editor.mshflxICD->TextMatrix(10, Grid::kICD), QStringLiteral("N20.1"));
             EXPECT_EQ(editor.mshflxICD->TextMatrix(11, Grid::kICD), QStringLiteral("T11"));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one database. Without these deletes a case would open on the codes and
        // the posted operation of the one before it.
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..TBPATIENTDIAGNOSIS"));
        db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = ?"), {kIdNum});
        storeDiagnoses(c.stored);
        if (c.posted)
            postOperation(QStringLiteral("OR0009001"), QStringLiteral("OR001"), QStringLiteral("2026-12-09 07:45:00"));
        openEditor([&](frmEditDiagnosis &editor) {
            // The opening may have shown messages of its own; clearing them lets the list below
            // hold just what the entry caused.
            script.clearShown();
            // A modal form or message box blocks inside enter, so whatever is expected has to be
            // queued before the entry is made.
            if (c.typed == QLatin1String("ZZZ99"))
                script.onModal(QStringLiteral("frmICDCodeSearch"));
            if (!c.message.isEmpty())
                script.answer(ui::vbOK);
            if (c.row == 10) {
                // The stored code is typed away first.
                editor.mshflxICD->setRow(c.row);
                editor.mshflxICD->setCol(Grid::kICD);
                editor.mshflxICD_Click();
                // A single Backspace empties the whole cell, not just the last character of T10.
                // It must be a real key, since enter would only replace the box's text.
                QTest::keyClick(editor.txtDiagEntry, Qt::Key_Backspace);
                ASSERT_TRUE(editor.mshflxICD->TextMatrix(c.row, Grid::kICD).isEmpty());
            }
            enter(editor, c.row, c.typed);
            EXPECT_EQ(script.messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
            c.check(editor);
        });
        // A scripted answer left over means that an expected dialog never appeared.
        EXPECT_EQ(script.pending(), 0);
    }
}

// A long description entered on the ward's 1366x768 screens moves nothing:
// the editor opened as wide as the screen lets it, so Save and Close stay
// where the nurse's pointer found them; the fees and the operation date stay
// whole in view, the search buttons beside the rows, the window on the screen.
TEST_F(FinalDiagnosisEditorTest, OnALaptopALongDescriptionLeavesEveryColumnWholeInView)
{
    storeDiagnoses({"J18.9", "N20.1"});
    storeCodes("J18.9", "", "1");
    openEditor([](frmEditDiagnosis &editor) {
        // This has to hold before the entry, otherwise a text cut off later could not be put down
        // to the long description. The width and button positions that serve as the baseline are
        // taken after this call.
        ASSERT_TRUE(testsupport::cutTextsOnALaptop(editor).isEmpty());
        const int laidOut = editor.mshflxICD->width();
        const auto buttonsAt = [&editor] {
            // Screen coordinates are compared, not positions within the parent, so a window that
            // moved or grew leftwards would be noticed as well.
            return std::pair{editor.Command1[0]->mapToGlobal(QPoint()), editor.Command1[1]->mapToGlobal(QPoint())};
        };
        const auto opened = buttonsAt();
        enter(editor, 3, QStringLiteral("N40.0"));
        // Qt posts layout requests instead of running them at once; without this the measurements
        // could come before a widening took effect.
        QCoreApplication::processEvents();
        EXPECT_EQ(buttonsAt(), opened) << "Save and Close stay where they were";
        EXPECT_EQ(editor.mshflxICD->width(), laidOut) << "nothing widened";
        const QStringList cut = testsupport::cutTextsOnALaptop(editor);
        const ui::FlexGrid &grid = *editor.mshflxICD;
        // Makes sure the long text really is in the grid; an empty list of cut texts would prove
        // nothing without it.
        ASSERT_EQ(grid.TextMatrix(3, Grid::kDescription),
                  QStringLiteral("BENIGN PROSTATIC HYPERPLASIA WITHOUT LOWER URINARY TRACT SYMPTOMS"));
        EXPECT_EQ(cut, QStringList{});
        // Nothing lies past the grid's right edge.
        const QTableView &view = *grid.view();
        // A maximum of zero means that the columns fit the viewport and there is nothing to scroll
        // to.
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(view.columnViewportPosition(Grid::kOperationDate) + view.columnWidth(Grid::kOperationDate),
                  view.viewport()->width());
        EXPECT_LE(editor.frameGeometry().width(), testsupport::laptopScreen.width());
        // A button's x counts from its parent, so the grid's right edge is converted into the
        // frame's coordinates first. mapTo requires the frame to be an ancestor of the grid.
        const int gridRight = grid.mapTo(editor.fraICD, QPoint(grid.width(), 0)).x();
        for (const QPushButton *button : editor.cmdICDSearch)
            EXPECT_GE(button->x(), gridRight);
    });
}

TEST_F(FinalDiagnosisEditorTest, TaggingFromTheRowMenu)
{
    // One right-click on a freshly opened editor. A case has either a menu item, or a message, or
    // both when the chosen tag is refused.
    struct Case
    {
        const char *name;
        int row;
        /// The menu item chosen; none: the click ends in a message.
        const char *item;
        QString message;
        // Compared only when a message is expected; the zero in the other cases is not looked at.
        int icon;
        std::function<void(frmEditDiagnosis &)> check;
    };
    const Case cases[] = {
        {"first moves the tag, the second stays", 3, "mnuCase1", {}, 0,
         [](frmEditDiagnosis &editor) {
             // A tag belongs to one row at a time, so giving it to row 3 takes it from row 1.
             EXPECT_EQ(tag(editor, 3), Tag::First);
             EXPECT_EQ(tag(editor, 1), Tag::None);
             EXPECT_EQ(tag(editor, 2), Tag::Second);
             EXPECT_EQ(editor.mshflxICD->TextMatrix(1, Grid::kHospitalFee), QStringLiteral("10,500"));
             // Row 3 as first and row 2 as second: 6,300 + 8,400 = 14,700 hospital and 2,700 +
             // 3,600 = 6,300 professional. Row 1 still shows its 10,500, which no longer counts.
             EXPECT_EQ(editor.lblHF->text(), QStringLiteral("14,700"));
             EXPECT_EQ(editor.lblPF->text(), QStringLiteral("6,300"));
         }},
        {"a refused second changes no row", 3, "mnuCase2",
         "Case rate TYPE 2 DIABETES MELLITUS is not allowed for PHIC Case 2.\r\nThis won't be included in PHIC computation.",
         ui::vbCritical,
         [](frmEditDiagnosis &editor) {
             // The refusal has to come before the old tag is taken away; otherwise row 2 would
             // lose its second case rate to a row that cannot have it.
             EXPECT_EQ(tag(editor, 1), Tag::First);
             EXPECT_EQ(tag(editor, 2), Tag::Second);
             EXPECT_EQ(tag(editor, 3), Tag::None);
             // The posted cholecystectomy keeps the amounts posted.
             EXPECT_EQ(editor.mshflxICD->TextMatrix(5, Grid::kHospitalFee), QStringLiteral("21,400"));
             EXPECT_EQ(editor.lblHF->text(), QStringLiteral("18,900"));
         }},
        {"second moves to the first row, at its discounted shares", 1, "mnuCase2", {}, 0,
         [](frmEditDiagnosis &editor) {
             EXPECT_EQ(tag(editor, 1), Tag::Second);
             // Row 1 trades its first tag for the second, and row 2 loses its own. Row 2 goes back
             // from the halved 8,400 to the whole 16,800, and the totals count row 1 alone.
             EXPECT_EQ(tag(editor, 2), Tag::None);
             EXPECT_EQ(editor.mshflxICD->TextMatrix(1, Grid::kHospitalFee), QStringLiteral("15,000"));
             EXPECT_EQ(editor.mshflxICD->TextMatrix(2, Grid::kHospitalFee), QStringLiteral("16,800"));
             // Any tagging that reaches an operation row gives it its package's shares.
             EXPECT_EQ(editor.mshflxICD->TextMatrix(5, Grid::kHospitalFee), QStringLiteral("21,400"));
             EXPECT_EQ(editor.lblHF->text(), QStringLiteral("15,000"));
             EXPECT_EQ(editor.lblPF->text(), QStringLiteral("15,000"));
         }},
        {"untag", 1, "mnuUntag", {}, 0,
         [](frmEditDiagnosis &editor) {
             EXPECT_EQ(tag(editor, 1), Tag::None);
             EXPECT_EQ(ui::colorToNumber(editor.mshflxICD->CellBackColor(1, Grid::kICD)), caseRateTag::kUntaggedColor);
             // Just the 8,400 of row 2 remains: the second case rate is not promoted to first when
             // the first is removed, so its amount stays halved.
             EXPECT_EQ(editor.lblHF->text(), QStringLiteral("8,400"));
         }},
        {"a row without case rate", 4, nullptr, "Selected final diagnosis has no corresponding case rate.",
         ui::vbInformation, [](frmEditDiagnosis &editor) { EXPECT_EQ(tag(editor, 4), Tag::None); }},
        {"an empty row", 7, nullptr, "Invalid selection. Please select final diagnosis.", ui::vbInformation,
         [](frmEditDiagnosis &editor) { EXPECT_EQ(editor.lblHF->text(), QStringLiteral("18,900")); }},
    };
    // Stored once for all the cases: none of them saves, so each opening reads the original tags
    // again whatever the case before changed on the grid.
    storeTaggedAdmission();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        openEditor([&](frmEditDiagnosis &editor) {
            script.clearShown();
            if (c.item)
                script.chooseMenu(QLatin1String(c.item));
            if (!c.message.isEmpty())
                script.answer(ui::vbOK);
            rightClick(editor, c.row);
            if (!c.message.isEmpty()) {
                // back() on an empty list is undefined, so the check stops here if no message
                // came.
                ASSERT_FALSE(script.shown().isEmpty());
                EXPECT_EQ(script.messages(), QStringList{c.message});
                EXPECT_EQ(script.shown().back().icon, c.icon);
                EXPECT_EQ(script.shown().back().title, QStringLiteral("Notification"));
            }
            c.check(editor);
        });
        EXPECT_EQ(script.pending(), 0);
    }
}

TEST_F(FinalDiagnosisEditorTest, TheMenuOffersUntagOnlyOnATaggedRowAndAnEntryKeepsTheTotalsTrue)
{
    storeTaggedAdmission();
    openEditor([&](frmEditDiagnosis &editor) {
        QMenu *menu = editor.diagnoses().mnuPop();
        // Reads the visibility of the actions after the menu has closed; it stays as the last
        // right-click set it until the next one.
        const auto offered = [menu] {
            QStringList items;
            for (QAction *action : menu->actions()) {
                if (action->isVisible())
                    items << action->objectName();
            }
            return items;
        };
        script.chooseMenu(QString());
        rightClick(editor, 1);
        EXPECT_EQ(offered(), (QStringList{"mnuCase1", "mnuCase2", "mnuUntag"}));
        script.chooseMenu(QString());
        rightClick(editor, 3);
        // Row 3 has a case rate, so both case items are offered, even though the second is refused
        // for diabetes once chosen. The menu does not check the choice in advance.
        EXPECT_EQ(offered(), (QStringList{"mnuCase1", "mnuCase2"}));

        // The same code entered again untags its row: the totals follow.
        enter(editor, 1, QStringLiteral("J18.9"));
        // An entry resets its row even when the code is the same, leaving only the 8,400 of row 2
        // in the total.
        EXPECT_EQ(tag(editor, 1), Tag::None);
        EXPECT_EQ(editor.lblHF->text(), QStringLiteral("8,400"));
        // Typing over the second-case diagnosis keeps its operation and tag.
        editor.mshflxICD->setRow(2);
        editor.mshflxICD->setCol(Grid::kICD);
        editor.mshflxICD_Click();
        QTest::keyClick(editor.txtDiagEntry, Qt::Key_Backspace);
        EXPECT_TRUE(editor.mshflxICD->TextMatrix(2, Grid::kICD).isEmpty());
        // Unlike a completed entry, clearing the code touches the ICD cell alone, so the operation
        // and its tag survive while the nurse is still typing.
        EXPECT_EQ(editor.mshflxICD->TextMatrix(2, Grid::kRVS), QStringLiteral("44950"));
        EXPECT_EQ(tag(editor, 2), Tag::Second);
        // A typed apostrophe never reaches the box; letters come in capitals.
        editor.txtDiagEntry->clear();
        // Sent as single keys because the filter works on typing: of the four keys, k becomes K,
        // the apostrophe is dropped, and 35 passes.
        QTest::keyClicks(editor.txtDiagEntry, QStringLiteral("k'35"));
        EXPECT_EQ(editor.txtDiagEntry->text(), QStringLiteral("K35"));
    });
}

TEST_F(FinalDiagnosisEditorTest, SavingStoresTheCodesThePairsWithTheirTagsAndTheFinalDiagnosis)
{
    // A description with an apostrophe goes into the final diagnosis as it is.
    db.insert(QStringLiteral("BUILD_FILE..tbICDDiagMain"),
              QVariantMap{{"Code", "W54.0"}, {"Description", "BITTEN BY DOG, OWNER'S HOME"}});
    storeTaggedAdmission();
    // The description the nurse settled on the order stays with its code.
    db.exec(QStringLiteral("UPDATE STATION..tbPxICDRVS SET ICDDescription = 'PNEUMONIA, HIGH RISK' WHERE ICD = 'J18.9'"));
    const bool closed = openEditor([&](frmEditDiagnosis &editor) {
        // W54.0 takes the place of N20.1 on row 4, so the save has a replaced code to write as
        // well as unchanged ones.
        enter(editor, 4, QStringLiteral("W54.0"));
        // The answers are queued in the order they are needed, first the Yes to the question, then
        // the nurse's signature. The click below runs through both before it returns.
        script.answer(ui::vbYes);
        signAs(kNurse);
        editor.Command1[0]->click();
        EXPECT_EQ(script.messages().first(),
                  QStringLiteral("You are about to save the final diagnosis of the patient. Continue saving?"));
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(signings(), 1);
    // Positions are numbered by row and the first alone is primary. The cholecystectomy has no ICD
    // code, so it makes no diagnosis.
    EXPECT_EQ(storedDiagnoses(), (QStringList{"J18.9|1|Y", "K35.80|2|N", "E11.9|3|N", "W54.0|4|N"}));
    // An operation without a diagnosis is stored as a pair with an empty code, and untagged rows
    // get an empty case type.
    EXPECT_EQ(storedPairs(), (QStringList{"J18.9||1", "K35.80|44950|2", "E11.9||", "W54.0||", "|47562|"}));
    // The save deletes the pairs and writes them again, so a description settled earlier survives
    // only if it is carried through the editor.
    EXPECT_EQ(rows(QStringLiteral("SELECT ICD, ICDDescription FROM STATION..tbPxICDRVS WHERE IDNUM = ? AND ICD = 'J18.9'")),
              QStringList{"J18.9|PNEUMONIA, HIGH RISK"});
    // The text joins the diagnosis descriptions in row order with "; ". Row 2 gives the
    // appendicitis even though its grid cell shows the appendectomy, and the operation on row 5
    // adds nothing.
    const QString text = QStringLiteral("PNEUMONIA, HIGH RISK; UNSPECIFIED ACUTE APPENDICITIS; "
                                        "TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS; BITTEN BY DOG, OWNER'S HOME");
    EXPECT_EQ(finalDiagnoses(), QStringList{text + QLatin1Char('|') + text});
}

TEST_F(FinalDiagnosisEditorTest, ASaveThatIsRefusedOrFailsWritesNothing)
{
    // A failed write reaches the nurse through the program's error boundary.
    modStart::InstallErrorReporter();
    storeTaggedAdmission();
    // Taken before the first attempt, so each later comparison is with the admission as first
    // stored and not with what an earlier attempt left.
    const QStringList diagnoses = storedDiagnoses();
    const QStringList pairs = storedPairs();
    const QStringList finals = finalDiagnoses();
    const auto unchanged = [&] {
        EXPECT_EQ(storedDiagnoses(), diagnoses);
        EXPECT_EQ(storedPairs(), pairs);
        EXPECT_EQ(finalDiagnoses(), finals);
    };

    // A code no longer known below the first: every code is checked.
    openEditor([&](frmEditDiagnosis &editor) {
        // Set directly on the line, because an entry through the box would not let an unknown code
        // into the row.
        editor.diagnoses().set(3, &dischargeOrder::DiagnosisLine::icd, QStringLiteral("X99.9"));
        script.answer(ui::vbOK);
        editor.Command1[0]->click();
        EXPECT_EQ(script.messages().last(), QStringLiteral("X99.9 is an invalid ICD. Please double-check the code."));
        EXPECT_TRUE(editor.isVisible());
    });
    unchanged();

    // No code left while the hospital requires a final diagnosis.
    modStart::isClearFinalDiag = true;
    openEditor([&](frmEditDiagnosis &editor) {
        // Rows 1 to 4 are the stored diagnoses. Row 5 keeps the posted cholecystectomy, so an
        // operation alone does not count as a final diagnosis.
        for (int r = 1; r <= 4; ++r)
            editor.diagnoses().set(r, &dischargeOrder::DiagnosisLine::icd, QString());
        script.clearShown();
        script.answer(ui::vbOK);
        editor.Command1[0]->click();
        // A single message shows that the refusal comes before the question whether to save.
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown().front().text,
                  QStringLiteral("Patient's final diagnosis must be entered before discharging patient."));
        EXPECT_EQ(script.shown().front().icon, ui::vbCritical);
    });
    // Put back within the test, since the openings below are to run without this requirement.
    modStart::isClearFinalDiag = false;
    unchanged();

    // The validation abandoned, answered Yes: the question again; then No.
    openEditor([&](frmEditDiagnosis &editor) {
        // The queue follows the dialogue: Yes to saving, the signature abandoned, Yes to the
        // second question, which leads back to the first, and No to that one.
        script.clearShown();
        script.answer(ui::vbYes);
        signAs({});
        script.answer(ui::vbYes);
        script.answer(ui::vbNo);
        editor.Command1[0]->click();
        EXPECT_EQ(script.messages().size(), 3);
        EXPECT_EQ(script.messages().at(1),
                  QStringLiteral("You have entered invalid user information. Selected transaction(s) will not be saved. \r\n"
                                 "Are you sure you want to Send Final Discharge Order to the Billing department?"));
        EXPECT_EQ(script.messages().at(2), script.messages().at(0));
        // Signed once, abandoned; the question again ends it.
        EXPECT_EQ(signings(), 1);
    });
    unchanged();

    // A statement failing in its turn (after the deletes, the last)
    // leaves everything as it was, and the form open.
    const char *const failing[][2] = {
        {"STATION.tbPxICDRVS", "INSERT"},
        {"PATIENT_DATA.tbPatientHistory", "UPDATE"},
        {"STATION.tbNurseDischargeNotice", "UPDATE"},
    };
    // Each target lies further along in the save than the deletes, so by the time it fails there
    // is work to undo.
    for (const auto &fail : failing) {
        SCOPED_TRACE(fail[0]);
        // RAISE(ABORT) undoes only the failing statement and leaves the transaction open, so the
        // earlier deletes come back only if the save itself rolls back. The names go to SQLite
        // untranslated: in quotes, "STATION.tbPxICDRVS" is one table name with a dot in it.
        db.connection().runNative(QStringLiteral("CREATE TRIGGER \"fail\" BEFORE %1 ON \"%2\" "
                                                 "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                                      .arg(QLatin1String(fail[1]), QLatin1String(fail[0])));
        openEditor([&](frmEditDiagnosis &editor) {
            // Changes a code first; otherwise a save that had gone through in part could write the
            // same values and pass unnoticed.
            enter(editor, 4, QStringLiteral("N40.0"));
            script.clearShown();
            script.answer(ui::vbYes);
            signAs(kNurse);
            script.answer(ui::vbOK);
            editor.Command1[0]->click();
            EXPECT_TRUE(script.messages().last().contains(QStringLiteral("the disk is full")));
            EXPECT_TRUE(editor.isVisible());
        });
        // The next round creates a trigger of the same name, which would fail while this one
        // exists.
        db.connection().runNative(QStringLiteral("DROP TRIGGER \"fail\""));
        // A transaction left open would still show the right rows to this connection, so it is
        // checked separately from the data.
        EXPECT_FALSE(db.connection().inTransaction());
        unchanged();
    }
}


// A code typed in the box over a cell and not yet entered is the nurse's
// work: the X asks over it (No keeps it), and a box merely opened over a
// cell asks nothing.
TEST_F(FinalDiagnosisEditorTest, ACodeTypedInTheBoxAndNotYetEnteredIsUnsavedWork)
{
    const QString question = QStringLiteral("You have unsaved entry.  Do you wish to exit?");
    // Opens the box over the empty first cell without typing anything, which is the starting point
    // of both halves of the test.
    const auto openBox = [](frmEditDiagnosis &editor) {
        editor.mshflxICD->setRow(1);
        editor.mshflxICD->setCol(Grid::kICD);
        editor.mshflxICD_Click();
        EXPECT_TRUE(editor.txtDiagEntry->isVisible());
    };
    bool closed = false;
    openEditor([&](frmEditDiagnosis &editor) {
        openBox(editor);
        editor.close();
        // Read while still inside the handler, so it tells what close() itself did.
        closed = !editor.isVisible();
    });
    EXPECT_TRUE(closed);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();

    bool keptAfterNo = false;
    openEditor([&](frmEditDiagnosis &editor) {
        openBox(editor);
        // Typed without Enter, so the code is in the box alone and not yet in the grid; a check of
        // the grid would find no change.
        QTest::keyClicks(editor.txtDiagEntry, QStringLiteral("j18.9"));
        script.answer(ui::vbNo);
        editor.close();
        // After No, both must hold: the form is still open and the typed code is still in its box.
        keptAfterNo = editor.isVisible() && editor.txtDiagEntry->text() == QLatin1String("J18.9");
        script.answer(ui::vbYes);
        editor.close();
        closed = !editor.isVisible();
    });
    EXPECT_TRUE(keptAfterNo);
    EXPECT_TRUE(closed);
    // The list was not cleared between the two openings, so it also confirms that the first one
    // asked nothing.
    EXPECT_EQ(script.messages(), (QStringList{question, question}));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbPxICDRVS"), "IDNUM = ?", {kIdNum}), 0);
}

// The editor is read whole or it does not save: Save deletes the stored
// diagnoses and pairs and writes the grid. Stored diagnoses the database did
// not give as it opened are told, Save stays shut and refuses, and they stay
// stored.
TEST_F(FinalDiagnosisEditorTest, DiagnosesNotReadAsItOpenedKeepSaveShutAndStayStored)
{
    storeTaggedAdmission();
    const QStringList diagnoses = storedDiagnoses();
    const QStringList pairs = storedPairs();
    script.answerAsNurse({});
    // The fault strikes the statement containing this column list, so it depends on the wording of
    // the editor's query; changing that query means changing this text.
    testsupport::FaultAtStatement fault(db.connection(), QStringLiteral("ICDDescription, RVSDescription, CASETYPE"), db::FaultKind::LockTimeout);
    openEditor([&](frmEditDiagnosis &editor) {
        // Confirms that the fault struck during the opening. If no statement matched, the editor
        // would have read everything and the rest would test the wrong situation.
        EXPECT_EQ(fault.met(), 1);
        const QStringList told = script.messages();
        ASSERT_EQ(told.size(), 2);
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("The database is busy"))) << told[0].toStdString();
        EXPECT_EQ(told[1], ui::notReadWholeText());
        EXPECT_FALSE(editor.Command1[0]->isEnabled());
        // click() does nothing on a disabled button, so the handler is called directly to show
        // that it refuses by itself as well.
        editor.Command1_Click(0);
        EXPECT_EQ(script.messages().last(), ui::notReadWholeText());
        // The refusal comes before the signature is asked for.
        EXPECT_EQ(signings(), 0);
    });
    EXPECT_EQ(storedDiagnoses(), diagnoses);
    EXPECT_EQ(storedPairs(), pairs);
}

// Every statement of the editor's opening, each fault in turn, then her
// Save: no stored diagnosis or pair is lost.
TEST_F(FinalDiagnosisEditorTest, EachFaultAtEachStatementOfTheOpeningLosesNoStoredDiagnosis)
{
    storeTaggedAdmission();
    signAs(kNurse);
    // Points to the form only while it is shown. saveOpen and clickSave dereference it, so they
    // may be called only from within inside().
    frmEditDiagnosis *open = nullptr;
    testsupport::OpeningSweepKind kind;
    kind.name = QStringLiteral("Final diagnosis editor");
    // open fetches the form again through ui::form and counts on getting the one whose patient was
    // set here.
    kind.prepare = [&] { ui::form<frmEditDiagnosis>().setPatient(patient()); };
    kind.open = [&](ui::DialogScript &nurse, const std::function<void()> &inside) {
        frmEditDiagnosis &editor = ui::form<frmEditDiagnosis>();
        nurse.onModal(QStringLiteral("frmEditDiagnosis"), [&](QDialog &form) {
            // A QPointer turns null if the form is destroyed while inside() runs, so putAway is
            // not handed a dangling pointer.
            const QPointer<QDialog> alive(&form);
            open = &static_cast<frmEditDiagnosis &>(form);
            inside();
            putAway(alive);
        });
        ui::showModal(editor);
        open = nullptr;
        // Delivers events still waiting from this run, so that they do not arrive in the middle of
        // the next one.
        QCoreApplication::sendPostedEvents();
    };
    // Only the question whether to save gets a Yes; for other boxes the function returns 0.
    kind.answer = [](const ui::ShownDialog &box) { return box.text.startsWith(QStringLiteral("You are about to save")) ? int(ui::vbYes) : 0; };
    kind.saveOpen = [&] { return open->Command1[0]->isEnabled(); };
    kind.clickSave = [&] { open->Command1[0]->click(); };
    // Diagnoses and pairs are joined into one list, so a loss in either table shows as a
    // difference.
    kind.stored = [&] { return storedDiagnoses() + storedPairs(); };
    // The signatures serve as the count of saves that got as far as being signed.
    kind.written = [&] { return signings(); };
    for (const testsupport::OpeningSweepCounts &counts : testsupport::runOpeningSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

} // namespace finalDiagnosisEditorTest
