#pragma once

#include "charges/modCDF.h"
#include "platform/ui/Forms.h"

class QLineEdit;
class QPushButton;

/// "CDF Details": the patient's hospital bill and patient-fund figures, as
/// the fund computation stored them; shown from the charge form.
class frmCdfViewing : public ui::Form
{
    Q_OBJECT

public:
    explicit frmCdfViewing(QWidget *parent = nullptr);

    void setFigures(const modCDF::CdfFigures &figures);
    const modCDF::CdfFigures &figures() const { return m_figures; }

    QLineEdit *txtHospBill = nullptr;
    QLineEdit *txtTotalCDF = nullptr;
    QLineEdit *txtPaidCDF = nullptr;
    QLineEdit *txtCDFBalance = nullptr;
    QLineEdit *txtNetHospBill = nullptr;
    QPushButton *cmdClose = nullptr;

private:
    modCDF::CdfFigures m_figures;
};
