#include "platform/ui/EntryGrid.h"

#include <QScopeGuard>

#include "platform/ui/GridEntry.h"
#include "platform/ui/MsgBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace ui {

namespace {

/// A typed letter as a capital; one whose capital is more than one
/// character (the German sharp s) stays as typed rather than becoming
/// something else.
int capital(int keyAscii)
{
    if (keyAscii <= 0 || keyAscii > 0xFFFF)
        return keyAscii;
    const QChar c(keyAscii);
    if (!c.isLower())
        return keyAscii;
    const QString upper = QString(c).toUpper();
    return upper.size() == 1 ? upper.at(0).unicode() : keyAscii;
}

} // namespace

EntryGrid::EntryGrid(FlexGrid *grid, QLineEdit *box, EntryColumns columns, QObject *parent)
    : QObject(parent ? parent : grid), m_grid(grid), m_box(box), m_columns(std::move(columns))
{
    m_entry = new GridEntry(grid, box, GridEntry::Manual, this);
    m_entry->setNumberRows(false);
    for (int i = 0; i < m_columns.size(); ++i) {
        const EntryColumn &column = m_columns.at(i);
        if (column.index < 0)
            continue;
        if (column.index >= m_byIndex.size())
            m_byIndex.resize(column.index + 1, -1);
        m_byIndex[column.index] = i;
        m_entry->setMaxLength(column.index, column.maxLength);
        m_entry->setNumberKind(column.index, column.number, numberName(column.index));
    }
    m_entry->setCanPlace([this](int row, int col) { return !isLocked(col) && (!m_canPlace || m_canPlace(row, col)); });
    // Enter on a box that refused a value the form names ("0" for a
    // quantity) tells the form's words, as the save would, and puts the
    // nurse back on the box with what it holds offered.
    m_entry->numbers().setWordsAtEnter([this](const QString &refused) {
        if (!m_grid || !tellsOwnWords(m_grid->Col(), refused))
            return false;
        m_box->setFocus(Qt::OtherFocusReason);
        m_entry->offerTyped();
        return true;
    });
    connect(grid, &FlexGrid::KeyPress, this, &EntryGrid::typedOnGrid);
    // Free text typed and left for another control (a button, a list) goes
    // into its cell as it stands: Enter would write nothing else there.
    ui::connect(box, &QLineEdit::editingFinished, this, [this] { keepFreeText(); },
                QStringLiteral("EntryGrid.txtEntry_LostFocus"));
    box->installEventFilter(this);
}

void EntryGrid::keepFreeText()
{
    // The box gives up the keyboard: only what the nurse typed over the
    // cell it still lies on (a box hidden or moved on holds nothing of it).
    if (!m_grid || !m_box || !column(m_grid->Col()).freeText || !m_entry->holdsTypingToTake()
        || m_box->text() == m_grid->TextMatrix(m_grid->Row(), m_grid->Col()))
        return;
    commitBox();
}

bool EntryGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Tab from the box stays in the entry, the box keeping what she typed:
    // moving on would leave a number open over its cell while the keyboard
    // went to a list or a button (Return on the list of posted charges
    // asked to revoke a line she never chose).
    // The event's type first: the box's own destruction passes events too,
    // and a QPointer to it must not be read then (it is a QWidget no more a
    // line edit).
    if (event->type() == QEvent::KeyPress && watched == m_box) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

QWidget *EntryGrid::boxWidget() const
{
    return m_box.data();
}

void EntryGrid::previewKeys(QWidget *form, const QString &where, std::function<void()> deleteRow)
{
    KeyHook *keys = KeyHook::preview(form);
    keys->setSwallowApostrophe(true);
    if (!deleteRow)
        return;
    QObject::connect(keys, &KeyHook::KeyDown, form, [where, deleteRow](int &key, int) {
        if (key != Qt::Key_F3)
            return;
        key = 0;
        guard(where, deleteRow);
    });
}

