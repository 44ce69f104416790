#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

class QObject;
class QWidget;

namespace ui {

/// What a window does with the outcome of a save, after the database has
/// answered it. A save's outcome is decided by its COMMIT:
///
/// - kept: what the window reads afterwards (its list, the patient again)
///   is a refresh. A refresh that fails does not undo the save: run it
///   through refreshAfterSave(), which tells the nurse the save was kept and
///   only the list could not be read, so the window still clears what was
///   saved and keeps her out of saving it twice;
/// - not kept: the error boundary's words say nothing was saved and the
///   entries stay for Save;
/// - in doubt (the COMMIT was lost on its way back from the server): the
///   boundary's words say so; noteSaveFailure() marks the window and reads
///   its list again at once, and the next Save first asks, through
///   confirmSaveAfterDoubt(), whether the same entries go again.
///
///     try {
///         if (!ui::confirmSaveAfterDoubt(this))
///             return;
///         db::runSave(...);
///     } catch (const std::exception &error) {
///         modStart::ShowError(error, where);
///         ui::noteSaveFailure(this, error, [this] { ListPosted(); });
///         return;
///     }
///     ui::clearSaveDoubt(this);
///     clear the entries;
///     ui::refreshAfterSave(this, [this] { ListPosted(); });

/// The words told when a save was kept and the list after it could not be
/// read again.
QString savedButNotReadText();

/// The words told when a click kept a first save and then lost a later one:
/// neither "saved" nor "nothing was saved" would be true.
QString savedInPartText();

/// The words told when a save was kept and its slip could not be printed
/// because the database did not answer: the list reprints it.
QString savedButNotPrintedText();

/// While one lives, a save has been kept and its slip is being printed: the
/// report viewer tells a database fault met by the printout as the save kept
/// and the slip not printed (savedButNotPrintedText), not as its own error.
class PrintingAfterSave
{
public:
    PrintingAfterSave();
    ~PrintingAfterSave();
    PrintingAfterSave(const PrintingAfterSave &) = delete;
    PrintingAfterSave &operator=(const PrintingAfterSave &) = delete;
    static bool active();
};

/// Whether an error is the database not answering (a dropped connection, a
/// deadlock, a lock or a wait past the timeout) rather than a statement's
/// or a program's own error. Its words speak of the save under way: after
/// a COMMIT they would tell a kept save as lost.
bool isDatabaseFault(const std::exception &error);

/// Runs `work` and answers what it answers. An error of its own (a
/// statement the database refused, a table or procedure it lacks, the
/// program's own) goes to `otherwise`, which tells it in the caller's words
/// and answers in the work's place. A database that did not answer
/// (isDatabaseFault) goes on to the caller and so to the error boundary,
/// which tells it in the words every window gives it: a check answered in
/// its place would pass what it stands for on a question nobody answered.
///
///     return ui::exceptDatabaseFaults(
///         [&] { return !db::shared().query(sql).eof(); },
///         [](const std::exception &error) { modStart::ShowError(error); return false; });
template <class Work, class Otherwise>
auto exceptDatabaseFaults(Work &&work, Otherwise &&otherwise) -> decltype(std::forward<Work>(work)())
{
    try {
        return std::forward<Work>(work)();
    } catch (const std::exception &error) {
        if (isDatabaseFault(error))
            throw;
        return std::forward<Otherwise>(otherwise)(error);
    }
}

/// Runs `print`, the printout that follows a save the database has kept,
/// with PrintingAfterSave alive (so the report viewer tells its own faults
/// the same way). A database that did not answer is told as the save kept
/// and only the printout not made (savedButNotPrintedText()), never in its
/// words of a save that wrote nothing, which would have the nurse save the
/// same entries twice; any other error goes to `otherwise`, or on to the
/// caller where none is given.
void printAfterSave(const std::function<void()> &print,
                    const std::function<void(const std::exception &)> &otherwise = {});

/// The question asked before the entries of a save that was in doubt go
/// again.
QString saveAgainAfterDoubtText();

/// Runs `refresh`, a read that follows a save the database has kept. When it
/// fails, the nurse is told that the save was kept and only the list could
/// not be read again (the cause goes to the program log), and the window is
/// marked for its next refresh. Answers whether the refresh ran through.
bool refreshAfterSave(QWidget *window, const std::function<void()> &refresh);

/// Runs `update`, a list that writes to bring itself up to date before a
/// check of the click reads it (the patient's medicines before the
/// discharge order's send). What it writes is the list's, never the
/// nurse's save: the click has kept nothing by it, so a fault later in the
/// click is told as the nurse's save not made.
void updateListBeforeCheck(const std::function<void()> &update);

/// Whether a refresh after a save of `window` failed and has not been run
/// since; the window reads its list again when it next can.
bool refreshPending(const QWidget *window);
/// The window's list was read again.
void clearRefreshPending(QWidget *window);

/// Whether a save's error says its COMMIT may or may not have been kept.
bool isSaveInDoubt(const std::exception &error);

/// After a save of `window` failed and its error was told: a save in doubt
/// marks the window and reads its list again at once through `reread` (whose
/// own failure goes to the program log: the nurse has been told to look).
/// Answers whether the save was in doubt.
bool noteSaveFailure(QWidget *window, const std::exception &error, const std::function<void()> &reread = {});

/// The marks belong to the window's form (ui::formOf), so that a save started
/// from any of its controls finds them.
///
/// Before a save of `window` writes: when its last save was in doubt, asks
/// the nurse whether to save these entries again (Yes/No, No the default).
/// Answers whether the save goes on; a Yes forgets the doubt.
bool confirmSaveAfterDoubt(QWidget *window);

/// Makes every save of the program (db::runSave) ask as above, for the form
/// of the click that sends it, whether or not its window asks itself: a
/// save in doubt marks the form, its next save asks first, and a No ends
/// the click with nothing written and nothing more told (ClickDeclined).
/// Installed once as the program starts.
void askBeforeSavingAgainAfterDoubt();

/// The form a handler's object belongs to: the object itself or its nearest
/// enclosing program form (ui::Form), else the window it sits in; nullptr
/// for an object outside any widget.
QWidget *formOf(const QObject *object);

/// Whether the window's last save was in doubt and has not been answered.
bool saveInDoubt(const QWidget *window);
/// A save of the window was kept, or its entries were cleared: no doubt stays.
void clearSaveDoubt(QWidget *window);

} // namespace ui
