#include "startup/frmMessage.h"

#include "platform/ui/Controls.h"
#include "startup/modStart.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

const QString frmMessage::storedMessage = QStringLiteral("  The requests entered are not yet sent to the departments!")
                                          + QString(22, QLatin1Char(' '))
                                          + QStringLiteral("Press YES Button to send the requests now")
                                          + QString(34, QLatin1Char(' '))
                                          + QStringLiteral("Press NO Button to cancel the requests.");

frmMessage::frmMessage(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("IMPORTANT MESSAGE"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Image1->setAlignment(Qt::AlignTop);

    lblMessage = new QLabel(storedMessage, this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);
    // The runs of spaces break the stored text into its three lines at this
    // width, as the box was laid out.
    lblMessage->setFixedWidth(lblMessage->fontMetrics().horizontalAdvance(QString(60, QLatin1Char('n'))));

    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"), {QStringLiteral("YES"), QStringLiteral("NO")},
                          [this](int index) { cmdOption_Click(index); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : cmdOption) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();

    auto *message = new QHBoxLayout;
    message->addWidget(Image1);
    message->addWidget(lblMessage, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addLayout(buttons);
}

void frmMessage::cmdOption_Click(int index)
{
    modStart::MessageAnswer = index == 0;
    ui::unload<frmMessage>();
}

