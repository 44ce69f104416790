#pragma once

// The notice to the hemodialysis unit about the patient in work, as far as
// the side menu opens it: the caller sets IdNum and HospNum and shows it
// modally. The notice's own entry and send grow here.

#include "platform/ui/Forms.h"

class frmNotificationforHemodialysis : public ui::Form
{
    Q_OBJECT

public:
    explicit frmNotificationforHemodialysis(QWidget *parent = nullptr);

    QString IdNum;
    QString HospNum;
};
