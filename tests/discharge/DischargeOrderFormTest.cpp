// The discharge order as the nurse opens it: filled from the admission when
// nothing is stored, from the stored order otherwise (every status, the saved
// one included), the buttons each status leaves open, the date ranges, the
// billing checklist and its remarks, and the order slip.

#include "discharge/DischargeFixture.h"
#include "support/FaultAtStatement.h"
#include "support/FaultSeam.h"
#include "support/LeaveWays.h"
#include "support/ReportFixture.h"

#include "discharge/frmHBPS.h"
#include "patient_list/frmReportViewer.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <optional>

namespace {

// Puts rows and settings in the test database, opens frmHBPS on the fixture's admission and
// compares its widgets with what the rows should produce. Tests arrange their data first and then
// call openOrder, because the form has already filled itself when the callback looks at it.
// ui::showModal holds the test until the form closes, so the expectations on widgets run inside
// the callback, and those on messages or tables mostly run after it. The script records dialogs in
// the order they appear: the order form is entry 0 and the first box of its opening entry 1. A few
// tests skip the modal route and call a method on a local frmHBPS, which needs only setPatient
// beforehand.
class DischargeOrderFormTest : public DischargeTest
{
protected:
    /// Opens the order modally; `inside` looks at it, then it closes.
    /// `thenAnswer` queues the answers of the boxes the opening shows.
    void openOrder(const std::function<void(frmHBPS &)> &inside, const std::function<void()> &thenAnswer = {})
    {
        // ui::form hands out the form by reference, and the patient is set on it before it is
        // shown, since the opening reads the rows of that admission.
        frmHBPS &order = ui::form<frmHBPS>();
        order.setPatient(patient());
        // Proves that the callback ran. Without it, an order that never opened would skip every
        // expectation in `inside` and the test would pass.
        bool shown = false;
        // The handler is registered before ui::showModal, which does not return until the form has
        // closed.
        script.onModal(QStringLiteral("frmHBPS"), [&](QDialog &form) {
            // The form can close or be destroyed while `inside` runs, as in the tests where it
            // closes by itself. The QPointer then turns null, so putAway is not handed a dangling
            // pointer.
            const QPointer<QDialog> alive(&form);
            shown = true;
            inside(static_cast<frmHBPS &>(form));
            putAway(alive);
        });
        // Queued after the form's handler and before the form is shown, because a box raised by
        // the opening needs its answer waiting.
        if (thenAnswer)
            thenAnswer();
        ui::showModal(order);
        EXPECT_TRUE(shown);
    }

    // Changes columns of the admission's history row. It is an UPDATE, so it relies on the row
    // being there already and changes nothing otherwise.
    void history(const QVariantMap &values)
    {
        // One statement per column: the column name has to be put into the SQL text, as a
        // placeholder can only carry a value. The keys must therefore be literal column names.
        for (auto it = values.begin(); it != values.end(); ++it)
            db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET %1 = ? WHERE IDNum = ?").arg(it.key()),
                    {it.value(), kIdNum});
    }

    // Stores one order whose dates all differ from the server's day, 12 December: noticed on the
    // 11th, ordered on the 10th, billed up to the 13th, operated on the 9th. A picker showing the
    // 12th was therefore not filled from this row. A null `status` is stored as NULL. Earlier rows
    // are not removed, so a test that stores a second order deletes the first.
    void storeNotice(const QVariant &status)
    {
        db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                  QVariantMap{{"IDNum", kIdNum}, {"RecordStatus", status}, {"NoticeDate", "2026-12-11 16:20:00"},
                              {"OrderedDate", "2026-12-10 14:05:00"}, {"BillUpTo", "2026-12-13 00:00:00"},
                              {"OperationDate", "2026-12-09 07:45:00"}, {"Procedures", "LAPAROSCOPIC APPENDECTOMY"},
                              {"FinalDiagnosis", "ACUTE APPENDICITIS"}, {"MedicalFees", "DR. ASHCROFT  15,000"},
                              {"Remarks", "FOR HOME MEDS"}});
    }

    // `pendingAtStart` holds item numbers, not grid rows. The two part as soon as a number is
    // skipped: with items 1 to 5 and 7, item 7 stands in row 6.
    void checkListItems(const QList<std::pair<int, QString>> &items, const QSet<int> &pendingAtStart = {})
    {
        for (const auto &[number, description] : items)
            db.insert(QStringLiteral("STATION..tbNurse_BillingCheckListItems"),
                      QVariantMap{{"ItemNo", number}, {"Description", description},
                                  {"Pending", pendingAtStart.contains(number) ? "1" : "0"}});
    }

    static QString text(QPlainTextEdit *box) { return box->toPlainText(); }
};

