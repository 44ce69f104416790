#pragma once

// What a save of a charge or a request relies on besides its own rows: the
// patient's state (no final discharge order sent, the room the lines were
// priced at) and its limits (the credit line, no same request pending). A
// ward has several computers: each of these may change between the check the
// nurse met before her signature and the save's COMMIT. The save asks them
// again at the head of its transaction, under the rows' update lock held to
// its end, and a condition no longer met refuses it with nothing written.
//
// Each condition is declared once, by the rows it stands on (db::HeldRows:
// the kit writes their question and lock) and the words she is told; the
// save hands the list to askRelied() as the first thing inside its
// transaction, and the click tells the refusal once the transaction is over
// (no box is shown while it holds the server's locks).

#include "platform/db/AsRead.h"
#include "platform/db/Batch.h"
#include "platform/db/Recordset.h"
#include "startup/PatientInWork.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

namespace lookups {

/// One condition a save relies on.
struct Relied
{
    enum class Kind { UnlessFound, IfFound, Limit };
    Kind kind = Kind::IfFound;
    db::HeldRows rows;
    /// The refusal's words (UnlessFound, IfFound).
    QString words;
    /// The refusal's icon (ui::vbCritical, ui::vbInformation).
    int icon = 0;
    /// A limit's judge: the rows as they stand under the lock; the refusal's
    /// words, naming the number as it stands now, or nothing. For a found
    /// condition, where given: its words from the rows found.
    std::function<std::optional<QString>(const db::Recordset &now)> crossed;
    /// A found condition's words read again once its save's batch was
    /// refused in `words` (refusedInBatch()): a batch's refusal is fixed
    /// text, and the words name what was found.
    std::function<QString()> wordsNow;

    /// Refused unless the rows exist.
    static Relied unlessFound(db::HeldRows rows, QString words, int icon);
    /// Refused when the rows exist.
    static Relied ifFound(db::HeldRows rows, QString words, int icon);
    /// Refused in the judge's words.
    static Relied limit(db::HeldRows rows, std::function<std::optional<QString>(const db::Recordset &now)> crossed,
                        int icon);
};

/// Raised inside a save's transaction by askRelied(): it ends the
/// transaction, nothing written. Not a std::exception: no handler's error
/// catch takes it for a fault of the database.
struct ReliedRefused
{
    QString words;
    int icon = 0;
};

/// Asks every condition of `relied` in one trip, inside the caller's
/// transaction, each read under its rows' update lock; raises ReliedRefused
/// for the first one no longer met, in order. Nothing when `relied` is
/// empty.
void askRelied(db::Connection &connection, const QList<Relied> &relied);

/// askRelied() in a caller's batch of the save's first reads: adds the
/// conditions' questions, in order, and answers where the first one's answer
/// stands among the batch's answers.
qsizetype askRelied(db::Batch &reads, const QList<Relied> &relied);
/// The first condition no longer met, judged from the answers of the
/// questions askRelied() added (`answers` from the first of them on).
std::optional<ReliedRefused> reliedRefusal(const QList<Relied> &relied, const QList<db::Recordset> &answers);

/// A found or not-found condition added to a save's batch as its check
/// (db::Batch::refuseIfFound/refuseUnlessFound): the server refuses the
/// batch in the condition's words before the statements after it.
void refuseInBatch(db::Batch &batch, const Relied &condition);

/// Every condition of `relied` added at the head of `writes`, as its
/// checks, in one batch (a save that is one batch stays one trip): only
/// found and not-found conditions.
db::Batch withReliedChecks(db::Connection &connection, const db::Batch &writes, const QList<Relied> &relied);
/// The refusal of a batch refused in `words` by one of the checks
/// withReliedChecks() added (its words named afresh where it words them
/// from what it found); nothing when none of them refused.
std::optional<ReliedRefused> refusedInBatch(const QList<Relied> &relied, const std::optional<QString> &words);

/// Tells the nurse a refusal raised by askRelied(), once its transaction
/// is over ("Notification").
void tellRelied(const ReliedRefused &refused);

/// The final discharge order of the patient not sent to billing (nor
/// printed by billing): `orderRefusal` the words of the window's own check
/// (modStart::DischargeRefusal names the discharge once he is discharged).
Relied finalOrderNotSent(const PatientInWork &patient, const QString &orderRefusal);

/// The patient's room on file still `pricedRoom` (compared as the server
/// compares a stored code); `words` the refusal, given the room on file.
Relied roomStill(const QString &idNum, const QString &pricedRoom,
                 const std::function<QString(const QString &onFile)> &words);

/// The admission's credit line still holds `amounts` on top of the current
/// bill and the pending requests as they stand now (the hospital's
/// CheckCredLim), in the words of the check before the signature.
Relied creditLineHolds(const QString &idNum, const QStringList &amounts);

/// No request of the same item of the same department still pending for
/// the admission ("The same exam had been requested at ... and it is
/// pending."), as the pick's check refuses it.
Relied notPending(const QString &idNum, const QString &itemId, const QString &department);

/// One item a request sends, by its department (the revenue code).
struct RequestedItem
{
    QString item;
    QString department;
};

/// What every send of requests relies on: the final discharge order not
/// sent, where the hospital refuses requests after it
/// (NoRequestingAfterFinalNotice; the window's words "Final discharge order
/// was already sent for <name>."), and none of `items` still pending.
/// `afterFinalOrder`: the requests go after the final order too (the
/// take-home medicines of a patient going home).
QList<Relied> requestsRelied(const PatientInWork &patient, const QList<RequestedItem> &items,
                             bool afterFinalOrder = false);

/// The patient as the window that opens on him prices him: at the room on
/// file now (and its rate class, an HMO patient's as patientValue() makes
/// it), where another computer moved him since the workspace read him. One
/// round trip; `patient` itself when the room is the same.
PatientInWork withRoomOnFile(const PatientInWork &patient);

} // namespace lookups
