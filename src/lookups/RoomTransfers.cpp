#include "lookups/RoomTransfers.h"

#include "lookups/LookupValues.h"
#include "lookups/RoomStatusStandIn.h"
#include "lookups/modStartPatientLookups.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveRun.h"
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

std::optional<QString> SettledAlready(const db::Recordset &row)
{
    if (row.eof())
        return std::nullopt;
    const QString status = row.text(QStringLiteral("Status")).trimmed().toUpper();
    if (status.isEmpty())
        return std::nullopt;
    const QString done = status == QLatin1String("C")   ? QStringLiteral("confirmed")
                         : status == QLatin1String("R") ? QStringLiteral("revoked")
                                                        : QStringLiteral("settled");
    return QStringLiteral("This room transfer was already ") + done + QStringLiteral(" at another station. Nothing was changed.");
}

void TellTransferRefused(const std::optional<QString> &refusal)
{
    if (refusal)
        ui::MsgBox(*refusal, refusal->startsWith(QLatin1String("Room ")) ? ui::vbExclamation : ui::vbInformation,
                   ui::kNotification);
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

std::optional<QString> RoomFull(db::Connection &connection, const QString &idNum, const QString &roomEntered)
{
    const QString roomId = roomEntered.trimmed();
    // The room's patients are counted first, under an update lock held to the
    // end of the confirmation's transaction (on the stand-in its one writer
    // holds them), so that a second station confirming into the same room at
    // the same moment reads the beds only after this one's move.
    const db::Recordset room = connection.query(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM PATIENT_DATA..tbPatient o WITH (UPDLOCK, HOLDLOCK) "
                       "WHERE o.RoomID = ? AND o.DcrDate IS NULL) AS Taken, "
                       "(SELECT TOP 1 p.RoomID FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = ? AND p.DcrDate IS NULL) AS PatientRoom"),
        {roomId, idNum.trimmed()});
    const QString patientRoom = room.eof() ? QString() : room.text(QStringLiteral("PatientRoom")).trimmed();
    // A patient already in the room takes no second bed there.
    if (patientRoom.compare(roomId, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    // The free beds as the room list of the room's station tells them: the
    // hospital's own reckoning of its beds.
    const QString station = GetRoomStation(roomId).trimmed();
    if (station.isEmpty())
        return std::nullopt;
    roomStatus::registerStandInProcedures();
    const db::Recordset rooms = connection.callProcedure(QStringLiteral("STATION..sp_Nurse_LoadRooms"), {station});
    // The list gives the room in its first column at ZORV and its second
    // elsewhere, the free beds three columns on.
    std::optional<double> freeBeds;
    for (int row = 0; row < rooms.recordCount() && !freeBeds; ++row) {
        for (const int roomColumn : {0, 1}) {
            if (rooms.fieldCount() > roomColumn + 3
                && rooms.value(row, roomColumn).toString().trimmed().compare(roomId, Qt::CaseInsensitive) == 0) {
                freeBeds = lookups::storedNumber(rooms.value(row, roomColumn + 3));
                break;
            }
        }
    }
    // A room the list does not give, or gives no number of beds for, is the
    // hospital's to settle: the confirmation goes on as its procedure takes it.
    if (!freeBeds || *freeBeds > 0)
        return std::nullopt;
    return QStringLiteral("Room ") + roomEntered.trimmed() +
           QStringLiteral(" has no vacant bed left. The room transfer was not confirmed: the patient stays in room ") +
           patientRoom + QStringLiteral(" and the transfer stays pending.") + ui::kCrLf + ui::kCrLf +
           QStringLiteral("Please call Admitting department.");
}

bool SettleRoomTransfer(const RoomTransfer &transfer, TransferAction action, const QString &nurse)
{
    try {
        // A confirmation counts the beds of the room entered, moves the
        // patient and takes and frees beds: all of it or none, under one
        // write lock, so that two stations cannot both take the last bed.
        db::Connection &connection = db::shared();
        // Decided inside the transaction, told once it has ended: a box
        // shown under the room's lock would hold every other station's save
        // for the nurse's click.
        std::optional<QString> refusal;
        const bool settled = db::runSave(connection, QStringLiteral("modStart.SettleRoomTransfer"), [&](db::Transaction &save) {
            // A transfer another station settled since the list was read is not
            // reported as this station's doing. Its row is read under an update
            // lock held to the end of the transaction: a second station settling
            // it at the same moment reads it only once this one has settled it.
            refusal = SettledAlready(connection.query(
                QStringLiteral("SELECT Isnull(RecordStatus,'') As Status "
                               "FROM PATIENT_DATA..tbRoom_Transfer_Communication WITH (UPDLOCK, HOLDLOCK) "
                               "WHERE TransNum = ? AND IDNum = ?"),
                {bareNumber(transfer.TransNum), transfer.IdNum}));
            if (!refusal && action == TransferAction::Confirm)
                refusal = RoomFull(connection, transfer.IdNum, transfer.NewRoomID);
            if (refusal) {
                save.rollback();
                return false;
            }
            connection.callProcedure(QStringLiteral("STATION..sp_Nurse_Update_NotificationForRoomTransfer"),
                                     {transfer.HospNum, transfer.IdNum, nurse, transfer.OldRoomID.trimmed(),
                                      transfer.NewRoomID.trimmed(), bareNumber(transfer.TransNum), int(action)});
            return true;
        });
        TellTransferRefused(refusal);
        return settled;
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