TEST_F(DischargeOrderFormTest, ANewOrderTakesTheAdmissionsDiagnosisOperationAndAttendingDoctors)
{
    history({{"FinalDiagnosis", "ACUTE APPENDICITIS"},
             {"Procedures", "APPENDECTOMY"},
             {"HBPSOperationDate", "2026-12-09 07:45:00"}});
    // Column 3 is listed only with the third and fourth doctor setting on, and column 6 lies past
    // the five names of the default list. D0103 must therefore appear in the fees and D0104 must
    // not.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr3 = 'D0103', AttendingDr6 = 'D0104' WHERE IDNum = ?"),
            {kIdNum});
    // Without this setting the fees box opens blank, as the test of a procedure of none shows.
    setting(QStringLiteral("AutoAttendingMedicalFeeEntry"), true);
    setting(QStringLiteral("NurseHas3rd4thDxFields"), true);

    openOrder([](frmHBPS &order) {
        EXPECT_EQ(order.windowTitle(), QStringLiteral("Discharge Order - REYES, ANA CRUZ"));
        EXPECT_EQ(text(order.txtMedDiagnosis), QStringLiteral("ACUTE APPENDICITIS"));
        EXPECT_EQ(text(order.txtOperation), QStringLiteral("APPENDECTOMY"));
        EXPECT_TRUE(order.optWithOperation[0]->isChecked());
        EXPECT_TRUE(order.txtOperation->isEnabled());
        // The one stored value, 2026-12-09 07:45, is split over two pickers: the day here and the
        // time in the next.
        EXPECT_EQ(order.dtpOperation->Value().date(), QDate(2026, 12, 9));
        EXPECT_EQ(order.dtpOperTime->Value().time(), QTime(7, 45));
        // Doctors 1 and 3, each on its own line; the sixth is beyond five.
        EXPECT_EQ(text(order.txtMedicalFees).remove(u'\r'),
                  QStringLiteral("ASHCROFT, MIRIAM LOUISE\nCASTELLANO, RUTH ELENA\n"));
        EXPECT_TRUE(text(order.txtRemarks).isEmpty());
        EXPECT_EQ(order.dtpOrder->Value().date(), QDate(2026, 12, 12));
        EXPECT_EQ(order.dtpBill->Value().date(), QDate(2026, 12, 12));
        // At opening the lower bound is the server's day. The date range test calls
        // dtpOrder_Validate before it tries the earlier 8 December.
        EXPECT_EQ(order.dtpOrder->MinDate(), QDate(2026, 12, 12));
        // The server's time, whatever day the workstation's clock shows.
        EXPECT_EQ(order.dtpOrderTime->Value().time(), QTime(10, 0));
        // The class is kept as text and the choice as an index, and the two must agree: "2" goes
        // with optCovid[2].
        EXPECT_EQ(order.CovidClass, QStringLiteral("2"));
        EXPECT_TRUE(order.optCovid[2]->isChecked());
        EXPECT_TRUE(order.Command1[1]->isEnabled());
        EXPECT_FALSE(order.cmdRevoke->isEnabled());
        // Panel 6 carries the notice date, so it stays empty for an order that has not been
        // stored.
        EXPECT_TRUE(order.StatusBar1->Panel(6).isEmpty());
        EXPECT_TRUE(order.dtpOrderTime->isVisible());
        // The whole order fits a 1366x768 screen.
        EXPECT_LE(order.sizeHint().width(), 1366);
        // 740 rather than 768 leaves 28 pixels of the screen's height outside the form.
        EXPECT_LE(order.sizeHint().height(), 740);
        // Gives the clock label a little over a second to be filled. The prefix compared stops at
        // "10:0", so any minute from 10:00 to 10:09 passes and a slow run does not fail.
        QTest::qWait(1100);
        EXPECT_TRUE(order.lblServerDateTime->text().startsWith(QStringLiteral(" SERVER DATE/TIME: 12/12/2026 10:0")))
            << order.lblServerDateTime->text().toStdString();
    });
}

