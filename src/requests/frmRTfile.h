/*
 * Adds no picking logic to ExamPicker, just second pointers to widgets the base holds.
 */
#pragma once

#include "requests/ExamPicker.h"

/// The pulmonary exam picker.
class frmRTfile : public ExamPicker
{
    Q_OBJECT

public:
    explicit frmRTfile(QWidget *parent = nullptr);

    ui::CheckListBox *lstListRTS = nullptr;
    QLineEdit *txtRTdept = nullptr;
    QPushButton *cmdRTExit = nullptr;
};
