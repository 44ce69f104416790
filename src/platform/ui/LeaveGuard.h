#pragma once

#include "platform/ui/UnsavedWork.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <initializer_list>
#include <vector>

class QWidget;

namespace ui {

class FlexGrid;

/// What the nurse can type or tick in a window, control by control, as a
/// window's unsaved work compares it: the texts of its boxes that take
/// typing, its ticks and choices, its dates and numbers, on every page.
/// Controls the window hides and read-only boxes are left out (the program
/// fills them).
QVariant typedValues(const QWidget *window);
/// What the nurse has put in these controls, in their order: the text of a
/// box or a list, whether a tick or option is chosen, the date and time of
/// a picker, the text of a number box, every cell of a grid and what is
/// typed in an entry box laid over the grid's current cell and not yet put
/// in the cell. A window that lists its own few controls compares it with
/// what it loaded or last saved.
QVariantList typedValues(std::initializer_list<const QWidget *> controls);
QVariantList typedValues(const std::vector<QWidget *> &controls);
/// What is typed in an entry box laid over the grid's current cell and not
/// yet put in the cell with Enter: the nurse's work too (a null value when
/// no box is open there, or it still holds the cell's own text).
QVariant openCellTyping(const FlexGrid &grid);
/// A window's typed values (typedValues()) under the window's question.
UnsavedWork unsavedTyping(const QWidget *window);
/// The windows of the program that hold typed work not yet saved, by the
/// caption of the window each stands in (a tab's typing under its
/// workspace's caption), each named once, in the order the windows stand.
QStringList windowsWithUnsavedWork();
/// A step's own question before it replaces or clears typing, asked where
/// the step itself knows there is something to lose (an item keyed under a
/// department the nurse changes, fees typed under "No Medical Fees"): Yes
/// and No, with No, the answer that keeps the typing, as the default button,
/// so that a stray Enter loses nothing. True = go on.
bool confirmDrop(const QString &question, const QString &title);

/// A step that fills boxes with what the nurse chose (a template's texts, a
/// diet's standard remarks): true = fill them. Boxes that are empty, or
/// still hold what the program last put in them (`filled`, box by box as
/// `now`), are filled without a word; over typing `question` is asked
/// Yes/No with No, which keeps the typing, the default.
bool mayReplaceTyping(const QStringList &now, const QStringList &filled, const QString &question,
                      const QString &title);

/// The one way out of a window that holds typed work. Close, Escape, the
/// window's X and any step that replaces or clears the typing (a tab or a
/// list click that loads another record, a refresh, a reload, a Cancel, New
/// over a typed record) ask through mayLeave(), which asks the window's
/// question every time its snapshot differs from its baseline; a step with
/// words of its own (Ignore All, Reset) asks them through mayDrop(). Enter
/// answers with the button that keeps the typing.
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
    /// After the save of one part of a window whose snapshot lists its parts:
    /// that part holds nothing to lose, the others keep their typing.
    void markPartClean(int part);
    /// Whether the window guards its work at all.
    bool isGuarding() const { return static_cast<bool>(m_work.snapshot); }
    /// The window's snapshot differs from its baseline.
    bool hasUnsavedWork() const;
    /// True = go on: nothing would be lost, or the nurse answered Yes to the
    /// window's question.
    bool mayLeave();
    /// A step that clears or replaces the typing in its own words (Ignore
    /// All, Reset), asked Yes/No only when there is typing to lose, No the
    /// default; true = go on.
    bool mayDrop(const QString &question, const QString &title);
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
    using Unasked = UnaskedLeaves;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// Asks `question` with the keeping answer as the default button.
    bool askToDrop(const QString &question, const QString &title, bool yesStays);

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
