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

void ShowUserValidation()
{
    if (userValidation()) {
        userValidation()();
        return;
    }
    // A posting: the dialog puts PostOrCancel back to 0 when it closes.
    ui::showModal(ui::form<frmTransaction_UserValidation>());
}

} // namespace modUserChecks
