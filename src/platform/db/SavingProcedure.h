#pragma once

#include "platform/db/Connection.h"

namespace db {

/// Calls a procedure that writes more than one statement (a delete and an
/// insert, a row and its log) as a save of its own: inside a transaction,
/// or a save point of the caller's, committed when the call returns. The
/// hospital's server runs a procedure's statements one by one unless the
/// procedure opens a transaction itself, which the program cannot know; a
/// failure or a killed program then leaves nothing half-written. Runs as
/// every save does (runSave): once more when the server undid it as a
/// deadlock's victim outside a caller's transaction. Alone, the call is a
/// save of one batch, its BEGIN and COMMIT in its own round trip (SaveRun.h).
/// Answers the procedure's rows; raises DbError, having written nothing.
Recordset callSavingProcedure(Connection &connection, const QString &fullName, const QVariantList &args = {});

} // namespace db
