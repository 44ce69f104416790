#pragma once

// The shape most shared lookups have: run one statement or procedure, read
// its first row, and, when that fails, report through the common error
// handler (ShowError, with an empty source and user) and answer the default.

#include "platform/db/Connection.h"

#include <QString>
#include <QVariantList>

namespace lookups {

/// True when the statement gives a row; a failure is reported and answers
/// false.
bool hasRowOrReported(const db::Sql &sql);

/// True when the stored procedure gives a row; a failure is reported and
/// answers false.
bool procedureHasRowOrReported(const QString &procedure, const QVariantList &arguments);

/// A text column of the statement's first row (null reads as empty; empty
/// without a row); a failure is reported and answers empty text.
QString textOrReported(const db::Sql &sql, const QString &column);

} // namespace lookups
