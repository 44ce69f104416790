#pragma once

#include "platform/ui/Forms.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;

/// The remark of the vital-sign entry in hand: it opens with
/// modStart::VitalSignsRemarks and OK writes the text back there. A quote
/// becomes a backtick, as the stored remarks and their printouts carry it.
class frmVitalsSignsRemarks : public ui::Form
{
    Q_OBJECT

public:
    explicit frmVitalsSignsRemarks(QWidget *parent = nullptr);

    QGroupBox *fraRemarks = nullptr;
    QPlainTextEdit *txtVitalRemarks = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
};
