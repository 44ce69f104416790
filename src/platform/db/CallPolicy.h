#pragma once

#include "platform/db/DbError.h"

#include <QString>

namespace db {

/// Where a call of the program met a fault: what the policy needs to know
/// to decide what it means.
struct FaultPlace
{
    QString what;                   ///< the call ("CommitTrans", a statement's text)
    QString where;                  ///< the database (server or file), for the log
    bool inSave = false;            ///< a transaction of the program is open
    bool atCommit = false;          ///< the save's outermost COMMIT (the connection's flag, never a label)
    bool engineMayKeepCommit = false; ///< a COMMIT whose answer is lost may still land (the server; the stand-in rolls back one it did not run)
    bool background = false;        ///< work the nurse did not ask for
    bool stopped = false;           ///< the nurse stopped the wait
    bool databaseMissing = false;   ///< the database itself is gone (the stand-in's file)
    qint64 waitedMs = 0;            ///< how long the call had waited
    qint64 boundMs = 0;             ///< how long it might wait (0: no limit)
    int commandTimeout = 0;         ///< seconds, for the log
};

/// What a fault means for the call, the connection and the open save.
struct FaultOutcome
{
    DbError told;                 ///< what the caller raises: the nurse's words, the fault
    bool reopen = false;          ///< open the connection again at the next statement outside a save
    bool transactionLost = false; ///< the open save can only be rolled back
    bool gaveUp = false;          ///< the call gave up at its bound: the rest of the click does not wait again
};

/// The database layer's one policy for what happens after a fault: the
/// words the nurse reads (every busy, stopped, lost, missing, full or
/// undecided database is told here and nowhere else), what becomes of the
/// connection and the save, and which statements may run again. The
/// engines' backends only name the fault (DbError::Fault); this decides.
///
/// A save's outcome is decided by its COMMIT: a fault before it leaves
/// nothing written ("Nothing was saved" / "Nothing was written"); a COMMIT
/// whose answer was lost on the server may or may not have landed, and is
/// told so (CommitInDoubt), never as not saved; so is a statement that
/// wrote alone, outside a save, when it is known to have run before its
/// answer was lost (DbError::ranBeforeLost).
namespace policy {

/// The nurse's words of each outcome.
QString busyWords();
QString timeoutWords();
QString stoppedWords();
QString connectionLostWords();
QString saveLostWords();
QString commitInDoubtWords();
QString deadlockVictimWords();
QString unreachableWords();
QString diskFullWords();
QString logOnStoppedWords();
QString notOpenWords();
QString lostTransactionWords();

/// The error an engine raises for a fault it names, before the connection
/// tells it: a lock's wait in the program's busy words, every other fault
/// in the engine's own (`text`, or `what` when it says nothing), which the
/// connection puts in the nurse's words and logs for IT (outcomeOf()).
DbError engineError(DbError::Fault fault, const QString &text, const QString &what, int number);

/// What `error`, met at `place`, means; the log says it for IT. An error
/// the statement made itself (Fault::None) is told as it is.
FaultOutcome outcomeOf(const DbError &error, const FaultPlace &place);

/// Whether a text writes nothing, decided from the text alone and on the
/// safe side: one SELECT without INTO, no procedure call, no data or
/// schema change anywhere in it.
bool writesNothing(const QString &text);

/// Whether a statement that ran alone (no save around it) and failed with
/// `error` on its `attempt`-th run runs once more: only a deadlock's victim,
/// only once, and only when it writes nothing. The server undid only the
/// victim statement itself, so a procedure's earlier writes would be made
/// twice.
bool statementRunsAgain(const DbError &error, const QString &text, int attempt);

/// Whether the try `attempt` of the save `what`, which failed with `error`,
/// runs once more: only the first try, only when the server chose it as a
/// deadlock's victim, and only once its transaction is rolled back whole
/// (`insideCallersSave` false: no caller's transaction is open around it).
/// Logged for IT when it does.
bool saveRunsAgain(const QString &what, const DbError &error, int attempt, bool insideCallersSave);

/// Whether the outermost save's BEGIN, which failed with `error`, begins
/// once more on the connection opened again: only when the connection was
/// found lost as the save began, before anything of the save went out.
/// Logged for IT when it does.
bool beginRunsAgain(const DbError &error, int transactionDepth);

/// Why a log-on to the server failed, for IT: which of no answer (timeout),
/// refused, unknown host, wrong login, with the SQLSTATE that kind stands
/// for, the driver's error number and the seconds waited.
QString logOnFailure(const DbError &error, qint64 waitedMs, bool abandoned);

} // namespace policy

} // namespace db
