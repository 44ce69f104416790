/*
 * Turns a database fault into the words the nurse reads and into what has to happen next.
 * engineError() builds the error from an engine's report; outcomeOf() weighs it against the place
 * it struck (a COMMIT, a save, background work) and answers the error to tell, with flags for
 * reopening, a lost transaction and a give-up. Three further questions decide whether a read, a
 * save or a BEGIN may run again, and logOnFailure() words the log's line for a failed log-on.
 * Nothing is remembered between calls: attempts and transaction depth come from the caller.
 */
#include "platform/db/CallPolicy.h"

#include "platform/db/SqlTokenizer.h"

#include <QLoggingCategory>

// Declared at global scope, as in CallClock.cpp, so that both log under one category; inside
// namespace db the macro would declare a different function.
Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace db {

// The first words of each message are what the nurse has read since the
// program first told these faults; the windows' tests read them too.

QString policy::busyWords()
{
    return QStringLiteral("The database is busy: another program has kept it locked for longer than the program waits. "
                          "Nothing was written; try again in a moment.");
}

QString policy::timeoutWords()
{
    return QStringLiteral("The database did not answer in time: the work took longer than the program waits. "
                          "Nothing was written; try again in a moment.");
}

QString policy::stoppedWords()
{
    return QStringLiteral("You stopped the wait. Nothing was written; your entries are kept.");
}

// Told for a loss outside a save. It can say that nothing was saved because outcomeOf() first
// takes out the lone write that ran before its answer was lost.
QString policy::connectionLostWords()
{
    return QStringLiteral("The connection to the database was lost. Nothing was saved; your entries are still on the screen. "
                          "Try again in a moment.");
}

QString policy::saveLostWords()
{
    return QStringLiteral("The connection to the database was lost during the save, and the database undid it: nothing was saved. "
                          "Your entries are still on the screen; save again.");
}

// Promises neither outcome, since the COMMIT or the lone write may have taken effect. Words that
// said nothing was saved would invite the nurse to enter the same work twice.
QString policy::commitInDoubtWords()
{
    return QStringLiteral("The connection to the database was lost while the save was being finished: the database may or may not "
                          "have kept it. Your entries are still on the screen; look whether the save shows before you save again.");
}

QString policy::deadlockVictimWords()
{
    return QStringLiteral("Another station was saving the same records at the same moment, and the database undid this save: "
                          "nothing was saved. Your entries are still on the screen; save again.");
}

QString policy::unreachableWords()
{
    return QStringLiteral("The database cannot be reached. Nothing was written; your entries are kept. Try again in a moment, "
                          "or call IT if it goes on.");
}

QString policy::diskFullWords()
{
    return QStringLiteral("The database has no room left to write (its disk is full). Nothing was written; your entries are kept. "
                          "Please call IT.");
}

QString policy::logOnStoppedWords()
{
    return QStringLiteral("The log-on was cancelled before the database answered.");
}

QString policy::notOpenWords()
{
    return QStringLiteral("The database connection is not open.");
}

QString policy::lostTransactionWords()
{
    return QStringLiteral("The database ended this transaction after a statement of it failed; nothing of it is written. "
                          "It can only be rolled back.");
}

// Defined beside the words, so that a call CallClock::Scope refuses before it starts reads the
// same as one an engine found locked.
DbError DbError::busy(const QString &source, int number)
{
    return DbError(policy::busyWords(), source, number, Fault::Busy);
}

DbError DbError::stopped(const QString &source, int number)
{
    return DbError(policy::stoppedWords(), source, number, Fault::Stopped);
}

// A busy fault drops the engine's text for the program's words. Any other fault keeps the text,
// and an empty text is replaced by `what`, so that the error still says where it arose.
DbError policy::engineError(DbError::Fault fault, const QString &text, const QString &what, int number)
{
    if (fault == DbError::Fault::Busy)
        return DbError::busy(what, number);
    return DbError(text.isEmpty() ? what : text, what, number, fault);
}

// The order matters: a write whose fate is unknown is singled out first, because the cases of the
// switch below tell the nurse that nothing was written or saved.
FaultOutcome policy::outcomeOf(const DbError &error, const FaultPlace &place)
{
    const QString &what = place.what;
    // The nurse's stop outranks whatever fault the driver reports for the cancelled statement. It
    // also makes ranBeforeLost below false, since that asks for a lost connection.
    const DbError::Fault fault = place.stopped ? DbError::Fault::Stopped : error.fault();
    // A COMMIT the server may have kept though its answer never came: lost
    // with the connection, cut off past the timeout, or cancelled. The
    // stand-in rolls back one it did not finish, and keeps one it ran.
    const bool ranBeforeLost = fault == DbError::Fault::ConnectionLost && error.ranBeforeLost();
    // Only a missing answer leaves a COMMIT in doubt; a deadlock at COMMIT is a definite answer
    // and goes to the switch. A timeout at COMMIT is in doubt when engineMayKeepCommit is set;
    // when it is not, the same timeout is told as an ordinary one.
    const bool commitUnanswered = place.atCommit && (place.engineMayKeepCommit || ranBeforeLost)
        && (fault == DbError::Fault::ConnectionLost || fault == DbError::Fault::Timeout || fault == DbError::Fault::Stopped);
    // A statement that wrote alone, outside a save, is its own commit: run
    // before its answer was lost, it is kept, and not told as not saved.
    const bool writeUnanswered = !place.inSave && ranBeforeLost && !writesNothing(error.source());
    if (commitUnanswered || writeUnanswered) {
        qCWarning(lcSql).noquote() << QString::fromLatin1(commitUnanswered
                                                             ? "The answer to the COMMIT of a save was lost (%1 at %2: %3, error %4): "
                                                               "the database may or may not have kept the save."
                                                             : "The answer to a writing statement run alone was lost (%1 at %2: %3, "
                                                               "error %4): the database may or may not have kept what it wrote.")
                                          .arg(place.where, what, error.description())
                                          .arg(error.number());
        // The new fault matters as much as the words: saveRunsAgain() and statementRunsAgain()
        // accept a deadlock's victim only, so work the database may have kept is not run a second
        // time by them.
        FaultOutcome outcome{DbError(commitInDoubtWords(), what, error.number(), DbError::Fault::CommitInDoubt)};
        // A lost connection asks for reopening; a timeout or a stop counts as a give-up instead,
        // except in background work. A lone write gets here by a lost connection only, so it sets
        // reopen and neither of the other two flags.
        outcome.reopen = fault == DbError::Fault::ConnectionLost;
        outcome.transactionLost = place.inSave;
        outcome.gaveUp = fault != DbError::Fault::ConnectionLost && !place.background;
        return outcome;
    }
    switch (fault) {
    case DbError::Fault::ConnectionLost: {
        // Composed even when it is not logged here, because background work carries the same text
        // away as the error's detail.
        const QString lost = QStringLiteral("The connection to the database (%1) was lost at %2: %3 (error %4). %5"
                                            "It is opened again at the next statement outside a transaction.")
                                 .arg(place.where, what, error.description())
                                 .arg(error.number())
                                 .arg(place.inSave ? QStringLiteral("The save under way was rolled back. ") : QString());
        // Background work logs its outage itself, once (with these words).
        if (!place.background)
            qCWarning(lcSql).noquote() << lost;
        // Being in a save is asked first: a save lost while the database is missing is still told
        // as undone, and the unreachable words are left for calls outside one.
        const QString words = place.inSave ? saveLostWords() : (place.databaseMissing ? unreachableWords() : connectionLostWords());
        FaultOutcome outcome{DbError(words, what, error.number(), fault)};
        if (place.background)
            outcome.told.withDetail(lost);
        outcome.reopen = true;
        outcome.transactionLost = place.inSave;
        return outcome;
    }
    // The server has answered, so the connection is not marked for reopening; only the transaction
    // is gone, and only where there was one. The fault is kept, because the run-again questions
    // look for it.
    case DbError::Fault::DeadlockVictim: {
        qCWarning(lcSql).noquote() << QStringLiteral("The database (%1) chose the save at %2 as a deadlock's victim and rolled it back: %3")
                                          .arg(place.where, what, error.description());
        FaultOutcome outcome{DbError(deadlockVictimWords(), what, error.number(), fault)};
        outcome.transactionLost = place.inSave;
        return outcome;
    }
    case DbError::Fault::Busy:
    case DbError::Fault::Timeout: {
        // The driver's words ("Query timeout expired", the stand-in's
        // "interrupted") are for the log; the nurse reads the program's.
        const DbError told = fault == DbError::Fault::Timeout ? DbError(timeoutWords(), what, error.number(), fault) : error;
        // Background work logs its give-ups itself, once for a fault that
        // repeats: a line per poll per turn would fill the log in an outage.
        if (place.background)
            return FaultOutcome{told};
        qCWarning(lcSql).noquote() << QStringLiteral("The database (%1) kept %2 waiting past the command timeout of %3 s: %4")
                                          .arg(place.where, what)
                                          .arg(place.commandTimeout)
                                          .arg(error.description());
        // The 250 ms allow for a wait that ends just short of its bound. With a bound of 30000 ms,
        // a fault after 29800 ms is a give-up (30050 >= 30000), and one after 200 ms is not. A
        // bound of 0 means no limit, so it never counts as one.
        FaultOutcome outcome{told};
        // A fault that came at once (the server's own answer) is no wait.
        outcome.gaveUp = place.boundMs > 0 && place.waitedMs + 250 >= place.boundMs;
        return outcome;
    }
    // A stop at a COMMIT that may have been kept was taken out above, so these words can say that
    // nothing was written. The stop is a give-up however short the wait was, with no comparison
    // against the bound.
    case DbError::Fault::Stopped: {
        qCWarning(lcSql).noquote() << QStringLiteral("The nurse stopped the wait for the database (%1) at %2 after %3 ms; "
                                                     "the statement was cancelled.")
                                          .arg(place.where, what)
                                          .arg(place.waitedMs);
        FaultOutcome outcome{DbError::stopped(what, error.number())};
        outcome.transactionLost = place.inSave;
        outcome.gaveUp = true;
        return outcome;
    }
    case DbError::Fault::DiskFull:
        qCWarning(lcSql).noquote() << QStringLiteral("The database (%1) has no room left to write at %2: %3")
                                          .arg(place.where, what, error.description());
        return FaultOutcome{DbError(diskFullWords(), what, error.number(), fault)};
    // Neither fault needs new words: the caller gets its error back as it came, description and
    // number included.
    case DbError::Fault::CommitInDoubt:
    case DbError::Fault::None:
        break;
    }
    return FaultOutcome{error};
}

// Answers true only for a text shown to be a plain read; every doubt counts as a write. A wrong
// true would let a write run twice or be told as not saved, while a wrong false costs only a
// repeat or a more careful message.
bool policy::writesNothing(const QString &text)
{
    QList<SqlToken> tokens;
    try {
        tokens = significantTokens(text);
    } catch (const DbError &) {
        // A text that cannot be read is not known to write nothing.
        return false;
    }
    // An empty text is not known to be a read, and neither is one that opens with another word,
    // such as a WITH before its SELECT.
    if (tokens.isEmpty() || !tokens.first().is("select"))
        return false;
    // Opening with SELECT is not enough: "SELECT a INTO b FROM c" creates a table, and "SELECT 1;
    // DELETE FROM t" writes in its second statement. The whole text is searched, and one such word
    // is enough to refuse.
    for (const SqlToken &token : std::as_const(tokens)) {
        if (token.kind != SqlToken::Word)
            continue;
        for (const char *writer : {"into", "insert", "update", "delete", "merge", "exec", "execute", "create", "drop", "alter",
                                   "truncate", "set", "declare", "begin", "commit", "rollback", "save"}) {
            if (token.is(writer))
                return false;
        }
    }
    return true;
}

// Allows one repeat: on attempt 1 a SELECT that was a deadlock's victim runs again, and on attempt
// 2 its error stands. A text that may write is refused, whatever the attempt.
bool policy::statementRunsAgain(const DbError &error, const QString &text, int attempt)
{
    if (attempt > 1 || error.fault() != DbError::Fault::DeadlockVictim || !writesNothing(text))
        return false;
    qCWarning(lcSql).noquote() << "A read was a deadlock's victim; it runs once more:" << text;
    return true;
}

bool policy::saveRunsAgain(const QString &what, const DbError &error, int attempt, bool insideCallersSave)
{
    // Inside a caller's save the server undid the caller's transaction too:
    // the caller's own runner runs its save again as a whole.
    if (attempt > 1 || error.fault() != DbError::Fault::DeadlockVictim || insideCallersSave)
        return false;
    qCWarning(lcSql).noquote() << QStringLiteral("The database undid the save %1 as a deadlock's victim; "
                                                 "it runs once more from what the window holds")
                                      .arg(what);
    return true;
}

// Only an outermost BEGIN may be repeated, since nothing of the save has run yet. At a depth above
// 0 the loss took the outer transaction's work with it, and a new BEGIN would carry on without
// that work. No attempt is counted here, so a limit on repeats is the caller's to keep.
bool policy::beginRunsAgain(const DbError &error, int transactionDepth)
{
    if (transactionDepth > 0 || error.fault() != DbError::Fault::ConnectionLost)
        return false;
    qCWarning(lcSql).noquote() << "The connection was found lost as a save began:" << error.description();
    return true;
}

// Sorts the failure by the first branch that matches, so the order decides where several would. A
// log-on the user abandoned is told as that, whatever error came with it.
QString policy::logOnFailure(const DbError &error, qint64 waitedMs, bool abandoned)
{
    // The driver manager hands the state over only inside the driver's
    // words, so the words are read.
    const QString text = error.description();
    // Compares without regard to case, and one match is enough. "Login timeout expired" holds none
    // of the wrong-login words and so falls through to the timeout branch.
    const auto says = [&text](std::initializer_list<const char *> words) {
        for (const char *word : words) {
            if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    QString kind;
    // Stays as the state for a refused connection, an unknown host and a server not reached; the
    // other branches set their own.
    QString state = QStringLiteral("08001");
    if (abandoned) {
        kind = QStringLiteral("abandoned by the user while the server had not answered");
        state = QStringLiteral("HY008");
    } else if (error.number() == 18456 || says({"login failed", "28000", "password"})) {
        kind = QStringLiteral("wrong login");
        state = QStringLiteral("28000");
    } else if (error.fault() == DbError::Fault::Timeout || says({"timeout expired", "timed out", "HYT00", "did not answer"})) {
        kind = QStringLiteral("no answer (timeout)");
        state = QStringLiteral("HYT00");
    } else if (error.number() == 20009 || says({"refused", "unavailable or does not exist"})) {
        // FreeTDS's 20009: the host answered that nothing listens there.
        kind = QStringLiteral("refused");
    } else if (error.number() == 20013 || says({"unknown host", "getaddrinfo", "name or service not known", "could not be resolved",
                                                "not found in configuration", "host not found", "no such host", "name resolution"})) {
        kind = QStringLiteral("unknown host");
    } else {
        kind = QStringLiteral("not reached");
    }
    // The wait is given in seconds with one decimal: 15400 ms reads "after 15.4 s".
    return QStringLiteral("Log-on failure: %1; SQLSTATE %2; driver error %3; after %4 s.")
        .arg(kind, state)
        .arg(error.number())
        .arg(double(waitedMs) / 1000.0, 0, 'f', 1);
}

} // namespace db
