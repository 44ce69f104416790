#pragma once

#include "platform/ui/Forms.h"

class QLabel;
class QTimer;

/// The splash form: the program's picture, shown modally for one second
/// while the start-up waits.
class frmSplash : public ui::Form
{
    Q_OBJECT

public:
    explicit frmSplash(QWidget *parent = nullptr);

    QLabel *imgSplash = nullptr;
    QTimer *Timer1 = nullptr;

    void Timer1_Timer();

protected:
    void showEvent(QShowEvent *event) override;
};
