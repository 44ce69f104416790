// The keyboard on the two-button question box: Enter answers with the button
// that has the focus; the question has no default and no way around it.

#include "support/StartupFixture.h"

#include "startup/frmMessage.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using MessageDialogKeysTest = StartupTest;

// Answers the modal question box by keyboard and checks what frmMessage::ask returns. Each handler
// is queued on the script before ask is called, because ask comes back only once the box has been
// answered. Button 0 gives true and button 1 gives false.
TEST_F(MessageDialogKeysTest, EnterOnTheFocusedButtonAnswersWithIt)
{
    struct Case
    {
        int index;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // The keypad's Enter arrives with KeypadModifier and the main Return without it, so both forms
    // are tried on both buttons.
    const Case cases[] = {{0, Qt::Key_Return, Qt::NoModifier}, {1, Qt::Key_Return, Qt::NoModifier},
                          {0, Qt::Key_Enter, Qt::KeypadModifier}, {1, Qt::Key_Enter, Qt::KeypadModifier}};
    for (const Case &c : cases) {
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmMessage"), [&c](QDialog &form) {
            auto &message = static_cast<frmMessage &>(form);
            form.activateWindow();
            // QApplication::focusWidget reports a widget only in the active window, so activation
            // must come before the focus check.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            message.cmdOption[c.index]->setFocus();
            ASSERT_EQ(QApplication::focusWidget(), message.cmdOption[c.index]);
            QTest::keyClick(QApplication::focusWidget(), c.key, c.modifiers);
            EXPECT_FALSE(message.isVisible());
        });
        // For index 1 the expected value is an optional holding false, not an empty one.
        EXPECT_EQ(frmMessage::ask(), std::optional<bool>(c.index == 0)) << c.index << " " << c.key;
    }
}

TEST_F(MessageDialogKeysTest, EscapeLeavesTheQuestionUnanswered)
{
    ui::DialogScript script;
    script.onModal(QStringLiteral("frmMessage"), [](QDialog &form) {
        auto &message = static_cast<frmMessage &>(form);
        QTest::keyClick(message.cmdOption[1], Qt::Key_Escape);
        EXPECT_TRUE(message.isVisible());
        // The click ends the modal showing; without it ask would not return.
        message.cmdOption[1]->click();
    });
    EXPECT_EQ(frmMessage::ask(), std::optional<bool>(false));
}
