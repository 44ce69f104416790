#include "startup/frmSplash.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"

#include <QLabel>
#include <QTimer>

frmSplash::frmSplash(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);

    imgSplash = ui::make<QLabel>(this, "imgSplash");
    imgSplash->setAlignment(Qt::AlignCenter);
    imgSplash->setText(QStringLiteral("<h2>Nursing Department</h2><p>%1</p>").arg(ui::programName().toHtmlEscaped()));
    imgSplash->setMinimumSize(360, 180);

    // A glimpse of the program's name, not a wait: every log-in passes
    // through it, and a second of it was most of the time between the
    // nurse's Enter and her patient list.
    Timer1 = ui::make<QTimer>(this, "Timer1");
    Timer1->setInterval(kShownMs);
    ui::connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);

    using namespace ui::layout;
    Column { imgSplash }.attachTo(this);
}

void frmSplash::showEvent(QShowEvent *event)
{
    ui::Form::showEvent(event);
    Timer1->start();
}

void frmSplash::Timer1_Timer()
{
    Timer1->stop();
    ui::unload<frmSplash>();
}