void EntryGrid::showPromptsIn(QWidget *label, const QString &where)
{
    m_promptLabel = qobject_cast<QLabel *>(label);
    if (!m_promptLabel)
        return;
    // A refused key is told on the same line as the prompts.
    m_entry->numbers().setMessageLine(m_promptLabel);
    ui::connect(m_box.data(), &QLineEdit::textChanged, m_promptLabel.data(), [this] {
        // A refused paste puts the box's text back, which changes it too:
        // the words that say why stay on the line, not the column's prompt.
        if (m_entry->numbers().isHeld() && m_entry->numbers().isMarked())
            return;
        showPrompt(m_grid->Col());
    }, where);
}

void EntryGrid::showPrompt(int col)
{
    if (!m_promptLabel)
        return;
    m_promptCol = col;
    const QString text = prompt(col);
    if (!text.isEmpty())
        m_promptLabel->setText(text);
}

// ---- The column table

const EntryColumn &EntryGrid::column(int col) const
{
    static const EntryColumn blank(-1);
    const int at = col >= 0 && col < m_byIndex.size() ? m_byIndex.at(col) : -1;
    return at < 0 ? blank : m_columns.at(at);
}

void EntryGrid::layOut(int firstCol)
{
    FlexGrid &grid = *m_grid;
    int cols = 0;
    for (const EntryColumn &column : std::as_const(m_columns))
        cols = qMax(cols, column.index + 1);
    QStringList captions(cols);
    int captioned = 0;
    for (const EntryColumn &column : std::as_const(m_columns)) {
        captions[column.index] = column.caption;
        if (!column.caption.isEmpty())
            captioned = qMax(captioned, column.index + 1);
    }
    m_entry->forgetTyping();
    grid.Clear();
    grid.setCols(cols);
    grid.setRows(2);
    grid.setFormatString(captions.mid(0, captioned).join(QLatin1Char('|')));
    for (const EntryColumn &column : std::as_const(m_columns)) {
        if (column.width >= 0)
            grid.setColWidth(column.index, column.width);
    }
    grid.setTextMatrix(1, 0, QStringLiteral("1"));
    if (m_lines) {
        m_lines->resize(0);
        m_lines->resize(1);
    }
    grid.setRow(1);
    grid.setCol(firstCol);
    m_lineCounter = 1;
    // The form shows its own prompt for the first column at load.
    m_promptCol = firstCol;
}

void EntryGrid::setCaption(int col, const QString &caption)
{
    m_grid->setTextMatrix(0, col, caption);
}

// ---- The lines

void EntryGrid::adoptLines(std::unique_ptr<EntryLineStore> lines)
{
    m_lines = std::move(lines);
    if (m_lines)
        m_lines->resize(m_grid->Rows() - 1);
}

QString EntryGrid::cellText(int row, int col) const
{
    return m_grid->TextMatrix(row, col);
}

void EntryGrid::setNumber(int row, const QString &number)
{
    m_grid->setTextMatrix(row, 0, number);
}

int EntryGrid::appendRow(const QString &number)
{
    m_grid->setRows(m_grid->Rows() + 1);
    const int row = m_grid->Rows() - 1;
    if (m_lines)
        m_lines->insertBlank(row);
    m_grid->setTextMatrix(row, 0, number);
    return row;
}

void EntryGrid::removeRow(int row, int firstCol)
{
    if (row < 1 || row >= m_grid->Rows())
        return;
    // The box's line goes, or moves up from under it.
    if (row <= m_entry->placedRow())
        m_entry->forgetTyping();
    if (m_grid->Rows() > 2) {
        m_grid->RemoveItem(row);
        if (m_lines)
            m_lines->remove(row);
    } else {
        blankRow(row, firstCol);
    }
}

void EntryGrid::blankRow(int row, int firstCol)
{
    if (row == m_entry->placedRow())
        m_entry->forgetTyping();
    m_grid->blankRow(row, firstCol, m_grid->Cols() - 1);
    if (m_lines)
        m_lines->blank(row, firstCol);
}

