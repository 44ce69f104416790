// The diet order: the diet chosen from the code table, its remarks with the
// hospital's diet remarks added, the order and its station-log line written
// in one save after the nurse is validated.

#include "workspace/WardOrdersFixture.h"
#include "support/FaultAtStatement.h"
#include "support/LeaveWays.h"
#include "support/SaveFaults.h"

#include "components/frmCodeSearch.h"
#include "lookups/frmSearch.h"
#include "platform/db/DbError.h"
#include "startup/modStartErrors.h"
#include "platform/db/StandIn.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"
#include "workspace/frmPostDiet.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kSaved = QStringLiteral("Successfully updated patient's diet.");
const QString kLogProcedure = QStringLiteral("STATION..sp_Save_Station_Logs");

class DietOrderTest : public WardOrdersTest
{
protected:
    ~DietOrderTest() override { db::unregisterStandInProcedure(kLogProcedure); }

    static frmPostDiet &dietOf(QDialog &form) { return static_cast<frmPostDiet &>(form); }

    /// Shows the diet order modally as the side menu does, the workspace
    /// taking its answer; `inside` works it.
    void showDietOrder(std::function<void(frmPostDiet &)> inside)
    {
        script.onModal(QStringLiteral("frmPostDiet"), [inside](QDialog &form) { inside(dietOf(form)); });
        ui::form<frmFinal>().PostNewDiet();
    }

    /// The diet orders of an admission, oldest first.
    db::Recordset orders(const QString &idNum)
    {
        return db.rows(QStringLiteral("STATION..tbNurseDietOrder"), QStringLiteral("IDNum = ? ORDER BY OrderID"), {idNum});
    }

    db::Recordset wardRow(const QString &idNum)
    {
        return db.rows(QStringLiteral("PATIENT_DATA..tbPatient2"), QStringLiteral("IDNum = ?"), {idNum});
    }
};

