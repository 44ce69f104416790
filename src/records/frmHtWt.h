#pragma once

// The height and weight of the patient in work, as far as the side menu opens
// it: shown modally without properties; it reads the patient from the
// workspace header. Its entry, save and log grow here.

#include "platform/ui/Forms.h"

class frmHtWt : public ui::Form
{
    Q_OBJECT

public:
    explicit frmHtWt(QWidget *parent = nullptr);
};
