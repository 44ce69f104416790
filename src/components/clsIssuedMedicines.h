#pragma once

#include "components/CompanionComponent.h"

/// The issued-medicines component: lists the medicines issued to a patient.
class clsIssuedMedicines : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsIssuedMedicines"); }
    std::span<const ComponentMember> members() const override;

    /// Takes the shared connection; answers whether the component can work.
    virtual bool InitConnection(db::Connection &connection);
};
