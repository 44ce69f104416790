#include "ScriptFailures.h"

#include "frmSample.h"

#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace ui;

namespace {

QStringList rowTexts(const FlexGrid &grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.Cols(); ++c)
        cells << grid.TextMatrix(row, c);
    return cells;
}

void typeAndEnter(QLineEdit *box, const QString &text)
{
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

TEST(SampleForm, EntryGridBoxesNestedDialogsPopupAndKeyPreview)
{
    DialogScript script;
    frmSample form;

    script.onModal(QStringLiteral("frmSample"), [&script](QDialog &dialog) {
        auto &f = static_cast<frmSample &>(dialog);
        FlexGrid *grid = f.mshflexEntry;
        QLineEdit *box = f.txtEntry;

        // The box waits on the first code cell; the apostrophe never
        // arrives and typing is upper-cased.
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(grid->Col(), frmSample::colCode);
        const QRect cell(grid->mapTo(&f, grid->cellRect(1, frmSample::colCode).topLeft()),
                         grid->cellRect(1, frmSample::colCode).size());
        EXPECT_TRUE(cell.contains(box->geometry().center()));
        EXPECT_LE(box->width(), cell.width());
        QTest::keyClicks(box, QStringLiteral("c'bc"));
        EXPECT_EQ(box->text(), QStringLiteral("CBC"));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(grid->TextMatrix(1, frmSample::colDescription), QStringLiteral("COMPLETE BLOOD COUNT"));
        // DESCRIPTION takes no input: the box went on to QTY.
        EXPECT_EQ(grid->Col(), frmSample::colQty);
        // The quantity's kind says how long it may be: nothing is cut.
        EXPECT_EQ(box->maxLength(), 32767);
        // A letter in a number column is refused and marks the box, which
        // takes no digit until the nurse deletes, so no number is pieced
        // together from a word.
        QTest::keyClicks(box, QStringLiteral("1a2"));
        EXPECT_EQ(box->text(), QStringLiteral("1"));
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, QStringLiteral("1"));
        EXPECT_EQ(box->text(), QStringLiteral("1"));
        QTest::keyClick(box, Qt::Key_Return);
        // The row is complete: a numbered blank row follows it.
        EXPECT_EQ(grid->Rows(), 3);
        EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("2"));
        EXPECT_EQ(grid->Col(), frmSample::colRemarks);
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(grid->Row(), 2);
        EXPECT_EQ(grid->Col(), frmSample::colCode);

        // An unknown code is refused with a box; the cell stays empty.
        script.answer(vbOK);
        typeAndEnter(box, QStringLiteral("xyz"));
        EXPECT_EQ(grid->TextMatrix(2, frmSample::colCode), QString());
        EXPECT_EQ(box->text(), QStringLiteral("XYZ"));
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EQ(box->text(), QString());
        typeAndEnter(box, QStringLiteral("fbs"));
        typeAndEnter(box, QStringLiteral("2"));
        EXPECT_EQ(grid->Rows(), 4);

        // Up to row 1; a row without an exam takes no quantity.
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(grid->Row(), 1);
        EXPECT_EQ(box->text(), QString()); // REMARKS of row 1 is empty

        // Delete answered No keeps the row.
        script.answer(vbNo);
        f.cmdDelete->click();
        EXPECT_EQ(grid->Rows(), 4);

        // The pop-up menu of the grid: the choice has run when it returns.
        script.chooseMenu(QStringLiteral("mnuCopyCode"));
        QTest::mousePress(grid->inputWidget(1), Qt::RightButton, {}, grid->cellPoint(1, 2));
        EXPECT_EQ(f.CopiedCode, QStringLiteral("CBC"));

        // Remarks in a modal dialog inside this one, with a box inside that.
        script.onModal(QStringLiteral("frmSampleRemarks"), [](QDialog &inner) {
            auto &remarks = static_cast<frmSampleRemarks &>(inner);
            remarks.txtRemarks->setText(QStringLiteral("FASTING"));
            remarks.txtStat->setText(QStringLiteral("Y"));
            remarks.cmdOK->click();
        });
        script.answer(vbYes);
        f.cmdRemarks->click();
        EXPECT_EQ(grid->TextMatrix(1, frmSample::colRemarks), QStringLiteral("FASTING"));

        // Escape in the remarks dialog cancels it (its cancel button).
        script.onModal(QStringLiteral("frmSampleRemarks"), [](QDialog &inner) {
            auto &remarks = static_cast<frmSampleRemarks &>(inner);
            remarks.txtRemarks->setText(QStringLiteral("DISCARDED"));
            QTest::keyClick(remarks.txtRemarks, Qt::Key_Escape);
            EXPECT_FALSE(remarks.isVisible());
        });
        f.cmdRemarks->click();
        EXPECT_EQ(grid->TextMatrix(1, frmSample::colRemarks), QStringLiteral("FASTING"));

        // F3 removes the current row; the rows are numbered again.
        QTest::keyClick(box, Qt::Key_F3);
        EXPECT_EQ(grid->Rows(), 3);
        EXPECT_EQ(rowTexts(*grid, 1), (QStringList{"1", "FBS", "FASTING BLOOD SUGAR", "2", ""}));
        EXPECT_EQ(grid->TextMatrix(2, 0), QStringLiteral("2"));

        // Enter in a plain box of the form presses nothing and closes nothing.
        QTest::keyClick(f.txtNote, Qt::Key_Return);
        EXPECT_TRUE(f.isVisible());
        QTest::keyClicks(f.txtNote, QStringLiteral("it's"));
        EXPECT_EQ(f.txtNote->text(), QStringLiteral("its"));
        f.cmdClose->click();
    });

    EXPECT_EQ(showModal(form), QDialog::Rejected);

    QStringList shown;
    for (const ShownDialog &d : script.shown())
        shown << (d.kind == DialogKind::Message ? d.text : d.formName);
    EXPECT_EQ(shown, (QStringList{"frmSample", "Examination not found.", "Are you sure to delete the request?",
                                  "mnuPopup", "frmSampleRemarks", "Send this request as STAT?", "frmSampleRemarks"}));
    EXPECT_EQ(script.shown()[2].buttons, vbYesNo);
    EXPECT_EQ(script.shown()[2].icon, vbQuestion);
    EXPECT_EQ(script.shown()[2].title, QStringLiteral("Confirmation"));
}
