#pragma once

#include "platform/ui/Forms.h"

/// The station's room status list; shown modally with nothing set. The list
/// itself comes with the station administration work.
class frmRoomStatus : public ui::Form
{
    Q_OBJECT

public:
    explicit frmRoomStatus(QWidget *parent = nullptr);
};
