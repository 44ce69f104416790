#include "platform/ui/GridEntry.h"

#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/OfferText.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableView>

#include <algorithm>
#include <utility>

namespace ui {

GridEntry::GridEntry(FlexGrid *grid, QLineEdit *box, Mode mode, QObject *parent)
    : QObject(parent ? parent : grid), m_grid(grid), m_box(box), m_mode(mode)
{
    m_box->hide();
    m_boxObject = box;
    box->installEventFilter(this);
    connect(box, &QLineEdit::selectionChanged, this, &GridEntry::keepOfferSelected);
    connect(box, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_typed = true;
        m_typedText = text;
    });
    // A cell written while the box stands open (her typing taken as she
    // clicks Save or another control) may widen its column: the box follows
    // its cell once the columns are laid, rather than standing across two
    // cells with the written text peeking out beside it.
    connect(grid->view()->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { follow(); },
            Qt::QueuedConnection);
    // Made before the form's own key handlers are connected, so that the
    // kind decides on a key before they see it.
    m_numbers = new NumberField(*box, kinds::quantity(), {}, true);
    m_numbers->letGo();
    if (mode == Manual)
        return;
    connect(grid, &FlexGrid::EnterCell, this, &GridEntry::onEnterCell);
    connect(grid, &FlexGrid::LeaveCell, this, &GridEntry::onLeaveCell);
    connect(grid, &FlexGrid::Scroll, this, &GridEntry::hide);
    KeyHook *keys = KeyHook::on(box);
    connect(keys, &KeyHook::KeyDown, this, &GridEntry::onKeyDown);
    connect(keys, &KeyHook::KeyPress, this, &GridEntry::onKeyPress);
}

void GridEntry::setMaxLength(int col, int length)
{
    if (col < 0)
        return;
    if (col >= m_maxLength.size())
        m_maxLength.resize(col + 1);
    m_maxLength[col] = qMax(0, length);
}

int GridEntry::maxLength(int col) const
{
    return m_maxLength.value(col, 0);
}

void GridEntry::setLocked(int col, bool locked)
{
    if (locked)
        m_locked.insert(col);
    else
        m_locked.remove(col);
}

void GridEntry::setLockedColumns(const QList<int> &cols)
{
    m_locked = QSet<int>(cols.begin(), cols.end());
}

bool GridEntry::isLocked(int col) const
{
    return m_locked.contains(col);
}

void GridEntry::setNumberKind(int col, const NumberKind *kind, const QString &what)
{
    if (kind)
        m_kinds.insert(col, {kind, what});
    else
        m_kinds.remove(col);
}

void GridEntry::holdColumn(int col)
{
    // A number column is held by its kind, which is how long a number may
    // be: the box takes the cell afresh under it.
    m_heldCol = col;
    if (const NumberColumn number = m_kinds.value(col); number.kind) {
        m_numbers->setKind(*number.kind);
        m_numbers->setWhat(number.what);
    } else {
        m_numbers->letGo();
    }
}

void GridEntry::setSideControl(int col, QWidget *control)
{
    if (control) {
        m_sideControls.insert(col, control);
        control->hide();
    } else {
        m_sideControls.remove(col);
    }
}

void GridEntry::setEditableColumns(int first, int last)
{
    m_firstEditable = first;
    m_lastEditable = last;
}

bool GridEntry::canPlace(int row, int col) const
{
    if (!m_grid || row < 1 || row >= m_grid->Rows() || col < 0 || col >= m_grid->Cols())
        return false;
    const int last = m_lastEditable < 0 ? m_grid->Cols() - 1 : m_lastEditable;
    if (col < m_firstEditable || col > last || isLocked(col) || m_grid->ColWidth(col) <= 1)
        return false;
    return !m_canPlace || m_canPlace(row, col);
}

