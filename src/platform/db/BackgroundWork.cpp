/*
 * Marks database calls as background work for as long as a scope object lives, and keeps one tally
 * of the background calls that gave way. The scope changes two states: the call clock of its
 * connection, and a depth counter of the calling thread that inBackgroundWork reads. The tally is
 * shared by all threads behind a mutex: gaveWay opens an outage or adds to it, and answered closes
 * it.
 */
#include "platform/db/BackgroundWork.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QSqlDriver>

#include <sqlite3.h>

#include <mutex>

namespace db {

Q_LOGGING_CATEGORY(lcBackground, "station.background")

namespace {
// Per thread: the window's thread asks whether its own call is background
// work, while the background thread runs nothing else.
thread_local int g_backgroundDepth = 0;
} // namespace

// The clock is held by reference, so the connection must outlive this object. It must also end on
// the thread that made it, since the depth counter belongs to that thread.
BackgroundWork::BackgroundWork(Connection &connection) : m_clock(connection.callClock())
{
    m_clock.enterBackground();
    ++g_backgroundDepth;
}

BackgroundWork::~BackgroundWork()
{
    m_clock.leaveBackground();
    --g_backgroundDepth;
}

bool inBackgroundWork()
{
    return g_backgroundDepth > 0;
}

std::optional<ConnectionSettings> BackgroundWork::secondSession(const Connection &connection)
{
    if (!connection.isOpen())
        return std::nullopt;
    const ConnectionSettings &settings = connection.settings();
    // A test's wire answers as the server but is no server to log on to.
    if (settings.isOdbc() && settings.odbcConnectionString.isEmpty())
        return std::nullopt;
    if (!settings.isOdbc() && (settings.sqliteFile.isEmpty() || settings.sqliteFile == QLatin1String(":memory:")))
        return std::nullopt;
    ConnectionSettings second = settings;
    // The second session joins a database that is there already, so it never asks for one to be
    // created.
    second.createIfMissing = false;
    return second;
}

namespace backgroundFaults {

namespace {

/// The outage as logged: how many calls gave way since it began.
struct Outage
{
    std::mutex mutex;
    int count = 0;
};

Outage &outage()
{
    static Outage instance;
    return instance;
}

} // namespace

void gaveWay(const QString &what, const QString &description)
{
    Outage &o = outage();
    // Held until the line is logged, so a log handler must not call gaveWay, answered or inOutage:
    // the mutex is not recursive.
    std::lock_guard<std::mutex> lock(o.mutex);
    // Three faults in a row take the count from 0 to 3: only the first finds 0 and is logged, and
    // answered then reports 3.
    if (o.count++ > 0)
        return;
    qCInfo(lcBackground).noquote() << what << "gave way to the database, tried again at its next turn:" << description;
}

void gaveWay(const QString &what, const DbError &error)
{
    gaveWay(what, error.detail().isEmpty() ? error.description() : QStringLiteral("%1 (%2)").arg(error.description(), error.detail()));
}

quint64 readsAnswered(Connection &connection)
{
    const QVariant handle = connection.database().driver() ? connection.database().driver()->handle() : QVariant();
    // The type name proves that the variant holds an sqlite3 pointer before the cast below reads
    // it as one.
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        if (sqlite3 *sqlite = *static_cast<sqlite3 *const *>(handle.data())) {
            int hits = 0;
            int misses = 0;
            int highwater = 0;
            // A page asked for counts as a hit or a miss of the page cache, so the sum grows
            // either way. The last argument 0 leaves the counters running instead of resetting
            // them.
            sqlite3_db_status(sqlite, SQLITE_DBSTATUS_CACHE_HIT, &hits, &highwater, 0);
            sqlite3_db_status(sqlite, SQLITE_DBSTATUS_CACHE_MISS, &misses, &highwater, 0);
            return quint64(quint32(hits)) + quint64(quint32(misses));
        }
    }
    return connection.counters().roundTrips;
}

void answered()
{
    Outage &o = outage();
    std::lock_guard<std::mutex> lock(o.mutex);
    if (o.count == 0)
        return;
    qCInfo(lcBackground).noquote() << "The database answers background reads again;" << o.count
                                   << (o.count == 1 ? "background call" : "background calls") << "gave way meanwhile";
    o.count = 0;
}

bool inOutage()
{
    Outage &o = outage();
    std::lock_guard<std::mutex> lock(o.mutex);
    return o.count > 0;
}

} // namespace backgroundFaults

} // namespace db
