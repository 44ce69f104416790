#pragma once

// The patient header that the charge and assessment forms carry. The opener
// hands the form the patient in work as a value; the boxes only show it,
// and nothing reads them back.

#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"

class QGroupBox;
class QLabel;
class QLineEdit;

/// Base of the entry forms that show the workspace's patient header.
class PatientHeaderForm : public ui::Form
{
    Q_OBJECT

public:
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
    /// The boxes' captions, "Patient Name" to "Dcr. Date", each the buddy
    /// label of its box.
    QList<QLabel *> lblLabelPost;

    /// Shows the patient in the header boxes, as the workspace's header
    /// shows it.
    void showPatient(const PatientInWork &patient);

protected:
    PatientHeaderForm(const QString &formName, const QString &caption, QWidget *parent);

    /// The boxes laid out as the workspace's header; the form places it.
    QGroupBox *fraPatientInfo = nullptr;
};
