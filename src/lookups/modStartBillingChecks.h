#pragma once

// Numbers and money asked before a charge slip or an assessment is saved,
// before late charges are posted and before a discharge order goes to
// billing: is a slip number used, may late charges still be posted, are
// there unpaid assessments, what is the outstanding balance, and does the
// patient's credit line cover what is about to be charged. All read only.
//
// Money: the credit line and the current bill are 32-bit whole numbers taken
// to the nearest whole number, halves to the even neighbour; the pending
// bill, the grid total and the credit-line sum are 8-byte numbers.
//
// Failures: every check and figure raises to the caller, so that the save
// or click that asked ends where the fault is told; none answers a number
// or a flag the database did not give. GetOutstandingBalance alone, which
// only fills the patient's banner, reports a failed read and shows the
// balance as not read (never as a zero balance).

#include "platform/db/AsRead.h"
#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"

namespace db {
class Batch;
}

#include <QString>
#include <QStringList>

#include <optional>

namespace modStart {

/// The one question RefNumExists asks: it finds a row when the number is
/// used. For a save that re-checks its new number inside its own writes.
db::Sql RefNumUsedQuestion(const QString &refNum);

/// The one question CashAssessmentRefNumExists asks.
db::Sql CashAssessmentRefNumUsedQuestion(const QString &refNum);

/// True when the charge-slip number is on a patient's bill, on a stock card,
/// or (with FifteenCSlipFormat) on a cash assessment.
bool RefNumExists(const QString &refNum);

/// True when a cash assessment has the number.
bool CashAssessmentRefNumExists(const QString &refNum);

/// True while billing still takes late charges for a discharged patient.
bool IsForReceivableUpdate(const QString &IDNum);
/// IsForReceivableUpdate's call, for a save's batch of reads, and the
/// answer from its result.
void AskForReceivableUpdate(db::Batch &batch, const QString &IDNum);
bool ForReceivableUpdateFrom(const db::Recordset &rows);

/// True when the patient has unpaid cash assessments of the department.
bool HasUnpaidAssessments(const QString &IDNum, const QString &deptCode);

/// What the banner shows for a balance the database did not give.
inline const QString kBalanceNotRead = QStringLiteral("(not read)");
/// The patient's balance now, as "###,###,###.00" text ("1,234.50", ".00");
/// a failed read is reported and answers kBalanceNotRead.
QString GetOutstandingBalance(const QString &IDNum);
/// As GetOutstandingBalance, but a failed read raises to the caller rather
/// than being reported and answering zero: for a read off the window's
/// thread, whose screen keeps the balance it shows.
QString ReadOutstandingBalance(const QString &IDNum);

/// The patient's credit line; 0 for a blank admission number or no row.
qint32 GetCreditLine(const QString &IDNum);
/// The sum of the patient's bill; 0 for a blank admission number.
qint32 GetTotalCurrentBill(const QString &IDNum);
/// The sum of the patient's requests still pending; 0 for a blank number.
double GetTotalPendingBill(const QString &IDNum);

/// The sum of the amounts being saved (the charge form's entry lines, the
/// orders of a send), as the nurse sees them typed. Empty amounts are
/// skipped; one that is no number is a failure.
double GetEntryGridTotal(const QStringList &amounts);

/// True when the current bill, the amounts being saved and the pending
/// requests together stay within the credit line (equal is within). A part
/// that could not be read raises to the caller.
bool IsWithinCreditLine(const QString &IDNum, const QStringList &entryAmounts);

/// The answers of one credit check, so a refusal can say what is left
/// without reading again.
struct CreditLineCheck
{
    bool within = false;
    /// The credit line less the current and the pending bill, the amounts
    /// being saved not counted.
    double remaining = 0;
};
/// IsWithinCreditLine with its parts kept. A part that could not be read
/// raises to the caller, whose save stops as not made rather than refused
/// for credit.
CreditLineCheck CheckCreditLine(const QString &IDNum, const QStringList &entryAmounts);

/// CheckCreditLine asked again inside a save, in the caller's batch of
/// reads: one question for the credit line, the current and the pending
/// bill, the patient's admission row read under an update lock held to the
/// end of the caller's transaction, so that a second station charging the
/// same patient at the same moment reads the bill only once this save's
/// lines are on it.
void AskCreditLineInSave(db::Batch &batch, const QString &IDNum);
/// The rows AskCreditLineInSave reads: the admission's billing row with the
/// current and the pending bill beside it.
db::HeldRows CreditLineRows(const QString &IDNum);
/// The check from AskCreditLineInSave's answer, judged as CheckCreditLine
/// judges its parts.
CreditLineCheck CreditLineFrom(const db::Recordset &answer, const QStringList &entryAmounts);

} // namespace modStart
