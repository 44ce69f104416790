#include "components/clsRequest.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"Class_Terminate", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsRequest::members() const
{
    return kMembers;
}

void clsRequest::Class_Terminate()
{
    m_terminated = true;
    setConnection(nullptr);
}
