#pragma once

#include "platform/ui/Forms.h"

#include <array>

class QComboBox;
class QLineEdit;

/// The patient problem of an admission: the caller fills Text1(0) with the
/// patient's name, Text1(1) with the admission number and the combo box
/// with the patient's latest problem, then shows it modally. The problem's
/// entry comes with the patient-problem work.
class frmPatientProblem : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPatientProblem(QWidget *parent = nullptr);

    /// 0 the patient's name, 1 the admission number.
    std::array<QLineEdit *, 2> Text1{};
    QComboBox *cboPatientProblem = nullptr;
};
