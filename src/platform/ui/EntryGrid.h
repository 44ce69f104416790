#pragma once

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/NumberKind.h"

#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <type_traits>

class QLabel;
class QWidget;

namespace ui {

class GridEntry;

/// One column of an item entry grid, as the form declares it: a row of the
/// form's table, its fields in this order.
struct EntryColumn
{
    EntryColumn(int index, QString caption = {}, int width = 0, bool locked = false, int maxLength = 0,
                const NumberKind *number = nullptr, bool upperCase = true, QString prompt = {},
                bool completes = false)
        : index(index), caption(std::move(caption)), width(width), locked(locked), maxLength(maxLength),
          number(number), upperCase(upperCase), prompt(std::move(prompt)), completes(completes)
    {
    }

    int index = 0;
    /// The column's piece of the grid's format string: an alignment mark
    /// and the caption as the header shows it ("<Code ").
    QString caption;
    /// The width in twips; 0 hides the column, 1 keeps it for the form's
    /// own values, -1 leaves it as wide as its caption measures.
    int width = 0;
    /// The cursor passes over a locked column and the box never lies on it.
    bool locked = false;
    /// The entry box's maximum length in the column; 0: no limit.
    int maxLength = 0;
    /// The kind of number the column holds (nullptr: text): the box types
    /// it by the kind, and the save reads every cell of it again.
    const NumberKind *number = nullptr;
    /// Letters typed into the column are capitals.
    bool upperCase = true;
    /// What to type in the column, for the form's message line.
    QString prompt;
    /// A row is complete when every such column holds text.
    bool completes = false;
    /// The column takes free text (remarks, a description typed by hand, a
    /// dosage as ordered) whose Enter step writes it into the line as typed:
    /// whatever leaves the cell (a click, a key, a scroll, the save) takes
    /// what the nurse typed there as Enter takes it
    /// (EntryGrid::takeOpenNumber(), EntryGrid::refusesOpenBox()), and the
    /// keyboard going to another control writes it into its cell. A column
    /// whose Enter looks something up (a code, a dosage code) is never free
    /// text: a click must not open a pick list.
    bool freeText = false;
};

/// The column as free text (EntryColumn::freeText), for a form's table.
inline EntryColumn freeText(EntryColumn column)
{
    column.freeText = true;
    return column;
}

using EntryColumns = QVector<EntryColumn>;

/// The form's lines behind an entry grid, as the grid keeps them in step
/// with its rows; rows are the grid's (1 .. Rows-1). The typed side is
/// ui::EntryLines (EntryLines.h).
class EntryLineStore
{
public:
    virtual ~EntryLineStore() = default;
    virtual int count() const = 0;
    /// A blank line comes in at the row; the rows from there move down.
    virtual void insertBlank(int row) = 0;
    virtual void remove(int row) = 0;
    virtual void resize(int lines) = 0;
    /// Empties the fields of the columns from `firstCol` on and every
    /// field no column shows.
    virtual void blank(int row, int firstCol) = 0;
    /// A cell's text written into the field its column shows.
    virtual void takeCell(int row, int col, const QString &text) = 0;
    virtual std::shared_ptr<const void> copy(int row) const = 0;
    virtual void putCopy(int row, const std::shared_ptr<const void> &copy) = 0;
};

/// The entry grid of the item entry forms (requests, charges, pharmacy and
/// supply requests, returns, ...): the grid whose rows 1 .. Rows-1 hold the
/// lines (column 0 their numbers, the last row kept blank for the next
/// line), the entry box laid over its current cell, and the table of its
/// columns. It gives once what every such form does the same way: the
/// locks (with a code that opens its whole row), the box on enter-cell and
/// off on leave-cell, complete rows, rows with data, a numbered blank row
/// after a complete one, the refusal of incomplete rows, a column's sum,
/// the delete question, Ignore All and the walk with Home, End, Up and
/// Down. The form keeps its own steps: what a code looks up, what a
/// quantity checks, how a line is priced and what the save writes.
class EntryGrid : public QObject
{
    Q_OBJECT

public:
    /// The keys of the entry box that keyDown() took: Enter, or a key that
    /// moved the cell; Other leaves the box as it stands (a key that moved
    /// nothing is no reason to lay the box again).
    enum class Key { Other, Moved, Enter };

