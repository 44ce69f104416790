#include "components/clsDrug.h"

#include "platform/db/Connection.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"InitConnect", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsDrug::members() const
{
    return kMembers;
}

bool clsDrug::InitConnect(db::Connection &connection)
{
    return adoptConnection(connection);
}
