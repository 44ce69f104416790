// The one way out of a window that holds typed work: Close, Escape, the
// window's X and an unload ask the window's question only when what it holds
// differs from what it loaded or last saved, and ask it once.
#include "ScriptFailures.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

using namespace ui;

namespace {

const QString UnsavedQuestion = QStringLiteral("You have unsaved entry.  Do you wish to exit?");

/// A form whose load fills its box, as a record form does from its row.
class frmTyping : public Form
{
public:
    frmTyping()
    {
        setObjectName(QStringLiteral("frmTyping"));
        txtName = make<QLineEdit>(this, "txtName");
        grdList = make<FlexGrid>(this, "grdList");
        grdList->setRows(3);
        grdList->setCols(2);
        cmdClose = make<QPushButton>(this, "cmdClose", "&Close");
        layout::Column { txtName, grdList, cmdClose }.attachTo(this);
        QObject::connect(this, &Form::Load, this, [this] { txtName->setText(QStringLiteral("loaded")); });
        QObject::connect(cmdClose, &QPushButton::clicked, this, [this] { leave(); });
        guardUnsavedWork({[this] { return QVariant(txtName->text()); }, UnsavedQuestion, QStringLiteral("Confirmation")});
    }
    QLineEdit *txtName;
    FlexGrid *grdList;
    QPushButton *cmdClose;
};

void showToLeave(QWidget &form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    activateForm(&form);
}

struct LeaveWay
{
    const char *name;
    std::function<void(frmTyping &)> leave;
};

const LeaveWay leaveWays[] = {
    {"Close", [](frmTyping &form) { form.cmdClose->click(); }},
    {"Escape", [](frmTyping &form) { QTest::keyClick(form.txtName, Qt::Key_Escape); }},
    {"Escape in a grid",
     [](frmTyping &form) {
         form.grdList->setFocus();
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
     }},
    {"the window's X", [](frmTyping &form) { form.close(); }},
    {"an unload", [](frmTyping &form) { Forms::Unload(&form); }},
};

} // namespace

TEST(LeaveGuard, EveryWayOutAsksOnceAndOnlyWhenTypedWorkWouldBeLost)
{
    for (const LeaveWay &way : leaveWays) {
        SCOPED_TRACE(way.name);
        DialogScript script;
        {
            // Untouched: what the load put there is nothing to lose.
            frmTyping form;
            showToLeave(form);
            EXPECT_EQ(form.txtName->text(), QStringLiteral("loaded"));
            EXPECT_FALSE(form.hasUnsavedWork());
            way.leave(form);
            EXPECT_FALSE(form.isVisible());
            EXPECT_TRUE(script.messages().isEmpty());
        }
        {
            // Typed: No keeps the window and the typing; Yes leaves, asked once.
            frmTyping form;
            showToLeave(form);
            form.txtName->setText(QStringLiteral("typed"));
            script.answer(vbNo);
            way.leave(form);
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.txtName->text(), QStringLiteral("typed"));
            ASSERT_EQ(script.shown().size(), 1);
            EXPECT_EQ(script.shown().first().text, UnsavedQuestion);
            EXPECT_EQ(script.shown().first().title, QStringLiteral("Confirmation"));
            // Enter keeps the typing: No is the question's default button.
            EXPECT_EQ(script.shown().first().defaultButton, 2);

            script.clearShown();
            script.answer(vbYes);
            way.leave(form);
            EXPECT_FALSE(form.isVisible());
            EXPECT_EQ(script.messages(), QStringList{UnsavedQuestion});
        }
        {
            // Saved, or typed back to what was loaded: nothing to lose.
            frmTyping form;
            showToLeave(form);
            form.txtName->setText(QStringLiteral("saved"));
            form.markClean();
            EXPECT_FALSE(form.hasUnsavedWork());
            form.txtName->setText(QStringLiteral("again"));
            form.txtName->setText(QStringLiteral("saved"));
            script.clearShown();
            way.leave(form);
            EXPECT_FALSE(form.isVisible());
            EXPECT_TRUE(script.messages().isEmpty());
        }
        EXPECT_EQ(script.pending(), 0);
    }
}

