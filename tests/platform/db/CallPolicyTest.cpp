// The database layer's one policy, read as a table: for a fault met at a
// place, the words the nurse reads and what becomes of the connection, the
// save and the rest of her click; and which failed calls run once more.

#include "platform/db/CallPolicy.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

namespace {

using Fault = db::DbError::Fault;

// Every flag starts false, so `{}` in a row means a plain foreground call outside any save, and a
// row names only what differs. The rows use designated initializers, which must follow the order
// declared here; moving a field breaks the rows that name several.
struct Place
{
    bool inSave = false;
    // Also picks the statement text in the loop: `CommitTrans` when set, an UPDATE otherwise.
    bool atCommit = false;
    bool serverCommit = false; ///< the engine may keep a COMMIT whose answer was lost
    // Leaves the words and the fault of a timeout as they are, but turns the expected `gaveUp`
    // from true to false.
    bool background = false;
    bool stopped = false;
    bool missing = false;
};

db::FaultPlace placeOf(const Place &p, const QString &what)
{
    db::FaultPlace place;
    place.what = what;
    place.where = QStringLiteral("dbhost");
    place.inSave = p.inSave;
    place.atCommit = p.atCommit;
    place.engineMayKeepCommit = p.serverCommit;
    place.background = p.background;
    place.stopped = p.stopped;
    place.databaseMissing = p.missing;
    // The wait equals its bound in every row; a case with a shorter wait would need a field of its
    // own in `Place`.
    place.waitedMs = 30000;
    place.boundMs = 30000;
    place.commandTimeout = 30;
    return place;
}

} // namespace

TEST(CallPolicy, EachFaultIsToldInTheNursesWordsWithWhatFollows)
{
    // These two sentences are spelled out rather than taken from `db::policy`, so a change of
    // wording there fails here and has to be made in both places.
    const QString timeout = QStringLiteral("The database did not answer in time: the work took longer than the program waits. "
                                           "Nothing was written; try again in a moment.");
    const QString stopped = QStringLiteral("You stopped the wait. Nothing was written; your entries are kept.");
    // Rows are filled by position: first what goes in (`fault`, `driverText`, `place`), then what
    // must come out.
    const struct
    {
        const char *name;
        Fault fault;
        // An empty text makes the loop build the error with `busyWords()` instead.
        const char *driverText;
        Place place;
        QString words;
        // Differs from `fault` only where she stopped the wait: Busy or Timeout goes in and
        // Stopped comes out, or CommitInDoubt at a COMMIT the server may have kept.
        Fault told;
        bool reopen;
        // Being in a save is not enough to set this: a timeout or a full disk inside one leaves it
        // false, while a stop, a lost connection or a deadlock sets it.
        bool transactionLost;
        bool gaveUp;
    } cases[] = {
        {"the server's timeout", Fault::Timeout, "[FreeTDS][SQL Server]Query timeout expired (HYT00)", {}, timeout, Fault::Timeout,
         false, false, true},
        {"the stand-in interrupted at the bound", Fault::Timeout, "interrupted", {.inSave = true}, timeout, Fault::Timeout, false,
         false, true},
        {"a timeout of background work", Fault::Timeout, "interrupted", {.background = true}, timeout, Fault::Timeout, false, false,
         false},
        {"another program's lock", Fault::Busy, "", {}, db::policy::busyWords(), Fault::Busy, false, false, true},
        {"her stop outside a save", Fault::Busy, "", {.stopped = true}, stopped, Fault::Stopped, false, false, true},
        {"her stop inside a save", Fault::Timeout, "operation canceled", {.inSave = true, .stopped = true}, stopped, Fault::Stopped,
         false, true, true},
        {"her stop at the server's COMMIT", Fault::Timeout, "operation canceled",
         {.inSave = true, .atCommit = true, .serverCommit = true, .stopped = true}, db::policy::commitInDoubtWords(),
         Fault::CommitInDoubt, false, true, true},
        {"her stop at the stand-in's COMMIT", Fault::Busy, "", {.inSave = true, .atCommit = true, .stopped = true}, stopped,
         Fault::Stopped, false, true, true},
        {"a full disk", Fault::DiskFull, "database or disk is full", {.inSave = true}, db::policy::diskFullWords(), Fault::DiskFull,
         false, false, false},
        {"the file gone", Fault::ConnectionLost, "disk I/O error", {.missing = true}, db::policy::unreachableWords(),
         Fault::ConnectionLost, true, false, false},
        {"lost during a save", Fault::ConnectionLost, "Communication link failure", {.inSave = true}, db::policy::saveLostWords(),
         Fault::ConnectionLost, true, true, false},
        {"a deadlock's victim", Fault::DeadlockVictim, "chosen as the deadlock victim", {.inSave = true},
         db::policy::deadlockVictimWords(), Fault::DeadlockVictim, false, true, false},
    };
    for (const auto &c : cases) {
        // The checks below are shared by all rows, so a failure can be traced to its row only by
        // this name.
        SCOPED_TRACE(c.name);
        const QString what = c.place.atCommit ? QStringLiteral("CommitTrans") : QStringLiteral("UPDATE STATION..tbX SET a = 1");
        // The error number is 0 in every row, so the outcome has to come from the fault, the texts
        // and the place.
        const db::DbError error(c.driverText[0] ? QString::fromLatin1(c.driverText) : db::policy::busyWords(), what, 0, c.fault);
        const db::FaultOutcome outcome = db::policy::outcomeOf(error, placeOf(c.place, what));
        EXPECT_EQ(outcome.told.description(), c.words);
        EXPECT_EQ(outcome.told.fault(), c.told);
        EXPECT_EQ(outcome.reopen, c.reopen);
        EXPECT_EQ(outcome.transactionLost, c.transactionLost);
        EXPECT_EQ(outcome.gaveUp, c.gaveUp);
    }
}

