#include "lookups/RoomTransfers.h"

#include "platform/db/Connection.h"
#include "startup/modStartDialogs.h"

namespace modStart {

namespace {

// The transfer number goes to the procedure as a number, as the admitting
// office's procedure expects it.
QVariant bareNumber(const QVariant &value)
{
    const QString text = value.toString().trimmed();
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    return isNumber ? QVariant(number) : QVariant(text);
}

} // namespace

db::Recordset UnsettledRoomTransfer(const QString &idNum)
{
    return db::shared().query(QStringLiteral("SELECT Isnull(RecordStatus,'') As Status,OriginalRoomID As OldRoomID,"
                                             "DestinationRoomID As NewRoomID,TransNum "
                                             "FROM PATIENT_DATA..tbRoom_Transfer_Communication "
                                             "WHERE IDNum = ? and Isnull(RecordStatus,'')=''"),
                              {idNum.trimmed()});
}

void SettleRoomTransfer(const RoomTransfer &transfer, TransferAction action, const QString &nurse)
{
    // A confirmation moves the patient and takes and frees beds: all of it
    // or none.
    db::Connection &connection = db::shared();
    db::Transaction transaction(connection);
    connection.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_NotificationForRoomTransfer"),
                             {transfer.HospNum, transfer.IdNum, nurse, transfer.OldRoomID.trimmed(),
                              transfer.NewRoomID.trimmed(), bareNumber(transfer.TransNum), int(action)});
    transaction.commit();
}

void SettleRoomTransfer(const QString &hospNum, const QString &idNum, const db::Recordset &transfer,
                        TransferAction action, const QString &nurse)
{
    SettleRoomTransfer(RoomTransfer{hospNum, idNum, transfer.text(QStringLiteral("OldRoomID")),
                                    transfer.text(QStringLiteral("NewRoomID")), transfer.field(QStringLiteral("TransNum"))},
                       action, nurse);
}

} // namespace modStart
