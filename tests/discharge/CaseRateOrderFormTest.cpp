// The case-rate discharge order as the nurse opens it for a patient handed
// over as a value: a new order's dates and ranges, a stored order and the
// buttons each status leaves open (through the frame both orders share),
// the doctors' time limit, a forwarded sheet closing the form, Null stored
// dates, a failing load, the layouts the settings choose, the operation
// option, the posted operations and the side buttons.

#include "discharge/DischargeFixture.h"
#include "support/FaultAtStatement.h"
#include "support/LeaveWays.h"
#include "support/StandInDatabase.h"

#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmHBPS.h"
#include "discharge/frmHBPSCaseRate.h"
#include "components/clscurrentuser.h"
#include "components/QuorbisClasses.h"
#include "discharge/frmPatientProblemMultiple.h"
#include "patient_list/frmReportViewer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"
#include "startup/modStartSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// Opens the discharge order on the fixture's database and looks at its controls while it is up. A
// test first arranges the modStart flags, the settings and the stored rows, because the form takes
// them in as it opens; openOrder then runs the test's check inside the modal form and puts the
// form away. storeNotice and postOperation write the notice and bill lines that the form loads,
// and script answers the message boxes from a queue filled beforehand. Client name and layout
// flags are shared by the whole program, so tests that change them set them back.
class CaseRateOrderFormTest : public DischargeTest
{
protected:
    // googletest builds a new fixture object for each test, so these flags are on again at the
    // start of every test, whatever an earlier one did to them.
    CaseRateOrderFormTest()
    {
        modStart::DOrderCaseRate = true;
        modStart::UseICDNurseDischarge = true;
        modStart::EnableSaveButtonDischargeOrder = true;
    }

    /// Opens the order for the fixture's patient, with no workspace;
    /// `inside` looks at it, then it closes.
    /// Who signed to open the order (where doctors have access to it).
    QString openedBy;

    // The form's handler is registered first, then thenAnswer runs, then the form is shown.
    // Answers queued in thenAnswer thus stand behind the form in the script, which suits boxes
    // that come up while the order is loading. showModal returns only after the form has closed,
    // so a test can compare the results right after this call.
    void openOrder(const std::function<void(frmHBPSCaseRate &)> &inside, const std::function<void()> &thenAnswer = {})
    {
        // An opening can find the form as the one before left it, so the patient and the signer
        // are set anew each time.
        frmHBPSCaseRate &order = ui::form<frmHBPSCaseRate>();
        order.setPatient(patient());
        order.setOpenedBy(openedBy);
        // Without this flag a form that never appeared would let a test pass with none of its
        // checks run.
        bool shown = false;
        script.onModal(QStringLiteral("frmHBPSCaseRate"), [&](QDialog &form) {
            // The form may close itself during the check, as it does for a forwarded sheet. The
            // guarded pointer turns null if the dialog is destroyed, where a plain reference would
            // dangle.
            const QPointer<QDialog> alive(&form);
            shown = true;
            inside(static_cast<frmHBPSCaseRate &>(form));
            putAway(alive);
        });
        if (thenAnswer)
            thenAnswer();
        ui::showModal(order);
        EXPECT_TRUE(shown);
    }

    void storeNotice(const QVariantMap &changes)
    {
        // The operation, the order, the notice and the billing limit fall on four different days,
        // the 9th, 10th, 11th and 13th, so a control that shows the wrong column is noticed.
        QVariantMap row{{"IDNum", kIdNum}, {"RecordStatus", "S"}, {"NoticeDate", "2026-12-11 16:20:00"},
                        {"OrderedDate", "2026-12-10 14:05:00"}, {"BillUpTo", "2026-12-13 00:00:00"},
                        {"OperationDate", "2026-12-09 07:45:00"}, {"Procedures", "LAPAROSCOPIC APPENDECTOMY"},
                        {"FinalDiagnosis", "ACUTE APPENDICITIS"}, {"Remarks", "FOR HOME MEDS"}};
        // An entry in changes replaces the default of the same name; an invalid QVariant stores a
        // Null.
        for (auto it = changes.begin(); it != changes.end(); ++it)
            row.insert(it.key(), it.value());
        // Tests store several notices in turn, so the previous one is deleted to leave a single
        // row for the admission.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kIdNum});
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"), row);
    }

    /// An operation posted to the fixture's admission by the operating room.
    void postOperation(const QString &refNum, const QString &item, int quantity, const QString &when)
    {
        // The amount follows the sign of the quantity: a quantity of -1 writes -18000, which is
        // how a test takes a posted operation back.
        db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                  QVariantMap{{"RefNum", refNum}, {"IDNum", kIdNum}, {"RevenueID", "OR"}, {"ItemID", item},
                              {"Quantity", quantity}, {"Amount", 18000.0 * quantity}, {"TransDate", when}});
    }
};

