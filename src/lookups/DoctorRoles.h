#pragma once

// The doctors' roles on the insurer's claims (STATION..tbPHICDxRole: physician,
// surgeon, anesthesiologist, ...), each with the colour that marks a doctor of
// that role in the discharge order's fee list and in the doctor search.

#include <QString>

namespace lookups {

/// The colour number (0x00BBGGRR) of a role: its RoleColor read as a number
/// from the start of its text and rounded to a 32-bit whole number; 0
/// (black) when the role has no row. Raises db::DbError when the table
/// cannot be read, for a null RoleColor ("Invalid use of Null") and for a
/// number beyond 32 bits ("Overflow").
qint32 roleColor(const QString &role);

} // namespace lookups
