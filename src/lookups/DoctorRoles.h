#pragma once

// The doctors' roles on the insurer's claims (STATION..tbPHICDxRole: physician,
// surgeon, anesthesiologist, ...), each with the colour that marks a doctor of
// that role in the discharge order's fee list and in the doctor search.

#include <QString>

namespace lookups {

/// The number a text begins with, read as the hospital's programs read one:
/// blanks, tabs and line feeds anywhere are ignored, reading stops at the
/// first character that cannot continue the number, "&H" and "&O" start a
/// hexadecimal or octal number; a text that does not begin with a number
/// gives 0 ("255 BLUE" -> 255, "&HFF0000" -> 16711680, "RED" -> 0).
double leadingNumber(const QString &text);

/// The colour number (0x00BBGGRR) of a role: its RoleColor read as a number
/// from the start of its text and rounded to a 32-bit whole number; 0
/// (black) when the role has no row. Raises db::DbError when the table
/// cannot be read, for a null RoleColor ("Invalid use of Null") and for a
/// number beyond 32 bits ("Overflow").
qint32 roleColor(const QString &role);

} // namespace lookups
