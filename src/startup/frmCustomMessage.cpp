#include "startup/frmCustomMessage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

frmCustomMessage::frmCustomMessage(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCustomMessage"));
    setWindowTitle(QStringLiteral("Message"));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Picture1->setAlignment(Qt::AlignTop);
    Picture1->setFocusPolicy(Qt::ClickFocus);
    Picture1->installEventFilter(this);

    txtMessage = new QPlainTextEdit(this);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setPlainText(QStringLiteral("Message here.\r\n"));
    txtMessage->setMinimumSize(360, 120);
    txtMessage->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    setDefaultButton(Command1);
    connect(Command1, &QPushButton::clicked, this, &frmCustomMessage::Command1_Click);

    auto *message = new QHBoxLayout;
    message->addWidget(Picture1);
    message->addWidget(txtMessage, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addLayout(buttons);

    Command1->setFocus();
}

void frmCustomMessage::Command1_Click()
{
    ui::unload<frmCustomMessage>();
}

void frmCustomMessage::txtMessage_GotFocus()
{
    Command1->setFocus();
}

void frmCustomMessage::Picture1_GotFocus()
{
    Command1->setFocus();
}

bool frmCustomMessage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtMessage)
            txtMessage_GotFocus();
        else if (watched == Picture1)
            Picture1_GotFocus();
    }
    return ui::Form::eventFilter(watched, event);
}

