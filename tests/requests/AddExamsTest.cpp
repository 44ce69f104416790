// Adding exams from the common laboratory, x-ray and ultrasound lists and
// through the department entry buttons: the department gate in each
// caller's order, the cash-basis exceptions (the per-exam restriction and
// the supervisor's STAT approval), the price in the room's class, the
// laboratory profiles, and the entry given back whenever no order is made.

#include "RequestTabFixture.h"
#include "support/LeaveWays.h"

#include "components/clsCodeSearch.h"
#include "components/clsPatientSearch.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmRemarks.h"
#include "requests/frmRequest.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modUserChecks.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// The fixture opens this account, and approve(), the gate's faults and the log-book rows bind the
// same number, so what a test changes in the database concerns the patient on the screen.
const QString kPatient = QStringLiteral("2610452");
// Written into the patient in work by the constructor and built into the expected discharge-notice
// text, which repeats the name; the two must come from one constant or the comparison fails.
const QString kPatientName = QStringLiteral("IVERSON, GUNNAR ERIC");

// Opens one admitted patient who passes the whole gate, so that a test adds only the fault it is
// about. Dialogs and boxes are answered from the script, which has to be filled before the click
// that raises them.
class AddExamsTest : public RequestTabTest
{
protected:
    // The searches are connected before the workspace opens the patient, and the chart is edited
    // after OpenPatient so that the edits apply to the patient just opened. The globals then get
    // the values of the plain case: no client name, no discharge-notice rule, diagnosis and height
    // with weight required, no cash-basis bypass.
    AddExamsTest() : RequestTabTest(true)
    {
        modStart::StationID = QStringLiteral("3MW");
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db.connection(), QString());
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&db.connection());
        // The callback reads the set through this at each check, so a test takes a right away just
        // by changing rights, without installing another check. Because it holds this, the
        // destructor has to remove it.
        modUserChecks::setRightCheck([this](const QString &right, const QString &) { return rights.contains(right); });
        frmFinal &w = workspace();
        w.LoadExams();
        w.OpenPatient(kPatient, QString());
        // Diagnosis, height and weight are all filled in, since the gate asks for each of them. A
        // test that wants the chart's refusal blanks one or sets it to "0".
        testsupport::editPatient(w, [](PatientInWork &p) {
            testsupport::setName(p, kPatientName);
            p.AdmittingDiagnosis = QStringLiteral("CHRONIC KIDNEY DISEASE STAGE 4");
            p.Height = QStringLiteral("151");
            p.Weight = QStringLiteral("85.1");
            p.RoomID = QStringLiteral("308"); // semi-private: the entry form prices by the room's rate letter
        });
        modStart::ClientName.clear();
        modStart::NoRequestingAfterFinalNotice = false;
        modStart::isRequireAdmittingDiagnosis = true;
        modStart::RequireHtWt = true;
        modStart::IsAllowByPassClinicalDepartmentCashBasis = false;
        // In class B the blood count costs 385 and the chest x-ray 715, the amounts the order test
        // expects; the price tests put another class here.
        modStart::RequestRoomClassID = QStringLiteral("B");
        modStart::CashBasisBypass.reset();
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor. A failure here is recorded, and the test body still runs.
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(kPatient));
    }

    // The forms go first, while the searches and the right check they were opened with still
    // exist. Then the callback holding this is dropped, and the globals are put back last so that
    // nothing set here reaches the next test.
    ~AddExamsTest() override
    {
        ui::Forms::unloadAll();
        modUserChecks::setRightCheck({});
        modStart::PatientSearch.reset();
        modStart::CodeSearch.reset();
        modStart::resetGlobalsForTests();
    }

    /// Billing's approval of a department's charges on the account; a null
    /// approval is billing not having decided.
    void approve(const char *flag, const QVariant &value)
    {
        // A column name cannot be bound, so it is put into the text, while the value and the
        // account are bound. Both 0 and null bring up the cash-basis box in the tests below.
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET %1 = ? WHERE IDNum = ?").arg(QLatin1String(flag)),
                {value, kPatient});
    }

    /// The index of the list entry whose description starts with `name`.
    static int entry(const ui::CheckListBox &list, const QString &name)
    {
        // The entry's text goes on after the description, so only its start is compared, without
        // regard to case. The first match wins; a name that begins two entries needs more of its
        // text to pick the second.
        for (int i = 0; i < list.ListCount(); ++i) {
            if (list.List(i).startsWith(name, Qt::CaseInsensitive))
                return i;
        }
        // This records the failure without leaving the function, so the caller goes on with -1 as
        // its index.
        ADD_FAILURE() << "No entry " << name.toStdString();
        return -1;
    }

    /// The nurse ticks (or unticks) the entry, as with the space bar.
    void click(ui::CheckListBox &list, const QString &name)
    {
        // Space acts on the current entry, so the row has to be set first. The index is looked up
        // by name at each click and not kept, as an entry given back is filed into the list again.
        list.setCurrentRow(entry(list, name));
        // The key is handled before this returns: the gate, the remarks and the boxes have all run
        // by the next line. Answers queued after the click would come too late.
        QTest::keyClick(&list, Qt::Key_Space);
    }

    // Reads the tick in the list only. A tick and an order can differ, as with a cash-basis
    // patient's unrestricted exam, so the tests check orderCodes() as well.
    bool isTicked(ui::CheckListBox &list, const QString &name) { return list.Selected(entry(list, name)); }

    /// The remarks dialog of the next exam: STAT or not, with remarks.
    void expectRemarks(bool stat = false, const QString &remarks = {}, std::function<void(frmRemarks &)> check = {})
    {
        // The arguments are captured by value, because the handler runs at a later click, when
        // this function has returned and its parameters are gone.
        script.onModal(QStringLiteral("frmRemarks"), [=](QDialog &form) {
            auto &dialog = static_cast<frmRemarks &>(form);
            // The check comes before the fields are filled, so it sees the dialog as it opened,
            // for instance which of the two options was already chosen.
            if (check)
                check(dialog);
            // Index 1 is STAT and index 0 is routine. One of them is set each time, so the result
            // does not depend on the option the dialog opened with.
            dialog.optStat[stat ? 1 : 0]->setChecked(true);
            dialog.txtRemarks->setPlainText(remarks);
            // Enter is what turns the exam into an order. A dialog scripted without a handler is
            // left without it, and the entry is given back.
            dialog.cmdEnter->click();
        });
    }

    /// The codes of the orders, in the grid's order.
    QStringList orderCodes()
    {
        // Row 0 is the heading. An empty grid still keeps one blank row, so rows without a code
        // are passed over and an empty grid gives an empty list. Columns 1 and 2 are joined, "LB"
        // and "L001" giving "LB/L001".
        QStringList codes;
        for (int row = 1; row < orders().Rows(); ++row) {
            if (!orders().TextMatrix(row, 2).isEmpty())
                codes << orders().TextMatrix(row, 1) + QLatin1Char('/') + orders().TextMatrix(row, 2);
        }
        return codes;
    }

    // The number of orders as the workspace displays it, compared as text: "0" with none and "2"
    // after two exams. It shows that the count was brought up to date along with the grid.
    QString counter() { return workspace().lblLabel8.value(36)->text(); }

    /// The nurse reads the next boxes and presses OK.
    void ok(int boxes = 1)
    {
        // Answers are used up in the order they are queued, so calls to this must stand among the
        // vbYes, vbNo and dialog entries exactly where their boxes appear.
        for (int i = 0; i < boxes; ++i)
            script.answer(ui::vbOK);
    }

    // The nurse holds right "1" at the start. Clearing the set makes the lists and the buttons
    // refuse at their first step; a test that goes on afterwards has to insert it again.
    QSet<QString> rights{QStringLiteral("1")};
};

