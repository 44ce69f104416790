#pragma once

#include "platform/ui/Forms.h"

/// The nurse supervisor's daily monitoring; shown modally with nothing set.
/// Its log comes with the nursing-forms work.
class frmDailyMonitoring : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDailyMonitoring(QWidget *parent = nullptr);
};
