/*
 * Builds the conditions that a save or a send of requests checks against the database as it stands
 * at that moment, and refreshes a patient's room before pricing. Each function returning one
 * db::Relied pairs the rows to read with either a fixed refusal, given when a row is found, or a
 * function that judges the rows and returns the refusal, or nullopt when the condition holds.
 * requestsRelied() gathers finalOrderNotSent() and notPending() into one list for a send.
 * withRoomOnFile() stands apart: it queries at once and returns a patient.
 */
#include "lookups/SaveRelies.h"

#include "lookups/LookupValues.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "platform/db/Connection.h"
#include "startup/modStartSettings.h"


#include <QSet>

namespace lookups {

namespace {

/// The words of the pick's check for the earliest of the pending requests
/// `rows` (RequestDate, or the check's Requestdate).
QString earliestPendingWords(db::Recordset rows)
{
    QDateTime earliest;
    QVariant first;
    for (; !rows.eof(); rows.moveNext()) {
        const QVariant at = rows.field(QStringLiteral("RequestDate"));
        const QDateTime when = toDateTime(at);
        // A null date never blocks a later one, and an invalid date gives way to the first valid
        // one; among valid dates the earlier wins. Rows of null, 10:00 and 08:00 end with 08:00.
        if (first.isNull() || (when.isValid() && (!earliest.isValid() || when < earliest))) {
            first = at;
            earliest = when;
        }
    }
    if (first.isNull())
        return QStringLiteral("The same exam had been requested and it is pending.");
    return QStringLiteral("The same exam had been requested at ") + dateText(first) + QStringLiteral(" and it is pending.");
}

} // namespace

// The refusal words are worked out here, when the condition is declared, not when the rows are
// later read.
db::Relied finalOrderNotSent(const PatientInWork &patient, const QString &orderRefusal)
{
    // "F": the final order sent to billing; "P": printed by billing.
    return db::Relied::ifFound(db::HeldRows{.subject = QStringLiteral("The patient's discharge order"),
                                        .table = QStringLiteral("STATION..tbNurseDischargeNotice"),
                                        .columns = {QStringLiteral("RecordStatus")},
                                        .where = QStringLiteral("IDNum = ? AND (RecordStatus = 'F' OR RecordStatus = 'P')"),
                                        .values = {patient.IdNum.trimmed()}},
                           modStart::DischargeRefusal(patient, orderRefusal));
}

db::Relied roomStill(const QString &idNum, const QString &pricedRoom,
                     const std::function<QString(const QString &onFile)> &words)
{
    // The function below captures the room and the words by copy, because it runs after this call
    // has returned, when the references may be gone.
    return db::Relied::limit(db::HeldRows{.subject = QStringLiteral("The patient's room"),
                                      .table = QStringLiteral("PATIENT_DATA..tbPatient"),
                                      .columns = {QStringLiteral("RoomID")},
                                      .where = QStringLiteral("IDNum = ?"),
                                      .values = {idNum.trimmed()}},
                         [pricedRoom, words](const db::Recordset &now) -> std::optional<QString> {
                             // No patient row is no refusal: it takes a room that differs to stop
                             // the save.
                             if (now.eof())
                                 return std::nullopt;
                             const QString onFile = now.text(QStringLiteral("RoomID"));
                             if (codeKey(onFile) == codeKey(pricedRoom))
                                 return std::nullopt;
                             return words(onFile.trimmed());
                         });
}

db::Relied creditLineHolds(const QString &idNum, const QStringList &amounts)
{
    return db::Relied::limit(modStart::CreditLineRows(idNum.trimmed()),
                         [amounts](const db::Recordset &now) -> std::optional<QString> {
                             // The balance is worked out afresh from the rows just read, but with
                             // the amounts copied when the condition was declared; amounts changed
                             // after that need a new condition.
                             const modStart::CreditLineCheck credit = modStart::CreditLineFrom(now, amounts);
                             if (credit.within)
                                 return std::nullopt;
                             return QStringLiteral("Credit amount not enough. Remaining credit balance is ")
                                    + numberText(credit.remaining) + u'.';
                         });
}

db::Relied notPending(const QString &idNum, const QString &itemId, const QString &department)
{
    // The requests the pick's check (STATION..Nurse_CheckExamStatus) finds:
    // the logbook's rows of the item still pending, the earliest named.
    return db::Relied::limit(db::HeldRows{.subject = QStringLiteral("The patient's pending requests"),
                                          .table = QStringLiteral("STATION..tbNurseLogBook"),
                                          .columns = {QStringLiteral("RequestDate")},
                                          .where = QStringLiteral("IDNum = ? AND ItemID = ? AND RevenueID = ? "
                                                                  "AND isnull(RecordStatus, '') = ''"),
                                          .values = {idNum.trimmed(), itemId.trimmed(), department.trimmed()}},
                             [](const db::Recordset &now) -> std::optional<QString> {
                                 // An empty result must be answered here: earliestPendingWords()
                                 // would word it as a pending request without a date.
                                 if (now.eof())
                                     return std::nullopt;
                                 return earliestPendingWords(now);
                             });
}

QList<db::Relied> requestsRelied(const PatientInWork &patient, const QList<RequestedItem> &items, bool afterFinalOrder)
{
    QList<db::Relied> relied;
    if (modStart::NoRequestingAfterFinalNotice && !afterFinalOrder)
        relied << finalOrderNotSent(patient, QStringLiteral("Final discharge order was already sent for ")
                                                 + patient.DisplayName() + u'.');
    QSet<QString> asked;
    for (const RequestedItem &requested : items) {
        if (requested.item.trimmed().isEmpty())
            continue;
        // An item entered twice is asked once.
        const QString key = codeKey(requested.department) + u'\t' + codeKey(requested.item);
        // The same item under two departments has two keys and is asked for both. The tab keeps
        // the codes apart: without it "1" with "23" and "12" with "3" would make one key.
        if (asked.contains(key))
            continue;
        asked.insert(key);
        relied << notPending(patient.IdNum, requested.item, requested.department);
    }
    return relied;
}

PatientInWork withRoomOnFile(const PatientInWork &patient)
{
    // The LEFT JOIN still returns the patient when his room has no row in tbCoRoom; the class is
    // then null.
    const db::Recordset rows = db::shared().query(
        QStringLiteral("SELECT p.RoomID, r.RoomClassID FROM PATIENT_DATA..tbPatient p "
                       "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID WHERE p.IDNum = ?"),
        {patient.IdNum.trimmed()});
    if (rows.eof())
        return patient;
    const QString room = rows.text(QStringLiteral("RoomID")).trimmed();
    // A blank room on file never replaces the known one, and an unchanged room leaves both class
    // fields as they were.
    if (room.isEmpty() || codeKey(room) == codeKey(patient.RoomID))
        return patient;
    PatientInWork moved = patient;
    const QString roomClass = rows.text(QStringLiteral("RoomClassID")).trimmed();
    moved.RoomID = room;
    const clsParameters &settings = modStart::Parameters();
    // Priced as patientValue() prices an HMO patient: at the HMO class, or
    // at the room's class marked "S".
    if (patient.RoomClassID.trimmed() == QLatin1String("H") && settings.EnableHMORate()) {
        // With HMORateByRoomClass() on, a room of class "P" gives the request class "PS"; with it
        // off the request class is "H". RoomClassID stays "H" either way, so a later call still
        // takes this branch.
        moved.RequestRoomClassID = settings.HMORateByRoomClass() ? roomClass + QStringLiteral("S") : QStringLiteral("H");
        moved.RoomClassID = QStringLiteral("H");
    } else {
        moved.RoomClassID = roomClass;
        moved.RequestRoomClassID = roomClass;
    }
    return moved;
}

} // namespace lookups
