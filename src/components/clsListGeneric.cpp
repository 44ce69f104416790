#include "components/clsListGeneric.h"

#include "platform/db/Connection.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"InitConnection", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsListGeneric::members() const
{
    return kMembers;
}

bool clsListGeneric::InitConnection(db::Connection &connection)
{
    return adoptConnection(connection);
}
