#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/SqlTranslator.h"

#include <QList>
#include <QVariant>

namespace db {

/// How the server's driver hands back a value the stand-in keeps as text.
enum class DriverDate { None, DateTime, SmallDateTime, DateTime2, Date, Time };

/// From a column's declared type: datetime, smalldatetime, datetime2,
/// date, time (any letter case, SQLite's DATETIME too).
DriverDate driverDateOf(const char *declaration);

/// A stored value as the server's driver gives it: its date and time in
/// local time (as the driver builds it), at the server type's precision.
/// A text that is no date stays as it is: the stand-in shows what it holds.
QVariant asServerValue(const QVariant &stored, DriverDate kind);

/// Brings the stand-in's stored values of a result to what the server hands
/// back, column by column as `values` says (a date's text as a QDateTime or
/// QDate); columns past the list stay as stored.
void answerAsServer(Recordset &rows, const QList<ResultValue> &values);

} // namespace db
