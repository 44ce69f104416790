/*
 * Gives the heart-station picker typed access to widgets that ExamPicker holds.
 */
#pragma once

#include "requests/ExamPicker.h"

/// The heart-station exam picker.
class frmHeart : public ExamPicker
{
    Q_OBJECT

public:
    explicit frmHeart(QWidget *parent = nullptr);

    // Same widget as the base's m_list; deleting an order gives its exam back here while the form
    // is loaded.
    ui::CheckListBox *lstListHS = nullptr;
    QLineEdit *txtHSDept = nullptr;
    QPushButton *cmdHSexit = nullptr;
};
