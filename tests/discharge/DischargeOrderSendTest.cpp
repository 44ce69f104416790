// Saving, sending and revoking the discharge order: the send's checks in
// their order (each refusal writes nothing), one send with every row it
// writes, a send failing part-way writes nothing, a save read back, the
// revoke, and "No Medical Fees" that stays with its own order.

#include "discharge/DischargeFixture.h"
#include "support/LeaveWays.h"
#include "support/StoredText.h"
#include "support/ReportFixture.h"

#include "components/QuorbisClasses.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmHBPS.h"
#include "discharge/frmListOfCharges.h"
#include "discharge/frmPatientProblem.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// Works the order form through its Save, Send, Revoke and "No Medical Fees" controls and then
// reads the tables to see what was really stored. A test arranges rows and switches, opens the
// form with withOrder, fills the widgets, queues the answers and the signature, and clicks. The
// queueing has to come first, because a click runs through its boxes, signature and writes before
// it returns. A full send goes through the checks, the send question, the signature, the writes
// and then the slip. Switches in modStart are shared by the whole program, so tests set the ones
// they depend on.
const QString kSendQuestion =
    QStringLiteral("Are you sure you want to Send Final Discharge Order to the Billing department?");

// Results are read back from the tables and not from the form, so a form that displays something
// it failed to store is caught.
class DischargeOrderSendTest : public DischargeTest
{
protected:
    /// Opens the order; `inside` works it while it is shown.
    void withOrder(const std::function<void(frmHBPS &)> &inside)
    {
        frmHBPS &order = ui::form<frmHBPS>();
        order.setPatient(patient());
        script.onModal(QStringLiteral("frmHBPS"), [&](QDialog &form) {
            // A completed send or save unloads the form while `inside` is still running, so the
            // pointer handed to putAway may be null by then.
            const QPointer<QDialog> alive(&form);
            inside(static_cast<frmHBPS &>(form));
            putAway(alive);
        });
        ui::showModal(order);
    }

    // Queries anew on each call, so it gives the state at that moment. Keep the Recordset if
    // several fields must come from one read.
    db::Recordset notice() { return db.rows(QStringLiteral("STATION..tbNurseDischargeNotice"), "IDNum = ?", {kIdNum}); }
    int storedItems() { return db.count(QStringLiteral("STATION..tbNurse_BillingCheckList"), "IDNum = ?", {kIdNum}); }

    // Lists forms and boxes together in the order shown, a form as "form " and its name. The order
    // form itself comes first, so the first box is entry 1.
    QStringList messages() const
    {
        QStringList texts;
        for (const ui::ShownDialog &shown : script.shown())
            texts << (shown.kind == ui::DialogKind::Modal ? QStringLiteral("form ") + shown.formName : shown.text);
        return texts;
    }

    // Makes one kind of statement on one table fail with a known text. The trigger works per row,
    // so an UPDATE or DELETE that matches no row does not fail: the caller has to store a row for
    // it first. The trigger's name is built from both arguments, and the caller uses it to drop
    // the trigger again.
    void fail(const QString &table, const QString &event)
    {
        db.connection().runNative(QStringLiteral("CREATE TRIGGER \"fail_%1_%2\" BEFORE %2 ON \"%1\" "
                                                 "BEGIN SELECT RAISE(ABORT, 'the disk is full'); END")
                                      .arg(table, event));
    }
};

