#include "platform/db/SavingProcedure.h"

namespace db {

Recordset callSavingProcedure(Connection &connection, const QString &fullName, const QVariantList &args)
{
    Transaction transaction(connection);
    Recordset rows = connection.callProcedure(fullName, args);
    transaction.commit();
    return rows;
}

} // namespace db
