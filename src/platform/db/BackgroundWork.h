#pragma once

#include "platform/db/CallClock.h"
#include "platform/db/ConnectionSettings.h"

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace db {

class Connection;

/// How long one call of work the nurse did not ask for may wait, in all.
inline constexpr qint64 kBackgroundBoundMs = CallClock::kBackgroundBoundMs;

/// Work the nurse did not ask for (a poll, a notification, a refresh timer,
/// the error log's row): while this lives, every call on `connection` gives
/// up after kBackgroundBoundMs instead of the command timeout and is never
/// shown to the nurse (no waiting line, no wait cursor). A call that gives
/// up fails with its usual DbError (Busy, Timeout, ConnectionLost, ...);
/// the caller keeps what the screen shows, says nothing and tries again at
/// its next turn. Scopes may nest.
///
///     db::BackgroundWork work(db::shared());
///     try { refreshList(); } catch (const db::DbError &) { /* next turn */ }
class BackgroundWork
{
public:
    /// What opening a second session beside `connection` takes: its
    /// settings, without the log-on's password (BackgroundThread keeps
    /// that in memory only); empty when none can join it (closed, a
    /// private in-memory database, a test's wire).
    static std::optional<ConnectionSettings> secondSession(const Connection &connection);

    explicit BackgroundWork(Connection &connection);
    ~BackgroundWork();
    BackgroundWork(const BackgroundWork &) = delete;
    BackgroundWork &operator=(const BackgroundWork &) = delete;

private:
    CallClock &m_clock;
};

/// Whether background work runs now on the calling thread (on any
/// connection): the interface shows no wait and no message for it.
bool inBackgroundWork();

/// The program log's category for work the nurse did not ask for.
Q_DECLARE_LOGGING_CATEGORY(lcBackground)

/// The one log of background work that gave way, on whichever thread it
/// ran: an outage (a lock, a file gone, a server down, in any mix) writes
/// its first fault when it begins and one line when a read is answered
/// again, with the count of calls that gave way meanwhile, so that an hour
/// of polls behind a lock costs two lines, not two per poll.
namespace backgroundFaults {
/// `what` gave way to the database with `description`.
void gaveWay(const QString &what, const QString &description);
/// A background read was answered: an outage, when one was logged, ends.
void answered();
/// Whether an outage is logged and not yet ended (for the tests).
bool inOutage();
} // namespace backgroundFaults

} // namespace db