bool GridEntry::place(int row, int col)
{
    if (!canPlace(row, col)) {
        hide();
        return false;
    }
    // Laid again over the very cell it lies on while it holds her typing,
    // and the cell still holds what the box offered: a key that moved
    // nothing (an arrow at the edge, Home where she already is) or a
    // form's handler run once more. The cell's old value put back would
    // throw away the number she typed, unseen: the box stays as she left
    // it. A step that wrote the cell meanwhile lays the box anew over what
    // it wrote.
    if (keepsTyping(row, col)) {
        follow();
        m_box->raise();
        m_box->setFocus(Qt::OtherFocusReason);
        return true;
    }
    // A cell reached by Enter may lie beyond the visible rows or columns:
    // the grid scrolls it into view, so the box is never laid where the
    // nurse cannot see what she types.
    {
        const QScopedValueRollback placing(m_placing, true);
        m_grid->ensureVisible(row, col);
    }
    QRect cell = m_grid->cellRect(row, col);
    // A cell wider than the grid's room is cut at the room's edge.
    const QWidget *viewport = m_grid->view()->viewport();
    const QRect room(viewport->mapTo(m_grid, QPoint(0, 0)), viewport->size());
    cell &= room;
    if (cell.isEmpty()) {
        hide();
        return false;
    }
    QWidget *container = m_box->parentWidget();
    const QPoint topLeft = container ? container->mapFromGlobal(m_grid->mapToGlobal(cell.topLeft()))
                                     : m_grid->mapToGlobal(cell.topLeft());
    // Just inside the cell's grid lines, so the grid still frames the box.
    const int inset = qMax(1, twipsToPixelsX(25));
    for (const QPointer<QWidget> &control : std::as_const(m_sideControls)) {
        if (control)
            control->hide();
    }
    QWidget *side = m_sideControls.value(col);
    const int sideWidth = side ? side->width() : 0;
    const int boxWidth = qMax(1, qMin(cell.width() - qMax(1, twipsToPixelsX(20)),
                                      room.right() + 1 - (cell.left() + inset)) - sideWidth);
    const int boxHeight = qMax(1, cell.height() - inset);
    m_box->setGeometry(topLeft.x() + inset, topLeft.y() + inset, boxWidth, boxHeight);
    if (side) {
        side->setGeometry(topLeft.x() + inset + boxWidth, topLeft.y() + inset, sideWidth, boxHeight);
        side->raise();
        side->show();
    }
    m_offered = false;
    m_typed = false;
    m_placedRow = row;
    m_placedCol = col;
    m_box->setMaxLength(maxLength(col) > 0 ? maxLength(col) : 32767);
    holdColumn(col);
    m_placedText = m_grid->TextMatrix(row, col);
    m_box->setText(m_placedText);
    ui::offerText(*m_box);
    m_offered = true;
    m_offeredText = m_box->text();
    m_box->raise();
    m_box->show();
    m_box->setFocus(Qt::OtherFocusReason);
    return true;
}

bool GridEntry::keepsTyping(int row, int col) const
{
    // A box whose kind refused her last key (marked red) is laid anew, as
    // it keeps nothing for its cell either (holdsTypingToTake()).
    return holdsTypingToTake() && row == m_placedRow && col == m_placedCol
           && m_grid->TextMatrix(row, col) == m_placedText && m_box->text() != m_placedText
           && m_box->text() == m_typedText;
}

void GridEntry::hide()
{
    m_offered = false;
    m_typed = false;
    m_placedRow = m_placedCol = -1;
    if (m_numbers)
        m_numbers->letGo();
    for (const QPointer<QWidget> &control : std::as_const(m_sideControls)) {
        if (control)
            control->hide();
    }
    if (!m_box)
        return;
    m_box->hide();
    m_box->clear();
}

void GridEntry::commit()
{
    if (m_grid && m_box)
        m_grid->setTextMatrix(m_grid->Row(), m_grid->Col(), m_box->text());
}

bool GridEntry::isComplete(int row) const
{
    if (!m_grid || row < 1 || row >= m_grid->Rows())
        return false;
    if (m_rowComplete)
        return m_rowComplete(row);
    const int last = m_lastEditable < 0 ? m_grid->Cols() - 1 : m_lastEditable;
    for (int c = m_firstEditable; c <= last; ++c) {
        if (!isLocked(c) && m_grid->ColWidth(c) > 1 && m_grid->TextMatrix(row, c).isEmpty())
            return false;
    }
    return true;
}

