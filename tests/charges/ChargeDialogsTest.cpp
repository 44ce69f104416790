// The dialogs the charge lines open: the oxygen tank's PSI readings, the
// doctor's professional-fee picker and the remarks and specimen of an exam
// line of the clinical assessment.

#include "ChargesFixture.h"

#include "charges/frmClinicalAssessmentRemarks.h"
#include "charges/frmDoctorsFee.h"
#include "charges/frmPSIReading.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartSettings.h"
#include "support/CutText.h"
#include "support/LeaveWays.h"
#include "support/NumberEntry.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

class ChargeDialogsTest : public ChargesTest
{
protected:
    ChargeDialogsTest() = default;
    ~ChargeDialogsTest() override { modStart::ClientName.clear(); }

    /// An oxygen line on row 1, prepared as the entry grids prepare it, and
    /// the dialog shown for it; `steps` act as the nurse, whose `messages`
    /// boxes are answered OK.
    void readPSI(const QString &code, const std::function<void(frmPSIReading &)> &steps, int messages = 0)
    {
        script.onModal(QStringLiteral("frmPSIReading"), [&](QDialog &dialog) { steps(static_cast<frmPSIReading &>(dialog)); });
        for (int i = 0; i < messages; ++i)
            script.answer(ui::vbOK);
        answered = frmPSIReading::ask(code, QStringLiteral("OXYGEN TANK"));
    }
    /// Leaves by the exit picture where the typing it drops is no part of
    /// the case: nothing is asked.
    static void leaveUnasked(frmPSIReading &reading)
    {
        const ui::LeaveGuard::Unasked unasked;
        reading.imgLegend_Click();
    }
    /// The pressure consumed the dialog answered (0 without an answer).
    int consumed() const { return answered ? answered->consumed : 0; }
    static void type(QLineEdit *box, const QString &text)
    {
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Return);
    }
    /// The line's PSI flag, readings and tank after the dialog: as the
    /// caller prepared them ("1", no readings) unless the dialog answered.
    QStringList psiCells() const
    {
        if (!answered)
            return {QStringLiteral("1"), {}, {}, {}};
        return {answered->taken, answered->initial, answered->last, answered->tank};
    }

    std::optional<frmPSIReading::Readings> answered;
};

TEST_F(ChargeDialogsTest, TheTankLookupOpensTheReadingsItsHistoryAllows)
{
    struct Case
    {
        const char *name;
        QString client, code, tank;
        QString message; // the lookup's refusal, if any
        QString initial; // the initial reading after the lookup
        bool initialOpen, lastOpen;
        QString tankAfter;
    };
    const QString otherItem = QStringLiteral("This tank number is for PIPE-IN OXYGEN. Please make sure the right "
                                             "tank is entered and the corresponding measurement is correct.");
    const QList<Case> cases{
        {"no tank typed", {}, "OX-TANK", {}, "Please enter Tank #.", {}, false, false, {}},
        {"a new tank", {}, "OX-TANK", "1001", {}, {}, true, true, "1001"},
        {"a tank in use continues", {}, "OX-TANK", "1002", {}, "1500", false, true, "1002"},
        {"a used-up tank is read anew", {}, "OX-TANK", "1003", {}, {}, true, true, "1003"},
        {"another item's tank is a new tank of this one", {}, "OX-TANK", "1004", {}, {}, true, true, "1004"},
        {"GAJ: a tank in use continues", "GAJ", "OX-TANK", "1002", {}, "1500", false, true, "1002"},
        {"GAJ: a used-up tank is refused", "GAJ", "OX-TANK", "1003", "This Tank # is already consumed. Please enter a new Tank #.",
         {}, false, false, {}},
        {"GAJ: another item's tank is refused", "GAJ", "OX-TANK", "1004", otherItem, {}, false, false, "1004"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        modStart::ClientName = c.client;
        script.clearShown();
        readPSI(c.code, [&](frmPSIReading &reading) {
            EXPECT_TRUE(reading.txtInitialReading->isReadOnly());
            type(reading.txtTank, c.tank);
            EXPECT_EQ(script.messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message});
            EXPECT_EQ(reading.txtInitialReading->text(), c.initial);
            const auto open = [](QLineEdit *box) { return box->isEnabled() && !box->isReadOnly(); };
            EXPECT_EQ(open(reading.txtInitialReading), c.initialOpen);
            EXPECT_EQ(open(reading.txtLastReading), c.lastOpen);
            EXPECT_EQ(reading.txtTank->text(), c.tankAfter);
            leaveUnasked(reading);
        }, c.message.isEmpty() ? 0 : 1);
        // Left by the exit picture: the line stays as prepared.
        EXPECT_EQ(psiCells(), (QStringList{"1", "", "", ""}));
        EXPECT_EQ(consumed(), 0);
    }
}

