#pragma once

// Cash Assessment Entry: numbered cash-basis charge slips of the patient in
// work, which the patient pays at the cashier. The workspace loads the
// station's charging departments into lvwDepartments, shows the station's
// code in lblDeptCode, copies its patient header and shows the form modally.
// The entry grows around this.

#include "charges/PatientHeaderForm.h"

class QLabel;
class QPushButton;

namespace ui {
class ListView;
}

class frmCashAssessment : public PatientHeaderForm
{
    Q_OBJECT

public:
    explicit frmCashAssessment(QWidget *parent = nullptr);

    /// The departments whose items may be assessed ("Code", "Department");
    /// empty until the caller loads them.
    ui::ListView *lvwDepartments = nullptr;
    /// The station's code; shown only, never read back.
    QLabel *lblDeptCode = nullptr;
    QPushButton *cmdClose = nullptr;

    /// Leaves the form once the nurse confirms.
    void cmdClose_Click();
};
