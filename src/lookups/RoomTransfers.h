#pragma once

// The admitting office's room transfers that the station settles: read the
// one not yet confirmed nor revoked, and confirm or revoke it. The opening of
// a patient from the list and the workspace's own notice both settle it.

#include "platform/db/Recordset.h"
#include "platform/ui/WindowWork.h"

namespace db {
class Connection;
}

#include <QString>
#include <QVariant>

#include <optional>

namespace modStart {

/// The admitting office's room transfer of the admission that the station has
/// neither confirmed nor revoked: its Status, OldRoomID, NewRoomID and
/// TransNum; no row when there is none.
db::Recordset UnsettledRoomTransfer(const QString &idNum);

enum class TransferAction { Confirm = 1, Revoke = 2 };

/// The settlement's save: the patient list's opening, the workspace's notice
/// and the station's lists of notifications each send it for their window.
inline const ui::SharedSave kSettleRoomTransfer = ui::sharedSave(QStringLiteral("modStart.SettleRoomTransfer"));
/// The admitting office's transfer of the patient to the new room: the
/// discharge menu's move sends it as a save of its own, a confirmed
/// notification inside its confirmation.
inline const ui::SharedSave kAdmitRoomTransfer = ui::sharedSave(QStringLiteral("PATIENT_DATA..sp_Adm_RoomTransfer"));

/// A room transfer as the stations settle it: the admission, the room it
/// leaves and the room it enters, and the transfer's number.
struct RoomTransfer
{
    QString HospNum;
    QString IdNum;
    QString OldRoomID;
    QString NewRoomID;
    QVariant TransNum;
};

/// Confirms or revokes a transfer in the name of the nurse who signed it
/// (her employee code), as the window's `save` (kSettleRoomTransfer).
/// Answers false when the room entered has no bed left (RoomFull) or the
/// hospital's procedure refused it: the words, naming the room, have been
/// shown, nothing was written and the transfer still waits. Also false, with nothing written, when another station has
/// settled it since it was read: the nurse is told so (SettledAlready).
/// Raises any other database error.
[[nodiscard]] bool SettleRoomTransfer(const ui::WindowWork::Save &save, const RoomTransfer &transfer, TransferAction action,
                                      const QString &nurse);

/// When the transfer row `row` (its Status) is settled already, the words
/// that tell the nurse another station confirmed or revoked it.
std::optional<QString> SettledAlready(const db::Recordset &row);

/// Before a confirmation's save: when every bed of `roomEntered` is taken by
/// other admitted patients, the words that tell the nurse the transfer of
/// the admission `idNum` stays pending; else adds to `save` its re-check,
/// under the room's lock, that no patient took the beds read meanwhile.
std::optional<QString> RoomFullBeforeSave(db::Connection &connection, db::Batch &save, const QString &idNum,
                                          const QString &roomEntered);

/// The status of a notice of the admission `idNum` from `fromRoom` to
/// `toRoom` as SettledAlready reads it (the waiting row first).
db::Sql NoticeStatusQuestion(const QString &idNum, const QString &fromRoom, const QString &toRoom);
/// Adds to `save` the re-check that the notice still waits: one settled
/// since refuses it in SettledAlready's words.
void RefuseUnlessNoticeWaits(db::Batch &save, const QString &idNum, const QString &fromRoom, const QString &toRoom);

/// The key of a settling (its transfer's identifying values and what is
/// asked), for RunTransferSettling and SettledBefore.
QString TransferKey(const QStringList &transfer, TransferAction action);
/// Runs a settling's `save` of `batch` and tells its refusal once the
/// transaction has ended; answers whether it was kept. A settling of this
/// computer whose answer was lost, found settled as asked when she asks
/// again, is told as her own, not another station's.
bool RunTransferSettling(const ui::WindowWork::Save &settle, db::Connection &connection, const db::Batch &save,
                         const QString &key, TransferAction action);
/// SettledAlready's words, told as hers where RunTransferSettling lost the
/// answer of her own settling of `key`.
std::optional<QString> SettledBefore(const db::Recordset &row, const QString &key, TransferAction action);

/// Shows the words of SettledAlready or RoomFull, if any.
void TellTransferRefused(const std::optional<QString> &refusal);

/// Shows the words of a refusal raised by the hospital's procedure (the room
/// entered has no bed left) and answers true; any other error is raised again.
bool ToldRefusal(const std::exception &error);

/// Confirms or revokes the transfer read by UnsettledRoomTransfer in the
/// name of the nurse who signed it; answers as above.
[[nodiscard]] bool SettleRoomTransfer(const ui::WindowWork::Save &save, const QString &hospNum, const QString &idNum,
                                      const db::Recordset &transfer, TransferAction action, const QString &nurse);

} // namespace modStart
