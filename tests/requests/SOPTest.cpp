// The standard operating procedures: "View SOP" on the activity tab, the
// search as the nurse types and the details of the chosen procedure.

#include "support/AppFixture.h"

#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "requests/ActivityTab.h"
#include "requests/frmSOP.h"
#include "requests/frmSOPDetails.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Seeds four procedures whose insertion order and code order both differ from their title order,
// so a list in title order shows that the form sorts it. The handlers for the forms run while a
// form is open modally, which is why the tests register them before the click or call that opens
// it.
class SOPTest : public testsupport::AppTest
{
protected:
    SOPTest()
    {
        // The words are spread so that a search has one right answer: LABORATORY stands in one
        // department, LB- in the codes of one procedure, and an apostrophe followed by S in one
        // title. Another procedure added here could match a search below and change what it lists.
        const QList<QStringList> procedures{
            {"NS-001", "QP-NS-01", "HAND HYGIENE", "Wash hands before and after every patient.", "NURSING SERVICE"},
            {"NS-002", "QP-NS-02", "BLOOD TRANSFUSION", "Two nurses verify the unit at the bedside.", "NURSING SERVICE"},
            {"NS-009", "QP-NS-09", "PATIENT'S RIGHTS", "Tell the patient of the rights of a patient.", "NURSING SERVICE"},
            {"LB-001", "QP-LB-01", "SPECIMEN LABELLING", "Label every specimen at the bedside.", "LABORATORY"},
        };
        for (const QStringList &p : procedures)
            db.insert(QStringLiteral("STATION..tbSOP"), QVariantMap{{QStringLiteral("SOPCode"), p[0]},
                                                                  {QStringLiteral("QPNumber"), p[1]},
                                                                  {QStringLiteral("SOPTitle"), p[2]},
                                                                  {QStringLiteral("SOPDescription"), p[3]},
                                                                  {QStringLiteral("Department"), p[4]}});
    }
    // Runs before the script and the base class part of the fixture are destroyed, so the forms go
    // while what they may still use exists.
    ~SOPTest() override { ui::Forms::unloadAll(); }

    // Starts at row 1 because row 0 holds the headings. A list with nothing found keeps one blank
    // row, so the result is then a list of one empty string and not an empty list.
    static QStringList titles(const ui::FlexGrid &grid)
    {
        QStringList listed;
        for (int row = 1; row < grid.Rows(); ++row)
            listed << grid.TextMatrix(row, 1);
        return listed;
    }

    ui::DialogScript script;
};

TEST_F(SOPTest, TypingSearchesOncePerChangeInCapitalsAndFindsNothingAsAnEmptyList)
{
    ActivityTab tab;
    script.onModal(QStringLiteral("frmSOP"), [&](QDialog &form) {
        auto &sop = static_cast<frmSOP &>(form);
        EXPECT_EQ(sop.windowTitle(), QStringLiteral("Standard Operating Procedure"));
        const ui::FlexGrid &grid = *sop.grid1;
        // Every procedure by title; the last one is the current row.
        EXPECT_EQ(titles(grid), (QStringList{QStringLiteral("BLOOD TRANSFUSION"), QStringLiteral("HAND HYGIENE"),
                                             QStringLiteral("PATIENT'S RIGHTS"), QStringLiteral("SPECIMEN LABELLING")}));
        EXPECT_EQ(grid.Row(), 4);
        EXPECT_EQ(grid.TextMatrix(0, 1).trimmed(), QStringLiteral("SOP Title"));
        EXPECT_EQ(grid.TextMatrix(0, 2).trimmed(), QStringLiteral("SOP Code"));
        // Row 2 is HAND HYGIENE in title order. Its QP number sits in column 3, which is there to
        // be read although its width is 0.
        EXPECT_EQ(grid.TextMatrix(2, 3), QStringLiteral("QP-NS-01"));
        for (int col : {0, 3, 4, 5})
            EXPECT_EQ(grid.ColWidth(col), 0) << col;

        struct Step
        {
            const char *typed; ///< keys typed after the box was emptied
            QString box;
            QStringList listed;
        };
        const Step steps[] = {
            {"hand", QStringLiteral("HAND"), {QStringLiteral("HAND HYGIENE")}},
            // By code and by department.
            {"lb-", QStringLiteral("LB-"), {QStringLiteral("SPECIMEN LABELLING")}},
            {"laboratory", QStringLiteral("LABORATORY"), {QStringLiteral("SPECIMEN LABELLING")}},
            // A quote is searched for like any other character.
            {"'s", QStringLiteral("'S"), {QStringLiteral("PATIENT'S RIGHTS")}},
            // No match empties the list rather than keeping the last finds.
            {"zz", QStringLiteral("ZZ"), {QString()}},
        };
        for (const Step &step : steps) {
            SCOPED_TRACE(step.typed);
            sop.txtSearch->clear();
            // Taken after the clear, because emptying a filled box runs a search of its own. The
            // four keys of hand must then add exactly four statements.
            const quint64 before = db.connection().statementCount();
            QTest::keyClicks(sop.txtSearch, QLatin1String(step.typed));
            EXPECT_EQ(db.connection().statementCount() - before, quint64(qstrlen(step.typed)));
            EXPECT_EQ(sop.txtSearch->text(), step.box);
            EXPECT_EQ(titles(grid), step.listed);
        }
        // Emptying the box lists every procedure again.
        sop.txtSearch->clear();
        EXPECT_EQ(titles(grid).size(), 4);
        sop.cmdClose->click();
    });
    tab.cmdViewSOP->click();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_FALSE(ui::isLoaded<frmSOP>());
}

