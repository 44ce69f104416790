// What a station meets as a client of a hospital's database, made to happen
// on the stand-in: another program holding the write lock past (and within)
// the command timeout, the file replaced under the open connection, a
// connection that drops and a save chosen as a deadlock's victim at each
// statement of a save. Nothing is ever half-written, the wait is bounded and
// shown, and the station goes on without a restart.

#include "NoteFile.h"
#include "platform/db/BackgroundWork.h"
#include "platform/db/Batch.h"
#include "platform/db/CallPolicy.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/FaultSeam.h"
#include "platform/db/SaveRun.h"
#include "platform/db/SqlServerBackend.h"
#include "platform/db/StandIn.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QScopeGuard>
#include <QFile>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace database_faults {

const char *const kBusyWords = "The database is busy: another program has kept it locked for longer than the program waits. "
                               "Nothing was written; try again in a moment.";

/// Records what a connection tells the nurse's window of its waits.
class RecordedWaits final : public db::WaitObserver
{
public:
    RecordedWaits() { db::setWaitObserver(this); }
    ~RecordedWaits() override { db::setWaitObserver(nullptr); }
    RecordedWaits(const RecordedWaits &) = delete;
    RecordedWaits &operator=(const RecordedWaits &) = delete;

    void waiting(qint64 waitedMs, int timeoutSeconds) override
    {
        longest = qMax(longest, waitedMs);
        timeout = timeoutSeconds;
        ++calls;
    }
    void waitEnded() override { ++ended; }
    bool stopAsked() const override { return stopAfterMs >= 0 && longest >= stopAfterMs; }

    qint64 stopAfterMs = -1; ///< the nurse presses Stop once the wait has lasted this long
    qint64 longest = 0;
    int timeout = -1;
    int calls = 0;
    int ended = 0;
};

/// The note file, read and saved as a station does.
class StationFile : public testsupport::NoteFile
{
protected:
    /// Notes in the file, as another program reads it.
    int notesInFile()
    {
        db::Connection reader;
        reader.open(db::ConnectionSettings::sqlite(file()));
        return reader.query(QStringLiteral("select count(*) from STATION..tbNote")).value(0, 0).toInt();
    }

    /// A save of three statements: two notes and a change of the first.
    void save(const QString &id)
    {
        db::Transaction transaction(m_connection);
        m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum, Remarks) values (?, 'a')"), {id});
        m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum, Remarks) values (?, 'b')"), {id + QStringLiteral("-2")});
        m_connection.execute(QStringLiteral("update STATION..tbNote set Remarks = 'c' where IDNum = ?"), {id});
        transaction.commit();
    }

    /// The error a step raises, or an empty text when it raises none.
    static QString errorOf(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const db::DbError &error) {
            return error.description();
        }
        return {};
    }
};

// Another program holds the file's write lock (an exclusive one, which keeps
// even the stand-in's reads of its own schema out) for far longer than the
// command timeout. Whatever the call (a text never translated before, whose
// translation reads the schema; a save; a procedure), it gives up at the
// command timeout, not at the end of the lock, in the program's words; the
// window was told of the wait, and the same save goes through once the lock
// is gone.
TEST_F(StationFile, AWaitForAnotherProgramsLockEndsAtTheCommandTimeoutAndTheSaveWorksAfterwards)
{
    db::registerStandInProcedureSql(QStringLiteral("STATION..Test_AddFaultNote"),
                                    QStringLiteral("INSERT INTO \"STATION.tbNote\" (IDNum) VALUES (?1)"));
    const struct
    {
        const char *call;
        std::function<void(db::Connection &)> run;
    } calls[] = {
        {"a text read for the first time",
         [](db::Connection &c) { c.query(QStringLiteral("select IDNum, Remarks from STATION..tbNote where Remarks = ?"), {QStringLiteral("x")}); }},
        {"a save", [this](db::Connection &) { save(QStringLiteral("1")); }},
        {"a procedure", [](db::Connection &c) { c.callProcedure(QStringLiteral("STATION..Test_AddFaultNote"), {QStringLiteral("9")}); }},
    };
    // Three seconds: a wait begun again would take six, far from the three
    // that a loaded machine can stretch a little.
    m_connection.setCommandTimeout(3);
    for (const auto &c : calls) {
        SCOPED_TRACE(c.call);
        RecordedWaits waits;
        db::LockHolder lock(file(), 30000);
        ASSERT_TRUE(lock.holds());
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(errorOf([&] { c.run(m_connection); }), QString::fromLatin1(kBusyWords));
        EXPECT_GE(timer.elapsed(), 2900);
        EXPECT_LT(timer.elapsed(), 5500) << "the wait began again inside the call";
        EXPECT_GE(waits.longest, 500);
        EXPECT_LE(waits.longest, 3500);
        EXPECT_EQ(waits.timeout, 3);
        EXPECT_EQ(waits.ended, 1);
        EXPECT_FALSE(m_connection.inTransaction());
        lock.release();
        EXPECT_EQ(notesInFile(), 0);
    }
    m_connection.setCommandTimeout(1);
    save(QStringLiteral("1"));
    EXPECT_EQ(notesInFile(), 2);
    db::unregisterStandInProcedure(QStringLiteral("STATION..Test_AddFaultNote"));
}