TEST_F(DietOrderTest, ChosenDietIsPostedWithItsRemarksAndLoggedInOneSave)
{
    setting(QStringLiteral("SearchDietRemarks"), QStringLiteral("1"));
    setting(QStringLiteral("NurseShowDietCounsel"), QStringLiteral("1"));
    frmFinal &workspace = workspaceOf(QStringLiteral("2610439"), QStringLiteral("00334801"), QStringLiteral("REGULAR DIET"),
                                      QStringLiteral("D01"));

    showDietOrder([this](frmPostDiet &diet) {
        EXPECT_EQ(diet.windowTitle(), QStringLiteral("Post New Diet"));
        EXPECT_EQ(diet.txtOldDiet->text(), QStringLiteral("REGULAR DIET"));
        EXPECT_EQ(diet.txtDietCode->text(), QStringLiteral("D01"));
        EXPECT_EQ(diet.txtRemarks->toPlainText(), QString());
        EXPECT_FALSE(diet.cmdAddRemarks->isHidden());
        EXPECT_FALSE(diet.chkCounsel->isHidden());
        EXPECT_FALSE(diet.chkCounsel->isChecked());
        EXPECT_FALSE(diet.chkExtraMeal->isChecked());

        // Typed in capitals and without the apostrophe; Enter lists the
        // diets beginning with it and Enter there takes the top one.
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &form) {
            auto &list = static_cast<frmCodeSearch &>(form);
            EXPECT_EQ(list.txtSearch->text(), QStringLiteral("LOW"));
            EXPECT_EQ(column(*list.grdList, 1), QStringList{QStringLiteral("LOW SALT, LOW FAT DIET")});
            QTest::keyClick(list.txtSearch, Qt::Key_Return);
        });
        QTest::keyClicks(diet.txtNewDiet, QStringLiteral("lo'w"));
        QTest::keyClick(diet.txtNewDiet, Qt::Key_Return);
        EXPECT_EQ(diet.txtNewDiet->text(), QStringLiteral("LOW SALT, LOW FAT DIET"));
        EXPECT_EQ(diet.txtDietCode->text(), QStringLiteral("D03"));
        EXPECT_EQ(diet.txtRemarks->toPlainText(), QStringLiteral("NO ADDED SALT; TRIM VISIBLE FAT"));

        // A remark of the hospital's list is added to the diet's own.
        script.onModal(QStringLiteral("frmSearch"), [](QDialog &form) {
            auto &remarks = static_cast<frmSearch &>(form);
            QTest::keyClicks(remarks.txtSearchStr, QStringLiteral("patient"));
            QTest::keyClick(remarks.txtSearchStr, Qt::Key_Return);
        });
        diet.cmdAddRemarks->click();
        EXPECT_EQ(diet.txtRemarks->toPlainText(),
                  QStringLiteral("NO ADDED SALT; TRIM VISIBLE FAT; PATIENT'S OWN FOOD ALLOWED"));

        diet.chkExtraMeal->setChecked(true);
        diet.chkCounsel->setChecked(true);
        script.answer(ui::vbOK);
        diet.Command1[0]->click();
    });

    EXPECT_EQ(validations, 1);
    EXPECT_EQ(script.messages(), QStringList{kSaved});
    const ui::ShownDialog &saved = script.shown().last();
    EXPECT_EQ(saved.text, kSaved);
    EXPECT_EQ(saved.icon, ui::vbInformation);
    EXPECT_EQ(saved.title, QStringLiteral("Notification"));
    EXPECT_FALSE(ui::isLoaded<frmPostDiet>());
    EXPECT_EQ(workspace.txtAdiet->text(), QStringLiteral("LOW SALT, LOW FAT DIET"));

    // The quote of the remark is kept as a backquote, in the order and the log.
    const QString remarks = QStringLiteral("NO ADDED SALT; TRIM VISIBLE FAT; PATIENT`S OWN FOOD ALLOWED");
    const db::Recordset order = orders(QStringLiteral("2610439"));
    ASSERT_EQ(order.recordCount(), 1);
    EXPECT_EQ(order.text(QStringLiteral("HospNum")), QStringLiteral("00334801"));
    EXPECT_EQ(order.text(QStringLiteral("DietID")), QStringLiteral("D03"));
    EXPECT_EQ(order.field(QStringLiteral("OrderDate")).toDateTime(), serverNow());
    EXPECT_EQ(order.text(QStringLiteral("Remarks")), remarks);
    EXPECT_EQ(order.text(QStringLiteral("OrderedBy")), QStringLiteral("MORGAN, DAVID LEE"));
    EXPECT_EQ(order.text(QStringLiteral("ExtraMeal")), QStringLiteral("Y"));
    EXPECT_EQ(order.text(QStringLiteral("isDietCounseling")), QStringLiteral("1"));
    const db::Recordset ward = wardRow(QStringLiteral("2610439"));
    EXPECT_EQ(ward.text(QStringLiteral("DietID")), QStringLiteral("D03"));
    EXPECT_EQ(ward.text(QStringLiteral("DietRemarks")), remarks);
    EXPECT_EQ(ward.text(QStringLiteral("isDietCounseling")), QStringLiteral("1"));

    const db::Recordset log = db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Idnum = ?"),
                                      {QStringLiteral("2610439")});
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.text(QStringLiteral("Remarks")),
              QStringLiteral("OLDDIET:REGULAR DIET OLDREMARKS: NEWDIET:LOW SALT, LOW FAT DIET NEWREMARKS:") + remarks);
    EXPECT_EQ(log.text(QStringLiteral("UserID")), QStringLiteral("10457"));
    EXPECT_EQ(log.text(QStringLiteral("StationID")), QStringLiteral("4SW"));
}

TEST_F(DietOrderTest, SaveWithoutANewDietPostsTheDietOnFileAgain)
{
    // The renal patient, marked for counselling; this hospital does not
    // counsel, so the order goes without the mark and the patient keeps his.
    setting(QStringLiteral("NurseShowDietCounsel"), QStringLiteral("0"));
    frmFinal &workspace = workspaceOf(QStringLiteral("2610452"), QStringLiteral("00194478"), QStringLiteral("RENAL DIET"),
                                      QStringLiteral("D07"));
    const QString remarks = QStringLiteral("FLUIDS 1 L A DAY; FRUITS FROM THE DIETITIAN`S LIST ONLY");
    showDietOrder([this](frmPostDiet &diet) {
        EXPECT_TRUE(diet.cmdAddRemarks->isHidden());
        EXPECT_TRUE(diet.chkCounsel->isHidden());
        EXPECT_EQ(diet.txtDietCode->text(), QStringLiteral("D07"));
        script.answer(ui::vbOK);
        diet.Command1[0]->click();
    });

    EXPECT_EQ(script.messages(), QStringList{kSaved});
    db::Recordset order = orders(QStringLiteral("2610452"));
    ASSERT_EQ(order.recordCount(), 3);
    order.moveLast();
    EXPECT_EQ(order.text(QStringLiteral("DietID")), QStringLiteral("D07"));
    EXPECT_EQ(order.text(QStringLiteral("Remarks")), remarks);
    EXPECT_EQ(order.text(QStringLiteral("ExtraMeal")), QString());
    EXPECT_TRUE(order.field(QStringLiteral("isDietCounseling")).isNull());
    EXPECT_EQ(wardRow(QStringLiteral("2610452")).text(QStringLiteral("isDietCounseling")), QStringLiteral("1"));
    // Nothing stands between "NEWDIET:" and the blank before "NEWREMARKS:".
    EXPECT_EQ(stationLog(QStringLiteral("2610452")),
              QStringList{QStringLiteral("OLDDIET:RENAL DIET OLDREMARKS:") + remarks + QStringLiteral(" NEWDIET: NEWREMARKS:") +
                          remarks});
    // The diet on file stands, in the patient and the header.
    EXPECT_EQ(workspace.patient().Diet, QStringLiteral("RENAL DIET"));
    EXPECT_EQ(workspace.txtAdiet->text(), QStringLiteral("RENAL DIET"));
}

