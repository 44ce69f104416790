#pragma once

#include "platform/ui/Forms.h"

/// The patient's doctors. The workspace opens it with the admission and the
/// patient's name; with SMSMode it also sends the discharge-order notice.
class frmDoctors : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDoctors(QWidget *parent = nullptr);

    bool SMSMode = false;
    QString IdNum;
    QString PName;
};
