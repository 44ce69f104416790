#pragma once

#include "components/CompanionComponent.h"

#include "platform/db/Recordset.h"

/// The nurse-activity component of the station's requests.
/// It works through the hospital's activity services; the station menu
/// ends it explicitly when it closes.
class clsRequest : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsRequest"); }
    std::span<const ComponentMember> members() const override;

    /// Ends the component's work (the station menu calls it before releasing
    /// the component).
    virtual void Class_Terminate();

    /// One kind of the admission's nursing activity, on the shared
    /// connection (the component takes the program's own; the connection
    /// text is accepted for the callers' sake). Kind "4", the vital signs:
    /// "Date / Time" (MM/dd/yyyy hh:mm:ss AM), "BLOOD PRESSURE",
    /// "Temperature", "RESPIRATORY RATE", "Pulse RATE", "Oxygen
    /// Saturation", "Encoder" (the recording nurse's name), "ItemID" (the
    /// protocol number), "Protocol", "Remarks", "Remarks2", "ScheduleTime"
    /// and "TransNum", oldest first. Raises db::DbError for another kind.
    virtual db::Recordset GetRequests(const QString &connectionString, const QString &idNum, const QString &kind);
    bool terminated() const { return m_terminated; }

private:
    bool m_terminated = false;
};