// Where the hospital counsels patients on their diet, the order writes the
// counselling mark back as the form read it. A read of the mark the
// database did not answer leaves the form not read whole: Save writes no
// unticked box over the stored mark, and says why.
TEST_F(DietOrderTest, ACounsellingMarkNotReadIsNeverWrittenOver)
{
    modStart::InstallErrorReporter();
    setting(QStringLiteral("NurseShowDietCounsel"), QStringLiteral("1"));
    workspaceOf(QStringLiteral("2610452"), QStringLiteral("00194478"), QStringLiteral("RENAL DIET"), QStringLiteral("D07"));
    const int ordersBefore = orders(QStringLiteral("2610452")).recordCount();
    {
        testsupport::FaultAtStatement planted(db.connection(), QStringLiteral("A.isDietCounseling"), db::FaultKind::LockTimeout);
        // The form shows, and its load tells the fault as it does.
        script.onModal(QStringLiteral("frmPostDiet"), [&](QDialog &form) {
            frmPostDiet &diet = dietOf(form);
            EXPECT_EQ(planted.met(), 1);
            // The mark comes with the diet's rows: she posts the diet as
            // the workspace showed it, the mark unticked.
            EXPECT_FALSE(diet.chkCounsel->isChecked());
            diet.txtDietCode->setText(QStringLiteral("D07"));
            script.answer(ui::vbOK);
            diet.Command1[0]->click();
            EXPECT_TRUE(ui::isLoaded<frmPostDiet>());
            const ui::LeaveGuard::Unasked unasked;
            diet.close();
        });
        script.answer(ui::vbOK);
        EXPECT_FALSE(frmPostDiet::ask(ui::form<frmFinal>().patient()).has_value());
    }
    const QStringList told = script.messages();
    ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
    EXPECT_TRUE(told[0].contains(QLatin1String("The database is busy"))) << told[0].toStdString();
    EXPECT_EQ(told[1], ui::notReadWholeText());
    EXPECT_EQ(orders(QStringLiteral("2610452")).recordCount(), ordersBefore);
    EXPECT_EQ(wardRow(QStringLiteral("2610452")).text(QStringLiteral("isDietCounseling")), QStringLiteral("1"));

    // Opened again with the database answering, the mark shows and the order posts.
    script.clearShown();
    showDietOrder([&](frmPostDiet &diet) {
        EXPECT_TRUE(diet.chkCounsel->isChecked());
        script.answer(ui::vbOK);
        diet.Command1[0]->click();
    });
    EXPECT_EQ(script.messages(), QStringList{kSaved});
    EXPECT_EQ(orders(QStringLiteral("2610452")).recordCount(), ordersBefore + 1);
    EXPECT_EQ(wardRow(QStringLiteral("2610452")).text(QStringLiteral("isDietCounseling")), QStringLiteral("1"));
}