/// One refusal of the gate: what makes the step refuse, and its box.
struct GateStepCase
{
    const char *name;
    // Puts the fault in place through the fixture (database, approval) or the workspace (patient
    // in work). Nothing undoes it, and the test relies on that to pile the faults up.
    std::function<void(AddExamsTest &, frmFinal &)> fault;
    // Compared whole, line breaks included. The first case leaves it empty for the test to fill
    // in.
    QString text;
    int icon;
};

// The faults are lambdas that receive the base fixture, whose members are protected. They cast it
// to this class, where the using-declarations make those members public; the cast holds because
// the test passes itself, and it derives from this class.
class AddExamsGateTest : public AddExamsTest
{
public:
    using AddExamsTest::approve;
    using AddExamsTest::db;
    using AddExamsTest::rights;

    /// The faults of every step of the common lists, in the gate's order.
    /// The laboratory's own texts.
    QList<GateStepCase> listSteps()
    {
        // The order of the list is the assertion: it must match the order in which the gate asks.
        // The first entry has no fault of its own, as the test clears the right when it gets
        // there.
        return {
            {"no right", [](AddExamsTest &, frmFinal &) {}, {}, 0},
            {"account closed",
             [](AddExamsTest &t, frmFinal &) {
                 static_cast<AddExamsGateTest &>(t).db.exec(
                     "UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-11 08:00:00' WHERE IDNum = ?", {kPatient});
             },
             "The patient's account has already been closed. \r\n\r\nIf you have transaction to make, please notify "
             "the Billing staff immediately for further instructions.",
             ui::vbExclamation},
            {"cleared",
             [](AddExamsTest &t, frmFinal &) {
                 // An update and not an insert, so it depends on the account already having a
                 // clearance row for LB; without one it would change nothing and the next step's
                 // box would show.
                 static_cast<AddExamsGateTest &>(t).db.exec(
                     "UPDATE STATION..tbNurseClearance SET ClearDate = '2026-12-11 09:00:00', ClearedBy = 'LAB' "
                     "WHERE IDNum = ? AND RevenueID = 'LB'",
                     {kPatient});
             },
             "Patient is already cleared by (Laboratory Department). If you have requests to make, please notify the "
             "Billing staff immediately for further instructions.",
             ui::vbInformation},
            {"final discharge notice",
             [](AddExamsTest &t, frmFinal &) {
                 // The rule and the notice go together: with this global off, a stored notice does
                 // not stop a request, which the test of the buttons uses to go on past it.
                 modStart::NoRequestingAfterFinalNotice = true;
                 static_cast<AddExamsGateTest &>(t).db.exec(
                     "INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RecordStatus) VALUES (?, 'F')", {kPatient});
             },
             "Final discharge order was already sent for " + kPatientName + ".", ui::vbCritical},
            {"no admitting diagnosis", [](AddExamsTest &, frmFinal &w) { testsupport::editPatient(w, [](PatientInWork &p) { p.AdmittingDiagnosis = "  "; }); },
             "Please provide patient's admitting diagnosis first before sending any requests.", ui::vbCritical},
            {"no height and weight", [](AddExamsTest &, frmFinal &w) { testsupport::editPatient(w, [](PatientInWork &p) { p.Weight = "0"; }); },
             "Please provide patient's height and weight before sending laboratory requests.", ui::vbCritical},
            {"cash basis", [](AddExamsTest &t, frmFinal &) { static_cast<AddExamsGateTest &>(t).approve("OkeyLab", 0); },
             "The patient's account has been placed under cash basis for ( Laboratory Charges ) by the Billing "
             "Officer. Please advise the patient/watcher to see the Billing staff immediately for further "
             "instructions.",
             ui::vbExclamation},
        };
    }
};

