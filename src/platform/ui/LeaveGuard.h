#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

namespace ui {

/// What a window that takes typing says of itself: a snapshot of its typed
/// work and the question it asks before that work goes. The snapshot is a
/// value (the box texts and grid lines, e.g. a QVariantList) compared with
/// the one taken when the window was loaded or last saved, so that no
/// handler has to remember to raise or lower a flag.
struct UnsavedWork {
    /// The window's typed values as they stand now.
    std::function<QVariant()> snapshot;
    /// "You have unsaved entry.  Do you wish to exit?", asked Yes/No.
    QString question;
    /// The box's title; empty gives the program's name.
    QString title = {};
    /// The question offers to stay ("Do you want to save the data
    /// entered?"): Yes keeps the window, No leaves.
    bool yesStays = false;
};

/// What the nurse can type or tick in a window, control by control, as a
/// window's unsaved work compares it: the texts of its boxes that take
/// typing, its ticks and choices, its dates and numbers, on every page.
/// Controls the window hides and read-only boxes are left out (the program
/// fills them).
QVariant typedValues(const QWidget *window);
/// What the nurse has put in these controls, in their order: the text of a
/// box or a list, whether a tick or option is chosen, the date and time of
/// a picker, the text of a number box, every cell of a grid. A window that
/// lists its own few controls compares it with what it loaded or last saved.
QVariantList typedValues(std::initializer_list<const QWidget *> controls);
QVariantList typedValues(const std::vector<QWidget *> &controls);
/// "You have unsaved entry.  Do you wish to exit?", the question of a
/// window whose own words name none.
QString unsavedEntryQuestion();
/// A window's typed values (typedValues()) under that question.
UnsavedWork unsavedTyping(const QWidget *window);

/// The one way out of a window that holds typed work. Close, Escape, the
/// window's X and any step that resets the window (a tab that reloads it,
/// New over a typed record) ask through mayLeave(), which asks the window's
/// question only when its snapshot differs from its baseline.
///
/// ui::Form carries one and answers for it itself. Attached to any other
/// window, the guard also answers the window's X and, for a dialog, its
/// Escape; attached to a page of a window (a tab), the owner asks it before
/// it reloads the page.
class LeaveGuard : public QObject
{
    Q_OBJECT

public:
    /// Attaches a guard to `window` (which owns it). `watch`: the guard
    /// itself answers the window's X and a dialog's Escape (false for a
    /// ui::Form, which asks the guard from its own handlers).
    explicit LeaveGuard(QWidget *window, bool watch = true);

    /// Declares the window's typed work; what the window holds now is the
    /// baseline (a ui::Form takes it again as it loads).
    void guardUnsavedWork(UnsavedWork work);
    /// After a load or a save: what the window holds now has nothing to lose.
    void markClean();
    /// Whether the window guards its work at all.
    bool isGuarding() const { return static_cast<bool>(m_work.snapshot); }
    /// The window's snapshot differs from its baseline.
    bool hasUnsavedWork() const;
    /// True = go on: nothing would be lost, or the nurse answered Yes to the
    /// window's question.
    bool mayLeave();
    /// The window's own Close button: mayLeave(), then the window unloads
    /// without being asked a second time.
    void leave();
    /// The Close button of a window that confirms every leave: with unsaved
    /// work the window's question, else `question` (what the window asks
    /// when nothing would be lost); Yes leaves, asked once.
    void leaveConfirmed(const QString &question, const QString &title);
    /// For a close handler: true when the close may go on (a leave already
    /// agreed, or mayLeave()).
    bool closeMayGo();

    /// While one lives, no guard asks (the tests' unloading of every form
    /// between cases, where nothing a nurse typed is at stake).
    class Unasked
    {
    public:
        Unasked();
        ~Unasked();
        Unasked(const Unasked &) = delete;
        Unasked &operator=(const Unasked &) = delete;
    };

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    UnsavedWork m_work;
    QVariant m_baseline;
    /// The nurse has agreed to leave and the window is closing: its close
    /// handler does not ask again.
    bool m_agreed = false;
    /// The question is on screen: a second close asked meanwhile waits for it.
    bool m_asking = false;
};

} // namespace ui
