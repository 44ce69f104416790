#pragma once

#include "charges/modCDF.h"
#include "platform/ui/Forms.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

/// "CDF": the patient's hospital bill against the patient fund, as the
/// last fund computation left it. Each showing reads the figures afresh, so
/// showing it twice shows the same figures until the next computation.
class frmCdfViewing : public ui::Form
{
    Q_OBJECT

public:
    explicit frmCdfViewing(QWidget *parent = nullptr);

    /// An amount as the form shows it: two decimals, thousands grouped,
    /// a negative amount in parentheses (-1234.5 -> "(1,234.50)").
    static QString AmountText(double amount);

    QGroupBox *fraDetails = nullptr;
    QLineEdit *txtHospBill = nullptr;
    QLineEdit *txtTotalCDF = nullptr;
    QLineEdit *txtPaidCDF = nullptr;
    QLineEdit *txtCDFBalance = nullptr;
    QLineEdit *txtNetHospBill = nullptr;
    QPushButton *cmdClose = nullptr;

private:
    void Form_Load();
};