// The diet on file not read as the order opens: the fault is told, the old
// diet shows the workspace's, and Save posts nothing over a diet she never
// saw (told why) until the order is opened again, when it posts.
TEST_F(DietOrderTest, ADietOnFileNotReadShutsTheSave)
{
    modStart::InstallErrorReporter();
    workspaceOf(QStringLiteral("2610452"), QStringLiteral("00194478"), QStringLiteral("RENAL DIET"), QStringLiteral("D07"));
    const int ordersBefore = orders(QStringLiteral("2610452")).recordCount();
    {
        testsupport::FaultAtStatement planted(db.connection(), QStringLiteral("A.DietID, A.DietRemarks"),
                                              db::FaultKind::LockTimeout);
        script.onModal(QStringLiteral("frmPostDiet"), [&](QDialog &form) {
            frmPostDiet &diet = dietOf(form);
            EXPECT_EQ(planted.met(), 1);
            EXPECT_EQ(diet.txtOldDiet->text(), QStringLiteral("RENAL DIET"));
            diet.txtDietCode->setText(QStringLiteral("D02"));
            script.answer(ui::vbOK);
            diet.Command1[0]->click();
            EXPECT_TRUE(ui::isLoaded<frmPostDiet>());
            const ui::LeaveGuard::Unasked unasked;
            diet.close();
        });
        script.answer(ui::vbOK);
        EXPECT_FALSE(frmPostDiet::ask(ui::form<frmFinal>().patient()).has_value());
    }
    const QStringList told = script.messages();
    ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
    EXPECT_TRUE(told[0].contains(QLatin1String("The database is busy"))) << told[0].toStdString();
    EXPECT_EQ(told[1], ui::notReadWholeText());
    EXPECT_EQ(orders(QStringLiteral("2610452")).recordCount(), ordersBefore);
    EXPECT_EQ(wardRow(QStringLiteral("2610452")).text(QStringLiteral("DietID")), QStringLiteral("D07"));
    EXPECT_EQ(stationLog(QStringLiteral("2610452")), QStringList());

    script.clearShown();
    showDietOrder([&](frmPostDiet &diet) {
        EXPECT_EQ(diet.txtDietCode->text(), QStringLiteral("D07"));
        script.answer(ui::vbOK);
        diet.Command1[0]->click();
    });
    EXPECT_EQ(script.messages(), QStringList{kSaved});
    EXPECT_EQ(orders(QStringLiteral("2610452")).recordCount(), ordersBefore + 1);
}

TEST_F(DietOrderTest, FailedOrAbandonedSaveWritesNothingAndKeepsTheEntries)
{
    // A failing save reaches the nurse through the program's error boundary.
    modStart::InstallErrorReporter();
    workspaceOf(QStringLiteral("2610439"), QStringLiteral("00334801"), QStringLiteral("REGULAR DIET"), QStringLiteral("D01"));
    db::registerStandInProcedure(
        kLogProcedure, [](db::StandInSession &, const QVariantList &) -> db::Recordset {
            throw db::DbError(QStringLiteral("The station log is full."));
        },
        4);

    showDietOrder([this](frmPostDiet &diet) {
        diet.txtRemarks->setPlainText(QStringLiteral("SMALL FREQUENT FEEDINGS"));
        diet.chkExtraMeal->setChecked(true);
        script.answer(ui::vbOK);
        diet.Command1[0]->click();
        EXPECT_TRUE(ui::isLoaded<frmPostDiet>());
        EXPECT_EQ(diet.txtRemarks->toPlainText(), QStringLiteral("SMALL FREQUENT FEEDINGS"));
        EXPECT_TRUE(diet.chkExtraMeal->isChecked());

        // An abandoned validation: no message, the form stays.
        validatingNurse.clear();
        diet.Command1[0]->click();
        EXPECT_TRUE(ui::isLoaded<frmPostDiet>());
        // Close asks before the entries go.
        script.answer(ui::vbYes);
        diet.Command1[1]->click();
    });

    EXPECT_EQ(validations, 2);
    EXPECT_EQ(script.messages(),
              (QStringList{QStringLiteral("The station log is full.\r\n\r\nPlease notify your IT department."),
                           QStringLiteral("You have unsaved entry.  Do you wish to exit?")}));
    EXPECT_EQ(orders(QStringLiteral("2610439")).recordCount(), 0);
    EXPECT_TRUE(wardRow(QStringLiteral("2610439")).field(QStringLiteral("DietRemarks")).isNull());
    EXPECT_EQ(stationLog(QStringLiteral("2610439")), QStringList());
    EXPECT_FALSE(ui::isLoaded<frmPostDiet>());
}