// Works backwards to prove the order. With k = 6 only the cash basis is wrong; with k = 5 the
// weight is "0" as well and its box must win; at k = 0 all seven faults stand together and the
// missing right is what the nurse reads.
TEST_F(AddExamsGateTest, EachStepOfTheLaboratoryListRefusesInTurnAndGivesTheEntryBack)
{
    frmFinal &w = workspace();
    QList<GateStepCase> steps = listSteps();
    // The list's own wording, in small letters; the laboratory button writes "request Laboratory
    // Exams" for the same refusal.
    steps[0].text = "Sorry, you don't have access right to request laboratory exams.";
    steps[0].icon = ui::vbInformation;
    // Case k has the faults of steps k and after: only step k's box shows.
    for (int k = int(steps.size()) - 1; k >= 0; --k) {
        SCOPED_TRACE(steps[k].name);
        steps[k].fault(*this, w);
        // The right is taken away only in the last pass. As it is asked first, clearing it any
        // earlier would put its box in place of the one being tested.
        if (k == 0)
            rights.clear();
        // The script keeps what it has shown, so it is emptied before each pass; otherwise the
        // count of one and the index 0 below would belong to an earlier box.
        script.clearShown();
        ok();
        click(*w.lstListLaboratory, "Complete blood count");
        // Fatal, because the lines below read element 0. It also shows that the gate stops at its
        // first refusal and does not go on to the next fault.
        ASSERT_EQ(script.shown().size(), 1);
        EXPECT_EQ(script.shown()[0].text, steps[k].text);
        EXPECT_EQ(script.shown()[0].icon, steps[k].icon);
        EXPECT_EQ(script.shown()[0].title, "Notification");
        EXPECT_FALSE(isTicked(*w.lstListLaboratory, "Complete blood count"));
        EXPECT_TRUE(orderCodes().isEmpty());
        EXPECT_EQ(counter(), "0");
    }
}

// The same piling up for the two other lists, in three steps: cash basis, then a clearance on top,
// then no right. Each new fault takes over the box, so the right is asked before the clearance and
// the clearance before the cash basis.
TEST_F(AddExamsGateTest, TheXrayAndUltrasoundListsUseTheirOwnWords)
{
    frmFinal &w = workspace();
    const struct
    {
        ui::CheckListBox *list;
        const char *exam;
        const char *flag;
        QString noRight;
        QString cleared;
        // Only the beginning of the box, compared with startsWith; the other two texts are
        // compared whole.
        QString cashBasis;
    } cases[] = {
        {w.lstListXray, "Chest pa", "OkeyXray", "Sorry, you don't have access right to Request Xray Exams.",
         "Patient is already cleared by (Xray Department). If you have requests to make, notify the Billing staff "
         "immediately for further instructions.",
         "The patient's account has been placed under cash basis for ( Xray Charges ) by the Billing Officer. "},
        {w.lstListUltra, "Whole abdomen", "OkeyUltra", "Sorry, you don't have access right to Request Ultrasound Exams.",
         "Patient is already cleared by (Ultrasound Department). If you have requests to make, notify the Billing staff "
         "immediately for further instructions.",
         "The patient's account has been placed under cash basis for ( Ultrasound Charges ) by the Billing Officer. "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flag);
        // The clearance is kept per department, so the row must carry the code of the list being
        // clicked, XR or US.
        const QString dept = c.list == w.lstListXray ? "XR" : "US";
        approve(c.flag, 0);
        script.clearShown();
        ok();
        click(*c.list, c.exam);
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages()[0].startsWith(c.cashBasis));

        db.exec("INSERT INTO STATION..tbNurseClearance (IDNum, RevenueID, ClearDate) VALUES (?, ?, '2026-12-11')",
                {kPatient, dept});
        script.clearShown();
        ok();
        click(*c.list, c.exam);
        EXPECT_EQ(script.messages(), QStringList{c.cleared});

        rights.clear();
        script.clearShown();
        ok();
        click(*c.list, c.exam);
        EXPECT_EQ(script.messages(), QStringList{c.noRight});
        EXPECT_FALSE(isTicked(*c.list, c.exam));
        // Given back for the second case. Without it the ultrasound list would answer with the
        // missing right where its cash-basis box is expected.
        rights.insert("1");
    }
    EXPECT_TRUE(orderCodes().isEmpty());
}

