#pragma once

#include "platform/db/Connection.h"

#include "support/StandInDatabase.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace testsupport {

/// Sends what the dialog script finds wrong (a box no test expected, an
/// answer left unused) to GoogleTest as a failure of the running test. The
/// test main installs it once, before any test runs. A box or dialog shown
/// while the shared connection holds a transaction open fails the test too.
void routeScriptFailuresToGTest();

/// The hospital's tables whose rows the program writes on their own,
/// outside any save: the error log (written after the failure it records,
/// whose transaction is gone), the printouts' log and the station's log of
/// what was viewed, printed or done (each written after what it records
/// stands, and lost without undoing it). Every other row the program writes
/// goes through a save (db::runSave, db::callSavingProcedure), the stagings
/// a printout reads among them.
const QStringList &loneLogTables();

/// Fails the running test when a row of a hospital table (other than
/// loneLogTables()) is written on the program's connection (the one
/// db::shared() answers on the writing thread) while no transaction is open:
/// a write outside a save has no watcher, no second run as a deadlock's
/// victim and no doubt after a lost answer. It watches every write, in a
/// click the test drives and in a handler or function the test calls
/// itself. The test main installs it once, for every connection opened from
/// then on. The tests' own rows, written through StandInDatabase::insert()
/// and exec() or inside testsupport::TestsOwnRows, pass.
void failWritesOutsideASave();

/// A test's own transaction, rolled back at the end of its case to undo the
/// case's rows: the boxes and forms its case shows are the nurse's, not a
/// save's, and the check for a dialog inside a transaction passes over it.
class UndoTransaction
{
public:
    explicit UndoTransaction(db::Connection &connection);
    ~UndoTransaction();
    UndoTransaction(const UndoTransaction &) = delete;
    UndoTransaction &operator=(const UndoTransaction &) = delete;

private:
    db::Transaction m_transaction;
};

/// What every test of the program's own code starts from: a folder of its
/// own for the per-user settings store, the program log (and anything else
/// a test writes), a fresh stand-in database registered as the shared
/// connection, the program's globals as a fresh start leaves them and the
/// error boundary without a reporter. All of it is put back when the test
/// ends, so no test sees another's leftovers.
class AppTest : public ::testing::Test
{
protected:
    explicit AppTest(StandInDatabase::Options options = {});
    ~AppTest() override;

    /// A demo nurse logs in without the dialog, as the start-up leaves her:
    /// the current user of the nursing department on the test's database.
    /// False when her codes are refused.
    ///
    ///     ASSERT_TRUE(logIn(QStringLiteral("10231"), QStringLiteral("482913")));
    [[nodiscard]] bool logIn(const QString &employeeCode, const QString &accessCode);

    /// The program log of the test: station.log in its folder.
    QString logFile() const;
    /// What the program log holds so far.
    QString programLog() const;

    /// The test's own folder; the settings store is settings.ini in it.
    QTemporaryDir dir;
    StandInDatabase db;
};

} // namespace testsupport
