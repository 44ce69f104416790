#include "lookups/modStartBillingChecks.h"

#include "platform/db/Batch.h"

#include "lookups/LookupValues.h"
#include "lookups/StandInFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/NumberValue.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <cmath>

namespace modStart {

namespace {

// The parts of the credit-line check, raising their failures.

qint32 creditLine(const QString &IDNum)
{
    if (IDNum.trimmed().isEmpty())
        return 0;
    const db::Recordset rows =
        db::shared().query(QStringLiteral("select CreditLine from PATIENT_DATA..tbpatient2 where IDNum = ?"), {IDNum});
    if (rows.eof())
        return 0;
    return lookups::toLong(rows.field(QStringLiteral("CreditLine")));
}

qint32 totalCurrentBill(const QString &IDNum)
{
    if (IDNum.trimmed().isEmpty())
        return 0;
    const db::Recordset rows = db::shared().query(
        QStringLiteral("select isnull(sum(Amount), 0) as TotalCurrentBill from BILLING..tbBillDailyBill where  IDNum = ?"),
        {IDNum});
    return lookups::toLong(rows.field(QStringLiteral("TotalCurrentBill")));
}

double totalPendingBill(const QString &IDNum)
{
    if (IDNum.trimmed().isEmpty())
        return 0;
    const db::Recordset rows = db::shared().query(
        QStringLiteral("select isnull(sum(Amount), 0) as TotalPendingCurrentBill from STATION..tbNurseLogBook "
                       "WHERE IDnum =  ? and RecordStatus = '' "),
        {IDNum});
    return lookups::toDouble(rows.field(QStringLiteral("TotalPendingCurrentBill")));
}

/// Adds up the amounts into `total` one by one; a cell that is no amount
/// raises.
void addEntryGrid(const QStringList &amounts, double &total)
{
    for (const QString &cell : amounts) {
        if (cell.isEmpty())
            continue;
        // Read as the line holds it, whatever the workstation's number format.
        const std::optional<double> amount = ui::lineNumber(cell);
        if (!amount)
            throw db::DbError(QStringLiteral("Type mismatch"), QStringLiteral("GetEntryGridTotal"), 13);
        const double sum = total + *amount;
        if (!std::isfinite(sum))
            throw db::DbError(QStringLiteral("Overflow"), QStringLiteral("GetEntryGridTotal"), 6);
        total = sum;
    }
}

} // namespace

db::Sql RefNumUsedQuestion(const QString &refNum)
{
    const QString number = refNum.trimmed();
    db::Sql sql(QStringLiteral("Select TOP 1 Refnum From BILLING..tbBillDailyBill Where Refnum = ?"), {number});
    // Where cash assessments are numbered from the same charge-slip series.
    if (Parameters().FifteenCSlipFormat())
        sql.add(QStringLiteral(" UNION ALL  SELECT TOP 1 Refnum FROM BILLING..tbcashassessment WHERE refnum = ?"), {number});
    sql.add(QStringLiteral(" UNION ALL Select TOP 1 Refnum From INVENTORY..tbInvStockcard Where Refnum = ?"), {number});
    return sql;
}

db::Sql CashAssessmentRefNumUsedQuestion(const QString &refNum)
{
    return db::Sql(QStringLiteral("Select TOP 1 Refnum From BILLING..tbCashAssessment Where Refnum = ?"), {refNum.trimmed()});
}

bool RefNumExists(const QString &refNum)
{
    // The bill, the cash assessments and the stock card asked in one trip.
    return !db::shared().query(RefNumUsedQuestion(refNum)).eof();
}

bool CashAssessmentRefNumExists(const QString &refNum)
{
    // Raises when the database does not answer: a number is never taken
    // on a question nobody answered.
    return !db::shared().query(CashAssessmentRefNumUsedQuestion(refNum)).eof();
}

void AskForReceivableUpdate(db::Batch &batch, const QString &IDNum)
{
    batch.call(QStringLiteral("PATIENT_DATA..sp_Check_Patient_For_ReceivableUpdate"), {IDNum.trimmed()});
}

bool IsForReceivableUpdate(const QString &IDNum)
{
    return ForReceivableUpdateFrom(db::shared().callProcedure(
        QStringLiteral("PATIENT_DATA..sp_Check_Patient_For_ReceivableUpdate"), {IDNum.trimmed()}));
}

bool ForReceivableUpdateFrom(const db::Recordset &rows)
{
    if (rows.eof() || rows.bof())
        return false;
    return lookups::toBoolean(rows.field(QStringLiteral("IsReceivableUpdate")));
}

bool HasUnpaidAssessments(const QString &IDNum, const QString &deptCode)
{
    // Raises when the database does not answer: the order that asked
    // stops rather than pass unpaid assessments, or refuse for none.
    return db::shared().callProcedure(QStringLiteral("STATION..Check_UnpaidAssessments"), {IDNum, deptCode}).recordCount()
           > 0;
}

QString ReadOutstandingBalance(const QString &IDNum)
{
    lookups::registerStandInFunctions();
    const db::Recordset rows =
        db::shared().query(QStringLiteral("select isnull(BILLING.DBO.FN_GETBALANCE(?,GETDATE()),0) as Balance"), {IDNum});
    if (rows.eof())
        return lookups::formatAmount(0);
    return lookups::formatAmount(lookups::toDouble(rows.field(QStringLiteral("Balance"))));
}

QString GetOutstandingBalance(const QString &IDNum)
{
    try {
        return ReadOutstandingBalance(IDNum);
    } catch (const std::exception &error) {
        // Told, and shown as not read: a zero would read as a paid bill.
        ShowError(error);
        return kBalanceNotRead;
    }
}

qint32 GetCreditLine(const QString &IDNum)
{
    return creditLine(IDNum);
}

qint32 GetTotalCurrentBill(const QString &IDNum)
{
    return totalCurrentBill(IDNum);
}

double GetTotalPendingBill(const QString &IDNum)
{
    return totalPendingBill(IDNum);
}

double GetEntryGridTotal(const QStringList &amounts)
{
    double total = 0;
    addEntryGrid(amounts, total);
    return total;
}

bool IsWithinCreditLine(const QString &IDNum, const QStringList &entryAmounts)
{
    return CheckCreditLine(IDNum, entryAmounts).within;
}

namespace {

/// The credit check of its parts: the bill, the amounts being saved and the
/// pending requests together within the credit line (equal is within).
CreditLineCheck creditCheckOf(qint32 limit, qint32 currentBill, double pendingBill, const QStringList &entryAmounts)
{
    double gridTotal = 0;
    addEntryGrid(entryAmounts, gridTotal);
    CreditLineCheck check;
    check.remaining = double(limit) - (double(currentBill) + pendingBill);
    const double owed = double(currentBill) + gridTotal + pendingBill;
    if (!std::isfinite(owed))
        throw db::DbError(QStringLiteral("Overflow"), QStringLiteral("IsWithinCreditLine"), 6);
    check.within = owed <= double(limit);
    return check;
}

} // namespace

CreditLineCheck CheckCreditLine(const QString &IDNum, const QStringList &entryAmounts)
{
    // A part that cannot be read raises: counted as nothing owed it would
    // pass the charge, told as a refusal it would read as a credit line
    // used up. The click ends where the fault is told. The amounts are read
    // first, as they were before any part was asked.
    GetEntryGridTotal(entryAmounts);
    const qint32 currentBill = totalCurrentBill(IDNum);
    const double pendingBill = totalPendingBill(IDNum);
    const qint32 limit = creditLine(IDNum);
    return creditCheckOf(limit, currentBill, pendingBill, entryAmounts);
}

db::HeldRows CreditLineRows(const QString &IDNum)
{
    // The same parts as the check before the signature, each as its own
    // question asks it; the admission's row is the one every charging
    // station locks first.
    return db::HeldRows{
        .subject = QStringLiteral("The patient's credit line"),
        .table = QStringLiteral("PATIENT_DATA..tbpatient2"),
        .columns = {QStringLiteral("CreditLine"),
                    QStringLiteral("(select isnull(sum(Amount), 0) from BILLING..tbBillDailyBill where IDNum = ?) "
                                   "AS TotalCurrentBill"),
                    QStringLiteral("(select isnull(sum(Amount), 0) from STATION..tbNurseLogBook WHERE IDnum = ? and "
                                   "RecordStatus = '') AS TotalPendingCurrentBill")},
        .where = QStringLiteral("IDNum = ?"),
        .values = {IDNum, IDNum, IDNum}};
}

void AskCreditLineInSave(db::Batch &batch, const QString &IDNum)
{
    batch.add(CreditLineRows(IDNum).question());
}

CreditLineCheck CreditLineFrom(const db::Recordset &answer, const QStringList &entryAmounts)
{
    // An admission without its billing row has no credit line: nothing
    // may be charged on it, as a null credit line counts.
    if (answer.eof())
        return creditCheckOf(0, 0, 0, entryAmounts);
    // A blank admission number has no credit line, bill or pending
    // requests, as the check before the signature counts it.
    const QVariant limit = answer.field(QStringLiteral("CreditLine"));
    return creditCheckOf(limit.isNull() ? 0 : lookups::toLong(limit),
                         lookups::toLong(answer.field(QStringLiteral("TotalCurrentBill"))),
                         lookups::toDouble(answer.field(QStringLiteral("TotalPendingCurrentBill"))), entryAmounts);
}

} // namespace modStart
