#include "platform/ui/NumberField.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/OfferText.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

#include <algorithm>

namespace ui {

namespace {

/// A box's own text can be longer than its maximum length allows only if
/// the box cuts what comes in: the kind says how long a number may be, and
/// a paste is taken whole or refused whole, never cut.
constexpr int kNoLength = 32767;

} // namespace

Insertion insertionOf(const QString &before, const QString &after)
{
    Insertion edit;
    while (edit.head < before.size() && edit.head < after.size() && before.at(edit.head) == after.at(edit.head))
        ++edit.head;
    while (edit.tail < before.size() - edit.head && edit.tail < after.size() - edit.head
           && before.at(before.size() - 1 - edit.tail) == after.at(after.size() - 1 - edit.tail))
        ++edit.tail;
    edit.inserted = after.mid(edit.head, after.size() - edit.head - edit.tail);
    return edit;
}

NumberField::NumberField(QLineEdit &box, const NumberKind &kind, QString what, bool blankAllowed)
    : QObject(&box), m_box(box), m_kind(kind), m_what(std::move(what)), m_blankAllowed(blankAllowed)
{
    m_box.setMaxLength(kNoLength);
    m_before = m_stored = m_box.text();
    m_box.installEventFilter(this);
    // The rule decides on a key before the form's own key handlers see it
    // (when held before they are connected): a refused key changes nothing,
    // the form's reactions to a change included.
    KeyHook *keys = KeyHook::on(&m_box);
    connect(keys, &KeyHook::KeyDown, this, &NumberField::keyDown);
    connect(keys, &KeyHook::KeyPress, this, &NumberField::typeKey);
    connect(&m_box, &QLineEdit::textEdited, this, &NumberField::edited);
    connect(&m_box, &QLineEdit::textChanged, this, &NumberField::changed);
}

void NumberField::setKind(const NumberKind &kind)
{
    m_kind = kind;
    m_held = true;
    // A box gives itself its text anew when its maximum length is set,
    // dropping the selection: a stored fee selected on entering its cell
    // would take the next digit behind it.
    if (m_box.maxLength() != kNoLength)
        m_box.setMaxLength(kNoLength);
    m_before = m_box.text();
    unmark();
}

void NumberField::letGo()
{
    unmark();
    m_held = false;
}

void NumberField::setRangeTip(const QString &lead)
{
    m_rangeTip = lead;
    m_box.setToolTip(m_rangeTip + rangeOf(m_kind));
}

void NumberField::setMessageLine(QLabel *line)
{
    hideWords();
    m_messageLine = line;
    if (m_marked)
        showWords();
}

std::optional<double> NumberField::value() const
{
    // A marked box holds only the part taken before the refused key: no
    // total may add the 1500 of a refused 1,500.50.
    if (m_marked)
        return std::nullopt;
    return numberOf(m_box.text(), m_kind);
}

QString NumberField::words() const
{
    return askFor(m_what, m_kind);
}

void NumberField::setStored(const QString &storedText)
{
    {
        const QScopedValueRollback<bool> setting(m_setting, true);
        m_box.setText(storedText);
    }
    m_stored = m_before = storedText;
    unmark();
}

bool NumberField::changedByNurse() const
{
    return m_box.text() != m_stored;
}

void NumberField::markSaved()
{
    m_stored = m_box.text();
}

QString NumberField::refusal() const
{
    if (!m_held || !m_box.isEnabled() || m_box.isReadOnly())
        return {};
    if (m_marked)
        return words();
    if (m_box.text().trimmed().isEmpty())
        return m_blankAllowed ? QString() : words();
    if (!changedByNurse() || numberOf(m_box.text(), m_kind))
        return {};
    return words();
}

void NumberField::typeKey(int &keyAscii)
{
    if (!m_held || keyAscii == 0 || m_box.isReadOnly())
        return;
    if (keyAscii == 8 || keyAscii == 127) {
        unmark();
        return;
    }
    if (keyAscii < ' ')
        return;
    const bool replacing = m_box.hasSelectedText();
    // A marked box takes nothing more until the nurse edits it: only a
    // character typed over a selection she made since replaces it, never
    // one over the selection the refused character met ("-3" over a
    // selected 2 is no 3), nor one typed into the box the refusal emptied
    // ("-80" is no 80). Once she has selected all with Ctrl+A, an emptied
    // box starts afresh too.
    if (m_marked && !(m_selectedAll && m_box.text().isEmpty()) && (!replacing || selectionAtMark())) {
        keyAscii = 0;
        showWords();
        return;
    }
    const int start = replacing ? m_box.selectionStart() : m_box.cursorPosition();
    const int length = replacing ? int(m_box.selectedText().size()) : 0;
    const QString typed = QString(m_box.text()).replace(start, length, QString(QChar(char16_t(keyAscii))));
    if (mayBecome(typed, m_kind)) {
        unmark();
        return;
    }
    keyAscii = 0;
    m_refusedText = typed;
    mark();
}

void NumberField::keyDown(int &key, int shift)
{
    if (!m_held)
        return;
    if (key == Qt::Key_Return && m_marked) {
        // Enter takes no part of a refused number into a cell or a step.
        key = 0;
        if (m_wordsAtEnter && m_wordsAtEnter(m_refusedText)) {
            toldOwnWords();
            return;
        }
        showWords();
    } else if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        unmark();
    } else if (key == Qt::Key_A && shift == vbCtrlMask) {
        // Ctrl+A selects the whole number, whatever the form's own keys
        // make of the letter.
        key = 0;
        m_box.selectAll();
        // The selection is the nurse's own now, even where it is the one
        // the refused character met: what she types next replaces it.
        m_selectionAtMark = {-1, 0};
        m_selectedAll = true;
    }
}

