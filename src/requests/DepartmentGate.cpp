/*
 * Runs a caller's ordered list of checks for one department and one patient, and stops at the
 * first that does not pass. A fixed table of three departments supplies the code, the wording, the
 * admission flag and the exam catalogue, so the gate, the cash-basis query and the per-exam
 * restriction all rest on the same rows. Flags are read through the shared patient-search
 * component at the moment they are asked for, so the component must already hold the right
 * patient. A supervisor's approval is a separate call after a cash-basis outcome and is left in
 * shared state for the entry that follows.
 */
#include "requests/DepartmentGate.h"
#include "lookups/LookupValues.h"

#include "components/clsPatientSearch.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "lookups/modStartExamChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"
#include "startup/modUserChecks.h"

namespace departmentGate {

namespace {

using ui::kNotification;

/// The admission's flag of a department, read when the gate reaches the
/// cash basis: the account check before it has just read the admission
/// afresh. The component keeps a flag billing has not set as false, so
/// such a department is on cash basis too.
std::function<bool()> admissionFlag(bool (clsAdmission::*flag)() const)
{
    // The member pointer is captured by value, so the function may outlive this call. The
    // admission is looked up at each call, so a missing component raises its error when the flag
    // is asked, not when the department is built.
    return [flag] {
        return (departmentGate::Admission().*flag)();
    };
}

struct CommonDepartment
{
    const char *code;
    const char *word;
    bool (clsAdmission::*flag)() const;
    /// The exam catalogue that marks the exams a cash-basis patient may
    /// still have, and its key column; fixed here, never taken from input.
    const char *catalogue;
    const char *key;
};

// The catalogue and key go into the SQL text as they stand, so a new row needs real table and
// column names.
const CommonDepartment kCommonDepartments[] = {
    {"LB", "Laboratory", &clsAdmission::OkeyLab, "Build_File..TbCoLabExam", "LabExamID"},
    {"XR", "Xray", &clsAdmission::OkeyXray, "Build_File..TbCoXrayExam", "XrayExamID"},
    {"US", "Ultrasound", &clsAdmission::OkeyUltra, "Build_File..TbCoUltraExam", "UltraExamID"},
};

// The match is exact, so "lb" raises the error just as an unlisted department does. The reference
// points into the static table and stays valid.
const CommonDepartment &commonDepartment(const QString &code)
{
    for (const CommonDepartment &department : kCommonDepartments) {
        if (code == QLatin1String(department.code))
            return department;
    }
    throw db::DbError(QStringLiteral("No common exam list for department ") + code, QStringLiteral("departmentGate"));
}

// Builds the wording both public variants start from; they then replace single texts. For "XR" the
// no-right text reads "Sorry, you don't have access right to Request Xray Exams."
Department department(const QString &code)
{
    const CommonDepartment &known = commonDepartment(code);
    Department result;
    result.code = code;
    result.word = QLatin1String(known.word);
    result.clearedMiddle = QStringLiteral("If you have requests to make, notify the Billing staff");
    result.noRightText = QStringLiteral("Sorry, you don't have access right to Request ") + result.word
                         + QStringLiteral(" Exams.");
    result.noDiagnosisText = QStringLiteral("Please provide patient's admitting diagnosis first before sending any request.");
    result.noHeightWeightText = QStringLiteral("Please provide patient's height and weight before sending any request.");
    result.onAccount = admissionFlag(known.flag);
    return result;
}

/// The right step's box: information, the caller's text.
bool refuseWithout(const QString &text, int icon = ui::vbInformation)
{
    // The constant false lets a check be written as "condition || refuseWithout(...)": the box
    // appears only when the condition fails, and the step then fails with it.
    ui::MsgBox(text, icon, kNotification);
    return false;
}

/// One step; false when it refused (its box shown).
bool passes(Step step, const Department &department, const PatientInWork &patient, bool showPrerequisiteBox)
{
    switch (step) {
    case Step::Right:
        return modUserChecks::HasNurseRight(QStringLiteral("1")) || refuseWithout(department.noRightText);
    case Step::AccountClosed:
        return !modStart::IsAccountClosed();
    case Step::Cleared:
        return !modStart::CheckClearedDepartment(patient.IdNum, department.code)
               || refuseWithout(QStringLiteral("Patient is already cleared by (") + department.word
                                + QStringLiteral(" Department). ") + department.clearedMiddle
                                + QStringLiteral(" immediately for further instructions."));
    case Step::DischargeNotice:
        // The setting is tested first, so the discharge notice is not looked up at all while
        // requests after it are permitted.
        return !modStart::NoRequestingAfterFinalNotice || !modStart::HasDischargeNotice(patient.IdNum)
               || refuseWithout(modStart::DischargeRefusal(patient, QStringLiteral("Final discharge order was already sent for ")
                                                                         + patient.DisplayName() + QStringLiteral(".")),
                                ui::vbCritical);
    case Step::ListPrerequisites: {
        // Height and weight are asked only once the diagnosis is present, so one box at most
        // appears. An empty text stands for "nothing missing", so a caller using this step must
        // fill both texts.
        const QString missing = !modStart::HasAdmittingDiagnosis(patient) ? department.noDiagnosisText
                                : !modStart::HasHeightWeight(patient)     ? department.noHeightWeightText
                                                                   : QString();
        if (missing.isEmpty())
            return true;
        if (showPrerequisiteBox)
            ui::MsgBox(missing, ui::vbCritical, kNotification);
        return false;
    }
    case Step::Prerequisites:
        return modStart::CheckTransactionPrerequisites(patient);
    case Step::CashBasis:
        // A department put together by hand must set onAccount before this step runs, because
        // calling an empty std::function throws.
        if (department.onAccount())
            return true;
        ui::MsgBox(QStringLiteral("The patient's account has been placed under cash basis for ( ") + department.word
                       + QStringLiteral(" Charges ) by the Billing Officer. Please advise the patient/watcher to see "
                                        "the Billing staff immediately for further instructions."),
                   ui::vbExclamation, kNotification);
        // Run tells this false apart from a refusal by the step itself and reports it as
        // CashBasis.
        return false;
    }
    return true;
}

} // namespace

Department CommonListDepartment(const QString &code)
{
    Department result = department(code);
    if (code == QLatin1String("LB")) {
        result.noRightText = QStringLiteral("Sorry, you don't have access right to request laboratory exams.");
        result.clearedMiddle = QStringLiteral("If you have requests to make, please notify the Billing staff");
        result.noDiagnosisText =
            QStringLiteral("Please provide patient's admitting diagnosis first before sending any requests.");
        result.noHeightWeightText =
            QStringLiteral("Please provide patient's height and weight before sending laboratory requests.");
    }
    return result;
}

Department EntryButtonDepartment(const QString &code)
{
    // Only the laboratory's no-right text changes here; its cleared and prerequisite texts stay
    // the shared ones, unlike in the list variant.
    Department result = department(code);
    if (code == QLatin1String("LB"))
        result.noRightText = QStringLiteral("Sorry, you don't have access right to request Laboratory Exams.");
    return result;
}

// The order decides what an outcome proves. With Right, CashBasis, Cleared, a cash-basis patient
// ends at the second step and the clearance is never checked, so a caller that goes on after
// CashBasis should put that step last.
Result Run(const Department &department, const PatientInWork &patient, std::initializer_list<Step> steps,
           bool showPrerequisiteBox)
{
    for (Step step : steps) {
        if (passes(step, department, patient, showPrerequisiteBox))
            continue;
        return {step == Step::CashBasis ? Outcome::CashBasis : Outcome::Refused, step};
    }
    // The default result is Passed, which an empty list of steps also gives.
    return {};
}

// Shows no box and runs no other check. An unlisted code answers false without touching the
// admission, where commonDepartment would raise an error.
bool IsCashBasis(const QString &deptCode)
{
    for (const CommonDepartment &department : kCommonDepartments) {
        if (deptCode == QLatin1String(department.code))
            return !admissionFlag(department.flag)();
    }
    return false;
}

bool RestrictsPerExam()
{
    return modStart::ClientName == QLatin1String("QEV");
}

bool IsRestrictedForCashBasis(const QString &deptCode, const QString &examCode)
{
    const CommonDepartment *known = nullptr;
    for (const CommonDepartment &department : kCommonDepartments) {
        if (deptCode == QLatin1String(department.code))
            known = &department;
    }
    if (!known)
        return false;
    // Table and column names cannot be bound as parameters, so they come from the fixed table,
    // while the exam code is bound. For "LB" the query reads Build_File..TbCoLabExam where
    // LabExamID matches. A null Unrestricted becomes '0' and so counts as restricted.
    const db::Recordset rows = db::shared().query(
        QStringLiteral("Select IsNull(Unrestricted, '0') as Value, * from %1 where %2 = ?")
            .arg(QLatin1String(known->catalogue), QLatin1String(known->key)),
        {examCode});
    // An exam the catalogue does not know is no exam a cash-basis patient
    // has been allowed: restricted.
    if (!rows.eof() && lookups::codeKey(rows.text(QStringLiteral("Value"))) != QLatin1String("0"))
        return false;
    // The box is part of the answer, so asking twice about one exam shows it twice.
    ui::MsgBox(QStringLiteral("Item/Exam is restricted for Cash Basis Patients! "), ui::vbExclamation,
               QStringLiteral("Restricted"));
    return true;
}

QString BypassQuestion()
{
    return QStringLiteral("Note: You can by pass the cash basis condition if the request is really a 'STAT'.\n\r"
                          "Provided that you will enter the reason for the STAT request and a Supervisor "
                          "Log-in.\n\r\n\rDo you want to proceed?");
}

QString BypassAskAgain()
{
    return QStringLiteral("Selected transaction will not continue. \r\nAre you sure you want to by pass "
                          "the cash basis condition if the request is really a 'STAT'?");
}

std::optional<frmSupervisorAccessCode::Approval> ApproveCashBasisBypass(const QString &question, const QString &askAgain)
{
    using namespace modStart;
    // Cleared before anything can return or throw, so an approval given for an earlier request
    // cannot carry over to this one when the nurse declines.
    CashBasisBypass.reset();
    if (!IsAllowByPassClinicalDepartmentCashBasis)
        return std::nullopt;
    if (ui::MsgBox(question, ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation")) != ui::vbYes)
        return std::nullopt;
    // Ends with an approval or with any answer other than Yes. A refused log-in, a Yes and then an
    // accepted log-in make two log-ins and one repeat question; the first question is not asked
    // again.
    for (;;) {
        if (const auto approval = frmSupervisorAccessCode::ask()) {
            // Held for the entry opened under the approval: its exams are
            // STAT and carry the supervisor as their ApprovingSupervisor.
            CashBasisBypass = approval;
            return approval;
        }
        if (ui::MsgBox(askAgain, ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation")) != ui::vbYes)
            return std::nullopt;
    }
}

// The reference is to the component's own admission, so ask again after a patient change instead
// of keeping it.
clsAdmission &Admission()
{
    // Turns a missing component into the db::DbError that callers of the gate already handle,
    // instead of a null dereference.
    if (!modStart::PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."),
                          QStringLiteral("departmentGate"));
    return modStart::PatientSearch->Admission();
}

} // namespace departmentGate
