#pragma once

#include "components/CompanionComponent.h"

/// The histopathology request component, created only at the hospitals that
/// request histopathology from the station.
class clsHistopathRequest : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsHistopathRequest"); }
    std::span<const ComponentMember> members() const override;

    /// Opens the pathology department's request entry for an admission on
    /// behalf of the named nurse; the entry and what it stores are the
    /// department's. `viewOnly` opens it without entry.
    virtual void ShowForm(const QString &IdNum, bool viewOnly, const QString &UserName);
};
