/*
 * Decides from database rows whether work on an admission must stop; a result with no rows lets it
 * go on. The discharge-notice question is split into an asking half and a reading half, so
 * HasDischargeNotice can run it alone while another caller puts the same question in its own
 * batch. The remote-control, pending-results and pending-returns checks tell the user the reason
 * before they answer true, so their caller only has to stop.
 */
#include "lookups/modStartDischargeChecks.h"

#include "lookups/LookupValues.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

namespace modStart {

namespace {

const QString kNewLine = QStringLiteral("\r\n");

using ui::tell;

} // namespace

bool HasDischargeNotice(const QString &IDNum)
{
    // A batch of one question, so the SQL and the rule for reading its answer are shared with
    // callers that batch it with other reads. The question must be added before run.
    db::Batch batch(db::shared());
    AskDischargeNotice(batch, IDNum);
    return DischargeNoticeFrom(batch.run());
}

QString DischargeRefusal(const PatientInWork &patient, const QString &orderRefusal)
{
    if (patient.DischargeDateText().isEmpty())
        return orderRefusal;
    return patient.DisplayName() + QStringLiteral(" was discharged on ") + patient.DischargeDateText() + u'.';
}

void AskDischargeNotice(db::Batch &batch, const QString &IDNum)
{
    // Only the existence of a row counts, so a constant is selected. A notice in a status other
    // than F or P gives no row and reads as not sent.
    batch.add(QStringLiteral("SELECT TOP 1 1 FROM STATION..TBNURSEDISCHARGENOTICE WHERE IDNUM = ? "
                             "AND (RECORDSTATUS = 'F' OR RECORDSTATUS = 'P') "),
              {IDNum.trimmed()});
}

bool DischargeNoticeFrom(const db::Recordset &rows)
{
    return !rows.eof();
}

bool IsHBPSTimeLimitPassed(const QString &IDNum)
{
    // The columns of the answer are not read: a row, whatever it holds, means the limit has
    // passed.
    return !db::shared().callProcedure(QStringLiteral("Station..HBPSPassedTimeLimit"), {IDNum}).eof();
}

// A gate that could not ask the database raises: the order never opens on
// a question nobody answered, and its refusal is told only when the
// database gave the rows that refuse.

bool HasRemoteControlCharges(const QString &IDNum)
{
    const db::Recordset rows =
        db::shared().callProcedure(QStringLiteral("STATION..sp_Check_RemoteControl_Charges"), {IDNum.trimmed()});
    if (rows.eof())
        return false;
    // Only the first row's amount is judged. Null, zero or a negative amount leaves nothing to
    // credit and does not refuse; 0.01 already does.
    const QVariant amount = rows.field(QStringLiteral("Amount"));
    if (amount.isNull() || lookups::toDouble(amount) <= 0)
        return false;
    tell(QStringLiteral("Records indicate that the patient has Remote Control charges. ") + kNewLine
         + QStringLiteral("Please credit first the Remote Control charges before sending Discharge Order."));
    return true;
}

bool HasPendingResults(const QString &IDNum)
{
    db::Recordset rows =
        db::shared().callProcedure(QStringLiteral("STATION..CheckWithPendingResults"), {IDNum.trimmed()});
    // Emptiness is tested before the loop, because afterwards the recordset stands at its end in
    // either case.
    if (rows.eof())
        return false;
    // The departments are all read before the nurse is told.
    QString departments;
    // The line break goes before each name, so Lab and Xray become two lines below a blank one,
    // put in capitals when told.
    for (; !rows.eof(); rows.moveNext())
        departments += kNewLine + rows.text(QStringLiteral("Dept"));
    tell(QStringLiteral("You can't send discharge order at this time. There are still pending results.") + kNewLine
         + kNewLine + QStringLiteral("Please notify the following departments: ") + kNewLine + departments.toUpper());
    return true;
}

bool HasPendingReturns(const QString &IDNum)
{
    // A null status is folded into the blank one, and both count as pending. One such row is
    // enough to refuse.
    if (db::shared()
            .query(QStringLiteral("SELECT TOP 1 1 FROM INVENTORY..TBPHARMACOMMUNICATION WHERE IDNUM =  ? "
                                  "AND ISNULL(RECORDSTATUS,'') = ''"),
                   {IDNum.trimmed()})
            .eof())
        return false;
    tell(QStringLiteral("You can't send discharge order at this time. "
                          "There are still pending requests for returned items."));
    return true;
}

} // namespace modStart
