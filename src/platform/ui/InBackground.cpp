#include "platform/ui/InBackground.h"

#include "platform/db/BackgroundWork.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/SaveOutcome.h"

#include <QLoggingCategory>

#include <optional>

namespace ui {

namespace {

Q_LOGGING_CATEGORY(lcBackground, "station.background")

/// Faults a handler inside background work reported quietly: the work then
/// gave way although nothing reached inBackground itself.
int quietedFaults = 0;

/// The database did not answer (as against a statement of the program's
/// that it refused, which IT must hear of wherever it runs).
const db::DbError *databaseFault(const std::exception &error)
{
    return isDatabaseFault(error) ? static_cast<const db::DbError *>(&error) : nullptr;
}

void logGaveWay(const QString &what, const db::DbError &error)
{
    qCInfo(lcBackground).noquote() << what << "gave way to the database, tried again at its next turn:"
                                   << error.description();
}

} // namespace

bool inBackground(const QString &what, const std::function<void()> &body)
{
    std::optional<db::BackgroundWork> work;
    if (db::hasShared())
        work.emplace(db::shared());
    const int quietedBefore = quietedFaults;
    try {
        body();
    } catch (const db::DbError &error) {
        if (!databaseFault(error))
            throw;
        logGaveWay(what, error);
        return false;
    }
    return quietedFaults == quietedBefore;
}

bool quietInBackground(const std::exception &error, const QString &what)
{
    if (!db::inBackgroundWork())
        return false;
    const db::DbError *fault = databaseFault(error);
    if (!fault)
        return false;
    logGaveWay(what, *fault);
    ++quietedFaults;
    return true;
}

} // namespace ui
