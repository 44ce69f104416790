#pragma once

#include "components/DrugListComponent.h"

/// The drug list by generic name, used for the drug pick lists when the
/// hospital orders medicines by generic name.
class clsListGeneric : public DrugListComponent
{
public:
    QString className() const override { return QStringLiteral("clsListGeneric"); }
    std::span<const ComponentMember> members() const override;

    bool InitConnection(db::Connection &connection) override;
};
