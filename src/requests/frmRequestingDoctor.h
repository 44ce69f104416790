#pragma once

#include "platform/ui/Forms.h"

class QLineEdit;
class QPushButton;

/// "Enter Requesting Doctor": asked just before the nurse's requests are
/// sent. The patient's first attending doctor is offered unless the hospital
/// wants the doctor typed each time (NoDefaultRequestingDR). OK hands the
/// doctor back in modStart::RequestingDoctorCode and RequestingDoctorName;
/// leaving otherwise leaves both empty.
class frmRequestingDoctor : public ui::Form
{
    Q_OBJECT

public:
    explicit frmRequestingDoctor(QWidget *parent = nullptr);

    /// The doctor's code, and the name it stands for (filled by the check).
    QLineEdit *txtDoctorCode = nullptr;
    QLineEdit *txtDoctorName = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void Form_Load();
    void txtDoctorCode_Validate();
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    /// Shows the name of the doctor whose code is typed; false (name
    /// emptied) for a code that names no doctor.
    bool ValidateDoctor();
};
