#pragma once

// The doctors' roles on the insurer's claims (STATION..tbPHICDxRole: physician,
// surgeon, anesthesiologist, ...), each with the colour that marks a doctor of
// that role in the discharge order's fee list and in the doctor search.
// Every read raises db::DbError when the tables cannot be read.

#include "platform/db/Sql.h"

#include <QString>
#include <QStringList>

namespace db {
class Recordset;
}

namespace lookups {

/// The colour number (0x00BBGGRR) of a role: its RoleColor read as a number
/// from the start of its text and rounded to a 32-bit whole number; 0
/// (black) when the role has no row. Raises db::DbError when the table
/// cannot be read, for a null RoleColor ("Invalid use of Null") and for a
/// number beyond 32 bits ("Overflow").
qint32 roleColor(const QString &role);
/// The question roleColor() asks, for a caller that asks several roles'
/// colours in one trip, and the colour from its answer, raised as there.
db::Sql roleColorQuestion(const QString &role);
qint32 roleColorOf(const db::Recordset &rows);

/// The active roles (Status "Y"), by name.
QStringList activeRoles();
/// The RoleID of a role name; empty when no role has the name.
QString roleID(const QString &role);
/// The name of a RoleID; empty when no role has the ID.
QString roleName(const QString &roleID);
/// A doctor's own role on the claims (PHICRole of the doctor table, a
/// RoleID); empty for none or an unknown doctor.
QString doctorRole(const QString &doctorCode);

} // namespace lookups