TEST_F(ChargeDialogsTest, TheReadingsAreCheckedInOrderAndSaveWritesTheLine)
{
    struct Case
    {
        const char *name;
        QString tank, initial, last;
        QStringList messages; // in order: Enter on each reading, then Save
        QString consumedLabel;
        QStringList cells; // columns 11 to 14; empty while the dialog stayed open
        int consumed;
    };
    const QList<Case> cases{
        {"a new tank", "1001", "1800", "1200", {}, "600", {"1", "1800", "1200", "1001"}, 600},
        {"initial 0", "1001", "0", "", {"INVALID Initial Reading. It should be > 0", "INVALID Last Reading. It should be < Initial Reading",
                                         "INVALID Initial Reading. It should be greater than zero(0)"}, "", {}, 0},
        {"readings equal", "1001", "1500", "1500", {"INVALID Last Reading. It should be < Initial Reading",
                                                     "INVALID Last Reading. It should be less than the Initial Reading"}, "", {}, 0},
        {"an empty last reading passes Enter, not Save", "1001", "900", "",
         {"INVALID Last Reading. It should be zero(0) or greater than zero(0)."}, "900", {}, 0},
        {"last 0 is a tank used up", "1001", "900", "0", {}, "900", {"1", "900", "0", "1001"}, 900},
        {"a half goes to the even neighbour", "1001", "1000.5", "500", {}, "500.5", {"1", "1000.5", "500", "1001"}, 500},
        {"and up to an even one", "1001", "1001.5", "500", {}, "501.5", {"1", "1001.5", "500", "1001"}, 502},
        {"below a half PSI is none", "1001", "1.4", "1", {}, "0.4", {"1", "1.4", "1", "1001"}, 0},
        // A digit past the gauge is refused where it stands: the box keeps
        // 900, marked, and Save names it instead of taking it.
        {"a reading past the gauge", "1001", "90000", "1000",
         {"INVALID Last Reading. It should be < Initial Reading",
          "Please enter the Initial Reading as a number of psi from 0 to 3,000 with at most two decimals."}, "", {}, 0},
        {"a tank in use from its last reading", "1002", {}, "1400", {}, "100", {"1", "1500", "1400", "1002"}, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        readPSI(QStringLiteral("OX-TANK"), [&](frmPSIReading &reading) {
            type(reading.txtTank, c.tank);
            if (!c.initial.isNull())
                type(reading.txtInitialReading, c.initial);
            type(reading.txtLastReading, c.last);
            reading.lblExit[1]->click();
            EXPECT_EQ(script.messages(), c.messages);
            EXPECT_EQ(reading.lblConsumed->text(), c.consumedLabel);
            // Refused: the dialog stays with the readings, left here unasked.
            if (reading.isVisible())
                leaveUnasked(reading);
        }, int(c.messages.size()));
        EXPECT_EQ(psiCells(), c.cells.isEmpty() ? (QStringList{"1", "", "", ""}) : c.cells);
        EXPECT_EQ(consumed(), c.consumed);
    }
}

TEST_F(ChargeDialogsTest, SaveTakesOnlyTheTankLookedUpAndCloseDropsTheReadings)
{
    // Another tank typed after the lookup: the readings went with the old
    // one, so they are emptied and Save wants the new tank looked up.
    readPSI(QStringLiteral("OX-TANK"), [&](frmPSIReading &reading) {
        type(reading.txtTank, QStringLiteral("1001"));
        type(reading.txtInitialReading, QStringLiteral("1800"));
        type(reading.txtLastReading, QStringLiteral("1200"));
        QTest::keyClick(reading.txtTank, Qt::Key_End);
        QTest::keyClicks(reading.txtTank, QStringLiteral("7"));
        EXPECT_TRUE(reading.txtInitialReading->text().isEmpty());
        EXPECT_TRUE(reading.txtInitialReading->isReadOnly());
        reading.lblExit[1]->click();
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please enter Tank #.")});
        // Letters never reach the boxes.
        QTest::keyClicks(reading.txtTank, QStringLiteral("AB-"));
        EXPECT_EQ(reading.txtTank->text(), QStringLiteral("10017"));
        script.answer(ui::vbYes);
        reading.lblExit[0]->click();
    }, 1);
    EXPECT_EQ(script.messages(), (QStringList{QStringLiteral("Please enter Tank #."), ui::unsavedEntryQuestion()}));
    EXPECT_EQ(psiCells(), (QStringList{"0", "", "", ""}));
    EXPECT_EQ(consumed(), 0);
}

// The tank and the readings take a number of their kind, typed or pasted
// alike: a key that is no part of one is refused where it stands and nothing
// typed after it joins, so no reading is taken as its leading number; a
// paste that is none is refused whole.
TEST_F(ChargeDialogsTest, TheTankAndTheReadingsTakeOnlyANumberTypedOrPasted)
{
    struct Case
    {
        const char *input;
        const char *tankTyped, *readingTyped, *tankPasted, *readingPasted;
    };
    const Case cases[] = {
        {"1/2", "1", "1", "", ""},
        {"12abc", "12", "12", "", ""},
        {"1.2.3", "1", "1.2", "", ""},
        {"-5", "", "", "", ""},
        {"1500.75", "1500", "1500.75", "", "1500.75"},
        {"10 02", "10 ", "10 ", "", ""},
        {"1e3", "1", "1", "", ""},
        {"123456789", "12345678", "1234", "", ""},
        {"12345678", "12345678", "1234", "12345678", ""},
        {"2,500", "2", "2", "", ""},
    };
    readPSI(QStringLiteral("OX-TANK"), [&](frmPSIReading &reading) {
        type(reading.txtTank, QStringLiteral("1001"));
        // The tank last: another tank typed locks the readings.
        for (QLineEdit *box : {reading.txtInitialReading, reading.txtTank}) {
            for (const Case &c : cases) {
                for (const bool pasted : {false, true}) {
                    SCOPED_TRACE(box->objectName().toStdString() + " " + c.input + (pasted ? " pasted" : " typed"));
                    const char *held = box == reading.txtTank ? (pasted ? c.tankPasted : c.tankTyped)
                                                              : (pasted ? c.readingPasted : c.readingTyped);
                    EXPECT_EQ(testsupport::enterNumber(box, QLatin1String(c.input), pasted), QLatin1String(held));
                }
            }
        }
        leaveUnasked(reading);
    });
}

// The readings dialog is small: the words of a refused key read whole
// inside it, for the tank and both readings.
TEST_F(ChargeDialogsTest, TheWordsOfARefusedKeyReadWholeInsideTheDialog)
{
    readPSI(QStringLiteral("OX-TANK"), [&](frmPSIReading &reading) {
        type(reading.txtTank, QStringLiteral("1001"));
        for (QLineEdit *box : {reading.txtInitialReading, reading.txtLastReading, reading.txtTank}) {
            if (!box->isEnabled() || box->isReadOnly())
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            box->setFocus();
            EXPECT_EQ(testsupport::enterNumber(box, QStringLiteral("1e"), false), QStringLiteral("1"));
            EXPECT_TRUE(std::ranges::any_of(reading.findChildren<QLabel *>(QStringLiteral("numberWords")),
                                            [](const QLabel *words) { return words->isVisible(); }));
            // The words lie over neither button, and a click reaches the
            // button wherever they stand.
            for (const QLabel *words : reading.findChildren<QLabel *>(QStringLiteral("numberWords"))) {
                if (!words->isVisible())
                    continue;
                for (const QWidget *button : {static_cast<QWidget *>(reading.lblExit[0]), static_cast<QWidget *>(reading.lblExit[1])})
                    EXPECT_FALSE(words->geometry().intersects(QRect(button->mapTo(&reading, QPoint(0, 0)), button->size())))
                        << button->objectName().toStdString();
                EXPECT_TRUE(words->testAttribute(Qt::WA_TransparentForMouseEvents));
            }
            EXPECT_EQ(testsupport::cutTextsOnALaptop(reading), QStringList{});
            testsupport::enterNumber(box, QString(), false);
        }
        leaveUnasked(reading);
    });
}

// A reading that got past its box (set by code) is refused by Save, naming
// the box, and nothing is handed back to the line.
TEST_F(ChargeDialogsTest, SaveRefusesAReadingThatIsNoBoundedNumber)
{
    struct Case
    {
        const char *name;
        QString initial, last;
        QString message;
    };
    const QString initialAs = QStringLiteral("Please enter the Initial Reading as a number of psi from 0 to 3,000 with at most two decimals.");
    const QString lastAs = QStringLiteral("Please enter the Last Reading as a number of psi from 0 to 3,000 with at most two decimals.");
    const QList<Case> cases{
        {"a fraction", "1/2", "0", initialAs},
        {"a word after the number", "1800", "12abc", lastAs},
        {"past the gauge", "3000.01", "1000", initialAs},
        {"a sign", "1800", "-5", lastAs},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        answered.reset();
        readPSI(QStringLiteral("OX-TANK"), [&](frmPSIReading &reading) {
            type(reading.txtTank, QStringLiteral("1001"));
            reading.txtInitialReading->setText(c.initial);
            reading.txtLastReading->setText(c.last);
            reading.lblExit[1]->click();
            EXPECT_EQ(script.messages(), QStringList{c.message});
            EXPECT_TRUE(ui::isLoaded<frmPSIReading>());
            leaveUnasked(reading);
        }, 1);
        EXPECT_EQ(psiCells(), (QStringList{"1", "", "", ""}));
    }
}

TEST_F(ChargeDialogsTest, ASavedReadingIsWhereTheTanksNextReadingStarts)
{
    db.exec(QStringLiteral("EXEC STATION..sp_Save_Oxygen_Monitoring ?, ?, ?, ?, ?, ?, ?, ?, ?, ?"),
            {kPatient, QStringLiteral("C410001N"), QStringLiteral("OX-TANK"), 1800, 1250, QStringLiteral("550"),
             QStringLiteral("8250"), QStringLiteral("1001"), QStringLiteral("10457"), QStringLiteral("4SW")});
    readPSI(QStringLiteral("OX-TANK"), [&](frmPSIReading &reading) {
        type(reading.txtTank, QStringLiteral("1001"));
        EXPECT_EQ(reading.txtInitialReading->text(), QStringLiteral("1250"));
        EXPECT_FALSE(reading.txtInitialReading->isEnabled());
        leaveUnasked(reading);
    });
}

TEST_F(ChargeDialogsTest, TheFeePickerListsTheActiveFeesAndAnswersThePickOrNone)
{
    EXPECT_FALSE(frmDoctorsFee::SearchRecord(QStringLiteral("D0103"))); // its one fee is 0
    EXPECT_FALSE(frmDoctorsFee::SearchRecord(QStringLiteral("D0107"))); // its one fee is inactive
    EXPECT_TRUE(frmDoctorsFee::SearchRecord(QStringLiteral("D0105 ")));
    ASSERT_TRUE(frmDoctorsFee::SearchRecord(QStringLiteral("D0101 ")));
    script.onModal(QStringLiteral("frmDoctorsFee"), [](QDialog &dialog) {
        auto &picker = static_cast<frmDoctorsFee &>(dialog);
        EXPECT_EQ(picker.lblDoctor->text(), QStringLiteral("List of Professional Fees of ASHCROFT, MIRIAM"));
        const ui::FlexGrid &list = *picker.mshFlexDoctorsFee;
        ASSERT_EQ(list.Rows(), 3); // neither the inactive nor a zero fee
        EXPECT_EQ(list.TextMatrix(0, 1), QStringLiteral("Description"));
        EXPECT_EQ(list.TextMatrix(1, 1), QStringLiteral("PROFESSIONAL FEE"));
        EXPECT_EQ(list.TextMatrix(2, 1), QStringLiteral("PROFESSIONAL FEE, ICU VISIT"));
        picker.mshFlexDoctorsFee->setRow(2);
        QTest::keyClick(list.view(), Qt::Key_Return);
    });
    EXPECT_EQ(frmDoctorsFee::ask(QStringLiteral("D0101 "), QStringLiteral("ASHCROFT, MIRIAM")),
              std::optional<double>(2500));

    // Shown again and closed without a pick: the earlier fee is no answer.
    script.onModal(QStringLiteral("frmDoctorsFee"), [](QDialog &dialog) {
        QTest::keyClick(static_cast<frmDoctorsFee &>(dialog).mshFlexDoctorsFee->view(), Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(frmDoctorsFee::ask(QStringLiteral("D0101"), QString()), std::nullopt);
}

TEST_F(ChargeDialogsTest, TheSpecimenIsTheExamsOwnOrTheOneChosen)
{
    struct Case
    {
        const char *name;
        QString dept, exam;
        bool specimenPart;
        QString shown; // the specimen shown at load
        int listed;    // rows offered in the list
        int chooseRow; // 0: OK without a choice
        QStringList messages;
        QString specimen;
    };
    const QList<Case> cases{
        {"not the laboratory", "XR", "X001", false, {}, 0, 0, {}, {}},
        {"no specimen", "LB", "L002", true, "None", 0, 0, {}, "0"},
        {"one specimen", "LB", "L001", true, "WHOLE BLOOD", 0, 0, {}, "S01"},
        {"several, none chosen, then one", "LB", "L008", true, {}, 2, 1, {"Please select specimen."}, "S04"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        script.onModal(QStringLiteral("frmClinicalAssessmentRemarks"), [&](QDialog &dialog) {
            auto &remarks = static_cast<frmClinicalAssessmentRemarks &>(dialog);
            EXPECT_EQ(!remarks.fraSpecimen->isHidden(), c.specimenPart);
            EXPECT_EQ(remarks.lblSpecimen[1]->text(), c.shown);
            EXPECT_EQ(remarks.Picture1->isHidden() ? 0 : remarks.mshflexSpecimen->Rows() - 1, c.listed);
            if (c.chooseRow > 0) {
                remarks.cmdOption->click();
                EXPECT_FALSE(remarks.Picture1->isHidden()); // offered again
                QTest::mouseClick(remarks.mshflexSpecimen->inputWidget(c.chooseRow), Qt::LeftButton, Qt::NoModifier,
                                  remarks.mshflexSpecimen->cellPoint(c.chooseRow, 2));
                EXPECT_TRUE(remarks.Picture1->isHidden());
                EXPECT_EQ(remarks.lblSpecimen[1]->text(), QStringLiteral("PLASMA"));
            }
            remarks.cmdOption->click();
        });
        for (int i = 0; i < c.messages.size(); ++i)
            script.answer(ui::vbOK);
        const frmClinicalAssessmentRemarks::Answer answer = frmClinicalAssessmentRemarks::ask(c.exam + u' ', c.dept);
        EXPECT_EQ(script.messages(), c.messages);
        EXPECT_EQ(answer.specimen, c.specimen);
        EXPECT_TRUE(answer.remarks.isEmpty());
    }
}

TEST_F(ChargeDialogsTest, RemarksAreStoredCleanedAndDroppedByTheCloseBox)
{
    struct Case
    {
        const char *name;
        QString typed, stored;
    };
    const QList<Case> cases{
        {"apostrophe, line break and outer blanks", "  PATIENT'S OWN\nSUPPLY  ", "PATIENT`S OWN  SUPPLY"},
        {"only blanks", "   ", ""},
        {"a pasted carriage return and line feed", "A\r\nB", "A  B"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frmClinicalAssessmentRemarks::CleanRemarks(c.typed), c.stored);
    }

    const auto show = [&](const std::function<void(frmClinicalAssessmentRemarks &)> &steps) {
        script.onModal(QStringLiteral("frmClinicalAssessmentRemarks"),
                       [&](QDialog &dialog) { steps(static_cast<frmClinicalAssessmentRemarks &>(dialog)); });
        return frmClinicalAssessmentRemarks::ask(QStringLiteral("L001"), QStringLiteral("LB"));
    };
    frmClinicalAssessmentRemarks::Answer answer = show([](frmClinicalAssessmentRemarks &remarks) {
        QTest::keyClicks(remarks.txtRemarks, QStringLiteral("FASTING'S"));
        QTest::keyClick(remarks.txtRemarks, Qt::Key_Return);
        QTest::keyClicks(remarks.txtRemarks, QString(120, u'X'));
        remarks.cmdOption->click();
    });
    EXPECT_EQ(answer.remarks, QStringLiteral("FASTING`S  ") + QString(90, u'X'));
    EXPECT_EQ(answer.specimen, QStringLiteral("S01"));

    // The close box, agreed to: the remarks typed are dropped, the specimen
    // stays.
    answer = show([this](frmClinicalAssessmentRemarks &remarks) {
        QTest::keyClicks(remarks.txtRemarks, QStringLiteral("STAT"));
        script.answer(ui::vbYes);
        remarks.close();
    });
    EXPECT_TRUE(answer.remarks.isEmpty());
    EXPECT_EQ(answer.specimen, QStringLiteral("S01"));
}

// Every way out of the readings but Save drops the tank and the readings
// typed (Close even makes the line a plain tank): each asks first, No keeps
// the dialog and its typing; untouched, none asks.
TEST_F(ChargeDialogsTest, EveryWayOutButSaveAsksBeforeTypedReadingsGo)
{
    const testsupport::LeaveCase<frmPSIReading> dialog{
        .open = [this](const std::function<void(frmPSIReading &)> &step) { readPSI(QStringLiteral("OX-TANK"), step); },
        .type =
            [](frmPSIReading &reading) {
                type(reading.txtTank, QStringLiteral("1002"));
                type(reading.txtLastReading, QStringLiteral("1200"));
            },
        .typingKept =
            [](frmPSIReading &reading) {
                return reading.txtTank->text() == QLatin1String("1002")
                       && reading.txtLastReading->text() == QLatin1String("1200");
            },
        .question = ui::unsavedEntryQuestion(),
    };
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmPSIReading>(
        script, dialog,
        {testsupport::closeButton<frmPSIReading>([](frmPSIReading &reading) { return reading.lblExit[0]; }),
         {"the exit picture", [](frmPSIReading &reading) { QTest::mouseClick(reading.imgLegend, Qt::LeftButton); }},
         testsupport::escapeIn<frmPSIReading>([](frmPSIReading &reading) { return reading.txtLastReading; }),
         testsupport::windowX<frmPSIReading>()});
}

// What the line gets after the question: Enter keeps the readings, which
// Save then charges (a tank in use from 1500 down to 1200: 300 PSI); Yes to
// Close makes the line a plain tank, Yes to Escape or the exit picture leaves
// it as prepared.
TEST_F(ChargeDialogsTest, TheLineGetsTheReadingsKeptOrWhatTheWayOutAgreedToAnswers)
{
    script.clearShown();
    readPSI(QStringLiteral("OX-TANK"), [&](frmPSIReading &reading) {
        type(reading.txtTank, QStringLiteral("1002"));
        QTest::keyClicks(reading.txtLastReading, QStringLiteral("1200"));
        script.pressOnBox(Qt::Key_Return);
        QTest::keyClick(reading.txtLastReading, Qt::Key_Escape);
        ASSERT_TRUE(reading.isVisible());
        EXPECT_EQ(reading.txtLastReading->text(), QStringLiteral("1200"));
        reading.lblExit[1]->click();
    });
    EXPECT_EQ(testsupport::keepingQuestionsAsked(script, ui::unsavedEntryQuestion()), 1);
    EXPECT_EQ(psiCells(), (QStringList{"1", "1500", "1200", "1002"}));
    EXPECT_EQ(consumed(), 300);

    struct Case
    {
        const char *name;
        std::function<void(frmPSIReading &)> leave;
        QStringList cells;
    };
    const QList<Case> cases{
        {"Close", [](frmPSIReading &reading) { reading.lblExit[0]->click(); }, {"0", "", "", ""}},
        {"Escape", [](frmPSIReading &reading) { QTest::keyClick(reading.txtLastReading, Qt::Key_Escape); },
         {"1", "", "", ""}},
        {"the exit picture", [](frmPSIReading &reading) { QTest::mouseClick(reading.imgLegend, Qt::LeftButton); },
         {"1", "", "", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        answered.reset();
        readPSI(QStringLiteral("OX-TANK"), [&](frmPSIReading &reading) {
            type(reading.txtTank, QStringLiteral("1002"));
            type(reading.txtLastReading, QStringLiteral("1200"));
            script.answer(ui::vbYes);
            c.leave(reading);
            EXPECT_FALSE(reading.isVisible());
        });
        EXPECT_EQ(script.messages(), QStringList{ui::unsavedEntryQuestion()});
        EXPECT_EQ(psiCells(), c.cells);
        EXPECT_EQ(consumed(), 0);
    }
}

// The remarks typed for an exam line go only once the nurse agrees, by
// Escape or the close box alike; untouched, or taken with OK, nothing asks.
TEST_F(ChargeDialogsTest, EveryWayOutButOkAsksBeforeTypedRemarksGo)
{
    const testsupport::LeaveCase<frmClinicalAssessmentRemarks> dialog{
        .open =
            [this](const std::function<void(frmClinicalAssessmentRemarks &)> &step) {
                script.onModal(QStringLiteral("frmClinicalAssessmentRemarks"),
                               [&](QDialog &shown) { step(static_cast<frmClinicalAssessmentRemarks &>(shown)); });
                frmClinicalAssessmentRemarks::ask(QStringLiteral("OR001"), QStringLiteral("OR"));
            },
        .type = [](frmClinicalAssessmentRemarks &remarks) {
            QTest::keyClicks(remarks.txtRemarks, QStringLiteral("NPO AFTER MIDNIGHT"));
        },
        .typingKept =
            [](frmClinicalAssessmentRemarks &remarks) {
                return remarks.txtRemarks->toPlainText() == QLatin1String("NPO AFTER MIDNIGHT");
            },
        .question = ui::unsavedEntryQuestion(),
    };
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmClinicalAssessmentRemarks>(
        script, dialog,
        {testsupport::escapeIn<frmClinicalAssessmentRemarks>(
             [](frmClinicalAssessmentRemarks &remarks) { return remarks.txtRemarks; }),
         testsupport::windowX<frmClinicalAssessmentRemarks>()});

    // Enter on the question keeps the remarks, and OK takes them unasked.
    script.clearShown();
    script.onModal(QStringLiteral("frmClinicalAssessmentRemarks"), [this](QDialog &shown) {
        auto &remarks = static_cast<frmClinicalAssessmentRemarks &>(shown);
        QTest::keyClicks(remarks.txtRemarks, QStringLiteral("NPO AFTER MIDNIGHT"));
        script.pressOnBox(Qt::Key_Return);
        QTest::keyClick(remarks.txtRemarks, Qt::Key_Escape);
        EXPECT_TRUE(remarks.isVisible());
        remarks.cmdOption->click();
    });
    const frmClinicalAssessmentRemarks::Answer answer =
        frmClinicalAssessmentRemarks::ask(QStringLiteral("OR001"), QStringLiteral("OR"));
    EXPECT_EQ(testsupport::keepingQuestionsAsked(script, ui::unsavedEntryQuestion()), 1);
    EXPECT_EQ(script.messages().size(), 1);
    EXPECT_EQ(answer.remarks, QStringLiteral("NPO AFTER MIDNIGHT"));
}

} // namespace
