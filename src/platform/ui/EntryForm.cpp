#include "platform/ui/EntryForm.h"

namespace ui {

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

void EntryForm::PositionEntryBox(int col, int row)
{
    m_entry->place(row, col);
}

} // namespace ui
