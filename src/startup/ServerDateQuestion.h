#pragma once

// The server's clock asked in a caller's batch, with the other reads of a
// save: the question ReadServerDate asks, and the clock from its answer.

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"

#include <QDateTime>

namespace modStart {

/// ReadServerDate's question.
db::Sql ServerDateQuestion();
/// The clock from the question's answer; raises as GetServerDate when the
/// server gave none.
QDateTime ServerDateFrom(const db::Recordset &rows);

} // namespace modStart
