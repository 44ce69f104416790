#include "lookups/DoctorRoles.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <cmath>

namespace lookups {

qint32 roleColor(const QString &role)
{
    const db::Recordset rows =
        db::shared().query(QStringLiteral("Select RoleColor From STATION..tbPHICDxRole Where Role = ?"), {role});
    if (rows.eof())
        return 0;
    const QVariant color = rows.field(QStringLiteral("RoleColor"));
    if (color.isNull())
        throw db::DbError(QStringLiteral("Invalid use of Null"));
    return toLong(QVariant(leadingNumber(color.toString())));
}

} // namespace lookups
