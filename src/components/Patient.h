#pragma once

#include "components/CompanionComponent.h"

/// The patient component: a patient's master record for the forms that
/// show or print it.
class Patient : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("Patient"); }
    std::span<const ComponentMember> members() const override;

    /// Takes the shared connection; answers whether the component can work.
    virtual bool InitConnect(db::Connection &connection);
};