// A lock shorter than the command timeout: the save waits for it, the window
// is told the seconds while it waits and that the wait is over, and the save
// is written whole.
TEST_F(StationFile, ASaveWaitsOutAShortLockAndIsWritten)
{
    m_connection.setCommandTimeout(10);
    RecordedWaits waits;
    {
        db::LockHolder lock(file(), 1500);
        ASSERT_TRUE(lock.holds());
        save(QStringLiteral("1"));
    }
    EXPECT_EQ(notesInFile(), 2);
    EXPECT_GE(waits.longest, 1000);
    EXPECT_LT(waits.longest, 5000);
    EXPECT_EQ(waits.timeout, 10);
    EXPECT_EQ(waits.ended, 1);
}

// The file deleted and put back from a copy under the open connection: the
// next save opens the connection again and is written into the file now
// there, without a restart. Replaced in the middle of a save, the save is
// refused whole in the nurse's words, and the next one is written.
TEST_F(StationFile, TheFileReplacedFromACopyIsOpenedAgainWithoutARestart)
{
    save(QStringLiteral("1"));
    const auto replaceFromCopy = [this] {
        const QString copy = m_dir.filePath(QStringLiteral("copy.sqlite"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(file(), copy));
        ASSERT_TRUE(QFile::remove(file()));
        ASSERT_TRUE(QFile::copy(copy, file()));
    };

    replaceFromCopy();
    save(QStringLiteral("2"));
    EXPECT_EQ(m_connection.counters().reopens, 1);
    EXPECT_EQ(notesInFile(), 4);

    const QString refused = errorOf([&] {
        db::Transaction transaction(m_connection);
        m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('3')"));
        replaceFromCopy();
        m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('3-2')"));
        transaction.commit();
    });
    EXPECT_TRUE(refused.startsWith(QLatin1String("The connection to the database was lost during the save"))) << "[" << refused.toStdString() << "]";
    EXPECT_TRUE(refused.contains(QLatin1String("nothing was saved"))) << refused.toStdString();
    EXPECT_EQ(notesInFile(), 4);
    save(QStringLiteral("4"));
    EXPECT_EQ(m_connection.counters().reopens, 2);
    EXPECT_EQ(notesInFile(), 6);
}

// Each fault at each statement of a save of five (BEGIN, three statements,
// COMMIT): nothing of the save stays; the connection lost at its BEGIN is
// opened again and the save is written at once; otherwise the nurse is told
// in her words and the next save is written, the connection opened again
// where it was lost.
TEST_F(StationFile, EachFaultAtEachStatementOfASaveLeavesNothingAndTheNextSaveIsWritten)
{
    const QString lost = QStringLiteral("The connection to the database was lost during the save, and the database undid it: "
                                        "nothing was saved. Your entries are still on the screen; save again.");
    const QString victim = QStringLiteral("Another station was saving the same records at the same moment, and the database undid "
                                          "this save: nothing was saved. Your entries are still on the screen; save again.");
    const struct
    {
        db::FaultKind fault;
        int atStatement;
        QString error; ///< empty: the save goes through
    } cases[] = {
        {db::FaultKind::DropConnection, 1, {}}, {db::FaultKind::DropConnection, 2, lost}, {db::FaultKind::DropConnection, 4, lost},
        {db::FaultKind::DropConnection, 5, lost}, {db::FaultKind::Deadlock, 2, victim}, {db::FaultKind::Deadlock, 3, victim},
        {db::FaultKind::Deadlock, 5, victim},
    };
    int saved = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.fault == db::FaultKind::Deadlock ? "deadlock" : "drop") << " at statement "
                                        << c.atStatement);
        db::planFault(m_connection, c.fault, c.atStatement);
        EXPECT_EQ(errorOf([&] { save(QStringLiteral("s%1").arg(saved)); }), c.error);
        if (c.error.isEmpty())
            saved += 2;
        EXPECT_FALSE(m_connection.inTransaction());
        EXPECT_EQ(notesInFile(), saved) << "half a save was written";
        save(QStringLiteral("next%1").arg(saved));
        saved += 2;
        EXPECT_EQ(notesInFile(), saved);
    }
}

