#pragma once

#include "platform/ui/Forms.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

/// A patient's referral to the medical social service. For a new referral the
/// caller sets ViewMode false (the save button shows, the patient frame is
/// open), IDNo, HospNo, PName and Diagnosis, and shows it modally. Saving
/// comes with the station administration work.
class frmMSSReferral : public ui::Form
{
    Q_OBJECT

public:
    explicit frmMSSReferral(QWidget *parent = nullptr);

    bool ViewMode = false;
    QString IDNo;
    QString HospNo;
    QString PName;
    QString Diagnosis;

    QGroupBox *fraPatient = nullptr;
    QLineEdit *txtIDNo = nullptr;
    QLineEdit *txtHospNo = nullptr;
    QLineEdit *txtPName = nullptr;
    QLineEdit *txtDiagnosis = nullptr;
    QPushButton *cmdSave = nullptr;

    void Form_Load();
};
