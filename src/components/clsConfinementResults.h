#pragma once

#include "components/CompanionComponent.h"

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"

/// The nurse-activity component of the results of a confinement.
/// It works through the hospital's activity services; the station menu
/// ends it explicitly when it closes.
class clsConfinementResults : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsConfinementResults"); }
    std::span<const ComponentMember> members() const override;

    /// Ends the component's work (the station menu calls it before releasing
    /// the component).
    virtual void Class_Terminate();

    /// One kind of the results of the confinement `idNum`, oldest first, on
    /// the shared connection. "1" the medicines posted to it ("TransDate",
    /// "Drug Name", "Dosage", "Quantity"); "2" x-ray, "3" ultrasound and "4"
    /// CT-scan examinations done ("Examination", "Exam. Date",
    /// "Interpretation"). Another kind has no rows.
    virtual db::Recordset GetConfinementResults(const QString &connectionString, const QString &idNum, const QString &kind);
    /// The question GetConfinementResults asks for one kind, for a reader
    /// that asks several kinds (and its own questions) in one round trip:
    /// each answers one result, as GetConfinementResults answers it.
    static db::Sql ConfinementResultsQuestion(const QString &idNum, const QString &kind);
    bool terminated() const { return m_terminated; }

private:
    bool m_terminated = false;
};