// A save of one batch (its BEGIN, statements, checks and COMMIT within one
// trip) met by each fault at each statement the stand-in runs of it: told
// saved only when stored once, told not saved only when nothing is stored,
// in doubt only at its COMMIT, a deadlock's victim run again; the
// connection is out of its transaction after every case, and the next
// save is written.
TEST_F(StationFile, EachFaultAtEachStatementOfASaveOfOneBatchIsToldAsItEnded)
{
    const QString gone = QStringLiteral("The note to change is no longer there.");
    m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum, Remarks) values ('base', 'a')"));
    const auto save = [&](const QString &id) {
        db::Batch batch(m_connection);
        batch.add(QStringLiteral("insert into STATION..tbNote (IDNum, Remarks) values (?, 'a')"), {id})
            .refuseUnlessFound(db::Sql(QStringLiteral("select IDNum from STATION..tbNote where IDNum = 'base'")), gone)
            .addOrRefuse(db::Sql(QStringLiteral("update STATION..tbNote set Remarks = Remarks + 'x' where IDNum = 'base'")), gone)
            .add(QStringLiteral("insert into STATION..tbNote (IDNum, Remarks) values (?, 'b')"), {id + QStringLiteral("-2")});
        const db::SaveAnswer answer = db::runSave(m_connection, QStringLiteral("test.batchSave"), batch);
        EXPECT_FALSE(answer.refusal);
    };
    int statements = 0;
    {
        db::SentStatements sent(m_connection);
        save(QStringLiteral("count"));
        statements = int(sent.texts().size());
        EXPECT_TRUE(sent.texts().first().startsWith(QLatin1String("BEGIN"))) << sent.texts().join(u'\n').toStdString();
        EXPECT_EQ(sent.texts().last(), QStringLiteral("COMMIT"));
    }
    ASSERT_GE(statements, 6);
    int stored = notesInFile();
    int doubts = 0;
    for (const db::FaultKind kind : {db::FaultKind::DropConnection, db::FaultKind::Deadlock, db::FaultKind::LockTimeout,
                                     db::FaultKind::AnswerLost}) {
        for (int at = 1; at <= statements + 1; ++at) {
            SCOPED_TRACE(testing::Message() << "fault " << int(kind) << " at statement " << at);
            db::planFault(m_connection, kind, at);
            db::DbError::Fault told = db::DbError::Fault::None;
            bool failed = false;
            try {
                save(QStringLiteral("k%1-%2").arg(int(kind)).arg(at));
            } catch (const db::DbError &error) {
                failed = true;
                told = error.fault();
            }
            db::clearPlannedFault(m_connection);
            EXPECT_FALSE(m_connection.inTransaction());
            const int now = notesInFile();
            if (!failed) {
                EXPECT_EQ(now, stored + 2) << "told saved, not stored once";
            } else if (told == db::DbError::Fault::CommitInDoubt) {
                ++doubts;
                EXPECT_EQ(at, statements) << "in doubt before the COMMIT";
                EXPECT_TRUE(now == stored || now == stored + 2) << "half a save was written";
            } else {
                EXPECT_NE(told, db::DbError::Fault::None);
                EXPECT_EQ(now, stored) << "told not saved, but written";
            }
            stored = now;
            save(QStringLiteral("next%1-%2").arg(int(kind)).arg(at));
            stored += 2;
            EXPECT_EQ(notesInFile(), stored);
        }
    }
    EXPECT_EQ(doubts, 1) << "only the answer lost at the COMMIT is in doubt";
}

