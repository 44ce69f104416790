#include "platform/ui/EntryForm.h"

#include "platform/ui/MsgBox.h"

#include <QCloseEvent>
#include <QKeyEvent>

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

bool EntryForm::confirmLeaving()
{
    bool typed = false;
    for (int row = 1; row < mshflexEntry->Rows() && !typed; ++row)
        typed = m_entry->hasData(row);
    if (!typed)
        return true;
    return MsgBox(QStringLiteral("You have unsaved entry.  Do you wish to exit?"), vbQuestion | vbYesNo,
                  QStringLiteral("Confirmation"))
           == vbYes;
}

void EntryForm::closeAsked()
{
    if (!m_askBeforeLeaving || confirmLeaving())
        Forms::Unload(this);
}

void EntryForm::keyPressEvent(QKeyEvent *event)
{
    if (m_askBeforeLeaving && event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        bool leave = false;
        guard(objectName() + QStringLiteral(".Form_KeyDown"), [&] { leave = confirmLeaving(); });
        if (leave)
            Forms::Unload(this);
        return;
    }
    Form::keyPressEvent(event);
}

void EntryForm::closeEvent(QCloseEvent *event)
{
    // The window's close button; the form's own closing is not asked again.
    if (m_askBeforeLeaving && event->spontaneous()) {
        bool leave = true;
        guard(objectName() + QStringLiteral(".Form_QueryUnload"), [&] { leave = confirmLeaving(); });
        if (!leave) {
            event->ignore();
            return;
        }
    }
    Form::closeEvent(event);
}

void EntryForm::PositionEntryBox(int col, int row)
{
    m_entry->place(row, col);
}

} // namespace ui
