#pragma once

// The notifications of room transfer between two stations, as the station's
// two lists of them (frmProcessNotification, frmNotificationOfRoomTransfer)
// read and settle them. A list keeps its rows as loaded; what it confirms or
// revokes is the row the nurse chose, never a cell read back.

#include "lookups/RoomTransfers.h"
#include "platform/db/Recordset.h"
#include "platform/ui/WindowWork.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ui {
class FlexGrid;
}

namespace roomTransferNotices {

/// One notification: the patient, the admission, the rooms and stations left
/// and entered, and its number (the station's own list of pending
/// notifications carries no stations and no number).
struct Notice
{
    QString Patient;
    QString HospNum;
    QString IdNum;
    QString FromRoom;
    QString ToRoom;
    QString FromStation;
    QString ToStation;
    QVariant TransNum;

    modStart::RoomTransfer transfer() const;
};

/// Row `row` of STATION..sp_Nurse_Process_Pending_NotificationOfRoomTransfer,
/// read by position: patient, hospital number, admission number, request
/// date, room left, room entered, rate, (unused), station left, station
/// entered, number.
Notice processedNotice(const db::Recordset &rows, int row);
/// Row `row` of STATION..sp_Nurse_Get_Pending_NotificationOfRoomTransfer,
/// read by field name.
Notice pendingNotice(const db::Recordset &rows, int row);

/// The fields of the station's pending list, in the order of grid columns
/// 1 to 8.
inline const QStringList kPendingFields = {QStringLiteral("Patient"),   QStringLiteral("HospNum"),
                                           QStringLiteral("IdNum"),     QStringLiteral("Requestdate"),
                                           QStringLiteral("From Room"), QStringLiteral("To Room"),
                                           QStringLiteral("Room Rate"), QStringLiteral("WithMR")};

/// Clears the grid and lays it out for `columns` columns: the seven shown,
/// the rest hidden.
void layOutGrid(ui::FlexGrid &grid, int columns);

/// The admission's latest transfer recorded by the admitting office;
/// invalid when it has none.
QDateTime LastRoomTransfer(const QString &idNum);

/// The ZORV revocation's save: both lists of notifications send it.
inline const ui::SharedSave kRevoke = ui::sharedSave(QStringLiteral("RoomTransferNotices.Revoke"));

/// Confirms the notification in the name of the nurse who signed it, as the
/// window's `confirm` save at hospital ZORV, else as its `settle` save
/// (modStart::kSettleRoomTransfer). At hospital ZORV the confirmation also
/// moves the admission to the room entered at `transferTime`, in one
/// transaction with the confirmation: a failing move leaves the notification
/// pending, so the patient is never billed on the old room after a
/// confirmation. Answers false when the hospital refused
/// the confirmation (the room entered has no bed left): its words have been
/// shown and the notification still waits. Raises the database's error.
[[nodiscard]] bool Confirm(const ui::WindowWork::Save &confirm, const ui::WindowWork::Save &settle, const Notice &notice,
                           const QDateTime &transferTime, const QString &nurse);

/// Revokes the notification in the name of the nurse who signed it: through the
/// procedure of hospital ZORV (`zorvProcedure`, the window's `revoke` save,
/// kRevoke), else as the patient list settles the admitting office's
/// transfers (its `settle` save). Answers and raises as Confirm.
bool Revoke(const ui::WindowWork::Save &revoke, const ui::WindowWork::Save &settle, const Notice &notice, bool zorvProcedure,
            const QString &nurse);

/// Hospital ZORV records notifications and moves the patient on their
/// confirmation.
bool atZorv();

} // namespace roomTransferNotices