TEST_F(DischargeOrderSendTest, TheSendsChecksRefuseInTheirOrderAndWriteNothing)
{
    // One check of the send: `arrange` brings about the state it refuses, and the rest is the box
    // expected. An empty message means that the order shows no box of its own.
    struct Refusal
    {
        const char *name;
        std::function<void()> arrange;
        QString message;
        int icon;
    };
    // The list stands in the order in which the send makes its checks, and the loop below depends
    // on that. A new check has to be entered at its place in the sequence, not at the end.
    const QList<Refusal> refusals{
        {"oxygen tank open",
         [this] {
             setting(QStringLiteral("NurseAllowOpenCloseTank"), true);
             db.insert(QStringLiteral("STATION..tbOpenCloseTank"),
                       QVariantMap{{"IDNum", kIdNum}, {"RefNum", "OX0001"}, {"Status", 1}});
         },
         QStringLiteral("You can't send discharge order right now.\r\n\r\n Please turn-off oxygen tanks first."), ui::vbCritical},
        {"pending request",
         [this] {
             // The empty RecordStatus is what makes this request pending. The medicine row further
             // down has status "X" and must not set off this check, or its own message would never
             // be reached.
             db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                       QVariantMap{{"RequestNum", "LB26129001"}, {"IDNum", kIdNum}, {"RevenueID", "LB"}, {"ItemID", "L001"},
                                   {"RequestDate", "2026-12-12 08:00:00"}, {"RecordStatus", ""}});
         },
         QStringLiteral("You can't send discharge order at this time. There are still pending requests.\r\n"
                        "Please cancel pending requests first or notify concerned cost centers to process requests for "
                        "this patient."),
         ui::vbInformation},
        {"unpaid assessment",
         [this] {
             setting(QStringLiteral("ChkUnpaidAssessDOrder"), true);
             db.insert(QStringLiteral("BILLING..tbCashAssessment"),
                       QVariantMap{{"RefNum", "CA0001"}, {"IDNum", kIdNum}, {"RevenueID", "NS"}, {"Amount", 500.0}});
         },
         QStringLiteral("You can't send discharge order at this time. There are still unpaid assessments."), ui::vbInformation},
        {"discharge instructions incomplete",
         [this] {
             // An UPDATE, so it needs the settings row to exist already.
             db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET RequireDcrInstructionsBeforeClearance = 1"));
             // Instructions are filled in and medications are NULL: a half-completed sheet still
             // counts as incomplete.
             db.insert(QStringLiteral("STATION..tbNurseDischargeInstructions"),
                       QVariantMap{{"IDNum", kIdNum}, {"Instructions", "REST"}, {"Medications", QVariant()}});
         },
         QStringLiteral("Please complete discharge instructions for the patient before sending discharge order."),
         ui::vbInformation},
        {"final diagnosis blank",
         [this] {
             modStart::isClearFinalDiag = true;
             // Three blanks instead of an empty text, so the check has to trim before it decides.
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = '   ' WHERE IDNum = ?"), {kIdNum});
         },
         QStringLiteral("Please enter Final Diagnosis."), ui::vbCritical},
        {"medical fees blank", [] { modStart::RequireNurseMedicalFee = true; }, QStringLiteral("Please enter Medical Fees."),
         ui::vbCritical},
        {"medicine not given",
         [this] {
             modStart::ValidateUnusedMedClearance = true;
             // Six units were requested and nothing records that one was given.
             db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                       QVariantMap{{"RequestNum", "PH26129002"}, {"IDNum", kIdNum}, {"RevenueID", "PH"}, {"ItemID", "PH-PARA5"},
                                   {"Quantity", 6}, {"RequestDate", "2026-12-09 08:00:00"}, {"RecordStatus", "X"}});
         },
         QStringLiteral("There are medicines that are not yet administered for this patient. Please check list of medicines."),
         ui::vbInformation},
        {"claim form 4 requirements unmet",
         [this] {
             setting(QStringLiteral("DcrOrderValidateCF4"), true);
             setting(QStringLiteral("NurseShowCF4"), true);
             // No message is expected for this one. The check is recognised by the call counter,
             // which must rise by one, and by the admission number left on the class.
             modStart::CurrentUser->QuorbisClasses().clsCF4()->RequirementsMet = false;
         },
         QString(), 0},
    };
    // Last to first: each case keeps every later refusal in force, so only
    // the first in the order may speak.
    for (qsizetype k = refusals.size() - 1; k >= 0; --k) {
        // `k` runs from 7 down to 0. At 6 the unmet claim form and the medicine not given both
        // hold, and only the medicine may be named; at 0 all eight hold and only the oxygen tank
        // may be. The index is signed, as an unsigned one would never fall below 0 and end the
        // loop.
        const Refusal &refusal = refusals[k];
        SCOPED_TRACE(refusal.name);
        refusal.arrange();
        script.clearShown();
        // The counter keeps its value between rounds, so the test compares the difference and not
        // the total.
        const int calls = modStart::CurrentUser->QuorbisClasses().clsCF4()->ValidateRequirementsCalls;
        bool stayedOpen = false;
        withOrder([&](frmHBPS &order) {
            // An answer is queued only where a box is expected.
            if (!refusal.message.isEmpty())
                script.answer(ui::vbOK);
            order.Command1[1]->click();
            stayedOpen = order.isVisible();
        });
        EXPECT_TRUE(stayedOpen);
        const QStringList shown = messages();
        if (refusal.message.isEmpty()) {
            // The order form is the only dialog, so not even the send question came up.
            EXPECT_EQ(shown, QStringList{QStringLiteral("form frmHBPS")});
            EXPECT_EQ(modStart::CurrentUser->QuorbisClasses().clsCF4()->ValidateRequirementsCalls, calls + 1);
            EXPECT_EQ(modStart::CurrentUser->QuorbisClasses().clsCF4()->IdNum, kIdNum);
        } else {
            // The form and exactly one box. A second refusal speaking after the first would make
            // it three.
            ASSERT_EQ(shown.size(), 2) << shown.join(u'|').toStdString();
            EXPECT_EQ(shown[1], refusal.message);
            EXPECT_EQ(script.shown()[1].icon, refusal.icon);
            EXPECT_EQ(script.shown()[1].title, QStringLiteral("Notification"));
        }
        // Checked after every round, so a refusal that stored part of an order is tied to its own
        // case.
        EXPECT_TRUE(notice().isEmpty());
    }
    // The medicine list was brought up to date although the send stopped.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNursePatientMedicines"), "IDNum = ? AND ItemID = 'PH-PARA5'", {kIdNum}), 1);
}

