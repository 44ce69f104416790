#pragma once

#include "platform/ui/EntryGrid.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVector>

#include <functional>

#include <QLineEdit>

namespace ui {

class FlexGrid;

/// What an edit of a box put into it (a typed key, a paste, a drop): the
/// text between the part of the old text that stayed in front of it
/// (`head` characters) and the part that stayed behind it (`tail`).
struct Insertion
{
    qsizetype head = 0;
    QString inserted;
    qsizetype tail = 0;
};
Insertion insertionOf(const QString &before, const QString &after);

/// The entry box of the keyboard-driven entry forms: one text box laid over
/// the current cell of a grid, carrying the typing until Enter commits it
/// into the cell. The form says which columns take input (locked columns
/// are passed over), each column's maximum length, which columns take
/// digits only ("0"-"9", "." and "/"), and when a row is complete; the box
/// keeps column 0 numbered and one blank row at the end once the rows above
/// are complete.
///
/// Automatic mode wires everything: the box follows EnterCell, hides on
/// LeaveCell and Scroll (a complete row being left gets its successor), and
/// in the box Enter commits (after the form's `Validate`) and moves on to the
/// next column that takes input, Up and Down change rows. Manual mode wires
/// nothing: a form whose handlers do more calls place(), hide(),
/// appendRowIfComplete(), filterKeyPress() ... from its own EnterCell,
/// LeaveCell and txtEntry handlers.
class GridEntry : public QObject
{
    Q_OBJECT

public:
    enum Mode { Automatic, Manual };

    GridEntry(FlexGrid *grid, QLineEdit *box, Mode mode = Automatic, QObject *parent = nullptr);

    FlexGrid *grid() const { return m_grid; }
    QLineEdit *box() const { return m_box; }

    // Column rules; columns without a rule: no limit, open, any text.
    void setMaxLength(int col, int length);
    int maxLength(int col) const;
    void setLocked(int col, bool locked);
    void setLockedColumns(const QList<int> &cols);
    bool isLocked(int col) const;
    void setNumeric(int col, bool numeric);
    bool isNumeric(int col) const;
    /// The column takes a whole number (a fee): digits only, so that a
    /// point, a comma, a letter or a minus refuses the typing as a letter
    /// does in a number column. A text that reaches the box other than by a
    /// typed key (a paste through its menu, a drop) is typed into it
    /// character by character by the same rule, so that typing and pasting
    /// the same text leave the same number.
    void setWholeNumber(int col, bool whole);
    bool isWholeNumber(int col) const;
    /// A number column whose keys the form's own rule filters (the entry
    /// grid's column rule): a text that reaches the box other than by a
    /// typed key is typed into it character by character by that rule, as
    /// a whole-number column's is by its own.
    void setRetypeRule(int col, std::function<void(int &keyAscii)> rule);
    /// The key the form's own rule has just let through: the box's edit
    /// that follows is that key, not a text to type anew.
    void passKey(int keyAscii) { m_passedKey = keyAscii; }
    /// The column holds a quantity or an amount: a digit beyond the
    /// hospital's limit is dropped as it is typed (or pasted).
    void setBound(int col, EntryBound bound);
    /// The form copies the box into its cell after every key (the fee
    /// lists): a refusal then keeps the text as it stood before the refused
    /// character, which the cell already holds for a typed key.
    void setCellFollowsBox(bool on) { m_cellFollowsBox = on; }
    /// The box is laid only over columns first..last (default 1..last).
    void setEditableColumns(int first, int last);
    /// Upper-cases what is typed in the other columns (default on).
    void setUpperCase(bool on) { m_upperCase = on; }
    /// An extra rule of the form for one cell (e.g. a row without an exam
    /// takes input only in its code column).
    void setCanPlace(std::function<bool(int row, int col)> rule) { m_canPlace = std::move(rule); }
    /// When a row counts as complete (default: every editable column filled).
    void setRowComplete(std::function<bool(int row)> rule) { m_rowComplete = std::move(rule); }
    /// A control laid beside the box in a column (a "..." button, an
    /// up-down control): the box leaves room for it at the cell's right
    /// edge and it takes the box's height; it hides with the box.
    void setSideControl(int col, QWidget *control);
    QWidget *sideControl(int col) const { return m_sideControls.value(col); }
    /// Column 0 numbers the rows 1, 2, 3 (default on).
    void setNumberRows(bool on) { m_numberRows = on; }

