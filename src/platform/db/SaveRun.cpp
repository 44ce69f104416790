#include "platform/db/SaveRun.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSaveRun, "station.sql")

namespace db::detail {

bool saveRunsAgain(const Connection &connection, const QString &what, const DbError &error, int attempt)
{
    if (attempt > 1 || error.fault() != DbError::Fault::DeadlockVictim || connection.inTransaction())
        return false;
    qCWarning(lcSaveRun).noquote() << QStringLiteral("The database undid the save %1 as a deadlock's victim; "
                                                     "it runs once more from what the window holds")
                                          .arg(what);
    return true;
}

} // namespace db::detail
