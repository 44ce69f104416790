// The kinds of number a nurse types and the box held to one: what a typed or
// pasted text leaves in the box, the value read from it, and the save's
// refusal in the kind's words.

#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberField.h"
#include "support/CutText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// The unity build compiles this file with the other tests of the form kit:
// its helpers and cases keep to a namespace of their own.
namespace number_field_test {

using namespace ui;

/// Types each character as a key of its own (any character, also those
/// QTest's key clicks cannot send).
void typeKeys(QLineEdit &box, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&box, &release);
    }
}

/// A window with one box held to a kind, as a form holds it.
struct Held
{
    explicit Held(const NumberKind &kind, bool blankAllowed = false)
    {
        window.resize(400, 200);
        box = new QLineEdit(&window);
        box->setGeometry(10, 10, 120, 24);
        other = new QLineEdit(&window);
        other->setGeometry(10, 60, 120, 24);
        field = holdNumber(*box, kind, QStringLiteral("value"), blankAllowed);
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
    }
    /// Empties the box as the nurse does, then types or pastes `text`.
    void enter(const QString &text, bool pasted)
    {
        field->setStored(QString());
        if (pasted) {
            QApplication::clipboard()->setText(text);
            box->paste();
        } else {
            typeKeys(*box, text);
        }
    }
    QLabel *wordsBeside() const { return window.findChild<QLabel *>(QStringLiteral("numberWords")); }

    QWidget window;
    QLineEdit *box = nullptr;
    QLineEdit *other = nullptr;
    NumberField *field = nullptr;
};

constexpr double kRefused = NAN;

// Every kind against the inputs a nurse may type or paste: the value taken,
// the same typed as pasted, or a refusal in the kind's words; never a number
// made of part of the text.
TEST(NumberFieldTest, EveryKindTakesTheExactValueOrRefusesItTypedAndPastedAlike)
{
    const QString inputs[] = {QStringLiteral("12,000"), QStringLiteral("1,500.50"), QStringLiteral("799.99"),
                              QStringLiteral("1.5"),    QStringLiteral("0.125"),    QStringLiteral("1/2"),
                              QStringLiteral(".5"),     QStringLiteral(" 12 ")};
    struct Row
    {
        const char *name;
        const NumberKind &kind;
        double values[8];
    };
    const double x = kRefused;
    const Row rows[] = {
        {"quantity", kinds::quantity(), {x, x, x, x, x, x, x, 12}},
        {"fraction quantity", kinds::fractionQuantity(), {x, x, x, x, x, x, x, 12}},
        {"amount", kinds::amount(), {12000, 1500.5, 799.99, 1.5, x, x, 0.5, 12}},
        {"fee", kinds::fee(), {12000, x, x, x, x, x, x, 12}},
        {"rate", kinds::rate(), {x, x, 799.99, 1.5, 0.125, x, 0.5, 12}},
        {"dose", kinds::dose(), {12000, 1500.5, 799.99, 1.5, 0.125, x, 0.5, 12}},
        {"height", kinds::height(), {x, x, x, x, x, x, x, x}},
        {"weight", kinds::weight(), {x, x, x, 1.5, x, x, 0.5, 12}},
        {"temperature", kinds::temperature(), {x, x, x, x, x, x, x, x}},
        {"pulse", kinds::pulse(), {x, x, x, x, x, x, x, 12}},
        {"respiration", kinds::respiration(), {x, x, x, x, x, x, x, 12}},
        {"systolic", kinds::systolic(), {x, x, x, x, x, x, x, 12}},
        {"diastolic", kinds::diastolic(), {x, x, x, x, x, x, x, 12}},
        {"O2 saturation", kinds::oxygenSaturation(), {x, x, x, x, x, x, x, x}},
        {"fluid volume", kinds::fluidVolume(), {12000, x, x, x, x, x, x, 12}},
        {"psi", kinds::psiReading(), {x, x, 799.99, 1.5, x, x, 0.5, 12}},
        {"years", kinds::years(), {x, x, x, x, x, x, x, 12}},
        {"sticks a day", kinds::sticksPerDay(), {x, x, x, x, x, x, x, 12}},
        {"meters", kinds::meters(), {x, x, x, x, x, x, x, 12}},
        {"supervisor count", kinds::supervisorCount(), {x, x, x, 1.5, x, x, 0.5, 12}},
        {"medication measure", kinds::medicationMeasure(), {x, x, x, 1.5, x, x, 0.5, 12}},
        {"slip sequence", kinds::slipSequence(), {x, x, x, x, x, x, x, 12}},
        {"tank number", kinds::tankNumber(), {x, x, x, x, x, x, x, 12}},
    };
    // Refused by every kind: a sign, an exponent, letters, more digits than
    // any kind holds, digits of other scripts, blank.
    const QString refusedByAll[] = {QStringLiteral("-1"),
                                    QStringLiteral("1e5"),
                                    QStringLiteral("12abc"),
                                    QStringLiteral("12345678901234567890"),
                                    QString::fromUtf8("\u0661\u0662"),
                                    QString::fromUtf8("\uff11\uff12"),
                                    QString()};

    for (const Row &row : rows) {
        Held held(row.kind);
        const auto check = [&](const QString &input, double expected) {
            for (const bool pasted : {false, true}) {
                SCOPED_TRACE(std::string(row.name) + " <- '" + input.toStdString() + (pasted ? "' pasted" : "' typed"));
                held.enter(input, pasted);
                if (std::isnan(expected)) {
                    EXPECT_EQ(held.field->refusal(), held.field->words());
                    // Nothing of a refused paste stays in the box.
                    if (pasted) {
                        EXPECT_EQ(held.box->text(), QString());
                    }
                } else {
                    EXPECT_EQ(held.box->text(), input);
                    ASSERT_TRUE(held.field->value().has_value());
                    EXPECT_DOUBLE_EQ(*held.field->value(), expected);
                    EXPECT_EQ(held.field->refusal(), QString());
                }
            }
            const std::optional<double> read = numberOf(input, row.kind);
            EXPECT_EQ(read.has_value(), !std::isnan(expected)) << row.name << " reads '" << input.toStdString() << "'";
        };
        for (int at = 0; at < 8; ++at)
            check(inputs[at], row.values[at]);
        for (const QString &input : refusedByAll)
            check(input, kRefused);
    }
}

