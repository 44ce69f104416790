#pragma once

// What both the discharge order and the room transfer ask of the database
// before a patient leaves a room.

#include <QString>

namespace discharge {

/// True while an oxygen tank opened for the admission is still open. Raises
/// db::DbError when it cannot be read.
bool HasOpenOxygenTank(const QString &idNum);
/// The refusal an open oxygen tank gives, on the order as on a transfer.
QString OpenOxygenTankMessage();

/// True while a request of the admission waits for its department (the
/// departments' own logbook, not a grid that may be stale). Raises
/// db::DbError when it cannot be read.
bool HasPendingRequests(const QString &idNum);

} // namespace discharge