void NumberField::toldOwnWords()
{
    // The nurse has read why and answered: the box refuses nothing any more
    // (it holds what stood before the refused key, as it shows), so its
    // frame and the words beside it go with the message. The selection
    // offered now is hers, so her next keys replace what the box holds
    // rather than being refused as joining it.
    unmark();
    ui::offerText(m_box);
    m_selectionAtMark = {-1, 0};
    m_selectedAll = true;
}

void NumberField::edited(const QString &text)
{
    if (!m_held) {
        m_before = text;
        return;
    }
    if (m_setting)
        return;
    const QString before = m_before;
    const Insertion edit = insertionOf(before, text);
    const qsizetype replaced = before.size() - edit.head - edit.tail;
    if (edit.inserted.isEmpty()) {
        // A deletion: the nurse takes her typing in hand again.
        m_before = text;
        unmark();
        return;
    }
    const bool joins = !(m_selectedAll && before.isEmpty())
                       && (replaced == 0 || m_selectionAtMark == std::pair(edit.head, replaced));
    if ((m_marked && joins) || !mayBecome(text, m_kind)) {
        // A paste or a drop is taken whole or not at all: the box goes
        // back to what stood before it.
        {
            const QScopedValueRollback<bool> setting(m_setting, true);
            m_box.setText(before);
            m_box.setCursorPosition(int(edit.head));
        }
        m_before = before;
        m_refusedText = text;
        mark();
        return;
    }
    m_before = text;
    unmark();
}

void NumberField::changed()
{
    // The box itself is read: the edit's own signal still carries the text
    // as edited after the field has put back what stood before.
    if (m_setting || m_box.text() == m_before)
        return;
    // Set by the form (a row offered, the box emptied): typed afresh.
    m_before = m_box.text();
    unmark();
}

void NumberField::mark()
{
    if (!m_marked) {
        m_marked = true;
        m_styleBefore = m_box.styleSheet();
        m_box.setStyleSheet(m_styleBefore + QStringLiteral("QLineEdit { border: 2px solid #c00000; }"));
        emit markChanged();
    }
    m_selectedAll = false;
    // Nothing stays selected: the next character must not replace a value
    // the nurse never chose to replace.
    m_selectionAtMark = m_box.hasSelectedText() ? std::pair<qsizetype, qsizetype>(m_box.selectionStart(), m_box.selectedText().size())
                                                : std::pair<qsizetype, qsizetype>(-1, 0);
    const int cursor = m_box.hasSelectedText() ? m_box.selectionEnd() : m_box.cursorPosition();
    m_box.deselect();
    m_box.setCursorPosition(cursor);
    showWords();
}