TEST_F(DischargeOrderFormTest, TheAttendingDoctorsListedFollowTheHospitalsColumns)
{
    // Doctors in every column 1 to 17, each a demo doctor by its column.
    const QStringList codes{"D0101", "D0102", "D0103", "D0104", "D0105", "D0106", "D0107", "D0108", "D0109",
                            "D0110", "D0111", "D0112", "D0101", "D0102", "D0103", "D0104", "D0105"};
    // The twelve codes start again at column 13, so column 1 and column 13 both hold D0101. The
    // fifteen-name cases include both columns, and the doctor must then be listed twice: repeats
    // are not merged.
    for (int n = 1; n <= 17; ++n)
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr%1 = ? WHERE IDNum = ?").arg(n),
                {codes[n - 1], kIdNum});
    // `fifteen` lengthens the list from five names to fifteen. With `thirdFourth` off, columns 3
    // and 4 are skipped and the list runs two columns further to keep its length: 1, 2, 5, 6, 7
    // for five names, and up to column 17 for fifteen.
    struct Case
    {
        bool fifteen;
        bool thirdFourth;
        QList<int> columns;
    };
    const Case cases[] = {
        {false, true, {1, 2, 3, 4, 5}},
        {false, false, {1, 2, 5, 6, 7}},
        {true, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
        {true, false, {1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const Case &c : cases) {
        setting(QStringLiteral("NurseHBPSMoreThan5Dr"), c.fifteen);
        setting(QStringLiteral("NurseHas3rd4thDxFields"), c.thirdFourth);
        QStringList expected;
        // Column numbers start at 1 and the list at 0, so column 5 looks up codes[4], D0105. The
        // expected name is built from the doctor's own row as last name, comma, first name, middle
        // name.
        for (int column : c.columns) {
            const db::Recordset doctor = db.rows(QStringLiteral("BUILD_FILE..tbCoDoctor"), QStringLiteral("DoctorID = ?"),
                                                 {codes[column - 1]});
            expected << doctor.text("LastName") + ", " + doctor.text("FirstName") + " " + doctor.text("MiddleName");
        }
        // A new form for each case, never shown: the settings are in place before it is built, and
        // GetAttendingDoctorNames needs only the patient.
        frmHBPS order;
        order.setPatient(patient());
        // Every name ends in a line break, the last one too: join puts the breaks between the
        // names and the final one is added here.
        EXPECT_EQ(order.GetAttendingDoctorNames(), expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))
            << c.fifteen << c.thirdFourth;
    }
}

TEST_F(DischargeOrderFormTest, AProcedureOfNoneMeansNoOperationAndBlankFeesStayBlankWithoutTheSetting)
{
    // Lower case with a trailing blank still has to count as none, so the comparison may depend on
    // neither case nor outer blanks. The date stored beside it must be ignored.
    history({{"Procedures", "none "}, {"HBPSOperationDate", "2026-12-09 07:45:00"}});
    openOrder([](frmHBPS &order) {
        EXPECT_TRUE(order.optWithOperation[1]->isChecked());
        EXPECT_FALSE(order.txtOperation->isEnabled());
        EXPECT_FALSE(order.dtpOperation->isEnabled());
        // The server's day stands here, not the stored 9 December. A stored order of "NONE"
        // behaves differently and keeps its own operation date.
        EXPECT_EQ(order.dtpOperation->Value().date(), QDate(2026, 12, 12));
        EXPECT_TRUE(text(order.txtMedicalFees).isEmpty());
    });
}

TEST_F(DischargeOrderFormTest, EachStoredStatusShowsTheStoredOrderAndOpensItsButtons)
{
    // The expected state of the three buttons for one stored status, and whether the status bar
    // shows the notice date.
    struct Case
    {
        QVariant status;
        bool save, send, revoke;
        bool noticeDateShown;
    };
    // Lower case "f" opens the same buttons as "F" but shows no notice date, so the two rules
    // treat case differently. An unlisted status such as "X" and a NULL one leave all three
    // buttons open.
    const Case cases[] = {
        {"S", true, true, false, false},
        {"P", false, false, false, true},
        {"F", false, false, true, true},
        {"f", false, false, true, false},
        {"R", true, false, false, false},
        {"X", true, true, true, false},
        {QVariant(), true, true, true, false},
    };
    // Switched on before the first order opens, so that the save column of the cases varies with
    // the status alone.
    modStart::EnableSaveButtonDischargeOrder = true;
    for (const Case &c : cases) {
        // Only one notice may exist for the admission, or the form could show the one left by the
        // previous case.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {kIdNum});
        storeNotice(c.status);
        const std::string label = c.status.isNull() ? "null" : c.status.toString().toStdString();
        openOrder([&](frmHBPS &order) {
            EXPECT_EQ(order.Command1[0]->isEnabled(), c.save) << label;
            EXPECT_EQ(order.Command1[1]->isEnabled(), c.send) << label;
            EXPECT_EQ(order.cmdRevoke->isEnabled(), c.revoke) << label;
            // The stored 16:20:00 is shown on the twelve-hour clock, as 04:20:00 PM.
            EXPECT_EQ(order.StatusBar1->Panel(6),
                      c.noticeDateShown ? QStringLiteral("12/11/2026 04:20:00 PM") : QString()) << label;
            // A NULL status is held as a single blank, not as an empty string, so code that tests
            // NoticeRecordStatus for emptiness would miss it.
            EXPECT_EQ(order.NoticeRecordStatus, c.status.isNull() ? QStringLiteral(" ") : c.status.toString()) << label;
            // Every stored field, the saved order's dates among them.
            EXPECT_EQ(text(order.txtMedDiagnosis), QStringLiteral("ACUTE APPENDICITIS")) << label;
            EXPECT_EQ(text(order.txtMedicalFees), QStringLiteral("DR. ASHCROFT  15,000")) << label;
            EXPECT_EQ(text(order.txtRemarks), QStringLiteral("FOR HOME MEDS")) << label;
            EXPECT_EQ(text(order.txtOperation), QStringLiteral("LAPAROSCOPIC APPENDECTOMY")) << label;
            EXPECT_TRUE(order.optWithOperation[0]->isChecked()) << label;
            EXPECT_EQ(order.dtpOperation->Value().date(), QDate(2026, 12, 9)) << label;
            // The expected value borrows the picker's own time, so only the day is compared here.
            // The time of the order, 14:05, belongs to dtpOrderTime on the next line.
            EXPECT_EQ(order.dtpOrder->Value(), QDateTime(QDate(2026, 12, 10), order.dtpOrder->Value().time())) << label;
            EXPECT_EQ(order.dtpOrderTime->Value().time(), QTime(14, 5)) << label;
            EXPECT_EQ(order.dtpBill->Value().date(), QDate(2026, 12, 13)) << label;
            EXPECT_TRUE(order.ShowOrderTime) << label;
        });
    }
}

TEST_F(DischargeOrderFormTest, AStoredOperationOfNoneOrWithoutDateIsNoOperation)
{
    storeNotice("F");
    // The procedure is still stored, but without a date it does not count: the order opens on "No"
    // and the procedure text is not shown.
    db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET OperationDate = NULL WHERE IDNum = ?"), {kIdNum});
    openOrder([](frmHBPS &order) {
        EXPECT_TRUE(order.optWithOperation[1]->isChecked());
        EXPECT_TRUE(text(order.txtOperation).isEmpty());
    });
    // The opposite case, a date but a procedure of "NONE". The order opens on "No" again, yet both
    // the word and the stored 9 December stay visible, with the date picker disabled.
    db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET OperationDate = '2026-12-09 07:45:00', "
                           "Procedures = 'NONE' WHERE IDNum = ?"),
            {kIdNum});
    openOrder([](frmHBPS &order) {
        EXPECT_TRUE(order.optWithOperation[1]->isChecked());
        EXPECT_FALSE(order.dtpOperation->isEnabled());
        EXPECT_EQ(order.dtpOperation->Value().date(), QDate(2026, 12, 9));
        EXPECT_EQ(text(order.txtOperation), QStringLiteral("NONE"));
    });
}