bool GridEntry::appendRowIfComplete(int row)
{
    if (!m_grid)
        return false;
    const int last = m_grid->Rows() - 1;
    if (!isComplete(last) || !isComplete(row))
        return false;
    m_grid->AddItem(m_numberRows ? QString::number(last + 1) : QString());
    return true;
}

void GridEntry::renumber()
{
    if (!m_grid || !m_numberRows)
        return;
    for (int r = 1; r < m_grid->Rows(); ++r)
        m_grid->setTextMatrix(r, 0, QString::number(r));
}

int GridEntry::nextColumn(int row, int col, int direction) const
{
    if (!m_grid)
        return -1;
    for (int c = col + direction; c >= 0 && c < m_grid->Cols(); c += direction) {
        if (canPlace(row, c))
            return c;
    }
    return -1;
}

void GridEntry::advance()
{
    if (!m_grid)
        return;
    const int row = m_grid->Row();
    const int col = nextColumn(row, m_grid->Col(), 1);
    if (col >= 0) {
        m_grid->setCol(col);
        return;
    }
    if (row + 1 < m_grid->Rows()) {
        const int first = nextColumn(row + 1, -1, 1);
        if (first >= 0) {
            m_grid->setCol(first);
            m_grid->setRow(row + 1);
            return;
        }
    }
    place(row, m_grid->Col());
}

void GridEntry::removeRow(int row)
{
    if (!m_grid)
        return;
    hide();
    m_grid->RemoveItem(row);
    renumber();
    if (m_grid->Row() >= 1)
        place(m_grid->Row(), m_grid->Col());
}

void GridEntry::filterKeyPress(int &keyAscii)
{
    if (!m_grid || keyAscii == 0 || keyAscii == 13 || keyAscii == 27)
        return;
    if (m_kinds.contains(m_grid->Col())) {
        if (!m_numbers->isHeld() || m_heldCol != m_grid->Col())
            holdColumn(m_grid->Col());
        m_numbers->typeKey(keyAscii);
        return;
    }
    if (keyAscii == 8)
        return;
    if (m_upperCase && keyAscii < 0x10000) {
        const QChar c(keyAscii);
        const QString upper = QString(c).toUpper();
        if (c.isLower() && upper.size() == 1)
            keyAscii = upper.at(0).unicode();
    }
}

bool GridEntry::eventFilter(QObject *watched, QEvent *event)
{
    // A key or a click that reaches the box is the nurse's own: from then
    // on the cursor and the selection are hers. Keys the forms' key
    // handlers take (Enter, the arrows between rows, a character a column
    // refuses) never reach the box and leave the offer as it was.
    // The box is told apart by its address alone: a box being destroyed
    // still sends events, and is no longer a QLineEdit to cast to.
    if (m_offered && watched == m_boxObject) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter changes nothing in the box; the press that closed a
            // refusal's message can still reach it after the step offered
            // the refused text again.
            if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt && key != Qt::Key_Meta
                && key != Qt::Key_Return && key != Qt::Key_Enter)
                m_offered = false;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::InputMethod:
            m_offered = false;
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void GridEntry::offerTyped()
{
    if (!m_box)
        return;
    ui::offerText(*m_box);
    m_offered = true;
    m_offeredText = m_box->text();
}

void GridEntry::keepOfferSelected()
{
    // QLineEdit gives the box its text anew when its maximum length is
    // set, dropping the selection; the entry forms set it when the box gets
    // the focus, and the focus comes back to the box only when the window
    // is in front again, after the pick list that filled the row has
    // closed, so after place(). The offered quantity would then take the
    // typed digits behind it (a 2 typed over the offered 1 making 12).
    if (!m_offered || !m_box)
        return;
    if (m_box->text() != m_offeredText) {
        m_offered = false;
        return;
    }
    if (!m_box->hasSelectedText() && !m_offeredText.isEmpty())
        ui::offerText(*m_box);
}

void GridEntry::onEnterCell()
{
    place(m_grid->Row(), m_grid->Col());
}

void GridEntry::onLeaveCell()
{
    const int row = m_grid->Row();
    hide();
    if (row >= 1)
        appendRowIfComplete(row);
}