TEST(CallPolicy, WordsThatCallITSayItOnceAndNoneKeepsTheDriversText)
{
    for (const QString &words : {db::policy::busyWords(), db::policy::timeoutWords(), db::policy::stoppedWords(),
                                 db::policy::connectionLostWords(), db::policy::saveLostWords(), db::policy::commitInDoubtWords(),
                                 db::policy::deadlockVictimWords(), db::policy::unreachableWords(), db::policy::diskFullWords()}) {
        SCOPED_TRACE(words.toStdString());
        // This counts the capital letters anywhere, so a word such as WAIT in capitals would use
        // up the one allowed.
        EXPECT_LE(words.count(QLatin1String("IT")), 1);
        EXPECT_FALSE(words.contains(QLatin1String("timeout expired"), Qt::CaseInsensitive));
    }
    // The statement handed in, here "x", must leave no mark on the words she reads.
    EXPECT_EQ(db::DbError::stopped(QStringLiteral("x")).description(), db::policy::stoppedWords());
}

TEST(CallPolicy, OnlyWhatTheDatabaseUndidWholeRunsAgainAndOnlyOnce)
{
    const QString read = QStringLiteral("SELECT a FROM STATION..tbX WHERE b = ?");
    const QString write = QStringLiteral("UPDATE STATION..tbX SET a = 1");
    const db::DbError victim(QStringLiteral("chosen as the deadlock victim"), read, db::DbError::kDeadlockVictim, Fault::DeadlockVictim);
    const db::DbError lost(QStringLiteral("Communication link failure"), QStringLiteral("BeginTrans"), 10054, Fault::ConnectionLost);
    const db::DbError busy = db::DbError::busy(QStringLiteral("BeginTrans"));

    // A statement alone: a read the server chose as a victim, once.
    EXPECT_TRUE(db::policy::statementRunsAgain(victim, read, 1));
    EXPECT_FALSE(db::policy::statementRunsAgain(victim, read, 2));
    // The error is the same one as above, built with the read's text; only the statement passed
    // beside it turns the answer to no.
    EXPECT_FALSE(db::policy::statementRunsAgain(victim, write, 1)) << "a write would be made twice";
    EXPECT_FALSE(db::policy::statementRunsAgain(lost, read, 1));

    // A save: the outermost, a victim, once.
    const QString save = QStringLiteral("frmCharge.PostEntryRows");
    EXPECT_TRUE(db::policy::saveRunsAgain(save, victim, 1, false));
    EXPECT_FALSE(db::policy::saveRunsAgain(save, victim, 2, false));
    // A deadlock undoes the outer save's earlier work too, so repeating the inner part alone would
    // leave that work missing.
    EXPECT_FALSE(db::policy::saveRunsAgain(save, victim, 1, true)) << "the caller's save runs again whole";
    EXPECT_FALSE(db::policy::saveRunsAgain(save, lost, 1, false));

    // A save's BEGIN that found the connection lost, before anything of it went out.
    EXPECT_TRUE(db::policy::beginRunsAgain(lost, 0));
    // The second argument is how many saves are already open. At 0 nothing has been lost with the
    // connection; at 1 the outer save's writes went with it, and a new BEGIN would carry on
    // without them.
    EXPECT_FALSE(db::policy::beginRunsAgain(lost, 1)) << "a save point inside a save that is gone";
    EXPECT_FALSE(db::policy::beginRunsAgain(busy, 0));
}
