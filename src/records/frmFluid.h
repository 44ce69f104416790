#pragma once

#include "platform/ui/Forms.h"

class QLabel;

/// Fluid intake and output by date and shift: the caller sets lblID (the
/// admission number) and lblPatient (the patient's name) and shows it
/// modally. The entry comes with the nursing-forms work.
class frmFluid : public ui::Form
{
    Q_OBJECT

public:
    explicit frmFluid(QWidget *parent = nullptr);

    QLabel *lblID = nullptr;
    QLabel *lblPatient = nullptr;
};
