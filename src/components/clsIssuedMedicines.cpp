#include "components/clsIssuedMedicines.h"

#include "platform/db/Connection.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"InitConnection", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsIssuedMedicines::members() const
{
    return kMembers;
}

bool clsIssuedMedicines::InitConnection(db::Connection &connection)
{
    return adoptConnection(connection);
}
