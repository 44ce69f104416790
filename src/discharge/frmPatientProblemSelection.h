#pragma once

#include "discharge/PatientProblemEntry.h"

/// "Patient Problem Selection": adds one problem to the admission whose
/// list (frmPatientProblemMultiple) opened it; the list hands its patient
/// over and reads its problems again when one is saved (ProblemSaved). A
/// problem already on the list is refused before the signature.
class frmPatientProblemSelection : public PatientProblemEntry
{
    Q_OBJECT

public:
    explicit frmPatientProblemSelection(QWidget *parent = nullptr);
};
