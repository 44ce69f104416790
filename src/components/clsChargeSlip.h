#pragma once

#include "components/CompanionComponent.h"

/// The charge-slip list component: lists a patient's issued charge slips.
class clsChargeSlip : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsChargeSlip"); }
    std::span<const ComponentMember> members() const override;

    /// Takes the shared connection; answers whether the component can work.
    virtual bool InitConnection(db::Connection &connection);
};