    EntryGrid(FlexGrid *grid, QLineEdit *box, EntryColumns columns, QObject *parent = nullptr);

    FlexGrid &grid() const { return *m_grid; }
    QLineEdit &box() const { return *m_box; }
    /// The box's placing and typing rules underneath.
    GridEntry &entry() const { return *m_entry; }

    /// Connects the form's handlers of the grid and the box, each inside
    /// the error boundary: EnterCell (also on a click), LeaveCell, the
    /// box's KeyDown and KeyPress, and the grid's Scroll: the form's own
    /// `scroll`, or scrolled().
    template <class Form>
    void connectHandlers(Form *form, void (std::type_identity_t<Form>::*enterCell)(),
                         void (std::type_identity_t<Form>::*leaveCell)(),
                         void (std::type_identity_t<Form>::*keyDown)(int &, int),
                         void (std::type_identity_t<Form>::*keyPress)(int &),
                         void (std::type_identity_t<Form>::*scroll)() = nullptr)
    {
        ui::connect(m_grid.data(), &FlexGrid::EnterCell, form, enterCell);
        ui::connect(m_grid.data(), &FlexGrid::Click, form, enterCell);
        ui::connect(m_grid.data(), &FlexGrid::LeaveCell, form, leaveCell);
        if (scroll)
            ui::connect(m_grid.data(), &FlexGrid::Scroll, form, scroll);
        else
            ui::connect(m_grid.data(), &FlexGrid::Scroll, this, &EntryGrid::scrolled);
        KeyHook *keys = KeyHook::on(boxWidget());
        ui::connect(keys, &KeyHook::KeyDown, form, keyDown);
        ui::connect(keys, &KeyHook::KeyPress, form, keyPress);
    }
    /// The form's key preview: no apostrophe reaches a box (typed values end
    /// up in statements and files), and F3 runs `deleteRow` (named `where`
    /// for the error boundary) wherever the focus is. Without `deleteRow`
    /// only the apostrophe rule holds.
    static void previewKeys(QWidget *form, const QString &where = {}, std::function<void()> deleteRow = {});
    /// The message line `label` tells what to type in the current column:
    /// the column's prompt goes to it when the box comes to another column
    /// and whenever the box's text changes (a column without a prompt
    /// leaves the label as it was). The prompt the form shows at load
    /// stays until the box leaves the first column.
    void showPromptsIn(QWidget *label, const QString &where);

    // ---- The column table.
    const EntryColumns &columns() const { return m_columns; }
    /// The column's row of the table; a blank column for one outside it.
    const EntryColumn &column(int col) const;
    QString prompt(int col) const { return column(col).prompt; }
    /// Clears the grid and lays out the table: its columns, two rows, the
    /// captions, the widths, row 1 numbered "1", the current cell at
    /// (1, `firstCol`), and one blank line. The box's length and number
    /// rules follow the table.
    void layOut(int firstCol);
    /// Shows `caption` over the column in the header row, in place of the
    /// table's, until the next layOut() (a column the hospital hides keeps
    /// no caption).
    void setCaption(int col, const QString &caption);