TEST_F(DischargeOrderFormTest, AForwardedProcessingSheetClosesTheOrderAfterItsMessage)
{
    storeNotice("Y");
    bool closedByItself = false;
    openOrder([&](frmHBPS &order) {
        // The form may be destroyed as it closes, so it is watched through a QPointer, and the
        // condition tests for null before it asks isVisible.
        QPointer<frmHBPS> watched(&order);
        // qWaitFor keeps events running, which the form needs to close itself while this callback
        // is still on the stack. After 3000 ms it gives up and returns false.
        closedByItself = QTest::qWaitFor([&] { return !watched || !watched->isVisible(); }, 3000);
    }, [this] { script.answer(ui::vbOK); });
    EXPECT_TRUE(closedByItself);
    // The order form and one message. The size is asserted because entry 1 is read next.
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[1].text,
              QStringLiteral("The patient`s processing sheet has been forwarded to the Billing department."));
    EXPECT_EQ(script.shown()[1].icon, ui::vbInformation);
}

// The operation's stored date and the attending doctors' names fill what the
// order sends (the operation date, the fees box): a database that does not
// answer either read closes the order after its one message, rather than
// leave the server's date standing as the operation's or the fees blank.
TEST_F(DischargeOrderFormTest, AnOperationDateOrFeesNotReadCloseTheNewOrderWithNothingStored)
{
    history({{"FinalDiagnosis", "ACUTE APPENDICITIS"},
             {"Procedures", "APPENDECTOMY"},
             {"HBPSOperationDate", "2026-12-09 07:45:00"}});
    // Turns on the fees taken from the attending doctors, whose read is the one failed in the
    // second round.
    setting(QStringLiteral("AutoAttendingMedicalFeeEntry"), true);
    // Each entry is a piece of the SQL text of one read: first the operation's date, then the
    // doctors' names. Rewording either statement in the form means changing its piece here.
    for (const char *read : {"HBPSOperationDate FROM", "AtDr1Name"}) {
        SCOPED_TRACE(read);
        script.clearShown();
        // Held in an optional so that the callback can lift the fault before the test's own
        // statements run.
        std::optional<testsupport::FaultAtStatement> fault;
        fault.emplace(db.connection(), QLatin1String(read), db::FaultKind::LockTimeout);
        bool closedByItself = false;
        bool sendOpen = true;
        openOrder([&](frmHBPS &order) {
            // The opening's reads are over once the form is shown. The fault is lifted here so
            // that it cannot hit the count of stored notices further down.
            fault.reset();
            QPointer<frmHBPS> watched(&order);
            closedByItself = QTest::qWaitFor([&] { return !watched || !watched->isVisible(); }, 3000);
            // A form that is gone or hidden counts as closed to sending, whatever state its button
            // was left in.
            sendOpen = watched && watched->Command1[1]->isEnabled() && watched->isVisible();
        }, [this] { script.answer(ui::vbOK); });
        EXPECT_TRUE(closedByItself);
        EXPECT_FALSE(sendOpen);
        const QStringList told = script.messages();
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].startsWith(QStringLiteral("The database is busy"))) << told[0].toStdString();
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseDischargeNotice"), QStringLiteral("IDNum = ?"), {kIdNum}), 0);
        // Drops the form of this round, so that the second fault meets a form opened from scratch.
        ui::Forms::unloadAll();
    }
}

