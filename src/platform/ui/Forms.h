#pragma once

#include <QBoxLayout>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <QAbstractButton>
#include <QString>

#include "platform/ui/UnsavedWork.h"

class QPushButton;

namespace ui {

class LeaveGuard;

/// The forms now loaded, in load order: every ui::Form, every default
/// instance, and any window a form registers itself (the main window).
/// Start-up's "unload all forms" and "unload the other forms" walk it.
namespace Forms {

/// Adds a form to the loaded forms (once); it leaves when destroyed.
/// `owned`: the form lives on the heap and unloading destroys it (default
/// instances); other forms (a dialog on a caller's stack) are only closed.
void add(QWidget *form, bool owned = false);
/// The loaded forms, oldest first.
QList<QWidget *> loaded();
bool isLoaded(const QWidget *form);
/// Unloads a form: closes it as its close button would (its close handler
/// may refuse, and then false is answered) and, for a form the loaded forms
/// own, destroys it once control is back in the event loop, so a form may
/// unload itself from its own handler.
bool Unload(QWidget *form);
/// Unloads every loaded form, newest first (tests between cases); no form
/// asks about its unsaved work.
void unloadAll();
/// True for a form that has been unloaded and waits to be destroyed.
bool isUnloading(const QWidget *form);
/// Keeps a default instance between its uses: unloading it closes it as
/// before (its next showing raises Load again) but parks it instead of
/// destroying it, and the next form<F>() hands the same window back. For a
/// window that is costly to build and is opened over and over (the patient
/// workspace, once per patient). unloadAll() and discard() destroy it.
void keep(QWidget *form);
/// True for a kept form that has been unloaded and waits for its next use.
bool isParked(const QWidget *form);
/// Takes a parked form back into the loaded forms.
void unpark(QWidget *form);
/// Destroys a form for good, a kept one too (unloading it first when it is
/// loaded). Answers false when the form refused to close.
bool discard(QWidget *form);

} // namespace Forms

namespace detail {
template <class F>
QPointer<F> &defaultInstanceSlot()
{
    static QPointer<F> instance;
    return instance;
}
} // namespace detail

/// The default instance of a form class: created on first use, reached by
/// every caller that names the form, destroyed by unload. The form class
/// needs a constructor without arguments.
///
///     ui::form<frmFinal>().txtId->setText(idNum);
///     ui::showModal(ui::form<frmFinal>());
///     if (ui::isLoaded<frmFinal>()) ...
///     ui::unload<frmFinal>();
template <class F>
F &form()
{
    QPointer<F> &slot = detail::defaultInstanceSlot<F>();
    if (slot && Forms::isParked(slot.data()))
        Forms::unpark(slot.data());
    if (!slot || Forms::isUnloading(slot.data())) {
        slot = new F();
        Forms::add(slot.data(), true);
    }
    return *slot;
}

template <class F>
bool isLoaded()
{
    const QPointer<F> &slot = detail::defaultInstanceSlot<F>();
    return slot && !Forms::isUnloading(slot.data()) && !Forms::isParked(slot.data());
}

/// The default instance when it is loaded, else nullptr (never creates it).
template <class F>
F *loadedForm()
{
    return isLoaded<F>() ? detail::defaultInstanceSlot<F>().data() : nullptr;
}

/// Unloads the default instance (if loaded); the next form<F>() makes a
/// fresh one. Answers false when the form refused to close.
template <class F>
bool unload()
{
    QPointer<F> &slot = detail::defaultInstanceSlot<F>();
    if (!slot)
        return true;
    F *instance = slot.data();
    if (!Forms::Unload(instance))
        return false;
    if (!Forms::isParked(instance))
        slot.clear();
    return true;
}

/// Unloads the default instance and destroys it, a kept one too: the next
/// form<F>() builds it afresh (leaving the station). Answers false when the
/// form refused to close.
template <class F>
bool discard()
{
    QPointer<F> &slot = detail::defaultInstanceSlot<F>();
    if (!slot)
        return true;
    if (!Forms::discard(slot.data()))
        return false;
    slot.clear();
    return true;
}

/// The program's name, as its captions and untitled message boxes show it.
QString programName();

/// The width a window needs for the window manager to show its title whole
/// in the title bar, beside the window's icon and buttons.
int widthForTitle(const QString &title);

/// Base of the program's dialogs. It joins the loaded forms, raises `Load`
/// once as it loads, and gives the keyboard the rules the nurses know from
/// Windows instead of a dialog's: a focused button takes its own Enter,
/// Enter elsewhere presses only the default button the form names, Escape
/// presses the cancel button the form names, and closes a form without one
/// as its close button would (unless the form gives Escape no such meaning,
/// setEscapeCloses(false)). A form that takes typing declares its unsaved
/// work (guardUnsavedWork) and leaves through one path: its Close button
/// (leave()), Escape, the window's X and Forms::Unload ask its question
/// only when typed work would be lost. `Activate` is raised whenever
/// the form becomes the active window of the program again (also when a
/// dialog opened from it closes), but not when the nurse merely comes back
/// from another program.
class Form : public QDialog
{
    Q_OBJECT

public:
    explicit Form(QWidget *parent = nullptr);

