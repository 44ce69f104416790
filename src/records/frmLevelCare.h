#pragma once

// The level of care of the patient in work per date and shift, as far as the
// side menu opens it: the caller hands over the admission and the patient's
// room (saved with each entry), then shows it modally. The entry grows here.

#include "platform/ui/Forms.h"

class QLineEdit;

class frmLevelCare : public ui::Form
{
    Q_OBJECT

public:
    explicit frmLevelCare(QWidget *parent = nullptr);

    void SetID(const QString &value);
    void SetRoomID(const QString &value);

    // What was handed over, shown read-only.
    QLineEdit *txtID = nullptr;
    QLineEdit *txtRoomID = nullptr;
};