TEST_F(DischargeOrderFormTest, DateRangesFollowTheAdmissionAndTheServerDate)
{
    openOrder([this](frmHBPS &order) {
        // The Validate handlers are called directly, since no focus moves between the pickers
        // here, and they come before the first date is tried.
        order.dtpOrder_Validate();
        order.dtpBill_Validate();
        order.dtpOperation_Validate();
        struct Case
        {
            ui::DatePicker *picker;
            QDate tried;
            bool accepted;
        };
        // The order and the operation take 8 December and refuse the 7th and the 13th, so their
        // range ends on the server's day, the 12th. The billing date refuses the 7th as well but
        // takes the 20th, because a bill may run past today.
        const Case cases[] = {
            {order.dtpOrder, QDate(2026, 12, 8), true},      {order.dtpOrder, QDate(2026, 12, 7), false},
            {order.dtpOrder, QDate(2026, 12, 13), false},    {order.dtpBill, QDate(2026, 12, 7), false},
            {order.dtpBill, QDate(2026, 12, 20), true},      {order.dtpOperation, QDate(2026, 12, 8), true},
            {order.dtpOperation, QDate(2026, 12, 13), false}, {order.dtpOperation, QDate(2026, 12, 7), false},
        };
        for (const Case &c : cases)
            EXPECT_EQ(c.picker->setValue(c.tried), c.accepted) << c.picker->objectName().toStdString() << " "
                                                               << c.tried.toString().toStdString();
        // "Yes" and "No" empty the procedure box, a typed one once the
        // nurse agrees.
        order.optWithOperation[0]->click();
        // A text set from code counts as typed too, so "No" raises its question and the answer has
        // to be queued before the click.
        order.txtOperation->setPlainText(QStringLiteral("DEBRIDEMENT"));
        script.answer(ui::vbYes);
        order.optWithOperation[1]->click();
        EXPECT_TRUE(text(order.txtOperation).isEmpty());
        EXPECT_FALSE(order.txtOperation->isEnabled());
    });
}

