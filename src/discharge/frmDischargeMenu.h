#pragma once

// The discharge and room-transfer form, as far as the workspace opens it:
// the admission's date and time shown read-only; the discharge and the room
// transfer themselves grow here.

#include "platform/ui/Forms.h"

class QLineEdit;

class frmDischargeMenu : public ui::Form
{
    Q_OBJECT

public:
    explicit frmDischargeMenu(QWidget *parent = nullptr);

    /// The admission's date ("MM/DD/YYYY") and time ("hh:mm:ss AM/PM").
    QLineEdit *txtADMDate = nullptr;
    QLineEdit *txtADMTime = nullptr;

    /// Fills the admission's date and time from the workspace patient's
    /// admission (the patient-search component).
    void Form_Load();

    /// The two boxes' texts of an admission date.
    static QString admissionDateText(const QDateTime &admitted);
    static QString admissionTimeText(const QDateTime &admitted);
};
