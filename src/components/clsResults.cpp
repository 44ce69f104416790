#include "components/clsResults.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"Class_Terminate", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsResults::members() const
{
    return kMembers;
}

void clsResults::Class_Terminate()
{
    m_terminated = true;
    setConnection(nullptr);
}
