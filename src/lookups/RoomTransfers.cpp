#include "lookups/RoomTransfers.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Convert.h"
#include "platform/ui/MsgBox.h"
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

bool ToldSettledAlready(const db::Recordset &row)
{
    if (row.eof())
        return false;
    const QString status = row.text(QStringLiteral("Status")).trimmed().toUpper();
    if (status.isEmpty())
        return false;
    const QString done = status == QLatin1String("C")   ? QStringLiteral("confirmed")
                         : status == QLatin1String("R") ? QStringLiteral("revoked")
                                                        : QStringLiteral("settled");
    ui::MsgBox(QStringLiteral("This room transfer was already ") + done +
                   QStringLiteral(" at another station. Nothing was changed."),
               ui::vbInformation, ui::kNotification);
    return true;
}

bool ToldRefusal(const std::exception &error)
{
    // The procedure's refusal is the nurse's to read, not a fault for IT.
    const auto *refusal = dynamic_cast<const db::DbError *>(&error);
    if (!refusal || !refusal->raisedByProcedure())
        return false;
    ui::MsgBox(refusal->description(), ui::vbExclamation, ui::kNotification);
    return true;
}

bool ToldRoomFull(db::Connection &connection, const QString &idNum, const QString &roomEntered)
{
    // The beds are counted inside the confirmation's transaction with the
    // room and its patients held until it ends (on the stand-in its one
    // writer holds them), so a second station confirming into the same room
    // at the same moment counts after this one's move.
    const db::Recordset room = connection.query(
        QStringLiteral("SELECT r.Capacity, "
                       "(SELECT COUNT(*) FROM PATIENT_DATA..tbPatient o WITH (UPDLOCK, HOLDLOCK) "
                       "WHERE o.RoomID = r.RoomID AND o.DcrDate IS NULL) AS Taken, "
                       "(SELECT TOP 1 p.RoomID FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = ? AND p.DcrDate IS NULL) AS PatientRoom "
                       "FROM BUILD_FILE..tbCoRoom r WITH (UPDLOCK, HOLDLOCK) WHERE r.RoomID = ?"),
        {idNum.trimmed(), roomEntered.trimmed()});
    if (room.eof() || room.field(QStringLiteral("Capacity")).isNull())
        return false;
    const QString patientRoom = room.text(QStringLiteral("PatientRoom")).trimmed();
    // A patient already in the room takes no second bed there.
    if (patientRoom.compare(roomEntered.trimmed(), Qt::CaseInsensitive) == 0)
        return false;
    if (room.field(QStringLiteral("Capacity")).toInt() > room.field(QStringLiteral("Taken")).toInt())
        return false;
    ui::MsgBox(QStringLiteral("Room ") + roomEntered.trimmed() +
                   QStringLiteral(" has no vacant bed left. The room transfer was not confirmed: the patient stays in room ") +
                   patientRoom + QStringLiteral(" and the transfer stays pending.") + ui::kCrLf + ui::kCrLf +
                   QStringLiteral("Please call Admitting department."),
               ui::vbExclamation, ui::kNotification);
    return true;
}

bool SettleRoomTransfer(const RoomTransfer &transfer, TransferAction action, const QString &nurse)
{
    try {
        // A confirmation counts the beds of the room entered, moves the
        // patient and takes and frees beds: all of it or none, under one
        // write lock, so that two stations cannot both take the last bed.
        db::Connection &connection = db::shared();
        db::Transaction transaction(connection);
        // A transfer another station settled since the list was read is not
        // reported as this station's doing.
        if (ToldSettledAlready(connection.query(
                QStringLiteral("SELECT Isnull(RecordStatus,'') As Status "
                               "FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE TransNum = ? AND IDNum = ?"),
                {bareNumber(transfer.TransNum), transfer.IdNum})))
            return false;
        if (action == TransferAction::Confirm && ToldRoomFull(connection, transfer.IdNum, transfer.NewRoomID))
            return false;
        connection.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_NotificationForRoomTransfer"),
                                 {transfer.HospNum, transfer.IdNum, nurse, transfer.OldRoomID.trimmed(),
                                  transfer.NewRoomID.trimmed(), bareNumber(transfer.TransNum), int(action)});
        transaction.commit();
        return true;
    } catch (const db::DbError &error) {
        // The transaction is already rolled back.
        if (!ToldRefusal(error))
            throw;
        return false;
    }
}

bool SettleRoomTransfer(const QString &hospNum, const QString &idNum, const db::Recordset &transfer,
                        TransferAction action, const QString &nurse)
{
    return SettleRoomTransfer(RoomTransfer{hospNum, idNum, transfer.text(QStringLiteral("OldRoomID")),
                                           transfer.text(QStringLiteral("NewRoomID")),
                                           transfer.field(QStringLiteral("TransNum"))},
                              action, nurse);
}

} // namespace modStart
