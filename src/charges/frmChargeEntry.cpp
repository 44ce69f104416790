// What the nurse types into Post Charges' entry grid: Enter runs the step of
// the current column (the department, the item, the quantity and, where it
// is open, the unit price: the charge-line steps the assessments and the
// late charges share); a step that accepts the value moves the cursor on.
// Nothing is written to the database before the save.

#include "charges/frmCharge.h"

#include "platform/ui/EntryGrid.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/GridEntry.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"

#include <QEvent>
#include <QLineEdit>

// ---- The entry box's keys.

bool frmCharge::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtEntry && event->type() == QEvent::FocusIn)
        txtEntry_GotFocus();
    return PatientHeaderForm::eventFilter(watched, event);
}

void frmCharge::txtEntry_GotFocus()
{
    const int col = mshflexEntry->Col();
    if (col >= 0 && col <= colFirstBlank)
        txtGotFocus(col);
}

void frmCharge::txtGotFocus(int col)
{
    const int length = m_entry->column(col).maxLength;
    txtEntry->setMaxLength(length > 0 ? length : 32767);
}

ui::GridEntry &frmCharge::entry() const
{
    return m_entry->entry();
}

void frmCharge::txtEntry_KeyPress(int &keyAscii)
{
    // Quantities and prices: digits and the point only; the rest in capitals.
    m_entry->filterKeyPress(keyAscii);
}

void frmCharge::txtEntry_KeyDown(int &keyCode, int)
{
    if (keyCode == Qt::Key_Up || keyCode == Qt::Key_Down) {
        const int direction = keyCode == Qt::Key_Up ? -1 : 1;
        keyCode = 0;
        moveRow(direction);
        return;
    }
    if (keyCode != Qt::Key_Return)
        return;
    keyCode = 0;
    const int col = mshflexEntry->Col();
    if (enterStep(col))
        acceptedPath(col);
}

bool frmCharge::enterStep(int col)
{
    const int row = mshflexEntry->Row();
    // A lookup that fails leaves the row as it was before Enter and every
    // other row untouched; the nurse is told and may try again.
    const ui::EntryGrid::RowTexts before = m_entry->keep(row);
    try {
        switch (col) {
        case colDept:
            return m_steps->departmentStep();
        case colItem:
            return m_steps->itemStep();
        case colQuantity:
            return m_steps->quantityStep();
        case colUnitPrice:
            return m_steps->unitPriceStep();
        default:
            return true;
        }
    } catch (const std::exception &error) {
        // Restores the line as it was before the step.
        m_entry->restore(before, false);
        modStart::ShowError(error);
        return false;
    }
}

// ---- Moving on.

void frmCharge::acceptedPath(int col)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int row = grid.Row();
    if (col <= colFirstBlank && IsEntryRowComplete(row))
        AddEntryRowIfComplete(row);
    if (col == m_steps->lastColumn(row)) {
        const int next = row < grid.Rows() - 1 ? row + 1 : row;
        if (grid.Col() != colDept)
            grid.setCol(colDept);
        if (next != row)
            grid.setRow(next);
        else
            mshflexEntry_EnterCell();
        return;
    }
    for (int next = col + 1; next <= colAmount; ++next) {
        if (!IsLockedColumn(next)) {
            cursorTo(next);
            return;
        }
    }
    mshflexEntry_EnterCell();
}

void frmCharge::moveRow(int direction)
{
    ui::FlexGrid &grid = *mshflexEntry;
    const int target = grid.Row() + direction;
    if (target < 1 || target >= grid.Rows())
        return;
    const int col = grid.Col();
    const Line &line = m_lines->line(target);
    if (col == colUnitPrice && line.department != QStringLiteral("MD") && !modStart::IsAllowEditAmount)
        return;
    if (line.department.isEmpty() && col > colDept)
        return;
    if (line.description.isEmpty() && col > colDescription)
        return;
    grid.setRow(target);
}

void frmCharge::cursorTo(int col)
{
    if (mshflexEntry->Col() == col)
        mshflexEntry_EnterCell();
    else
        mshflexEntry->setCol(col);
}
