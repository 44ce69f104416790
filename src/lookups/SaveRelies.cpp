#include "lookups/SaveRelies.h"

#include "lookups/LookupValues.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartSettings.h"

#include <stdexcept>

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

Relied Relied::unlessFound(db::HeldRows rows, QString words, int icon)
{
    return Relied{Kind::UnlessFound, std::move(rows), std::move(words), icon, {}};
}

Relied Relied::ifFound(db::HeldRows rows, QString words, int icon)
{
    return Relied{Kind::IfFound, std::move(rows), std::move(words), icon, {}};
}

Relied Relied::limit(db::HeldRows rows, std::function<std::optional<QString>(const db::Recordset &now)> crossed,
                     int icon)
{
    return Relied{Kind::Limit, std::move(rows), {}, icon, std::move(crossed)};
}

qsizetype askRelied(db::Batch &reads, const QList<Relied> &relied)
{
    const qsizetype first = reads.size();
    for (const Relied &condition : relied)
        reads.add(condition.rows.question());
    return first;
}

std::optional<ReliedRefused> reliedRefusal(const QList<Relied> &relied, const QList<db::Recordset> &answers)
{
    for (qsizetype i = 0; i < relied.size(); ++i) {
        const Relied &condition = relied[i];
        const db::Recordset &now = answers.at(i);
        switch (condition.kind) {
        case Relied::Kind::UnlessFound:
            if (now.eof())
                return ReliedRefused{condition.words, condition.icon};
            break;
        case Relied::Kind::IfFound:
            if (!now.eof())
                return ReliedRefused{condition.crossed ? condition.crossed(now).value_or(condition.words) : condition.words,
                                     condition.icon};
            break;
        case Relied::Kind::Limit:
            if (std::optional<QString> words = condition.crossed(now))
                return ReliedRefused{std::move(*words), condition.icon};
            break;
        }
    }
    return std::nullopt;
}

db::Batch withReliedChecks(db::Connection &connection, const db::Batch &writes, const QList<Relied> &relied)
{
    db::Batch checked(connection);
    for (const Relied &condition : relied)
        refuseInBatch(checked, condition);
    checked.append(writes);
    return checked;
}

std::optional<ReliedRefused> refusedInBatch(const QList<Relied> &relied, const std::optional<QString> &words)
{
    if (!words)
        return std::nullopt;
    for (const Relied &condition : relied) {
        if (condition.kind != Relied::Kind::Limit && condition.words == *words)
            return ReliedRefused{condition.wordsNow ? condition.wordsNow() : condition.words, condition.icon};
    }
    return std::nullopt;
}

void askRelied(db::Connection &connection, const QList<Relied> &relied)
{
    if (relied.isEmpty())
        return;
    db::Batch reads(connection);
    askRelied(reads, relied);
    const QList<db::Recordset> answers =
        reads.answerEach({"conditions of the save", "conditions", relied.first().rows.table});
    if (std::optional<ReliedRefused> refused = reliedRefusal(relied, answers))
        throw std::move(*refused);
}

void refuseInBatch(db::Batch &batch, const Relied &condition)
{
    // A limit is judged by the program on the rows as they stand: it has
    // no words the server could refuse in.
    if (condition.kind == Relied::Kind::Limit)
        throw std::logic_error("A limit a save relies on is asked with askRelied(), not as a check of its batch.");
    if (condition.kind == Relied::Kind::IfFound)
        batch.refuseIfFound(condition.rows.question(), condition.words);
    else
        batch.refuseUnlessFound(condition.rows.question(), condition.words);
}

void tellRelied(const ReliedRefused &refused)
{
    ui::MsgBox(refused.words, refused.icon, ui::kNotification);
}

Relied finalOrderNotSent(const PatientInWork &patient, const QString &orderRefusal)
{
    // "F": the final order sent to billing; "P": printed by billing.
    return Relied::ifFound(db::HeldRows{.subject = QStringLiteral("The patient's discharge order"),
                                        .table = QStringLiteral("STATION..tbNurseDischargeNotice"),
                                        .columns = {QStringLiteral("RecordStatus")},
                                        .where = QStringLiteral("IDNum = ? AND (RecordStatus = 'F' OR RecordStatus = 'P')"),
                                        .values = {patient.IdNum.trimmed()}},
                           modStart::DischargeRefusal(patient, orderRefusal), ui::vbCritical);
}