bool NumberField::selectionAtMark() const
{
    return m_box.hasSelectedText()
           && m_selectionAtMark == std::pair<qsizetype, qsizetype>(m_box.selectionStart(), m_box.selectedText().size());
}

void NumberField::unmark()
{
    if (!m_marked)
        return;
    m_marked = false;
    m_box.setStyleSheet(m_styleBefore);
    hideWords();
    emit markChanged();
}

namespace {

/// The words on one line, as wide as they would be unwrapped.
QSize wordsOnOneLine(QLabel &words)
{
    words.setWordWrap(false);
    const QSize size = words.sizeHint();
    words.setWordWrap(true);
    return size;
}

} // namespace

void NumberField::placeWords(QLabel &words, QPoint box, QSize boxSize, QSize window, const QList<QRect> &inputs,
                             const QList<QRect> &buttons)
{
    // The words read whole inside the window: under the box, over it where
    // the window ends below it, beside it where neither has the room (a
    // small dialog whose box lies near the title bar and the bottom), or,
    // where nothing has room, across the window over the box. A label
    // reaching past the window's edge is cut by the title bar or the frame.
    const QRect inside(QPoint(0, 0), window);
    const int margin = 2;
    words.setMinimumSize(0, 0);
    words.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize natural = wordsOnOneLine(words);
    // The words wrapped to at most `width`; none where they would stand a
    // word or two to a line.
    const auto sized = [&](int width) -> std::optional<QSize> {
        width = std::min(width, natural.width());
        if (width < std::min(natural.width(), 120))
            return std::nullopt;
        return QSize(width, std::max(natural.height(), words.heightForWidth(width)));
    };
    // Under or over the box, from its left edge, or ending at its right edge
    // where the room right of the box is taken (the buttons beside an entry
    // grid): words under or over a line lie over the lines around it, never
    // over the line's own cells (its item code and description).
    const auto across = [&](int y, bool endAtBox = false) -> std::optional<QRect> {
        const std::optional<QSize> size = sized(window.width() - 2 * margin);
        if (!size)
            return std::nullopt;
        const int from = endAtBox ? box.x() + boxSize.width() - size->width() : box.x();
        const int x = std::max(margin, std::min(from, window.width() - margin - size->width()));
        return QRect(QPoint(x, y), *size);
    };
    // A side whose words would lie over another box the nurse types into is
    // passed by while another has room: Tab would take her into it unseen.
    // A button is never covered while a side has room: the words over Save
    // or Close would hide what the nurse is about to click.
    bool covering = false;
    const auto clear = [&](const QList<QRect> &controls, const QRect &at) {
        return std::none_of(controls.begin(), controls.end(), [&](const QRect &control) { return control.intersects(at); });
    };
    const auto fits = [&](const std::optional<QRect> &at) {
        if (!at || !inside.contains(*at) || !clear(buttons, *at))
            return false;
        return covering || clear(inputs, *at);
    };
    const auto besideAt = [&](int x, const std::optional<QSize> &size) -> std::optional<QRect> {
        if (!size)
            return std::nullopt;
        return QRect(QPoint(x, std::max(0, std::min(box.y(), window.height() - size->height()))), *size);
    };

    const auto sides = [&]() -> std::optional<QRect> {
        std::optional<QRect> at = across(box.y() + boxSize.height() + 1);
        if (at) {
            const int above = box.y() - at->height() - 1;
            for (const int y : {box.y() + boxSize.height() + 1, above}) {
                for (const bool endAtBox : {false, true}) {
                    at = across(y, endAtBox);
                    if (fits(at))
                        return at;
                }
            }
        }
        const int right = box.x() + boxSize.width() + margin;
        at = besideAt(right, sized(window.width() - margin - right));
        if (fits(at))
            return at;
        const std::optional<QSize> size = sized(box.x() - 2 * margin);
        at = besideAt(size ? box.x() - margin - size->width() : 0, size);
        return fits(at) ? at : std::nullopt;
    };
    std::optional<QRect> at = sides();
    if (!at) {
        // Every side covers a box: the words show only while the box has
        // the focus, so the first side with room will do.
        covering = true;
        at = sides();
    }
    if (!at) {
        // No side has room: the words lie across the window, over the box
        // if they must, whole all the same where the window is high enough.
        at = across(0);
        if (!at)
            at = QRect(QPoint(0, 0), QSize(std::max(1, window.width()), natural.height()));
        at->moveTop(std::max(0, std::min(box.y() + boxSize.height() + 1, window.height() - at->height())));
    }
    words.setFixedSize(at->size());
    words.move(at->topLeft());
}