TEST_F(CaseRateOrderFormTest, ANewOrderShowsServerDatesAutoTimeAndNoOperation)
{
    openOrder([](frmHBPSCaseRate &order) {
        EXPECT_EQ(order.windowTitle(), QStringLiteral("Discharge Order"));
        EXPECT_EQ(order.IdNum(), kIdNum);
        EXPECT_TRUE(order.Command1[0]->isEnabled());
        EXPECT_TRUE(order.Command1[1]->isEnabled());
        // Nothing has been stored yet, so there is nothing to revoke.
        EXPECT_FALSE(order.cmdRevoke->isEnabled());
        EXPECT_TRUE(order.lblAuto->isVisible());
        EXPECT_EQ(order.lblAuto->text(), QStringLiteral(" Auto (Server Time)"));
        EXPECT_FALSE(order.dtpOrderTime->isVisible());
        for (ui::DatePicker *picker : {order.dtpOrder, order.dtpBill, order.dtpOperation}) {
            EXPECT_EQ(picker->Value().date(), QDate(2026, 12, 12)) << picker->objectName().toStdString();
            // At opening the earliest date is the server's own day. Only the two Validate calls
            // further down move it back to the admission on the 8th.
            EXPECT_EQ(picker->MinDate(), QDate(2026, 12, 12)) << picker->objectName().toStdString();
        }
        EXPECT_EQ(order.dtpOperation->MaxDate(), QDate(2026, 12, 12));
        EXPECT_EQ(order.dtpOrderTime->Value().time(), QTime(10, 0));
        EXPECT_TRUE(order.optWithOperation[1]->isChecked());
        EXPECT_FALSE(order.txtOperation->isEnabled());
        EXPECT_FALSE(order.dtpOperation->isEnabled());
        EXPECT_EQ(order.txtMedDiagnosis->toPlainText(), QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA"));
        EXPECT_TRUE(order.StatusBar1->Panel(4).isEmpty());
        EXPECT_TRUE(order.StatusBar1->Panel(6).isEmpty());
        EXPECT_EQ(order.StatusBar1->Panel(2), kNurse);
        EXPECT_TRUE(order.state.strNoticeStatus.isEmpty());
        EXPECT_TRUE(order.state.strCovidOnly.isEmpty());
        // A nurse's change of a date holds it to the admission and today.
        order.dtpOrder_Validate();
        order.dtpBill_Validate();
        EXPECT_EQ(order.dtpOrder->MinDate(), QDate(2026, 12, 8));
        EXPECT_EQ(order.dtpOrder->MaxDate(), QDate(2026, 12, 12));
        EXPECT_EQ(order.dtpBill->MinDate(), QDate(2026, 12, 8));
        // Billing may run past today, unlike the order date, whose latest day stays the 12th.
        EXPECT_GT(order.dtpBill->MaxDate(), QDate(2026, 12, 12));
        // The whole order fits the ward's 1366x768 screens.
        EXPECT_LE(order.sizeHint().width(), 1366);
        EXPECT_LE(order.sizeHint().height(), 740);
        // The wait is a little over one second, so the clock has ticked at least once. The text is
        // compared only up to 10:0, which leaves room for the seconds and minutes that a slow run
        // adds.
        QTest::qWait(1100);
        EXPECT_TRUE(order.lblServerDateTime->text().startsWith(QStringLiteral(" SERVER DATE/TIME: 12/12/2026 10:0")))
            << order.lblServerDateTime->text().toStdString();
    });
}

TEST_F(CaseRateOrderFormTest, EachStoredStatusOpensItsButtonsAndShowsTheStoredOrder)
{
    struct Case
    {
        QVariant status;
        QString hospital;
        bool save, send, revoke;
        bool noticeDateShown;
    };
    // The letters count exactly: F shuts Send, while a small f is treated like a letter the table
    // does not know and opens all three buttons, as a Null does. P shuts everything, except that
    // the hospital in the second P row keeps Save.
    const Case cases[] = {
        {"S", "", true, true, true, false},
        {"P", "", false, false, false, true},
        {"P", "JEQ", true, false, false, true},
        {"F", "", true, false, true, true},
        {"R", "", true, false, false, false},
        {"f", "", true, true, true, false},
        {QVariant(), "", true, true, true, false},
    };
    for (const Case &c : cases) {
        const std::string label = (c.status.isNull() ? QStringLiteral("null") : c.status.toString() + c.hospital).toStdString();
        // The hospital's name has to be in place before the form opens, since the exception for
        // Save depends on it.
        modStart::ClientName = c.hospital;
        storeNotice({{"RecordStatus", c.status}});
        openOrder([&](frmHBPSCaseRate &order) {
            EXPECT_EQ(order.Command1[0]->isEnabled(), c.save) << label;
            EXPECT_EQ(order.Command1[1]->isEnabled(), c.send) << label;
            EXPECT_EQ(order.cmdRevoke->isEnabled(), c.revoke) << label;
            EXPECT_EQ(order.StatusBar1->Panel(6), c.noticeDateShown ? QStringLiteral("12/11/2026 04:20:00 PM") : QString())
                << label;
            // A Null status is held as one blank, not as an empty string. An empty string is what
            // a new order has, so the two stay apart.
            EXPECT_EQ(order.state.strNoticeStatus, c.status.isNull() ? QStringLiteral(" ") : c.status.toString()) << label;
            EXPECT_TRUE(order.state.blnHasNotice) << label;
            // A stored order shows its own time in the picker, where a new one shows the label for
            // the server's time.
            EXPECT_TRUE(order.dtpOrderTime->isVisible()) << label;
            EXPECT_FALSE(order.lblAuto->isVisible()) << label;
            EXPECT_EQ(order.dtpOrder->Value().date(), QDate(2026, 12, 10)) << label;
            EXPECT_EQ(order.dtpOrderTime->Value().time(), QTime(14, 5)) << label;
            EXPECT_EQ(order.dtpBill->Value().date(), QDate(2026, 12, 13)) << label;
            EXPECT_TRUE(order.optWithOperation[0]->isChecked()) << label;
            EXPECT_TRUE(order.txtOperation->isEnabled()) << label;
            EXPECT_EQ(order.txtOperation->toPlainText(), QStringLiteral("LAPAROSCOPIC APPENDECTOMY")) << label;
            EXPECT_EQ(order.dtpOperation->Value().date(), QDate(2026, 12, 9)) << label;
            EXPECT_EQ(order.txtRemarks->toPlainText(), QStringLiteral("FOR HOME MEDS")) << label;
            EXPECT_EQ(order.txtMedDiagnosis->toPlainText(), QStringLiteral("ACUTE APPENDICITIS")) << label;
        });
    }
    modStart::ClientName.clear();
}

TEST(DischargeOrderFrameTest, BothOrdersWalkTheirOwnStatusTables)
{
    // The letters where the two orders differ: a saved order, a sent one,
    // a printed one, a letter in small case.
    struct Case
    {
        const char *status;
        dischargeOrder::ButtonLock plainSave, plainSend, plainRevoke;
        dischargeOrder::ButtonLock caseRateSave, caseRateSend, caseRateRevoke;
    };
    using L = dischargeOrder::ButtonLock;
    // Keep leaves a button as it is, so a saved plain order changes nothing and a sent case-rate
    // order leaves Save alone. The plain order treats f like F; the case-rate order tells them
    // apart and opens everything for f.
    const Case cases[] = {
        {"S", L::Keep, L::Keep, L::Keep, L::Enable, L::Enable, L::Enable},
        {"F", L::Disable, L::Disable, L::Enable, L::Keep, L::Disable, L::Enable},
        {"f", L::Disable, L::Disable, L::Enable, L::Enable, L::Enable, L::Enable},
        {"P", L::Disable, L::Disable, L::Disable, L::Disable, L::Disable, L::Disable},
        {"R", L::Enable, L::Disable, L::Disable, L::Enable, L::Disable, L::Disable},
        {"Y", L::Enable, L::Enable, L::Enable, L::Enable, L::Enable, L::Enable},
    };
    // Only ruleFor is asked, so both frames are built with an empty first argument and no form is
    // opened.
    const dischargeOrder::DischargeOrderFrame plain({}, frmHBPS::statusTable());
    const dischargeOrder::DischargeOrderFrame caseRate({}, frmHBPSCaseRate::statusTable());
    for (const Case &c : cases) {
        const dischargeOrder::StatusRule &p = plain.ruleFor(QLatin1String(c.status));
        const dischargeOrder::StatusRule &r = caseRate.ruleFor(QLatin1String(c.status));
        // The extra parentheses are needed: the preprocessor does not treat braces as grouping and
        // would split the tuple at its commas into several macro arguments.
        EXPECT_EQ((std::tuple{p.save, p.send, p.revoke}), (std::tuple{c.plainSave, c.plainSend, c.plainRevoke})) << c.status;
        EXPECT_EQ((std::tuple{r.save, r.send, r.revoke}), (std::tuple{c.caseRateSave, c.caseRateSend, c.caseRateRevoke}))
            << c.status;
    }
}

TEST_F(CaseRateOrderFormTest, ADoctorMayChangeASentOrderOnlyWithinTheTimeLimit)
{
    // Without this setting the order would not be opened to doctors, and the signer in openedBy
    // would make no difference to it.
    setting(QStringLiteral("HBPSDoctorAccess"), true);
    struct Case
    {
        const char *name;
        QString user;
        QString noticeDate;
        bool doctor, canEdit;
    };
    // The years 2099 and 2020 lie so far on either side of the server's 2026 that the result does
    // not hang on the length of the limit.
    const Case cases[] = {
        {"doctor within the limit", "20011", "2099-12-11 16:20:00", true, true},
        {"doctor after the limit", "20011", "2020-01-01 08:00:00", true, false},
        {"nurse", kNurse, "2099-12-11 16:20:00", false, false},
    };
    for (const Case &c : cases) {
        openedBy = c.user;
        storeNotice({{"RecordStatus", "F"}, {"NoticeDate", c.noticeDate}});
        openOrder([&](frmHBPSCaseRate &order) {
            EXPECT_EQ(order.state.blnDoctorUser, c.doctor) << c.name;
            EXPECT_EQ(order.state.blnDoctorCanEdit, c.canEdit) << c.name;
            // Enabled and visible are separate states. Within the limit the doctor's Send is
            // enabled although status F shuts it for the nurse, yet the button stays hidden from
            // him, as the next check shows.
            EXPECT_EQ(order.Command1[1]->isEnabled(), c.canEdit) << c.name;
            // A doctor saves; sending, revoking and the SMS stay the nurses'.
            EXPECT_EQ(order.Command1[1]->isVisible(), !c.doctor) << c.name;
            EXPECT_EQ(order.cmdRevoke->isVisible(), !c.doctor) << c.name;
            EXPECT_EQ(order.fraDcrInfo->isEnabled(), !c.doctor) << c.name;
            EXPECT_EQ(order.fraICDDiagnosis->isEnabled(), c.doctor) << c.name;
        });
    }
}

// A time limit the database did not answer is no limit "not passed": the
// sent order opens with Save and Send shut, told in the fault's words.
TEST_F(CaseRateOrderFormTest, ATimeLimitTheDatabaseDoesNotAnswerKeepsASentOrderShut)
{
    setting(QStringLiteral("HBPSDoctorAccess"), true);
    openedBy = QStringLiteral("20011");
    // A notice dated 2099 would be within the limit, so the shut buttons below can come only from
    // the unanswered question.
    storeNotice({{"RecordStatus", "F"}, {"NoticeDate", "2099-12-11 16:20:00"}});
    // Held in an optional so that the fault can be lifted in the middle of the test, while the
    // form is still open.
    std::optional<testsupport::FaultAtStatement> fault;
    // The text picks out the statement that compares the notice date with the limit; the form's
    // other statements run as usual.
    fault.emplace(db.connection(), QStringLiteral("julianday(n.\"NoticeDate\")"), db::FaultKind::LockTimeout);
    openOrder(
        [&](frmHBPSCaseRate &order) {
        // One meeting shows that the limit was really asked for, and that it was not asked again
        // after the lock timeout.
        EXPECT_EQ(fault->met(), 1);
        fault.reset();
        // The fault in its words, then the order's: it was not read whole.
        ASSERT_EQ(script.messages().size(), 2) << script.messages().join(u'|').toStdString();
        EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("The database is busy"))) << script.messages()[0].toStdString();
        EXPECT_EQ(script.messages()[1], ui::notReadWholeText());
        EXPECT_FALSE(order.state.blnDoctorCanEdit);
        EXPECT_FALSE(order.Command1[0]->isEnabled());
        EXPECT_FALSE(order.Command1[1]->isEnabled());
        },
        [&] { script.answer(ui::vbOK).answer(ui::vbOK); });
    // Opening the order under the fault must not touch the stored notice, so its status is still
    // F.
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseDischargeNotice"), "IDNum = ?", {kIdNum}).text("RecordStatus"), QStringLiteral("F"));
}

