#include "station/RoomTransferNotices.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"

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

/// Inside a save of the ZORV lists: the words for a notice another station
/// settled since the list was read (none of its kind waits any longer), which
/// is not reported as this station's doing. Its rows are read under an update
/// lock held to the end of the transaction: a second station settling it at
/// the same moment reads them only once this one has settled it.
std::optional<QString> settledAlready(db::Connection &connection, const Notice &notice)
{
    const db::Recordset waiting = connection.query(
        QStringLiteral("SELECT Isnull(RecordStatus,'') As Status "
                       "FROM PATIENT_DATA..tbRoom_Transfer_Communication WITH (UPDLOCK, HOLDLOCK) "
                       "WHERE IDNum = ? AND OriginalRoomID = ? AND DestinationRoomID = ? "
                       "ORDER BY CASE WHEN Isnull(RecordStatus,'') = '' THEN 0 ELSE 1 END, TransNum DESC"),
        {notice.IdNum, notice.FromRoom, notice.ToRoom});
    return modStart::SettledAlready(waiting);
}

} // namespace

bool Confirm(const ui::WindowWork::Save &confirm, const ui::WindowWork::Save &settle, const Notice &notice,
             const QDateTime &transferTime, const QString &nurse)
{
    if (!atZorv())
        return modStart::SettleRoomTransfer(settle, notice.transfer(), modStart::TransferAction::Confirm, nurse);
    db::Connection &connection = db::shared();
    const QString &user = nurse;
    // Decided inside the transaction, told once it has ended.
    std::optional<QString> refusal;
    try {
        const bool confirmed = confirm.run(connection, [&](db::Transaction &save) {
            refusal = settledAlready(connection, notice);
            // A room entered with no bed left is refused before anything is
            // written: the patient stays and the notice keeps waiting.
            if (!refusal)
                refusal = modStart::RoomFull(connection, notice.IdNum, notice.ToRoom);
            if (refusal) {
                save.rollback();
                return false;
            }
            connection.callProcedure(QStringLiteral("STATION..sp_Nurse_Confirm_NotificationForRoomTransfer"),
                                     {notice.HospNum, notice.IdNum, user, notice.FromRoom, notice.ToRoom});
            // The admitting office's rate and flag are left to the transfer: the
            // station sends none.
            connection.callProcedure(modStart::kAdmitRoomTransfer.name(),
                                     {notice.IdNum, notice.ToRoom, transferTime, user, 0, QStringLiteral("0")});
            return true;
        });
        modStart::TellTransferRefused(refusal);
        return confirmed;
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
    db::Connection &connection = db::shared();
    // Decided inside the transaction, told once it has ended.
    std::optional<QString> refusal;
    const bool revoked = revoke.run(connection, [&](db::Transaction &save) {
        refusal = settledAlready(connection, notice);
        if (refusal) {
            save.rollback();
            return false;
        }
        connection.callProcedure(QStringLiteral("STATION..sp_Nurse_Revoke_NotificationForRoomTransfer"),
                                 {notice.HospNum, notice.IdNum, nurse, notice.FromRoom, notice.ToRoom});
        return true;
    });
    modStart::TellTransferRefused(refusal);
    return revoked;
}

} // namespace roomTransferNotices
