#pragma once

// The steps both discharge orders (the plain one and the one with case rates)
// take on the way to billing, as functions of the patient in work: the
// nurse's re-validation with its retry question, the checks both orders word
// alike, the patient-problem loop, the write of the notice, billing's
// revocation and the discharge order slip. Each order keeps its own texts
// and decides which of these it takes and in what order.

#include "platform/db/AsRead.h"
#include "platform/db/Relied.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {
class Batch;
class Connection;
}

namespace dischargeOrder {

/// One check of an order's save or send, in its place in the order: true
/// lets the click go on; a refusal has told the nurse why.
template <class Form>
struct OrderCheck
{
    const char *name;
    bool (Form::*passes)();
};

/// Runs an order's checks on its form, first to last; false at the first
/// refusal.
template <class Form>
bool passesChecks(Form &form, const std::vector<OrderCheck<Form>> &checks)
{
    for (const OrderCheck<Form> &check : checks) {
        if (!(form.*check.passes)())
            return false;
    }
    return true;
}

/// A yes/no question as a message box shows it.
struct Question
{
    QString text;
    int buttons = 0;
    QString title;
};

/// Asks `question`; a Yes asks the nurse's signature. An unsigned one asks
/// `retry`, whose Yes goes back to the first question. The signer, or none
/// once the nurse answered No.
std::optional<modUserChecks::Signer> confirmAndSign(const Question &question, const Question &retry);

/// The values of the admission's one discharge notice, in the order the
/// notice procedure takes them. The moments are date-time values, never a
/// workstation's text of them.
struct NoticeValues
{
    QString idNum;
    QString userId;
    QDateTime serverDate;
    QDateTime ordered;
    QDateTime billUpTo;
    QDateTime operation;
    QString finalDiagnosis;
    QString procedures;
    QString medicalFees;
    QString remarks;
    /// "S" saved at the station, "F" sent to billing.
    QString status;
    QString patientName;
    /// The hospital dates the order by the server's clock.
    bool serverDated = false;
};

/// Writes the notice through the notice procedure, as a statement of the
/// batch of an order's save or send.
void writeNotice(db::Batch &writes, const NoticeValues &notice);

/// A state of the order an order's save relies on not finding: its rows,
/// and the words the save is refused in when they are found.
struct NoticeCondition
{
    db::HeldRows rows;
    QString words;
};
/// What an order's save and send rely on, declared once for both orders:
/// billing has not taken the order (sent as final or printed; refused in
/// `processedWords`, each order's own) nor revoked it since her window read
/// `seenStatus` (trimmed; empty for none).
QList<NoticeCondition> noticeConditions(const QString &idNum, const QString &seenStatus, const QString &processedWords);
/// Reads the server's clock (the notice's date: ServerDate) and asks
/// `conditions` in the same trip, before an order's save begins: the words
/// of the first whose rows are found, or none. Any other change of the
/// order since she read it is the save's held rows' to refuse, inside it.
std::optional<QString> readClockAndConditions(const QList<NoticeCondition> &conditions);
/// The same conditions as a save declares them (ui::WindowWork::relyOn):
/// asked again inside it, under the order's lock.
QList<db::Relied> relied(const QList<NoticeCondition> &conditions);
/// The words an order revoked since her window read it is refused in, and
/// a save over an order that stands revoked.
QString noticeRevokedWords();

/// Refuses the order while a request of the patient waits for its
/// department, telling the nurse; true lets the send go on.
bool refusePendingRequests(const PatientInWork &patient);

/// The station's RequireDcrInstructionsBeforeClearance; false where the
/// station keeps no such setting or it cannot be read.
bool RequireDcrInstructions();
/// Whether discharge instructions were written for the admission; a failed
/// read is reported and answers false, a database fault passes to the
/// caller.
bool HasDischargeInstructions(const QString &idNum);
/// Whether the admission's instructions name both the instructions and the
/// medications; a failed read is reported and answers false, a database
/// fault passes to the caller.
bool AreDischargeInstructionsComplete(const QString &idNum);

/// Where the hospital checks the insurer's claim form before a send
/// (DcrOrderValidateCF4 and ShowCF4), whether its requirements are met; the
/// claim form tells the nurse itself what is missing.
bool ClaimFormRequirementsMet(const PatientInWork &patient);

/// The patient problems asked for before a send: with a separately
/// claimable problem the list of charges opens for the latest one and the
/// loop ends; else `noProblem` is asked (Yes goes on) and a No opens the
/// patient-problem dialog (the list of them with ShowMultiplePPmenu) before
/// asking again.
void askPatientProblems(const PatientInWork &patient, const QString &patientName, const QString &noProblem);

/// Billing takes the admission's order back (BILLING..sp_Billing_RevokeHBPS)
/// in the name of the nurse who signed the revocation, with her reason, as
/// a call of the revoke's batch.
void revokeThroughBilling(db::Batch &revoke, const QString &idNum, const QString &userId, const QString &reason);

/// The revoke's re-check of the admission's order, the first statements of
/// its batch, the order's row held until the revoke ends: refused when
/// revoked already (or gone), or printed by billing since the order was
/// opened. A second Revoke over an order not read again thus writes
/// nothing twice.
void checkRevokable(db::Batch &revoke, const QString &idNum);
/// The admission's order while it is not revoked (for checkRevokable), and
/// while billing has printed it.
db::HeldRows noticeNotRevoked(const QString &idNum);
db::HeldRows noticePrinted(const QString &idNum);

/// The plain order's revoke: re-checks the order (checkRevokable) and has
/// billing take it back, as one save. Answers the refusal, having written
/// nothing, or empty when revoked; a database error passes to the caller.
/// `save`: the window's declaration of the revoke.
QString revokeOrder(const ui::WindowWork::Save &save, const QString &idNum, const QString &userId, const QString &reason);

/// "DISCHARGE ORDER SLIP" of the admission, signed by `userId`, in the
/// report viewer. A slip that cannot be shown is reported and the step that
/// printed it goes on: the order it prints is stored already.
void PrintDischargeOrderSlip(const PatientInWork &patient, const QString &userId);

} // namespace dischargeOrder