void EntryGrid::commitBox()
{
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    m_grid->setTextMatrix(row, col, m_box->text());
    if (m_lines)
        m_lines->takeCell(row, col, m_box->text());
}

// ---- Locks

void EntryGrid::setLocked(int col, bool locked)
{
    const int at = col >= 0 && col < m_byIndex.size() ? m_byIndex.at(col) : -1;
    if (at >= 0)
        m_columns[at].locked = locked;
}

bool EntryGrid::isLocked(int col) const
{
    if (m_unlockCol >= 0 && m_grid->TextMatrix(m_grid->Row(), m_unlockCol) == m_unlockCode)
        return false;
    return column(col).locked;
}

void EntryGrid::setUnlockCode(int codeCol, const QString &code)
{
    m_unlockCol = codeCol;
    m_unlockCode = code;
}

bool EntryGrid::takeUnlockCode()
{
    if (m_unlockCol < 0 || m_box->text().trimmed() != m_unlockCode)
        return false;
    m_box->clear();
    return true;
}

void EntryGrid::setCanPlace(std::function<bool(int, int)> rule)
{
    m_canPlace = std::move(rule);
}

// ---- The box

bool EntryGrid::place(int row, int col)
{
    if (!m_entry->place(row, col))
        return false;
    m_gridHoldsKeys = false;
    // The box is emptied when it leaves a cell, so an empty cell reached
    // next changes no text: the prompt follows the box itself.
    if (col != m_promptCol)
        showPrompt(col);
    return true;
}

void EntryGrid::enterCell()
{
    place(m_grid->Row(), m_grid->Col());
}

void EntryGrid::leaveCell(int beforeCol)
{
    takeOpenNumber();
    hide();
    const int row = m_grid->Row();
    if (m_grid->Col() < beforeCol && isComplete(row))
        addRowIfComplete(row);
}

void EntryGrid::takeOpenNumber()
{
    // Only what the nurse typed herself over this very cell: a box the
    // program filled, or one whose kind refused her key (its red frame
    // said so), leaves the cell as it stands.
    if (!m_entry->holdsTypingToTake() || m_takingOpenNumber)
        return;
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (row < 1 || !takesOpenBox(col) || m_box->text() == m_grid->TextMatrix(row, col))
        return;
    m_takingOpenNumber = true;
    const auto done = qScopeGuard([this] { m_takingOpenNumber = false; });
    // The form's Enter step without its moving on; one that refuses the
    // number (or the text) tells why, and the cell keeps what it held.
    if (m_openBoxStep)
        m_openBoxStep();
    else
        commitBox();
}

bool EntryGrid::takesOpenBox(int col) const
{
    const EntryColumn &typed = column(col);
    return typed.number || typed.freeText;
}

void EntryGrid::scrolled()
{
    if (m_box->isHidden() || m_entry->isPlacing())
        return;
    takeOpenNumber();
    if (m_box->isHidden() || m_entry->follow())
        return;
    hide();
    returnKeyboard();
}

void EntryGrid::hide()
{
    m_entry->hide();
}

void EntryGrid::filterKeyPress(int &keyAscii)
{
    if (column(m_grid->Col()).number) {
        m_entry->filterKeyPress(keyAscii);
        return;
    }
    if (column(m_grid->Col()).upperCase)
        keyAscii = capital(keyAscii);
}

int EntryGrid::nextOpenColumn(int col, int last, int direction) const
{
    for (int c = col + direction; direction > 0 ? c <= last : c >= last; c += direction) {
        if (!isLocked(c))
            return c;
    }
    return -1;
}