TEST_F(DischargeOrderSendTest, ASendWritesTheOrderTheChecklistAndTheSeparateClaimResetTogether)
{
    modStart::IsAllowBillingCheckListEntry = true;
    setting(QStringLiteral("ShowPatientProblemMenu"), true);
    setting(QStringLiteral("NursePrintDcrOrderSlip"), true);
    // Three items in grid rows 1 to 3, so item 7 is worked through row 3. Only item 2 starts
    // pending.
    for (const auto &[number, description] : QList<std::pair<int, QString>>{{1, "PHILHEALTH FORMS"}, {2, "TAKE HOME MEDS"}, {7, "ID BAND"}})
        db.insert(QStringLiteral("STATION..tbNurse_BillingCheckListItems"),
                  QVariantMap{{"ItemNo", number}, {"Description", description}, {"Pending", number == 2 ? "1" : "0"}});
    // Item 1 is already marked as done, under a user other than the one who signs below.
    db.insert(QStringLiteral("STATION..tbNurse_BillingCheckList"), QVariantMap{{"IDNum", kIdNum}, {"ItemNo", 1}, {"UserID", "10457"}});
    // Two problems of this admission and one of another. The third row shows whether the reset
    // keeps to the order's own patient.
    db.insert(QStringLiteral("STATION..tbPatientProblem"),
              QList<QVariantMap>{{{"IDNum", kIdNum}, {"PPCODE", "PP01"}, {"AllowSeparateClaim", "1"}},
                                 {{"IDNum", kIdNum}, {"PPCODE", "PP02"}, {"AllowSeparateClaim", "1"}},
                                 {{"IDNum", "2610424"}, {"PPCODE", "PP03"}, {"AllowSeparateClaim", "1"}}});
    // The apostrophe arrives from the database and not by typing, so it must reach the stored
    // order unchanged. The procedure below tests the same through setPlainText.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET FinalDiagnosis = ? WHERE IDNum = ?"),
            {QStringLiteral("PATIENT'S PNEUMONIA"), kIdNum});
    QString slip;
    withOrder([&](frmHBPS &order) {
        // This choice goes with the reset of the separate claims, and the test of failing
        // statements makes it too before it expects that UPDATE.
        order.optCovid[0]->click();
        order.optWithOperation[0]->click();
        order.txtOperation->setPlainText(QStringLiteral("O'NEILL PROCEDURE"));
        // Day and time are set in separate pickers and stored as one value: the 10th and 09:15
        // become 2026-12-10 09:15:00.
        order.dtpOperation->setValue(QDate(2026, 12, 10));
        order.dtpOperTime->setTime(QTime(9, 15));
        order.dtpOrder->setValue(QDate(2026, 12, 12));
        order.dtpOrderTime->setTime(QTime(8, 40));
        order.txtMedicalFees->setPlainText(QStringLiteral("ASHCROFT, MIRIAM LOUISE  12,000"));
        // Item 2 pending -> done; item 7 unmarked -> pending; item 1 stays done.
        order.mshFlexCheckList->setRow(2);
        // One click takes item 2 from pending to done. The click on row 3 only takes item 7 from
        // unmarked to pending.
        order.mshFlexCheckList_Click();
        order.mshFlexCheckList->setRow(3);
        order.mshFlexCheckList_Click();
        // Queued in the order the send asks: the question, the nurse's signature, then the viewer
        // with the slip.
        script.answer(ui::vbYes);
        signAs(kNurse);
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            const QString pdf = dir.filePath(QStringLiteral("sent.pdf"));
            report::writePdf(*modStart::Report, pdf);
            slip = pdfText(pdf);
        });
        order.Command1[1]->click();
    });
    const db::Recordset sent = notice();
    ASSERT_EQ(sent.recordCount(), 1);
    EXPECT_EQ(sent.text("RecordStatus"), QStringLiteral("F"));
    EXPECT_EQ(sent.text("UserID"), kNurse);
    EXPECT_EQ(sent.text("FinalDiagnosis"), QStringLiteral("PATIENT'S PNEUMONIA"));
    EXPECT_EQ(sent.text("Procedures"), QStringLiteral("O'NEILL PROCEDURE"));
    EXPECT_EQ(sent.text("MedicalFees"), QStringLiteral("ASHCROFT, MIRIAM LOUISE  12,000"));
    // The time the nurse entered for the order, 08:40. NoticeDate below is the server's 10:00, so
    // the two must not be filled from the same source.
    EXPECT_EQ(testsupport::storedText(sent.field("OrderedDate")), QStringLiteral("2026-12-12 08:40:00"));
    EXPECT_EQ(testsupport::storedText(sent.field("OperationDate")), QStringLiteral("2026-12-10 09:15:00"));
    // Only the day is compared; the time stored with it is left open.
    EXPECT_TRUE(testsupport::storedText(sent.field("BillUpTo")).startsWith(QStringLiteral("2026-12-12")));
    EXPECT_EQ(testsupport::storedText(sent.field("NoticeDate")), QStringLiteral("2026-12-12 10:00:00"));
    EXPECT_EQ(sent.text("PatientName"), QStringLiteral("REYES, ANA CRUZ"));
    const db::Recordset items =
        db.rows(QStringLiteral("STATION..tbNurse_BillingCheckList"), "IDNum = ? ORDER BY ItemNo", {kIdNum});
    // Items 1 and 2 are done and stored. Item 7 is only pending, so it leaves no row.
    ASSERT_EQ(items.recordCount(), 2);
    EXPECT_EQ(items.value(0, "ItemNo").toInt(), 1);
    EXPECT_EQ(items.value(1, "ItemNo").toInt(), 2);
    // The item newly done carries the nurse who signed the send.
    EXPECT_EQ(items.value(1, "UserID").toString(), kNurse);
    // Both problems of this admission lose their separate claim, and the next line shows the other
    // admission's problem untouched.
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbPatientProblem"), "IDNum = ? AND AllowSeparateClaim = '0'", {kIdNum}), 2);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbPatientProblem"), "IDNum = '2610424' AND AllowSeparateClaim = '1'"), 1);
    EXPECT_TRUE(slip.contains(QStringLiteral("O'NEILL PROCEDURE"))) << slip.toStdString();
    EXPECT_FALSE(ui::isLoaded<frmHBPS>());
}

