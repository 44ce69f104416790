#pragma once

#include <QString>

#include <cstddef>
#include <exception>
#include <functional>

class QWidget;

namespace ui {

/// What the nurse's click under way (ClickUnderWay) has kept. Once a save of
/// the click has committed, a fault of the database later in the same click
/// is a read after a kept save, never a save that did not happen: it is
/// told so once, where faults are told (the error boundary and the common
/// error box), and no window words it itself.

/// A save of the click under way was kept (its COMMIT answered). A save an
/// inner click kept (a dialog's OK) counts for the click around it.
/// Outside any click it marks nothing.
void noteClickKeptSave();
/// A save of a declared window's (declareSavePath) that its path names was
/// kept by the click, or ran through inside a caller's transaction: as the
/// click's handler ends, followKeptSave runs for the window.
void noteClickSavedFor(QWidget *owner);
/// What follows a kept save of a declared window, run by the boundary at the
/// end of the click's handler, after the window's own words: the path's
/// clear, its list read again (a failed read tells savedButNotReadText(),
/// the save kept), and the form marked clean where the path says so. When
/// a later save of the click was lost (`whole` false) the entries it did
/// not save stay hers: only the list is read again.
void followKeptSave(QWidget *owner, bool whole);
/// Takes `owner` off the click's list of windows whose kept saves are still
/// to be followed; answers whether it was on it.
bool takeClickKeptSaveOf(const QWidget *owner);
/// Runs `refresh`, a read that follows a save the database has kept. When it
/// fails, the nurse is told that the save was kept and only the list could
/// not be read again (the cause goes to the program log). Answers whether
/// the refresh ran through. The windows declare their list instead
/// (declareSavePath), which the kit reads through this as a click ends.
bool refreshAfterSave(QWidget *window, const std::function<void()> &refresh);
/// Before a save of `window` writes: when its last save was in doubt, asks
/// the nurse whether to save these entries again (Yes/No, No the default).
/// Answers whether the save goes on; a Yes forgets the doubt. The kit asks
/// it at a declared save control's click and before BEGIN.
bool confirmSaveAfterDoubt(QWidget *window);
/// Whether the click under way has kept a save.
bool clickKeptSave();
/// A save of the click under way failed after an earlier one of the same
/// click was kept (a later line's, a later step's): the click is then kept
/// in part, and is told so.
void noteClickLostLaterSave();
/// Whether the click under way kept a save and then lost a later one.
bool clickLostLaterSave();
/// Whether a click of the nurse's (a key, a timer) is under way at all.
bool clickUnderWay();
/// Whether the click under way was ended by a database fault told as
/// nothing saved (its form's list read as the click's dialog closed over
/// it): its further saves are declined (ClickDeclined), nothing written.
bool clickEnded();
/// A database fault is being told as nothing saved (no save of the click was
/// kept): when a form's activation inside a click met it, the click ends.
void noteFaultToldAsNothingSaved();

/// While one lives, the handlers being run are a form's activation (its
/// Activate, raised as a dialog of the click under way closed over it): a
/// ClickUnderWay they make is no click of its own but goes on with the click
/// under way at the activation, if any, so a fault after the click's kept
/// save is told as the save's refresh, and a database fault they tell as
/// nothing saved ends the click (clickEnded). The clicks they start inside
/// themselves (a button of a box they open) are clicks of their own again.
class ActivationUnderWay
{
public:
    ActivationUnderWay() noexcept;
    ~ActivationUnderWay();
    ActivationUnderWay(const ActivationUnderWay &) = delete;
    ActivationUnderWay &operator=(const ActivationUnderWay &) = delete;

private:
    std::size_t m_outer;
};

/// When the click under way has kept a save and `error` is the database not
/// answering (a later save's COMMIT in doubt keeps its own words: the
/// question before the next save follows them), tells the nurse
/// savedButNotReadText() in place of the words for a save that did not
/// happen, logs the cause for IT, marks the click's form for its next
/// refresh and takes what it shows as holding nothing unsaved. When a later
/// save of the click was lost, she is told savedInPartText() instead and the
/// window keeps what it holds. Answers whether it told (nothing more is to
/// be said then).
bool tellKeptSaveFault(const QString &where, const std::exception &error);

} // namespace ui
