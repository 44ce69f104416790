/*
 * Shows a longer message in a modal box whose one button closes it. tell() replaces the starting
 * text and shows the box; the event filter on the text box and the picture sends the focus back to
 * the button when either one gains it.
 */
#include "startup/frmCustomMessage.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"

#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

frmCustomMessage::frmCustomMessage(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCustomMessage"));
    setWindowTitle(QStringLiteral("Message"));

    Picture1 = ui::make<QLabel>(this, "Picture1");
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    Picture1->setAlignment(Qt::AlignTop);
    // A label takes no focus by default; with this, a click on the picture raises the FocusIn that
    // eventFilter() waits for.
    Picture1->setFocusPolicy(Qt::ClickFocus);
    Picture1->installEventFilter(this);

    txtMessage = ui::make<QPlainTextEdit>(this, "txtMessage");
    txtMessage->setPlainText(QStringLiteral("Message here.\r\n"));
    txtMessage->setMinimumSize(360, 120);
    txtMessage->installEventFilter(this);

    Command1 = ui::make<QPushButton>(this, "Command1", "OK");
    setDefaultButton(Command1);
    ui::connect(Command1, &QPushButton::clicked, this, &frmCustomMessage::Command1_Click);

    using namespace ui::layout;
    Column {
        Row { Picture1, grow(txtMessage) },
        Row { st, Command1, st },
    }.attachTo(this);

    Command1->setFocus();
}

void frmCustomMessage::tell(const QString &message)
{
    frmCustomMessage box;
    box.txtMessage->setPlainText(message);
    ui::showModal(box);
}

void frmCustomMessage::Command1_Click()
{
    ui::Forms::Unload(this);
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
    // The text box is not set read-only: passing the focus on at once is what keeps typing out of
    // it. The event itself still goes to the base class.
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtMessage)
            txtMessage_GotFocus();
        else if (watched == Picture1)
            Picture1_GotFocus();
    }
    return ui::Form::eventFilter(watched, event);
}
