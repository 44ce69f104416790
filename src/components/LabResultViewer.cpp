#include "components/LabResultViewer.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"sqlconnection", InvokePropertyGet | InvokePropertySet},
};
} // namespace

std::span<const ComponentMember> LabResultViewer::members() const
{
    return kMembers;
}
