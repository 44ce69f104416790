#pragma once

#include "platform/ui/Forms.h"

/// The report of the users' activity at the station; shown modally with
/// nothing set. Its report comes with the station administration work.
class frmUserLogs : public ui::Form
{
    Q_OBJECT

public:
    explicit frmUserLogs(QWidget *parent = nullptr);
};
