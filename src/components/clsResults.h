#pragma once

#include "components/CompanionComponent.h"

/// The nurse-activity component of a patient's results.
/// It works through the hospital's activity services; the station menu
/// ends it explicitly when it closes.
class clsResults : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsResults"); }
    std::span<const ComponentMember> members() const override;

    /// Ends the component's work (the station menu calls it before releasing
    /// the component).
    virtual void Class_Terminate();
    bool terminated() const { return m_terminated; }

private:
    bool m_terminated = false;
};
