#pragma once

// Post Charges: the nurse enters chargeable items of a department, one a row,
// and saves them as one charge slip. The caller says whether the charges go
// to an admitted patient or are late charges (ReceivableMode), names the
// posting station (DeptCode), loads the departments whose items may be
// charged into lvwDepartments, copies the patient header and shows the form
// modally. For now it holds the entry grid that the shared credit-line check
// reads; the form grows around it.

#include "charges/PatientHeaderForm.h"

class QPushButton;

namespace ui {
class FlexGrid;
class ListView;
}

class frmCharge : public PatientHeaderForm
{
    Q_OBJECT
public:
    explicit frmCharge(QWidget *parent = nullptr);

    /// The charges about to be saved, one a row from row 1; column 6
    /// ("Amount") holds quantity times unit price.
    ui::FlexGrid *mshflexEntry = nullptr;

    /// False for charges to an admitted patient, true for late charges.
    void setReceivableMode(bool receivable) { m_receivableMode = receivable; }
    bool receivableMode() const { return m_receivableMode; }
    /// The posting station's code, kept trimmed.
    void setDeptCode(const QString &deptCode) { m_deptCode = deptCode.trimmed(); }
    QString deptCode() const { return m_deptCode; }
    /// The departments whose items may be charged ("Code", "Department");
    /// empty until the caller loads them.
    ui::ListView *lvwDepartments = nullptr;
    QPushButton *cmdClose = nullptr;
    /// Leaves the form once the nurse confirms.
    void cmdClose_Click();

private:
    bool m_receivableMode = false;
    QString m_deptCode;
};