bool EntryGrid::walk(int key, int first, int last)
{
    FlexGrid &grid = *m_grid;
    const int row = grid.Row();
    switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End: {
        const int col = key == Qt::Key_Home ? nextOpenColumn(grid.Col(), first, -1) : nextOpenColumn(grid.Col(), last);
        if (col >= 0)
            grid.setCol(col);
        return true;
    }
    case Qt::Key_Up:
        if (row > 1)
            grid.setRow(row - 1);
        return true;
    case Qt::Key_Down:
        if (row < grid.Rows() - 1)
            grid.setRow(row + 1);
        return true;
    default:
        return false;
    }
}

bool EntryGrid::takesKey(int keyCode)
{
    switch (keyCode) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

EntryGrid::Key EntryGrid::keyDown(int &keyCode, int first, int last)
{
    switch (keyCode) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        keyCode = 0;
        return Key::Enter;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The box's own: they move in what she typed, as in Post Charges,
        // so that she mends a digit without losing the rest.
        return Key::Other;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int key = keyCode;
        const int row = m_grid->Row();
        const int col = m_grid->Col();
        walk(key, first, last);
        if (m_grid->Row() != row || m_grid->Col() != col) {
            keyCode = 0;
            return Key::Moved;
        }
        // Nowhere to go (the first line, the first or last open column):
        // the box keeps what she typed. Home and End move in it; Up and
        // Down do nothing, as in Post Charges.
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            keyCode = 0;
        return Key::Other;
    }
    default:
        return Key::Other;
    }
}

// ---- Rows

bool EntryGrid::completesByTable(int row) const
{
    if (row < 1 || row >= m_grid->Rows())
        return false;
    for (const EntryColumn &column : m_columns) {
        if (column.completes && m_grid->TextMatrix(row, column.index).isEmpty())
            return false;
    }
    return true;
}

bool EntryGrid::isComplete(int row) const
{
    return m_rowComplete ? m_rowComplete(row) : completesByTable(row);
}

bool EntryGrid::hasData(int row) const
{
    for (int col = 1; col < m_grid->Cols(); ++col) {
        if (!m_grid->TextMatrix(row, col).trimmed().isEmpty())
            return true;
    }
    return false;
}

bool EntryGrid::canAddRow(int row) const
{
    const int last = m_grid->Rows() - 1;
    return last == 1 ? isComplete(row) : isComplete(last) && isComplete(row);
}

bool EntryGrid::addRowIfComplete(int row)
{
    if (!canAddRow(row))
        return false;
    if (m_numbering == Numbering::ByPlace) {
        m_grid->AddItem(QString());
        if (m_lines)
            m_lines->insertBlank(m_grid->Rows() - 1);
        m_grid->setTopRow(m_grid->Rows() - 1);
        renumber();
        return true;
    }
    ++m_lineCounter;
    appendRow(QString::number(m_lineCounter));
    return true;
}

void EntryGrid::renumber()
{
    for (int row = 1; row < m_grid->Rows(); ++row)
        m_grid->setTextMatrix(row, 0, QString::number(row));
}

QList<int> EntryGrid::incompleteRows() const
{
    QList<int> rows;
    for (int row = 1; row < m_grid->Rows(); ++row) {
        if (hasData(row) && !isComplete(row))
            rows << row;
    }
    return rows;
}

QString EntryGrid::incompleteRowsMessage(const QList<int> &rows)
{
    QStringList numbers;
    for (int row : rows)
        numbers << QString::number(row);
    return QStringLiteral("Please complete or delete row(s) ") + numbers.join(QStringLiteral(", ")) + QLatin1Char('.');
}

bool EntryGrid::refuseIncompleteRows() const
{
    const QList<int> rows = incompleteRows();
    if (rows.isEmpty())
        return false;
    MsgBox(incompleteRowsMessage(rows), vbInformation, kNotification);
    return true;
}

QString EntryGrid::numberName(int col) const
{
    QString name = column(col).caption;
    while (!name.isEmpty() && QStringLiteral("<>^").contains(name.at(0)))
        name.remove(0, 1);
    name = name.trimmed();
    // "Unit Price" reads "unit price" in a sentence; "QTY" stays as shown.
    return name == name.toUpper() ? name : name.toLower();
}

