#include "components/clsConfinement.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"Class_Terminate", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsConfinement::members() const
{
    return kMembers;
}

void clsConfinement::Class_Terminate()
{
    m_terminated = true;
    setConnection(nullptr);
}
