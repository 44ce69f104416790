// What a window tells and keeps after a save's outcome: kept with its list
// not read again, in doubt, and no box while a transaction is open; a check
// that answers its own errors lets a database that did not answer through,
// and a printout after a kept save tells that fault as the save kept.

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/KeptSave.h"
#include "platform/ui/SaveOutcome.h"
#include "platform/ui/WindowWork.h"
#include "support/AppFixture.h"
#include "support/StandInDatabase.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Thrown below wherever a case needs a database that did not answer. Its text says "Nothing was
// saved", which must not be shown once a save has been kept, so the tests expect other words in
// the box.
const db::DbError kLost(QStringLiteral("The connection to the database was lost. Nothing was saved; your entries are still on the screen."),
                        QStringLiteral("test"), 0, db::DbError::Fault::ConnectionLost);
const db::DbError kInDoubt(QStringLiteral("The connection to the database was lost while the save was being finished: the "
                                          "database may or may not have kept it."),
                           QStringLiteral("CommitTrans"), 0, db::DbError::Fault::CommitInDoubt);

// Each case hands refreshAfterSave a refresh that returns or throws, and expects true only if it
// returned. A throw must not escape: the lost connection becomes a fixed text, while a statement's
// own error is put behind "Saved. Reading the list again failed: ".
TEST(SaveOutcomeTest, ARefreshThatFailsAfterASaveIsToldAsSavedAndReadAtTheNextRefresh)
{
    QWidget window;
    const struct
    {
        const char *name;
        std::function<void()> refresh;
        bool read;
        QString told;
    } cases[] = {
        {"read", [] {}, true, {}},
        {"the database did not answer", [] { throw kLost; }, false, ui::savedButNotReadText()},
        {"a statement's own error", [] { throw db::DbError(QStringLiteral("Invalid column name 'X'.")); }, false,
         QStringLiteral("Saved. Reading the list again failed: Invalid column name 'X'.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui::DialogScript script;
        if (!c.read)
            script.answer(ui::vbOK);
        EXPECT_EQ(ui::refreshAfterSave(&window, c.refresh), c.read);
        EXPECT_EQ(script.messages(), c.read ? QStringList{} : QStringList{c.told});
        for (const QString &text : script.messages()) {
            EXPECT_TRUE(text.startsWith(QLatin1String("Saved.")));
            // The first letter is left off so that "Nothing was" and "nothing was" are both
            // caught. kLost's description contains the phrase, so passing it on unchanged would
            // fail here.
            EXPECT_FALSE(text.contains(QLatin1String("othing was")));
        }
    }
}

// The doubt belongs to the window: noteSaveFailure is given the window itself,
// confirmSaveAfterDoubt a WindowWork built on it. The steps depend on each other, from a refused
// save through a doubt answered No to one answered Yes, so their order matters.
TEST(SaveOutcomeTest, ASaveInDoubtReadsTheListAndAsksBeforeTheSameEntriesGoAgain)
{
    QWidget window;
    ui::WindowWork owner(&window);
    int reads = 0;
    const auto reread = [&] { ++reads; };
    // A save refused outright leaves no question behind.
    EXPECT_FALSE(ui::noteSaveFailure(&window, kLost, reread));
    EXPECT_EQ(reads, 0);
    // No script has been set up yet, so this has to return true without a box.
    EXPECT_TRUE(ui::confirmSaveAfterDoubt(owner));

    EXPECT_TRUE(ui::noteSaveFailure(&window, kInDoubt, reread));
    EXPECT_EQ(reads, 1);
    {
        // No is the default: Enter keeps the entries from going twice, and
        // the question stays for the next save.
        ui::DialogScript script;
        script.pressOnBox(Qt::Key_Return);
        EXPECT_FALSE(ui::confirmSaveAfterDoubt(owner));
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text, ui::saveAgainAfterDoubtText());
        EXPECT_EQ(script.shown()[0].buttons, ui::vbYesNo);
        // Buttons count from 1, so 2 is the No of vbYesNo.
        EXPECT_EQ(script.shown()[0].defaultButton, 2);
        EXPECT_TRUE(ui::saveInDoubt(&window));
    }
    {
        ui::DialogScript script;
        script.answer(ui::vbYes);
        EXPECT_TRUE(ui::confirmSaveAfterDoubt(owner));
        EXPECT_FALSE(ui::saveInDoubt(&window));
        // The one Yes queued above is used up, so this call has to pass without asking again.
        EXPECT_TRUE(ui::confirmSaveAfterDoubt(owner));
    }
}

// One box is shown before the transaction and one inside it. The list compared at the end has a
// single entry, so the first box must go unreported.
TEST(SaveOutcomeTest, ABoxShownWhileTheSharedConnectionHoldsATransactionIsReported)
{
    testsupport::StandInDatabase database;
    QStringList reported;
    // The handler writes to a local list by reference, so it may be called only while that list
    // lives.
    ui::setDialogInTransactionHandler([&](const QString &shown) { reported << shown; });
    ui::DialogScript script;
    script.answer(ui::vbOK).answer(ui::vbOK);
    ui::MsgBox(QStringLiteral("Before the save."));
    {
        db::Transaction save(database.connection());
        ui::MsgBox(QStringLiteral("Room 301 has no vacant bed left."));
    }
    testsupport::routeScriptFailuresToGTest();
    EXPECT_EQ(reported, QStringList{QStringLiteral("Shown while a transaction is open: message box \"Room 301 has no vacant bed left.\"")});
}

TEST(SaveOutcomeTest, TheScriptsNurseAnswersWhatItsQueueDidNotForesee)
{
    ui::DialogScript script;
    // The function returns 0 for a box it does not know, and the script then falls back on that
    // box's default button.
    script.answerAsNurse({[](const ui::ShownDialog &box) { return box.text.startsWith(QLatin1String("Save")) ? int(ui::vbYes) : 0; },
                          {}});
    // The default here is the second button, No, so a Yes can come only from the function.
    EXPECT_EQ(ui::MsgBox(QStringLiteral("Save these charges?"), ui::vbYesNo | ui::vbDefaultButton2), ui::vbYes);
    // Anything else takes its default button, as Enter does.
    EXPECT_EQ(ui::MsgBox(QStringLiteral("Print the slip?"), ui::vbYesNo | ui::vbDefaultButton2), ui::vbNo);
    // "Saved." also starts with "Save", so the function offers Yes, a button this box does not
    // have; the result must still be OK.
    EXPECT_EQ(ui::MsgBox(QStringLiteral("Saved.")), ui::vbOK);
    EXPECT_EQ(script.messages().size(), 3);
}

// exceptDatabaseFaults returns the work's result. An ordinary exception goes to the handler, whose
// result is returned instead; a lost connection is left to the caller. With the runtime_error, the
// handler keeps "no current record" and returns false, and check() gives that false.
TEST(SaveOutcomeTest, ACheckAnswersItsOwnErrorsAndLetsADatabaseThatDidNotAnswerThrough)
{
    const db::DbError statement(QStringLiteral("Invalid object name 'STATION..tbNursing_Settings'."));
    const struct
    {
        const char *name;
        std::function<bool()> work;
        bool answer;
        QString handled; // what reached the check's own handler
        bool passesOn;
    } cases[] = {
        {"answered", [] { return true; }, true, {}, false},
        {"a statement's own error", [&]() -> bool { throw statement; }, false, statement.description(), false},
        {"the program's own error", []() -> bool { throw std::runtime_error("no current record"); }, false,
         QStringLiteral("no current record"), false},
        {"the database did not answer", []() -> bool { throw kLost; }, false, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString handled;
        const auto check = [&] {
            return ui::exceptDatabaseFaults(c.work, [&](const std::exception &error) {
                handled = QString::fromUtf8(error.what());
                return false;
            });
        };
        if (c.passesOn) {
            // Caught by hand because the fault kind is checked as well as the exception's type.
            try {
                check();
                ADD_FAILURE() << "the fault did not reach the caller";
            } catch (const db::DbError &error) {
                EXPECT_EQ(error.fault(), db::DbError::Fault::ConnectionLost);
            }
        } else {
            EXPECT_EQ(check(), c.answer);
        }
        // Checked on both paths: after a lost connection an empty text shows that the handler was
        // not called.
        EXPECT_EQ(handled, c.handled);
    }
}

// A lost connection ends in one box, with or without a handler, and is not thrown on. Any other
// error goes to the handler if there is one and otherwise reaches the caller, as the last case
// expects.
TEST(SaveOutcomeTest, APrintoutAfterAKeptSaveTellsADatabaseThatDidNotAnswerAsTheSaveKept)
{
    const struct
    {
        const char *name;
        std::function<void()> print;
        bool withOwnHandler;
        QStringList told;
        QString handled;
        bool passesOn;
    } cases[] = {
        {"printed", [] {}, true, {}, {}, false},
        {"the database did not answer", [] { throw kLost; }, true, {ui::savedButNotPrintedText()}, {}, false},
        {"the same without a handler", [] { throw kLost; }, false, {ui::savedButNotPrintedText()}, {}, false},
        {"the report's own error, handled", [] { throw std::runtime_error("report file missing"); }, true, {},
         QStringLiteral("report file missing"), false},
        {"the report's own error, no handler", [] { throw std::runtime_error("report file missing"); }, false, {}, {},
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ui::DialogScript script;
        // One OK for each expected text, so a case that expects no box runs with an empty queue.
        for (int i = 0; i < c.told.size(); ++i)
            script.answer(ui::vbOK);
        QString handled;
        const auto print = [&] { c.print(); };
        const auto handler = [&](const std::exception &error) { handled = QString::fromUtf8(error.what()); };
        const auto run = [&] {
            if (c.withOwnHandler)
                ui::printAfterSave(print, handler);
            else
                ui::printAfterSave(print);
        };
        if (c.passesOn)
            EXPECT_THROW(run(), std::runtime_error);
        else
            EXPECT_NO_THROW(run());
        EXPECT_EQ(script.messages(), c.told);
        EXPECT_EQ(handled, c.handled);
    }
}

// The report viewer and a form printed beside the slip catch their own faults
// and go on: inside a printout after a kept save they are told as it tells
// them, and anywhere else in their own words.
TEST(SaveOutcomeTest, APrintoutsOwnCatchTellsADatabaseThatDidNotAnswerAsTheSaveKeptOnlyAfterASave)
{
    ui::DialogScript script;
    script.answer(ui::vbOK);
    QStringList ownWords;
    const auto own = [&](const std::exception &error) { ownWords << QString::fromUtf8(error.what()); };
    const std::runtime_error missing("report file missing");
    // The catch sits inside printAfterSave here, so tellPrintFailure shows the box for a kept save
    // and leaves own uncalled.
    ui::printAfterSave([&] { ui::tellPrintFailure(kLost, own); });
    ui::printAfterSave([&] { ui::tellPrintFailure(missing, own); });
    // The same fault outside printAfterSave goes to own, so the two finished printouts above must
    // leave nothing behind that still counts as a kept save.
    ui::tellPrintFailure(kLost, own);
    EXPECT_EQ(script.messages(), QStringList{ui::savedButNotPrintedText()});
    EXPECT_EQ(ownWords, (QStringList{QStringLiteral("report file missing"), QString::fromUtf8(kLost.what())}));
}

} // namespace