TEST_F(CaseRateOrderFormTest, AClockThatStopsAnsweringIsReportedOnceNotEverySecond)
{
    QLabel label;
    ui::WindowWork work(&label);
    dischargeOrder::DischargeOrderFrame frame({}, frmHBPSCaseRate::statusTable());
    // The clock's answer is the order's own: the program's ServerDate stays
    // as the nurse's clicks last read it, and the order's limits take the
    // later of the two.
    const QDateTime readEarlier(QDate(2026, 12, 11), QTime(23, 59));
    // Set to the evening before the server's date, so that the two clocks differ: the tick must
    // leave this value alone, and serverNow() must answer with the later one, the 12th.
    modStart::ServerDate = readEarlier;
    frame.tickServerClock(work, &label);
    EXPECT_TRUE(label.text().startsWith(QStringLiteral(" SERVER DATE/TIME: 12/12/2026 10:0")));
    EXPECT_EQ(modStart::ServerDate, readEarlier);
    EXPECT_EQ(frame.serverNow().date(), QDate(2026, 12, 12));
    const QString lastRead = label.text();
    {
        // The server goes away for three ticks.
        testsupport::StandInDatabase gone;
        gone.connection().close();
        // One answer is queued for three failing ticks, as only the first of them may bring up a
        // box.
        script.answer(ui::vbOK);
        for (int tick = 0; tick < 3; ++tick)
            frame.tickServerClock(work, &label);
        EXPECT_EQ(script.shown().size(), 1);
        // A failed tick leaves the last time that was read on the label instead of clearing it.
        EXPECT_EQ(label.text(), lastRead);
    }
    // Back again: the clock shows, and a later failure is told again.
    frame.tickServerClock(work, &label);
    // A tick that succeeds shows no box, so the count stays at one.
    EXPECT_EQ(script.shown().size(), 1);
}