// Remarks or ticks typed and not posted go only when the nurse agrees,
// however she leaves; an untouched or just posted order leaves unasked.
TEST_F(DietOrderTest, EveryWayOutAsksOnceBeforeTheEntriesGo)
{
    workspaceOf(QStringLiteral("2610439"), QStringLiteral("00334801"), QStringLiteral("REGULAR DIET"), QStringLiteral("D01"));
    const testsupport::LeaveCase<frmPostDiet> order{
        .open = [&](const std::function<void(frmPostDiet &)> &step) { showDietOrder(step); },
        .type =
            [](frmPostDiet &diet) {
                diet.txtRemarks->setFocus();
                QTest::keyClicks(diet.txtRemarks, QStringLiteral("LOW SALT"));
                diet.chkExtraMeal->setChecked(true);
            },
        .typingKept = [](frmPostDiet &diet) { return diet.txtRemarks->toPlainText() == QLatin1String("LOW SALT"); },
        .question = QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
    };
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmPostDiet>(
        script, order,
        {testsupport::closeButton<frmPostDiet>([](frmPostDiet &diet) { return diet.Command1[1]; }),
         testsupport::escapeIn<frmPostDiet>([](frmPostDiet &diet) { return static_cast<QWidget *>(diet.txtRemarks); }),
         testsupport::windowX<frmPostDiet>()});
    EXPECT_EQ(orders(QStringLiteral("2610439")).recordCount(), 0);
}

// A diet chosen brings its own remarks: into an empty box (or over what
// was loaded) unasked; over remarks the nurse typed it asks, Enter and No
// keep them with the new diet (and the save posts them), Yes replaces them.
TEST_F(DietOrderTest, ADietChosenOverTypedRemarksAsksBeforeReplacingThem)
{
    workspaceOf(QStringLiteral("2610439"), QStringLiteral("00334801"), QStringLiteral("REGULAR DIET"), QStringLiteral("D01"));
    const QString question = QStringLiteral("The remarks typed will be replaced by the remarks of the diet chosen. "
                                            "Do you want to replace them?");
    const QString typed = QStringLiteral("SOFT FOOD ONLY");
    // The list of diets beginning with "LOW" answers with its top one.
    const auto listAnswers = [this](frmPostDiet &) {
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &form) {
            QTest::keyClick(static_cast<frmCodeSearch &>(form).txtSearch, Qt::Key_Return);
        });
    };
    const auto pickLow = [](frmPostDiet &diet) {
        diet.txtNewDiet->setText(QStringLiteral("LOW"));
        QTest::keyClick(diet.txtNewDiet, Qt::Key_Return);
    };
    const auto chooseLowSalt = [&](frmPostDiet &diet) {
        listAnswers(diet);
        pickLow(diet);
    };
    const testsupport::LeaveCase<frmPostDiet> order{
        .open =
            [&](const std::function<void(frmPostDiet &)> &step) {
                showDietOrder([&](frmPostDiet &diet) {
                    step(diet);
                    testsupport::closeUnasked(diet);
                });
            },
        .type =
            [typed](frmPostDiet &diet) {
                diet.txtRemarks->setFocus();
                QTest::keyClicks(diet.txtRemarks, typed);
            },
        .typingKept = [typed](frmPostDiet &diet) { return diet.txtRemarks->toPlainText() == typed; },
        .question = question,
    };
    testsupport::expectEveryStepAsksOverTypedWork<frmPostDiet>(
        script, order, {{"a diet chosen", pickLow, question, listAnswers}});

    // Untouched, the diet's own remarks fill the box; kept after No, the
    // typed remarks are posted with the new diet.
    script.clearShown();
    showDietOrder([&](frmPostDiet &diet) {
        chooseLowSalt(diet);
        EXPECT_EQ(diet.txtRemarks->toPlainText(), QStringLiteral("NO ADDED SALT; TRIM VISIBLE FAT"));
        diet.txtRemarks->setPlainText(typed);
        listAnswers(diet);
        script.answer(ui::vbNo);
        pickLow(diet);
        EXPECT_EQ(diet.txtDietCode->text(), QStringLiteral("D03")) << "the diet stays chosen";
        script.answer(ui::vbOK);
        diet.Command1[0]->click();
    });
    EXPECT_EQ(script.messages(), (QStringList{question, kSaved}));
    const db::Recordset posted = orders(QStringLiteral("2610439"));
    ASSERT_EQ(posted.recordCount(), 1);
    EXPECT_EQ(posted.text(QStringLiteral("DietID")), QStringLiteral("D03"));
    EXPECT_EQ(posted.text(QStringLiteral("Remarks")), typed);
}

