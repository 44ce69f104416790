#pragma once

// The nurse's rights and the re-validation of the acting nurse, as the
// workspace and the opening of a patient ask for them. The start-up module
// owns both (HasNurseRight and the dialog frmTransaction_UserValidation);
// this module is the one place through which these forms reach them, so
// that a test can answer them in place of the nurse.

#include "platform/ui/MsgBox.h"

#include <QString>

#include <functional>
#include <optional>

namespace modUserChecks {

/// Whether an employee holds a numbered right ("10"); a blank employee is
/// the logged-in nurse. Raises db::DbError when the rights cannot be read.
using RightCheck = std::function<bool(const QString &right, const QString &employeeID)>;
/// Replaces the right check with a benchmark's or test's own answers; an
/// empty function puts back the program's own (modStart::HasNurseRight). A
/// test answers the signature through setSigning.
void setRightCheck(RightCheck check);

/// The nurse who signed a step, handed to the save that records her.
struct Signer
{
    QString code;
    QString name;
    /// The reason given for a cancellation ("" for a posting).
    QString reason;
};

/// How a step asks for the signature.
///
///     const auto signer = modUserChecks::sign({.retryQuestion = QStringLiteral(
///         "Requests were not saved. Try again?")});
///     if (!signer)
///         return; // abandoned, refused, or "No" to the question
///     saveRequests(batch, *signer);
struct SignRequest
{
    /// A cancellation: the dialog asks the reason too.
    bool cancellation = false;
    /// Asked after a showing that ended unsigned; "Yes" shows the dialog
    /// again. Empty: one showing only.
    QString retryQuestion = {};
    int retryIcon = ui::vbQuestion;
    QString retryTitle = ui::kConfirmation;
    /// A right the signer must hold ("22"), whoever is logged in; without it
    /// `noRightMessage` is shown and the step ends unsigned.
    QString right = {};
    QString noRightMessage = {};
};

/// One showing of the signature, as a test answers it: the signer, or none
/// when the nurse abandoned it or was refused.
using Signing = std::function<std::optional<Signer>(bool cancellation)>;

/// The acting nurse signs: the dialog until she signs or answers "No" to the
/// request's question, then the request's right. The signer is the returned
/// value; no global holds her.
std::optional<Signer> sign(const SignRequest &request = {});

/// Replaces the showing of the dialog with a test's own answers; an empty
/// function puts back the dialog.
void setSigning(Signing signing);

bool HasNurseRight(const QString &right, const QString &employeeID = {});

} // namespace modUserChecks