TEST_F(CaseRateOrderFormTest, AForwardedProcessingSheetClosesTheOrderAfterItsMessage)
{
    storeNotice({{"RecordStatus", "Y"}});
    bool closedByItself = false;
    openOrder([&](frmHBPSCaseRate &order) {
        // The stored dates are already in place when the form comes up; the status closes it only
        // afterwards.
        EXPECT_EQ(order.dtpOrder->Value().date(), QDate(2026, 12, 10));
        QPointer<frmHBPSCaseRate> watched(&order);
        // The wait keeps events running for up to three seconds and ends early once the form is
        // hidden or destroyed, which is why both are tested.
        closedByItself = QTest::qWaitFor([&] { return !watched || !watched->isVisible(); }, 3000);
    }, [this] { script.answer(ui::vbOK); });
    EXPECT_TRUE(closedByItself);
    // The first entry is the order form and the second the message, as forms and boxes are counted
    // in one list.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].text, QStringLiteral("The patient`s processing sheet has been forwarded to Billing."));
    EXPECT_EQ(script.shown()[1].icon, ui::vbInformation);
}

TEST_F(CaseRateOrderFormTest, NullStoredDatesShowEmptyAndTheOrderStaysUsable)
{
    // OperationDate keeps its default, which shows below that a blank date affects only its own
    // control.
    storeNotice({{"RecordStatus", "F"}, {"BillUpTo", QVariant()}, {"OrderedDate", QVariant()}, {"NoticeDate", QVariant()}});
    openOrder([](frmHBPSCaseRate &order) {
        EXPECT_TRUE(order.dtpBill->isBlank());
        EXPECT_TRUE(order.dtpBill->text().isEmpty());
        EXPECT_TRUE(order.dtpOrder->text().isEmpty());
        // The order's date and time come from the one column OrderedDate, so a single Null empties
        // both pickers.
        EXPECT_TRUE(order.dtpOrderTime->text().isEmpty());
        EXPECT_TRUE(order.StatusBar1->Panel(6).isEmpty());
        EXPECT_EQ(order.dtpOperation->Value().date(), QDate(2026, 12, 9));
        // A date the nurse picks shows again.
        order.dtpBill->setValue(QDate(2026, 12, 12));
        EXPECT_FALSE(order.dtpBill->isBlank());
        EXPECT_EQ(order.dtpBill->text(), QStringLiteral("12/12/2026"));
    });
    // Nothing went wrong: no box beyond the order itself.
    EXPECT_EQ(script.shown().size(), 1);
}

