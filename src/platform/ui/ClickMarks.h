#pragma once

#include <QString>

#include <cstddef>
#include <exception>

class QObject;
class QWidget;

namespace ui {
class WindowWork;
}

namespace ui {

/// The click's marks: what the nurse's click under way (ClickUnderWay) has
/// come to, kept in one record the error boundary owns. Once a save of the
/// click has committed, a fault of the database later in the same click is
/// a read after a kept save, never a save that did not happen: it is told
/// so once, where faults are told (the error boundary and the common error
/// box), and no window words it itself.
///
/// The boundary sits below the saves' outcome (SaveOutcome): it never calls
/// up into it, but asks the ClickFollower the outcome installs, as the save
/// runner asks db::SaveWatcher.

/// A save of the click under way was kept (its COMMIT answered). A save an
/// inner click kept (a dialog's OK) counts for the click around it.
/// Outside any click it marks nothing.
void noteClickKeptSave();
/// A save a window's owner (WindowWork) declared as followed by its list was
/// kept by the click, or ran through inside a caller's transaction: as the
/// click's handler ends, the follower follows it for the owner.
void noteClickSavedFor(QObject *owner);
/// Takes `owner` off the click's list of owners whose kept saves are still
/// to be followed; answers whether it was on it.
bool takeClickKeptSaveOf(const QObject *owner);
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

/// Work of the click that is not the nurse's save, each job with its own
/// mark: what the saves it sends commit is not her save kept, nor is their
/// failure a later save of hers lost.
enum class ClickWork {
    RefreshAfterSave, ///< what follows a kept save: its clear and its list read again (refreshAfterSave)
    ListUpdate,       ///< a list that writes to bring itself up to date before a check reads it (updateListBeforeCheck)
    PrintStaging,     ///< a printout that stages its rows before her save (printBeforeSave)
    RereadAfterDoubt, ///< a window's list read again after a save of it in doubt
    PrintAfterSave,   ///< the printout that follows a kept save (printAfterSave)
};

/// While one lives, the click runs work of that kind; marks nest.
class ClickWorkUnderWay
{
public:
    explicit ClickWorkUnderWay(ClickWork work) noexcept;
    ~ClickWorkUnderWay();
    ClickWorkUnderWay(const ClickWorkUnderWay &) = delete;
    ClickWorkUnderWay &operator=(const ClickWorkUnderWay &) = delete;

private:
    const ClickWork m_work;
};

/// Whether work of that kind runs now.
bool clickWorkUnderWay(ClickWork work);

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

/// While one lives, a save runs through a window's owner (WindowWork::Save):
/// the kit has the owner in hand. Nests.
class SaveOfWindow
{
public:
    explicit SaveOfWindow(WindowWork *owner) noexcept;
    ~SaveOfWindow();
    SaveOfWindow(const SaveOfWindow &) = delete;
    SaveOfWindow &operator=(const SaveOfWindow &) = delete;

private:
    WindowWork *const m_outer;
};

/// The owner whose save runs now; nullptr outside one.
WindowWork *saveOfWindow();

/// What the click's marks hand on to the saves' outcome, which installs one
/// as the program starts (askBeforeSavingAgainAfterDoubt); without one the
/// boundary only keeps its marks.
class ClickFollower
{
public:
    virtual ~ClickFollower() = default;
    /// Before the handler of a click on `sender` runs, before anything else
    /// of the click: may end it (ClickDeclined).
    virtual void beforeClick(const QObject *sender) = 0;
    /// The click's handler ran through: what follows the click's kept save
    /// of `owner`'s (a WindowWork), after the window's own words. `whole`: no
    /// later save of the click was lost.
    virtual void followKeptSave(QObject *owner, bool whole) = 0;
    /// An error escaped the handler `where`: answers whether it was told as
    /// a fault after the click's kept save (nothing more is to be said then).
    virtual bool toldAsKeptSave(const QString &where, const std::exception &error) = 0;
};

/// Installs the one follower (not owning; nullptr: none).
void setClickFollower(ClickFollower *follower);

} // namespace ui
