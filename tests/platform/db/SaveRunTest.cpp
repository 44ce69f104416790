// The one way a save runs its transaction: once more, from what the window
// holds, when the database undid it whole as a deadlock's victim; every
// other failure, a second victim and a victim inside a caller's
// transaction go to the caller as they are.

#include "NoteFile.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "support/FaultSeam.h"
#include "platform/db/SaveRun.h"
#include "platform/db/SavingProcedure.h"
#include "platform/db/StandIn.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

namespace save_run {

const char *const kVictimWords = "Another station was saving the same records at the same moment, and the database undid "
                                 "this save: nothing was saved. Your entries are still on the screen; save again.";

QStringList *g_logged = nullptr;
QtMessageHandler g_programHandler = nullptr;

void keepLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_logged)
        *g_logged << message;
    if (g_programHandler)
        g_programHandler(type, context, message);
}

class SaveRun : public testsupport::NoteFile
{
protected:
    int notes(const QString &id)
    {
        return m_connection.query(QStringLiteral("select count(*) from STATION..tbNote where IDNum = ?"), {id}).value(0, 0).toInt();
    }

    /// Runs `step` with the program log caught in `logged`.
    static void logging(QStringList &logged, const std::function<void()> &step)
    {
        g_logged = &logged;
        g_programHandler = qInstallMessageHandler(keepLog);
        const auto restore = qScopeGuard([] {
            qInstallMessageHandler(g_programHandler);
            g_logged = nullptr;
        });
        step();
    }
};

// A save of two notes whose runs meet a fault planned by the run itself:
// at its first statement or at its COMMIT, on the first run or on both.
TEST_F(SaveRun, ADeadlocksVictimRunsOnceMoreAndOnlyOnce)
{
    enum class Where { FirstStatement, Commit };
    const struct
    {
        const char *name;
        db::FaultKind fault;
        Where where;
        int faultedRuns;
        int runs;      ///< the body's runs
        QString error; ///< empty: the save lands
        bool ranAgain;
    } cases[] = {
        {"deadlock at the first statement", db::FaultKind::Deadlock, Where::FirstStatement, 1, 2, {}, true},
        {"deadlock at COMMIT", db::FaultKind::Deadlock, Where::Commit, 1, 2, {}, true},
        {"deadlock on both runs", db::FaultKind::Deadlock, Where::FirstStatement, 2, 2, kVictimWords, true},
        {"deadlock at COMMIT of both runs", db::FaultKind::Deadlock, Where::Commit, 2, 2, kVictimWords, true},
        {"connection lost in the save", db::FaultKind::DropConnection, Where::FirstStatement, 1, 1,
         QStringLiteral("The connection to the database was lost during the save, and the database undid it: nothing was saved. "
                        "Your entries are still on the screen; save again."),
         false},
    };
    int saves = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("save%1").arg(++saves);
        int runs = 0;
        QString error;
        QStringList logged;
        logging(logged, [&] {
            try {
                const QString answer = db::runSave(m_connection, QStringLiteral("frmTest.Save"), [&] {
                    const bool faulted = ++runs <= c.faultedRuns;
                    if (faulted && c.where == Where::FirstStatement)
                        db::planFault(m_connection, c.fault, 1);
                    m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum, Remarks) values (?, 'a')"), {id});
                    m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum, Remarks) values (?, 'b')"), {id});
                    if (faulted && c.where == Where::Commit)
                        db::planFault(m_connection, c.fault, 1);
                    return id;
                });
                EXPECT_EQ(answer, id);
            } catch (const db::DbError &dbError) {
                error = dbError.description();
            }
        });
        db::clearPlannedFault(m_connection);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(m_connection.inTransaction());
        EXPECT_EQ(notes(id), c.error.isEmpty() ? 2 : 0);
        EXPECT_EQ(logged.filter(QStringLiteral("The database undid the save frmTest.Save as a deadlock's victim; it runs once more")).size(),
                  c.ranAgain ? 1 : 0)
            << logged.join(u'\n').toStdString();
    }
}

// A statement's own error is the caller's at once: nothing runs again.
TEST_F(SaveRun, AnyOtherErrorGoesToTheCallerAfterOneRun)
{
    int runs = 0;
    EXPECT_THROW(db::runSave(m_connection, QStringLiteral("frmTest.Save"),
                             [&] {
                                 ++runs;
                                 m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('x')"));
                                 m_connection.execute(QStringLiteral("insert into STATION..tbNoSuchTable (IDNum) values ('x')"));
                             }),
                 db::DbError);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(m_connection.inTransaction());
    EXPECT_EQ(notes(QStringLiteral("x")), 0);
}

