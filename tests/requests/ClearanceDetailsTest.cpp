// The clearance details of an operation-schedule request: what Accept and
// Cancel keep of the nurse's choices, that every opening starts empty while
// the results stay, and the clearance surgeon in place of the blood
// clearance where the hospital asks for one.

#include "support/AppFixture.h"

#include "components/clsCodeSearch.h"
#include "components/frmCodeSearch.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmOthers.h"
#include "startup/modStartComponents.h"
#include "startup/modStartSettings.h"
#include "support/LeaveWays.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

class ClearanceDetailsTest : public testsupport::AppTest
{
protected:
    ClearanceDetailsTest() : AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
    }
    ~ClearanceDetailsTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::CodeSearch.reset();
    }

    void clearanceSurgeonAsked()
    {
        db.insert(QStringLiteral("STATION..tbNurseSetup"),
                  QVariantMap{{QStringLiteral("Field"), QStringLiteral("NurseSchedClrSurgeon")},
                              {QStringLiteral("value"), QStringLiteral("1")},
                              {QStringLiteral("status"), QStringLiteral("1")}});
        modStart::Parameters().LoadParameters();
    }

    /// Asks the dialog as the schedule tab does, over the clearances given;
    /// `inside` acts in it.
    frmOthers::Clearances open(std::function<void(frmOthers &)> inside, const frmOthers::Clearances &given = {})
    {
        script.onModal(QStringLiteral("frmOthers"), [inside](QDialog &form) { inside(static_cast<frmOthers &>(form)); });
        return frmOthers::ask(given);
    }

    static QList<qint16> results(const frmOthers::Clearances &c) { return {c.con, c.bo, c.blood, c.cpp}; }

    ui::DialogScript script;
};

TEST_F(ClearanceDetailsTest, AcceptAndCancelKeepWhatTheNurseChose)
{
    struct Case
    {
        const char *name;
        std::function<void(frmOthers &)> choose;
        bool accept;
        QList<qint16> expected;
    };
    const QList<Case> cases{
        {"nothing chosen keeps the results", [](frmOthers &) {}, true, {0, 0, 0, 0}},
        {"CON negative and BO positive",
         [](frmOthers &f) {
             f.opt1[1]->click();
             f.opt2[0]->click();
         },
         true, {2, 1, 0, 0}},
        {"a blood choice counts even when cancelled", [](frmOthers &f) { f.opt3[1]->click(); }, false, {0, 0, 2, 0}},
        {"a CP/P choice counts only on Accept", [](frmOthers &f) { f.opt4[0]->click(); }, false, {0, 0, 0, 0}},
        {"the last choice of a pair counts",
         [](frmOthers &f) {
             f.opt2[0]->click();
             f.opt2[1]->click();
             f.opt4[1]->click();
         },
         true, {0, 2, 0, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const frmOthers::Clearances answer = open([&](frmOthers &f) {
            c.choose(f);
            (c.accept ? f.cmdExit : f.cmdCancel)->click();
        });
        EXPECT_EQ(results(answer), c.expected);
    }
}

// Remarks typed go with Accept; Cancel, Escape and the window's X ask before
// they go, Enter and No keeping them; untouched, nothing asks.
TEST_F(ClearanceDetailsTest, EveryWayOutButAcceptAsksBeforeTypedRemarksGo)
{
    const testsupport::LeaveCase<frmOthers> dialog{
        .open = [this](const std::function<void(frmOthers &)> &step) { open(step); },
        .type =
            [](frmOthers &f) {
                f.txtBO->setFocus();
                QTest::keyClicks(f.txtBO, QStringLiteral("CLEARED BY DR KOVAC"));
            },
        .typingKept = [](frmOthers &f) { return f.txtBO->toPlainText() == QLatin1String("CLEARED BY DR KOVAC"); },
        .question = ui::unsavedEntryQuestion(),
    };
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmOthers>(
        script, dialog,
        {testsupport::closeButton<frmOthers>([](frmOthers &f) { return f.cmdCancel; }),
         testsupport::escapeIn<frmOthers>([](frmOthers &f) { return f.txtBlood; }),
         testsupport::windowX<frmOthers>()});

    script.clearShown();
    const frmOthers::Clearances kept = open([this](frmOthers &f) {
        f.txtBO->setFocus();
        QTest::keyClicks(f.txtBO, QStringLiteral("CLEARED BY DR KOVAC"));
        script.pressOnBox(Qt::Key_Return);
        QTest::keyClick(f.txtBO, Qt::Key_Escape);
        EXPECT_TRUE(f.isVisible());
        f.cmdExit->click();
    });
    EXPECT_EQ(testsupport::keepingQuestionsAsked(script, ui::unsavedEntryQuestion()), 1);
    EXPECT_EQ(kept.boRemarks, QStringLiteral("CLEARED BY DR KOVAC"));
}

TEST_F(ClearanceDetailsTest, EveryOpeningStartsEmptyAndTheResultsStay)
{
    const frmOthers::Clearances first = open([](frmOthers &f) {
        f.opt1[0]->click();
        f.opt3[0]->click();
        f.txtBO->setPlainText("BO'S CLEARED BY DR. KOVAC");
        f.txtBlood->setPlainText("TYPE O+, 2 UNITS");
        f.cmdExit->click();
    });
    EXPECT_EQ(results(first), QList<qint16>({1, 0, 1, 0}));
    EXPECT_EQ(first.boRemarks, "BO'S CLEARED BY DR. KOVAC");
    EXPECT_EQ(first.bloodRemarks, "TYPE O+, 2 UNITS");

    // Reopened: nothing chosen, empty boxes; Accept keeps the four results
    // and empties the remarks.
    const frmOthers::Clearances again = open([](frmOthers &f) {
        for (QRadioButton *option : f.findChildren<QRadioButton *>())
            EXPECT_FALSE(option->isChecked()) << option->objectName().toStdString();
        EXPECT_TRUE(f.txtBO->toPlainText().isEmpty());
        EXPECT_TRUE(f.txtBlood->toPlainText().isEmpty());
        EXPECT_TRUE(f.fraBlood->isVisibleTo(&f));
        EXPECT_FALSE(f.fraSurgeon->isVisibleTo(&f));
        f.cmdExit->click();
    }, first);
    EXPECT_EQ(results(again), QList<qint16>({1, 0, 1, 0}));
    EXPECT_TRUE(again.boRemarks.isEmpty());
    EXPECT_TRUE(again.bloodRemarks.isEmpty());
}

TEST_F(ClearanceDetailsTest, TheClearanceSurgeonTakesThePlaceOfTheBloodClearance)
{
    clearanceSurgeonAsked();
    const frmOthers::Clearances answer = open([this](frmOthers &f) {
        EXPECT_FALSE(f.fraBlood->isVisibleTo(&f));
        EXPECT_TRUE(f.fraSurgeon->isVisibleTo(&f));
        // A search the nurse leaves changes nothing.
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            static_cast<frmCodeSearch &>(list).cmdCancel->click();
        });
        f.cmdSurgeon->click();
        EXPECT_TRUE(f.txtSurgeonClr[1]->text().isEmpty());
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            search.Search(QStringLiteral("BRANDT"));
            search.cmdSelect->click();
        });
        f.cmdSurgeon->click();
        EXPECT_EQ(f.txtSurgeonClr[0]->text(), "BRANDT, OLIVER");
        f.cmdExit->click();
    }, frmOthers::Clearances{.blood = 1});
    // Stored as the doctor's code; the hidden blood clearance is left as it was.
    EXPECT_EQ(answer.surgeon, "D0102");
    EXPECT_EQ(answer.blood, 1);
    EXPECT_TRUE(answer.bloodRemarks.isEmpty());

    // Accepted again without a search: no clearance surgeon.
    EXPECT_TRUE(open([](frmOthers &f) { f.cmdExit->click(); }, answer).surgeon.isEmpty());
}

