#include "platform/db/SavingProcedure.h"

#include "platform/db/SaveRun.h"

namespace db {

Recordset callSavingProcedure(Connection &connection, const QString &fullName, const QVariantList &args)
{
    // The call is a save of its own: a deadlock's victim runs once more.
    return runSave(connection, fullName, [&] { return connection.callProcedure(fullName, args); });
}

} // namespace db
