/*
 * Passes a form's cell, key and row steps on to its EntryGrid, and gathers the typed rows for the
 * unsaved-work question. makeEntry() has to run first, since the handlers go through m_entry.
 */
#include "platform/ui/EntryForm.h"

namespace ui {

QVariant typedLines(const EntryGrid &entry)
{
    const FlexGrid &grid = entry.grid();
    QVariantList lines;
    for (int row = 1; row < grid.Rows(); ++row) {
        // A freshly added row holds only its number in column 0, which hasData() skips, so it is
        // not typed work.
        if (!entry.hasData(row))
            continue;
        QStringList cells;
        for (int col = 1; col < grid.Cols(); ++col)
            cells << grid.TextMatrix(row, col);
        lines << cells;
    }
    const QLineEdit &box = entry.box();
    if (box.isVisible() && box.text() != entry.cellText(grid.Row(), grid.Col()))
        lines << box.text();
    return lines;
}

UnsavedWork unsavedEntry(const EntryGrid &entry)
{
    // The lambda keeps a reference, so the EntryGrid must outlive the returned UnsavedWork.
    return {[&entry] { return typedLines(entry); }, unsavedEntryQuestion(), QStringLiteral("Confirmation")};
}

EntryGrid &EntryForm::makeEntry(EntryColumns columns, int leaveBefore)
{
    m_entry = new EntryGrid(mshflexEntry, txtEntry, std::move(columns), this);
    m_leaveBefore = leaveBefore;
    return *m_entry;
}

void EntryForm::mshflexEntry_EnterCell()
{
    m_entry->enterCell();
}

void EntryForm::mshflexEntry_LeaveCell()
{
    // Must run while the grid still stands on the cell being left: with m_leaveBefore 4, column 3
    // can add a row, column 4 cannot.
    m_entry->leaveCell(m_leaveBefore);
}

void EntryForm::txtEntry_KeyPress(int &keyAscii)
{
    m_entry->filterKeyPress(keyAscii);
}

bool EntryForm::IsEntryRowComplete(int row) const
{
    return m_entry->isComplete(row);
}

bool EntryForm::EntryRowHasData(int row) const
{
    return m_entry->hasData(row);
}

void EntryForm::AddEntryRowIfComplete(int row)
{
    m_entry->addRowIfComplete(row);
}

bool EntryForm::IsLockedColumn(int col) const
{
    return m_entry->isLocked(col);
}

void EntryForm::guardTypedLines()
{
    guardUnsavedWork(unsavedEntry(*m_entry));
    // A number column's box refuses every character that is no digit, the
    // Escape character too: the form takes Escape before its boxes do, so
    // that it asks in every column.
    setEscapeBeforeControls(true);
}

void EntryForm::PositionEntryBox(int col, int row)
{
    // The arguments swap here, as place() takes the row first.
    m_entry->place(row, col);
}

} // namespace ui
