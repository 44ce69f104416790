// The two small message dialogs other forms show.

#include "support/StartupFixture.h"

#include "startup/frmCustomMessage.h"
#include "startup/frmMessage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>

using MessageDialogsTest = StartupTest;

// Shows the two dialogs modally and works them from scripted handlers, each queued before the call
// that opens its box. The checks inside a handler see the live dialog, and those after the call
// see the result. The question box is tried with its stored layout and with one rearranged by the
// caller, and its text is laid out again to find where it wraps.
TEST_F(MessageDialogsTest, AnswerIsTheButtonPressed)
{
    for (const int index : {0, 1}) {
        ui::DialogScript script;
        // The index is captured by value, and every pass has its own script, so one handler serves
        // one showing.
        script.onModal(QStringLiteral("frmMessage"), [index](QDialog &form) {
            auto &message = static_cast<frmMessage &>(form);
            EXPECT_EQ(message.windowTitle(), QStringLiteral("IMPORTANT MESSAGE"));
            EXPECT_EQ(message.cmdOption[0]->text(), QStringLiteral("YES"));
            EXPECT_EQ(message.cmdOption[1]->text(), QStringLiteral("NO"));
            message.cmdOption[index]->click();
        });
        EXPECT_EQ(frmMessage::ask(), std::optional<bool>(index == 0));
    }
}

TEST_F(MessageDialogsTest, RearrangedBoxClosesOnItsButtonAndTheNextShowingStartsFromTheStoredLayout)
{
    ui::DialogScript script;
    frmMessage notice;
    // The changes are made on this instance before it is shown, so the handler must find them
    // still in place.
    notice.cmdOption[0]->setVisible(false);
    notice.cmdOption[1]->setText(QStringLiteral("OK"));
    notice.lblMessage->setText(QStringLiteral("ITEM IS TAGGED AS REFRIGERATED!"));
    script.onModal(QStringLiteral("frmMessage"), [](QDialog &form) {
        auto &message = static_cast<frmMessage &>(form);
        // isHidden tells whether the button itself was hidden, whatever the state of its window.
        EXPECT_TRUE(message.cmdOption[0]->isHidden());
        message.cmdOption[1]->click();
        EXPECT_FALSE(message.isVisible());
    });
    ui::showModal(notice);

    // The rearranged notice is still alive here, so this showing proves that its hidden button,
    // its OK caption and its text do not carry over.
    script.onModal(QStringLiteral("frmMessage"), [](QDialog &form) {
        auto &message = static_cast<frmMessage &>(form);
        EXPECT_EQ(message.lblMessage->text(), frmMessage::storedMessage);
        EXPECT_EQ(message.lblMessage->text().size(), 195);
        EXPECT_FALSE(message.cmdOption[0]->isHidden());
        EXPECT_EQ(message.cmdOption[1]->text(), QStringLiteral("NO"));
        message.cmdOption[0]->click();
    });
    EXPECT_EQ(frmMessage::ask(), std::optional<bool>(true));
}

TEST_F(MessageDialogsTest, CustomMessageCanBeReadButNotEditedAndEnterClosesIt)
{
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmCustomMessage"), [](QDialog &form) {
        auto &box = static_cast<frmCustomMessage &>(form);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Message"));
        EXPECT_EQ(box.txtMessage->toPlainText(),
                  QStringLiteral("Professional fees must be entered before sending discharge order."));
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        // A text edit takes mouse events on its viewport, so the click goes there; the focus must
        // still be on the button afterwards.
        QTest::mouseClick(box.txtMessage->viewport(), Qt::LeftButton);
        EXPECT_EQ(box.focusWidget(), box.Command1);
        // The key goes to whichever widget holds the focus, and the text must come through
        // unchanged.
        QTest::keyClicks(box.focusWidget(), QStringLiteral("x"));
        EXPECT_EQ(box.txtMessage->toPlainText(),
                  QStringLiteral("Professional fees must be entered before sending discharge order."));
        // Asking for the focus on the picture must also end with the button holding it, so that
        // Return still closes the box.
        box.Picture1->setFocus();
        EXPECT_EQ(box.focusWidget(), box.Command1);
        QTest::keyClick(box.Command1, Qt::Key_Return);
        EXPECT_FALSE(box.isVisible());
    });
    frmCustomMessage::tell(QStringLiteral("Professional fees must be entered before sending discharge order."));
    EXPECT_EQ(script.shown().size(), 1);
}

TEST_F(MessageDialogsTest, TheStoredMessageReadsAsItsThreeLines)
{
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmMessage"), [](QDialog &form) {
        auto &message = static_cast<frmMessage &>(form);
        const QLabel &label = *message.lblMessage;
        // Laid out as the label wraps a plain text: at word boundaries, in
        // the label's own width.
        QTextLayout layout(label.text(), label.font());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        QStringList lines;
        // createLine gives an invalid line once the text is used up, which ends the loop.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width decides where the line breaks, so it is set before the line's start and
            // length are read.
            line.setLineWidth(label.contentsRect().width());
            // Trimming drops the padding around the breaks: the three expected lines have 57, 41
            // and 39 characters, 137 of the 195 in the stored text.
            lines << label.text().mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        EXPECT_EQ(lines, (QStringList{QStringLiteral("The requests entered are not yet sent to the departments!"),
                                      QStringLiteral("Press YES Button to send the requests now"),
                                      QStringLiteral("Press NO Button to cancel the requests.")}));
        message.cmdOption[1]->click();
    });
    EXPECT_EQ(frmMessage::ask(), std::optional<bool>(false));
}