// Where the hospital allows fractions, a fraction quantity takes "1/2" and
// two decimals, while a plain quantity (an exam billed) still takes none;
// a lower largest quantity holds back billing only, never a height.
TEST(NumberFieldTest, TheHospitalsLimitsHoldTheBillingKindsOnly)
{
    const HospitalLimits before = hospitalLimits();
    setHospitalLimits({100, 5000, true});
    EXPECT_EQ(numberOf(QStringLiteral("1/2"), kinds::fractionQuantity()), 0.5);
    EXPECT_EQ(numberOf(QStringLiteral("2.25"), kinds::fractionQuantity()), 2.25);
    EXPECT_EQ(numberOf(QStringLiteral(".5"), kinds::quantity()), std::nullopt);
    EXPECT_EQ(numberOf(QStringLiteral("1/2"), kinds::quantity()), std::nullopt);
    EXPECT_EQ(numberOf(QStringLiteral("150"), kinds::quantity()), std::nullopt);
    EXPECT_EQ(numberOf(QStringLiteral("5,000.00"), kinds::amount()), 5000);
    EXPECT_EQ(numberOf(QStringLiteral("5,000.01"), kinds::amount()), std::nullopt);
    EXPECT_EQ(numberOf(QStringLiteral("170"), kinds::height()), 170);
    EXPECT_EQ(describe(kinds::quantity()), QStringLiteral("a whole number from 1 to 100"));
    setHospitalLimits(before);
}

