#pragma once

// The admitting office's room transfers that the station settles: read the
// one not yet confirmed nor revoked, and confirm or revoke it. The opening of
// a patient from the list and the workspace's own notice both settle it.

#include "platform/db/Recordset.h"

#include <QString>

namespace modStart {

/// The admitting office's room transfer of the admission that the station has
/// neither confirmed nor revoked: its Status, OldRoomID, NewRoomID and
/// TransNum; no row when there is none.
db::Recordset UnsettledRoomTransfer(const QString &idNum);

enum class TransferAction { Confirm = 1, Revoke = 2 };

/// Confirms or revokes the transfer read by UnsettledRoomTransfer in the
/// name of the validated nurse (ValidatedUserID).
void SettleRoomTransfer(const QString &hospNum, const QString &idNum, const db::Recordset &transfer,
                        TransferAction action);

} // namespace modStart