    /// The button that Enter presses when the focus is not on a button.
    void setDefaultButton(QAbstractButton *button);
    void setCancelButton(QAbstractButton *button) { m_cancelButton = button; }
    /// Presses the cancel button the form names, as Escape does, when it is
    /// there to press. False: the form names none, or it is hidden or
    /// disabled now.
    bool pressCancelButton();
    /// Escape closes a form that names no cancel button as its close button
    /// would (the default: the nurse leaves every dialog and list with
    /// Escape). A form whose Escape must do nothing turns it off.
    void setEscapeCloses(bool on) { m_escapeCloses = on; }
    /// Escape leaves the form (as above) before any of its controls sees
    /// it: for a form whose entry boxes would otherwise take Escape as their
    /// own, and where the nurse leaves with Escape wherever she types.
    void setEscapeBeforeControls(bool on);
    /// Lays a form's answer buttons in a row: Enter presses `accept`, Escape
    /// presses `cancel`, as the nurse's keyboard expects of a dialog.
    QHBoxLayout *answerButtonRow(QPushButton *accept, QPushButton *cancel);

    /// Loads the form now, when a caller must reach what its load handler
    /// sets before the form shows (a caption that loads the form). Raises
    /// `Load` unless the form is loaded already.
    void load();
    /// Whether `Load` has run since the form was made or last closed.
    bool isFormLoaded() const { return m_loaded; }
    /// Whether the handlers of its last `Load` ran through. One that raised
    /// (told by the error boundary) leaves the form holding only what was
    /// read before it: the form is not read whole, and its saves are refused
    /// until it is closed and opened again, as a window's owner refuses the
    /// saves over a read of its own that failed (ui::WindowWork::read).
    bool loadedWhole() const { return m_loadedWhole; }

    /// Declares the form's typed work; the baseline is taken now and again
    /// each time the form loads.
    void guardUnsavedWork(UnsavedWork work);
    /// After a load or a save: what the form holds now is the baseline.
    void markClean();
    /// After the save of one part of a form whose typed work lists its
    /// parts: the other parts keep their typing (LeaveGuard).
    void markPartClean(int part);
    bool hasUnsavedWork() const;
    /// Asks the form's question only when it holds unsaved work; true = go
    /// on. Asked before any step that replaces or clears the typing (a tab,
    /// a list click, a refresh, a reload, a Cancel), every time.
    bool mayLeave();
    /// A step that clears the typing in its own words (Ignore All, Reset),
    /// asked only when there is typing to lose, No the default.
    bool mayDrop(const QString &question, const QString &title);
    /// The form's own Close button: mayLeave(), then the form unloads.
    void leave();
    /// The Close button of a form that confirms every leave (LeaveGuard).
    void leaveConfirmed(const QString &question, const QString &title);

signals:
    /// The form is loading: raised once, as it first shows or when load()
    /// is called before. A form that closes is unloaded, so its next showing
    /// loads it again (a default instance is made afresh anyway).
    void Load();
    /// The form became the active form of the program.
    void Activate();
    void Deactivate();

protected:
    /// A form shows its title whole: one too narrow for it is widened as it
    /// shows, and again when its title changes while it is shown.
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    /// Escape's leaving: the cancel button, or the form's close.
    void escapeLeaves();
    /// A default instance closed by its window's close button is unloaded,
    /// as the nurse expects of a form she closed: the next use starts afresh.
    /// A form holding unsaved work asks first, however it is closed.
    void closeEvent(QCloseEvent *event) override;

private:
    void widenForTitle();
    /// The form's guard, made on first use (its definitions live with the
    /// guard's).
    LeaveGuard &leaveGuard();
    /// True when a close may go on: nothing to lose, or the nurse agreed.
    bool closeMayGo();
    /// Moves a window that would open with its title bar or its edges off
    /// the screen back inside it, so that it can always be seen and moved.
    void keepOnScreen();

    LeaveGuard *m_leave = nullptr;
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_cancelButton;
    bool m_escapeCloses = true;
    bool m_escapeBeforeControls = false;
    bool m_loaded = false;
    bool m_loadedWhole = true;
};

/// Raises `Activate`/`Deactivate` for any top-level window (the main
/// window, which is no dialog) on the same rule as ui::Form.
class ActivationWatcher : public QObject
{
    Q_OBJECT

public:
    explicit ActivationWatcher(QWidget *window);

signals:
    void Activate();
    void Deactivate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
};

/// Makes `window` the program's active form: raises its Activate (and the
/// previous form's Deactivate) when it was not the active form already.
/// The seam calls it when a modal form shows and when it closes (for the
/// form underneath), so that activation does not wait for the window
/// system; message boxes never count as forms here.
void activateForm(QWidget *window);
/// The program's active form as activateForm last set it.
QWidget *activeForm();
/// Marks a window (a message box) as not a form for activation.
void markAsBox(QWidget *window);

/// Shows `window` maximised, and keeps it so. A window manager still busy
/// with the window that closed just before (the log-on box) has been seen to
/// map the window at its own size, unmaximised: a moment after it shows, a
/// window found not filling the screen is maximised again.
void showMaximizedForSure(QWidget &window);

} // namespace ui