TEST(NumberFieldTest, TheKindsReadInTheNursesWordsAndShowStoredValuesAsStored)
{
    EXPECT_EQ(describe(kinds::quantity()), QStringLiteral("a whole number from 1 to 9,999"));
    EXPECT_EQ(describe(kinds::amount()), QStringLiteral("an amount from 0 to 99,999,999.99 with at most two decimals"));
    EXPECT_EQ(describe(kinds::height()), QStringLiteral("a number of cm from 20 to 272 with at most one decimal"));
    EXPECT_EQ(describe(kinds::medicationMeasure()), QStringLiteral("a measure from 0.01 to 100 with at most two decimals"));
    // A charged quantity offers its decimals only where the line takes them.
    EXPECT_EQ(describe(kinds::measuredQuantity()),
              QStringLiteral("a whole number from 1 to 9,999, or with at most two decimals for an item charged by its readings"));
    EXPECT_EQ(describe(kinds::returnedQuantity()), QStringLiteral("a quantity from 0.01 to 9,999 with at most two decimals"));
    EXPECT_EQ(describe(kinds::slipSequence()), QStringLiteral("a number of at most 8 digits, not 0"));
    // A current amount of a million units (penicillin G) is a dose; a
    // hundred million and one is none.
    EXPECT_EQ(numberOf(QStringLiteral("1,000,000"), kinds::dose()), 1000000);
    EXPECT_EQ(numberOf(QStringLiteral("100000000"), kinds::dose()), 100000000);
    EXPECT_EQ(numberOf(QStringLiteral("100000001"), kinds::dose()), std::nullopt);
    EXPECT_EQ(describe(kinds::dose()), QStringLiteral("a dose from 0.0001 to 100,000,000 with at most four decimals"));

    EXPECT_EQ(shown(12000, kinds::fee()), QStringLiteral("12,000"));
    EXPECT_EQ(shown(1500.5, kinds::amount()), QStringLiteral("1,500.50"));
    EXPECT_EQ(shown(150, kinds::height()), QStringLiteral("150"));
    // Stored with more decimals than the kind takes: shown whole, not rounded.
    EXPECT_EQ(shown(0.12345, kinds::dose()), QStringLiteral("0.12345"));
    EXPECT_EQ(shown(2.25, kinds::supervisorCount()), QStringLiteral("2.25"));
    EXPECT_EQ(shown(42, kinds::slipSequence()), QStringLiteral("42"));
    // What is shown reads back as the value.
    EXPECT_EQ(numberOf(shown(1234567.89, kinds::amount()), kinds::amount()), 1234567.89);
}

// A small dialog may have no room under a box, nor over it below the title
// bar: the words of a refused key still read whole inside the window, under,
// over or beside the box, or across the window where no side has room.
TEST(NumberFieldTest, TheWordsReadWholeInsideEvenASmallWindow)
{
    struct Case
    {
        const char *name;
        QSize window;
        QRect box;
    };
    const Case cases[] = {
        {"room under the box", {400, 200}, {10, 10, 120, 24}},
        {"a box near the bottom", {400, 200}, {10, 170, 120, 24}},
        {"a one-line dialog", {420, 40}, {8, 8, 120, 24}},
        {"a one-line dialog, the box on the right", {420, 40}, {290, 8, 120, 24}},
        {"a narrow short dialog", {200, 60}, {8, 18, 120, 24}},
        {"the box across a low dialog", {260, 60}, {4, 30, 252, 24}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setWindowTitle(QStringLiteral("Box"));
        window.resize(c.window);
        auto *box = new QLineEdit(&window);
        box->setGeometry(c.box);
        holdNumber(*box, kinds::height(), QStringLiteral("height"));
        window.show();
        QApplication::setActiveWindow(&window);
        box->setFocus();
        typeKeys(*box, QStringLiteral("1x"));
        ASSERT_EQ(window.size(), c.window);
        const QLabel *words = window.findChild<QLabel *>(QStringLiteral("numberWords"));
        ASSERT_NE(words, nullptr);
        EXPECT_TRUE(words->isVisible());
        EXPECT_TRUE(window.rect().contains(words->geometry())) << words->geometry().y() << " " << words->geometry().height();
        EXPECT_EQ(testsupport::cutTexts(window), QStringList{});
    }
}

// An entry grid's box with the form's buttons right of the grid (the
// assessments): the words of a refused quantity lie under or over the line,
// ending at the box, never on the line's own item code and description left
// of it, nor over a button.
TEST(NumberFieldTest, TheWordsOfAGridsBoxLeaveTheLineItStandsOn)
{
    QWidget window;
    window.resize(1100, 400);
    auto *box = new QLineEdit(&window);
    box->setGeometry(532, 270, 68, 20);
    QList<QPushButton *> buttons;
    for (int i = 0; i < 4; ++i) {
        buttons << new QPushButton(QStringLiteral("Button"), &window);
        buttons.last()->setGeometry(832, 238 + 28 * i, 222, 22);
    }
    holdNumber(*box, kinds::quantity(), QStringLiteral("quantity"));
    window.show();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    typeKeys(*box, QStringLiteral("2x"));
    const QLabel *words = window.findChild<QLabel *>(QStringLiteral("numberWords"));
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->isVisible());
    const QRect at = words->geometry();
    EXPECT_TRUE(window.rect().contains(at));
    EXPECT_FALSE(at.intersects(QRect(0, box->y(), window.width(), box->height())))
        << "on the line: " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    for (const QPushButton *button : buttons)
        EXPECT_FALSE(at.intersects(button->geometry())) << at.x() << "," << at.y();
}

