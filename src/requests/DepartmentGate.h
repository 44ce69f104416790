#pragma once

// The department gate: the checks that run before anything is requested
// from a department for the workspace's patient (the nurse's right, the
// closed account, the department's clearance, the final discharge notice,
// the chart's prerequisites and the department's cash basis), and the two
// exceptions to the cash basis: the exams a cash-basis patient may still
// have at the hospitals that restrict per exam, and the supervisor's
// approval of a STAT request.
//
// Every place that requests from a department runs the same checks, each in
// its own order and with its own wording; the checks, their boxes and the
// way they read the patient are here once.
//
// Failures: the checks raise db::DbError to the calling handler (its error
// boundary reports it) and nothing is requested.

#include "startup/PatientInWork.h"
#include "startup/frmSupervisorAccessCode.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

class clsAdmission;

namespace departmentGate {

/// One check of the gate.
enum class Step {
    /// User right "1" of the logged-in nurse.
    Right,
    /// Billing has closed the account (the check tells the nurse itself).
    AccountClosed,
    /// The department has already cleared the patient for discharge.
    Cleared,
    /// The final discharge notice went out; only while the hospital forbids
    /// requests after it (NoRequestingAfterFinalNotice).
    DischargeNotice,
    /// Admitting diagnosis, then height and weight, with the caller's texts.
    ListPrerequisites,
    /// Admitting diagnosis and height and weight, with the shared texts of
    /// CheckTransactionPrerequisites.
    Prerequisites,
    /// The department's charges are on cash basis: the box is shown and the
    /// gate answers CashBasis; what follows is the caller's rule.
    CashBasis,
};

/// What the gate says and reads for one department at one caller.
struct Department
{
    /// Two-letter department code ("LB", "XR", "US", ...).
    QString code;
    /// The department's name in the cleared and cash-basis boxes
    /// ("Laboratory", "Xray", "Ultrasound").
    QString word;
    /// The caller's own box without the right.
    QString noRightText;
    /// The middle of the cleared box ("If you have requests to make, ...").
    QString clearedMiddle;
    /// The caller's own prerequisite boxes (ListPrerequisites only).
    QString noDiagnosisText;
    QString noHeightWeightText;
    /// True while billing allows the department's charges on account. A
    /// flag billing has not set counts as cash basis.
    std::function<bool()> onAccount;
};

/// The laboratory, x-ray and ultrasound as the common lists and the
/// department entry buttons word them: `code` is "LB", "XR" or "US"; the
/// lists and the buttons differ in the no-right text and the laboratory's
/// cleared and prerequisite texts. The cash-basis flag is the admission's
/// OkeyLab, OkeyXray or OkeyUltra, as the patient-search component holds it.
Department CommonListDepartment(const QString &code);
Department EntryButtonDepartment(const QString &code);

enum class Outcome {
    /// Every step passed; the department's charges are on account.
    Passed,
    /// A step refused, its box shown (or, for ListPrerequisites, not shown
    /// because the caller asked for silence).
    Refused,
    /// Every step before CashBasis passed and the account is on cash basis
    /// for the department; its box has been shown.
    CashBasis,
};

struct Result
{
    Outcome outcome = Outcome::Passed;
    /// The step that refused (or found the cash basis); meaningless when
    /// the gate passed.
    Step step = Step::Right;
};

/// Runs `steps` in the caller's order; the first that refuses ends the
/// gate. `showPrerequisiteBox` false keeps ListPrerequisites silent (the
/// lists refuse an unticking click without a box).
Result Run(const Department &department, const PatientInWork &patient, std::initializer_list<Step> steps,
           bool showPrerequisiteBox = true);

/// True when the patient's account is on cash basis for one of the
/// departments whose flag the admission carries ("LB", "XR", "US"); false
/// for the other departments, whose callers ask their own source.
bool IsCashBasis(const QString &deptCode);

/// True when `ClientName` is "QEV": a cash-basis patient may still have the
/// exams that are not restricted for cash basis.
bool RestrictsPerExam();

/// The hospital's per-exam restriction for a cash-basis patient: true, after
/// the "Restricted" box, when the exam's catalogue row does not mark it
/// unrestricted (an exam the catalogue does not know counts as restricted).
/// Departments without a restriction column answer false.
bool IsRestrictedForCashBasis(const QString &deptCode, const QString &examCode);

/// The request tab buttons' wording of the bypass question and of the
/// question asked again after a refused log-in.
QString BypassQuestion();
QString BypassAskAgain();

/// The supervisor's approval of a STAT request for a cash-basis patient,
/// run right after the cash-basis box by every caller that offers it.
/// Clears modStart::CashBasisBypass; while the hospital allows the bypass
/// (IsAllowByPassClinicalDepartmentCashBasis) it asks `question`, shows the
/// supervisor's log-in (again while it is refused and the nurse answers Yes
/// to `askAgain`) and, on an approval, holds it in CashBasisBypass and
/// hands it back. Any other way: none. The caller
/// clears CashBasisBypass again once the request it opened has been
/// entered. The wording differs between the request tab's buttons (the
/// defaults) and the other entries.
std::optional<frmSupervisorAccessCode::Approval> ApproveCashBasisBypass(const QString &question = BypassQuestion(),
                                                                        const QString &askAgain = BypassAskAgain());

/// The admission of the patient in work as the patient-search component
/// last read it; raises db::DbError when the start-up has no component.
clsAdmission &Admission();

} // namespace departmentGate
