/*
 * Declares an exam picker that adds only its own names for three of the base's widgets.
 */
#pragma once

#include "requests/ExamPicker.h"

/// The nuclear-medicine exam picker.
class frmNuclear : public ExamPicker
{
    Q_OBJECT

public:
    explicit frmNuclear(QWidget *parent = nullptr);

    ui::CheckListBox *lstListNuclear = nullptr;
    QLineEdit *txtNUDept = nullptr;
    QPushButton *cmdNUexit = nullptr;
};
