#pragma once

#include "platform/ui/Forms.h"

class QLabel;
class QTimer;

/// The splash form: the program's picture, shown modally for a glimpse
/// between the log-in and the station's window.
class frmSplash : public ui::Form
{
    Q_OBJECT

public:
    /// How long the splash shows, in milliseconds.
    static constexpr int kShownMs = 100;

    explicit frmSplash(QWidget *parent = nullptr);

    QLabel *imgSplash = nullptr;
    QTimer *Timer1 = nullptr;

    void Timer1_Timer();

protected:
    void showEvent(QShowEvent *event) override;
};
