/*
 * Queues answers for message boxes, input boxes, file prompts, menus and modal forms, runs code
 * that opens them, and checks both what that code got back and what the script recorded as shown.
 * The script in force takes its answers in the order they were queued, across nested forms as
 * well. Missing, unsuitable and leftover answers are reported as failures, which the tests that
 * provoke them collect in a CapturedScriptFailures. Leftovers are reported when the script ends,
 * so those tests close the script's block before they count.
 */
#include "ScriptFailures.h"

#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

using namespace ui;

namespace {

/// A modal form that hands its answer back through a public property, as
/// the program's dialogs do.
class frmAnswer : public QDialog
{
public:
    frmAnswer()
    {
        // Scripts pick the form out by this object name, so it has to match the one given to
        // onModal.
        setObjectName(QStringLiteral("frmAnswer"));
        setWindowTitle(QStringLiteral("Answer"));
        txtAnswer = new QLineEdit(this);
        txtAnswer->setObjectName(QStringLiteral("txtAnswer"));
        cmdOK = new QPushButton(QStringLiteral("OK"), this);
        cmdOK->setObjectName(QStringLiteral("cmdOK"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(txtAnswer);
        layout->addWidget(cmdOK);
        connect(cmdOK, &QPushButton::clicked, this, [this] {
            // An empty box is refused with a message and the form stays open, so one visit to the
            // form can need a further answer from the queue.
            if (txtAnswer->text().isEmpty()) {
                MsgBox(QStringLiteral("Please enter an answer."), vbExclamation, QStringLiteral("Notification"));
                return;
            }
            // Filled on the accepting path alone, so a form closed in another way leaves Answer
            // empty whatever was typed.
            Answer = txtAnswer->text();
            accept();
        });
    }
    QLineEdit *txtAnswer;
    QPushButton *cmdOK;
    QString Answer;
};

/// A modal form that opens frmAnswer from a button and keeps what it got.
class frmOuter : public QDialog
{
public:
    frmOuter()
    {
        setObjectName(QStringLiteral("frmOuter"));
        cmdAsk = new QPushButton(QStringLiteral("Ask"), this);
        cmdAsk->setObjectName(QStringLiteral("cmdAsk"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(cmdAsk);
        connect(cmdAsk, &QPushButton::clicked, this, [this] {
            // No is the default button, and an answer other than Yes returns before the inner form
            // is made, leaving Got as it was.
            if (MsgBox(QStringLiteral("Ask for an answer?"), vbYesNo + vbQuestion + vbDefaultButton2,
                       QStringLiteral("Confirmation")) != vbYes)
                return;
            // The inner form lives until the end of this handler, so its Answer can still be read
            // after showModal has closed it.
            frmAnswer inner;
            if (showModal(inner) == QDialog::Accepted)
                Got = inner.Answer;
        });
    }
    QPushButton *cmdAsk;
    QString Got;
};

} // namespace

TEST(DialogScript, AnswersBoxesInOrderAndRecordsWhatWasShown)
{
    DialogScript script;
    // One answer for each of the four calls below, in the order of the calls; the kinds have to
    // match as well.
    script.answer(vbNo).answer(vbOK).answerInput(QStringLiteral("12")).answerFile(QStringLiteral("/tmp/income.xls"));

    EXPECT_EQ(MsgBox(QStringLiteral("Save changes?"), vbYesNo + vbQuestion + vbDefaultButton2,
                     QStringLiteral("Confirmation")),
              vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Saved.")), vbOK);
    EXPECT_EQ(InputBox(QStringLiteral("Quantity"), QStringLiteral("Input"), QStringLiteral("1")), QStringLiteral("12"));
    EXPECT_EQ(GetSaveFileName(QStringLiteral("Text (*.xls)|*.xls")), QStringLiteral("/tmp/income.xls"));

    ASSERT_EQ(script.shown().size(), 4);
    // The single style number given to MsgBox is recorded in its parts: the button set, the icon,
    // and the default button counted from 1, here 2 for vbDefaultButton2.
    const ShownDialog &question = script.shown()[0];
    EXPECT_EQ(question.kind, DialogKind::Message);
    EXPECT_EQ(question.text, QStringLiteral("Save changes?"));
    EXPECT_EQ(question.title, QStringLiteral("Confirmation"));
    EXPECT_EQ(question.buttons, vbYesNo);
    EXPECT_EQ(question.icon, vbQuestion);
    EXPECT_EQ(question.defaultButton, 2);
    EXPECT_EQ(question.answer.toInt(), vbNo);
    // The second box was given no style, so it has no icon.
    EXPECT_EQ(script.shown()[1].icon, 0);
    EXPECT_EQ(script.shown()[2].kind, DialogKind::Input);
    EXPECT_EQ(script.shown()[2].defaultText, QStringLiteral("1"));
    EXPECT_EQ(script.shown()[3].kind, DialogKind::SaveFile);
    EXPECT_EQ(script.shown()[3].filter, QStringLiteral("Text (*.xls)|*.xls"));
    // Four dialogs were shown but two texts are listed: the input box and the file prompt do not
    // count as messages.
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Save changes?"), QStringLiteral("Saved.")}));
    EXPECT_EQ(script.pending(), 0);
}

TEST(DialogScript, ABoxAnsweredByAKeyIsTheRealBoxAndAnswersTheButtonTheKeyPressed)
{
    struct Case
    {
        int style;
        int key;
        int answer;
    };
    // Return and Enter press the default button, which is the second (No) with vbDefaultButton2
    // and the first (Yes) without it. Escape answers Cancel where there is one, and OK where OK is
    // the sole button.
    const Case cases[] = {
        {vbYesNo + vbQuestion + vbDefaultButton2, Qt::Key_Return, vbNo},
        {vbYesNo + vbQuestion, Qt::Key_Enter, vbYes},
        {vbOKOnly + vbInformation, Qt::Key_Escape, vbOK},
        {vbYesNoCancel, Qt::Key_Escape, vbCancel},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        DialogScript script;
        script.pressOnBox(c.key);
        EXPECT_EQ(MsgBox(QStringLiteral("Go on?"), c.style, QStringLiteral("Confirmation")), c.answer);
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].answer.toInt(), c.answer);
        // The box has been closed, so it cannot block the next case.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

TEST(DialogScript, ARealBoxIsAsWideAsItsTitle)
{
    // The shortest message still shows its title whole in the title bar.
    DialogScript script;
    script.pressOnBox(Qt::Key_Escape);
    int width = 0;
    // Queued before the box opens, because MsgBox does not return until it is closed. The zero
    // timer fires inside the box's own event loop; if no box were open then, width would stay 0
    // and the check below would fail.
    QTimer::singleShot(0, [&width] {
        if (QWidget *box = QApplication::activeModalWidget())
            width = box->width();
    });
    MsgBox(QStringLiteral("OK."), vbInformation, QStringLiteral("Notification"));
    EXPECT_GE(width, widthForTitle(QStringLiteral("Notification")));
}

TEST(DialogScript, UnexpectedAndUnusedAnswersAreReported)
{
    // Made before the script so that it outlives it and still catches the report of the unused
    // answer.
    CapturedScriptFailures failures;
    {
        DialogScript script;
        // No answer queued: the box is reported with its text and answers its
        // default button, so the code under test goes the safe way.
        EXPECT_EQ(MsgBox(QStringLiteral("Delete all rows?"), vbYesNo + vbDefaultButton2), vbNo);
        EXPECT_EQ(MsgBox(QStringLiteral("Cannot save."), vbOKOnly + vbCritical), vbOK);
        // A box that met no queued answer is still recorded, marked as not expected.
        EXPECT_FALSE(script.shown()[0].expected);

        // The wrong kind of answer is also a failure: an input box is cancelled.
        script.answer(vbYes);
        EXPECT_EQ(InputBox(QStringLiteral("Reason")), QString());
        // An answer the box has no button for.
        script.answer(vbYes);
        // Yes was queued for a box with OK alone, so the box answers OK and the mismatch is
        // reported.
        EXPECT_EQ(MsgBox(QStringLiteral("Done."), vbOKOnly), vbOK);
        // No box follows, so this answer is left over when the block ends and makes the fifth
        // failure.
        script.answer(vbCancel);
    }
    ASSERT_EQ(failures.messages.size(), 5);
    EXPECT_TRUE(failures.messages[0].contains(QStringLiteral("Delete all rows?")));
    EXPECT_TRUE(failures.messages[1].contains(QStringLiteral("Cannot save.")));
    EXPECT_TRUE(failures.messages[2].contains(QStringLiteral("Reason")));
    EXPECT_TRUE(failures.messages[3].contains(QStringLiteral("Done.")));
    EXPECT_TRUE(failures.messages[4].contains(QStringLiteral("unused")));
}

// A script that ends before one made after it leaves the later one in
// force, and once that ends too no ended script answers a box: the next
// box goes to the script in force before both.
TEST(DialogScript, AScriptEndingOutOfTurnLeavesNoEndedScriptInForce)
{
    DialogScript outer;
    // The optionals let the scripts be ended in a chosen order; plain locals would end in reverse
    // order of their making.
    std::optional<DialogScript> first(std::in_place);
    // Kept to compare addresses after the script is gone, not to be followed.
    DialogScript *const firstAddress = &*first;
    std::optional<DialogScript> second(std::in_place);
    EXPECT_EQ(DialogScript::active(), &*second);
    first.reset();
    EXPECT_EQ(DialogScript::active(), &*second) << "the later script stays in force";
    second->answer(vbNo);
    EXPECT_EQ(MsgBox(QStringLiteral("Keep?"), vbYesNo | vbQuestion, QString()), vbNo);
    // The second script was made while the first was in force. Going back to that one would leave
    // a pointer to a destroyed script, so the outer one has to take over.
    second.reset();
    EXPECT_EQ(DialogScript::active(), &outer);
    EXPECT_NE(DialogScript::active(), firstAddress);
    outer.answer(vbYes);
    EXPECT_EQ(MsgBox(QStringLiteral("Keep?"), vbYesNo | vbQuestion, QString()), vbYes);
    // The same question was asked twice, but the first time the second script answered and
    // recorded it.
    EXPECT_EQ(outer.messages(), QStringList{QStringLiteral("Keep?")});
}

TEST(DialogScript, NestedModalFormsTakeTheirAnswersFromOneQueue)
{
    DialogScript script;
    frmOuter outer;
    // The handler runs while the form is open, inside the showModal call below. The click returns
    // after the inner form has closed, so accept comes last.
    script.onModal(QStringLiteral("frmOuter"), [](QDialog &form) {
        auto &o = static_cast<frmOuter &>(form);
        EXPECT_TRUE(o.isVisible());
        o.cmdAsk->click();
        o.accept();
    });
    // Answers are queued by when each dialog opens: the outer form, its question, the inner form,
    // then the refusal box raised from within the inner form's handler.
    script.answer(vbYes);
    script.onModal(QStringLiteral("frmAnswer"), [](QDialog &form) {
        auto &inner = static_cast<frmAnswer &>(form);
        EXPECT_EQ(QApplication::activeModalWidget(), &inner);
        inner.cmdOK->click(); // empty: refused with a box inside the inner form
        inner.txtAnswer->setText(QStringLiteral("STAT"));
        inner.cmdOK->click();
        EXPECT_FALSE(inner.isVisible());
    });
    script.answer(vbOK);

    EXPECT_EQ(showModal(outer), QDialog::Accepted);
    EXPECT_EQ(outer.Got, QStringLiteral("STAT"));
    EXPECT_FALSE(outer.isVisible());

    QStringList order;
    // The outer form is listed first although it closes last, so a dialog takes its place in the
    // record on opening; the answers checked below are filled in by the time it has closed.
    for (const ShownDialog &d : script.shown())
        order << (d.kind == DialogKind::Modal ? d.formName : d.text);
    EXPECT_EQ(order, (QStringList{QStringLiteral("frmOuter"), QStringLiteral("Ask for an answer?"),
                                  QStringLiteral("frmAnswer"), QStringLiteral("Please enter an answer.")}));
    EXPECT_EQ(script.shown()[2].answer.toInt(), int(QDialog::Accepted));
    EXPECT_EQ(script.shown()[0].answer.toInt(), int(QDialog::Accepted));
}

TEST(DialogScript, AFormLeftOpenByItsHandlerIsClosedAsByItsCloseButton)
{
    DialogScript script;
    frmAnswer form;
    // The handler types but presses no button, so the form is still open when it returns. The
    // result is Rejected, and Answer stays empty although the box holds X.
    script.onModal(QStringLiteral("frmAnswer"), [](QDialog &f) {
        static_cast<frmAnswer &>(f).txtAnswer->setText(QStringLiteral("X"));
    });
    EXPECT_EQ(showModal(form), QDialog::Rejected);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Answer.isEmpty());
}

TEST(DialogScript, AModalFormOfAnotherNameIsReportedAndClosed)
{
    CapturedScriptFailures failures;
    {
        DialogScript script;
        // The form that opens has another name, so this answer is not used up and is reported a
        // second time, as unused, when the script ends.
        script.onModal(QStringLiteral("frmRemarks"));
        frmAnswer form;
        EXPECT_EQ(showModal(form), QDialog::Rejected);
        EXPECT_FALSE(form.isVisible());
    }
    ASSERT_EQ(failures.messages.size(), 2); // the stray form, then the unused answer
    // The report names both the form that opened and the one the script was waiting for.
    EXPECT_TRUE(failures.messages[0].contains(QStringLiteral("frmAnswer")));
    EXPECT_TRUE(failures.messages[0].contains(QStringLiteral("frmRemarks")));
}

TEST(DialogScript, TimersKeepFiringWhileAModalFormIsOpen)
{
    // The main window's polling timers run behind every modal dialog.
    int ticks = 0;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] { ++ticks; });
    poll.start();

    {
        // Under the script, while the handler lets events run.
        DialogScript script;
        frmAnswer form;
        script.onModal(QStringLiteral("frmAnswer"), [&](QDialog &) {
            // Counted from inside the handler, so ticks from before the form opened do not pass
            // for ticks behind it. The wait lets events run and ends at the first new tick, or
            // fails after 5 seconds.
            const int before = ticks;
            EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > before; }, 5000));
        });
        showModal(form);
    }

    // And with no script: the real event loop of a modal dialog.
    frmAnswer form;
    const int before = ticks;
    int ticksWhileOpen = 0;
    // Set up before showModal, which blocks until the form closes; with no script, this callback
    // is what closes it. In 80 ms a 5 ms timer could tick about 16 times, but one tick is enough,
    // as a loaded machine may be late.
    QTimer::singleShot(80, &form, [&] {
        ticksWhileOpen = ticks - before;
        form.txtAnswer->setText(QStringLiteral("done"));
        form.cmdOK->click();
    });
    EXPECT_EQ(showModal(form), QDialog::Accepted);
    EXPECT_GT(ticksWhileOpen, 0);
    EXPECT_EQ(form.Answer, QStringLiteral("done"));
}

