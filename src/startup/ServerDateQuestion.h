#pragma once

// The server's clock asked in a caller's batch, with the other reads of a
// save: the question ReadServerDate asks, and the clock from its answer.

#include "platform/db/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"

#include <QDateTime>

namespace modStart {

/// ReadServerDate's question.
db::Sql ServerDateQuestion();
/// The clock from the question's answer; raises as GetServerDate when the
/// server gave none.
QDateTime ServerDateFrom(const db::Recordset &rows);

/// The server's clock as a read before a save brought it (with its checks,
/// before the nurse's dialogs), moving on by the workstation's steady clock: the server's time now, without asking the server again. A
/// save dates its rows with now(), the moment they go, as a read of its own
/// after the dialogs did.
struct ServerClock
{
    /// The workstation's steady clock from a start (db::Clock::steadyMs, which
    /// a test moves with the server's).
    struct Since
    {
        qint64 at = db::Clock::steadyMs();
        void start() { at = db::Clock::steadyMs(); }
        qint64 elapsed() const { return db::Clock::steadyMs() - at; }
    };

    QDateTime read;
    Since since;

    /// The server's time the clock is read from, starting now.
    static ServerClock from(const QDateTime &serverNow) { return ServerClock{serverNow, {}}; }
    QDateTime now() const { return read.addMSecs(since.elapsed()); }
};

} // namespace modStart
