#pragma once

// What a save of a charge or a request relies on besides its own rows: the
// patient's state (no final discharge order sent, the room the lines were
// priced at) and its limits (the credit line, no same request pending). A
// ward has several computers: each of these may change between the check the
// nurse met before her signature and the save's COMMIT. Each window declares
// them once beside its save (ui::WindowWork::relyOn), from these, and the kit
// asks them at the head of the save, under the rows' lock.

#include "platform/db/Relied.h"
#include "startup/PatientInWork.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace lookups {

/// The final discharge order of the patient not sent to billing (nor
/// printed by billing): `orderRefusal` the words of the window's own check
/// (modStart::DischargeRefusal names the discharge once he is discharged).
db::Relied finalOrderNotSent(const PatientInWork &patient, const QString &orderRefusal);

/// The patient's room on file still `pricedRoom` (compared as the server
/// compares a stored code); `words` the refusal, given the room on file.
db::Relied roomStill(const QString &idNum, const QString &pricedRoom,
                     const std::function<QString(const QString &onFile)> &words);

/// The admission's credit line still holds `amounts` on top of the current
/// bill and the pending requests as they stand now (the hospital's
/// CheckCredLim), in the words of the check before the signature.
db::Relied creditLineHolds(const QString &idNum, const QStringList &amounts);

/// No request of the same item of the same department still pending for
/// the admission ("The same exam had been requested at ... and it is
/// pending."), as the pick's check refuses it.
db::Relied notPending(const QString &idNum, const QString &itemId, const QString &department);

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
QList<db::Relied> requestsRelied(const PatientInWork &patient, const QList<RequestedItem> &items,
                                 bool afterFinalOrder = false);

/// The patient as the window that opens on him prices him: at the room on
/// file now (and its rate class, an HMO patient's as patientValue() makes
/// it), where another computer moved him since the workspace read him. One
/// round trip; `patient` itself when the room is the same.
PatientInWork withRoomOnFile(const PatientInWork &patient);

} // namespace lookups
