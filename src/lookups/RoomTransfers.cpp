#include "lookups/RoomTransfers.h"

#include <QSet>

#include "lookups/LookupValues.h"
#include "lookups/RoomStatusStandIn.h"
#include "lookups/modStartPatientLookups.h"

#include "platform/db/AsRead.h"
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

namespace {

/// The words for a transfer row of `status` (trimmed, upper case) that is
/// settled already; none while it waits.
std::optional<QString> settledWords(const QString &status)
{
    if (status.isEmpty())
        return std::nullopt;
    const QString done = status == QLatin1String("C")   ? QStringLiteral("confirmed")
                         : status == QLatin1String("R") ? QStringLiteral("revoked")
                                                        : QStringLiteral("settled");
    return QStringLiteral("This room transfer was already ") + done + QStringLiteral(" at another station. Nothing was changed.");
}

} // namespace

namespace {

/// The transfers this computer settled whose answer was lost on its way
/// back (a COMMIT in doubt), by transfer and what was asked: found settled
/// so when she asks again, it was her own doing, not another station's.
QSet<QString> &settledInDoubt()
{
    static QSet<QString> transfers;
    return transfers;
}

/// `refusal` told as hers where it finds settled, as she asked, a transfer
/// whose settling this computer sent and whose answer was lost.
std::optional<QString> toldAsHers(const std::optional<QString> &refusal, const QString &key, TransferAction action)
{
    if (!refusal || !settledInDoubt().contains(key))
        return refusal;
    const bool confirm = action == TransferAction::Confirm;
    if (*refusal != *settledWords(confirm ? QStringLiteral("C") : QStringLiteral("R")))
        return refusal;
    settledInDoubt().remove(key);
    return QStringLiteral("Your earlier ") + (confirm ? QStringLiteral("confirmation") : QStringLiteral("revocation"))
           + QStringLiteral(" of this room transfer was saved; its answer was lost on the way back. Nothing more was changed.");
}

} // namespace