TEST(LeaveGuard, AStepThatResetsTheWindowAsksFirstAndAReloadIsTheNewBaseline)
{
    DialogScript script;
    frmTyping form;
    showToLeave(form);
    EXPECT_TRUE(form.mayLeave());
    form.txtName->setText(QStringLiteral("typed"));
    script.answer(vbNo);
    EXPECT_FALSE(form.mayLeave());
    script.answer(vbYes);
    EXPECT_TRUE(form.mayLeave());
    // The step empties the window for a new record: nothing typed in it yet.
    form.txtName->clear();
    form.markClean();
    form.txtName->setText(QStringLiteral("typed"));
    script.answer(vbYes);
    // A window closed and shown again loads afresh: its new load is clean.
    form.close();
    EXPECT_EQ(script.messages(), (QStringList{UnsavedQuestion, UnsavedQuestion, UnsavedQuestion}));
    showToLeave(form);
    EXPECT_EQ(form.txtName->text(), QStringLiteral("loaded"));
    EXPECT_FALSE(form.hasUnsavedWork());
    form.close();
    EXPECT_EQ(script.messages().size(), 3);
}

TEST(LeaveGuard, AWindowThatIsNoFormAsksAtItsXAndADialogAtItsEscape)
{
    DialogScript script;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("dlgPlain"));
    auto *txtNote = make<QLineEdit>(&dialog, "txtNote");
    layout::Column { txtNote }.attachTo(&dialog);
    auto *leaving = new LeaveGuard(&dialog);
    leaving->guardUnsavedWork({[txtNote] { return QVariant(txtNote->text()); }, UnsavedQuestion});
    showToLeave(dialog);
    txtNote->setText(QStringLiteral("typed"));

    script.answer(vbNo);
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    script.answer(vbNo);
    QTest::keyClick(txtNote, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    script.answer(vbYes);
    QTest::keyClick(txtNote, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(script.messages(), (QStringList{UnsavedQuestion, UnsavedQuestion, UnsavedQuestion}));
    // A question given no title is headed by the program's name.
    EXPECT_TRUE(script.shown().first().title.isEmpty());
}

TEST(LeaveGuard, UnloadingEveryFormBetweenTestsAsksNothing)
{
    DialogScript script;
    form<frmTyping>().show();
    form<frmTyping>().txtName->setText(QStringLiteral("typed"));
    Forms::unloadAll();
    EXPECT_FALSE(isLoaded<frmTyping>());
    EXPECT_TRUE(script.messages().isEmpty());
}

TEST(LeaveGuard, TypedValuesAreWhatTheNurseCanTypeOrTickNotWhatTheProgramShows)
{
    QWidget window;
    auto *txtName = make<QLineEdit>(&window, "txtName");
    auto *txtShown = make<QLineEdit>(&window, "txtShown");
    txtShown->setReadOnly(true);
    auto *txtHidden = make<QLineEdit>(&window, "txtHidden");
    txtHidden->hide();
    auto *chkStat = make<QCheckBox>(&window, "chkStat", "STAT");
    layout::Column { txtName, txtShown, txtHidden, chkStat }.attachTo(&window);
    const QVariant loaded = typedValues(&window);

    // The program's own boxes change without the nurse.
    txtShown->setText(QStringLiteral("REYES, ANA"));
    txtHidden->setText(QStringLiteral("D0101"));
    EXPECT_EQ(typedValues(&window), loaded);
    for (const std::function<void()> &typing : std::initializer_list<std::function<void()>>{
             [&] { txtName->setText(QStringLiteral("typed")); }, [&] { chkStat->setChecked(true); }}) {
        typing();
        EXPECT_NE(typedValues(&window), loaded);
        txtName->clear();
        chkStat->setChecked(false);
        EXPECT_EQ(typedValues(&window), loaded);
    }
}

// A window that lists its own controls: each kind the nurse can change
// counts, whichever window lists it, and the list reads the same again
// once the change is taken back.
TEST(LeaveGuard, ListedControlsCountEveryKindTheNurseChanges)
{
    QWidget window;
    auto *box = make<QLineEdit>(&window, "box");
    auto *text = make<QPlainTextEdit>(&window, "text");
    auto *rich = make<QTextEdit>(&window, "rich");
    auto *tick = make<QCheckBox>(&window, "tick", "STAT");
    auto *option = make<QRadioButton>(&window, "option", "Level 1");
    auto *choice = make<QComboBox>(&window, "choice");
    choice->addItems({QStringLiteral("6AM-2PM"), QStringLiteral("2PM-10PM")});
    auto *date = make<DatePicker>(&window, "date");
    date->setValue(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
    auto *number = make<QSpinBox>(&window, "number");
    number->setValue(1);
    auto *grid = make<FlexGrid>(&window, "grid");
    grid->setRows(2);
    grid->setCols(2);
    const auto listed = [&] { return typedValues({box, text, rich, tick, option, choice, date, number, grid}); };
    const QVariantList loaded = listed();

    struct Change
    {
        const char *kind;
        std::function<void()> make, undo;
    };
    const Change changes[] = {
        {"line box", [&] { box->setText(QStringLiteral("typed")); }, [&] { box->clear(); }},
        {"text box", [&] { text->setPlainText(QStringLiteral("typed")); }, [&] { text->clear(); }},
        {"rich text", [&] { rich->setPlainText(QStringLiteral("typed")); }, [&] { rich->clear(); }},
        {"tick", [&] { tick->setChecked(true); }, [&] { tick->setChecked(false); }},
        {"option", [&] { option->setChecked(true); }, [&] { option->setChecked(false); }},
        {"choice", [&] { choice->setCurrentIndex(1); }, [&] { choice->setCurrentIndex(0); }},
        {"date and time", [&] { date->setValue(QDateTime(QDate(2026, 12, 12), QTime(9, 45))); },
         [&] { date->setValue(QDateTime(QDate(2026, 12, 12), QTime(10, 0))); }},
        {"number", [&] { number->setValue(3); }, [&] { number->setValue(1); }},
        {"grid cell", [&] { grid->setTextMatrix(1, 1, QStringLiteral("2")); },
         [&] { grid->setTextMatrix(1, 1, QString()); }},
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.kind);
        change.make();
        EXPECT_NE(listed(), loaded);
        change.undo();
        EXPECT_EQ(listed(), loaded);
    }
}

// A step that knows itself there is typing to lose asks its own words with
// Enter keeping the typing; only Yes lets it go on.
TEST(LeaveGuard, AStepsOwnQuestionKeepsTheTypingOnEnter)
{
    DialogScript script;
    const QString question = QStringLiteral("This will remove DRESSING.\r\n\r\nAre you sure you want to continue?");
    script.pressOnBox(Qt::Key_Return).answer(vbNo).answer(vbYes);
    EXPECT_FALSE(confirmDrop(question, QStringLiteral("Confirmation")));
    EXPECT_FALSE(confirmDrop(question, QStringLiteral("Confirmation")));
    EXPECT_TRUE(confirmDrop(question, QStringLiteral("Confirmation")));
    ASSERT_EQ(script.shown().size(), 3);
    for (const ShownDialog &shown : script.shown()) {
        EXPECT_EQ(shown.text, question);
        EXPECT_EQ(shown.title, QStringLiteral("Confirmation"));
        EXPECT_EQ(shown.buttons, vbYesNo);
        EXPECT_EQ(shown.icon, vbQuestion);
        EXPECT_EQ(shown.defaultButton, 2);
    }
}

// A template or a diet fills its boxes unasked while they are empty or hold
// what the program put there; over typing it asks, Enter and No keeping it.
TEST(LeaveGuard, AFillAsksOnlyOverTyping)
{
    const QString question = QStringLiteral("Replace the typed texts?");
    struct Case
    {
        const char *name;
        QStringList now;
        QStringList filled;
        std::optional<int> answer;
        bool fills;
    };
    const Case cases[] = {
        {"empty boxes", {QString(), QStringLiteral("  ")}, {}, std::nullopt, true},
        {"what the program put there", {QStringLiteral("BED REST"), QString()}, {QStringLiteral("BED REST"), QString()},
         std::nullopt, true},
        {"typing, No", {QStringLiteral("BED REST"), QStringLiteral("typed")}, {QStringLiteral("BED REST")}, vbNo, false},
        {"typing, Yes", {QStringLiteral("typed")}, {}, vbYes, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DialogScript script;
        if (c.answer)
            script.answer(*c.answer);
        EXPECT_EQ(mayReplaceTyping(c.now, c.filled, question, QStringLiteral("Confirmation")), c.fills);
        ASSERT_EQ(script.shown().size(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(script.shown().first().text, question);
            EXPECT_EQ(script.shown().first().buttons, vbYesNo);
            EXPECT_EQ(script.shown().first().defaultButton, 2) << "Enter keeps the typing";
        }
    }
}