TEST_F(DischargeOrderSendTest, ASendFailingAtAnyStatementLeavesTheStoredOrderAsItWas)
{
    modStart::IsAllowBillingCheckListEntry = true;
    setting(QStringLiteral("ShowPatientProblemMenu"), true);
    // Turns on the error log, whose one extra row per failure is counted below.
    setting(QStringLiteral("NurseSaveErrLog"), true);
    db.insert(QStringLiteral("STATION..tbNurse_BillingCheckListItems"),
              QList<QVariantMap>{{{"ItemNo", 1}, {"Description", "PHILHEALTH FORMS"}}, {{"ItemNo", 2}, {"Description", "MEDS"}}});
    // This row and the next give the DELETE and the UPDATE something to match, without which their
    // triggers would not fire.
    db.insert(QStringLiteral("STATION..tbNurse_BillingCheckList"), QVariantMap{{"IDNum", kIdNum}, {"ItemNo", 1}, {"UserID", "10457"}});
    db.insert(QStringLiteral("STATION..tbPatientProblem"), QVariantMap{{"IDNum", kIdNum}, {"PPCODE", "PP01"}, {"AllowSeparateClaim", "1"}});
    // With an order already saved, the send changes this row instead of inserting one, which is
    // why the failure listed for this table is an UPDATE.
    db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
              QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "S"}, {"Remarks", "SAVED EARLIER"}});
    // One round for each writing statement. The checklist appears twice because a send both
    // deletes its rows and inserts them again.
    const struct
    {
        const char *table;
        const char *event;
    } failures[] = {
        {"STATION.tbPatientProblem", "UPDATE"},
        {"STATION.tbNurseDischargeNotice", "UPDATE"},
        {"STATION.tbNurse_BillingCheckList", "DELETE"},
        {"STATION.tbNurse_BillingCheckList", "INSERT"},
    };
    for (const auto &failure : failures) {
        SCOPED_TRACE(failure.table);
        SCOPED_TRACE(failure.event);
        fail(QLatin1String(failure.table), QLatin1String(failure.event));
        // Logged errors stay from round to round, so each one compares with its own starting
        // count.
        const int logged = db.count(QStringLiteral("STATION..tbNurseErrLog"));
        bool stayedOpen = false;
        withOrder([&](frmHBPS &order) {
            order.optCovid[0]->click();
            order.mshFlexCheckList->setRow(2);
            // Two clicks take item 2 from unmarked through pending to done. A send that went
            // through would leave two rows, so the single row counted below shows that the writes
            // were undone.
            order.mshFlexCheckList_Click();
            order.mshFlexCheckList_Click();
            script.answer(ui::vbYes);
            signAs(kNurse);
            // Closes the error box. The order must still be open afterwards, so that the nurse
            // keeps her entries and can try again.
            script.answer(ui::vbOK);
            order.Command1[1]->click();
            stayedOpen = order.isVisible();
        });
        EXPECT_TRUE(stayedOpen);
        EXPECT_TRUE(script.shown().last().text.contains(QStringLiteral("the disk is full")));
        // The saved status and remarks are compared after every round, whichever statement failed,
        // so a write made before the failure has to be undone as well.
        EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("S"));
        EXPECT_EQ(notice().text("Remarks"), QStringLiteral("SAVED EARLIER"));
        EXPECT_EQ(storedItems(), 1);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbPatientProblem"), "IDNum = ? AND AllowSeparateClaim = '1'", {kIdNum}), 1);
        // The error is logged after the rollback, so its row stays.
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseErrLog")), logged + 1);
        // Removed before the next round, which would otherwise fail at this statement again and
        // not at its own.
        db.connection().runNative(QStringLiteral("DROP TRIGGER \"fail_%1_%2\"").arg(QLatin1String(failure.table),
                                                                                    QLatin1String(failure.event)));
    }
}

