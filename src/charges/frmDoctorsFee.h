#pragma once

#include "platform/ui/Forms.h"

class QLabel;
class QPushButton;

namespace ui {
class FlexGrid;
}

/// The doctor's fee picker: the fees a doctor bills (active, above zero).
/// The caller names the doctor (DoctorCode, DoctorName), asks SearchRecord
/// whether there is a fee to pick and, when there is, shows the form
/// modally and reads SelectedDoctorFee (0 when the nurse closed it without
/// choosing).
class frmDoctorsFee : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDoctorsFee(QWidget *parent = nullptr);

    QString DoctorCode;
    QString DoctorName;
    double SelectedDoctorFee = 0;

    QLabel *lblDoctor = nullptr;
    /// The doctor's fees: description (column 1) and amount (column 2).
    ui::FlexGrid *grdFees = nullptr;
    QPushButton *cmdSelect = nullptr;
    QPushButton *cmdClose = nullptr;

    /// True when the doctor has a fee on file to choose from.
    bool SearchRecord();

    void Form_Load();
    void cmdSelect_Click();
    void cmdClose_Click();
};
