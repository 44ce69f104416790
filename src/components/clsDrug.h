#pragma once

#include "components/CompanionComponent.h"

/// The drug component: looks up a drug and its stock for the pharmacy and
/// medication forms.
class clsDrug : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsDrug"); }
    std::span<const ComponentMember> members() const override;

    /// Takes the shared connection; answers whether the component can work.
    virtual bool InitConnect(db::Connection &connection);
};
