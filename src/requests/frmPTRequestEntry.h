#pragma once

// The rehabilitation (physical therapy) request entry, where the nurse types
// the services asked for instead of picking them from the catalogue. The
// caller sets the patient's particulars, which the form shows in its header,
// and shows it modally; the entry grows around them.

#include "platform/ui/Forms.h"

class QLineEdit;

class frmPTRequestEntry : public ui::Form
{
    Q_OBJECT

public:
    explicit frmPTRequestEntry(QWidget *parent = nullptr);

    // The patient's particulars, as text: name, admitting and attending
    // doctor, admission and hospital number, room, admission date, birth
    // date, sex and age. The header shows them when the form loads.
    QString PName;
    QString AdmMD;
    QString AtnMD;
    QString ID;
    QString Hosp;
    QString Room;
    QString AdmDate;
    QString Bdate;
    QString Sex;
    QString Age;

    QLineEdit *txtPatient = nullptr;
    QLineEdit *txtAdmMD = nullptr;
    QLineEdit *txtAtnMD = nullptr;
    QLineEdit *txtId = nullptr;
    QLineEdit *txtHosp = nullptr;
    QLineEdit *txtRoom = nullptr;
    QLineEdit *txtAdmDate = nullptr;
    QLineEdit *txtBdate = nullptr;
    QLineEdit *txtSex = nullptr;
    QLineEdit *txtAge = nullptr;

    void Form_Load();
};