// Follows two exams from tick to order and back. The laboratory exam carries STAT and a remark and
// the x-ray neither, so that the two rows differ where the remarks dialog decides them.
TEST_F(AddExamsTest, AnExamBecomesAnOrderWithItsDetailsAndPriceAndUntickingRemovesIt)
{
    frmFinal &w = workspace();
    expectRemarks(true, "FASTING");
    click(*w.lstListLaboratory, "Complete blood count");
    // This handler also leaves the exam routine and without remarks, which is why the x-ray's row
    // has "N" and an empty remark.
    expectRemarks(false, {}, [](frmRemarks &remarks) {
        // Only a laboratory exam has a specimen to choose.
        EXPECT_FALSE(remarks.cmdSpecimen->isEnabled());
        EXPECT_FALSE(remarks.lblSpecimen.value(1)->isEnabled());
    });
    click(*w.lstListXray, "Chest pa");

    const QString cbc = w.lstListLaboratory->List(entry(*w.lstListLaboratory, "Complete blood count"));
    const QString chest = w.lstListXray->List(entry(*w.lstListXray, "Chest pa"));
    // The row's columns joined by bars. Among them are the department and code, the price in
    // column 5, "Y" for STAT in column 7, the remark, and then the list's name, the entry's text
    // and its index, which tie the order to the entry it came from.
    EXPECT_EQ(order(1), "LB|L001|Complete blood count|1|385|HEM|Y|FASTING|lstListLaboratory|" + cbc + "|"
                            + QString::number(entry(*w.lstListLaboratory, "Complete blood count")) + "|S01|0|0|0|||||0");
    EXPECT_EQ(order(2), "XR|X001|Chest pa|1|715||N||lstListXray|" + chest + "|"
                            + QString::number(entry(*w.lstListXray, "Chest pa")) + "|0|0|0|0|0||||");
    EXPECT_TRUE(isTicked(*w.lstListLaboratory, "Complete blood count"));
    EXPECT_EQ(counter(), "2");

    // No dialog or box is scripted for the two unticks: taking an exam back asks nothing, and the
    // empty message list at the end confirms it.
    click(*w.lstListLaboratory, "Complete blood count");
    click(*w.lstListXray, "Chest pa");
    EXPECT_TRUE(orderCodes().isEmpty());
    // Two rows mean an empty grid: the heading and the blank row that stays.
    EXPECT_EQ(orders().Rows(), 2);
    EXPECT_EQ(counter(), "0");
    EXPECT_EQ(script.messages(), QStringList{});
}

// The gate also runs when an exam is unticked. What matters is that a refused untick leaves the
// order in the grid, so that an order is not lost by a click the nurse had no right to make.
TEST_F(AddExamsTest, AnUntickTheGateRefusesKeepsTheOrder)
{
    frmFinal &w = workspace();
    ui::CheckListBox &list = *w.lstListLaboratory;
    expectRemarks();
    click(list, "Complete blood count");

    // The right goes only after the exam has been ordered, so it is the untick that is refused and
    // not the tick.
    rights.clear();
    ok();
    click(list, "Complete blood count");
    EXPECT_EQ(script.messages(), QStringList{"Sorry, you don't have access right to request laboratory exams."});
    EXPECT_EQ(orderCodes(), QStringList{"LB/L001"});

    // The chart's prerequisites refuse an untick without a word.
    rights.insert(QStringLiteral("1"));
    // The tick is set in code so that the Space that follows is an untick once more, whatever the
    // refused one left in the list.
    list.setSelected(entry(list, "Complete blood count"), true);
    // A height of "0" counts as missing. On a tick the missing chart values bring a box; on an
    // untick there is none, so no answer is queued here, yet the order must still stay.
    testsupport::editPatient(w, [](PatientInWork &p) { p.Height = QStringLiteral("0"); });
    script.clearShown();
    click(list, "Complete blood count");
    EXPECT_EQ(script.messages(), QStringList{});
    EXPECT_EQ(orderCodes(), QStringList{"LB/L001"});
    EXPECT_EQ(counter(), "1");
}

// Orders the same exam in several room classes and takes it back each time. The surcharge is a
// tenth of the class price: 350 becomes 385 in class C, and 420 becomes 462 in class A.
TEST_F(AddExamsTest, ThePriceFollowsTheRoomClassAndInternationalPatientsPayTheSurcharge)
{
    frmFinal &w = workspace();
    const struct
    {
        const char *roomClass;
        bool international;
        const char *amount;
    } cases[] = {
        {"A", false, "420"}, {"C", false, "350"}, {"C", true, "385"}, {"A", true, "462"},
        // An HMO patient's room class, on the HMO price list.
        {"AS", false, "380"},
        // No price in the class: the laboratory still orders it, unpriced.
        {"Z", true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.roomClass);
        modStart::RequestRoomClassID = QLatin1String(c.roomClass);
        // Deleted before it is inserted, so that the setup table has one such row however many
        // passes have run.
        db.exec("DELETE FROM STATION..tbNurseSetup WHERE Field = 'NurseAllowInternationalRate'");
        db.exec("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES ('NurseAllowInternationalRate', '1', '1')");
        // "LOCAL" is charged the plain class price; the other nationality brings the surcharge, as
        // long as the setup row above allows it.
        db.exec("UPDATE PATIENT_DATA..tbMaster SET Nationality = ? WHERE HospNum = '00194478'",
                {c.international ? "CANADIAN" : "LOCAL"});
        // The parameters are loaded again after the row is written, so that the rate setting is in
        // force before the exam is priced.
        modStart::Parameters().LoadParameters();
        expectRemarks();
        click(*w.lstListLaboratory, "Complete blood count");
        // Column 5 is the price. In class Z it is empty and not zero, and the laboratory order
        // exists all the same.
        EXPECT_EQ(orders().TextMatrix(1, 5), c.amount);
        // Takes the order back, so that row 1 belongs to the next class's order and the entry is
        // free to be ticked again.
        click(*w.lstListLaboratory, "Complete blood count");
    }
}

