#pragma once

#include "platform/ui/Forms.h"

/// The social-service referrals of the admitted patients; shown modally with
/// nothing set. The list comes with the station administration work.
class frmListMSSReferrals : public ui::Form
{
    Q_OBJECT

public:
    explicit frmListMSSReferrals(QWidget *parent = nullptr);
};
