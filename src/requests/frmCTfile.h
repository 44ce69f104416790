/*
 * Adds CT names to ExamPicker; the pointers stay null until the constructor's body sets them.
 */
#pragma once

#include "requests/ExamPicker.h"

/// The CT-scan exam picker.
class frmCTfile : public ExamPicker
{
    Q_OBJECT

public:
    explicit frmCTfile(QWidget *parent = nullptr);

    ui::CheckListBox *lstListCT = nullptr;
    QLineEdit *txtCtdept = nullptr;
    QPushButton *cmdCTexit = nullptr;
};
