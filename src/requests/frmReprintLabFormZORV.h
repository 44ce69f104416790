#pragma once

// "List of Posted Laboratory Exams (With no result)": the laboratory exams of
// the patient in work that the laboratory has posted and not yet resulted.
// "&Reprint" rebuilds the nurse's request-form lines from the clicked row's
// charge slip and sends the form straight to the printer. The side menu sets
// the patient and shows it modally.

#include "requests/LabReprintList.h"
#include "startup/PatientInWork.h"

class frmReprintLabFormZORV : public LabReprintList
{
    Q_OBJECT

public:
    explicit frmReprintLabFormZORV(QWidget *parent = nullptr);

    /// Set before showing.
    PatientInWork Patient;

    // The list: 1 code (empty: no exam), 2 description, 3 charge slip,
    // 4 charge date and time, 5 section, 6 type, 7 specimen, 8 dialysis,
    // 9 transplant, 10 request, 11 nurse, 12 her code.

    void Form_Load() override;

private:
    void Reprint() override { ReprintLabRequestForm(); }
    void ReprintLabRequestForm();
    void PrintLabRequestForm(const QString &Type, const QString &Section, const QString &ChargeSlip);
};
