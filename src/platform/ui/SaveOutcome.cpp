#include "platform/ui/SaveOutcome.h"

#include "platform/db/DbError.h"
#include "platform/db/SaveWatcher.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeptSave.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ReadWhole.h"

#include <QHash>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QWidget>

namespace ui {

namespace {

Q_LOGGING_CATEGORY(lcSaveOutcome, "station.save")

// Kept on the window itself, so that a window closed and opened again
// starts without it.
constexpr const char *kSaveInDoubt = "station_saveInDoubt";

QString describe(const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&error))
        return dbError->description();
    return QString::fromLocal8Bit(error.what());
}

bool flag(const QWidget *window, const char *name)
{
    return window && window->property(name).toBool();
}

void setFlag(QWidget *window, const char *name, bool on)
{
    if (window)
        window->setProperty(name, on ? QVariant(true) : QVariant());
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

bool isDatabaseFault(const std::exception &error)
{
    const auto *dbError = dynamic_cast<const db::DbError *>(&error);
    return dbError && dbError->fault() != db::DbError::Fault::None;
}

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

bool isSaveInDoubt(const std::exception &error)
{
    const auto *dbError = dynamic_cast<const db::DbError *>(&error);
    return dbError && dbError->fault() == db::DbError::Fault::CommitInDoubt;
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

/// The declared save paths, by window; a window's entry goes with it.
QHash<const QObject *, SavePath> &savePaths()
{
    static QHash<const QObject *, SavePath> paths;
    return paths;
}

const SavePath *declaredPath(const QObject *window)
{
    const auto found = savePaths().constFind(window);
    return found == savePaths().cend() ? nullptr : &*found;
}

/// Whether `what` is one of the path's saves whose doubt reads its list
/// again; none named in either list: every save of the window.
bool names(const SavePath &path, const QString &what)
{
    return path.saves.contains(what) || (path.saves.isEmpty() && path.keptOnly.isEmpty());
}

// The doubt belongs to the window whose save it was, however deep in it the
// handler's object sits: a save started from any of its controls asks, and
// a save of another page of the same form does not.
QWidget *doubtHolder(const QWidget *window)
{
    return saveOwnerOf(window);
}

/// Reads the list of a window whose save was in doubt; the nurse has just
/// been told to look before saving again, and the next save asks her: a
/// second box would only repeat it.
void rereadAfterDoubt(QWidget *window, const std::function<void()> &reread)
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

void declareSavePath(QWidget *window, SavePath path)
{
    if (!window)
        return;
    if (!savePaths().contains(window))
        QObject::connect(window, &QObject::destroyed, [window] { savePaths().remove(window); });
    savePaths().insert(window, std::move(path));
}

QWidget *saveOwnerOf(const QObject *object)
{
    // Up to the nearest form at most: a dialog opened over a declared page
    // is a form of its own, and its saves are its own.
    for (const QObject *at = object; at; at = at->parent()) {
        if (at->isWidgetType() && declaredPath(at))
            return const_cast<QWidget *>(static_cast<const QWidget *>(at));
        if (qobject_cast<const Form *>(at))
            break;
    }
    return formOf(object);
}

bool noteSaveFailure(QWidget *window, const std::exception &error, const std::function<void()> &reread)
{
    if (!isSaveInDoubt(error))
        return false;
    setFlag(doubtHolder(window), kSaveInDoubt, true);
    if (reread)
        rereadAfterDoubt(window, reread);
    return true;
}

bool confirmSaveAfterDoubt(QWidget *window)
{
    QWidget *const holder = doubtHolder(window);
    if (!flag(holder, kSaveInDoubt))
        return true;
    if (MsgBox(saveAgainAfterDoubtText(), vbQuestion | vbYesNo | vbDefaultButton2, kConfirmation) != vbYes)
        return false;
    setFlag(holder, kSaveInDoubt, false);
    return true;
}

namespace {

/// At the start of a handler run for a click on `sender`: when `sender` is a
/// control a declared save path names (SavePath::controls) and that
/// window's last save was in doubt, asks the nurse first, before anything
/// else of the click; a No ends the click (ClickDeclined).
void askAtSaveControl(const QObject *sender)
{
    for (auto at = savePaths().cbegin(); at != savePaths().cend(); ++at) {
        if (!at->controls.contains(sender))
            continue;
        // Asked before anything else of the click: the nurse answers before
        // she signs for entries she may not send. A Yes forgets the doubt,
        // so the watcher's question before BEGIN is not asked again.
        auto *const window = const_cast<QWidget *>(static_cast<const QWidget *>(at.key()));
        if (!confirmSaveAfterDoubt(window))
            throw ClickDeclined{QStringLiteral("%1 not sent again after a save in doubt").arg(sender->objectName())};
        return;
    }
}

/// Whether a save now is not the nurse's: a list's own update, a printout's
/// staging, a list read again after a doubt.
bool notHerSave()
{
    return clickWorkUnderWay(ClickWork::ListUpdate) || clickWorkUnderWay(ClickWork::PrintStaging) ||
           clickWorkUnderWay(ClickWork::RereadAfterDoubt);
}

/// The window the save under way belongs to: in hand when its owner runs it
/// (WindowWork), else the one around the click's handler.
QWidget *ownerOfSave()
{
    if (QWidget *window = saveOfWindow())
        return window;
    return saveOwnerOf(ClickUnderWay::handler());
}

/// A save sent by the refresh after a kept save is no new save of hers.
bool refreshing()
{
    return clickWorkUnderWay(ClickWork::RefreshAfterSave);
}

} // namespace

void followKeptSave(QWidget *owner, bool whole)
{
    const SavePath *declared = declaredPath(owner);
    if (!declared)
        return;
    // A copy: the clear or the read may declare the path again. A click
    // kept in part clears nothing: what was lost is still on the screen.
    SavePath path = *declared;
    if (!whole) {
        path.clear = {};
        path.clean = false;
    }
    // The clear reads too (a new entry's moment, the patient again): its
    // fault is told as the save kept, as the list's is.
    if (path.clear || path.reread) {
        refreshAfterSave(owner, [&path] {
            if (path.clear)
                path.clear();
            if (path.reread)
                path.reread();
        });
    }
    // What the form holds now was saved, or read back after the save, even
    // when the read failed: the COMMIT was answered. Only a path that says
    // so: a page's save leaves the other pages' typing to the form's leave
    // question.
    if (auto *const form = qobject_cast<Form *>(formOf(owner)); form && path.clean)
        form->markClean();
}

void followKeptSaveNow(QWidget *window)
{
    QWidget *const owner = saveOwnerOf(window);
    if (owner && takeClickKeptSaveOf(owner))
        followKeptSave(owner, !clickLostLaterSave());
}

bool saveInDoubt(const QWidget *window)
{
    return flag(doubtHolder(window), kSaveInDoubt);
}

void clearSaveDoubt(QWidget *window)
{
    setFlag(doubtHolder(window), kSaveInDoubt, false);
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
        if (const ReadWhole *held = ReadWhole::refusing(ClickUnderWay::handler(), what)) {
            MsgBox(held->refusal(), vbInformation, kNotification);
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
        QWidget *const form = ownerOfSave();
        if (form && !confirmSaveAfterDoubt(form))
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
        QWidget *const owner = ownerOfSave();
        if (!owner)
            return;
        clearSaveDoubt(owner);
        followAtEndOfClick(owner, what);
    }
    void savedInCallersTransaction(const QString &what) override
    {
        if (notHerSave())
            return;
        if (QWidget *const owner = ownerOfSave())
            followAtEndOfClick(owner, what);
    }
    /// A save of the window's path has its list read again as the click
    /// ends; a save its refresh sends is no new save of hers.
    static void followAtEndOfClick(QWidget *owner, const QString &what)
    {
        if (const SavePath *path = declaredPath(owner);
            path && !refreshing() && (names(*path, what) || path->keptOnly.contains(what)))
            noteClickSavedFor(owner);
    }
    void beforeClick(const QObject *sender) override { askAtSaveControl(sender); }
    void followKeptSave(QWidget *owner, bool whole) override { ui::followKeptSave(owner, whole); }
    bool toldAsKeptSave(const QString &where, const std::exception &error) override
    {
        return tellKeptSaveFault(where, error);
    }
    void saveFailed(const QString &what, const db::DbError &error) override
    {
        QWidget *const owner = ownerOfSave();
        if (owner && isSaveInDoubt(error)) {
            // The save's transaction has ended: its window's list is read
            // now, before the nurse reads the words that ask her to look at
            // it. Read before the mark, so that a list which writes to bring
            // itself up to date is not asked about as her save again.
            if (const SavePath *path = declaredPath(owner); path && path->reread && names(*path, what) && !refreshing())
                rereadAfterDoubt(owner, SavePath(*path).reread);
            setFlag(owner, kSaveInDoubt, true);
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
