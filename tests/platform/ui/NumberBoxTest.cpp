// The number boxes of the single-entry forms: what a typed or pasted text
// leaves in a box held to a number rule.

#include "platform/ui/NumberBox.h"
#include "support/NumberEntry.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

// The unity build compiles this file with the other tests of the form kit:
// its helpers and cases keep to a namespace of their own.
namespace number_box_test {

using namespace ui;

const NumberRule kWholeCount{EntryBound::Quantity, 0, false};
const NumberRule kAmount{EntryBound::Amount, 2, true};

struct Held
{
    explicit Held(const NumberRule &rule)
    {
        holdToNumbers(box, rule);
        box.show();
        box.setFocus();
    }
    QString typed(const char *text) { return testsupport::enterNumber(&box, QLatin1String(text), false); }
    QString pasted(const char *text) { return testsupport::enterNumber(&box, QLatin1String(text), true); }
    QLineEdit box;
};

// A character that is no part of the rule's number stops the typing where it
// stands: the digits behind it are never joined to those in front of it (a
// fee of 799.99 read as 79,999), and a paste leaves what typing leaves.
TEST(NumberBoxTest, ARefusedCharacterStopsTheTypingTypedOrPasted)
{
    struct Case
    {
        const char *input;
        const char *whole;  // in a whole count from 1
        const char *amount; // in an amount with two decimals
    };
    const Case cases[] = {
        {"799.99", "799", "799.99"}, {"1500.5", "1500", "1500.5"}, {"0.75", "", "0.75"},
        {"1e12", "1", "1"},          {"-3", "", ""},               {"12,000.75", "12", "12"},
        {"1.5", "1", "1.5"},         {"1.2.3", "1", "1.2"},        {"12345", "1234", "12345"},
        {"2.505", "2", "2.50"},
    };
    Held whole(kWholeCount), amount(kAmount);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(whole.typed(c.input), QLatin1String(c.whole));
        EXPECT_EQ(whole.pasted(c.input), QLatin1String(c.whole));
        EXPECT_EQ(amount.typed(c.input), QLatin1String(c.amount));
        EXPECT_EQ(amount.pasted(c.input), QLatin1String(c.amount));
    }
}

// After a stop the box shows what it kept, selected, and takes no key and no
// paste until the nurse deletes; then it takes typing again.
TEST(NumberBoxTest, AStoppedBoxTakesNothingUntilTheNurseDeletes)
{
    Held held(kAmount);
    QTest::keyClicks(&held.box, QStringLiteral("12x"));
    EXPECT_EQ(held.box.text(), QStringLiteral("12"));
    EXPECT_EQ(held.box.selectedText(), QStringLiteral("12"));
    QTest::keyClicks(&held.box, QStringLiteral("34"));
    QApplication::clipboard()->setText(QStringLiteral("56"));
    held.box.paste();
    EXPECT_EQ(held.box.text(), QStringLiteral("12"));

    // Delete, with the cursor behind the kept text, deletes nothing but
    // hands the typing back.
    held.box.end(false);
    QTest::keyClick(&held.box, Qt::Key_Delete);
    QTest::keyClicks(&held.box, QStringLiteral("3"));
    EXPECT_EQ(held.box.text(), QStringLiteral("123"));

    QTest::keyClicks(&held.box, QStringLiteral("-"));
    EXPECT_EQ(held.box.text(), QStringLiteral("123"));
    QTest::keyClick(&held.box, Qt::Key_Backspace);
    EXPECT_TRUE(held.box.text().isEmpty());
    QTest::keyClicks(&held.box, QStringLiteral("7.5"));
    EXPECT_EQ(held.box.text(), QStringLiteral("7.5"));

    // Emptied by the form, the box takes typing again.
    QTest::keyClicks(&held.box, QStringLiteral("a"));
    held.box.clear();
    QTest::keyClicks(&held.box, QStringLiteral("8"));
    EXPECT_EQ(held.box.text(), QStringLiteral("8"));
}

// A text pasted into the middle of a number is typed there by the rule, the
// digits on both sides staying as they were.
TEST(NumberBoxTest, APasteInsideANumberStopsWhereItsTextStops)
{
    Held held(kWholeCount);
    QTest::keyClicks(&held.box, QStringLiteral("19"));
    held.box.setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("2.7"));
    held.box.paste();
    EXPECT_EQ(held.box.text(), QStringLiteral("129"));
    EXPECT_EQ(held.box.selectedText(), QStringLiteral("129"));
}

} // namespace number_box_test
