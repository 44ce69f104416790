#include "components/ICDCodeSearch.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"ActiveConnection", InvokePropertyGet | InvokePropertySet},
};
} // namespace

std::span<const ComponentMember> ICDCodeSearch::members() const
{
    return kMembers;
}