// A surgeon typed and not searched is looked up at Accept as the search
// would: a doctor's own code takes his name and is kept; a code no doctor
// has opens the list, and with none chosen Accept is refused naming the box,
// the dialog left open, never kept under the surgeon chosen before.
TEST_F(ClearanceDetailsTest, ASurgeonTypedWithoutASearchIsLookedUpAtAcceptAndAnUnknownOneRefused)
{
    clearanceSurgeonAsked();
    QString refusedBox;
    const frmOthers::Clearances answer = open([&](frmOthers &f) {
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            auto &search = static_cast<frmCodeSearch &>(list);
            search.Search(QStringLiteral("BRANDT"));
            search.cmdSelect->click();
        });
        f.cmdSurgeon->click();
        ASSERT_EQ(f.txtSurgeonClr[1]->text(), "D0102");
        f.txtSurgeonClr[0]->setFocus();
        f.txtSurgeonClr[0]->selectAll();
        QTest::keyClicks(f.txtSurgeonClr[0], QStringLiteral("D9999"));
        refusedBox = f.fraSurgeon->title();
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &list) {
            static_cast<frmCodeSearch &>(list).cmdCancel->click();
        });
        script.answer(ui::vbOK);
        f.cmdExit->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.txtSurgeonClr[0]->text(), "D9999");

        f.txtSurgeonClr[0]->selectAll();
        QTest::keyClicks(f.txtSurgeonClr[0], QStringLiteral("D0101"));
        f.cmdExit->click();
    });
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("No doctor has the code D9999 typed in %1. Please choose "
                                                            "the doctor with Enter or the search button.")
                                                 .arg(refusedBox)});
    EXPECT_EQ(refusedBox, "Surgeon");
    EXPECT_EQ(answer.surgeon, "D0101");
}

} // namespace
