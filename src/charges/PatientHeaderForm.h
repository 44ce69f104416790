#pragma once

// The patient header that the charge and assessment forms carry: the
// workspace copies its own header boxes, text to text, into the boxes of the
// same name before it shows such a form, and the form reads the patient in
// work from them.

#include "platform/ui/Forms.h"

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

protected:
    PatientHeaderForm(const QString &formName, const QString &caption, QWidget *parent);

    /// The boxes laid out as the workspace's header; the form places it.
    QGroupBox *fraPatientInfo = nullptr;
};