// A statement that ran on its own (no save around it) and was a deadlock's
// victim was undone alone by the server: a read runs once more and answers;
// anything that writes (a procedure's earlier statements stay written on
// the server) is never run again by the layer, and is told as the victim.
TEST_F(StationFile, AloneOnlyAReadThatWasADeadlocksVictimRunsOnceMore)
{
    db::registerStandInProcedureSql(QStringLiteral("STATION..Test_AddTwoNotes"),
                                    QStringLiteral("INSERT INTO \"STATION.tbNote\" (IDNum) VALUES (?1);"
                                                   "INSERT INTO \"STATION.tbNote\" (IDNum) VALUES (?1 || '-2')"));
    const QString victim = QStringLiteral("Another station was saving the same records at the same moment, and the database undid "
                                          "this save: nothing was saved. Your entries are still on the screen; save again.");
    const struct
    {
        const char *statement;
        std::function<void(db::Connection &)> run;
        bool runsAgain;
        int atStatement;
    } cases[] = {
        {"a read", [](db::Connection &c) { c.query(QStringLiteral("select count(*) from STATION..tbNote")); }, true, 1},
        {"an insert", [](db::Connection &c) { c.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('alone')")); }, false, 1},
        {"a writing procedure at its second statement",
         [](db::Connection &c) { c.callProcedure(QStringLiteral("STATION..Test_AddTwoNotes"), {QStringLiteral("p")}); }, false, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.statement);
        m_connection.execute(QStringLiteral("delete from STATION..tbNote"));
        db::SentStatements sent(m_connection);
        db::planFault(m_connection, db::FaultKind::Deadlock, c.atStatement);
        QString error;
        try {
            c.run(m_connection);
        } catch (const db::DbError &e) {
            error = e.description();
            EXPECT_EQ(e.fault(), db::DbError::Fault::DeadlockVictim);
        }
        EXPECT_EQ(error, c.runsAgain ? QString() : victim);
        EXPECT_EQ(sent.texts().size(), c.atStatement + (c.runsAgain ? 1 : 0)) << sent.texts().join(u'\n').toStdString();
        // The stand-in runs a procedure whole or not at all.
        EXPECT_EQ(notesInFile(), 0);
    }
    db::unregisterStandInProcedure(QStringLiteral("STATION..Test_AddTwoNotes"));
}

// The fault a hospital's network makes most: the statement ran on the
// engine and the connection dropped before its answer came back. Inside a
// save the engine undoes the save with the session: nothing stored, told
// so. At the save's COMMIT the save is kept, and the nurse is told it may or
// may not have been (never "nothing was saved"). A statement that wrote on
// its own is kept too and told the same; a read alone is told as lost. The
// connection is opened again for the next save each time.
TEST_F(StationFile, AnAnswerLostAfterTheEngineRanIsToldAsWhatTheEngineKept)
{
    db::registerStandInProcedureSql(QStringLiteral("STATION..Test_AddTwoNotes"),
                                    QStringLiteral("INSERT INTO \"STATION.tbNote\" (IDNum) VALUES (?1);"
                                                   "INSERT INTO \"STATION.tbNote\" (IDNum) VALUES (?1 || '-2')"));
    const QString lost = QStringLiteral("The connection to the database was lost during the save, and the database undid it: "
                                        "nothing was saved. Your entries are still on the screen; save again.");
    const QString lostAlone = QStringLiteral("The connection to the database was lost. Nothing was saved; your entries are still "
                                             "on the screen. Try again in a moment.");
    const QString inDoubt = db::policy::commitInDoubtWords();
    const auto saveOfTwo = [this](db::Connection &) { save(QStringLiteral("s")); };
    const struct
    {
        const char *where;
        std::function<void(db::Connection &)> run;
        const char *statement; ///< the start of the statement whose answer is lost
        QString error;         ///< empty: the call goes through
        int stored;            ///< notes in the file afterwards
    } cases[] = {
        {"a save's BEGIN", saveOfTwo, "BEGIN", {}, 2},
        {"a save's first insert", saveOfTwo, "insert", lost, 0},
        {"a save's last statement before COMMIT", saveOfTwo, "update", lost, 0},
        {"a save's COMMIT", saveOfTwo, "COMMIT", inDoubt, 2},
        {"an insert alone", [](db::Connection &c) { c.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('alone')")); },
         "insert", inDoubt, 1},
        {"a read alone", [](db::Connection &c) { c.query(QStringLiteral("select count(*) from STATION..tbNote")); }, "select",
         lostAlone, 0},
        {"a writing procedure's first insert",
         [](db::Connection &c) { c.callProcedure(QStringLiteral("STATION..Test_AddTwoNotes"), {QStringLiteral("p")}); }, "INSERT",
         lostAlone, 0},
        {"a writing procedure's COMMIT",
         [](db::Connection &c) { c.callProcedure(QStringLiteral("STATION..Test_AddTwoNotes"), {QStringLiteral("p")}); }, "COMMIT",
         inDoubt, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.where);
        m_connection.execute(QStringLiteral("delete from STATION..tbNote"));
        // The statement is found by a faultless run first.
        int at = 0;
        {
            db::SentStatements sent(m_connection);
            c.run(m_connection);
            for (int i = 0; i < sent.texts().size() && at == 0; ++i) {
                if (sent.texts().at(i).startsWith(QLatin1String(c.statement)))
                    at = i + 1;
            }
            ASSERT_GT(at, 0) << sent.texts().join(u'\n').toStdString();
        }
        m_connection.execute(QStringLiteral("delete from STATION..tbNote"));
        db::planFault(m_connection, db::FaultKind::AnswerLost, at);
        db::DbError::Fault fault = db::DbError::Fault::None;
        const QString error = errorOf([&] {
            try {
                c.run(m_connection);
            } catch (const db::DbError &e) {
                fault = e.fault();
                throw;
            }
        });
        db::clearPlannedFault(m_connection);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(fault == db::DbError::Fault::CommitInDoubt, c.error == inDoubt);
        EXPECT_FALSE(m_connection.inTransaction());
        EXPECT_EQ(notesInFile(), c.stored);
        // Opened again, the connection stores the next save once.
        save(QStringLiteral("next"));
        EXPECT_EQ(notesInFile(), c.stored + 2);
    }
    db::unregisterStandInProcedure(QStringLiteral("STATION..Test_AddTwoNotes"));
}

// A procedure's statements run inside the stand-in as they run inside the
// server: the seam sees each of them (the procedure's own BEGIN and COMMIT
// too) and they count as statements the stand-in ran, while the call is one
// round trip. A connection that drops at any of them is told as lost, with
// nothing written; the next call opens it again and the procedure runs whole.
TEST_F(StationFile, AProcedureAloneIsOneTripOfSeenStatementsAndADropInItIsToldLost)
{
    db::registerStandInProcedureSql(QStringLiteral("STATION..Test_AddTwoNotes"),
                                    QStringLiteral("INSERT INTO \"STATION.tbNote\" (IDNum) VALUES (?1);"
                                                   "INSERT INTO \"STATION.tbNote\" (IDNum) VALUES (?1 || '-2')"));
    const auto restore = qScopeGuard([] { db::unregisterStandInProcedure(QStringLiteral("STATION..Test_AddTwoNotes")); });
    const auto call = [this](const QString &id) {
        m_connection.callProcedure(QStringLiteral("STATION..Test_AddTwoNotes"), {id});
    };
    {
        db::SentStatements sent(m_connection);
        const quint64 statements = m_connection.counters().statements;
        const quint64 trips = m_connection.counters().roundTrips;
        call(QStringLiteral("p"));
        EXPECT_EQ(sent.texts().size(), 4) << sent.texts().join(u'\n').toStdString();
        EXPECT_EQ(sent.texts().value(0), QStringLiteral("BEGIN IMMEDIATE"));
        EXPECT_EQ(sent.texts().value(3), QStringLiteral("COMMIT"));
        EXPECT_EQ(m_connection.counters().statements - statements, 2u);
        EXPECT_EQ(m_connection.counters().roundTrips - trips, 1u);
        EXPECT_EQ(notesInFile(), 2);
    }
    const QString lost = QStringLiteral("The connection to the database was lost. Nothing was saved; your entries are still on "
                                        "the screen. Try again in a moment.");
    int notes = 2;
    for (int atStatement = 1; atStatement <= 4; ++atStatement) {
        SCOPED_TRACE(atStatement);
        const int reopened = m_connection.counters().reopens;
        db::planFault(m_connection, db::FaultKind::DropConnection, atStatement);
        EXPECT_EQ(errorOf([&] { call(QStringLiteral("d%1").arg(atStatement)); }), lost);
        EXPECT_EQ(notesInFile(), notes) << "a procedure was written in part";
        call(QStringLiteral("n%1").arg(atStatement));
        notes += 2;
        EXPECT_EQ(notesInFile(), notes);
        EXPECT_EQ(m_connection.counters().reopens, reopened + 1);
    }
}

// The nurse stops the wait behind another program's lock: whatever the
// call, it ends at once in the words of her own stop with nothing written, and
// the same call goes through once the lock is gone.
TEST_F(StationFile, AStoppedWaitEndsAtOnceInItsOwnWordsAndWritesNothing)
{
    db::registerStandInProcedureSql(QStringLiteral("STATION..Test_AddStoppedNote"),
                                    QStringLiteral("INSERT INTO \"STATION.tbNote\" (IDNum) VALUES (?1)"));
    const struct
    {
        const char *call;
        std::function<void(db::Connection &)> run;
    } calls[] = {
        {"a read", [](db::Connection &c) { c.query(QStringLiteral("select count(*) from STATION..tbNote")); }},
        {"a save", [this](db::Connection &) { save(QStringLiteral("1")); }},
        {"a procedure", [](db::Connection &c) { c.callProcedure(QStringLiteral("STATION..Test_AddStoppedNote"), {QStringLiteral("9")}); }},
    };
    m_connection.setCommandTimeout(20);
    for (const auto &c : calls) {
        SCOPED_TRACE(c.call);
        RecordedWaits waits;
        waits.stopAfterMs = 600;
        {
            db::LockHolder lock(file(), 30000);
            ASSERT_TRUE(lock.holds());
            QElapsedTimer timer;
            timer.start();
            try {
                c.run(m_connection);
                ADD_FAILURE() << "the wait was not stopped";
            } catch (const db::DbError &error) {
                EXPECT_EQ(error.fault(), db::DbError::Fault::Stopped);
                EXPECT_EQ(error.description(), db::policy::stoppedWords());
            }
            EXPECT_GE(timer.elapsed(), 550);
            EXPECT_LT(timer.elapsed(), 2000);
            EXPECT_EQ(waits.ended, 1);
            EXPECT_FALSE(m_connection.inTransaction());
        }
        EXPECT_EQ(notesInFile(), 0);
    }
    RecordedWaits none;
    save(QStringLiteral("1"));
    m_connection.callProcedure(QStringLiteral("STATION..Test_AddStoppedNote"), {QStringLiteral("9")});
    EXPECT_EQ(notesInFile(), 3);
    db::unregisterStandInProcedure(QStringLiteral("STATION..Test_AddStoppedNote"));
}

// Work the nurse did not ask for gives up behind a lock within two seconds,
// however long the command timeout, and the window never hears of it.
TEST_F(StationFile, BackgroundWorkGivesUpWithinTwoSecondsUnseen)
{
    m_connection.setCommandTimeout(20);
    RecordedWaits waits;
    db::LockHolder lock(file(), 30000);
    ASSERT_TRUE(lock.holds());
    EXPECT_FALSE(db::inBackgroundWork());
    QElapsedTimer timer;
    timer.start();
    {
        db::BackgroundWork work(m_connection);
        db::BackgroundWork nested(m_connection);
        EXPECT_TRUE(db::inBackgroundWork());
        try {
            m_connection.query(QStringLiteral("select count(*) from STATION..tbNote"));
            ADD_FAILURE() << "the background read did not give up";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.fault(), db::DbError::Fault::Busy);
        }
    }
    EXPECT_FALSE(db::inBackgroundWork());
    EXPECT_GE(timer.elapsed(), db::kBackgroundBoundMs - 100);
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(waits.calls, 0);
    EXPECT_EQ(waits.ended, 0);
}

// One click waits once: after a call gave up at the command timeout, every
// further call of the same turn of the event loop (the error log's row
// written after the busy message) fails at once in the same words; once the
// loop has turned, a call waits again.
TEST_F(StationFile, AfterAGiveUpTheRestOfTheTurnFailsAtOnce)
{
    m_connection.setCommandTimeout(1);
    db::LockHolder lock(file(), 30000);
    ASSERT_TRUE(lock.holds());
    const auto timed = [&](qint64 &ms) {
        QElapsedTimer timer;
        timer.start();
        QString words;
        try {
            m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('x')"));
        } catch (const db::DbError &error) {
            words = error.description();
        }
        ms = timer.elapsed();
        return words;
    };
    qint64 first = 0, second = 0, nextTurn = 0;
    QString firstWords, secondWords, nextTurnWords;
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        firstWords = timed(first);
        secondWords = timed(second);
        QTimer::singleShot(20, &loop, [&] {
            nextTurnWords = timed(nextTurn);
            loop.quit();
        });
    });
    loop.exec();
    EXPECT_EQ(firstWords, QString::fromLatin1(kBusyWords));
    EXPECT_EQ(secondWords, firstWords);
    EXPECT_EQ(nextTurnWords, firstWords);
    EXPECT_GE(first, 950);
    EXPECT_LT(second, 100) << "the second call of the click waited again";
    EXPECT_GE(nextTurn, 950) << "the next turn did not wait";
    lock.release();
    EXPECT_EQ(notesInFile(), 0);
}