// The counterpart of the laboratory's unpriced order: in class Z these two departments refuse the
// exam. No order is left and the tick is taken off again.
TEST_F(AddExamsTest, AnXrayOrUltrasoundExamWithoutAPriceIsRefusedAndGivenBack)
{
    frmFinal &w = workspace();
    modStart::RequestRoomClassID = QStringLiteral("Z");
    for (ui::CheckListBox *list : {w.lstListXray, w.lstListUltra}) {
        const QString exam = list == w.lstListXray ? "Chest pa" : "Whole abdomen";
        script.clearShown();
        // The remarks are entered and the price box is then answered, so filling in the dialog
        // does not by itself make an order.
        expectRemarks();
        ok();
        click(*list, exam);
        EXPECT_EQ(script.messages(), QStringList{"Cannot charge examination with Zero(0) amount."});
        EXPECT_FALSE(isTicked(*list, exam));
    }
    EXPECT_TRUE(orderCodes().isEmpty());
}

// Three different refusals: a pending request is refused outright, a processed one may be repeated
// if the nurse says Yes, and an exam already among the orders is refused even after that Yes.
TEST_F(AddExamsTest, PendingProcessedAndDuplicateExamsAreRefusedAndGivenBack)
{
    frmFinal &w = workspace();
    // Without a status the request is still pending, and the box offers only OK; no remarks dialog
    // is scripted, as none may open.
    db.exec("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum, RevenueID, ItemID, RequestDate, RecordStatus) "
            "VALUES ('R1', ?, 'LB', 'L004', '2026-12-11 07:00:00', NULL)",
            {kPatient});
    ok();
    click(*w.lstListLaboratory, "Fasting blood sugar");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_TRUE(script.shown()[0].text.startsWith("The same exam had been requested at "));
    EXPECT_FALSE(isTicked(*w.lstListLaboratory, "Fasting blood sugar"));

    // Processed, status 'X', with the time taken from the clock, so that the exam has just been
    // done on whatever day the test runs. This one brings a question instead of a refusal.
    db.exec("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum, RevenueID, ItemID, ProcessDate, RecordStatus) "
            "VALUES ('R2', ?, 'LB', 'L001', strftime('%Y-%m-%d %H:%M:%S', 'now', 'localtime'), 'X')",
            {kPatient});
    script.clearShown();
    // No means that the exam is not repeated: the entry is given back before the remarks are asked
    // for.
    script.answer(ui::vbNo);
    click(*w.lstListLaboratory, "Complete blood count");
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].title, "Message ");
    EXPECT_FALSE(isTicked(*w.lstListLaboratory, "Complete blood count"));
    EXPECT_TRUE(orderCodes().isEmpty());

    // Repeated on purpose: it is ordered; entered a second way, it is a
    // duplicate.
    script.answer(ui::vbYes);
    expectRemarks();
    click(*w.lstListLaboratory, "Complete blood count");
    EXPECT_EQ(orderCodes(), QStringList{"LB/L001"});
    // Takes off the tick but not the order, leaving the exam in the grid with its entry free. The
    // next Space is then a second attempt to order the same exam.
    w.lstListLaboratory->setSelected(entry(*w.lstListLaboratory, "Complete blood count"), false);
    script.clearShown();
    // Two boxes this time: the question about the processed exam, answered Yes, and then the
    // duplicate refusal. The earlier Yes is not remembered.
    script.answer(ui::vbYes);
    ok();
    click(*w.lstListLaboratory, "Complete blood count");
    EXPECT_EQ(script.messages().last(), "Examination is already in the Orders List.");
    EXPECT_FALSE(isTicked(*w.lstListLaboratory, "Complete blood count"));
    EXPECT_EQ(orderCodes(), QStringList{"LB/L001"});
}

// The sugar (L004) is a member of the panel (L009) and the blood count (L001) is not, so the panel
// must remove the first and leave the second. Creatinine (L010) is a member ordered only after the
// panel.
TEST_F(AddExamsTest, AProfileReplacesItsOrderedMembersAndRefusesThemAfterwards)
{
    frmFinal &w = workspace();
    expectRemarks();
    click(*w.lstListLaboratory, "Fasting blood sugar");
    expectRemarks();
    click(*w.lstListLaboratory, "Complete blood count");

    // Left without Enter, the panel orders nothing and leaves the sugar's
    // order alone.
    ok();
    // A dialog without a handler is left without Enter. The nurse has by then read that the sugar
    // is included, but its order may go only once the panel itself is ordered.
    script.onModal("frmRemarks");
    click(*w.lstListLaboratory, "Chemistry panel");
    EXPECT_EQ(script.messages(), QStringList{"The Exam FASTING BLOOD SUGAR in the ORDER LIST is included in this "
                                             "Profile(CHEMISTRY PANEL)"});
    EXPECT_FALSE(isTicked(*w.lstListLaboratory, "Chemistry panel"));
    EXPECT_EQ(orderCodes(), (QStringList{"LB/L004", "LB/L001"}));
    // Row 1 is blank, so the abandoned panel was not noted as ordered. Had it been, its members
    // would be refused for a profile that is not there.
    EXPECT_EQ(w.mshflexProfileList->TextMatrix(1, 1), "");

    ok();
    expectRemarks();
    click(*w.lstListLaboratory, "Chemistry panel");
    // The sugar's row is gone, the blood count has moved up and the panel stands last: L004, L001
    // has become L001, L009.
    EXPECT_EQ(orderCodes(), (QStringList{"LB/L001", "LB/L009"}));
    EXPECT_FALSE(isTicked(*w.lstListLaboratory, "Fasting blood sugar"));
    EXPECT_TRUE(isTicked(*w.lstListLaboratory, "Chemistry panel"));

    script.clearShown();
    ok();
    // Only the box is scripted and no remarks, since a member of an ordered panel is refused
    // before its details are asked for.
    click(*w.lstListLaboratory, "Creatinine");
    EXPECT_EQ(script.messages(), QStringList{"This Exam CREATININE is included in this Profile(CHEMISTRY PANEL)"});
    EXPECT_FALSE(isTicked(*w.lstListLaboratory, "Creatinine"));

    // Withdrawn, the panel's members may be ordered again.
    click(*w.lstListLaboratory, "Chemistry panel");
    // With the panel unticked the same click leads to the remarks and to an order. The sugar that
    // the panel replaced does not come back by itself.
    expectRemarks();
    click(*w.lstListLaboratory, "Creatinine");
    EXPECT_EQ(orderCodes(), (QStringList{"LB/L001", "LB/L010"}));
}