Relied roomStill(const QString &idNum, const QString &pricedRoom,
                 const std::function<QString(const QString &onFile)> &words)
{
    return Relied::limit(db::HeldRows{.subject = QStringLiteral("The patient's room"),
                                      .table = QStringLiteral("PATIENT_DATA..tbPatient"),
                                      .columns = {QStringLiteral("RoomID")},
                                      .where = QStringLiteral("IDNum = ?"),
                                      .values = {idNum.trimmed()}},
                         [pricedRoom, words](const db::Recordset &now) -> std::optional<QString> {
                             if (now.eof())
                                 return std::nullopt;
                             const QString onFile = now.text(QStringLiteral("RoomID"));
                             if (codeKey(onFile) == codeKey(pricedRoom))
                                 return std::nullopt;
                             return words(onFile.trimmed());
                         },
                         ui::vbInformation);
}

Relied creditLineHolds(const QString &idNum, const QStringList &amounts)
{
    return Relied::limit(modStart::CreditLineRows(idNum.trimmed()),
                         [amounts](const db::Recordset &now) -> std::optional<QString> {
                             const modStart::CreditLineCheck credit = modStart::CreditLineFrom(now, amounts);
                             if (credit.within)
                                 return std::nullopt;
                             return QStringLiteral("Credit amount not enough. Remaining credit balance is ")
                                    + numberText(credit.remaining) + u'.';
                         },
                         ui::vbInformation);
}

Relied notPending(const QString &idNum, const QString &itemId, const QString &department)
{
    const QString id = idNum.trimmed();
    const QString item = itemId.trimmed();
    const QString revenue = department.trimmed();
    const QString pendingWords = QStringLiteral("The same exam had been requested and it is pending.");
    // The requests the pick's check (STATION..Nurse_CheckExamStatus) finds:
    // the logbook's rows of the item still pending.
    Relied pending = Relied::ifFound(db::HeldRows{.subject = QStringLiteral("The patient's pending requests"),
                                                  .table = QStringLiteral("STATION..tbNurseLogBook"),
                                                  .columns = {QStringLiteral("RequestDate")},
                                                  .where = QStringLiteral("IDNum = ? AND ItemID = ? AND RevenueID = ? "
                                                                          "AND isnull(RecordStatus, '') = ''"),
                                                  .values = {id, item, revenue}},
                                     // Told afresh: each item's check is known by its own words.
                                     pendingWords + QStringLiteral(" (%1 %2)").arg(revenue, item), ui::vbInformation);
    pending.crossed = [](db::Recordset now) -> std::optional<QString> { return earliestPendingWords(now); };
    pending.wordsNow = [id, item, revenue] {
        return earliestPendingWords(db::shared().callProcedure(QStringLiteral("STATION..Nurse_CheckExamStatus"),
                                                                {id, item, revenue}));
    };
    return pending;
}

QList<Relied> requestsRelied(const PatientInWork &patient, const QList<RequestedItem> &items, bool afterFinalOrder)
{
    QList<Relied> relied;
    if (modStart::NoRequestingAfterFinalNotice && !afterFinalOrder)
        relied << finalOrderNotSent(patient, QStringLiteral("Final discharge order was already sent for ")
                                                 + patient.DisplayName() + u'.');
    QSet<QString> asked;
    for (const RequestedItem &requested : items) {
        if (requested.item.trimmed().isEmpty())
            continue;
        // An item entered twice is asked once.
        const QString key = codeKey(requested.department) + u'\t' + codeKey(requested.item);
        if (asked.contains(key))
            continue;
        asked.insert(key);
        relied << notPending(patient.IdNum, requested.item, requested.department);
    }
    return relied;
}

PatientInWork withRoomOnFile(const PatientInWork &patient)
{
    const db::Recordset rows = db::shared().query(
        QStringLiteral("SELECT p.RoomID, r.RoomClassID FROM PATIENT_DATA..tbPatient p "
                       "LEFT JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID WHERE p.IDNum = ?"),
        {patient.IdNum.trimmed()});
    if (rows.eof())
        return patient;
    const QString room = rows.text(QStringLiteral("RoomID")).trimmed();
    if (room.isEmpty() || codeKey(room) == codeKey(patient.RoomID))
        return patient;
    PatientInWork moved = patient;
    const QString roomClass = rows.text(QStringLiteral("RoomClassID")).trimmed();
    moved.RoomID = room;
    const clsParameters &settings = modStart::Parameters();
    // Priced as patientValue() prices an HMO patient: at the HMO class, or
    // at the room's class marked "S".
    if (patient.RoomClassID.trimmed() == QLatin1String("H") && settings.EnableHMORate()) {
        moved.RequestRoomClassID = settings.HMORateByRoomClass() ? roomClass + QStringLiteral("S") : QStringLiteral("H");
        moved.RoomClassID = QStringLiteral("H");
    } else {
        moved.RoomClassID = roomClass;
        moved.RequestRoomClassID = roomClass;
    }
    return moved;
}

} // namespace lookups
