/*
 * Keeps the connection handed to a component, even when it is closed.
 */
#include "components/CompanionComponent.h"

#include "platform/db/Connection.h"

CompanionComponent::~CompanionComponent() = default;

bool CompanionComponent::adoptConnection(db::Connection &connection)
{
    m_connection = &connection;
    return connection.isOpen();
}
