#pragma once

#include "platform/ui/Forms.h"

#include <array>

class QLineEdit;

/// A patient's problems: the caller fills Text1(0) with the patient's name and
/// Text1(1) with the admission number and shows it modally. The list and its
/// editing come with the discharge work.
class frmPatientProblemMultiple : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPatientProblemMultiple(QWidget *parent = nullptr);

    /// 0 the patient's name, 1 the admission number.
    std::array<QLineEdit *, 2> Text1{};
};
