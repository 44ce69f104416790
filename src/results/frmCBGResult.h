#pragma once

#include "platform/ui/Forms.h"

/// The blood-glucose result of one test, for the nurse to enter. The caller
/// names the test and the patient, then shows it modally.
class frmCBGResult : public ui::Form
{
    Q_OBJECT

public:
    explicit frmCBGResult(QWidget *parent = nullptr);

    QString HospNo;
    QString IDNo;
    QString RefNo;
    QString PName;
};
