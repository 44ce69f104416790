#pragma once

#include "platform/ui/NumberField.h"

#include <QHash>
#include <QObject>
#include <QRect>
#include <QPointer>
#include <QSet>
#include <QVector>

#include <functional>

#include <QLineEdit>

namespace ui {

class FlexGrid;

/// The entry box of the keyboard-driven entry forms: one text box laid over
/// the current cell of a grid, carrying the typing until Enter commits it
/// into the cell. The form says which columns take input (locked columns
/// are passed over), each column's maximum length, which columns hold a
/// number of a kind (typed by the box's NumberField), and when a row is
/// complete; the box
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
    /// The column holds a number of the kind (nullptr: text), named
    /// `what` in the kind's words: the box types it through its one
    /// NumberField, whose kind follows the column the box lies on.
    void setNumberKind(int col, const NumberKind *kind, const QString &what = {});
    const NumberKind *numberKind(int col) const { return m_kinds.value(col).kind; }
    /// The box's number engine.
    NumberField &numbers() const { return *m_numbers; }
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
    /// box was placed. Over the cell it already lies on, holding typing of
    /// the nurse's while the cell still holds what the box offered, the box
    /// stays as she left it (keepsTyping()): laying it again, by a key that
    /// moved nothing or a handler run twice, never puts the cell's old value
    /// back over what she typed. hide() first to throw the typing away. The offered text stays all selected, so that what
    /// the nurse types replaces it, until she types, clicks in the box or
    /// the box is placed or hidden again: a form that sets the box's maximum
    /// length when the box gets the focus (which gives the box its text
    /// anew) or a window coming back to the front after a pick list does not
    /// leave the cursor behind the offered text.
    bool place(int row, int col);
    /// The box lies over (row, col), the current cell, showing what the
    /// nurse typed last (not what a step put there since, nor a key its
    /// kind refused), and the cell still holds what the box offered.
    bool keepsTyping(int row, int col) const;
    /// Offers the box's text as place() does, all selected, after a step
    /// refused it: what the nurse types next replaces the refused text,
    /// also once her window is in front again after the message.
    void offerTyped();
    /// Hides and empties the box.
    void hide();
    /// The shown box holds typing of the nurse's own to take into its cell:
    /// she typed, pasted or deleted in it since it was laid over the cell
    /// (what the program set there does not count), and its kind refused
    /// none of it (a red box keeps the cell as it was).
    /// Only over the cell the box was laid on: a box the cursor left
    /// without hiding it (a row removed or moved under it) holds nothing of
    /// the cell now current.
    bool holdsTypingToTake() const;
    /// The box's text was set by a control of the nurse's beside it (the
    /// up-down of a quantity): it counts as her typing.
    void countAsTyped();
    /// The box's cell was emptied or removed under it (a line saved or
    /// deleted, the grid laid out again): what the box holds is typing of
    /// no cell any more, and nothing takes it.
    void forgetTyping();
    /// The cell the box was laid on (-1, -1 while hidden).
    int placedRow() const { return m_placedRow; }
    int placedCol() const { return m_placedCol; }
    /// place() is laying the box (and bringing its cell into view).
    bool isPlacing() const { return m_placing; }
    /// Lays the shown box (and its side control) over its cell again as the
    /// grid now stands, after a scroll, keeping what it holds; false, and
    /// the box left where it was, when the cell is out of view.
    bool follow();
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
    /// Applies the column's typing rules to a typed character (0 = drop):
    /// a number column's kind (NumberField::typeKey()), capitals elsewhere.
    void filterKeyPress(int &keyAscii);

signals:
    /// Enter in the box, before the text goes into the cell. The form may
    /// change the text or set `cancel` (the box keeps its text, nothing moves).
    void Validate(int row, int col, QString &text, bool &cancel);
    /// A cell received the box's text.
    void Committed(int row, int col);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void keepOfferSelected();
    /// The box's number engine takes the column's kind, or lets go.
    void holdColumn(int col);
    void onEnterCell();
    void onLeaveCell();
    void onKeyDown(int &key, int shift);
    void onKeyPress(int &keyAscii);

    QPointer<FlexGrid> m_grid;
    QPointer<QLineEdit> m_box;
    Mode m_mode;
    QVector<int> m_maxLength;
    QSet<int> m_locked;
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
    /// The nurse typed in the box since it was laid (holdsTypingToTake()).
    bool m_typed = false;
    bool m_placing = false;
    int m_placedRow = -1;
    int m_placedCol = -1;
    QString m_offeredText;
    /// The cell's text when the box was laid over it.
    QString m_placedText;
    /// The box's text after her last edit.
    QString m_typedText;
    struct NumberColumn
    {
        const NumberKind *kind = nullptr;
        QString what;
    };
    QHash<int, NumberColumn> m_kinds;
    NumberField *m_numbers = nullptr;
    /// The column whose kind the engine holds.
    int m_heldCol = -1;
};

/// Lays `box` over the cell (row, col) of `grid` as the grid now stands (after
/// a scroll): just inside the cell's lines, `sideWidth` left free at its right
/// end for a side control, cut at the grid's edge. A cell scrolled out of view
/// leaves the box no room (0 by 0) but shown, so the typing it holds comes back
/// with the cell. Answers the box's whole place, uncut, in the grid's
/// coordinates (where a side control goes).
QRect followCell(const FlexGrid &grid, int row, int col, QWidget &box, int sideWidth = 0);

} // namespace ui
