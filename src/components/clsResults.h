#pragma once

#include "components/CompanionComponent.h"
#include "platform/db/Recordset.h"

#include <QString>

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

    /// The results of the admission `idNum` of one kind: "1" x-ray, "2"
    /// ultrasound, "3" CT, with the fields "TRANS. NO", "EXAM. NAME",
    /// "TRANS. DATE", "RESULT DATE", "DR. LASTNAME", "DR. FIRSTNAME",
    /// "DR. MiddleName" and "Interpretation", oldest first; "4" laboratory,
    /// one row per exam with RequestNum, Resultdate, LabExamID, LabExam,
    /// SectionName, Reference (the charge slip), Remarks and Status. Read on
    /// the component's connection (the program's shared one; the connection
    /// string names the same database). Raises db::DbError for another kind.
    virtual db::Recordset GetResults(const QString &connectionString, const QString &idNum, const QString &kind);
    bool terminated() const { return m_terminated; }

private:
    bool m_terminated = false;
};