    // ---- The lines (EntryLines.h).
    /// Takes the form's lines; from then on every row the grid adds,
    /// deletes, blanks or puts back does the same to its line.
    void adoptLines(std::unique_ptr<EntryLineStore> lines);
    EntryLineStore *lineStore() const { return m_lines.get(); }
    /// The text a cell shows (the row's number in column 0, a field's text
    /// where the form has lines), to offer in the box.
    QString cellText(int row, int col) const;
    /// Writes the row's number into column 0 (" 1" where the form pads it).
    void setNumber(int row, const QString &number);
    /// Appends a blank row (and line) numbered `number`; answers its row.
    int appendRow(const QString &number);
    /// The row's line, its cells and the rows below it removed, or only
    /// blanked from `firstCol` when it is the only row.
    void removeRow(int row, int firstCol);
    /// Empties a row's cells and line from `firstCol` on (the line's
    /// fields without a column too).
    void blankRow(int row, int firstCol);
    /// The box's text written into the current cell and its field.
    void commitBox();
    /// Takes a number, or the text of a free-text column
    /// (EntryColumn::freeText), typed and not entered into the cell being
    /// left, as Enter takes it (the form's step of setOpenBoxStep(), which
    /// tells a refusal in its words): whatever leaves the cell (a click, a
    /// key, a scroll) runs it first, so nothing she typed goes unseen. Only
    /// her own typing over the current cell counts
    /// (GridEntry::holdsTypingToTake()).
    void takeOpenNumber();
    /// The grid scrolled under the box: a number left open is taken
    /// (takeOpenNumber()), and the box follows its cell, or, with its cell
    /// out of view, goes until the nurse comes back to a cell, the keyboard
    /// staying with the grid (returnKeyboard()). A box placed meanwhile (its
    /// cell brought into view) is left to place().
    void scrolled();

    // ---- Locks.
    void setLocked(int col, bool locked);
    /// The column takes no typing in the current row: a locked column,
    /// unless the row's code is the unlock code.
    bool isLocked(int col) const;
    /// A row whose `codeCol` holds `code` exactly opens all its columns
    /// ("00": a line typed by hand).
    void setUnlockCode(int codeCol, const QString &code);
    /// Enter in the code column with the unlock code in the box: the box
    /// empties and the step lets the code stand (the row's other cells are
    /// then typed by hand). False for any other text.
    bool takeUnlockCode();
    /// The form's own rule for a cell, on top of the locks (e.g. a row
    /// without an item takes typing in its code cell only).
    void setCanPlace(std::function<bool(int row, int col)> rule);

    // ---- The box.
    /// Lays the box over the cell when the cell takes typing; hides it
    /// otherwise. Answers whether it was placed.
    bool place(int row, int col);
    /// The box over the current cell.
    void enterCell();
    /// Hides the box; a complete row left from a column before
    /// `beforeCol` gets its successor (addRowIfComplete()). A number or a
    /// free text the nurse typed over the cell and did not enter is taken
    /// first, as the save takes an open box (the form's step of
    /// setOpenBoxStep()): a click or a key that leaves the cell never drops
    /// it unseen.
    void leaveCell(int beforeCol);
    void hide();
    /// The column's typing rules applied to a typed character (0 drops it):
    /// a number column takes what its kind may become (a refused character
    /// marks the box until the nurse edits it, NumberField), the others
    /// take capitals where the table says so.
    void filterKeyPress(int &keyAscii);
    /// The nearest open column after `col` up to `last`, or before it down
    /// to `last` (direction -1); -1 when there is none.
    int nextOpenColumn(int col, int last, int direction = 1) const;
    /// Home and End: to the nearest open column before `col` down to
    /// `first`, after it up to `last`; Up and Down: a row, within the data
    /// rows. Answers whether the key was one of them.
    bool walk(int key, int first, int last);
    /// The box's KeyDown as the request entries take it: Enter is taken
    /// (keyCode 0); Home, End, Up and Down walk between `first` and `last`
    /// (Moved, keyCode 0) when there is a cell to go to. A key with nowhere
    /// to go keeps the box as it stands (Other): Home and End then move in
    /// the box, Up and Down do nothing. Left and Right are the box's own
    /// (they move in the text), like any other key.
    Key keyDown(int &keyCode, int first, int last);
    /// Whether keyDown() takes the key (Enter, Home, End or an arrow).
    static bool takesKey(int keyCode);

