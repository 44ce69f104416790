#include "platform/ui/LeaveGuard.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QRect>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace ui {

namespace {

/// The value of one control the nurse can change: a null value for a
/// control that holds none.
QVariant valueOf(const QWidget *control)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(control))
        return text->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(control))
        return rich->toPlainText();
    if (const auto *tick = qobject_cast<const QAbstractButton *>(control))
        return tick->isChecked();
    if (const auto *choice = qobject_cast<const QComboBox *>(control))
        return choice->currentText();
    // A date picker is a spin box too: its date and time, not its text.
    if (const auto *date = qobject_cast<const QDateTimeEdit *>(control))
        return date->dateTime();
    if (const auto *number = qobject_cast<const QAbstractSpinBox *>(control))
        return number->text();
    return {};
}

bool isReadOnly(const QWidget *control)
{
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return box->isReadOnly();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(control))
        return text->isReadOnly();
    if (const auto *rich = qobject_cast<const QTextEdit *>(control))
        return rich->isReadOnly();
    return false;
}

QVariantList listedValues(const auto &controls)
{
    QVariantList values;
    for (const QWidget *control : controls) {
        if (const auto *grid = qobject_cast<const FlexGrid *>(control)) {
            QStringList cells;
            for (int r = 0; r < grid->Rows(); ++r)
                for (int c = 0; c < grid->Cols(); ++c)
                    cells << grid->TextMatrix(r, c);
            values << cells << openCellTyping(*grid);
        } else {
            values << valueOf(control);
        }
    }
    return values;
}

} // namespace

QVariant typedValues(const QWidget *window)
{
    QVariantList values;
    if (!window)
        return values;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        // A box the window hides itself is the program's; one on a page not
        // in front (a tab) is still the nurse's. A read-only box is the
        // program's too.
        if (control->isHidden() || isReadOnly(control))
            continue;
        // A combo box's own line edit answers through its combo box.
        if (qobject_cast<const QLineEdit *>(control) && qobject_cast<const QComboBox *>(control->parentWidget()))
            continue;
        // A button that does not stay pressed holds nothing.
        if (const auto *button = qobject_cast<const QAbstractButton *>(control); button && !button->isCheckable())
            continue;
        if (const QVariant value = valueOf(control); value.isValid())
            values << value;
    }
    return values;
}

QVariant openCellTyping(const FlexGrid &grid)
{
    const QWidget *window = grid.window();
    const QRect gridArea(grid.mapTo(window, QPoint()), grid.size());
    const QString cell = grid.TextMatrix(grid.Row(), grid.Col());
    for (const QLineEdit *box : window->findChildren<QLineEdit *>()) {
        if (box->isHidden() || box->isReadOnly() || box->window() != window)
            continue;
        // The box shows wherever the grid does: typing left open in it on a
        // page not in front (a tab the nurse left) is still hers.
        const QWidget *common = &grid;
        while (common && common != box && !common->isAncestorOf(box))
            common = common->parentWidget();
        if (!common || !box->isVisibleTo(common))
            continue;
        // A combo box's own line edit is no cell's box.
        if (qobject_cast<const QComboBox *>(box->parentWidget()))
            continue;
        const QRect boxArea(box->mapTo(window, QPoint()), box->size());
        // Placing the box sets its text, which is not typing; what the
        // nurse typed since marks it modified.
        if (gridArea.contains(boxArea.center()) && box->isModified() && box->text() != cell)
            return box->text();
    }
    return {};
}

QVariantList typedValues(std::initializer_list<const QWidget *> controls)
{
    return listedValues(controls);
}

QVariantList typedValues(const std::vector<QWidget *> &controls)
{
    return listedValues(controls);
}

UnsavedWork unsavedTyping(const QWidget *window)
{
    return {[window] { return typedValues(window); }, unsavedEntryQuestion(), QStringLiteral("Confirmation")};
}

bool confirmDrop(const QString &question, const QString &title)
{
    return MsgBox(question, vbQuestion | vbYesNo | vbDefaultButton2, title) == vbYes;
}

bool mayReplaceTyping(const QStringList &now, const QStringList &filled, const QString &question,
                      const QString &title)
{
    bool typed = false;
    for (qsizetype i = 0; i < now.size() && !typed; ++i)
        typed = !now[i].trimmed().isEmpty() && now[i] != filled.value(i);
    if (!typed || UnaskedLeaves::active())
        return true;
    return confirmDrop(question, title);
}

QStringList windowsWithUnsavedWork()
{
    QStringList captions;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        for (const LeaveGuard *guard : top->findChildren<LeaveGuard *>()) {
            if (!guard->isGuarding() || !guard->hasUnsavedWork())
                continue;
            const QWidget *window = qobject_cast<const QWidget *>(guard->parent());
            QString caption = window ? window->window()->windowTitle() : QString();
            if (caption.isEmpty())
                caption = top->windowTitle();
            if (!captions.contains(caption))
                captions << caption;
        }
    }
    return captions;
}