TEST_F(DischargeOrderSendTest, ASavedOrderComesBackWithEverythingTheNurseWrote)
{
    modStart::EnableSaveButtonDischargeOrder = true;
    withOrder([&](frmHBPS &order) {
        order.txtRemarks->setPlainText(QStringLiteral("FAMILY TO SETTLE BILL"));
        order.optWithOperation[0]->click();
        order.txtOperation->setPlainText(QStringLiteral("DEBRIDEMENT"));
        order.dtpOperation->setValue(QDate(2026, 12, 9));
        order.dtpOperTime->setTime(QTime(13, 20));
        order.dtpBill->setValue(QDate(2026, 12, 14));
        // The first signature gives no user and the second gives the nurse, so the save passes
        // once through its question about invalid user information.
        signInTurn({QString(), kNurse});
        script.answer(ui::vbYes); // save anyway? try again
        script.answer(ui::vbOK);
        order.Command1[0]->click();
    });
    // Entry 1 is the first box after the form: a save asks nothing before the signature, unlike a
    // send.
    EXPECT_EQ(script.shown()[1].text,
              QStringLiteral("You have entered invalid user information.\r\nAre you sure you want to save Discharge Order?"));
    EXPECT_EQ(script.shown().last().text,
              QStringLiteral("Discharge order successfully saved.\r\n\r\nPlease click 'Send Final Discharge Order to Billing' when ready."));
    EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("S"));
    EXPECT_EQ(notice().text("Procedures"), QStringLiteral("DEBRIDEMENT"));
    EXPECT_FALSE(ui::isLoaded<frmHBPS>());

    // A second opening, so these values come from the stored row and not from widgets left filled.
    withOrder([](frmHBPS &order) {
        EXPECT_EQ(order.txtRemarks->toPlainText(), QStringLiteral("FAMILY TO SETTLE BILL"));
        EXPECT_EQ(order.txtOperation->toPlainText(), QStringLiteral("DEBRIDEMENT"));
        EXPECT_EQ(order.dtpOperation->Value().date(), QDate(2026, 12, 9));
        EXPECT_EQ(order.dtpOperTime->Value().time(), QTime(13, 20));
        EXPECT_EQ(order.dtpBill->Value().date(), QDate(2026, 12, 14));
        EXPECT_TRUE(order.Command1[1]->isEnabled());
        EXPECT_FALSE(order.cmdRevoke->isEnabled());
    });

    // With "No", the save stores no procedure and a send stores "NONE".
    withOrder([&](frmHBPS &order) {
        // The procedure came with the stored order and was not typed in this opening, so "No"
        // clears it without a question and no answer is queued for one.
        order.optWithOperation[1]->click();
        signAs(kNurse);
        script.answer(ui::vbOK);
        order.Command1[0]->click();
    });
    EXPECT_EQ(notice().text("Procedures"), QString());
    withOrder([&](frmHBPS &order) {
        // Nothing is entered in this opening: the "No" just saved is enough for the send to store
        // "NONE".
        script.answer(ui::vbYes);
        signAs(kNurse);
        order.Command1[1]->click();
    });
    EXPECT_EQ(notice().text("Procedures"), QStringLiteral("NONE"));
    EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("F"));
}