    // ---- Rows.
    /// The form's own test of a complete row, in place of the table's.
    void setRowComplete(std::function<bool(int row)> rule) { m_rowComplete = std::move(rule); }
    /// Every column that completes a row holds text (untrimmed).
    bool completesByTable(int row) const;
    bool isComplete(int row) const;
    /// Any cell of columns 1 .. Cols-1 non-blank after trimming.
    bool hasData(int row) const;
    /// With one data row, when `row` is complete; with more, when both the
    /// last row and `row` are.
    bool canAddRow(int row) const;
    /// Appends a blank row when canAddRow(), numbered as setNumbering()
    /// says; answers whether it did.
    bool addRowIfComplete(int row);
    /// How an added row is numbered: with the raised line counter (the
    /// default), or every row by its place, the new row scrolled into view.
    enum class Numbering { ByCounter, ByPlace };
    void setNumbering(Numbering numbering) { m_numbering = numbering; }
    /// The number of the last line given out (1 after layOut()).
    int lineCounter() const { return m_lineCounter; }
    void setLineCounter(int counter) { m_lineCounter = counter; }
    /// Numbers column 0 of every data row 1, 2, 3 ...
    void renumber();
    /// The rows that hold something but are not complete, by number.
    QList<int> incompleteRows() const;
    /// "Please complete or delete row(s) 2, 4."
    static QString incompleteRowsMessage(const QList<int> &rows);
    /// Tells the incomplete rows, if any ("Notification"); true when it did.
    bool refuseIncompleteRows() const;
    /// The save's reading of every number cell the nurse types, the same
    /// reading as the typing rule (numberOf): for the first that holds no
    /// number of its column's kind, tells "Please enter the <what> of row
    /// <n> as <the kind>.", puts the box on the cell and answers true. A
    /// blank cell is left to the check of complete rows; a cell of a
    /// column its row keeps locked (the program filled it), and a cell
    /// `stored` answers for (a line loaded as saved earlier, a price the
    /// program worked out), stand.
    /// An entry box left open over a number cell is read first
    /// (refusesOpenBox()).
    bool refusesNumberCells(const std::function<bool(int row, int col)> &stored = {});
    /// The form's Enter step of the current cell, run as Enter runs it but
    /// without moving on: answers whether the cell took the box's text.
    /// Without one, the box's text goes into the cell as it stands.
    void setOpenBoxStep(std::function<bool()> step) { m_openBoxStep = std::move(step); }
    /// The save, accept, post or send reads a box still open over a number
    /// cell as Enter reads it: a box holding a refused typing or paste
    /// stops the save on its cell ("Please enter the quantity of row 1 as
    /// ..."), the box keeping what it shows; a changed number is taken into
    /// its line by the form's step (setOpenBoxStep()), which may refuse it
    /// too. A box open over a free-text cell (EntryColumn::freeText) is
    /// taken the same way, so the remarks she sees are the ones saved.
    /// Answers true when the save must stop; nothing is taken from an
    /// unchanged box.
    bool refusesOpenBox();
    /// A form's own words for a value of a number column that the column's
    /// kind refuses: where the form names the message for such a value (a
    /// zero quantity), Enter on the box that refused the value's key or
    /// paste, and the save's reading of the cells and of an open box, tell
    /// it in place of the kind's words, which stay for every value the form
    /// leaves unnamed.
    struct OwnWords
    {
        /// The cell's (or the open box's) text is the value the words are for.
        std::function<bool(const QString &text)> names;
        QString message;
        /// The message box's icon (vbCritical, vbInformation, ...).
        int icon = 0;
    };
    void setOwnWords(int col, OwnWords words) { m_ownWords.insert(col, std::move(words)); }
    /// "Please enter the <what> of row <row> as <the kind>.": the refusal of
    /// a number cell, wherever a save finds one.
    static QString numberCellMessage(const QString &what, int row, const NumberKind &kind);
    /// The column's name in the kind's words ("quantity").
    QString numberName(int col) const;
    /// The column's numbers added up over the data rows, each read by
    /// `number` (the hospital's reading of a cell).
    double sum(int col, const std::function<double(const QString &)> &number) const;
    /// Another row than `exceptRow`, among all but the last row, holds
    /// `code` in `codeCol` (both trimmed).
    bool isItemInOtherRow(int codeCol, const QString &code, int exceptRow) const;