// The dialog is simply left, which must count as a change of mind: no order, and no tick that
// would suggest there is one.
TEST_F(AddExamsTest, LeavingTheRemarksGivesTheEntryBackWithoutAnOrder)
{
    frmFinal &w = workspace();
    script.onModal("frmRemarks");
    click(*w.lstListUltra, "Whole abdomen");
    EXPECT_FALSE(isTicked(*w.lstListUltra, "Whole abdomen"));
    EXPECT_TRUE(orderCodes().isEmpty());
}

// The entry given back after Escape on the remarks is filed again at its
// place; the nurse's place stays on it, so the next Space ticks the same
// exam and not the one below it.
TEST_F(AddExamsTest, EscapeOnTheRemarksKeepsTheNursesPlaceOnTheExam)
{
    frmFinal &w = workspace();
    const struct
    {
        ui::CheckListBox *list;
        const char *exam;
        const char *order;
    } cases[] = {
        {w.lstListLaboratory, "Complete blood count", "LB/L001"},
        {w.lstListXray, "Abdomen supine and upright", "XR/X002"},
        {w.lstListUltra, "Upper abdomen ultrasound", "US/U004"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.exam);
        ui::CheckListBox &list = *c.list;
        const int place = entry(list, c.exam);
        // An entry below is needed: on the last one, a current row that had slipped down by one
        // could not be told apart from one that stayed.
        ASSERT_LT(place + 1, list.ListCount()) << "an exam with another one below it";
        // A real Escape key and not a call to close, so that the dialog's own handling of the key
        // is what gives the entry back.
        script.onModal(QStringLiteral("frmRemarks"),
                       [](QDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
        click(list, c.exam);
        EXPECT_EQ(list.ListIndex(), place);
        // The description takes up the first 45 characters of an entry, padded with blanks; the
        // position alone would not show that the same exam is filed there again.
        EXPECT_EQ(list.List(list.ListIndex()).left(45).trimmed(), QLatin1String(c.exam));
        EXPECT_TRUE(ticked(list).isEmpty());
        EXPECT_TRUE(orderCodes().isEmpty());

        // Space where the nurse is: the same exam, this time with its
        // details.
        expectRemarks();
        // Sent straight to the list and not through click(), which sets the current row first and
        // would hide a place that had been lost.
        QTest::keyClick(&list, Qt::Key_Space);
        EXPECT_EQ(ticked(list), QStringList{list.List(place)});
        EXPECT_TRUE(isTicked(list, c.exam));
        EXPECT_EQ(orderCodes(), QStringList{QLatin1String(c.order)});
        EXPECT_EQ(list.ListIndex(), place);

        // Unticked again, for the next list's case.
        QTest::keyClick(&list, Qt::Key_Space);
        // The orders are shared by the three lists, so an order left here would break the next
        // case's check for an empty grid.
        EXPECT_TRUE(orderCodes().isEmpty());
    }
    EXPECT_TRUE(script.messages().isEmpty());
}

// Billing that has not decided is treated like billing that has refused. The test sends null
// through both ways in, the list and the button, as each has its own gate.
TEST_F(AddExamsTest, ANullApprovalIsCashBasisForTheListsAndTheButtons)
{
    frmFinal &w = workspace();
    approve("OkeyLab", QVariant());
    // The account was changed directly in the database after the constructor had validated it, so
    // the admission is read again before the gate is tried.
    modStart::PatientSearch->Admission().Refresh();
    ok();
    click(*w.lstListLaboratory, "Complete blood count");
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith("The patient's account has been placed under cash basis"));

    script.clearShown();
    ok();
    // Only a box is scripted, so the entry form may not open: without the per-exam rule, cash
    // basis stops the button as well.
    w.cmdLabMore->click();
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith("The patient's account has been placed under cash basis"));
    EXPECT_TRUE(orderCodes().isEmpty());
}

