#include "platform/ui/SaveOutcome.h"

#include "platform/db/DbError.h"
#include "platform/db/SaveWatcher.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeptSave.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"

#include <QLoggingCategory>
#include <QScopeGuard>
#include <QWidget>

namespace ui {

namespace {

Q_LOGGING_CATEGORY(lcSaveOutcome, "station.save")

QString describe(const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&error))
        return dbError->description();
    return QString::fromLocal8Bit(error.what());
}

} // namespace

QString savedButNotReadText()
{
    return QStringLiteral("Saved. The list could not be read again just now (the database did not answer); "
                          "it is read again after your next save or when the window is opened again.");
}

QString savedInPartText()
{
    return QStringLiteral("Saved in part: a first save was kept, then the database did not answer and what followed it "
                          "was not saved. The list could not be read again just now; look at it when it is read again "
                          "before you enter the rest.");
}

QString savedButNotPrintedText()
{
    return QStringLiteral("Saved. The slip could not be printed just now (the database did not answer); "
                          "reprint it from the list.");
}

namespace {
/// A printout after a kept save met a database that did not answer: told
/// as the save kept and the slip not printed. Answers whether it told.
bool toldAsNotPrinted(const std::exception &error);
} // namespace


namespace {
bool toldAsNotPrinted(const std::exception &error)
{
    if (!isDatabaseFault(error))
        return false;
    tell(savedButNotPrintedText(), vbExclamation);
    return true;
}
} // namespace

void printAfterSave(const std::function<void()> &print, const std::function<void(const std::exception &)> &otherwise)
{
    try {
        const ClickWorkUnderWay printing(ClickWork::PrintAfterSave);
        print();
    } catch (const std::exception &error) {
        if (toldAsNotPrinted(error))
            return;
        if (!otherwise)
            throw;
        otherwise(error);
    }
}

void tellPrintFailure(const std::exception &error, const std::function<void(const std::exception &)> &otherwise)
{
    // Outside a printout after a save the fault is the printout's own.
    if (clickWorkUnderWay(ClickWork::PrintAfterSave) && toldAsNotPrinted(error))
        return;
    otherwise(error);
}

QString saveAgainAfterDoubtText()
{
    return QStringLiteral("Your last save may or may not have been kept. Look at the list first: "
                          "save these entries again?");
}

namespace {

/// Runs a step that follows a kept save; a failure is told as the save kept
/// and the step not done: `faultText` when the database did not answer,
/// else "Saved. " and what failed.
bool runAfterSave(QWidget *window, const std::function<void()> &step, const QString &faultText, const QString &what)
{
    try {
        step();
    } catch (const std::exception &error) {
        // The save is kept whatever the step met: telling the nurse anything
        // else would have her type it again and store it twice.
        qCWarning(lcSaveOutcome).noquote() << QStringLiteral("A save of %1 was kept; %2 failed: %3")
                                                  .arg(window ? window->objectName() : QString(), what, describe(error));
        tell(isDatabaseFault(error) ? faultText
                                    : QStringLiteral("Saved. %1 failed: %2").arg(what, describe(error)),
             vbExclamation);
        return false;
    }
    return true;
}

} // namespace

bool tellKeptSaveFault(const QString &where, const std::exception &error)
{
    // What follows a kept save in the click (its list) is told as a refresh,
    // a later save that was lost as the click kept in part; a COMMIT in
    // doubt keeps the words that ask her to look first.
    if (!isDatabaseFault(error))
        return false;
    if (!clickKeptSave()) {
        noteFaultToldAsNothingSaved();
        return false;
    }
    if (isSaveInDoubt(error))
        return false;
    QWidget *const form = formOf(ClickUnderWay::handler());
    qCWarning(lcSaveOutcome).noquote() << QStringLiteral("A save of %1 was kept; what followed it failed: %2")
                                              .arg(where, describe(error));
    // A later save of the click that was lost leaves entries on the screen
    // that were not saved: they stay hers, and the words say only part was.
    if (clickLostLaterSave()) {
        tell(savedInPartText(), vbExclamation);
        return true;
    }
    // The save's COMMIT was answered: what the window shows now is saved or
    // was cleared after the save, and leaving it loses nothing.
    if (auto *const programForm = qobject_cast<Form *>(form))
        programForm->markClean();
    tell(savedButNotReadText(), vbExclamation);
    return true;
}

bool refreshAfterSave(QWidget *window, const std::function<void()> &refresh)
{
    // A list that writes to bring itself up to date saves as it reads: a
    // fault there is the list's, never a later save of the nurse's lost.
    const ClickWorkUnderWay refreshing(ClickWork::RefreshAfterSave);
    return runAfterSave(window, refresh, savedButNotReadText(), QStringLiteral("Reading the list again"));
}

