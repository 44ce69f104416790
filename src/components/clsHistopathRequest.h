#pragma once

#include "components/CompanionComponent.h"

/// The histopathology request component, created only at the hospitals that
/// request histopathology from the station.
class clsHistopathRequest : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsHistopathRequest"); }
    std::span<const ComponentMember> members() const override;
};