QString EntryGrid::numberCellMessage(const QString &what, int row, const NumberKind &kind)
{
    return QStringLiteral("Please enter the %1 of row %2 as %3.").arg(what, QString::number(row), describe(kind));
}

bool EntryGrid::tellsOwnWords(int col, const QString &text) const
{
    const auto own = m_ownWords.constFind(col);
    if (own == m_ownWords.constEnd() || !own->names || !own->names(text))
        return false;
    tell(own->message, own->icon);
    return true;
}

void EntryGrid::tellNotNumber(int row, int col, const QString &text, const NumberKind *kind) const
{
    if (tellsOwnWords(col, text))
        return;
    // The row as the grid numbers it; a grid whose first column is no row
    // number (the request entry's) counts its rows.
    bool numbered = false;
    const int rowNumber = m_grid->TextMatrix(row, 0).trimmed().toInt(&numbered);
    tell(numberCellMessage(numberName(col), numbered ? rowNumber : row, kind ? *kind : *column(col).number));
}

bool EntryGrid::refusesOpenBox()
{
    if (m_box->isHidden())
        return false;
    const int row = m_grid->Row();
    const int col = m_grid->Col();
    if (!takesOpenBox(col) || row < 1)
        return false;
    NumberField &typed = m_entry->numbers();
    // A refused typing or paste leaves the box marked over what the cell
    // held before: that earlier value is not what the nurse sees, so it is
    // never saved in its place.
    if (column(col).number && !typed.refusal().isEmpty()) {
        // Told in the kind the box held, which a form may hold to its row
        // (a line charged whole takes no decimals).
        // The value refused is the one the nurse tried (a marked box keeps
        // what stood before), else the one the box shows.
        const bool marked = typed.isMarked();
        const QString refused = marked ? typed.refusedText() : m_box->text();
        const bool ownWords = marked && tellsOwnWords(col, refused);
        if (!ownWords)
            tellNotNumber(row, col, refused, &typed.kind());
        m_box->setFocus(Qt::OtherFocusReason);
        m_entry->offerTyped();
        // Told in the form's words, as Enter tells them: the refusal goes
        // with the message, as it does there.
        if (ownWords)
            typed.toldOwnWords();
        return true;
    }
    if (m_box->text() == m_grid->TextMatrix(row, col))
        return false;
    if (m_openBoxStep)
        return !m_openBoxStep();
    commitBox();
    return false;
}

bool EntryGrid::refusesNumberCells(const std::function<bool(int, int)> &stored)
{
    if (refusesOpenBox())
        return true;
    for (int row = 1; row < m_grid->Rows(); ++row) {
        if (!hasData(row))
            continue;
        // A column the row keeps locked holds what the program put there (a
        // line amount worked out of its quantity), never what was typed.
        const bool opened = m_unlockCol >= 0 && m_grid->TextMatrix(row, m_unlockCol) == m_unlockCode;
        for (const EntryColumn &typed : std::as_const(m_columns)) {
            if (!typed.number || m_grid->ColWidth(typed.index) <= 1 || (typed.locked && !opened))
                continue;
            const QString text = m_grid->TextMatrix(row, typed.index);
            if (text.trimmed().isEmpty() || numberOf(text, *typed.number) || (stored && stored(row, typed.index)))
                continue;
            tellNotNumber(row, typed.index, text);
            m_grid->setRow(row);
            m_grid->setCol(typed.index);
            if (!place(row, typed.index)) {
                // A column the row keeps locked: the nurse is put on the row.
                m_grid->setFocus(Qt::OtherFocusReason);
            }
            return true;
        }
    }
    return false;
}

double EntryGrid::sum(int col, const std::function<double(const QString &)> &number) const
{
    double total = 0;
    for (int row = 1; row < m_grid->Rows(); ++row)
        total += number(m_grid->TextMatrix(row, col));
    return total;
}

