#pragma once

#include "platform/db/Sql.h"

#include <QList>
#include <QString>

namespace db {

/// Whether `name` is a plain object name ("name", "DB..name",
/// "DB.dbo.name"): what the program pastes into a text as a name (a
/// procedure, a counter's table) is checked with it, so that no input can
/// ever reach the SQL.
bool isPlainName(const QString &name);

/// The text that calls a stored procedure by its full name with
/// `argumentCount` values: "EXEC name ?, ?". Raises DbError for a name that
/// is not a plain object name.
QString procedureCallText(const QString &fullName, int argumentCount);

/// What the server is told before a batch's statements: no row counts
/// between the results (the answer is the rows).
QString batchOptions();

/// The parts of one request of a batch as the one text the server gets:
/// each part begins with batchOptions(), which the server is told once.
Sql joinedRequest(const QList<Sql> &parts);

} // namespace db
