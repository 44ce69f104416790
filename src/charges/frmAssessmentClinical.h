#pragma once

// The assessment of a clinical department's charges for the patient in work.
// The caller fills lvwDepartments (text the revenue code, first sub-item the
// department's name), sets lblDeptCode's caption and the patient header
// boxes, then shows it modally.

#include "charges/PatientHeaderForm.h"

class QLabel;
class QTreeWidget;

class frmAssessmentClinical : public PatientHeaderForm
{
    Q_OBJECT

public:
    explicit frmAssessmentClinical(QWidget *parent = nullptr);

    QTreeWidget *lvwDepartments = nullptr;
    QLabel *lblDeptCode = nullptr;
};
