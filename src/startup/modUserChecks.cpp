#include "startup/modUserChecks.h"

#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmTransaction_UserValidation.h"
#include "startup/modRights.h"

namespace modUserChecks {

namespace {
RightCheck &rightCheck()
{
    static RightCheck check;
    return check;
}

UserValidation &userValidation()
{
    static UserValidation validation;
    return validation;
}
} // namespace

void setRightCheck(RightCheck check)
{
    rightCheck() = std::move(check);
}

void setUserValidation(UserValidation validation)
{
    userValidation() = std::move(validation);
}

bool HasNurseRight(const QString &right, const QString &employeeID)
{
    if (rightCheck())
        return rightCheck()(right, employeeID);
    return modStart::HasNurseRight(right, employeeID);
}

void ShowUserValidation(bool cancellation)
{
    if (userValidation()) {
        userValidation()();
        return;
    }
    // The dialog puts PostOrCancel back to 0 (a posting) when it closes.
    frmTransaction_UserValidation &validation = ui::form<frmTransaction_UserValidation>();
    if (cancellation)
        validation.PostOrCancel = 1;
    ui::showModal(validation);
}

} // namespace modUserChecks