    /// True when the box may be laid over the cell.
    bool canPlace(int row, int col) const;
    /// Lays the box over the cell with the cell's text, all selected, sized
    /// to the column, with the column's maximum length, and gives it the
    /// focus. A cell that takes no input hides the box. Answers whether the
    /// box was placed. The offered text stays all selected, so that what
    /// the nurse types replaces it, until she types, clicks in the box or
    /// the box is placed or hidden again: a form that sets the box's maximum
    /// length when the box gets the focus (which gives the box its text
    /// anew) or a window coming back to the front after a pick list does not
    /// leave the cursor behind the offered text.
    bool place(int row, int col);
    /// Offers the box's text as place() does, all selected, after a step
    /// refused it: what the nurse types next replaces the refused text,
    /// also once her window is in front again after the message.
    void offerTyped();
    /// Hides and empties the box.
    void hide();
    /// Writes the box's text into the current cell.
    void commit();
    bool isComplete(int row) const;
    /// Appends a blank numbered row when the last row and `row` are
    /// complete; answers whether it did.
    bool appendRowIfComplete(int row);
    /// Numbers column 0 of every data row 1, 2, 3 ...
    void renumber();
    /// The nearest column after (direction 1) or before (-1) `col` that
    /// takes input in `row`; -1 when there is none.
    int nextColumn(int row, int col, int direction) const;
    /// Moves the current cell to the next column that takes input, or to
    /// the first of the next row; stays at the last cell of the grid.
    void advance();
    /// Removes a row, keeping at least one (blanked), renumbering and
    /// putting the box back over the current cell.
    void removeRow(int row);
    /// Applies the column's typing rules to a typed character (0 = drop).
    /// A number column that is typed a letter or a blank refuses the
    /// typing (refuseNumberTyping()).
    void filterKeyPress(int &keyAscii);
    /// What is typed into a number column is not a number (a dosage typed
    /// where the cursor had moved on to the quantity): the box drops the
    /// digits typed since it was placed, offers the cell's text again and
    /// takes no more characters until the nurse deletes (Backspace, or the
    /// box emptied) or the box is placed anew. Digits
    /// picked out of a word would make a number the nurse never typed ("1
    /// amp q12h" read as 112).
    void refuseNumberTyping();
    /// True while the box refuses what is typed (refuseNumberTyping()).
    bool refusesNumberTyping() const { return m_numberTypingRefused; }
    /// The form laid the box over a cell by its own step (not place()):
    /// the box takes typing again.
    void acceptTyping() { m_numberTypingRefused = false; }

signals:
    /// Enter in the box, before the text goes into the cell. The form may
    /// change the text or set `cancel` (the box keeps its text, nothing moves).
    void Validate(int row, int col, QString &text, bool &cancel);
    /// A cell received the box's text.
    void Committed(int row, int col);
    /// A text that came into a whole-number column other than by a typed
    /// key was typed by the column's rule; no key follows it, so a form
    /// that copies the box on a key's release copies it now.
    void Retyped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepOfferSelected();
    void onEnterCell();
    void onLeaveCell();
    void onKeyDown(int &key, int shift);
    void onKeyPress(int &keyAscii);
    void retypeEdit(const QString &text);

    QPointer<FlexGrid> m_grid;
    QPointer<QLineEdit> m_box;
    Mode m_mode;
    QVector<int> m_maxLength;
    QSet<int> m_locked;
    QSet<int> m_numeric;
    int m_firstEditable = 1;
    int m_lastEditable = -1;
    bool m_upperCase = true;
    bool m_numberRows = true;
    std::function<bool(int, int)> m_canPlace;
    std::function<bool(int)> m_rowComplete;
    QHash<int, QPointer<QWidget>> m_sideControls;
    /// The box as the event filter sees it.
    const QObject *m_boxObject = nullptr;
    /// The text place() offered, while the nurse has not acted on it.
    bool m_offered = false;
    QString m_offeredText;
    bool m_numberTypingRefused = false;
    QSet<int> m_wholeNumber;
    QHash<int, std::function<void(int &)>> m_retypeRules;
    QHash<int, EntryBound> m_bounds;
    bool m_cellFollowsBox = false;
    /// The box's text as it stood before an edit.
    QString m_boxText;
    /// The character filterKeyPress() last let through, until the box
    /// takes it.
    int m_passedKey = 0;
    /// The rule is typing a pasted text into the box.
    bool m_retyping = false;
};

} // namespace ui