TEST_F(CaseRateOrderFormTest, AFailingLoadIsReportedOnceAndLeavesTheOrderShut)
{
    // With the table gone, the form's own read of the notice fails while the rest of the database
    // still works.
    db.exec(QStringLiteral("DROP TABLE STATION..tbNurseDischargeNotice"));
    openOrder([](frmHBPSCaseRate &order) {
        EXPECT_TRUE(order.isVisible());
        EXPECT_FALSE(order.Command1[0]->isEnabled());
        EXPECT_FALSE(order.Command1[1]->isEnabled());
        EXPECT_FALSE(order.cmdRevoke->isEnabled());
        // The clock still ticks; Close still closes.
        EXPECT_TRUE(order.Command1[2]->isEnabled());
    }, [this] { script.answer(ui::vbOK).answer(ui::vbOK); });
    // The fault once, then the order's own words for its shut Save.
    ASSERT_EQ(script.shown().size(), 3);
    EXPECT_TRUE(script.shown()[1].text.contains(QStringLiteral("Please notify your IT department.")))
        << script.shown()[1].text.toStdString();
    EXPECT_EQ(script.shown()[2].text, ui::notReadWholeText());
}

TEST_F(CaseRateOrderFormTest, TheSettingsChooseTheLayout)
{
    struct Case
    {
        const char *name;
        // arrange runs before the form opens, because the layout is chosen at opening; check then
        // looks at the open form.
        std::function<void()> arrange;
        std::function<void(frmHBPSCaseRate &)> check;
    };
    const Case cases[] = {
        {"case-rate layout",
         [] { modStart::ShowDischargeInstructions = false; },
         [](frmHBPSCaseRate &order) {
             EXPECT_TRUE(order.flxCaseRate1Dr->isVisible());
             EXPECT_TRUE(order.lblNote->isVisible());
             EXPECT_FALSE(order.lblWOperation->isVisible());
             EXPECT_FALSE(order.fraOldPF->isVisible());
             EXPECT_EQ(order.Label13[0]->text(), QStringLiteral("Other Doctors:"));
             // No first case rate is tagged on a new order.
             EXPECT_EQ(order.lblCase1->text(), QStringLiteral("Attending Doctor:"));
             EXPECT_EQ(order.mshflxICD->TextMatrix(0, 3), QStringLiteral("Description/Diagnosis"));
             EXPECT_EQ(order.mshflxICD->ColWidth(5), 4000);
             // The posted operations start as one blank line.
             EXPECT_EQ(order.postedOperations(), std::vector<dischargeOrder::PostedOperation>(1));
             EXPECT_TRUE(order.fraCheckList->isVisible());
             EXPECT_FALSE(order.fraCovid->isVisible());
             EXPECT_FALSE(order.cmdSMSDoctor->isVisible());
             EXPECT_FALSE(order.btnDischargeMedication->isVisible());
             // Search buttons beside the nine empty rows, the tenth waiting.
             ASSERT_EQ(order.cmdICDSearch.size(), 10u);
             EXPECT_TRUE(order.cmdICDSearch[0]->isVisible());
             EXPECT_TRUE(order.cmdICDSearch[1]->isVisible());
             EXPECT_FALSE(order.cmdICDSearch[9]->isVisible());
         }},
        {"plain layout",
         [this] { setting(QStringLiteral("HideCaseRateOptions"), true); },
         [](frmHBPSCaseRate &order) {
             EXPECT_FALSE(order.flxCaseRate1Dr->isVisible());
             EXPECT_FALSE(order.lblcase2->isVisible());
             EXPECT_FALSE(order.lblNote->isVisible());
             EXPECT_FALSE(order.Label5->isVisible());
             EXPECT_TRUE(order.fraOperationZORV->isVisible());
             EXPECT_TRUE(order.lblWOperation->isVisible());
             EXPECT_EQ(order.Label13[0]->text(), QStringLiteral("Doctors"));
         }},
        {"description layout",
         [this] { setting(QStringLiteral("RVSDescription"), true); },
         [](frmHBPSCaseRate &order) {
             // A width of 0 hides a column. This layout gives the room to the two description
             // columns, 5750 each.
             EXPECT_EQ(order.mshflxICD->ColWidth(2), 0);
             EXPECT_EQ(order.mshflxICD->ColWidth(3), 5750);
             EXPECT_EQ(order.mshflxICD->ColWidth(4), 5750);
             EXPECT_EQ(order.mshflxICD->ColWidth(6), 0);
         }},
        {"description layout with RVS search at ZORV",
         [this] {
             modStart::ClientName = QStringLiteral("ZORV");
             setting(QStringLiteral("HBPSSearchRVS"), true);
         },
         [](frmHBPSCaseRate &order) {
             // RVSDescription is off again after the case before, so this layout comes from the
             // hospital's name and the search setting. Column 2, hidden there, now has a width.
             EXPECT_EQ(order.mshflxICD->ColWidth(2), 1000);
             EXPECT_EQ(order.mshflxICD->TextMatrix(0, 3), QStringLiteral("ICD Description"));
             EXPECT_EQ(order.mshflxICD->TextMatrix(0, 4), QStringLiteral("RVS Description"));
         }},
        {"no checklist, Covid frame, SMS, several doctors, instructions",
         [this] {
             setting(QStringLiteral("HideBillingCheckList"), true);
             setting(QStringLiteral("ShowPatientProblemMenu"), true);
             setting(QStringLiteral("NurseSMSDischargeOrder"), true);
             modStart::MultipleDxNurseCaseRate = true;
             modStart::ShowDischargeInstructions = true;
         },
         [](frmHBPSCaseRate &order) {
             EXPECT_FALSE(order.fraCheckList->isVisible());
             EXPECT_TRUE(order.fraCovid->isVisible());
             EXPECT_TRUE(order.optCovid[1]->isChecked());
             EXPECT_TRUE(order.cmdSMSDoctor->isVisible());
             EXPECT_TRUE(order.btnDischargeMedication->isVisible());
             // The first list's caption follows the tags once the diagnoses load.
             EXPECT_EQ(order.lblcase2->text(), QStringLiteral("Case Rate 2 Doctors:"));
             EXPECT_EQ(order.lblCase1->text(), QStringLiteral("Attending Doctor:"));
             // A new order starts with the second option ticked and an empty strCovidOnly; the
             // click is what writes the 1.
             order.optCovid[0]->click();
             EXPECT_EQ(order.state.strCovidOnly, QStringLiteral("1"));
         }},
        {"no Save button",
         [] { modStart::EnableSaveButtonDischargeOrder = false; },
         [](frmHBPSCaseRate &order) { EXPECT_FALSE(order.Command1[0]->isVisible()); }},
    };
    for (const Case &c : cases) {
        // The checks sit in functions that do not know the case, so the trace adds its name to
        // their failures.
        SCOPED_TRACE(c.name);
        c.arrange();
        openOrder(c.check);
        // Each case is to start from the plain defaults. A setting left on, such as
        // HideCaseRateOptions, would change the layout of all the cases after it.
        for (const char *key : {"HideCaseRateOptions", "RVSDescription", "HBPSSearchRVS", "HideBillingCheckList",
                                "ShowPatientProblemMenu", "NurseSMSDischargeOrder"})
            setting(QLatin1String(key), false);
        modStart::ClientName.clear();
        modStart::MultipleDxNurseCaseRate = false;
        modStart::ShowDischargeInstructions = false;
        modStart::EnableSaveButtonDischargeOrder = true;
    }
}