TEST_F(DischargeOrderSendTest, ASendAbandonedAtTheValidationAsksAgainOrWritesNothing)
{
    withOrder([&](frmHBPS &order) {
        script.answer(ui::vbYes);
        // Stays in force for both signatures of this test, so the nurse is not recognised either
        // time.
        signAs({});
        // Answers the retry box, and "Yes" leads back to the send question. The next "Yes" answers
        // that question, and the final "No" ends the second retry.
        script.answer(ui::vbYes);
        script.answer(ui::vbYes);
        script.answer(ui::vbNo);
        order.Command1[1]->click();
    });
    EXPECT_EQ(signings(), 2);
    const QStringList shown = messages();
    const QString retry = QStringLiteral("You have entered invalid user information. Selected transaction(s) will not be saved. \r\n") +
                          kSendQuestion;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("form frmHBPS"), kSendQuestion, retry, kSendQuestion, retry}));
    // The send question starts on its second button and the retry box on its first. Enter
    // therefore does not send by accident, but does try again.
    EXPECT_EQ(script.shown()[1].defaultButton, 2);
    EXPECT_EQ(script.shown()[2].defaultButton, 1);
    EXPECT_TRUE(notice().isEmpty());
}

TEST_F(DischargeOrderSendTest, ARevokeNeedsAValidatedNurseAndLeavesOnlySaveOpen)
{
    modStart::EnableSaveButtonDischargeOrder = true;
    // Status "F" is needed here, since a saved or an already revoked order does not open the
    // Revoke button.
    db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
              QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", "F"}, {"FinalDiagnosis", "PNEUMONIA"}});
    withOrder([&](frmHBPS &order) {
        script.answer(ui::vbYes);
        // Without a recognised nurse the revoke stops after its question: the form stays open and
        // the stored status remains "F".
        signAs({});
        order.cmdRevoke->click();
        EXPECT_TRUE(order.isVisible());
    });
    EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("F"));

    withOrder([&](frmHBPS &order) {
        script.answer(ui::vbYes);
        // The second argument is the reason given with the signature, which must reach
        // RevokeReason with its apostrophe.
        signAs(kNurse, QStringLiteral("WRONG PATIENT'S ORDER"));
        script.answer(ui::vbOK);
        order.cmdRevoke->click();
    });
    // The revocation's signature asks the reason.
    EXPECT_EQ(signature->cancellations(), QList<bool>{true});
    EXPECT_EQ(script.shown().last().text, QStringLiteral("Discharge order was successfully revoked."));
    EXPECT_EQ(script.shown().last().icon, ui::vbExclamation);
    const db::Recordset revoked = notice();
    // The notice is kept and changed, not deleted. Its status "R" decides which buttons the next
    // opening offers.
    EXPECT_EQ(revoked.text("RecordStatus"), QStringLiteral("R"));
    EXPECT_EQ(revoked.text("RevokedBy"), kNurse);
    EXPECT_EQ(revoked.text("RevokeReason"), QStringLiteral("WRONG PATIENT'S ORDER"));
    withOrder([](frmHBPS &order) {
        EXPECT_TRUE(order.Command1[0]->isEnabled());
        EXPECT_FALSE(order.Command1[1]->isEnabled());
        EXPECT_FALSE(order.cmdRevoke->isEnabled());
    });
}

TEST_F(DischargeOrderSendTest, NoMedicalFeesStaysWithItsOwnOrder)
{
    modStart::RequireNurseMedicalFee = false;
    withOrder([&](frmHBPS &order) {
        EXPECT_TRUE(order.chkNoPF->isVisible());
        order.txtMedicalFees->setPlainText(QStringLiteral("DR. BRANDT 5,000"));
        // "No" refuses to delete the fees, so the tick has to be taken back although the click had
        // already set it.
        script.answer(ui::vbNo);
        order.chkNoPF->click();
        EXPECT_FALSE(order.chkNoPF->isChecked());
        EXPECT_EQ(order.txtMedicalFees->toPlainText(), QStringLiteral("DR. BRANDT 5,000"));
        // Refusing "No Medical Fees" makes this one order require fees, even though the hospital's
        // switch is off. The send below is refused for that reason once the box is emptied.
        EXPECT_TRUE(order.RequireMedicalFees);
        order.txtMedicalFees->clear();
        script.answer(ui::vbOK);
        order.Command1[1]->click();
    });
    // Entry 0 is the form and entry 1 the question about deleting the fees, so the refusal of the
    // send is entry 2.
    EXPECT_EQ(script.shown()[2].text, QStringLiteral("Please enter Medical Fees."));
    // The requirement belongs to the form alone. Written to the shared switch, it would carry over
    // to every later order.
    EXPECT_FALSE(modStart::RequireNurseMedicalFee);

    // A second order keeps the hospital's rule: no fees needed.
    script.clearShown();
    withOrder([&](frmHBPS &order) {
        EXPECT_FALSE(order.RequireMedicalFees);
        // The box is empty, so the tick asks nothing and simply closes it.
        order.chkNoPF->click();
        EXPECT_FALSE(order.txtMedicalFees->isEnabled());
        // Declines the send. Reaching that question as the first box is enough to show that the
        // missing fees were accepted.
        script.answer(ui::vbNo);
        order.Command1[1]->click();
    });
    EXPECT_EQ(script.shown()[1].text, kSendQuestion);
}

