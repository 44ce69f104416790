#pragma once

// The reprint of the patient's laboratory request forms at hospital ZORV, as
// far as the side menu opens it: shown modally without properties; it reads
// the patient from the workspace header. The list and the reprint grow here.

#include "platform/ui/Forms.h"

class frmReprintLabFormZORV : public ui::Form
{
    Q_OBJECT

public:
    explicit frmReprintLabFormZORV(QWidget *parent = nullptr);
};
