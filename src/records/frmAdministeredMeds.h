#pragma once

// The medicines administered to the patient in work, as far as the side menu
// opens it (after a user validation): shown modally without properties; it
// reads the patient from the workspace header. Its entry grows here.

#include "platform/ui/Forms.h"

class frmAdministeredMeds : public ui::Form
{
    Q_OBJECT

public:
    explicit frmAdministeredMeds(QWidget *parent = nullptr);
};
