#pragma once

#include "components/CompanionComponent.h"

/// The laboratory result viewer component: shows and prints a patient's
/// laboratory results.
class LabResultViewer : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("LabResultViewer"); }
    std::span<const ComponentMember> members() const override;

    /// The connection the viewer reads results on (assigned by the start-up).
    db::Connection *sqlconnection() const { return connection(); }
    void setSqlconnection(db::Connection *connection) { setConnection(connection); }
};