// "No Medical Fees" ticked over fees typed asks its question with Enter
// keeping the fees, and over none asks nothing; the fees kept are saved.
TEST_F(DischargeOrderSendTest, NoMedicalFeesAsksOverTypedFeesAndEnterKeepsThem)
{
    modStart::RequireNurseMedicalFee = false;
    modStart::EnableSaveButtonDischargeOrder = true;
    // Describes how to open the order, what work to type and how to tell that it was kept. The
    // shared helper below uses it to put a step through its question.
    const testsupport::LeaveCase<frmHBPS> fees{
        .open = [&](const std::function<void(frmHBPS &)> &step) { withOrder(step); },
        .type = [](frmHBPS &order) { order.txtMedicalFees->setPlainText(QStringLiteral("DR. BRANDT 5,000")); },
        .typingKept =
            [](frmHBPS &order) {
                // The text alone is not enough: an order that kept the fees but stayed ticked, or
                // no longer required them, would be inconsistent.
                return order.txtMedicalFees->toPlainText() == QLatin1String("DR. BRANDT 5,000") &&
                       !order.chkNoPF->isChecked() && order.RequireMedicalFees;
            },
        .question = ui::unsavedEntryQuestion(),
    };
    // The step brings the wording of its own question along, which differs from the one held in
    // `fees`.
    testsupport::expectEveryStepAsksOverTypedWork<frmHBPS>(
        script, fees,
        {{"No Medical Fees", [](frmHBPS &order) { order.chkNoPF->click(); },
          QStringLiteral("Entered medical fees will be deleted. Are you sure you want to perform this transaction?")}});

    withOrder([&](frmHBPS &order) {
        fees.type(order);
        // Enter has to keep the fees. The save that follows then proves it in the table and not
        // only on the screen.
        script.pressOnBox(Qt::Key_Return);
        order.chkNoPF->click();
        signAs(kNurse);
        script.answer(ui::vbOK);
        order.Command1[0]->click();
    });
    EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("S"));
    EXPECT_EQ(notice().text("MedicalFees"), QStringLiteral("DR. BRANDT 5,000"));
    // Every queued answer was used, so none of the boxes expected above failed to appear.
    EXPECT_EQ(script.pending(), 0);
}

TEST_F(DischargeOrderSendTest, NoMedicalFeesComesBackWithItsSavedOrder)
{
    modStart::RequireNurseMedicalFee = false;
    modStart::EnableSaveButtonDischargeOrder = true;
    // Queues the nurse's signature and the OK for the success message, then saves. It is called
    // last in an opening, because the save closes the form.
    const auto save = [this](frmHBPS &order) {
        signAs(kNurse);
        script.answer(ui::vbOK);
        order.Command1[0]->click();
    };
    withOrder([&](frmHBPS &order) {
        order.txtMedicalFees->setPlainText(QStringLiteral("DR. BRANDT 5,000"));
        script.answer(ui::vbYes); // delete the fees typed
        order.chkNoPF->click();
        // ASSERT leaves only this callback, so a tick that did not hold skips the save, and the
        // status check below then fails too.
        ASSERT_TRUE(order.chkNoPF->isChecked());
        save(order);
    });
    EXPECT_EQ(notice().text("RecordStatus"), QStringLiteral("S"));
    // The fees are stored empty, and yet the next opening has to show the tick again: the choice
    // must survive the save and not merely the blank text.
    EXPECT_EQ(notice().text("MedicalFees"), QString());

    withOrder([&](frmHBPS &order) {
        EXPECT_TRUE(order.chkNoPF->isChecked());
        EXPECT_FALSE(order.txtMedicalFees->isEnabled());
        EXPECT_EQ(order.txtMedicalFees->toPlainText(), QString());
        EXPECT_FALSE(order.RequireMedicalFees);
        // Taken back: the fees are open to typing again and saved as typed.
        order.chkNoPF->click();
        EXPECT_FALSE(order.chkNoPF->isChecked());
        EXPECT_TRUE(order.txtMedicalFees->isEnabled());
        // A different amount from the first, so that fees left over from before cannot pass for
        // these.
        order.txtMedicalFees->setPlainText(QStringLiteral("DR. BRANDT 4,000"));
        save(order);
    });
    EXPECT_EQ(notice().text("MedicalFees"), QStringLiteral("DR. BRANDT 4,000"));
    withOrder([](frmHBPS &order) {
        EXPECT_FALSE(order.chkNoPF->isChecked());
        EXPECT_TRUE(order.txtMedicalFees->isEnabled());
        EXPECT_EQ(order.txtMedicalFees->toPlainText(), QStringLiteral("DR. BRANDT 4,000"));
    });
}

