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
    /// text is accepted for the callers' sake). Kinds "1" (cancelled),
    /// "2" (pending) and "3" (processed requests), oldest first: "ITEM
    /// DESCRIPTION", "Dosage" (kind 1 only), "QTY", "Dept", "REQUEST
    /// DATE/TIME", "Code", "REQUESTED BY", "PROCESS DATE/TIME" and
    /// "PROCESSED BY" (the revocation for kind 1), "RESULT DATE/TIME",
    /// "RESULT BY", "Remarks"; the pending rows end with "RequestNum", the
    /// request reference. Kind "4", the vital signs:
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
