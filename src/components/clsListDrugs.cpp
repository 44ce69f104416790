/*
 * Keeps one connection pointer for the live instances of the pick list together: InitConnection on
 * any of them replaces it, connection() reads it, and the destructor that brings the count to zero
 * clears it.
 */
#include "components/clsListDrugs.h"

#include "platform/db/Connection.h"

namespace {
constexpr ComponentMember kListDrugsMembers[] = {
    {"InitConnection", InvokeMethod},
    {"DrugsOrCSR", InvokePropertyGet | InvokePropertyLet},
};

// The connection all instances share, kept while any instance lives.
db::Connection *sharedListConnection = nullptr;
int liveInstances = 0;
} // namespace

clsListDrugs::clsListDrugs()
{
    ++liveInstances;
}

clsListDrugs::~clsListDrugs()
{
    if (--liveInstances == 0)
        sharedListConnection = nullptr;
}

std::span<const ComponentMember> clsListDrugs::members() const
{
    return kListDrugsMembers;
}

db::Connection *clsListDrugs::connection() const
{
    return sharedListConnection;
}

bool clsListDrugs::InitConnection(db::Connection &connection)
{
    // Instances connected earlier switch to this connection too.
    sharedListConnection = &connection;
    return adoptConnection(connection);
}