TEST_F(DischargeOrderFormTest, TypedApostrophesAreDroppedAndLettersUpperCased)
{
    openOrder([](frmHBPS &order) {
        order.txtRemarks->setFocus();
        // Real key events are needed, because text given to setPlainText does not pass through the
        // key handling that drops and converts characters.
        QTest::keyClicks(order.txtRemarks, QStringLiteral("pt's ok"));
        EXPECT_EQ(text(order.txtRemarks), QStringLiteral("PTS OK"));
    });
    // The setting stops the upper casing only. The apostrophe is dropped either way, so the same
    // keys give "pts ok".
    setting(QStringLiteral("DisableAutoUCaseHBPS"), true);
    openOrder([](frmHBPS &order) {
        order.txtRemarks->setFocus();
        QTest::keyClicks(order.txtRemarks, QStringLiteral("pt's ok"));
        EXPECT_EQ(text(order.txtRemarks), QStringLiteral("pts ok"));
    });
}

TEST_F(DischargeOrderFormTest, TheChecklistShowsEachItemsMarkAndClicksCycleThemIntoTheRemarks)
{
    modStart::IsAllowBillingCheckListEntry = true;
    // Item 6 is missing on purpose, so the last row holds item 7. Items 4 and 5 start pending, and
    // the row inserted next marks item 3 as done.
    checkListItems({{1, "PHILHEALTH FORMS"}, {2, "TAKE HOME MEDS"}, {3, "RETURNS"}, {4, "DIET COUNSELING"},
                    {5, "LAB RESULTS"}, {7, "ID BAND REMOVED"}},
                   {5, 4});
    db.insert(QStringLiteral("STATION..tbNurse_BillingCheckList"),
              QVariantMap{{"IDNum", kIdNum}, {"ItemNo", 3}, {"UserID", kNurse}});
    openOrder([this](frmHBPS &order) {
        ui::FlexGrid &grid = *order.mshFlexCheckList;
        // One heading row and six items.
        ASSERT_EQ(grid.Rows(), 7);
        // Column 4 holds the status: "0" unmarked, "1" pending, "2" done. The picture numbers do
        // not follow it, as pending has picture 3 and done picture 2.
        const QStringList statuses{"0", "0", "2", "1", "1", "0"};
        const int pictures[] = {1, 1, 2, 3, 3, 1};
        for (int row = 1; row <= 6; ++row) {
            EXPECT_EQ(grid.TextMatrix(row, 4), statuses[row - 1]) << row;
            EXPECT_EQ(grid.CellPicture(row, 1).toImage(), order.ImageList1.ListImage(pictures[row - 1]).toImage()) << row;
        }
        EXPECT_EQ(grid.TextMatrix(4, 2), QStringLiteral("DIET COUNSELING"));
        // The first pending item 4 or 5 fills the empty remarks, alone.
        EXPECT_EQ(text(order.txtRemarks), QStringLiteral("DIET COUNSELING"));

        // Sends a real mouse click to the description cell, asking the grid for the widget and the
        // point anew for each row.
        const auto click = [&grid](int row) {
            QWidget *target = grid.inputWidget(row);
            const QPoint point = grid.cellPoint(row, 2);
            QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, point);
        };
        struct Step
        {
            int row;
            QString status;
            QString remarks;
        };
        // The steps build on each other, so their order matters. The first click on row 2 takes it
        // from "0" to "1"; from then on it changes between "2" and "1" and never returns to
        // unmarked.
        const Step steps[] = {
            {2, "1", "DIET COUNSELING TAKE HOME MEDS"},  // unmarked -> pending, appended
            {4, "2", "TAKE HOME MEDS"},                  // pending -> done, taken out and trimmed
            {2, "2", ""},                                // done
            {2, "1", "TAKE HOME MEDS"},                  // back to pending into empty remarks
            {6, "1", "TAKE HOME MEDS"},                  // item 7 marks only
            {6, "2", "TAKE HOME MEDS"},
        };
        for (const Step &s : steps) {
            click(s.row);
            EXPECT_EQ(grid.TextMatrix(s.row, 4), s.status) << s.row;
            EXPECT_EQ(text(order.txtRemarks), s.remarks) << s.row;
        }
        // Drawing must be switched on again after the clicks, or the grid would stop showing
        // changes.
        EXPECT_TRUE(grid.Redraw());
        Q_UNUSED(this);
    });
}