TEST_F(DietOrderTest, AdmissionWithoutItsWardRowChoosesADietBeforeTheFirstSave)
{
    db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient2 WHERE IDNum = '2610439'"));
    frmFinal &workspace = workspaceOf(QStringLiteral("2610439"), QStringLiteral("00334801"), QString(), QString());
    showDietOrder([this](frmPostDiet &diet) {
        EXPECT_EQ(diet.txtDietCode->text(), QString());
        EXPECT_EQ(diet.txtRemarks->toPlainText(), QString());

        // Save opens the whole list of diets first, and saves nothing.
        script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &form) {
            auto &list = static_cast<frmCodeSearch &>(form);
            EXPECT_EQ(list.windowTitle(), QStringLiteral("Search Diet"));
            EXPECT_EQ(list.grdList->Rows() - 1, 8);
            const int soft = int(column(*list.grdList, 1).indexOf(QStringLiteral("SOFT DIET"))) + 1;
            ASSERT_GT(soft, 0);
            doubleClick(*list.grdList, soft, 1);
        });
        diet.Command1[0]->click();
        EXPECT_EQ(validations, 0);
        EXPECT_EQ(diet.txtNewDiet->text(), QStringLiteral("SOFT DIET"));

        script.answer(ui::vbOK);
        diet.Command1[0]->click();
    });
    EXPECT_EQ(orders(QStringLiteral("2610439")).recordCount(), 1);
    EXPECT_EQ(wardRow(QStringLiteral("2610439")).text(QStringLiteral("DietID")), QStringLiteral("D02"));
    EXPECT_EQ(workspace.txtAdiet->text(), QStringLiteral("SOFT DIET"));
}

struct LegendCase
{
    const char *client;
    bool mealTime2;
    bool timeWindows; // the legend with the time windows in brackets
    bool second;      // the second legend
};

TEST_F(DietOrderTest, MealTimeLegendFollowsTheHospitalAndTheSetting)
{
    workspaceOf(QStringLiteral("2610439"), QStringLiteral("00334801"), QStringLiteral("REGULAR DIET"), QStringLiteral("D01"));
    const LegendCase cases[] = {
        {"", false, false, false},
        {"MORVA", false, true, false},
        {"", true, false, true},
        {"MORVA", true, false, true},
    };
    for (const LegendCase &c : cases) {
        SCOPED_TRACE(std::string(c.client) + (c.mealTime2 ? " with the second legend" : ""));
        setting(QStringLiteral("NurseDietMealTime2"), c.mealTime2 ? QStringLiteral("1") : QStringLiteral("0"));
        modStart::ClientName = QLatin1String(c.client);
        frmPostDiet &diet = ui::form<frmPostDiet>();
        diet.load();
        EXPECT_EQ(!diet.lblLegend[0]->isHidden(), c.timeWindows || c.second);
        EXPECT_EQ(!diet.fraDefaultTime->isHidden() && !diet.lblLegend[1]->isHidden(), c.timeWindows);
        EXPECT_EQ(!diet.fraMealTime2->isHidden(), c.second);
        EXPECT_EQ(diet.lblLegend[1]->text(), QStringLiteral("Breakfast - 4 AM (2:01 - 3:59)"));
        EXPECT_EQ(diet.lblLegend[5]->text(), QStringLiteral("Lunch      - 9 AM"));
        ui::unload<frmPostDiet>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// The diet order posted while the database fails under it: each case opens
// the order as the side menu does; the order and its log line are stored
// once, or neither and the form stays open with the remarks typed.
TEST_F(DietOrderTest, EachFaultAtEachStatementIsToldAsItEndedAndPostedOnce)
{
    modStart::InstallErrorReporter();
    const QString idNum = QStringLiteral("2610439");
    workspaceOf(idNum, QStringLiteral("00334801"), QStringLiteral("REGULAR DIET"), QStringLiteral("D01"));
    const QString remarks = QStringLiteral("SMALL FREQUENT FEEDINGS");
    frmPostDiet *form = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Diet order");
    kind.inWindow = testsupport::opensEachTime<frmPostDiet>(
        script, form, [](frmPostDiet &diet) { diet.Patient = ui::form<frmFinal>().patient(); });
    const auto open = [&] { return form && ui::isLoaded<frmPostDiet>(); };
    kind.fill = [&] {
        if (open())
            form->txtRemarks->setPlainText(remarks);
    };
    kind.clickSave = [&] {
        if (open())
            form->Command1[0]->click();
    };
    kind.written = [&] { return orders(idNum).recordCount() + int(stationLog(idNum).size()); };
    kind.typingKept = [&] { return open() && form->txtRemarks->toPlainText() == remarks; };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}
