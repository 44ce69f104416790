#include "startup/frmMessage.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Layout.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>

const QString frmMessage::storedMessage = QStringLiteral("  The requests entered are not yet sent to the departments!")
                                          + QString(22, QLatin1Char(' '))
                                          + QStringLiteral("Press YES Button to send the requests now")
                                          + QString(34, QLatin1Char(' '))
                                          + QStringLiteral("Press NO Button to cancel the requests.");

frmMessage::frmMessage(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("IMPORTANT MESSAGE"));

    Image1 = ui::make<QLabel>(this, "Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Image1->setAlignment(Qt::AlignTop);

    lblMessage = ui::make<QLabel>(this, "lblMessage", storedMessage);
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setWordWrap(true);
    // The runs of spaces break the stored text into its three lines: the
    // label is as wide as its longest line, so a line and the run after it
    // never fit together and the next line starts on a line of its own.
    int widest = 0;
    for (const QString &line : storedMessage.split(QRegularExpression(QStringLiteral("(?<=\\S) {2,}")), Qt::SkipEmptyParts))
        widest = qMax(widest, lblMessage->fontMetrics().horizontalAdvance(line));
    lblMessage->setFixedWidth(widest + lblMessage->fontMetrics().averageCharWidth());

    // The question must be answered: no default button, no cancel button,
    // and Escape does not leave it (the caller would read an earlier
    // answer); Enter presses the focused one.
    setEscapeCloses(false);
    ui::createButtonArray(this, cmdOption, QStringLiteral("cmdOption"), {QStringLiteral("YES"), QStringLiteral("NO")},
                          [this](int index) { cmdOption_Click(index); });

    using namespace ui::layout;
    Column {
        Row { Image1, grow(lblMessage) },
        Row { st, cmdOption[0], cmdOption[1], st },
    }.attachTo(this);
}

std::optional<bool> frmMessage::ask()
{
    frmMessage question;
    ui::showModal(question);
    return question.m_answer;
}

void frmMessage::cmdOption_Click(int index)
{
    m_answer = index == 0;
    // This instance, whichever it is: a caller's own notice closes too.
    ui::Forms::Unload(this);
}