// Here the cash-basis box informs and does not stop: after it, the exam itself decides. A
// restricted one gets a second box and an unrestricted one goes on to its remarks.
TEST_F(AddExamsTest, AtHospitalsRestrictingPerExamACashBasisPatientGetsOnlyUnrestrictedExams)
{
    frmFinal &w = workspace();
    // This client name switches the per-exam rule on. The constructor clears the name, so the
    // other tests see the cash basis refuse outright.
    modStart::ClientName = QStringLiteral("QEV");
    approve("OkeyLab", 0);
    const QString cashBasis = "The patient's account has been placed under cash basis for ( Laboratory Charges ) by "
                              "the Billing Officer. Please advise the patient/watcher to see the Billing staff "
                              "immediately for further instructions.";

    // One OK for the cash-basis notice and one for the refusal of the exam. No remarks are
    // scripted, as a restricted exam does not get that far.
    ok(2);
    click(*w.lstListLaboratory, "Troponin i");
    ASSERT_EQ(script.shown().size(), 2);
    EXPECT_EQ(script.shown()[0].text, cashBasis);
    EXPECT_EQ(script.shown()[1].text, "Item/Exam is restricted for Cash Basis Patients! ");
    EXPECT_EQ(script.shown()[1].title, "Restricted");
    EXPECT_EQ(script.shown()[1].icon, ui::vbExclamation);
    EXPECT_FALSE(isTicked(*w.lstListLaboratory, "Troponin i"));

    // An unrestricted exam is ordered and shows unticked, so that the next
    // tick meets the cash basis again.
    script.clearShown();
    // The same notice as before, but the remarks follow it instead of a second box.
    ok();
    expectRemarks();
    click(*w.lstListLaboratory, "Complete blood count");
    EXPECT_EQ(orderCodes(), QStringList{"LB/L001"});
    EXPECT_FALSE(isTicked(*w.lstListLaboratory, "Complete blood count"));
    script.clearShown();
    // The entry shows unticked although its order exists, so this Space is a tick. It meets the
    // cash basis and then the duplicate check, which keeps the exam from being ordered twice.
    ok(2);
    click(*w.lstListLaboratory, "Complete blood count");
    EXPECT_EQ(script.messages(), (QStringList{cashBasis, "Examination is already in the Orders List."}));
    EXPECT_EQ(orderCodes(), QStringList{"LB/L001"});
    EXPECT_EQ(counter(), "1");
}

// Sets two faults at once and compares which one each button reports, then adds a third that both
// must report first. With all of them gone, each button opens the same form for its own
// department.
TEST_F(AddExamsTest, TheButtonsRunTheGateInTheirOwnOrderAndOpenTheEntryForm)
{
    frmFinal &w = workspace();
    // The discharge notice and the missing diagnosis together: the
    // laboratory asks for the chart first, the others for the notice.
    modStart::NoRequestingAfterFinalNotice = true;
    // Status 'P' here and 'F' in the list's test: both stop the request with the same box.
    db.exec("INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RecordStatus) VALUES (?, 'P')", {kPatient});
    testsupport::editPatient(w, [](PatientInWork &p) { p.AdmittingDiagnosis.clear(); });
    ok(2);
    w.cmdLabMore->click();
    w.cmdXrayMore->click();
    EXPECT_EQ(script.messages(),
              (QStringList{"Please provide patient's admitting diagnosis first before making any transaction.",
                           "Final discharge order was already sent for " + kPatientName + "."}));

    // The notice and the missing diagnosis are still in place, so these two boxes also show that
    // the right is asked before either of them.
    rights.clear();
    script.clearShown();
    ok(2);
    w.cmdLabMore->click();
    w.cmdUltraMore->click();
    EXPECT_EQ(script.messages(), (QStringList{"Sorry, you don't have access right to request Laboratory Exams.",
                                              "Sorry, you don't have access right to Request Ultrasound Exams."}));

    rights.insert("1");
    // The notice stays in the database and only the rule is switched off, which is enough to let
    // the buttons through.
    modStart::NoRequestingAfterFinalNotice = false;
    testsupport::editPatient(w, [](PatientInWork &p) { p.AdmittingDiagnosis = "CKD"; });
    struct Way
    {
        QPushButton *button;
        const char *caption;
        const char *dept;
    };
    for (const Way &way : {Way{w.cmdLabMore, "Laboratory Request Entry", "LB"}, Way{w.cmdUltraMore, "Ultrasound Request Entry", "US"},
                           Way{w.cmdXrayMore, "Xray Request Entry", "XR"}}) {
        // No handler enters an exam; the form is only looked at and left. Title, code box,
        // Department and the global code are all compared, as they must agree on the department
        // that was clicked.
        script.onModal("frmRequest", [way](QDialog &form) {
            auto &entry = static_cast<frmRequest &>(form);
            EXPECT_EQ(entry.windowTitle(), way.caption);
            EXPECT_EQ(entry.txtDept->text(), way.dept);
            EXPECT_EQ(entry.Department, way.dept);
            EXPECT_EQ(modStart::RequestDeptCode, way.dept);
        });
        way.button->click();
    }
}