std::optional<QString> SettledAlready(const db::Recordset &row)
{
    if (row.eof())
        return std::nullopt;
    return settledWords(row.text(QStringLiteral("Status")).trimmed().toUpper());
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

namespace {

/// The room entered as a confirmation reckons it: the admitted patients in
/// it, the room the admission lies in now, the room's station and, from the
/// station's room list (the hospital's own reckoning of its beds), its free
/// beds; none when the list does not give the room or its beds.
struct RoomReckoning
{
    QString roomId;
    qint64 taken = 0;
    QString patientRoom;
    QString station;
    std::optional<double> freeBeds;
};

/// The admitted patients of the room and the admission's own room. Inside a
/// save the room's patients are counted under an update lock held to the end
/// of its transaction (on the stand-in its one writer holds them), so that a
/// second station confirming into the same room at the same moment reads
/// the beds only after this one's move.
db::Sql roomPatientsCount(const QString &roomId)
{
    return db::HeldRows{.subject = QStringLiteral("The room's patients"),
                        .table = QStringLiteral("PATIENT_DATA..tbPatient"),
                        .columns = {QStringLiteral("COUNT(*)")},
                        .where = QStringLiteral("o.RoomID = ? AND o.DcrDate IS NULL"),
                        .values = {roomId},
                        .alias = QStringLiteral("o")}
        .lockedRead();
}

db::Sql roomQuestion(const QString &roomId, const QString &idNum)
{
    const db::Sql taken = roomPatientsCount(roomId);
    db::Sql question(QStringLiteral("SELECT (") + taken.text() + QStringLiteral(") AS Taken, "), taken.values());
    question.add(QStringLiteral("(SELECT TOP 1 p.RoomID FROM PATIENT_DATA..tbPatient p WHERE p.IDNum = ? AND p.DcrDate IS NULL) "
                                "AS PatientRoom"),
                 {idNum.trimmed()});
    return question;
}

/// The room's free beds as the room list of its station gives them.
std::optional<double> freeBedsIn(const db::Recordset &rooms, const QString &roomId)
{
    // The list gives the room in its first column at ZORV and its second
    // elsewhere, the free beds three columns on; the first row that gives a
    // number counts.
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
    return freeBeds;
}

/// Completes `room` (its patients and the admission's room read) with the
/// beds its station's list gives, unless the admission lies in it already
/// or the room belongs to no station.
void readFreeBeds(db::Connection &connection, RoomReckoning &room)
{
    if (room.patientRoom.compare(room.roomId, Qt::CaseInsensitive) == 0 || room.station.isEmpty())
        return;
    roomStatus::registerStandInProcedures();
    room.freeBeds = freeBedsIn(connection.callProcedure(QStringLiteral("STATION..sp_Nurse_LoadRooms"), {room.station}),
                               room.roomId);
}

/// Whether the room as reckoned takes the admission: a patient already in
/// it takes no second bed there, and a room the list does not give, or
/// gives no number of beds for, is the hospital's to settle (the
/// confirmation goes on as its procedure takes it).
bool mayBeFull(const RoomReckoning &room)
{
    return room.freeBeds.has_value() && room.patientRoom.compare(room.roomId, Qt::CaseInsensitive) != 0
           && !room.station.isEmpty();
}

QString roomFullWords(const QString &roomEntered, const QString &patientRoom)
{
    return QStringLiteral("Room ") + roomEntered.trimmed() +
           QStringLiteral(" has no vacant bed left. The room transfer was not confirmed: the patient stays in room ") +
           patientRoom + QStringLiteral(" and the transfer stays pending.") + ui::kCrLf + ui::kCrLf +
           QStringLiteral("Please call Admitting department.");
}

/// The save's re-check of the beds: the beds free now are those read less
/// the patients moved in since; none left finds a row.
db::Sql noBedLeft(const RoomReckoning &room)
{
    const db::Sql taken = roomPatientsCount(room.roomId);
    db::Sql question(QStringLiteral("SELECT 1 AS NoBedLeft WHERE (") + taken.text() + QStringLiteral(") >= ?"), taken.values());
    question.add(QString(), {double(room.taken) + *room.freeBeds});
    return question;
}

std::optional<QString> fullRoom(const RoomReckoning &room, const QString &roomEntered)
{
    if (!mayBeFull(room) || *room.freeBeds > 0)
        return std::nullopt;
    return roomFullWords(roomEntered, room.patientRoom);
}

/// The transfer row as a save reads it, under an update lock held to the end
/// of its transaction: a second station settling it at the same moment
/// reads it only once this one has settled it.
db::Sql transferStatusQuestion(const QVariant &transNum, const QString &idNum, const QString &condition = QString())
{
    return db::HeldRows{.subject = QStringLiteral("The room transfer"),
                        .table = QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"),
                        .columns = {QStringLiteral("Isnull(RecordStatus,'') As Status")},
                        .where = QStringLiteral("TransNum = ? AND IDNum = ?") + condition,
                        .values = {transNum, idNum}}
        .lockedRead();
}

/// The save's re-check that the transfer still waits: a transfer another
/// station settled since it was read is refused in the words SettledAlready
/// gives its status, nothing written.
void refuseUnlessWaiting(db::Batch &save, const QVariant &transNum, const QString &idNum)
{
    const QString status = QStringLiteral(" AND upper(ltrim(rtrim(Isnull(RecordStatus,''))))");
    save.refuseIfFound(transferStatusQuestion(transNum, idNum, status + QStringLiteral(" = 'C'")), *settledWords(QStringLiteral("C")))
        .refuseIfFound(transferStatusQuestion(transNum, idNum, status + QStringLiteral(" = 'R'")), *settledWords(QStringLiteral("R")))
        .refuseIfFound(transferStatusQuestion(transNum, idNum, status + QStringLiteral(" NOT IN ('', 'C', 'R')")),
                       *settledWords(QStringLiteral("S")));
}

} // namespace

std::optional<QString> RoomFullBeforeSave(db::Connection &connection, db::Batch &save, const QString &idNum,
                                          const QString &roomEntered)
{
    RoomReckoning room;
    room.roomId = roomEntered.trimmed();
    const db::Recordset read = connection.query(roomQuestion(room.roomId, idNum));
    room.taken = read.eof() ? 0 : read.field(QStringLiteral("Taken")).toLongLong();
    room.patientRoom = read.eof() ? QString() : read.text(QStringLiteral("PatientRoom")).trimmed();
    // A patient already in the room takes no second bed there.
    if (room.patientRoom.compare(room.roomId, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    room.station = GetRoomStation(room.roomId).trimmed();
    readFreeBeds(connection, room);
    if (std::optional<QString> full = fullRoom(room, roomEntered))
        return full;
    if (mayBeFull(room))
        save.refuseIfFound(noBedLeft(room), roomFullWords(roomEntered, room.patientRoom));
    return std::nullopt;
}

db::Sql NoticeStatusQuestion(const QString &idNum, const QString &fromRoom, const QString &toRoom)
{
    // The waiting row first: a notice sent again after one was settled still
    // waits.
    db::Sql question = db::HeldRows{.subject = QStringLiteral("The room transfer"),
                                    .table = QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"),
                                    .columns = {QStringLiteral("Isnull(RecordStatus,'') As Status")},
                                    .where = QStringLiteral("IDNum = ? AND OriginalRoomID = ? AND DestinationRoomID = ?"),
                                    .values = {idNum, fromRoom, toRoom}}
                           .lockedRead();
    question.add(QStringLiteral(" ORDER BY CASE WHEN Isnull(RecordStatus,'') = '' THEN 0 ELSE 1 END, TransNum DESC"));
    return question;
}

void RefuseUnlessNoticeWaits(db::Batch &save, const QString &idNum, const QString &fromRoom, const QString &toRoom)
{
    // Settled: no row of the notice waits, and the latest settled one says
    // how.
    const QString rows = QStringLiteral("FROM PATIENT_DATA..tbRoom_Transfer_Communication "
                                        "WHERE IDNum = ? AND OriginalRoomID = ? AND DestinationRoomID = ?");
    const db::Sql waiting = db::HeldRows{.subject = QStringLiteral("The room transfer"),
                                         .table = QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication"),
                                         .columns = {QStringLiteral("1")},
                                         .where = QStringLiteral("IDNum = ? AND OriginalRoomID = ? AND DestinationRoomID = ? "
                                                                 "AND Isnull(RecordStatus,'') = ''"),
                                         .values = {idNum, fromRoom, toRoom}}
                                .lockedRead();
    for (const QString &status : {QStringLiteral("C"), QStringLiteral("R")}) {
        db::Sql settled(QStringLiteral("SELECT 1 AS Settled WHERE NOT EXISTS (") + waiting.text()
                            + QStringLiteral(") AND (SELECT TOP 1 upper(ltrim(rtrim(Isnull(RecordStatus,'')))) ") + rows
                            + QStringLiteral(" ORDER BY TransNum DESC) = ?"),
                        waiting.values());
        settled.add(QString(), {idNum, fromRoom, toRoom, status});
        save.refuseIfFound(settled, *settledWords(status));
    }
}

QString TransferKey(const QStringList &transfer, TransferAction action)
{
    return transfer.join(u'|') + u'|' + QString::number(int(action));
}

bool RunTransferSettling(const ui::WindowWork::Save &settle, db::Connection &connection, const db::Batch &save,
                         const QString &key, TransferAction action)
{
    db::SaveAnswer answer;
    try {
        answer = settle.run(connection, save);
    } catch (const db::DbError &error) {
        if (error.fault() == db::DbError::Fault::CommitInDoubt)
            settledInDoubt().insert(key);
        throw;
    }
    settledInDoubt().remove(key);
    // Told once the transaction has ended: a box shown under the room's
    // lock would hold every other station's save for the nurse's click.
    TellTransferRefused(toldAsHers(answer.refusal, key, action));
    return !answer.refusal;
}

std::optional<QString> SettledBefore(const db::Recordset &row, const QString &key, TransferAction action)
{
    return toldAsHers(SettledAlready(row), key, action);
}

bool SettleRoomTransfer(const ui::WindowWork::Save &settle, const RoomTransfer &transfer, TransferAction action,
                        const QString &nurse)
{
    try {
        // A confirmation counts the beds of the room entered, moves the
        // patient and takes and frees beds: all of it or none, under one
        // write lock, so that two stations cannot both take the last bed.
        db::Connection &connection = db::shared();
        const QVariant transNum = bareNumber(transfer.TransNum);
        const QString key = TransferKey({transNum.toString(), transfer.IdNum.trimmed()}, action);
        // What the save depends on is read before it, in one trip (the room's
        // list, which needs the room's station, in a second): a transfer
        // already settled, or a room with no bed left, is told with nothing
        // written. The save itself is one trip that asks again, under its
        // locks, that the transfer still waits and the room still has the
        // beds read: a change made in between refuses it in the same words.
        db::Batch save(connection);
        if (action == TransferAction::Confirm) {
            RoomReckoning room;
            room.roomId = transfer.NewRoomID.trimmed();
            const QList<db::Recordset> read =
                db::Batch(connection)
                    .add(transferStatusQuestion(transNum, transfer.IdNum))
                    .add(roomQuestion(room.roomId, transfer.IdNum))
                    .add(RoomStationQuestion(room.roomId))
                    .answerEach({"room transfer's reads", "questions", QStringLiteral("PATIENT_DATA..tbRoom_Transfer_Communication")});
            std::optional<QString> refusal = toldAsHers(SettledAlready(read[0]), key, action);
            if (!refusal) {
                room.taken = read[1].eof() ? 0 : read[1].field(QStringLiteral("Taken")).toLongLong();
                room.patientRoom = read[1].eof() ? QString() : read[1].text(QStringLiteral("PatientRoom")).trimmed();
                room.station = read[2].eof() ? QString() : read[2].text(QStringLiteral("StationID")).trimmed();
                readFreeBeds(connection, room);
                refusal = fullRoom(room, transfer.NewRoomID);
            }
            if (refusal) {
                TellTransferRefused(refusal);
                return false;
            }
            refuseUnlessWaiting(save, transNum, transfer.IdNum);
            // The beds free now are those read less the patients moved in
            // since: none left refuses as a full room does.
            if (mayBeFull(room))
                save.refuseIfFound(noBedLeft(room), roomFullWords(transfer.NewRoomID, room.patientRoom));
        } else {
            refuseUnlessWaiting(save, transNum, transfer.IdNum);
        }
        save.call(QStringLiteral("STATION..sp_Nurse_Update_NotificationForRoomTransfer"),
                  {transfer.HospNum, transfer.IdNum, nurse, transfer.OldRoomID.trimmed(), transfer.NewRoomID.trimmed(), transNum,
                   int(action)});
        // Told once the transaction has ended: a box shown under the room's
        // lock would hold every other station's save for the nurse's click.
        return RunTransferSettling(settle, connection, save, key, action);
    } catch (const db::DbError &error) {
        // The transaction is already rolled back.
        if (!ToldRefusal(error))
            throw;
        return false;
    }
}

bool SettleRoomTransfer(const ui::WindowWork::Save &settle, const QString &hospNum, const QString &idNum,
                        const db::Recordset &transfer, TransferAction action, const QString &nurse)
{
    return SettleRoomTransfer(settle, RoomTransfer{hospNum, idNum, transfer.text(QStringLiteral("OldRoomID")),
                                           transfer.text(QStringLiteral("NewRoomID")),
                                           transfer.field(QStringLiteral("TransNum"))},
                              action, nurse);
}

} // namespace modStart
