#pragma once

#include "platform/ui/Forms.h"

class QLabel;
class QPushButton;

/// "CBG Result  Entry": the capillary blood glucose result of one charged
/// glucose test. The caller names the patient (hospital and admission
/// numbers, name) and the test's charge slip, and shows it modally.
class frmCBGResult : public ui::Form
{
    Q_OBJECT

public:
    explicit frmCBGResult(QWidget *parent = nullptr);

    QString HospNo;
    QString IDNo;
    QString RefNo;
    QString PName;

    QLabel *lblPatient = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
};