TEST(DialogScript, PopupMenuRunsTheChosenItemBeforeReturning)
{
    QMenu mnuPopup(QStringLiteral("&Print"));
    mnuPopup.setObjectName(QStringLiteral("mnuPopup"));
    QAction *chart = mnuPopup.addAction(QStringLiteral("&Chart"));
    chart->setObjectName(QStringLiteral("mnuChart"));
    QMenu *more = mnuPopup.addMenu(QStringLiteral("More"));
    QAction *kardex = more->addAction(QStringLiteral("&Kardex"));
    QAction *disabled = mnuPopup.addAction(QStringLiteral("Disabled"));
    disabled->setEnabled(false);

    QString chosen;
    QObject::connect(chart, &QAction::triggered, [&] { chosen = QStringLiteral("chart"); });
    QObject::connect(kardex, &QAction::triggered, [&] { chosen = QStringLiteral("kardex"); });

    DialogScript script;
    // An item is found by its object name (mnuChart) or by its text without the ampersand (Kardex
    // for &Kardex), in submenus too. The last choice names no item, and the menu then returns
    // null.
    script.chooseMenu(QStringLiteral("mnuChart")).chooseMenu(QStringLiteral("Kardex")).chooseMenu(QString());
    EXPECT_EQ(PopupMenu(mnuPopup), chart);
    EXPECT_EQ(chosen, QStringLiteral("chart"));
    EXPECT_EQ(PopupMenu(mnuPopup), kardex);
    EXPECT_EQ(chosen, QStringLiteral("kardex"));
    // Cleared so that the earlier choice cannot hide a handler run by the menu left without a
    // choice.
    chosen.clear();
    EXPECT_EQ(PopupMenu(mnuPopup), nullptr);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_EQ(script.shown()[0].kind, DialogKind::PopupMenu);
    EXPECT_EQ(script.shown()[0].formName, QStringLiteral("mnuPopup"));
    EXPECT_EQ(script.shown()[0].answer.toString(), QStringLiteral("mnuChart"));

    CapturedScriptFailures failures;
    // The item exists but is disabled, so it is not chosen: the menu returns null and one failure
    // is reported.
    script.chooseMenu(QStringLiteral("Disabled"));
    EXPECT_EQ(PopupMenu(mnuPopup), nullptr);
    EXPECT_EQ(failures.messages.size(), 1);
}