// Inside a caller's save the victim is the caller's: the server undid the
// whole of it, so the inner save runs nothing again and the outer one runs
// again whole, inner save included.
TEST_F(SaveRun, InsideACallersSaveOnlyTheOutermostRunsAgain)
{
    int outerRuns = 0;
    int innerRuns = 0;
    QStringList logged;
    logging(logged, [&] {
        db::runSave(m_connection, QStringLiteral("frmTest.Outer"), [&] {
            ++outerRuns;
            m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('outer')"));
            db::runSave(m_connection, QStringLiteral("frmTest.Inner"), [&] {
                if (++innerRuns == 1)
                    db::planFault(m_connection, db::FaultKind::Deadlock, 1);
                m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('inner')"));
            });
        });
    });
    EXPECT_EQ(outerRuns, 2);
    EXPECT_EQ(innerRuns, 2);
    EXPECT_EQ(notes(QStringLiteral("outer")), 1);
    EXPECT_EQ(notes(QStringLiteral("inner")), 1);
    EXPECT_EQ(logged.filter(QStringLiteral("runs once more")), QStringList{QStringLiteral(
                  "The database undid the save frmTest.Outer as a deadlock's victim; it runs once more from what the window holds")});

    // Inside a caller's plain transaction nobody runs it again here: the
    // error reaches the caller, whose transaction is lost.
    innerRuns = 0;
    {
        db::Transaction outer(m_connection);
        EXPECT_THROW(db::runSave(m_connection, QStringLiteral("frmTest.Inner"),
                                 [&] {
                                     ++innerRuns;
                                     db::planFault(m_connection, db::FaultKind::Deadlock, 1);
                                     m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values ('lost')"));
                                 }),
                     db::DbError);
        EXPECT_TRUE(m_connection.transactionLost());
    }
    EXPECT_EQ(innerRuns, 1);
    EXPECT_FALSE(m_connection.inTransaction());
    EXPECT_EQ(notes(QStringLiteral("lost")), 0);
}

// A save that finds, inside its transaction, that it must not write ends
// it without writing; one that writes is committed by the runner.
TEST_F(SaveRun, ASaveThatRollsBackWritesNothingAndIsNotCommitted)
{
    for (const bool refuse : {true, false}) {
        SCOPED_TRACE(refuse ? "refused inside" : "written");
        db::SentStatements sent(m_connection);
        const bool written = db::runSave(m_connection, QStringLiteral("frmTest.Save"), [&](db::Transaction &transaction) {
            m_connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), {refuse ? "no" : "yes"});
            if (refuse) {
                transaction.rollback();
                return false;
            }
            return true;
        });
        EXPECT_EQ(written, !refuse);
        EXPECT_FALSE(m_connection.inTransaction());
        EXPECT_EQ(sent.texts().filter(QStringLiteral("COMMIT")).size(), refuse ? 0 : 1);
    }
    EXPECT_EQ(notes(QStringLiteral("no")), 0);
    EXPECT_EQ(notes(QStringLiteral("yes")), 1);
}

// A procedure called as a save of its own runs as every save does.
TEST_F(SaveRun, ASavingProcedureThatWasADeadlocksVictimRunsOnceMore)
{
    int calls = 0;
    db::registerStandInProcedure(
        QStringLiteral("STATION..Test_SaveNote"),
        [&calls](db::StandInSession &connection, const QVariantList &arguments) {
            ++calls;
            connection.execute(QStringLiteral("insert into STATION..tbNote (IDNum) values (?)"), arguments);
            return db::Recordset();
        },
        1);
    const auto restore = qScopeGuard([] { db::unregisterStandInProcedure(QStringLiteral("STATION..Test_SaveNote")); });
    // BEGIN, then the call: the server undid it as it was sent, and the
    // call that runs is the second, which raises nothing.
    db::planFault(m_connection, db::FaultKind::Deadlock, 2);
    db::callSavingProcedure(m_connection, QStringLiteral("STATION..Test_SaveNote"), {QStringLiteral("proc")});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(notes(QStringLiteral("proc")), 1);
    EXPECT_FALSE(m_connection.inTransaction());
}

} // namespace save_run
