/*
 * Adds audiometry names to ExamPicker; the three pointers alias the base's widgets, not further
 * controls.
 */
#pragma once

#include "requests/ExamPicker.h"

/// The audiometry exam picker.
class frmAudio : public ExamPicker
{
    Q_OBJECT

public:
    explicit frmAudio(QWidget *parent = nullptr);

    ui::CheckListBox *lstListAudio = nullptr;
    QLineEdit *txtAUDept = nullptr;
    QPushButton *cmdAUexit = nullptr;
};
