#pragma once

#include "platform/db/Batch.h"
#include "platform/db/CallPolicy.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveWatcher.h"

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>

namespace db {

/// Runs one save of the program in a transaction: begins it, runs `body`,
/// commits. A save that fails half-way writes nothing (its transaction is
/// rolled back) and its error goes to the caller, who tells the nurse.
///
/// When the server chose the save as a deadlock's victim it has undone the
/// whole transaction and says the save may simply run again: the body then
/// runs once more, from what the window holds, and the nurse sees only the
/// save's own outcome. A second victim, and every other error, goes to the
/// caller. Inside a caller's transaction nothing runs again here: the
/// server undid the caller's transaction too, and the caller's own runner
/// runs its save again as a whole.
///
/// A body may run twice, so it starts from the window's entries and resets
/// at its start what it collects while it writes (numbers taken, lists of
/// what it wrote); the nurse's answers and signature are asked before, and
/// what she is told after, outside the body.
///
/// The program's SaveWatcher sees the outermost save: before its BEGIN
/// (where it may end the save unwritten), and its outcome once the runner
/// is done with it.
///
/// `body` takes no argument, or the save's Transaction when it may end the
/// save without writing (Transaction::rollback() after a check inside it
/// refused); the runner commits when the body neither committed nor rolled
/// back. `what` names the save in the program log ("frmX.Post").
///
///     const QString slip = db::runSave(connection, QStringLiteral("frmX.Post"), [&] {
///         const QString number = takeSlipNumber();
///         writeLines(number);
///         return number;
///     });
namespace detail {
/// How many outermost saves are running (a save's body may run another).
inline int &outermostSavesRunning()
{
    thread_local int running = 0;
    return running;
}
/// Counts an outermost save while it runs.
struct OutermostSave
{
    explicit OutermostSave(bool outermost) : counts(outermost)
    {
        if (counts)
            ++outermostSavesRunning();
    }
    ~OutermostSave()
    {
        if (counts)
            --outermostSavesRunning();
    }
    OutermostSave(const OutermostSave &) = delete;
    OutermostSave &operator=(const OutermostSave &) = delete;
    bool counts;
};
/// A save ran through inside a transaction of its caller's: told to the
/// watcher only when no outermost save holds it (that one's COMMIT decides).
inline void savedInCallersTransaction(const QString &what)
{
    if (outermostSavesRunning() == 0 && saveWatcher())
        saveWatcher()->savedInCallersTransaction(what);
}
} // namespace detail

template <class Body>
    requires std::is_invocable_v<Body &> || std::is_invocable_v<Body &, Transaction &>
auto runSave(Connection &connection, const QString &what, Body &&body)
{
    constexpr bool takesTransaction = std::is_invocable_v<Body &, Transaction &>;
    const bool outermost = !connection.inTransaction();
    SaveWatcher *const watcher = outermost ? saveWatcher() : nullptr;
    if (watcher)
        watcher->beforeSave(what);
    const detail::OutermostSave running(outermost);
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction transaction(connection);
            const int depth = connection.transactionDepth();
            auto run = [&]() -> decltype(auto) {
                if constexpr (takesTransaction)
                    return body(transaction);
                else
                    return body();
            };
            using Result = decltype(run());
            if constexpr (std::is_void_v<Result>) {
                run();
                // A body that ended the transaction itself may have rolled
                // it back: only the runner's own COMMIT tells the save kept.
                if (connection.transactionDepth() == depth) {
                    transaction.commit();
                    if (watcher)
                        watcher->saveKept(what);
                    else if (!outermost)
                        detail::savedInCallersTransaction(what);
                }
                return;
            } else {
                Result result = run();
                // A body that ended the transaction itself may have rolled
                // it back: only the runner's own COMMIT tells the save kept.
                if (connection.transactionDepth() == depth) {
                    transaction.commit();
                    if (watcher)
                        watcher->saveKept(what);
                    else if (!outermost)
                        detail::savedInCallersTransaction(what);
                }
                return result;
            }
        } catch (const DbError &error) {
            // The transaction is rolled back here, as the Transaction ends.
            if (!outermost || !policy::saveRunsAgain(what, error, attempt, connection.inTransaction())) {
                if (watcher)
                    watcher->saveFailed(what, error);
                throw;
            }
        }
    }
}

/// What a save of one batch answered: kept (with the rows of the batch's
/// last result), or refused by one of its checks, in the check's words,
/// having written nothing.
struct SaveAnswer
{
    std::optional<QString> refusal;
    Recordset rows;
    /// Every result the batch answered, in order (Batch::runResults).
    QList<Recordset> results;
};

/// Runs a save whose whole work is `batch` (its statements, calls and
/// checks, Batch.h) as one round trip: the server is sent BEGIN, the batch
/// and COMMIT in one call (serverSaveRequest()), the stand-in runs them
/// within one trip. It is the save runner above otherwise: the
/// SaveWatcher sees it, a deadlock's victim runs once more (the same
/// batch), and a lost answer is in doubt, since its COMMIT went in that
/// call. A check that refused it is answered in its words (the save
/// rolled back, the watcher told neither kept nor failed); every other
/// error goes to the caller, nothing written.
///
/// Inside a caller's transaction, or when the batch is more than one
/// request holds, it runs as a body in a save of the caller's (a save
/// point) or of its own, BEGIN and COMMIT sent apart as for every save.
/// The batch is sent as it stands and kept, so a save run again sends the
/// same.
///
///     db::Batch save(connection);
///     save.add("UPDATE BUILD_FILE..tbCoRoom SET RoomStatusID = ? WHERE RoomID = ?", {status, room});
///     db::runSave(connection, QStringLiteral("frmX.Save"), save);
SaveAnswer runSave(Connection &connection, const QString &what, const Batch &batch);

/// Runs the save `batch` with reads at its end, inside its transaction and
/// its round trip, so that they answer what the save left: `addReads` adds
/// them to the batch sent and answers how many results they take. The
/// answer is runSave's, its `results` the reads' alone (in order), or empty
/// when they were not read: a read the database refused (its own error, not
/// a fault of the connection) keeps nothing from being saved, and the save
/// then runs alone, one trip more, for the caller to read as it would have.
/// Every other error goes on as runSave's.
///
///     db::Batch marks(connection);
///     marks.call("X..sp_MarkPrinted", {number, department});
///     const db::SaveAnswer answer = db::runSaveThenRead(connection, QStringLiteral("frmX.markPrinted"), marks,
///                                                       [](db::Batch &reads) { addListReads(reads); return kLists; });
SaveAnswer runSaveThenRead(Connection &connection, const QString &what, const Batch &batch,
                           const std::function<qsizetype(Batch &reads)> &addReads);

} // namespace db