// The file moved away under the open connection: a read, a statement and a
// save are each told the database cannot be reached, no empty file is made
// in its place, and once the file is back the next save is written once.
TEST_F(StationFile, AFileMovedAwayIsToldUnreachableAndNeverMadeAnew)
{
    const QString unreachable = QStringLiteral("The database cannot be reached. Nothing was written; your entries are kept. "
                                               "Try again in a moment, or call IT if it goes on.");
    save(QStringLiteral("1"));
    const QString away = m_dir.filePath(QStringLiteral("away.sqlite"));
    ASSERT_TRUE(QFile::rename(file(), away));
    const std::function<void()> steps[] = {
        [&] { m_connection.query(QStringLiteral("select count(*) from STATION..tbNote")); },
        [&] { m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('x')")); },
        [&] { save(QStringLiteral("2")); },
    };
    for (const auto &step : steps) {
        try {
            step();
            ADD_FAILURE() << "the step went through without the file";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.description(), unreachable);
            EXPECT_EQ(error.fault(), db::DbError::Fault::ConnectionLost);
        }
        EXPECT_FALSE(QFile::exists(file())) << "a database file was made in the lost one's place";
        EXPECT_FALSE(m_connection.inTransaction());
    }
    ASSERT_TRUE(QFile::rename(away, file()));
    save(QStringLiteral("3"));
    EXPECT_EQ(notesInFile(), 4);
    EXPECT_EQ(m_connection.counters().reopens, 1);
}

