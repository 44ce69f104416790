#pragma once

#include "platform/ui/EntryGrid.h"
#include "platform/ui/Forms.h"

class QLabel;

namespace ui {

/// The typed work of an entry grid, as a window's unsaved work compares it:
/// the rows that hold something, each as its cells' texts, and the entry
/// box's text where it differs from the cell under it (a quantity typed and
/// not yet entered).
QVariant typedLines(const EntryGrid &entry);
/// "You have unsaved entry.  Do you wish to exit?", the item entries' question.
UnsavedWork unsavedEntry(const EntryGrid &entry);

/// A form that enters items through an entry grid (the pharmacy, supply,
/// take-home, transcription and ear and eye care requests): the grid, its
/// entry box and the message line, and the handlers that every such form
/// has in common, given once. The form makes the three controls where its
/// layout wants them, then makeEntry() with its column table; it keeps
/// its own steps (the Enter key's work per column, the save).
class EntryForm : public Form
{
    Q_OBJECT

public:
    using Form::Form;

    ui::FlexGrid *mshflexEntry = nullptr;
    QLineEdit *txtEntry = nullptr;
    /// What to type in the current column.
    QLabel *lblMessage = nullptr;

    /// The box over the current cell.
    void mshflexEntry_EnterCell();
    /// The box hidden; a complete row left gets its successor.
    void mshflexEntry_LeaveCell();
    /// The column's typing rules.
    void txtEntry_KeyPress(int &keyAscii);
    bool IsEntryRowComplete(int row) const;
    bool EntryRowHasData(int row) const;
    /// Appends a numbered blank row when the row and the last one are complete.
    void AddEntryRowIfComplete(int row);

protected:
    /// The form's unsaved work is its typed lines and the text in its entry
    /// box not yet entered: Escape, the form's Close button (leave()) and
    /// the window's close button ask before they drop them ("You have
    /// unsaved entry.  Do you wish to exit?"), Escape from any column.
    /// Called once the entry is made.
    void guardTypedLines();

    /// The entry grid over mshflexEntry and txtEntry from the form's column
    /// table. Leaving a complete row from a column before `leaveBefore`
    /// adds the next row (the columns from there on are the form's own).
    EntryGrid &makeEntry(EntryColumns columns, int leaveBefore);
    bool IsLockedColumn(int col) const;
    void PositionEntryBox(int col, int row);

    EntryGrid *m_entry = nullptr;

private:
    int m_leaveBefore = 0;
};

} // namespace ui