void GridEntry::onKeyDown(int &key, int)
{
    if (!m_grid)
        return;
    switch (key) {
    case Qt::Key_Return: {
        const int row = m_grid->Row(), col = m_grid->Col();
        QString text = m_box->text();
        bool cancel = false;
        emit Validate(row, col, text, cancel);
        key = 0;
        if (cancel || !m_grid || m_grid->Row() != row || m_grid->Col() != col)
            return;
        m_grid->setTextMatrix(row, col, text);
        emit Committed(row, col);
        appendRowIfComplete(row);
        advance();
        return;
    }
    case Qt::Key_Up:
        key = 0;
        if (m_grid->Row() > 1)
            m_grid->setRow(m_grid->Row() - 1);
        return;
    case Qt::Key_Down:
        key = 0;
        if (m_grid->Row() < m_grid->Rows() - 1)
            m_grid->setRow(m_grid->Row() + 1);
        return;
    case Qt::Key_Escape:
        // Throws away what was typed: the box shows the cell again.
        key = 0;
        hide();
        place(m_grid->Row(), m_grid->Col());
        return;
    default:
        return;
    }
}

void GridEntry::onKeyPress(int &keyAscii)
{
    filterKeyPress(keyAscii);
}

bool GridEntry::holdsTypingToTake() const
{
    if (!m_typed || !m_box || m_box->isHidden() || !m_grid || m_grid->Row() != m_placedRow
        || m_grid->Col() != m_placedCol)
        return false;
    // Whichever number engine holds the box (its own, or one the form gave
    // it for all its cells) refused none of it.
    const QList<NumberField *> fields = m_box->findChildren<NumberField *>(QString(), Qt::FindDirectChildrenOnly);
    return std::all_of(fields.begin(), fields.end(), [](const NumberField *field) { return field->refusal().isEmpty(); });
}

void GridEntry::countAsTyped()
{
    m_typed = true;
    if (m_box)
        m_typedText = m_box->text();
}

void GridEntry::forgetTyping()
{
    m_typed = false;
}

bool GridEntry::follow()
{
    if (!m_grid || !m_box || m_box->isHidden() || m_placedRow < 0 || m_placedCol < 0)
        return false;
    const QWidget *viewport = m_grid->view()->viewport();
    const QRect room(viewport->mapTo(m_grid.data(), QPoint(0, 0)), viewport->size());
    if ((m_grid->cellRect(m_placedRow, m_placedCol) & room).isEmpty())
        return false;
    QWidget *side = m_sideControls.value(m_placedCol);
    const int sideWidth = side && side->isVisible() ? side->width() : 0;
    const QRect whole = followCell(*m_grid, m_placedRow, m_placedCol, *m_box, sideWidth);
    if (side && side->isVisible()) {
        QWidget *container = side->parentWidget();
        const QPoint at(whole.right() + 1, whole.top());
        side->move(container ? container->mapFromGlobal(m_grid->mapToGlobal(at)) : m_grid->mapToGlobal(at));
    }
    return true;
}

QRect followCell(const FlexGrid &grid, int row, int col, QWidget &box, int sideWidth)
{
    const QRect cell = grid.cellRect(row, col);
    const QWidget *viewport = grid.view()->viewport();
    const QRect room(viewport->mapTo(&grid, QPoint(0, 0)), viewport->size());
    const int inset = qMax(1, twipsToPixelsX(25));
    const QRect whole(cell.left() + inset, cell.top() + inset,
                      qMax(1, cell.width() - qMax(1, twipsToPixelsX(20)) - sideWidth), qMax(1, cell.height() - inset));
    // Left where it was, it would stand over another row or column and read
    // as that cell's value.
    const QRect shown = whole & room;
    const QRect place = shown.isEmpty() ? QRect(whole.topLeft(), QSize(0, 0)) : shown;
    QWidget *container = box.parentWidget();
    box.setGeometry(QRect(container ? container->mapFromGlobal(grid.mapToGlobal(place.topLeft()))
                                    : grid.mapToGlobal(place.topLeft()),
                          place.size()));
    return whole;
}

} // namespace ui
