/*
 * Gets the acting nurse's signature and checks her rights, each through a replaceable function
 * that gives way to the program's own dialog or lookup when empty. The signing loop ends with a
 * signer or with the nurse giving up; the signer's code then goes through this module's
 * HasNurseRight, so a replaced right check governs signing too.
 */
#include "startup/modUserChecks.h"

#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmTransaction_UserValidation.h"
#include "startup/modRights.h"
#include "startup/modStart.h"

namespace modUserChecks {

namespace {
RightCheck &rightCheck()
{
    // A local static is built on first use, whichever file's initialisation calls it.
    static RightCheck check;
    return check;
}

Signing &signing()
{
    static Signing answer;
    return answer;
}

/// One showing of the dialog (or of the test's stand-in for it).
std::optional<Signer> signOnce(bool cancellation)
{
    if (signing())
        return signing()(cancellation);
    return frmTransaction_UserValidation::ask(cancellation);
}
} // namespace

void setSigning(Signing answer)
{
    signing() = std::move(answer);
}

std::optional<Signer> sign(const SignRequest &request)
{
    std::optional<Signer> signer;
    for (;;) {
        signer = signOnce(request.cancellation);
        if (signer)
            break;
        if (request.retryQuestion.isEmpty()
            || ui::MsgBox(request.retryQuestion, request.retryIcon | ui::vbYesNo, request.retryTitle) != ui::vbYes)
            return std::nullopt;
    }
    // Outside the loop: a signer without the right ends the step, with no retry question.
    if (!request.right.isEmpty() && !HasNurseRight(request.right, signer->code)) {
        ui::MsgBox(request.noRightMessage, ui::vbInformation, ui::kNotification);
        return std::nullopt;
    }
    return signer;
}

void setRightCheck(RightCheck check)
{
    rightCheck() = std::move(check);
}

bool HasNurseRight(const QString &right, const QString &employeeID)
{
    if (rightCheck())
        return rightCheck()(right, employeeID);
    return modStart::HasNurseRight(right, employeeID);
}

} // namespace modUserChecks
