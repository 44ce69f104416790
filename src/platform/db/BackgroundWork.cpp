#include "platform/db/BackgroundWork.h"

#include "platform/db/Connection.h"

namespace db {

namespace {
// Per thread: the window's thread asks whether its own call is background
// work, while the background thread runs nothing else.
thread_local int g_backgroundDepth = 0;
} // namespace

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
    second.createIfMissing = false;
    return second;
}

} // namespace db
