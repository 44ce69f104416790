#include "station/RoomTransferNotices.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/Batch.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"

#include <functional>

namespace roomTransferNotices {

modStart::RoomTransfer Notice::transfer() const
{
    return modStart::RoomTransfer{HospNum, IdNum, FromRoom, ToRoom, TransNum};
}

Notice processedNotice(const db::Recordset &rows, int row)
{
    const auto text = [&](int field) { return rows.value(row, field).toString().trimmed(); };
    Notice notice;
    notice.Patient = text(0);
    notice.HospNum = text(1);
    notice.IdNum = text(2);
    notice.FromRoom = text(4);
    notice.ToRoom = text(5);
    notice.FromStation = text(8);
    notice.ToStation = text(9);
    notice.TransNum = rows.value(row, 10);
    return notice;
}

Notice pendingNotice(const db::Recordset &rows, int row)
{
    const auto text = [&](const QString &field) { return rows.value(row, field).toString().trimmed(); };
    Notice notice;
    notice.Patient = text(QStringLiteral("Patient"));
    notice.HospNum = text(QStringLiteral("HospNum"));
    notice.IdNum = text(QStringLiteral("IdNum"));
    notice.FromRoom = text(QStringLiteral("From Room"));
    notice.ToRoom = text(QStringLiteral("To Room"));
    return notice;
}

void layOutGrid(ui::FlexGrid &grid, int columns)
{
    grid.Clear();
    grid.setRows(2);
    grid.setCols(columns);
    grid.setFormatString(QStringLiteral(" |<Patient Name               |<Hosp. No. |<Adm. No.  |<Request Date/Time  "
                                        "|<From Room#|<To Room#|<Room Rate"));
    const int widths[] = {1, 3000, 1000, 1000, 2000, 1000, 1000, 1000};
    for (int col = 0; col < columns; ++col)
        grid.setColWidth(col, col < 8 ? widths[col] : 1);
}

QDateTime LastRoomTransfer(const QString &idNum)
{
    const db::Recordset transfers = db::shared().query(
        QStringLiteral("select TransferDate from PATIENT_DATA..tbAdmRoomTransfer where idnum =? order by idnum,transferdate desc "),
        {idNum});
    return transfers.eof() ? QDateTime() : lookups::toDateTime(transfers.field(QStringLiteral("TransferDate")));
}

bool atZorv()
{
    return modStart::ClientName == QLatin1String("ZORV");
}

namespace {

/// The ZORV lists' settling of `notice`: a notice another station settled
/// since the list was read (none of its kind waits any longer) is told as
/// such, and not as this station's doing, before the save and again inside
/// it, where the notice's rows are read under the kit's update lock, so
/// that a second station settling it at the same moment reads them only
/// once this one has settled it.
bool settleAtZorv(const ui::WindowWork::Save &save, const Notice &notice, modStart::TransferAction action,
                  const std::function<std::optional<QString>(db::Connection &, db::Batch &)> &checks,
                  const std::function<void(db::Batch &)> &calls)
{
    db::Connection &connection = db::shared();
    const QString key = modStart::TransferKey({notice.IdNum.trimmed(), notice.FromRoom, notice.ToRoom}, action);
    std::optional<QString> refusal = modStart::SettledBefore(
        connection.query(modStart::NoticeStatusQuestion(notice.IdNum, notice.FromRoom, notice.ToRoom)), key, action);
    db::Batch batch(connection);
    if (!refusal) {
        modStart::RefuseUnlessNoticeWaits(batch, notice.IdNum, notice.FromRoom, notice.ToRoom);
        refusal = checks(connection, batch);
    }
    if (refusal) {
        modStart::TellTransferRefused(refusal);
        return false;
    }
    calls(batch);
    return modStart::RunTransferSettling(save, connection, batch, key, action);
}

} // namespace

bool Confirm(const ui::WindowWork::Save &confirm, const ui::WindowWork::Save &settle, const Notice &notice,
             const QDateTime &transferTime, const QString &nurse)
{
    if (!atZorv())
        return modStart::SettleRoomTransfer(settle, notice.transfer(), modStart::TransferAction::Confirm, nurse);
    try {
        return settleAtZorv(
            confirm, notice, modStart::TransferAction::Confirm,
            [&](db::Connection &connection, db::Batch &batch) {
                // A room entered with no bed left is refused before anything
                // is written: the patient stays and the notice keeps waiting.
                return modStart::RoomFullBeforeSave(connection, batch, notice.IdNum, notice.ToRoom);
            },
            [&](db::Batch &batch) {
                batch.call(QStringLiteral("STATION..sp_Nurse_Confirm_NotificationForRoomTransfer"),
                           {notice.HospNum, notice.IdNum, nurse, notice.FromRoom, notice.ToRoom});
                // The admitting office's rate and flag are left to the
                // transfer: the station sends none.
                batch.call(modStart::kAdmitRoomTransfer.name(),
                           {notice.IdNum, notice.ToRoom, transferTime, nurse, 0, QStringLiteral("0")});
            });
    } catch (const std::exception &error) {
        // The transaction is already rolled back.
        if (!modStart::ToldRefusal(error))
            throw;
        return false;
    }
}

bool Revoke(const ui::WindowWork::Save &revoke, const ui::WindowWork::Save &settle, const Notice &notice, bool zorvProcedure,
            const QString &nurse)
{
    if (!zorvProcedure)
        return modStart::SettleRoomTransfer(settle, notice.transfer(), modStart::TransferAction::Revoke, nurse);
    return settleAtZorv(
        revoke, notice, modStart::TransferAction::Revoke,
        [](db::Connection &, db::Batch &) { return std::optional<QString>(); },
        [&](db::Batch &batch) {
            batch.call(QStringLiteral("STATION..sp_Nurse_Revoke_NotificationForRoomTransfer"),
                       {notice.HospNum, notice.IdNum, nurse, notice.FromRoom, notice.ToRoom});
        });
}

} // namespace roomTransferNotices
