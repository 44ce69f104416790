#pragma once

#include "requests/ExamPicker.h"

/// The rehabilitation (physical therapy) exam picker.
class frmPTFile : public ExamPicker
{
    Q_OBJECT

public:
    explicit frmPTFile(QWidget *parent = nullptr);

    ui::CheckListBox *lstListPT = nullptr;
    QLineEdit *txtPtDept = nullptr;
    QPushButton *cmdPTExit = nullptr;
};
