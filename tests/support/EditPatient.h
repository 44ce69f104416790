#pragma once

#include "workspace/frmFinal.h"

namespace testsupport {

/// Changes the workspace's patient as if the patient load had read it so,
/// and shows it in the header: the way a test sets up the admission, the
/// chart's prerequisites or the room that the forms take from the value.
template <class Change>
void editPatient(frmFinal &workspace, Change change)
{
    PatientInWork patient = workspace.patient();
    change(patient);
    workspace.ShowPatient(patient);
}

/// "LAST, FIRST MIDDLE" split as the patient master keeps it.
inline void setName(PatientInWork &patient, const QString &displayName)
{
    const QString last = displayName.section(QStringLiteral(", "), 0, 0);
    const QString given = displayName.section(QStringLiteral(", "), 1);
    patient.LastName = last;
    patient.FirstName = given.section(u' ', 0, -2);
    patient.MiddleName = given.section(u' ', -1);
    if (patient.FirstName.isEmpty()) {
        patient.FirstName = patient.MiddleName;
        patient.MiddleName.clear();
    }
}

} // namespace testsupport