void NumberField::showWords()
{
    if (m_messageLine) {
        if (m_messageLine->text() != words())
            m_lineBefore = m_messageLine->text();
        m_messageLine->setText(words());
        return;
    }
    QWidget *window = m_box.window();
    if (!window || window == &m_box || !m_box.isVisible())
        return;
    if (!m_beside) {
        m_beside = new QLabel(window);
        m_beside->setObjectName(QStringLiteral("numberWords"));
        m_beside->setWordWrap(true);
        // Words that must lie over a control where nothing else has room
        // still let its click through: Save is never dead under them.
        m_beside->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_beside->setStyleSheet(
            QStringLiteral("QLabel { background: #ffffe1; color: black; border: 1px solid #c00000; padding: 1px 3px; }"));
    }
    m_beside->setText(words());
    QList<QRect> inputs, buttons;
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control == &m_box || !control->isVisible() || !control->isEnabled() || control->focusPolicy() == Qt::NoFocus)
            continue;
        const auto *line = qobject_cast<QLineEdit *>(control);
        const bool typed = (line && !line->isReadOnly()) || qobject_cast<QAbstractSpinBox *>(control)
                           || qobject_cast<QComboBox *>(control) || qobject_cast<QTextEdit *>(control)
                           || qobject_cast<QPlainTextEdit *>(control);
        const QRect at(control->mapTo(window, QPoint(0, 0)), control->size());
        if (typed)
            inputs << at;
        else if (qobject_cast<QAbstractButton *>(control))
            buttons << at;
    }
    placeWords(*m_beside, m_box.mapTo(window, QPoint(0, 0)), m_box.size(), window->size(), inputs, buttons);
    m_beside->raise();
    m_beside->show();
}

void NumberField::hideWords()
{
    if (m_messageLine && m_messageLine->text() == words())
        m_messageLine->setText(m_lineBefore);
    if (m_beside)
        m_beside->hide();
}

bool NumberField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_box || !m_held)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn: {
        // A box entered holds its value ready to be replaced: typing over
        // a stored 150 gives what was typed, not 1501.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (m_marked)
            showWords();
        if (reason == Qt::MouseFocusReason)
            m_selectOnRelease = true;
        else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !m_box.hasSelectedText())
            ui::offerText(m_box);
        break;
    }
    case QEvent::MouseButtonRelease:
        if (std::exchange(m_selectOnRelease, false) && !m_box.hasSelectedText())
            ui::offerText(m_box);
        break;
    case QEvent::FocusOut:
        m_selectOnRelease = false;
        // The words show while the nurse is in the box; the red frame stays
        // until she edits it.
        if (m_beside)
            m_beside->hide();
        break;
    case QEvent::Hide:
        if (m_beside)
            m_beside->hide();
        break;
    case QEvent::ToolTip:
        if (!m_rangeTip.isNull())
            m_box.setToolTip(m_rangeTip + rangeOf(m_kind));
        break;
    default:
        break;
    }
    return false;
}

NumberField *holdNumber(QLineEdit &box, const NumberKind &kind, QString what, bool blankAllowed)
{
    if (NumberField *held = numberFieldOf(box)) {
        held->setKind(kind);
        held->setWhat(what);
        return held;
    }
    return new NumberField(box, kind, std::move(what), blankAllowed);
}

NumberField *numberFieldOf(const QLineEdit &box)
{
    return box.findChild<NumberField *>(QString(), Qt::FindDirectChildrenOnly);
}

bool refusesAtSave(const QList<NumberField *> &fields)
{
    for (NumberField *field : fields) {
        if (!field)
            continue;
        const QString refusal = field->refusal();
        if (refusal.isEmpty())
            continue;
        tell(refusal);
        field->box().setFocus(Qt::OtherFocusReason);
        ui::offerText(field->box());
        return true;
    }
    return false;
}

bool refusesAtSave(std::initializer_list<NumberField *> fields)
{
    return refusesAtSave(QList<NumberField *>(fields));
}

} // namespace ui