// The words of a refused key never lie over another box the nurse types
// into, and show only while she is in the refused box: Tab takes her on to a
// box she sees, and back in the box the words show again; the red frame
// stays until she edits it.
TEST(NumberFieldTest, TheWordsCoverNoOtherBoxAndShowOnlyWhileTheBoxHasTheFocus)
{
    Held held(kinds::respiration());
    // A box just under the refused one, where the words would go first.
    held.other->setGeometry(10, 40, 120, 24);
    auto *third = new QLineEdit(&held.window);
    third->setGeometry(10, 150, 120, 24);
    third->show();
    typeKeys(*held.box, QStringLiteral("1.5"));
    ASSERT_TRUE(held.field->isMarked());
    QLabel *words = held.wordsBeside();
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->isVisible());
    EXPECT_TRUE(held.window.rect().contains(words->geometry()));
    for (const QLineEdit *box : {held.other, third})
        EXPECT_FALSE(words->geometry().intersects(box->geometry())) << words->geometry().x() << "," << words->geometry().y();

    QTest::keyClick(held.box, Qt::Key_Tab);
    EXPECT_TRUE(held.other->hasFocus());
    EXPECT_FALSE(words->isVisible());
    EXPECT_TRUE(held.field->isMarked());
    held.box->setFocus(Qt::BacktabFocusReason);
    EXPECT_TRUE(words->isVisible());
}

