#include "startup/frmSplash.h"

#include "platform/ui/Forms.h"

#include <QApplication>
#include <QHideEvent>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

frmSplash::frmSplash(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);

    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    imgSplash->setAlignment(Qt::AlignCenter);
    imgSplash->setText(QStringLiteral("<h2>Nursing Department</h2><p>%1</p>")
                           .arg(QCoreApplication::applicationName().toHtmlEscaped()));
    imgSplash->setMinimumSize(360, 180);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(imgSplash);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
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

