#pragma once

// The assessment of a clinical department's charges for the patient in work.
// The caller fills lvwDepartments (text the revenue code, first sub-item the
// department's name), sets lblDeptCode's caption and the patient header
// boxes, then shows it modally.

#include "platform/ui/Forms.h"

class QLabel;
class QLineEdit;
class QTreeWidget;

class frmAssessmentClinical : public ui::Form
{
    Q_OBJECT

public:
    explicit frmAssessmentClinical(QWidget *parent = nullptr);

    QTreeWidget *lvwDepartments = nullptr;
    QLabel *lblDeptCode = nullptr;

    // The patient header, named as the workspace's.
    QLineEdit *txtPatient = nullptr;
    QLineEdit *txtDoctor1 = nullptr;
    QLineEdit *txtDoctor2 = nullptr;
    QLineEdit *txtDoctor3 = nullptr;
    QLineEdit *txtId = nullptr;
    QLineEdit *txtPno = nullptr;
    QLineEdit *txtDateAdmitted = nullptr;
    QLineEdit *txtDateDischarged = nullptr;
    QLineEdit *txtDob = nullptr;
    QLineEdit *txtRoom = nullptr;
    QLineEdit *txtAge = nullptr;
    QLineEdit *txtSex = nullptr;
    QLineEdit *txtBloodType = nullptr;
    QLineEdit *txtStatus = nullptr;
    QLineEdit *txtAdiet = nullptr;
    QLineEdit *txtDiagnosis = nullptr;
};
