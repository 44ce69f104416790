#include "platform/db/SavingProcedure.h"

#include "platform/db/SaveRun.h"

namespace db {

Recordset callSavingProcedure(Connection &connection, const QString &fullName, const QVariantList &args)
{
    // The call is a save of its own: a deadlock's victim runs once more.
    // Inside a caller's save it is a save point of the caller's; alone, its
    // BEGIN and COMMIT go in the call's own round trip.
    if (connection.inTransaction())
        return runSave(connection, fullName, [&] { return connection.callProcedure(fullName, args); });
    Batch save(connection);
    save.call(fullName, args);
    return runSave(connection, fullName, save).rows;
}

} // namespace db