    /// A row's texts, to be put back when a step fails half way.
    struct RowTexts
    {
        int row = 0;
        int rows = 0;
        QStringList texts;
        /// The row's line, where the grid has lines.
        std::shared_ptr<const void> line;
    };
    RowTexts keep(int row) const;
    /// Puts the row's texts back; with `sameRowCount`, only when no row
    /// came or went since.
    void restore(const RowTexts &kept, bool sameRowCount);

    // ---- Deleting.
    /// The Delete button's question about the row: refused ("Row cannot be
    /// deleted because there are no entries yet.") for a row without data,
    /// then "Are you sure to delete <what>?". True when the nurse said yes.
    bool confirmDelete(int row, const QString &what) const;
    /// Removes the row, or blanks it from `firstCol` when it is the only
    /// one; the box takes the new current cell's text (or empties).
    void deleteRow(int row, int firstCol);
    /// The Delete button whole: the question, the row deleted, the rows
    /// renumbered and the line counter one down, the keyboard back with the
    /// entry (returnKeyboard()). False when nothing was deleted.
    bool deleteAsked(int row, const QString &what, int firstCol);
    /// Gives the keyboard back to the entry after a step that took it away
    /// (the delete question, a button): to the box when it shows, else to
    /// the grid, whose arrows walk to a cell and bring the box back, and
    /// where Enter or a typed character brings the box back over the
    /// current cell (the character typed into it). Without it the nurse's
    /// keys went to the button or a header box until she clicked a cell.
    void returnKeyboard();
    /// A row a step refused: the box empties, the row goes (blanked from
    /// `codeCol` when it is the last), and the cursor goes to the code of
    /// the last row, the blank one (the form then lays its box there).
    void discardRow(int codeCol);
    /// Ignore All's question; true when the entered data may be cleared.
    static bool confirmIgnoreAll();

protected:
    /// Tab and Shift+Tab in the box stay in the entry.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Tells that the cell of `row` holds no number of its column's kind.
    /// The form's own words (setOwnWords()) where they name `text`.
    void tellNotNumber(int row, int col, const QString &text, const NumberKind *kind = nullptr) const;
    /// Tells the form's own words for `text` in column `col`, where it
    /// names that value; answers whether it told.
    bool tellsOwnWords(int col, const QString &text) const;
    /// A box left open over the column is taken as Enter takes it: a number
    /// column's, or a free-text column's.
    bool takesOpenBox(int col) const;
    /// Shows the column's prompt on the message line, if it has one.
    void showPrompt(int col);
    /// A key typed on the grid while it holds the keyboard for the box.
    void typedOnGrid(int &keyAscii);
    /// The box lost the keyboard to another control over a free-text cell:
    /// what she typed goes into the cell, as Enter writes it, without the
    /// form's step (which may ask or tell, no place for a dialog while the
    /// keyboard moves).
    void keepFreeText();
    QWidget *boxWidget() const;

    QPointer<FlexGrid> m_grid;
    QPointer<QLineEdit> m_box;
    GridEntry *m_entry = nullptr;
    EntryColumns m_columns;
    /// The table's rows by column index (-1: not in the table).
    QVector<int> m_byIndex;
    /// The message line of showPromptsIn(), and the column whose prompt
    /// it shows (-1: none yet).
    QPointer<QLabel> m_promptLabel;
    int m_promptCol = -1;
    int m_unlockCol = -1;
    QString m_unlockCode;
    std::function<bool(int, int)> m_canPlace;
    std::function<bool(int)> m_rowComplete;
    std::function<bool()> m_openBoxStep;
    QHash<int, OwnWords> m_ownWords;
    int m_lineCounter = 1;
    /// The grid holds the keyboard for the hidden box (returnKeyboard()).
    bool m_gridHoldsKeys = false;
    /// A number or free text left open is being taken as its cell is left.
    bool m_takingOpenNumber = false;
    Numbering m_numbering = Numbering::ByCounter;
    std::unique_ptr<EntryLineStore> m_lines;
};

} // namespace ui
