#pragma once

// "Entry for ICD Description" for a procedure: the RVS code, its original
// description and the final one the nurse settles on (see
// frmSpecificDiagnosis.h for how the dialogs answer).

#include "discharge/frmSpecificDiagnosis.h"

class frmSpecificProcedure : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSpecificProcedure(dischargeOrder::DescriptionTarget &target, QWidget *parent = nullptr);

    QLineEdit *txtRVS = nullptr;
    QLineEdit *txtOriginalProcedure = nullptr;
    QLineEdit *txtProcedure = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();
    void txtProcedure_KeyPress(int &KeyAscii);

private:
    dischargeOrder::DescriptionTarget &m_target;
};
