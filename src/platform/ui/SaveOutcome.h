#pragma once

#include "platform/ui/DatabaseFault.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <utility>

class QObject;
class QWidget;

namespace ui {

/// What follows a save, after the database has answered it. A save's
/// outcome is decided by its COMMIT, and the program's save watcher
/// (askBeforeSavingAgainAfterDoubt) and error boundary tell and keep it; a
/// window only declares, once, through its owner (WindowWork), its saves,
/// the list they are read back into, the controls that send them and what a
/// kept save clears:
///
/// - kept: the watcher forgets any doubt of the window's; as the click's
///   handler ends (after the window's own "saved" words) the boundary runs
///   its clear, reads its list again and marks the form clean where the
///   path says so. A read that fails does not undo the save: the nurse is told
///   the save was kept and only the list could not be read, so she does not
///   save it twice;
/// - not kept: the error boundary's words say nothing was saved and the
///   entries stay for Save;
/// - in doubt (the COMMIT was lost on its way back from the server): the
///   boundary's words say so; the watcher marks the window whose save it
///   was and reads its declared list again at once, and the next click on
///   one of its save controls first asks whether the same entries go again,
///   before anything else of the click (a save reached otherwise is asked
///   just before BEGIN).
///
///     const ui::WindowWork::Save m_post = m_work.declareSave(QStringLiteral("frmX.Post"));
///     m_work.follow({.reread = [this] { ListPosted(); }, .controls = {cmdPost},
///                    .clear = [this] { ClearEntries(); }});
///     ...
///     m_post.run(connection, ...);
///     ui::MsgBox("Saved.");  // the list is read again after this

/// The words told when a save was kept and the list after it could not be
/// read again.
QString savedButNotReadText();

/// The words told when a click kept a first save and then lost a later one:
/// neither "saved" nor "nothing was saved" would be true.
QString savedInPartText();

/// The words told when a save was kept and its slip could not be printed
/// because the database did not answer: the list reprints it.
QString savedButNotPrintedText();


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

/// Runs `print`, the printout that follows a save the database has kept:
/// the one way "saved, not printed" is said. A database that did not answer
/// is told as the save kept and only the printout not made
/// (savedButNotPrintedText()), never in its words of a save that wrote
/// nothing, which would have the nurse save the same entries twice; any
/// other error goes to `otherwise`, or on to the caller where none is given.
void printAfterSave(const std::function<void()> &print,
                    const std::function<void(const std::exception &)> &otherwise = {});

/// For a printout's own catch that goes on after it (the report viewer, a
/// form printed beside the slip): inside printAfterSave, a database that did
/// not answer is told as printAfterSave tells it; anything else, and
/// anything met outside a printout after a save, goes to `otherwise`.
void tellPrintFailure(const std::exception &error, const std::function<void(const std::exception &)> &otherwise);

/// The question asked before the entries of a save that was in doubt go
/// again.
QString saveAgainAfterDoubtText();

/// Runs `update`, a list that writes to bring itself up to date before a
/// check of the click reads it (the patient's medicines before the
/// discharge order's send). What it writes is the list's, never the
/// nurse's save: the click has kept nothing by it, so a fault later in the
/// click is told as the nurse's save not made.
void updateListBeforeCheck(const std::function<void()> &update);
/// Runs `print`, a printout that goes before the nurse's save of the click
/// (verified results printed, then marked printed). The rows it stages for
/// itself are the printout's, as a list's update is the list's, never her
/// save: a fault at the save that follows is told as her save not made,
/// not as a first save kept.
void printBeforeSave(const std::function<void()> &print);


/// After a save of `window` failed and its error was told: a save in doubt
/// marks the window's owner and reads its list again at once through `reread` (whose
/// own failure goes to the program log: the nurse has been told to look).
/// Answers whether the save was in doubt. For a save sent outside any click
/// of the nurse's; inside one the watcher does this for the declared window.
bool noteSaveFailure(QWidget *window, const std::exception &error, const std::function<void()> &reread = {});

/// Makes every save of the program (db::runSave) ask as above, for the
/// window's owner (WindowWork) that runs it, whether or not its window asks
/// itself: a save in doubt marks the owner and reads its declared list
/// again, its next save asks first, and a No ends the click with nothing
/// written and nothing more told (ClickDeclined); a kept save forgets the
/// owner's doubt. Installed once as the program starts.
void askBeforeSavingAgainAfterDoubt();

/// The form a handler's object belongs to: the object itself or its nearest
/// enclosing program form (ui::Form), else the window it sits in; nullptr
/// for an object outside any widget.
QWidget *formOf(const QObject *object);

/// Whether the last save of the window's owner (WindowWork) was in doubt and
/// has not been answered; a window without one has none.
bool saveInDoubt(const QWidget *window);
/// A save of the window was kept, or its entries were cleared: no doubt stays.
void clearSaveDoubt(QWidget *window);

} // namespace ui
