#include "lookups/DoctorRoles.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <cmath>

namespace lookups {

qint32 roleColor(const QString &role)
{
    return roleColorOf(db::shared().query(roleColorQuestion(role)));
}

db::Sql roleColorQuestion(const QString &role)
{
    return db::Sql(QStringLiteral("Select RoleColor From STATION..tbPHICDxRole Where Role = ?"), {role});
}

qint32 roleColorOf(const db::Recordset &rows)
{
    if (rows.eof())
        return 0;
    const QVariant color = rows.field(QStringLiteral("RoleColor"));
    if (color.isNull())
        throw db::DbError(QStringLiteral("Invalid use of Null"));
    return toLong(QVariant(colorValue(color.toString())));
}

} // namespace lookups

namespace lookups {

namespace doctorRoles_detail {

QString firstText(const QString &statement, const QString &value, const QString &column)
{
    const db::Recordset rows = db::shared().query(statement, {value});
    return rows.eof() ? QString() : rows.text(column);
}

} // namespace doctorRoles_detail

QStringList activeRoles()
{
    QStringList roles;
    for (db::Recordset rows = db::shared().query(
             QStringLiteral("Select Role From STATION..tbPHICDxRole Where Status = 'Y' Order By Role"));
         !rows.eof(); rows.moveNext())
        roles << rows.text(QStringLiteral("Role"));
    return roles;
}

QString roleID(const QString &role)
{
    return doctorRoles_detail::firstText(QStringLiteral("Select RoleID From STATION..tbPHICDxRole Where Role = ?"), role,
                                         QStringLiteral("RoleID"));
}

QString roleName(const QString &roleID)
{
    return doctorRoles_detail::firstText(QStringLiteral("Select Role From STATION..tbPHICDxRole Where RoleID = ?"), roleID,
                                         QStringLiteral("Role"));
}

QString doctorRole(const QString &doctorCode)
{
    return doctorRoles_detail::firstText(
        QStringLiteral("Select isnull(PHICRole,'') as PHICRole FROM BUILD_FILE..tbcoDoctor Where DoctorID = ?"), doctorCode,
        QStringLiteral("PHICRole"));
}

} // namespace lookups