// While typed, a text is held to what may still become a number of the kind.
TEST(NumberFieldTest, APartialTextMayBecomeANumberOnlyWhereOneCanFollow)
{
    struct Case
    {
        const char *partial;
        const NumberKind &kind;
        bool may;
    };
    const Case cases[] = {
        {"12,", kinds::amount(), true},      {"12,0", kinds::amount(), true},   {"1,2345", kinds::amount(), false},
        {"1.", kinds::weight(), true},       {"1.", kinds::pulse(), false},     {"1", kinds::height(), true},
        {"5", kinds::temperature(), false},  {"3", kinds::temperature(), true}, {"0", kinds::quantity(), false},
        {"0", kinds::amount(), true},        {"05", kinds::amount(), false},    {"1.355", kinds::medicationMeasure(), false},
        {"12,", kinds::quantity(), false},   {"9,", kinds::quantity(), true},   {"1 2", kinds::quantity(), false},
        {" 1", kinds::quantity(), true},     {"", kinds::height(), true},       {"123456789", kinds::tankNumber(), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mayBecome(QString::fromUtf8(c.partial), c.kind), c.may) << c.partial << " as " << c.kind.noun.toStdString();
}

// A refused key marks the box and shows the kind's words beside it; nothing
// more is taken until the nurse edits it, and no digit typed after the
// refusal joins those before it.
TEST(NumberFieldTest, AMarkedBoxTakesNothingUntilTheNurseEditsIt)
{
    Held held(kinds::pulse());
    typeKeys(*held.box, QStringLiteral("12a0"));
    EXPECT_EQ(held.box->text(), QStringLiteral("12"));
    EXPECT_TRUE(held.field->isMarked());
    ASSERT_NE(held.wordsBeside(), nullptr);
    EXPECT_TRUE(held.wordsBeside()->isVisible());
    EXPECT_EQ(held.wordsBeside()->text(),
              QStringLiteral("Please enter the value as a whole number of beats a minute from 0 to 200."));
    EXPECT_EQ(held.field->refusal(), held.field->words());

    // A paste into a marked box is refused whole.
    QApplication::clipboard()->setText(QStringLiteral("5"));
    held.box->paste();
    EXPECT_EQ(held.box->text(), QStringLiteral("12"));

    QTest::keyClick(held.box, Qt::Key_Backspace);
    EXPECT_FALSE(held.field->isMarked());
    EXPECT_FALSE(held.wordsBeside()->isVisible());
    typeKeys(*held.box, QStringLiteral("5"));
    EXPECT_EQ(held.box->text(), QStringLiteral("15"));
    EXPECT_EQ(held.field->value(), 15);

    // A selection the nurse makes after the refusal is hers to replace.
    typeKeys(*held.box, QStringLiteral("."));
    EXPECT_TRUE(held.field->isMarked());
    QTest::keyClick(held.box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(held.box->selectedText(), QStringLiteral("15"));
    typeKeys(*held.box, QStringLiteral("80"));
    EXPECT_EQ(held.box->text(), QStringLiteral("80"));
    EXPECT_FALSE(held.field->isMarked());

    // Delete frees the box as Backspace does, even with nothing to delete.
    typeKeys(*held.box, QStringLiteral("x"));
    held.box->end(false);
    QTest::keyClick(held.box, Qt::Key_Delete);
    EXPECT_FALSE(held.field->isMarked());
}

// Ctrl+A is the nurse's own selection, also where it is the one the refused
// key met or where the refusal left the box empty: what she types or pastes
// next replaces it. Without it, an emptied box takes nothing ("-3" is no 3).
TEST(NumberFieldTest, CtrlAOnAMarkedBoxLetsTheNextNumberReplaceIt)
{
    Held held(kinds::dose());
    typeKeys(*held.box, QStringLiteral("a-1.5x99999999"));
    EXPECT_EQ(held.box->text(), QString());
    EXPECT_TRUE(held.field->isMarked());
    QTest::keyClick(held.box, Qt::Key_A, Qt::ControlModifier);
    typeKeys(*held.box, QStringLiteral("1"));
    EXPECT_EQ(held.box->text(), QStringLiteral("1"));
    EXPECT_FALSE(held.field->isMarked());
    EXPECT_EQ(held.field->value(), 1);

    // Without Ctrl+A nothing joins the refusal; pasted after it, alike.
    held.enter(QStringLiteral("-3"), false);
    EXPECT_EQ(held.box->text(), QString());
    EXPECT_TRUE(held.field->isMarked());
    QTest::keyClick(held.box, Qt::Key_A, Qt::ControlModifier);
    QApplication::clipboard()->setText(QStringLiteral("0.125"));
    held.box->paste();
    EXPECT_EQ(held.box->text(), QStringLiteral("0.125"));
    EXPECT_FALSE(held.field->isMarked());

    // The value the refused key met selected, then selected again by Ctrl+A.
    held.field->setStored(QStringLiteral("15"));
    held.box->selectAll();
    typeKeys(*held.box, QStringLiteral("x"));
    EXPECT_TRUE(held.field->isMarked());
    QTest::keyClick(held.box, Qt::Key_A, Qt::ControlModifier);
    typeKeys(*held.box, QStringLiteral("3"));
    EXPECT_EQ(held.box->text(), QStringLiteral("3"));
    EXPECT_FALSE(held.field->isMarked());
}

// A paste the kind cannot take whole leaves the box as it was, also one laid
// into the middle of a number; one it takes goes in whole.
TEST(NumberFieldTest, APasteIsTakenWholeOrNotAtAll)
{
    Held held(kinds::quantity());
    typeKeys(*held.box, QStringLiteral("19"));
    held.box->setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("2.7"));
    held.box->paste();
    EXPECT_EQ(held.box->text(), QStringLiteral("19"));
    EXPECT_TRUE(held.field->isMarked());

    QTest::keyClick(held.box, Qt::Key_Backspace);
    held.box->setText(QStringLiteral("19"));
    held.box->setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("2"));
    held.box->paste();
    EXPECT_EQ(held.box->text(), QStringLiteral("129"));

    // A paste longer than the form's maximum length is not cut to fit.
    held.box->setMaxLength(4);
    held.field->setKind(kinds::quantity());
    held.field->setStored(QString());
    QApplication::clipboard()->setText(QStringLiteral("12345678901234567890"));
    held.box->paste();
    EXPECT_EQ(held.box->text(), QString());
    EXPECT_TRUE(held.field->isMarked());
}