// Walks through the approval twice: once to a signed STAT order and once to a nurse who gives up.
// The script's order is the expected dialogue: notice, question, log-in, second question, log-in,
// entry form.
TEST_F(AddExamsTest, ASupervisorLetsAStatRequestOfACashBasisAccountIn)
{
    frmFinal &w = workspace();
    approve("OkeyXray", 0);

    // Without the hospital's bypass: the cash-basis box and nothing else.
    ok();
    w.cmdXrayMore->click();
    ASSERT_EQ(script.messages().size(), 1);

    modStart::IsAllowByPassClinicalDepartmentCashBasis = true;
    // A refused log-in, the nurse insists, the supervisor then signs.
    script.clearShown();
    ok();
    script.answer(ui::vbYes);
    // Left without signing, which does not end the matter: the nurse is asked once more whether
    // she wants the bypass.
    script.onModal("frmSupervisorAccessCode");
    script.answer(ui::vbYes);
    script.onModal("frmSupervisorAccessCode", [](QDialog &form) {
        auto &supervisor = static_cast<frmSupervisorAccessCode &>(form);
        supervisor.txtUserID->setText(QStringLiteral("10005"));
        supervisor.txtAccessCode->setText(QStringLiteral("604592"));
        supervisor.cmdOption[0]->click();
    });
    // The approval exists while the form is open and is cleared by the time the button's click
    // returns, so it cannot carry over to a later request.
    script.onModal("frmRequest", [this](QDialog &form) {
        EXPECT_TRUE(modStart::CashBasisBypass.has_value());
        auto &entry = static_cast<frmRequest &>(form);
        // Scripted inside the form's handler, because the remarks open only when Return is pressed
        // below. The check sees STAT already chosen; the handler then picks routine on purpose.
        expectRemarks(false, {}, [](frmRemarks &remarks) { EXPECT_TRUE(remarks.optStat[1]->isChecked()); });
        entry.txtEntry->setText("X002");
        QTest::keyClick(entry.txtEntry, Qt::Key_Return);
        // Passes the entered exam on to the orders of the workspace, where the checks after the
        // click look for it.
        entry.cmdOption[0]->click();
    });
    w.cmdXrayMore->click();
    const QStringList shown = script.messages();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[1], "Note: You can by pass the cash basis condition if the request is really a 'STAT'.\n\r"
                        "Provided that you will enter the reason for the STAT request and a Supervisor Log-in.\n\r\n\r"
                        "Do you want to proceed?");
    EXPECT_EQ(shown[2], "Selected transaction will not continue. \r\nAre you sure you want to by pass the cash basis "
                        "condition if the request is really a 'STAT'?");
    EXPECT_EQ(orderCodes(), QStringList{"XR/X002"});
    // Even though the nurse chose routine, the approval was for STAT.
    EXPECT_EQ(orders().TextMatrix(1, 7), "Y");
    EXPECT_EQ(orders().TextMatrix(1, 5), "902");
    // Column 21 keeps the user ID of the supervisor who signed, so the order itself shows whose
    // approval it rests on.
    EXPECT_EQ(orders().TextMatrix(1, 21), "10005");
    EXPECT_FALSE(modStart::CashBasisBypass.has_value());
    EXPECT_EQ(counter(), "1");

    // Declined at the second question: nothing opens.
    script.clearShown();
    ok();
    script.answer(ui::vbYes);
    script.onModal("frmSupervisorAccessCode");
    script.answer(ui::vbNo);
    w.cmdXrayMore->click();
    // The notice, the two questions and the unsigned log-in make four; an entry form would have
    // been a fifth.
    EXPECT_EQ(script.shown().size(), 4);
    EXPECT_EQ(orderCodes(), QStringList{"XR/X002"});
}

// With the per-exam rule the form opens for a cash-basis account too, and the restriction is
// applied to the code typed into it. Ultrasound then adds the supervisor's bypass, which opens the
// form a second time.
TEST_F(AddExamsTest, AtHospitalsRestrictingPerExamTheButtonsOpenTheEntryFormForACashBasisAccount)
{
    frmFinal &w = workspace();
    modStart::ClientName = QStringLiteral("QEV");
    approve("OkeyLab", 0);
    approve("OkeyUltra", 0);
    // Laboratory: once, without a bypass; the form refuses a restricted exam.
    ok();
    script.onModal("frmRequest", [this](QDialog &form) {
        auto &entry = static_cast<frmRequest &>(form);
        // Queued from inside the form, for the box that appears when the restricted code is
        // entered.
        ok();
        entry.txtEntry->setText("L003");
        QTest::keyClick(entry.txtEntry, Qt::Key_Return);
        // The refused exam must not reach the entry grid: the code cell of the first row is still
        // empty.
        EXPECT_EQ(entry.mshflexEntry->TextMatrix(1, frmRequest::colCode), QString());
        EXPECT_FALSE(modStart::CashBasisBypass.has_value());
        // The refused code stays in the box; the script is done with it.
        testsupport::closeUnasked(form);
    });
    w.cmdLabMore->click();
    EXPECT_EQ(script.messages().last(), "Item/Exam is restricted for Cash Basis Patients! ");

    // Ultrasound with the bypass: first without it, then, approved, with it.
    modStart::IsAllowByPassClinicalDepartmentCashBasis = true;
    script.clearShown();
    ok();
    // The first opening has no approval yet. Leaving this form is what leads to the question about
    // the bypass, and a Yes with the supervisor's log-in opens it again.
    script.onModal("frmRequest", [](QDialog &) { EXPECT_FALSE(modStart::CashBasisBypass.has_value()); });
    script.answer(ui::vbYes);
    script.onModal("frmSupervisorAccessCode", [](QDialog &form) {
        auto &supervisor = static_cast<frmSupervisorAccessCode &>(form);
        supervisor.txtUserID->setText(QStringLiteral("10005"));
        supervisor.txtAccessCode->setText(QStringLiteral("604592"));
        supervisor.cmdOption[0]->click();
    });
    script.onModal("frmRequest", [](QDialog &) { EXPECT_TRUE(modStart::CashBasisBypass.has_value()); });
    w.cmdUltraMore->click();
    // Nothing scripted is left over, which proves that the form opened both times and that the
    // log-in between them took place.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_FALSE(modStart::CashBasisBypass.has_value());
}

} // namespace
