/*
 * Specialises ExamPicker for neurology, adding only named pointers to the base's widgets.
 */
#pragma once

#include "requests/ExamPicker.h"

/// The neurology exam picker.
class frmNeuRoExams : public ExamPicker
{
    Q_OBJECT

public:
    explicit frmNeuRoExams(QWidget *parent = nullptr);

    // Null until the constructor body runs; sourceList matches this member's name against an
    // order's LIST column.
    ui::CheckListBox *lstListNeuro = nullptr;
    QLineEdit *txtNEDept = nullptr;
    QPushButton *cmdNEexit = nullptr;
};
