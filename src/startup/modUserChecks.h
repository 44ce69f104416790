#pragma once

// The nurse's rights and the re-validation of the acting nurse, as the
// workspace and the opening of a patient ask for them. The start-up module
// owns both (HasNurseRight and the dialog frmTransaction_UserValidation);
// this module is the one place through which these forms reach them, so
// that a test can answer them in place of the nurse.

#include <QString>

#include <functional>

namespace modUserChecks {

/// Whether an employee holds a numbered right ("10"); a blank employee is
/// the logged-in nurse. Raises db::DbError when the rights cannot be read.
using RightCheck = std::function<bool(const QString &right, const QString &employeeID)>;
/// Shows the user validation modally in posting mode; afterwards
/// modStart::ValidatedUserID holds the validated nurse, or is empty when the
/// nurse abandoned it or was refused.
using UserValidation = std::function<void()>;

/// Replaces the two services with a test's own answers; an empty function
/// puts back the program's own (modStart::HasNurseRight and the dialog).
void setRightCheck(RightCheck check);
void setUserValidation(UserValidation validation);

bool HasNurseRight(const QString &right, const QString &employeeID = {});
/// The re-validation of the acting nurse; for a cancellation the dialog
/// asks the reason too (TransactionReason).
void ShowUserValidation(bool cancellation = false);

} // namespace modUserChecks