TEST(WritesNothing, OnlyASelectWithoutIntoOrAnyWriteIsARead)
{
    const struct
    {
        const char *text;
        bool read;
    } cases[] = {
        {"select IDNum from STATION..tbNote where IDNum = ?", true},
        {"  SELECT count(*) FROM STATION..tbNote WITH (NOLOCK)", true},
        {"select IDNum into #t from STATION..tbNote", false},
        {"insert into STATION..tbNote (IDNum) select IDNum from STATION..tbOld", false},
        {"select 1; delete from STATION..tbNote", false},
        {"EXEC STATION..sp_Save_RequestORSchedule ?, ?", false},
        {"STATION..Nurse_Station ?", false},
        {"update STATION..tbNote set Remarks = ?", false},
        {"select 'it''s' as x -- comment", true},
        {"select 'unterminated", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(db::policy::writesNothing(QString::fromLatin1(c.text)), c.read) << c.text;
}

/// The hospital's server, on a wire: the statements prepared and those sent
/// as batches of their own, apart.
class ServerWire : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_connection.openOnWire(
            [this](const QString &text, const QVariantList &) {
                m_prepared << text;
                return answer(text);
            },
            [this](const QString &text, const QVariantList &) {
                m_unprepared << text;
                return answer(text);
            });
    }

    db::Recordset answer(const QString &text)
    {
        if (m_failing.contains(text))
            throw db::DbError(m_failing.value(text).second, text, m_failing.value(text).first);
        if (text == QLatin1String("SELECT XACT_STATE()"))
            return db::Recordset({QStringLiteral("state")}, {{QVariant(m_dropped ? 0 : 1)}});
        if (text == QLatin1String("SELECT DB_NAME()"))
            return db::Recordset({QStringLiteral("name")}, {{QVariant(QStringLiteral("STATION"))}});
        return db::Recordset();
    }

    db::Connection m_connection;
    QStringList m_prepared;
    QStringList m_unprepared;
    QHash<QString, QPair<int, QString>> m_failing;
    bool m_dropped = false;
};