bool EntryGrid::isItemInOtherRow(int codeCol, const QString &code, int exceptRow) const
{
    const QString wanted = code.trimmed();
    for (int row = 1; row <= m_grid->Rows() - 2; ++row) {
        if (row != exceptRow && m_grid->TextMatrix(row, codeCol).trimmed() == wanted)
            return true;
    }
    return false;
}

EntryGrid::RowTexts EntryGrid::keep(int row) const
{
    RowTexts kept{row, m_grid->Rows(), {}, m_lines ? m_lines->copy(row) : nullptr};
    for (int col = 0; col < m_grid->Cols(); ++col)
        kept.texts << m_grid->TextMatrix(row, col);
    return kept;
}

void EntryGrid::restore(const RowTexts &kept, bool sameRowCount)
{
    if (kept.row >= m_grid->Rows() || (sameRowCount && m_grid->Rows() != kept.rows))
        return;
    for (int col = 0; col < kept.texts.size(); ++col)
        m_grid->setTextMatrix(kept.row, col, kept.texts.at(col));
    if (m_lines && kept.line)
        m_lines->putCopy(kept.row, kept.line);
}

// ---- Deleting

bool EntryGrid::confirmDelete(int row, const QString &what) const
{
    if (row < 1 || !hasData(row)) {
        MsgBox(QStringLiteral("Row cannot be deleted because there are no entries yet."), vbInformation, kNotification);
        return false;
    }
    return MsgBox(QStringLiteral("Are you sure to delete ") + what + QLatin1Char('?'), vbQuestion | vbYesNo,
                  QStringLiteral("Confirmation")) == vbYes;
}

void EntryGrid::deleteRow(int row, int firstCol)
{
    FlexGrid &grid = *m_grid;
    const bool only = grid.Rows() <= 2;
    removeRow(row, firstCol);
    if (only)
        m_box->clear();
    else
        m_box->setText(grid.TextMatrix(grid.Row(), grid.Col()));
}

bool EntryGrid::deleteAsked(int row, const QString &what, int firstCol)
{
    if (!confirmDelete(row, what))
        return false;
    deleteRow(row, firstCol);
    renumber();
    --m_lineCounter;
    returnKeyboard();
    return true;
}

void EntryGrid::returnKeyboard()
{
    m_gridHoldsKeys = !m_box->isVisible();
    if (m_gridHoldsKeys)
        m_grid->setFocus(Qt::OtherFocusReason);
    else
        m_box->setFocus(Qt::OtherFocusReason);
}

void EntryGrid::typedOnGrid(int &keyAscii)
{
    if (!m_gridHoldsKeys || m_box->isVisible() || (keyAscii < ' ' && keyAscii != '\r'))
        return;
    const int typed = keyAscii;
    keyAscii = 0;
    // The cell entered anew, by the form's own step: its rules say whether
    // the cell takes typing (a row without an item takes none beyond its
    // code).
    emit m_grid->EnterCell();
    if (!m_box->isVisible() || typed == '\r')
        return;
    int kept = typed;
    filterKeyPress(kept);
    if (kept != 0 && kept != 8)
        m_box->insert(QString(QChar(kept)));
}

void EntryGrid::discardRow(int codeCol)
{
    FlexGrid &grid = *m_grid;
    m_box->clear();
    const int row = grid.Row();
    if (row != grid.Rows() - 1 && grid.Rows() > 2)
        removeRow(row, codeCol);
    else
        blankRow(row, codeCol);
    grid.setRow(grid.Rows() - 1);
    grid.setCol(codeCol);
}

bool EntryGrid::confirmIgnoreAll()
{
    return MsgBox(QStringLiteral("Entered data will be cleared. Do you want to continue?"), vbQuestion | vbYesNo,
                  QStringLiteral("Confirmation")) == vbYes;
}

} // namespace ui