TEST_F(DischargeOrderFormTest, APendingItemLeavesEveryOccurrenceOfItsTextButTheBlanksBetweenOthers)
{
    modStart::IsAllowBillingCheckListEntry = true;
    checkListItems({{3, "RETURNS"}}, {3});
    storeNotice("R");
    // Taking both RETURNS out leaves two blanks, "A  B" and two blanks. Trimming removes the outer
    // ones only, so the double blank between A and B stays.
    db.exec(QStringLiteral("UPDATE STATION..tbNurseDischargeNotice SET Remarks = ? WHERE IDNum = ?"),
            {QStringLiteral(" RETURNS A  B RETURNS "), kIdNum});
    openOrder([](frmHBPS &order) {
        // The handler works on the grid's current row, so the row is set before the handler is
        // called directly.
        order.mshFlexCheckList->setRow(1);
        order.mshFlexCheckList_Click();
        EXPECT_EQ(text(order.txtRemarks), QStringLiteral("A  B"));
    });
}

TEST_F(DischargeOrderFormTest, WithoutTheHospitalsChecklistTheGridIsEmptyAndDisabled)
{
    modStart::IsAllowBillingCheckListEntry = false;
    // Item 4 is pending and would fill the empty remarks if the list were read, which gives the
    // check on the remarks its meaning.
    checkListItems({{4, "DIET COUNSELING"}}, {4});
    openOrder([](frmHBPS &order) {
        EXPECT_FALSE(order.mshFlexCheckList->isEnabled());
        EXPECT_TRUE(order.mshFlexCheckList->TextMatrix(1, 2).isEmpty());
        EXPECT_TRUE(text(order.txtRemarks).isEmpty());
    });
}

TEST_F(DischargeOrderFormTest, AFailingChecklistReadIsReportedAndLeavesTheGridDrawing)
{
    modStart::IsAllowBillingCheckListEntry = true;
    // In the test database the name before the two dots is part of the table's own name, so the
    // native statement quotes "STATION.tbNurse_BillingCheckListItems" as a whole.
    db.connection().runNative(QStringLiteral("DROP TABLE \"STATION.tbNurse_BillingCheckListItems\""));
    openOrder([](frmHBPS &order) {
        // The failed read must still switch drawing back on; otherwise the grid would stay frozen
        // for as long as the form is open.
        EXPECT_TRUE(order.mshFlexCheckList->Redraw());
        EXPECT_TRUE(order.isVisible());
    }, [this] { script.answer(ui::vbOK); });
    // At least the form and one message. The exact number of messages is left open, and only the
    // first is compared.
    ASSERT_GE(script.shown().size(), 2);
    EXPECT_TRUE(script.shown()[1].text.endsWith(QStringLiteral("Please notify your IT department.")));
}

TEST_F(DischargeOrderFormTest, TheOrderSlipPrintsTheStoredOrder)
{
    modStart::CompanyName = QStringLiteral("San Rafael General Hospital");
    storeNotice("F");
    QString caption;
    QString printed;
    // The report is written out while the viewer is open, as modStart::Report then holds the slip.
    // If the viewer never opened, caption and text would stay empty and the checks below would
    // fail.
    script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
        caption = form.windowTitle();
        const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
        report::writePdf(*modStart::Report, pdf);
        printed = pdfText(pdf);
    });
    // The form is not shown. The slip takes its contents from the stored notice, not from the
    // widgets.
    frmHBPS order;
    order.setPatient(patient());
    order.PrintDischargeOrderSlip({kNurse, {}, {}});
    EXPECT_EQ(caption, QStringLiteral("DISCHARGE ORDER SLIP"));
    for (const char *expected : {"DISCHARGE ORDER SLIP", "REYES, ANA CRUZ", "2619001", "ACUTE APPENDICITIS",
                                 "LAPAROSCOPIC APPENDECTOMY", "DR. ASHCROFT", "FOR HOME MEDS", "HARPER"})
        EXPECT_TRUE(printed.contains(QLatin1String(expected))) << expected << "\n" << printed.toStdString();
}

