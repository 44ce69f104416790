#pragma once

// The discharge-instruction sheet of the hospital PELNO: the sheet of the
// other hospitals with the take-home medications on a tab of their own,
// saved by their own button. Either save stores the whole sheet; each asks
// only for its own text.

#include "discharge/frmDCRInstructionMedicationSheet.h"

#include <array>

class QGroupBox;
class QLineEdit;
class QPushButton;

class frmDCRInstructionMedicationSheetPEL : public frmDCRInstructionMedicationSheetBase
{
    Q_OBJECT

public:
    explicit frmDCRInstructionMedicationSheetPEL(QWidget *parent = nullptr);

    // Tab 3: the medications sheet, beside the patient's details of tab 1.
    QGroupBox *fraPatientInfo3 = nullptr;
    QLineEdit *txtFinalDiagnosis3 = nullptr;
    QLineEdit *txtDoctors3 = nullptr;
    QLineEdit *txtCS3 = nullptr;
    QLineEdit *txtAge3 = nullptr;
    QLineEdit *txtSex3 = nullptr;
    QLineEdit *txtIDnum3 = nullptr;
    QLineEdit *txtADMDate3 = nullptr;
    QLineEdit *txtADMTime3 = nullptr;
    QLineEdit *txtDcrDate3 = nullptr;
    QLineEdit *txtDcrTime3 = nullptr;
    QPushButton *cmdSaveMedication = nullptr;
    QPushButton *cmdClose = nullptr;

    /// "Exit", "Save && Print", "Save as Draft": the instructions are
    /// required, the medications are not.
    void lblExit_Click(int index) override;
    /// Looks the doctor up by what the follow-up doctor's box holds.
    void cmdShowdoctor_Click() override;
    /// The medications are required, the instructions are not.
    void cmdSaveMedication_Click();
    void cmdClose_Click();

private:
    void buildMedicationsTab();
};
