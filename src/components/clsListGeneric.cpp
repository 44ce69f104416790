/*
 * Publishes InitConnection as the one listed member of the generic-name drug list and passes its
 * connection to adoptConnection.
 */
#include "components/clsListGeneric.h"

#include "platform/db/Connection.h"

namespace {
constexpr ComponentMember kListGenericMembers[] = {
    {"InitConnection", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsListGeneric::members() const
{
    return kListGenericMembers;
}

bool clsListGeneric::InitConnection(db::Connection &connection)
{
    return adoptConnection(connection);
}
