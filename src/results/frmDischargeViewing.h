#pragma once

// The result viewing of a discharged patient's earlier admission, opened from
// the search of discharged patients with the chosen stay as a value: its
// header names the admission (hospital and admission numbers, room, admission
// date and who the account bills).

#include "platform/ui/Forms.h"
#include "startup/PatientInWork.h"

class QLineEdit;
class QPushButton;

class frmDischargeViewing : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDischargeViewing(QWidget *parent = nullptr);

    /// The admission shown; the boxes only show it.
    void setPatient(const PatientInWork &patient);
    const PatientInWork &patient() const { return m_patient; }

    QLineEdit *txtPno = nullptr;
    QLineEdit *txtId = nullptr;
    QLineEdit *txtRoom = nullptr;
    QLineEdit *txtDateAdmitted = nullptr;
    /// "PERSONAL" or the company the account bills.
    QLineEdit *txtPxAccount = nullptr;
    QPushButton *cmdExit = nullptr;

private:
    PatientInWork m_patient;
};