// "USE db" goes as the transaction statements go, unprepared: the server
// runs a prepared text as a call, and a call's switch of database ends with
// it. Putting the database back goes the same way.
TEST_F(ServerWire, UseGoesUnpreparedAsTheTransactionStatementsGo)
{
    {
        db::KeepCurrentDatabase keep(m_connection);
        m_connection.useDatabase(QStringLiteral("PATIENT_DATA"));
        m_connection.query(QStringLiteral("select count(*) from sys.procedures where name = ?"), {QStringLiteral("x")});
    }
    EXPECT_EQ(m_unprepared, (QStringList{QStringLiteral("USE [PATIENT_DATA]"), QStringLiteral("USE [STATION]")}));
    EXPECT_EQ(m_prepared, (QStringList{QStringLiteral("SELECT DB_NAME()"), QStringLiteral("select count(*) from sys.procedures where name = ?")}));
}

// The server's own errors, as its driver words them: a deadlock's victim
// (1205), a lock not granted within LOCK_TIMEOUT (1222), a link that failed
// (08S01) and a session closed under the program. Each is told in the
// nurse's words; a lost connection is opened again at the next statement
// outside a transaction, and a save found lost at its BEGIN begins again on
// the new one.
TEST_F(ServerWire, TheServersFaultsAreToldInTheNursesWordsAndALostConnectionIsOpenedAgain)
{
    const QString insert = QStringLiteral("INSERT INTO STATION..tbNote (IDNum) VALUES (?)");
    const struct
    {
        int number;
        const char *serverText;
        const char *words; ///< the start of what the nurse is told
        bool reopens;
    } cases[] = {
        {1205, "Transaction (Process ID 61) was deadlocked on lock resources with another process and has been chosen as the "
               "deadlock victim. Rerun the transaction.",
         "Another station was saving the same records", false},
        {1222, "Lock request time out period exceeded.", kBusyWords, false},
        {0, "[unixODBC][FreeTDS][SQL Server]Communication link failure (08S01)", "The connection to the database was lost during the save",
         true},
        {10054, "TCP Provider: An existing connection was forcibly closed by the remote host.",
         "The connection to the database was lost during the save", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serverText);
        m_prepared.clear();
        m_unprepared.clear();
        m_failing.insert(insert, {c.number, QString::fromLatin1(c.serverText)});
        const int reopened = m_connection.counters().reopens;
        try {
            db::Transaction save(m_connection);
            m_connection.execute(insert, {QStringLiteral("1")});
            save.commit();
            ADD_FAILURE() << "the save did not fail";
        } catch (const db::DbError &error) {
            EXPECT_TRUE(error.description().startsWith(QLatin1String(c.words))) << error.description().toStdString();
        }
        m_failing.clear();
        EXPECT_FALSE(m_connection.inTransaction());
        EXPECT_FALSE(m_unprepared.contains(QStringLiteral("COMMIT TRANSACTION")));
        {
            db::Transaction save(m_connection);
            m_connection.execute(insert, {QStringLiteral("2")});
            save.commit();
        }
        EXPECT_EQ(m_connection.counters().reopens, reopened + (c.reopens ? 1 : 0));
        EXPECT_EQ(m_unprepared.last(), QStringLiteral("COMMIT TRANSACTION"));
    }

    // Found lost at the save's BEGIN: opened again, the save begins anew.
    m_unprepared.clear();
    bool once = true;
    m_connection.openOnWire(
        [this](const QString &text, const QVariantList &) {
            m_prepared << text;
            return answer(text);
        },
        [&](const QString &text, const QVariantList &) {
            m_unprepared << text;
            if (text == QLatin1String("BEGIN TRANSACTION") && once) {
                once = false;
                throw db::DbError(QStringLiteral("Communication link failure"), text, 10054);
            }
            return db::Recordset();
        });
    const int reopened = m_connection.counters().reopens;
    {
        db::Transaction save(m_connection);
        m_connection.execute(insert, {QStringLiteral("3")});
        save.commit();
    }
    EXPECT_EQ(m_connection.counters().reopens, reopened + 1);
    EXPECT_EQ(m_unprepared, (QStringList{QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("BEGIN TRANSACTION"),
                                         QStringLiteral("COMMIT TRANSACTION")}));
}

// A COMMIT whose answer never comes (the connection lost with it, or the
// wait for it cut off) may still have landed on the server: the nurse is
// told the save may or may not have been kept, never that nothing was
// saved, and the next save goes through.
TEST_F(ServerWire, ACommitWithoutAnAnswerIsToldInDoubt)
{
    const QString commit = QStringLiteral("COMMIT TRANSACTION");
    const struct
    {
        int number;
        const char *serverText;
    } cases[] = {
        {10054, "TCP Provider: An existing connection was forcibly closed by the remote host."},
        {0, "[Microsoft][ODBC Driver 18 for SQL Server]Query timeout expired (HYT00)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serverText);
        m_failing.insert(commit, {c.number, QString::fromLatin1(c.serverText)});
        try {
            db::runSave(m_connection, QStringLiteral("test.save"), [&] {
                m_connection.execute(QStringLiteral("INSERT INTO STATION..tbNote (IDNum) VALUES (?)"), {QStringLiteral("1")});
            });
            ADD_FAILURE() << "the save did not fail";
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.fault(), db::DbError::Fault::CommitInDoubt);
            EXPECT_TRUE(error.description().contains(QLatin1String("may or may not have kept it"))) << error.description().toStdString();
        }
        EXPECT_EQ(m_unprepared.count(commit), 1) << "the save ran again";
        m_failing.clear();
        m_unprepared.clear();
        EXPECT_FALSE(m_connection.inTransaction());
        db::runSave(m_connection, QStringLiteral("test.save"), [&] {
            m_connection.execute(QStringLiteral("INSERT INTO STATION..tbNote (IDNum) VALUES (?)"), {QStringLiteral("2")});
        });
        EXPECT_EQ(m_unprepared.last(), commit);
        m_unprepared.clear();
    }
}

