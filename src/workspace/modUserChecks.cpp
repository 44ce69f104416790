/*
 * Holds two callables that other code hands in, one answering whether an employee has a right and
 * one showing the user validation, and runs them on request. Until a callable is set, the function
 * that runs it throws std::logic_error.
 */
#include "workspace/modUserChecks.h"

#include <stdexcept>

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
    if (!rightCheck())
        throw std::logic_error("The nurse rights check is not connected.");
    return rightCheck()(right, employeeID);
}

void ShowUserValidation()
{
    if (!userValidation())
        throw std::logic_error("The user validation is not connected.");
    userValidation()();
}

} // namespace modUserChecks