TEST_F(DischargeOrderSendTest, CovidWithOtherDiagnosisAsksForASeparatelyClaimedProblem)
{
    setting(QStringLiteral("ShowPatientProblemMenu"), true);
    withOrder([&](frmHBPS &order) {
        // The first COVID choice resets the separate claims; this one asks for a problem that is
        // claimed separately.
        order.optCovid[1]->click();
        // Here "No" does not end the send: it opens the patient's problems so that one can be
        // tagged.
        script.answer(ui::vbNo);
        script.onModal(QStringLiteral("frmPatientProblem"), [this](QDialog &form) {
            auto &problem = static_cast<frmPatientProblem &>(form);
            EXPECT_EQ(problem.Text1[1]->text(), kIdNum);
            EXPECT_EQ(problem.Text1[0]->text(), QStringLiteral("REYES, ANA CRUZ"));
            // The nurse tags a problem that is claimed separately.
            db.insert(QStringLiteral("STATION..tbPatientProblem"),
                      QVariantMap{{"IDNum", kIdNum}, {"PPCODE", "PP01"}, {"StartDate", "2026-12-12 09:00:00"}});
            // The stored problem does not set AllowSeparateClaim itself. The mark is put on the
            // entry for PP01 in the hospital's list, and the send must then go on to the charges.
            db.exec(QStringLiteral("UPDATE BUILD_FILE..tbPatientProblem SET AllowSeparateClaim = '1' WHERE PPCODE = 'PP01'"));
        });
        script.onModal(QStringLiteral("frmListOfCharges"), [](QDialog &form) {
            // The list of charges has to open with a problem already filled in.
            EXPECT_FALSE(static_cast<frmListOfCharges &>(form).txtPP->text().isEmpty());
        });
        // Answers the send question with "No", so the test ends with nothing sent.
        script.answer(ui::vbNo);
        order.Command1[1]->click();
    });
    const QStringList shown = messages();
    ASSERT_EQ(shown.size(), 5) << shown.join(u'|').toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("No patient problem for separate claims tagged for this patient. Do you wish to continue?"));
    EXPECT_EQ(shown[2], QStringLiteral("form frmPatientProblem"));
    EXPECT_EQ(shown[3], QStringLiteral("form frmListOfCharges"));
    EXPECT_EQ(shown[4], kSendQuestion);
}

TEST_F(DischargeOrderSendTest, TheInstructionSheetIsTheHospitalsVersion)
{
    struct Case
    {
        const char *client;
        bool newSheet;
        bool version3;
        const char *form;
    };
    // The choices take precedence from top to bottom. The first client gets its own sheet although
    // both settings are on, the new sheet wins over version 3, and the plain sheet is left when
    // both are off. Each case keeps the lower choices on where it can, so a changed order would
    // show.
    const Case cases[] = {
        {"pelno", true, true, "frmDCRInstructionMedicationSheetPEL"},
        {"DEMO", true, true, "frmDCRInstructionMedicationSheetNew"},
        {"DEMO", false, true, "frmDCRInstructionMedicationSheetV3"},
        {"DEMO", false, false, "frmDCRInstructionMedicationSheet"},
    };
    for (const Case &c : cases) {
        modStart::ClientName = QLatin1String(c.client);
        setting(QStringLiteral("NewDischargeMedication"), c.newSheet);
        setting(QStringLiteral("NewDischargeMedicationV3"), c.version3);
        // The count of two dialogs below holds for one case at a time.
        script.clearShown();
        withOrder([&](frmHBPS &order) {
            // Opened from the order, the sheet works on the order's admission.
            script.onModal(QLatin1String(c.form), [&](QDialog &form) {
                // The four sheets are reached through their shared base. The cast gives null for a
                // form that does not derive from it, and the ASSERT then leaves the callback
                // before the pointer is used.
                const auto *sheet = dynamic_cast<frmDCRInstructionMedicationSheetBase *>(&form);
                ASSERT_NE(sheet, nullptr) << c.form;
                EXPECT_TRUE(sheet->FromDischargeOrder()) << c.form;
                EXPECT_EQ(sheet->patient().IdNum, kIdNum) << c.form;
            });
            order.btnDischargeMedication->click();
        });
        // The order and one sheet: a second sheet opening as well would be caught here.
        ASSERT_EQ(script.shown().size(), 2) << c.form;
        EXPECT_EQ(script.shown()[1].formName, QLatin1String(c.form));
    }
}

} // namespace