TEST_F(CaseRateOrderFormTest, TheOperationOptionAndThePostedOperations)
{
    // The appendectomy stays posted; the cholecystectomy was revoked.
    postOperation(QStringLiteral("OR0009001"), QStringLiteral("OR001"), 1, QStringLiteral("2026-12-09 07:45:00"));
    postOperation(QStringLiteral("OR0009002"), QStringLiteral("OR002"), 1, QStringLiteral("2026-12-09 09:00:00"));
    // The quantities of OR002 add up to 1 - 1 = 0, so it drops out of the posted operations and
    // only OR001 remains.
    postOperation(QStringLiteral("CM0009003"), QStringLiteral("OR002"), -1, QStringLiteral("2026-12-09 11:00:00"));
    storeNotice({{"Procedures", "none"}});
    openOrder([](frmHBPSCaseRate &order) {
        // "none" stored with a date: "No", NONE ticked, the fields loaded.
        EXPECT_TRUE(order.optWithOperation[1]->isChecked());
        // The word is recognised in small letters too, and the text box still shows it as it was
        // stored.
        EXPECT_TRUE(order.chkNoOperation->isChecked());
        EXPECT_FALSE(order.txtOperation->isEnabled());
        EXPECT_EQ(order.txtOperation->toPlainText(), QStringLiteral("none"));
        EXPECT_EQ(order.dtpOperation->Value().date(), QDate(2026, 12, 9));

        ASSERT_EQ(order.postedOperations().size(), 1u);
        const dischargeOrder::PostedOperation &posted = order.postedOperations().front();
        EXPECT_EQ(posted.rvs, QStringLiteral("44950"));
        EXPECT_EQ(posted.description, QStringLiteral("APPENDECTOMY"));
        // The fees are those of package CR44950 as first case rate: 24000 less the professional
        // fee of 7200 leaves 16800.
        EXPECT_EQ(posted.hospitalFee, QStringLiteral("16800"));
        EXPECT_EQ(posted.professionalFee, QStringLiteral("7200"));
        EXPECT_TRUE(order.IsPostedProcedure(QStringLiteral("44950")));
        EXPECT_FALSE(order.IsPostedProcedure(QStringLiteral("47562")));

        // "Yes" brings the recorded operation; "No" empties it.
        order.optWithOperation[0]->click();
        EXPECT_TRUE(order.txtOperation->isEnabled());
        EXPECT_EQ(order.txtOperation->toPlainText(), QStringLiteral("APPENDECTOMY"));
        EXPECT_EQ(order.dtpOperation->MinDate(), QDate(2026, 12, 8));
        // The recorded operation was not edited after Yes brought it in, so No clears it without a
        // question; the last test of these covers typed text.
        order.optWithOperation[1]->click();
        EXPECT_FALSE(order.txtOperation->isEnabled());
        EXPECT_TRUE(order.txtOperation->toPlainText().isEmpty());

        // The apostrophe never reaches a box.
        order.txtRemarks->clear();
        // The keys are sent as key events to the box in focus, since the apostrophe is dropped
        // while typing. Setting the text directly would not exercise that.
        order.txtRemarks->setFocus();
        QTest::keyClicks(order.txtRemarks, QStringLiteral("O'NEIL"));
        EXPECT_EQ(order.txtRemarks->toPlainText(), QStringLiteral("ONEIL"));
    });

    // A stored operation without procedures counts as one.
    storeNotice({{"Procedures", QVariant()}});
    openOrder([](frmHBPSCaseRate &order) {
        EXPECT_TRUE(order.optWithOperation[0]->isChecked());
        EXPECT_TRUE(order.txtOperation->toPlainText().isEmpty());
        EXPECT_TRUE(order.IsPostedProcedure(QStringLiteral("44950")));
    });

    // A stored "Yes" holds the operation date between the admission and the
    // server's date, as the nurse's choice of "Yes" does, and keeps the
    // stored procedure and date; the opening before left "Yes" selected.
    storeNotice({});
    // The text is the notice's own procedure, although the posted appendectomy is still there:
    // loading a stored Yes must not overwrite it as a click on Yes would.
    openOrder([](frmHBPSCaseRate &order) {
        EXPECT_TRUE(order.optWithOperation[0]->isChecked());
        EXPECT_TRUE(order.dtpOperation->isEnabled());
        EXPECT_EQ(order.txtOperation->toPlainText(), QStringLiteral("LAPAROSCOPIC APPENDECTOMY"));
        EXPECT_EQ(order.dtpOperation->Value().date(), QDate(2026, 12, 9));
        EXPECT_EQ(order.dtpOperation->MinDate(), QDate(2026, 12, 8));
        EXPECT_EQ(order.dtpOperation->MaxDate(), QDate(2026, 12, 12));
    });

    // Without posted operations the list keeps its empty row, where an
    // empty code is found.
    db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = ?"), {kIdNum});
    openOrder([](frmHBPSCaseRate &order) {
        EXPECT_EQ(order.postedOperations().size(), 1u);
        // The blank row has an empty code, so an empty code counts as posted. A caller that means
        // a real operation has to rule out the empty code itself.
        EXPECT_TRUE(order.IsPostedProcedure(QString()));
        EXPECT_FALSE(order.IsPostedProcedure(QStringLiteral("44950")));
    });
}

