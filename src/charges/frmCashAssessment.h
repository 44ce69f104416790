#pragma once

// Cash Assessment Entry: numbered cash-basis slips of the station's charges
// for the patient in work, which the patient pays at the cashier. The
// workspace loads the station's charging departments into lvwDepartments,
// shows the station's code in lblDeptCode, hands over the patient and shows
// the form modally.

#include "charges/AssessmentForm.h"

class frmCashAssessment : public AssessmentForm
{
    Q_OBJECT

public:
    explicit frmCashAssessment(QWidget *parent = nullptr);

    /// Column 15 holds the item's fixed-rate flag.
    /// The entry grid's blank columns: hidden up to colLastHidden.
    enum { colLastHidden = 14, EntryColumnCount = 16 };
};