void updateListBeforeCheck(const std::function<void()> &update)
{
    const ClickWorkUnderWay updating(ClickWork::ListUpdate);
    update();
}

void printBeforeSave(const std::function<void()> &print)
{
    const ClickWorkUnderWay staging(ClickWork::PrintStaging);
    print();
}


QWidget *formOf(const QObject *object)
{
    for (const QObject *at = object; at; at = at->parent()) {
        if (const auto *form = qobject_cast<const Form *>(at))
            return const_cast<Form *>(form);
    }
    for (const QObject *at = object; at; at = at->parent()) {
        if (at->isWidgetType())
            return static_cast<const QWidget *>(at)->window();
    }
    return nullptr;
}

namespace {

/// Reads the list of a window whose save was in doubt; the nurse has just
/// been told to look before saving again, and the next save asks her: a
/// second box would only repeat it.
void rereadAfterDoubt(const QWidget *window, const std::function<void()> &reread)
{
    // A list that writes to bring itself up to date is no save of hers.
    const ClickWorkUnderWay rereading(ClickWork::RereadAfterDoubt);
    try {
        reread();
    } catch (const std::exception &again) {
        qCWarning(lcSaveOutcome).noquote() << QStringLiteral("The list of %1 could not be read after a save in doubt: %2")
                                                  .arg(window ? window->objectName() : QString(), describe(again));
    }
}

} // namespace

bool noteSaveFailure(QWidget *window, const std::exception &error, const std::function<void()> &reread)
{
    if (!isSaveInDoubt(error))
        return false;
    if (WindowWork *owner = WindowWork::of(window))
        owner->setInDoubt(true);
    if (reread)
        rereadAfterDoubt(window, reread);
    return true;
}

bool confirmSaveAfterDoubt(WindowWork &owner)
{
    if (!owner.inDoubt())
        return true;
    if (MsgBox(saveAgainAfterDoubtText(), vbQuestion | vbYesNo | vbDefaultButton2, kConfirmation) != vbYes)
        return false;
    owner.setInDoubt(false);
    return true;
}

namespace {

/// The owner of the click under way's handler: the window whose slot runs.
WindowWork *ownerOfClick()
{
    return WindowWork::of(ClickUnderWay::handler());
}

/// At the start of a handler run for a click on `sender`: when `sender` is a
/// control that sends the saves of the handler's window (its owner's
/// FollowUp::controls) and that window's last save was in doubt, asks the
/// nurse first, before anything else of the click; a No ends the click
/// (ClickDeclined).
void askAtSaveControl(const QObject *sender)
{
    WindowWork *const owner = ownerOfClick();
    if (!owner || !owner->sends(sender))
        return;
    // Asked before anything else of the click: the nurse answers before
    // she signs for entries she may not send. A Yes forgets the doubt, so
    // the watcher's question before BEGIN is not asked again.
    if (!confirmSaveAfterDoubt(*owner))
        throw ClickDeclined{QStringLiteral("%1 not sent again after a save in doubt").arg(sender->objectName())};
}

/// Whether a save now is not the nurse's: a list's own update, a printout's
/// staging, a list read again after a doubt.
bool notHerSave()
{
    return clickWorkUnderWay(ClickWork::ListUpdate) || clickWorkUnderWay(ClickWork::PrintStaging) ||
           clickWorkUnderWay(ClickWork::RereadAfterDoubt);
}

/// The owner of the save under way: in hand, as every window runs its saves
/// through their handles (WindowWork::Save); else the click's handler's.
WindowWork *ownerOfSave()
{
    if (WindowWork *owner = saveOfWindow())
        return owner;
    return ownerOfClick();
}

/// A save sent by the refresh after a kept save is no new save of hers.
bool refreshing()
{
    return clickWorkUnderWay(ClickWork::RefreshAfterSave);
}

} // namespace

void followKeptSave(WindowWork &owner, bool whole)
{
    // A copy: the clear or the read may declare the follow-up again. A
    // click kept in part clears nothing: what was lost is still on the
    // screen.
    WindowWork::FollowUp path = owner.followUp();
    if (!whole) {
        path.clear = {};
        path.clean = false;
    }
    // The clear reads too (a new entry's moment, the patient again): its
    // fault is told as the save kept, as the list's is.
    if (path.clear || path.reread) {
        refreshAfterSave(owner.window(), [&path] {
            if (path.clear)
                path.clear();
            if (path.reread)
                path.reread();
        });
    }
    // What the form holds now was saved, or read back after the save, even
    // when the read failed: the COMMIT was answered. Only an owner that says
    // so: a page's save leaves the other pages' typing to the form's leave
    // question.
    if (auto *const form = qobject_cast<Form *>(formOf(owner.window())); form && path.clean)
        form->markClean();
}

