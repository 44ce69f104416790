#include "components/Patient.h"

#include "platform/db/Connection.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"InitConnect", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> Patient::members() const
{
    return kMembers;
}

bool Patient::InitConnect(db::Connection &connection)
{
    return adoptConnection(connection);
}
