#include "components/clsPatientSearch.h"

#include "platform/db/Connection.h"

namespace {
constexpr ComponentMember kMembers[] = {
    {"InitConnection", InvokeMethod},
};
} // namespace

std::span<const ComponentMember> clsPatientSearch::members() const
{
    return kMembers;
}

bool clsPatientSearch::InitConnection(db::Connection &connection, const QString &mtsServerName)
{
    m_mtsServerName = mtsServerName;
    return adoptConnection(connection);
}