// The slip prints after the order is sent: a database that does not answer
// the slip's read is told as the order kept and only the slip not printed,
// never in the words of a save that wrote nothing, which would have the
// nurse send the order again.
TEST_F(DischargeOrderFormTest, AnOrderSlipTheDatabaseDoesNotAnswerIsToldAsTheOrderKept)
{
    storeNotice("F");
    // The viewer never opens: the script would meet it unasked.
    script.answer(ui::vbOK);
    frmHBPS order;
    order.setPatient(patient());
    // Planned only after the notice is stored and the patient set, so that the fault falls on the
    // slip's own read.
    db::planFault(db.connection(), db::FaultKind::LockTimeout, 1);
    order.PrintDischargeOrderSlip({kNurse, {}, {}});
    // Cleared at once, so that a fault not used up cannot reach a later statement.
    db::clearPlannedFault(db.connection());
    EXPECT_EQ(script.messages(), QStringList{ui::savedButNotPrintedText()});
}

} // namespace

namespace {

// "With Operation?" over an operation the nurse typed: "Yes" clicked again
// changes nothing; "No" asks first, Enter or No keeping "Yes" and her text,
// Yes clearing it. The doctors' procedures the order brought go unasked.
TEST_F(DischargeOrderFormTest, NoOverATypedOperationAsksAndYesAgainKeepsIt)
{
    history({{"Procedures", "APPENDECTOMY"}, {"HBPSOperationDate", "2026-12-09 07:45:00"}});
    const QString question = QStringLiteral("The operation procedure typed will be cleared. Do you want to clear it?");
    openOrder([&](frmHBPS &order) {
        ASSERT_TRUE(order.optWithOperation[0]->isChecked());
        order.txtOperation->setFocus();
        order.txtOperation->moveCursor(QTextCursor::End);
        // Typed at the end with key events, so the box counts the text as the nurse's own and
        // passes it through its character rules. The later checks therefore compare with what the
        // box holds, not with the literal typed here.
        QTest::keyClicks(order.txtOperation, QStringLiteral(" with drain"));
        const QString typed = text(order.txtOperation);
        // If the keys had not arrived, "kept" and "unchanged" would look the same below.
        ASSERT_NE(typed, QStringLiteral("APPENDECTOMY"));

        order.optWithOperation[0]->click();
        EXPECT_EQ(text(order.txtOperation), typed);
        // Enter presses the default button, which has to be the one that keeps the text.
        script.pressOnBox(Qt::Key_Return);
        order.optWithOperation[1]->click();
        EXPECT_EQ(text(order.txtOperation), typed);
        // The click had already moved the choice to "No", so the form has to set "Yes" back as
        // well as keep the text.
        EXPECT_TRUE(order.optWithOperation[0]->isChecked());
        EXPECT_TRUE(order.txtOperation->isEnabled());
        script.answer(ui::vbNo);
        order.optWithOperation[1]->click();
        EXPECT_EQ(text(order.txtOperation), typed);
        script.answer(ui::vbYes);
        order.optWithOperation[1]->click();
        EXPECT_TRUE(text(order.txtOperation).isEmpty());
        EXPECT_FALSE(order.txtOperation->isEnabled());
        // Three questions: one each for Enter, No and Yes. The repeated "Yes" before them asked
        // nothing.
        EXPECT_EQ(testsupport::keepingQuestionsAsked(script, question), 3);
    });
    // Forgets the boxes of the first opening, so that the final check speaks of the second one
    // alone.
    script.clearShown();
    // Untouched, the doctors' procedures go without a question.
    openOrder([&](frmHBPS &order) {
        ASSERT_TRUE(order.optWithOperation[0]->isChecked());
        order.optWithOperation[1]->click();
        EXPECT_TRUE(text(order.txtOperation).isEmpty());
    });
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
}

} // namespace
