#pragma once

#include "platform/ui/Forms.h"

class QLineEdit;

/// The patient's posted charges, to be assigned to a patient problem that is
/// claimed separately: the caller puts the problem into txtPP and shows it
/// modally. The list and the assignment come with the patient-problem work.
class frmListOfCharges : public ui::Form
{
    Q_OBJECT

public:
    explicit frmListOfCharges(QWidget *parent = nullptr);

    QLineEdit *txtPP = nullptr;
};
