#include "components/clsConfinementResults.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"Class_Terminate", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsConfinementResults::members() const
{
    return kMembers;
}

void clsConfinementResults::Class_Terminate()
{
    m_terminated = true;
    setConnection(nullptr);
}