// A stored value stands until the nurse changes it, whatever the kind makes
// of it; a read-only box is never refused; blank is refused only where the
// box must hold a number.
TEST(NumberFieldTest, AStoredValueStandsUntilTheNurseChangesIt)
{
    Held held(kinds::years());
    held.field->setStored(QStringLiteral("10 yrs"));
    EXPECT_EQ(held.box->text(), QStringLiteral("10 yrs"));
    EXPECT_FALSE(held.field->changedByNurse());
    EXPECT_EQ(held.field->refusal(), QString());

    QTest::keyClick(held.box, Qt::Key_End);
    QTest::keyClick(held.box, Qt::Key_Backspace);
    EXPECT_TRUE(held.field->changedByNurse());
    EXPECT_EQ(held.field->refusal(), held.field->words());

    held.box->setReadOnly(true);
    EXPECT_EQ(held.field->refusal(), QString());
    held.box->setReadOnly(false);

    held.field->setStored(QString());
    EXPECT_EQ(held.field->refusal(), held.field->words());
    Held optional(kinds::years(), true);
    EXPECT_EQ(optional.field->refusal(), QString());

    typeKeys(*held.box, QStringLiteral("42"));
    held.field->markSaved();
    EXPECT_FALSE(held.field->changedByNurse());
}

// The save's check tells the first refused box in its words and puts the
// nurse on it, its text selected, ready to be typed over.
TEST(NumberFieldTest, TheSaveNamesTheFirstRefusedBoxAndPutsTheNurseOnIt)
{
    Held held(kinds::height());
    NumberField *weight = holdNumber(*held.other, kinds::weight(), QStringLiteral("weight"));
    held.field->setWhat(QStringLiteral("height"));
    held.field->setStored(QStringLiteral("165"));
    weight->setStored(QStringLiteral("60"));
    EXPECT_FALSE(refusesAtSave({held.field, weight}));

    held.other->setFocus();
    held.other->selectAll();
    typeKeys(*held.other, QStringLiteral("0"));
    held.box->setFocus();
    DialogScript script;
    script.answer(vbOK);
    EXPECT_TRUE(refusesAtSave({held.field, weight}));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text,
              QStringLiteral("Please enter the weight as a number of kg from 0.3 to 500 with at most two decimals."));
    EXPECT_TRUE(held.other->hasFocus());
    EXPECT_EQ(held.other->selectedText(), QStringLiteral("0"));
}

// A box entered by Tab, by the form or by a click holds its value ready to
// be replaced: typing 165 over a stored 150 gives 165.
TEST(NumberFieldTest, ABoxEnteredHoldsItsValueReadyToBeReplaced)
{
    Held held(kinds::height());
    held.field->setStored(QStringLiteral("150"));
    held.other->setFocus();
    held.box->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(held.box->selectedText(), QStringLiteral("150"));

    held.other->setFocus();
    QTest::mouseClick(held.box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(held.box->selectedText(), QStringLiteral("150"));
    // A grid's box held to its column's kind again keeps the selection.
    held.field->setKind(kinds::height());
    EXPECT_EQ(held.box->selectedText(), QStringLiteral("150"));
    typeKeys(*held.box, QStringLiteral("165"));
    EXPECT_EQ(held.box->text(), QStringLiteral("165"));
}

} // namespace number_field_test
