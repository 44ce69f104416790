#pragma once

// The code blue log of the patient in work, as far as the side menu opens
// it: the caller hands over the admission, the hospital number, the room,
// the attending doctor and the patient's name, then shows it modally. The
// log's own entry grows here.

#include "platform/ui/Forms.h"

class QLineEdit;

class frmCodeBlue : public ui::Form
{
    Q_OBJECT

public:
    explicit frmCodeBlue(QWidget *parent = nullptr);

    void SetIDNo(const QString &value);
    void SetHospNo(const QString &value);
    void SetRoom(const QString &value);
    void SetAttending(const QString &value);
    void SetPName(const QString &value);

    // What was handed over, shown read-only.
    QLineEdit *txtIDNo = nullptr;
    QLineEdit *txtHospNo = nullptr;
    QLineEdit *txtRoom = nullptr;
    QLineEdit *txtAttending = nullptr;
    QLineEdit *txtPName = nullptr;
};
