#pragma once

#include "platform/ui/Forms.h"

class QLineEdit;

/// The record of a patient leaving against medical advice: the caller sets
/// txtId (the admission number) and txtPx (the patient's name) and shows it
/// modally. The record comes with the nursing-forms work.
class frmHAMA : public ui::Form
{
    Q_OBJECT

public:
    explicit frmHAMA(QWidget *parent = nullptr);

    QLineEdit *txtId = nullptr;
    QLineEdit *txtPx = nullptr;
};
