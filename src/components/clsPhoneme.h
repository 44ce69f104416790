#pragma once

#include "components/CompanionComponent.h"

/// The spell checker of the free-text boxes, created when the hospital
/// switches spell checking on.
class clsPhoneme : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsPhoneme"); }
    std::span<const ComponentMember> members() const override;
};
