#pragma once

#include "platform/db/AsRead.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace ui {

/// The words of the kit's one teller of a refused save (WindowWork): who
/// changed the rows, by the name every list of the station shows, and when;
/// and, beside her own entries, what is stored now of what she held.

/// The names of the employees `codes` as the station's lists show them
/// ("HARPER, ELLEN"), from the hospital's employee master; a code the
/// master does not know is left out (told as the code itself).
QHash<QString, QString> employeeNames(db::Connection &connection, const QStringList &codes);

/// The columns of `held`'s rows that record who wrote a row and when
/// (AsRead::stampedBy): their indexes in its columns, or -1.
struct StampColumns
{
    int who = -1;
    int when = -1;
};
StampColumns stampColumnsOf(const db::AsRead &held);

/// The rows `now` with the employee codes of column `who` given by name.
db::Recordset withNames(const db::Recordset &now, int who, const QHash<QString, QString> &names);

/// The words told when `held` changed at another station: its subject, who
/// changed it (by name) and when, nothing saved, her entries kept; or, for
/// one entry held by its key (`byKey`) that is gone, that it was deleted.
/// `now` is the rows as they stand, with names (withNames).
QString changedText(const db::AsRead &held, const db::Recordset &now, bool byKey);

/// For the columns `held` holds that differ in `now`, what is stored now:
/// "Stored now:" and a line per changed row ("Allergy: PEANUTS"), rows
/// added and rows no longer stored; empty when nothing that she held
/// differs. The who/when columns are told in the words already.
QString storedNowText(const db::AsRead &held, const db::Recordset &now);

/// " (by <name>, <when>)" for the first row of `rows` as `stamped` records
/// it (its who/when columns), empty when it records neither.
QString stampText(const db::HeldRows &stamped, const db::Recordset &rows);

} // namespace ui
