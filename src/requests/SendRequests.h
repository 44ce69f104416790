#pragma once

// Sending a batch of orders: every order in one transaction (logbook entry,
// laboratory list, bypass log for an order a supervisor let in, the
// departments' direct charging), and after the commit the laboratory request
// form and, where asked, the pending-request list. Request and reference
// numbers are always the database's. The checks before it (the patient's
// state, the requesting doctor, the nurse's re-validation) are the request
// tab's; the send is given the patient and the batch and needs no window
// (the one it is sent from may be named, to be marked after a send in doubt).

#include "lookups/SaveRelies.h"
#include "platform/db/Recordset.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"
#include "startup/ServerDateQuestion.h"
#include "startup/modUserChecks.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class OrderBatch;
class QWidget;
struct DoctorFound;

namespace requestSend {

/// The server's clock read with the send's checks (modStart::ServerClock).
using ServerClock = modStart::ServerClock;

/// Writes the orders for the patient, asked for by the requesting doctor
/// the nurse confirmed, under the nurse who signed them, as the window's
/// `save`. Answers true when the transaction committed; a
/// failure is rolled back before it is reported, and nothing is written.
/// The batch is the caller's to empty. A failure of the printouts after the
/// commit is reported and the send still counts. A send whose COMMIT may or
/// may not have been kept marks the window whose save it is, whose next
/// send asks first. The requests are dated with the
/// server's time as they go: `clock` when the caller read it before (with
/// its checks), else the server is asked.
bool SaveRequests(const ui::WindowWork::Save &save, const PatientInWork &patient, const OrderBatch &orders,
                  const DoctorFound &doctor, const modUserChecks::Signer &signer, bool printPending,
                  const std::optional<ServerClock> &clock = std::nullopt);

/// What the send relies on, asked again inside it before anything is
/// written: the final discharge order not sent (where the hospital says
/// so), the patient still in the room the orders were priced at, no order's
/// exam already pending, and the credit line (where the hospital checks it).
QList<db::Relied> reliedBySend(const PatientInWork &patient, const OrderBatch &orders);

/// The request numbers that the logbook calls of one batch answered, one
/// per call in the order sent (empty where a call answered no number). A
/// batch whose calls answered nothing, or answers that cannot be told to
/// their calls, give empty numbers, as a logbook that answers none did
/// alone: no line is ever given another's number.
QStringList answeredRequestNumbers(const QList<db::Recordset> &answers, int calls);

/// True when STATION..tbNurse_StatRequest lists a laboratory order of the
/// user; a failure raises.
bool CountStatRequests(const QString &userId);

/// Prints the patient's pending requests sent from the station (the
/// activity tab's printout, and the send's in print-requested mode). Raises
/// db::DbError when the list cannot be read.
void PrintPendingRequests(const PatientInWork &patient, const QString &stationId);

} // namespace requestSend
