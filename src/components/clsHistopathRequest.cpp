#include "components/clsHistopathRequest.h"

namespace {
const ComponentMember kHistopathRequestMembers[] = {{"ShowForm", InvokeMethod}};
} // namespace

std::span<const ComponentMember> clsHistopathRequest::members() const
{
    return kHistopathRequestMembers;
}

void clsHistopathRequest::ShowForm(const QString &IdNum, bool viewOnly, const QString &UserName)
{
    // The department's own program takes the request; this suite has none
    // to show.
    Q_UNUSED(IdNum);
    Q_UNUSED(viewOnly);
    Q_UNUSED(UserName);
}
