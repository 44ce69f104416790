#pragma once

#include "components/CompanionComponent.h"

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"

#include <QDateTime>

/// The nurse-activity component of a patient's confinement periods.
/// It works through the hospital's activity services; the station menu
/// ends it explicitly when it closes.
class clsConfinement : public CompanionComponent
{
public:
    QString className() const override { return QStringLiteral("clsConfinement"); }
    std::span<const ComponentMember> members() const override;

    /// Ends the component's work (the station menu calls it before releasing
    /// the component).
    virtual void Class_Terminate();

    /// The patient's confinements (admissions and emergency or out-patient
    /// visits) that began by `admissionDate`, newest first, on the shared
    /// connection: "Admission No.", "Admission Date/Time" and "Discharge
    /// Date/Time" (as "MM/dd/yyyy hh:mm AM", empty while admitted) and "Room"
    /// ("ER/OPD" for a visit).
    virtual db::Recordset GetConfinementPeriod(const QString &connectionString, const QString &hospNum,
                                               const QDateTime &admissionDate);
    /// The question GetConfinementPeriod asks, for a reader that asks it
    /// with its own questions in one round trip; its answer is shaped by
    /// ConfinementPeriodOf into what GetConfinementPeriod answers.
    static db::Sql ConfinementPeriodQuestion(const QString &hospNum, const QDateTime &admissionDate);
    /// The confinements as GetConfinementPeriod answers them, from the rows
    /// of ConfinementPeriodQuestion.
    virtual db::Recordset ConfinementPeriodOf(const db::Recordset &rows);
    bool terminated() const { return m_terminated; }

private:
    bool m_terminated = false;
};
