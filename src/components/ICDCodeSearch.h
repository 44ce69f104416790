#pragma once

#include "components/CompanionComponent.h"

/// The ICD code search component: finds and validates diagnosis codes.
class ICDCodeSearch : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("ICDCodeSearch"); }
    std::span<const ComponentMember> members() const override;

    /// The connection its searches run on (assigned by the start-up).
    db::Connection *ActiveConnection() const { return connection(); }
    void setActiveConnection(db::Connection *connection) { setConnection(connection); }
};
