#pragma once

#include "platform/ui/Forms.h"

/// The nurses' mark-up table, opened from the patient list's File menu; shown
/// modally with nothing set. Its maintenance comes with the charge work.
class frmMarkupSettings : public ui::Form
{
    Q_OBJECT

public:
    explicit frmMarkupSettings(QWidget *parent = nullptr);
};
