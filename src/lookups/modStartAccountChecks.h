#pragma once

// The questions the entry forms ask about a patient's account and insurer
// before a request, a charge, a return, a transfer or a discharge: has billing
// closed the account, are nursing charges on cash basis, is the bill charged
// to a company, is the patient an HMO or a valid PhilHealth patient who has
// stayed the required 24 hours, and are the admitting diagnosis and the height
// and weight on the chart. None of them writes to the database.
//
// Failures: every check raises to the caller, whose click ends where the
// fault is told (a check answered in its place would pass or refuse on a
// question nobody answered); the chart checks read the patient value;
// GetPatientAccount, which only fills the header, answers no account when
// it cannot read them.

#include "startup/PatientInWork.h"

class clsAdmission;
namespace db {
class Batch;
class Recordset;
}

#include <QList>
#include <QString>

namespace modStart {

/// True (after a warning) when billing has closed the account of the
/// workspace's admission, as the patient-search component reads it afresh.
bool IsAccountClosed();
/// IsAccountClosed asked in a caller's batch: AskAccountClosed adds the
/// admission's read (false when there is none to read: the component holds
/// no admission yet); AccountClosedFrom takes its answer, or the admission
/// as held when none was asked (`rows` null), and warns as IsAccountClosed.
bool AskAccountClosed(db::Batch &batch);
bool AccountClosedFrom(const db::Recordset *rows);

/// What the checks before a request's save found, asked in one batch: the
/// account (IsAccountClosed, warned of as it warns), the department's
/// clearance (CheckClearedDepartment, when `clearedDept` is given) and the
/// final discharge notice (HasDischargeNotice, when the hospital refuses
/// requests after it). A closed account leaves the other two false: the
/// caller tells the first refusal only, in that order.
struct SaveGates
{
    bool accountClosed = false;
    bool departmentCleared = false;
    bool dischargeNoticeSent = false;
};
SaveGates AskSaveGates(const QString &IDNum, const QString &clearedDept = {});
/// The same checks asked in a caller's batch, with its other questions:
/// which were asked, and what they found from the batch's answers (the
/// checks' answers first, in the order they were added).
struct SaveGatesAsked
{
    bool admission = false;
    bool clearance = false;
    bool notice = false;
};
SaveGatesAsked AskSaveGates(db::Batch &batch, const QString &IDNum, const QString &clearedDept = {});
SaveGates SaveGatesFrom(const QList<db::Recordset> &answers, const SaveGatesAsked &asked);

/// True when billing has not approved nursing charges on credit: they are
/// on cash basis.
bool IsNursingCashBasis(const QString &IDNum);

/// True when the first account charged is not the patient's own.
bool IsCompanyAccount(const QString &IDNum);

bool IsHMOPatient(const QString &IDNum);
/// The same check under the name the pricing code uses.
bool CheckIfHMO(const QString &IDNum);

bool IsValidPHICPatient(const QString &IDNum);

/// True when the 24-hour stay the insurer requires has passed; otherwise the
/// nurse is told and the answer is false.
bool CheckStayedOneDay(const QString &IDNum);

/// The account text of the workspace header: "PERSONAL" or the company of
/// each account charged, two parts joined by "/".
QString GetPatientAccount(const QString &IDNum);
/// The same text from an admission just read (no further read for an
/// in-patient); an out-patient visit's accounts are read as above.
QString GetPatientAccount(const QString &IDNum, const clsAdmission &admission);

/// True when the patient has an admitting diagnosis, or none is required.
bool HasAdmittingDiagnosis(const PatientInWork &patient);
/// True when the patient has a height and a weight (neither empty nor "0"),
/// or they are not required.
bool HasHeightWeight(const PatientInWork &patient);
/// Both of the above; the first one missing is named in a message and the
/// answer is false.
bool CheckTransactionPrerequisites(const PatientInWork &patient);

/// True when the patient is under the patients-medicine arrangement.
bool IsPatientsMed(const QString &IDNum);

} // namespace modStart
