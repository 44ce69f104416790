#include "platform/ui/NumberBox.h"

#include "platform/ui/GridEntry.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/MsgBox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>

#include <cmath>

namespace ui {

namespace {

double limitOf(EntryBound bound)
{
    return bound == EntryBound::Amount ? entryLimits().amount : entryLimits().quantity;
}

/// What typing `inserted` at the cursor (between `head` and `tail`) leaves
/// in a box held to a rule: the characters are taken one by one, and the
/// first that would leave the box holding no number of the rule stops the
/// typing there. Nothing after it is taken: digits picked out from behind
/// a refused point, letter or sign would join into a number the nurse never
/// typed ("1.5" into a whole count read as 15).
struct Typing
{
    QString text;
    int cursor = 0;
    /// How many characters were taken before the stop.
    qsizetype taken = 0;
    bool stopped = false;
};

Typing typeByRule(const QString &head, const QString &inserted, const QString &tail, const NumberRule &rule)
{
    Typing typing{head + tail, int(head.size())};
    for (const QChar c : inserted) {
        QString next = typing.text;
        next.insert(typing.cursor, c);
        if (!mayBecomeNumber(next, rule)) {
            typing.stopped = true;
            break;
        }
        typing.text = next;
        ++typing.cursor;
        ++typing.taken;
    }
    return typing;
}

/// Holds one box to its rule the way the entry grids hold their number
/// columns: a character that is not part of a number stops the typing,
/// the box keeps what stood before it, all selected, and takes nothing more
/// until the nurse deletes (Backspace, Delete, or the box emptied). A text
/// that comes other than by a key (a paste, a drop) is typed by the same
/// rule, so that typing and pasting the same text leave the same number.
class NumberHold final : public QObject
{
public:
    NumberHold(QLineEdit &box, const NumberRule &rule) : QObject(&box), m_box(box), m_rule(rule)
    {
        m_before = box.text();
        box.installEventFilter(this);
        // A form's own key handler may drop a character before the box sees
        // it ("-" or "e" in a height): the stop is decided before the form's
        // handlers run, so that a dropped character stops the typing too
        // and "1e5" never becomes 15. The handlers still see the key (a
        // letter in the slip number stores it).
        connect(KeyHook::on(&box), &KeyHook::KeyPress, this, &NumberHold::keyTyped);
        connect(&box, &QLineEdit::textEdited, this, &NumberHold::retype);
        // The edit's own textChanged follows textEdited, still with the
        // text as it was edited: the box itself is read.
        connect(&box, &QLineEdit::textChanged, this, [this] {
            if (m_retyping || m_box.text() == m_before)
                return;
            m_before = m_box.text();
            // Emptied, deleted or set anew by the form: the nurse types
            // afresh.
            m_stopped = false;
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &m_box)
            return false;
        // Left, hidden, or laid over another cell (the supervisor's sheet
        // moves one box from count to count): what comes next is typed
        // afresh, not refused for a stop in a number already left.
        if (event->type() == QEvent::FocusOut || event->type() == QEvent::Hide || event->type() == QEvent::Move) {
            m_stopped = false;
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
            m_stopped = false;
            return false;
        }
        const QString text = key->text();
        if (text.isEmpty() || text.at(0) < u' ' || text.at(0) == QChar(0x7f)
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        // A refused key never reaches the box, which then changes nothing
        // (the form's own reactions to a change included).
        if (m_stopped) {
            m_box.selectAll();
            return true;
        }
        if (typeByRule(headOfTyping(), text, tailOfTyping(), m_rule).taken > 0)
            return false;
        stop(m_box.text());
        return true;
    }

private:
    void keyTyped(int &keyAscii)
    {
        if (keyAscii == 8 || keyAscii == 127) {
            m_stopped = false;
            return;
        }
        if (keyAscii < ' ' || m_stopped)
            return;
        if (typeByRule(headOfTyping(), QString(QChar(char16_t(keyAscii))), tailOfTyping(), m_rule).taken == 0)
            stop(m_box.text());
    }
    /// What stays in front of, and behind, a character typed now.
    QString headOfTyping() const
    {
        return m_box.text().left(m_box.hasSelectedText() ? m_box.selectionStart() : m_box.cursorPosition());
    }
    QString tailOfTyping() const
    {
        return m_box.text().mid(m_box.hasSelectedText() ? m_box.selectionEnd() : m_box.cursorPosition());
    }

    void retype(const QString &edited)
    {
        if (m_retyping)
            return;
        const QString before = m_before;
        const Insertion edit = insertionOf(before, edited);
        if (edit.inserted.isEmpty()) {
            // A deletion that leaves no number of the rule ("105" losing its
            // 1 in a count from 1) is undone.
            if (!mayBecomeNumber(edited, m_rule)) {
                const QScopedValueRollback<bool> retyping(m_retyping, true);
                m_box.setText(before);
            }
            return;
        }
        if (m_stopped) {
            stop(before);
            return;
        }
        const Typing typing =
            typeByRule(edited.left(edit.head), edit.inserted, edited.right(edit.tail), m_rule);
        if (typing.stopped)
            stop(typing.taken > 0 ? typing.text : before);
    }

    void stop(const QString &kept)
    {
        {
            const QScopedValueRollback<bool> retyping(m_retyping, true);
            if (m_box.text() != kept)
                m_box.setText(kept);
        }
        m_before = kept;
        m_box.selectAll();
        // Set after the text, whose emptying would clear it.
        m_stopped = true;
    }

    QLineEdit &m_box;
    NumberRule m_rule;
    /// The box's text as it stood before an edit.
    QString m_before;
    bool m_stopped = false;
    /// The rule is setting the box's text itself.
    bool m_retyping = false;
};

} // namespace

bool mayBecomeNumber(const QString &text, const NumberRule &rule)
{
    qsizetype point = -1;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == u'.' && point < 0 && rule.decimals > 0)
            point = at;
        else if (c < u'0' || c > u'9')
            return false;
    }
    // A count that starts at 1 has no leading zero: "0" and "05" are no
    // way of writing one.
    if (!rule.zero && text.startsWith(u'0'))
        return false;
    if (point >= 0 && text.size() - point - 1 > rule.decimals)
        return false;
    // fitsBound holds an amount to two decimals and says nothing of the
    // rule's own: only its whole digits are asked.
    return fitsBound(point >= 0 ? text.left(point) : text, rule.bound);
}

bool isNumberWithin(const QString &text, const NumberRule &rule)
{
    if (text.isEmpty() || text == u"." || !mayBecomeNumber(text, rule))
        return false;
    const double value = text.toDouble();
    return value >= (rule.zero ? 0.0 : 1.0) && value <= limitOf(rule.bound);
}

QString describe(const NumberRule &rule)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const double limit = limitOf(rule.bound);
    // A whole number goes no further than the limit's whole part.
    const bool whole = rule.decimals == 0 || limit == std::floor(limit);
    const QString to = english.toString(whole ? std::floor(limit) : limit, 'f', whole ? 0 : 2);
    const QString from = rule.zero ? QStringLiteral("0") : QStringLiteral("1");
    if (rule.decimals == 0)
        return QStringLiteral("a whole number from %1 to %2").arg(from, to);
    return QStringLiteral("a number from %1 to %2 with at most %3")
        .arg(from, to, rule.decimals == 1   ? QStringLiteral("one decimal")
                       : rule.decimals == 2 ? QStringLiteral("two decimals")
                                            : QStringLiteral("%1 decimals").arg(rule.decimals));
}

bool refusesNumber(QLineEdit &box, const NumberRule &rule, const QString &what, bool blankAllowed)
{
    const QString text = box.text().trimmed();
    if ((blankAllowed && text.isEmpty()) || isNumberWithin(text, rule))
        return false;
    tell(QStringLiteral("Please enter the %1 as %2.").arg(what, describe(rule)));
    box.setFocus();
    box.selectAll();
    return true;
}

void holdToNumbers(QLineEdit &box, const NumberRule &rule)
{
    new NumberHold(box, rule);
}

} // namespace ui
