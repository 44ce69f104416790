#pragma once

#include "platform/ui/Forms.h"

/// The database debugger of the support staff: what the installation lacks.
/// Shown modally with nothing set; its checks come with the station
/// administration work.
class frmDebug : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDebug(QWidget *parent = nullptr);
};
