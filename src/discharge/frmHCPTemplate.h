#pragma once

#include "platform/ui/Forms.h"

/// Maintenance of the home-care-plan templates; shown modally with nothing
/// set. The templates come with the discharge-instruction work.
class frmHCPTemplate : public ui::Form
{
    Q_OBJECT

public:
    explicit frmHCPTemplate(QWidget *parent = nullptr);
};
