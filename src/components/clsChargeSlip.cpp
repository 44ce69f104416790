#include "components/clsChargeSlip.h"

#include "platform/db/Connection.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"InitConnection", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsChargeSlip::members() const
{
    return kMembers;
}

bool clsChargeSlip::InitConnection(db::Connection &connection)
{
    return adoptConnection(connection);
}
