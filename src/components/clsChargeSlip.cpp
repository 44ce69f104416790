/*
 * Passes the shared connection to the component base and lists InitConnection as the member
 * callers can ask for.
 */
#include "components/clsChargeSlip.h"

#include "platform/db/Connection.h"

namespace {
constexpr ComponentMember kChargeSlipMembers[] = {
    {"InitConnection", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsChargeSlip::members() const
{
    return kChargeSlipMembers;
}

bool clsChargeSlip::InitConnection(db::Connection &connection)
{
    return adoptConnection(connection);
}
