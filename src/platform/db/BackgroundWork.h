#pragma once

#include "platform/db/CallClock.h"
#include "platform/db/ConnectionSettings.h"

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace db {

class Connection;
class DbError;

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
/// `what` gave way to the database with `error` (its words, and what the
/// engine said when it carries that).
void gaveWay(const QString &what, const DbError &error);
/// What `connection` has read of its database so far: it grows with each
/// read the database itself answered (the stand-in's file handing pages to
/// a statement, the server answering a trip); a statement that reads no
/// table answers without the database, behind any lock.
quint64 readsAnswered(Connection &connection);
/// A background read was answered: an outage, when one was logged, ends.
void answered();
/// Whether an outage is logged and not yet ended (for the tests).
bool inOutage();
} // namespace backgroundFaults

} // namespace db