TEST_F(CaseRateOrderFormTest, TheSideButtonsOpenTheSheetProblemsAndCommonDiagnoses)
{
    modStart::ShowDischargeInstructions = true;
    modStart::ClientName = QStringLiteral("PELNO");
    setting(QStringLiteral("NewDischargeMedicationV3"), true);
    // Collected outside the form and compared after it has closed. The list would also show a
    // second opening, which a plain flag would hide.
    QStringList opened;
    QString problemFor, reportCaption;
    openOrder([&](frmHBPSCaseRate &order) {
        // The case-rate order has no PELNO sheet of its own.
        script.onModal(QStringLiteral("frmDCRInstructionMedicationSheetV3"), [&](QDialog &form) {
            opened << "V3";
            // The sheet works on the order's admission.
            const auto *sheet = dynamic_cast<frmDCRInstructionMedicationSheetBase *>(&form);
            ASSERT_NE(sheet, nullptr);
            EXPECT_TRUE(sheet->FromDischargeOrder());
            EXPECT_EQ(sheet->patient().IdNum, kIdNum);
        });
        order.btnDischargeMedication->click();
        // Registered just before the click, because the click returns only when the window it
        // opens has closed again.
        script.onModal(QStringLiteral("frmPatientProblemMultiple"), [&](QDialog &form) {
            auto &problems = static_cast<frmPatientProblemMultiple &>(form);
            problemFor = problems.Text1[1]->text() + QLatin1Char('|') + problems.Text1[0]->text();
        });
        order.cmdAddPP->click();
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { reportCaption = viewer.windowTitle(); });
        order.cmdCommon->click();
    });
    EXPECT_EQ(opened, QStringList{QStringLiteral("V3")});
    EXPECT_EQ(problemFor, kIdNum + QStringLiteral("|REYES, ANA CRUZ"));
    EXPECT_EQ(reportCaption, QStringLiteral("Most Common ICD10's per Sub-specialty"));
    modStart::ClientName.clear();
    modStart::ShowDischargeInstructions = false;
}

