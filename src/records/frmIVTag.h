#pragma once

#include "platform/ui/Forms.h"

class QPushButton;

/// The IV tag form; shown modally with nothing set. It offers only its close
/// button.
class frmIVTag : public ui::Form
{
    Q_OBJECT

public:
    explicit frmIVTag(QWidget *parent = nullptr);

    QPushButton *cmdClose = nullptr;
};