LeaveGuard::LeaveGuard(QWidget *window, bool watch) : QObject(window), m_window(window)
{
    if (watch && window)
        window->installEventFilter(this);
}

void LeaveGuard::guardUnsavedWork(UnsavedWork work)
{
    m_work = std::move(work);
    markClean();
}

void LeaveGuard::markClean()
{
    m_baseline = m_work.snapshot ? m_work.snapshot() : QVariant();
}

void LeaveGuard::markPartClean(int part)
{
    if (!m_work.snapshot)
        return;
    const QVariantList now = m_work.snapshot().toList();
    QVariantList baseline = m_baseline.toList();
    if (part < 0 || part >= now.size() || part >= baseline.size())
        return;
    baseline[part] = now[part];
    m_baseline = baseline;
}

bool LeaveGuard::hasUnsavedWork() const
{
    return m_work.snapshot && m_work.snapshot() != m_baseline;
}

bool LeaveGuard::mayLeave()
{
    return askToDrop(m_work.question, m_work.title, m_work.yesStays);
}

bool LeaveGuard::mayDrop(const QString &question, const QString &title)
{
    return askToDrop(question, title, false);
}

bool LeaveGuard::askToDrop(const QString &question, const QString &title, bool yesStays)
{
    if (UnaskedLeaves::active() || !hasUnsavedWork())
        return true;
    // A second step tried while the question is on screen waits for the
    // nurse's answer to the first.
    if (m_asking)
        return false;
    m_asking = true;
    // Enter answers with the button that keeps the typing: a stray Enter
    // never throws a nurse's lines away.
    const int keeping = yesStays ? vbDefaultButton1 : vbDefaultButton2;
    const bool yes = MsgBox(question, vbQuestion | vbYesNo | keeping, title) == vbYes;
    m_asking = false;
    return yes != yesStays;
}

void LeaveGuard::leave()
{
    if (!mayLeave())
        return;
    QPointer<LeaveGuard> self(this);
    m_agreed = true;
    Forms::Unload(m_window);
    if (self)
        m_agreed = false;
}

void LeaveGuard::leaveConfirmed(const QString &question, const QString &title)
{
    if (!hasUnsavedWork() && MsgBox(question, vbQuestion | vbYesNo, title) != vbYes)
        return;
    leave();
}

bool LeaveGuard::closeMayGo()
{
    return m_agreed || mayLeave();
}

bool LeaveGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    const QString where = m_window->objectName();
    if (event->type() == QEvent::Close) {
        bool go = true;
        guard(where + QStringLiteral(".Form_QueryUnload"), [&] { go = closeMayGo(); });
        if (!go) {
            event->ignore();
            return true;
        }
        return false;
    }
    // A dialog's Escape rejects it without a close event: it leaves through
    // the same question.
    if (event->type() == QEvent::KeyPress && qobject_cast<QDialog *>(m_window) && m_window->isWindow()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            bool go = true;
            guard(where + QStringLiteral(".Form_KeyDown"), [&] { go = mayLeave(); });
            if (!go) {
                event->accept();
                return true;
            }
            // Agreed: the dialog's own Escape rejects it (no close event
            // follows to ask again).
            return false;
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- A form's side of its guard. The forms' base knows its guard by name
// only, so that the kit's lower files never reach up to the guard's readers
// and question; a form's guard is made as the form first declares its
// typed work (or first leaves).

LeaveGuard &Form::leaveGuard()
{
    if (!m_leave)
        m_leave = new LeaveGuard(this, false);
    return *m_leave;
}

void Form::guardUnsavedWork(UnsavedWork work)
{
    leaveGuard().guardUnsavedWork(std::move(work));
}

void Form::markClean()
{
    if (m_leave)
        m_leave->markClean();
}

void Form::markPartClean(int part)
{
    if (m_leave)
        m_leave->markPartClean(part);
}

bool Form::hasUnsavedWork() const
{
    return m_leave && m_leave->hasUnsavedWork();
}

bool Form::mayLeave()
{
    return !m_leave || m_leave->mayLeave();
}

bool Form::mayDrop(const QString &question, const QString &title)
{
    return !m_leave || m_leave->mayDrop(question, title);
}

void Form::leave()
{
    leaveGuard().leave();
}

void Form::leaveConfirmed(const QString &question, const QString &title)
{
    leaveGuard().leaveConfirmed(question, title);
}

bool Form::closeMayGo()
{
    return !m_leave || m_leave->closeMayGo();
}

} // namespace ui