bool saveInDoubt(const QWidget *window)
{
    const WindowWork *owner = WindowWork::of(window);
    return owner && owner->inDoubt();
}

void clearSaveDoubt(QWidget *window)
{
    if (WindowWork *owner = WindowWork::of(window))
        owner->setInDoubt(false);
}

namespace {

/// Every save of the program, seen from the form of the click that sends
/// it: a save in doubt marks the form, and its next save asks first; a kept
/// save marks the click (noteClickKeptSave).
class DoubtBeforeSaving final : public db::SaveWatcher, public ClickFollower
{
public:
    void beforeSave(const QString &what) override
    {
        // A click whose list could not be read as its dialog closed has
        // told the nurse nothing was saved: nothing is, then.
        if (clickEnded())
            throw ClickDeclined{QStringLiteral("%1 not sent: the database did not answer earlier in the click").arg(what)};
        // A window not read whole writes back nothing of what it did not
        // read, whichever path its save was reached by.
        WindowWork *const owner = ownerOfSave();
        if (owner && owner->holds(what)) {
            MsgBox(owner->refusal(), vbInformation, kNotification);
            throw ClickDeclined{QStringLiteral("%1 not sent: its window was not read whole").arg(what)};
        }
        // A form whose load stopped part way holds what it read before the
        // fault, whatever its save writes back.
        if (const auto *loading = qobject_cast<const Form *>(formOf(ClickUnderWay::handler()));
            loading && !loading->loadedWhole()) {
            MsgBox(notReadWholeText(), vbInformation, kNotification);
            throw ClickDeclined{QStringLiteral("%1 not sent: its form's load stopped part way").arg(what)};
        }
        // Asked before BEGIN: the question holds no lock on the server.
        if (owner && !confirmSaveAfterDoubt(*owner))
            throw ClickDeclined{QStringLiteral("%1 not sent again after a save in doubt").arg(what)};
    }
    void saveKept(const QString &what) override
    {
        // The click knows from here on that it kept a save: a fault after
        // this COMMIT is a read that failed, never a save that did not happen.
        // A list's own update or a printout's staging is not the nurse's save.
        if (notHerSave())
            return;
        noteClickKeptSave();
        WindowWork *const owner = ownerOfSave();
        if (!owner)
            return;
        owner->setInDoubt(false);
        followAtEndOfClick(*owner, what);
    }
    void savedInCallersTransaction(const QString &what) override
    {
        if (notHerSave())
            return;
        if (WindowWork *const owner = ownerOfSave())
            followAtEndOfClick(*owner, what);
    }
    /// A save the owner declared followed by its list has the list read
    /// again as the click ends; a save its refresh sends is no new save of
    /// hers.
    static void followAtEndOfClick(WindowWork &owner, const QString &what)
    {
        if (!refreshing() && owner.followsKeeping(what))
            noteClickSavedFor(&owner);
    }
    void beforeClick(const QObject *sender) override { askAtSaveControl(sender); }
    void followKeptSave(QObject *owner, bool whole) override
    {
        if (auto *const work = qobject_cast<WindowWork *>(owner))
            ui::followKeptSave(*work, whole);
    }
    bool toldAsKeptSave(const QString &where, const std::exception &error) override
    {
        return tellKeptSaveFault(where, error);
    }
    void saveFailed(const QString &what, const db::DbError &error) override
    {
        WindowWork *const owner = ownerOfSave();
        if (owner && isSaveInDoubt(error)) {
            // The save's transaction has ended: its window's list is read
            // now, before the nurse reads the words that ask her to look at
            // it. Read before the mark, so that a list which writes to bring
            // itself up to date is not asked about as her save again.
            if (const auto reread = owner->followUp().reread; reread && owner->followsDoubt(what) && !refreshing())
                rereadAfterDoubt(owner->window(), reread);
            owner->setInDoubt(true);
        } else if (clickKeptSave() && !refreshing())
            noteClickLostLaterSave();
    }
};

} // namespace

void askBeforeSavingAgainAfterDoubt()
{
    static DoubtBeforeSaving watcher;
    db::setSaveWatcher(&watcher);
    setClickFollower(&watcher);
}

} // namespace ui
