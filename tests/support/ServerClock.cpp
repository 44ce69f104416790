#include "support/ServerClock.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>

// SQLite reads "now" through its operating-system layer. A layer that passes
// everything to the default one except the clock lets a test choose the
// server's time; it stays installed for the whole run and reads the real
// clock while no test has set one.

namespace {

sqlite3_vfs *g_original = nullptr;
sqlite3_vfs g_clockVfs;
/// Milliseconds since the Julian epoch, or 0 for the real clock.
std::atomic<sqlite3_int64> g_fixedTime{0};

int currentTimeInt64(sqlite3_vfs *, sqlite3_int64 *now)
{
    const sqlite3_int64 fixed = g_fixedTime.load();
    if (fixed != 0) {
        *now = fixed;
        return SQLITE_OK;
    }
    return g_original->xCurrentTimeInt64(g_original, now);
}

int currentTime(sqlite3_vfs *vfs, double *now)
{
    sqlite3_int64 milliseconds = 0;
    const int rc = currentTimeInt64(vfs, &milliseconds);
    *now = double(milliseconds) / 86400000.0;
    return rc;
}

void installClockVfs()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_original = sqlite3_vfs_find(nullptr);
        g_clockVfs = *g_original;
        g_clockVfs.zName = "station-test-clock";
        g_clockVfs.pNext = nullptr;
        g_clockVfs.xCurrentTime = currentTime;
        g_clockVfs.xCurrentTimeInt64 = currentTimeInt64;
        sqlite3_vfs_register(&g_clockVfs, 1);
    });
}

} // namespace

qint64 fixedServerTime()
{
    return g_fixedTime.load();
}

ServerClock::ServerClock()
{
    installClockVfs();
}

ServerClock::~ServerClock()
{
    g_fixedTime.store(0);
}

void ServerClock::set(const QDateTime &localTime)
{
    // The Unix epoch is Julian day 2440587.5.
    constexpr sqlite3_int64 unixEpochInJulianMs = 210866760000000LL;
    g_fixedTime.store(unixEpochInJulianMs + localTime.toMSecsSinceEpoch());
}