TEST_F(CaseRateOrderFormTest, WithTheSuitesProblemScreenAddPatientProblemOpensTheListForThePatient)
{
    // The suite's screen is the program's own list (as the program wires it
    // at start), given the patient by numbers only: the name comes from the
    // patient's record.
    setting(QStringLiteral("UseDLLForPP"), true);
    QString problemFor;
    openOrder([&](frmHBPSCaseRate &order) {
        script.onModal(QStringLiteral("frmPatientProblemMultiple"), [&](QDialog &form) {
            auto &problems = static_cast<frmPatientProblemMultiple &>(form);
            problemFor = problems.Text1[1]->text() + QLatin1Char('|') + problems.Text1[0]->text();
        });
        order.cmdAddPP->click();
    });
    EXPECT_EQ(problemFor, kIdNum + QStringLiteral("|REYES, ANA CRUZ"));
    // Only the first two calls are compared, and their order matters: the patient has to be set
    // before the problems are opened.
    EXPECT_EQ(modStart::CurrentUser->QuorbisClasses().calls().mid(0, 2),
              (QStringList{QStringLiteral("SetPatient ") + kHospNum + QLatin1Char(' ') + kIdNum,
                           QStringLiteral("PatientProblems")}));
    // Turned off again once the recorded calls have been compared.
    setting(QStringLiteral("UseDLLForPP"), false);
}

} // namespace

namespace {

// "No" over an operation the nurse typed after "Yes" brought the recorded
// one: asked first, Enter or No keeping "Yes" and her text, Yes clearing it.
TEST_F(CaseRateOrderFormTest, NoOverATypedOperationAsksBeforeItIsCleared)
{
    // The posted operation is what a click on Yes brings into the box; without it there would be
    // no recorded text to type after.
    postOperation(QStringLiteral("OR0009001"), QStringLiteral("OR001"), 1, QStringLiteral("2026-12-09 07:45:00"));
    const QString question = QStringLiteral("The operation procedure typed will be cleared. Do you want to clear it?");
    openOrder([&](frmHBPSCaseRate &order) {
        order.optWithOperation[0]->click();
        ASSERT_EQ(order.txtOperation->toPlainText(), QStringLiteral("APPENDECTOMY"));
        order.txtOperation->setFocus();
        // The cursor goes to the end first, so the typed words follow the recorded operation and
        // do not land in front of it.
        order.txtOperation->moveCursor(QTextCursor::End);
        QTest::keyClicks(order.txtOperation, QStringLiteral(" WITH DRAIN"));
        // The box's actual text is kept and compared later, so the test does not depend on how the
        // box shapes what is typed.
        const QString typed = order.txtOperation->toPlainText();
        ASSERT_NE(typed, QStringLiteral("APPENDECTOMY"));
        // Return presses whatever button is the default, so this step fails if the default were
        // ever moved to the answer that clears the text.
        script.pressOnBox(Qt::Key_Return);
        order.optWithOperation[1]->click();
        EXPECT_EQ(order.txtOperation->toPlainText(), typed);
        // By the time the question appears the click has already moved the choice to No, so
        // keeping the text also has to put Yes back.
        EXPECT_TRUE(order.optWithOperation[0]->isChecked());
        EXPECT_TRUE(order.txtOperation->isEnabled());
        // The text still counts as typed after the first refusal, so the second click asks again
        // and needs an answer of its own.
        script.answer(ui::vbYes);
        order.optWithOperation[1]->click();
        EXPECT_TRUE(order.txtOperation->toPlainText().isEmpty());
        EXPECT_FALSE(order.txtOperation->isEnabled());
        // Two questions for two clicks on No: neither click cleared the text or kept it without
        // asking.
        EXPECT_EQ(testsupport::keepingQuestionsAsked(script, question), 2);
    });
}

} // namespace