// A save of one batch carries its COMMIT in its one call: a lost or cut-off
// answer is in doubt, a deadlock's victim runs again as the same call, a
// check's refusal (the server's error 50000, the driver's names before its
// words) is answered in the check's words. After a failure the program
// sends the rollback of whatever the server still holds, and the next save
// goes through.
TEST_F(ServerWire, ASaveOfOneBatchIsToldAsItsOneCallEnded)
{
    const QString words = QStringLiteral("This revoked request was previously acknowledged.");
    db::Batch batch(m_connection);
    batch.addOrRefuse(db::Sql(QStringLiteral("UPDATE STATION..tbNote SET Remarks = ? WHERE IDNum = ? AND Remarks IS NULL"),
                              {QStringLiteral("seen"), QStringLiteral("1")}),
                      words);
    const QString call = db::serverSaveRequest(batch.requestStatements().first()).text();
    const QString rollback = QStringLiteral("IF @@TRANCOUNT > 0 ROLLBACK TRANSACTION");
    const struct
    {
        int number;
        const char *serverText;
        db::DbError::Fault told;
        bool refused;
    } cases[] = {
        {10054, "TCP Provider: An existing connection was forcibly closed by the remote host.", db::DbError::Fault::CommitInDoubt, false},
        {0, "[Microsoft][ODBC Driver 18 for SQL Server]Query timeout expired (HYT00)", db::DbError::Fault::CommitInDoubt, false},
        {1222, "Lock request time out period exceeded.", db::DbError::Fault::Busy, false},
        {50000, "[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]This revoked request was previously acknowledged.",
         db::DbError::Fault::None, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.serverText);
        m_prepared.clear();
        m_unprepared.clear();
        m_failing.insert(call, {c.number, QString::fromLatin1(c.serverText)});
        try {
            const db::SaveAnswer answer = db::runSave(m_connection, QStringLiteral("test.save"), batch);
            EXPECT_TRUE(c.refused) << "the save did not fail";
            EXPECT_EQ(answer.refusal.value_or(QString()), words);
        } catch (const db::DbError &error) {
            EXPECT_FALSE(c.refused) << error.description().toStdString();
            EXPECT_EQ(error.fault(), c.told) << error.description().toStdString();
        }
        m_failing.clear();
        EXPECT_EQ(m_prepared.count(call), 1) << "the call went again";
        EXPECT_TRUE(m_unprepared.contains(rollback)) << m_unprepared.join(u'\n').toStdString();
        EXPECT_FALSE(m_unprepared.contains(QStringLiteral("BEGIN TRANSACTION")));
        EXPECT_FALSE(m_connection.inTransaction());
        m_prepared.clear();
        m_unprepared.clear();
        EXPECT_FALSE(db::runSave(m_connection, QStringLiteral("test.save"), batch).refusal);
        EXPECT_EQ(m_prepared.count(call), 1);
        EXPECT_TRUE(m_unprepared.isEmpty()) << m_unprepared.join(u'\n').toStdString();
    }

    // The server chose the call as a deadlock's victim: it undid the whole
    // save, which runs once more, the nurse told only that it was saved.
    m_prepared.clear();
    int victims = 1;
    m_connection.openOnWire([&](const QString &text, const QVariantList &) {
        m_prepared << text;
        if (text == call && victims-- > 0)
            throw db::DbError(QStringLiteral("Transaction (Process ID 61) was deadlocked on lock resources with another process and "
                                             "has been chosen as the deadlock victim. Rerun the transaction."),
                              text, db::DbError::kDeadlockVictim);
        return answer(text);
    });
    EXPECT_FALSE(db::runSave(m_connection, QStringLiteral("test.save"), batch).refusal);
    EXPECT_EQ(m_prepared.count(call), 2);
    EXPECT_FALSE(m_connection.inTransaction());
}

// The bound of the server's wait for another session's lock follows the
// command timeout (the server's default, -1, waits for ever).
TEST(ServerLockTimeout, FollowsTheCommandTimeout)
{
    EXPECT_EQ(db::SqlServerBackend::lockTimeoutStatement(30), QStringLiteral("SET LOCK_TIMEOUT 30000"));
    EXPECT_EQ(db::SqlServerBackend::lockTimeoutStatement(0), QStringLiteral("SET LOCK_TIMEOUT -1"));
}

} // namespace database_faults