TEST_F(SOPTest, DownTakesTheNurseToTheListAndEnterOrADoubleClickOpensTheDetails)
{
    QStringList seen;
    // One handler serves the three openings. It joins the four fields with bars, so a procedure
    // starts as NS-002|QP-NS-02 and an empty form gives three bare bars.
    const auto details = [&](QDialog &form) {
        auto &shown = static_cast<frmSOPDetails &>(form);
        EXPECT_EQ(shown.windowTitle(), QStringLiteral("SOP Details"));
        seen << shown.txtSOPCode->text() + u'|' + shown.txtSOPNo->text() + u'|' + shown.txtTitle->text() + u'|'
                    + shown.txtDescription->toPlainText();
        // Nothing to print: the button stays off.
        EXPECT_FALSE(shown.cmdPrint->isEnabled());
        shown.cmdBack->click();
    };
    script.onModal(QStringLiteral("frmSOP"), [&](QDialog &form) {
        auto &sop = static_cast<frmSOP &>(form);
        sop.txtSearch->setFocus();
        // The list opens with its last row current, row 4, so row 1 can only come from the Down
        // key.
        QTest::keyClick(sop.txtSearch, Qt::Key_Down);
        EXPECT_EQ(sop.grid1->Row(), 1);
        // The focus may rest on the grid or on a widget inside it, so Enter goes to whichever
        // holds it, as it would from the keyboard.
        QWidget *focused = sop.focusWidget();
        ASSERT_TRUE(focused == sop.grid1 || sop.grid1->isAncestorOf(focused));
        QTest::keyClick(focused, Qt::Key_Return);

        // Row 1 was BLOOD TRANSFUSION; row 2 is HAND HYGIENE, the second entry expected in seen.
        sop.grid1->setRow(2);
        sop.grid1_DblClick();

        // With nothing found, the details open empty.
        QTest::keyClicks(sop.txtSearch, QStringLiteral("none such"));
        sop.cmdSelect->click();
        sop.cmdClose->click();
    });
    script.onModal(QStringLiteral("frmSOPDetails"), details);
    script.onModal(QStringLiteral("frmSOPDetails"), details);
    script.onModal(QStringLiteral("frmSOPDetails"), details);
    ui::showModal(ui::form<frmSOP>());
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("NS-002|QP-NS-02|BLOOD TRANSFUSION|Two nurses verify the unit at the bedside."),
                                 QStringLiteral("NS-001|QP-NS-01|HAND HYGIENE|Wash hands before and after every patient."),
                                 QStringLiteral("|||")}));
}

} // namespace
