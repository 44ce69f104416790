#pragma once

// What must be settled before the discharge order goes to billing, and what
// follows once it has gone. The workspace's discharge-order command runs the
// three prerequisite checks, each behind its named setting, in this order:
// remote-control charges (CheckRemoteCharges), pending results
// (CheckPendingResultDcrOrder), pending returns (CheckPendingReturnDcrOrder);
// the first refusal ends the command. The three are given the admission of
// the patient being discharged. None of them writes.
//
// A discharge notice counts as sent when its status is "F" (final order sent
// to billing) or "P" (printed by billing).
//
// Failures: every check raises to its caller, which ends the command where
// the fault is told; none answers a flag for a question the database did
// not answer.

#include "startup/PatientInWork.h"

#include <QString>

namespace db {
class Batch;
class Recordset;
}

namespace modStart {

/// True when the final discharge order of the admission has been sent.
bool HasDischargeNotice(const QString &IDNum);
/// What an action the final discharge order stops says: `orderRefusal`
/// while the patient is not discharged; once discharged, the discharge
/// itself ("<name> was discharged on <date>.").
QString DischargeRefusal(const PatientInWork &patient, const QString &orderRefusal);
/// HasDischargeNotice asked in a caller's batch: the question, and the
/// answer from its result.
void AskDischargeNotice(db::Batch &batch, const QString &IDNum);
bool DischargeNoticeFrom(const db::Recordset &rows);

/// True when the time allowed for editing the final case-rate order has
/// passed (the hospital database keeps the limit).
bool IsHBPSTimeLimitPassed(const QString &IDNum);

/// True (refuse, after telling the nurse) while remote-control charges of
/// the admission are still to be credited.
bool HasRemoteControlCharges(const QString &IDNum);

/// True (refuse, after naming the departments) while ancillary departments
/// still owe results for the admission.
bool HasPendingResults(const QString &IDNum);

/// True (refuse, after telling the nurse) while returned items of the
/// admission wait for the pharmacy.
bool HasPendingReturns(const QString &IDNum);

} // namespace modStart
