// The patient's batch of orders without the workspace: the orders grid shown
// from a batch, the credit line and the department gate asked about a
// patient value and a batch, and the send of a batch for a patient.

#include "support/AppFixture.h"
#include "support/ServerClock.h"

#include "components/clsPatientSearch.h"
#include "lookups/modStartBillingChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/StandIn.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "requests/frmRequestingDoctor.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/WindowWork.h"
#include "requests/DepartmentGate.h"
#include "requests/OrderBatch.h"
#include "requests/SendRequests.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"

#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QWidget>

#include <functional>

namespace {

const QString kBatchPatient = QStringLiteral("2610466");
const QString kBatchHospNum = QStringLiteral("00290143");
const QString kBatchNurse = QStringLiteral("10457");

// Builds one order of quantity 1 whose remaining fields follow from the department and the
// supervisor. With "XR" and supervisor "20001" the section stays blank and Stat is "Y"; with "LB"
// and no supervisor the section is "HEM" and Stat is "N".
Order order(const QString &department, const QString &code, const QString &description, const QString &amount,
            const QString &supervisor = {})
{
    Order o;
    o.Department = department;
    o.Code = code;
    o.Description = description;
    o.Quantity = QStringLiteral("1");
    o.Amount = amount;
    o.Section = department == QLatin1String("LB") ? QStringLiteral("HEM") : QString();
    o.Stat = supervisor.isEmpty() ? QStringLiteral("N") : QStringLiteral("Y");
    // These six flags are "0" rather than blank, and the row texts expected of the grid rely on
    // it: columns 12 to 16 and column 20 each read 0.
    o.Specimen = o.Transplant = o.Dialysis = o.MorningPickUp = o.Portable = o.ToInclude = QStringLiteral("0");
    o.ApprovingSupervisor = supervisor;
    return o;
}

/// The demo hospital's patient, as the workspace's patient load reads it.
PatientInWork demoPatient()
{
    PatientInWork patient;
    patient.IdNum = kBatchPatient;
    patient.HospNum = kBatchHospNum;
    patient.LastName = QStringLiteral("SANTOS");
    patient.FirstName = QStringLiteral("MIGUEL");
    patient.MiddleName = QStringLiteral("ANGELO");
    patient.RoomID = QStringLiteral("405");
    patient.StationID = QStringLiteral("4SW");
    // The diagnosis, height and weight are filled in so that the gate's prerequisites hold for
    // this value; the gate cases blank or zero one of them to be refused.
    patient.AdmittingDiagnosis = QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA");
    patient.Height = QStringLiteral("168");
    patient.Weight = QStringLiteral("70");
    return patient;
}

// Holds the clock as a base class because bases are built left to right, before any member: listed
// ahead of AppTest, the clock exists before the application starts and is destroyed after it. As
// an ordinary member of the fixture it would come too late and go too early.
struct BatchClockFirst
{
    ServerClock serverClock;
};

// Prepares what the workspace would otherwise have set up: the station, the hospital settings and
// the patient search on the test's connection. The tests can then call the grid, the checks and
// the send directly.
class OrderBatchTest : protected BatchClockFirst, public testsupport::AppTest
{
protected:
    OrderBatchTest() : AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        modStart::StationID = QStringLiteral("4SW");
        modStart::LoadHospitalSettings();
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(db.connection(), QString());
        // No printout: the send alone is under test.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'NurseDontPrintLabRequestForm'"));
        // The DELETE before it leaves this as the one row of the field, whatever the database held
        // at the start.
        db.exec(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, Value, Status) "
                               "VALUES ('NurseDontPrintLabRequestForm', '1', '1')"));
        // The first load ran before the row was there, so the settings are read once more to take
        // it in.
        modStart::LoadHospitalSettings();
    }
    ~OrderBatchTest() override
    {
        // The gate test installs a check that refers to a local set of its own, so the check must
        // not stay installed for the next test.
        modUserChecks::setRightCheck({});
        modStart::PatientSearch.reset();
    }

    int written(const QString &table) { return db.count(table, QStringLiteral("IDNum = ?"), {kBatchPatient}); }

    // A test queues an answer before an action that is to open a message box, and afterwards reads
    // here what was shown.
    ui::DialogScript script;
};

TEST_F(OrderBatchTest, TheOrdersGridShowsTheBatchWithTheSupervisorHidden)
{
    OrderBatch batch;
    ui::FlexGrid grid;
    grid.resize(900, 200);
    ordersGrid::reset(grid);
    ordersGrid::sizeColumns(grid, false);
    // The test never draws the grid itself from here on. Adding, removing and clearing have to
    // reach it through this callback, or the row counts below would not move.
    batch.changed = [&] { ordersGrid::show(grid, batch); };

    // The supervisor makes this order Stat "Y" and fills the last column, which must hold the
    // value although the nurse is not shown it.
    Order typed = order(QStringLiteral("XR"), QStringLiteral("X001"), QStringLiteral("CHEST PA"), QStringLiteral("650"),
                        QStringLiteral("20001"));
    // The apostrophe has to arrive in the cell as typed, neither doubled nor dropped.
    typed.Remarks = QStringLiteral("O'BRIEN VIEW");
    typed.Reason = QStringLiteral("R/O PNEUMONIA");
    Order ticked = order(QStringLiteral("LB"), QStringLiteral("L001"), QStringLiteral("COMPLETE BLOOD COUNT"),
                         QStringLiteral("350"));
    // An order ticked in a list carries the list's name, the entry's text and its index; the typed
    // order leaves these three blank, so both kinds of row are covered.
    ticked.List = QStringLiteral("lstListLaboratory");
    ticked.ListEntry = QStringLiteral("COMPLETE BLOOD COUNT ... L001");
    ticked.ListIndex = QStringLiteral("3");
    // The ticked order is added first although it is built second: rows follow the order of
    // adding, so it is row 1.
    batch.add(ticked);
    batch.add(typed);

    // Three rows are the header and two orders; 22 columns are the marker column 0 and 21 fields
    // of an order.
    ASSERT_EQ(grid.Rows(), 3);
    ASSERT_EQ(grid.Cols(), 22);
    const QStringList header{QStringLiteral("DEPT"), QStringLiteral("CODE"), QStringLiteral("DESCRIPTION"),
                             QStringLiteral("QTY"), QStringLiteral("AMOUNT"), QStringLiteral("SECTION"),
                             QStringLiteral("STAT"), QStringLiteral("REMARKS"), QStringLiteral("LIST"),
                             QStringLiteral("STRING"), QStringLiteral("INDEX"), QStringLiteral("SPECIMEN"),
                             QStringLiteral("TRANSPLANT"), QStringLiteral("DIALYSIS")};
    // Headings are compared without their padding, since trailing blanks there only widen a
    // column. The list covers columns 1 to 14.
    for (int col = 1; col <= header.size(); ++col)
        EXPECT_EQ(grid.TextMatrix(0, col).trimmed(), header.at(col - 1)) << "column " << col;
    // Joins columns 1 to 21 of a row, so a value that slipped into a neighbouring column shows up
    // as a shifted bar.
    const auto row = [&](int r) {
        QStringList cells;
        for (int col = 1; col <= 21; ++col)
            cells << grid.TextMatrix(r, col);
        return cells.join(u'|');
    };
    EXPECT_EQ(row(1), QStringLiteral("LB|L001|COMPLETE BLOOD COUNT|1|350|HEM|N||lstListLaboratory|"
                                     "COMPLETE BLOOD COUNT ... L001|3|0|0|0|0|0||||0|"));
    EXPECT_EQ(row(2), QStringLiteral("XR|X001|CHEST PA|1|650||Y|O'BRIEN VIEW||||0|0|0|0|0|R/O PNEUMONIA|||0|20001"));
    // The nurse sees the request's own columns; the amount only where the
    // hospital shows prices, the bookkeeping and the supervisor never.
    for (int col : {1, 2, 3, 4, 6, 7, 8})
        EXPECT_GT(grid.ColWidth(col), 0) << "column " << col;
    for (int col = 9; col <= 21; ++col)
        EXPECT_EQ(grid.ColWidth(col), 0) << "column " << col;
    // The amount is hidden here because the columns were sized with false; sizing them again with
    // true brings it out without the batch being shown anew.
    EXPECT_EQ(grid.ColWidth(5), 0);
    ordersGrid::sizeColumns(grid, true);
    EXPECT_GT(grid.ColWidth(5), 0);

    // Taking the first order away moves the second up; an empty batch is one
    // blank row with nothing left of the last order.
    batch.removeAt(0);
    ASSERT_EQ(grid.Rows(), 2);
    EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("X001"));
    batch.clear();
    ASSERT_EQ(grid.Rows(), 2);
    // Twenty-one blank cells have twenty bars between them, so a single leftover value would break
    // the match.
    EXPECT_EQ(row(1), QString(20, u'|'));
}

// Checks the limit on both sides of the exact remainder, and that an unreadable amount is an error
// rather than a yes or a no.
TEST_F(OrderBatchTest, TheCreditLineCountsTheBatchOfThePatient)
{
    // 47,850.00 billed and 1,200.00 pending against a credit line of 50,000.
    const PatientInWork patient = demoPatient();
    struct Case
    {
        const char *name;
        QStringList amounts;
        bool within;
        bool raises;
    };
    // The line leaves 50,000 - 47,850 - 1,200 = 950. So 500 + 450 just fits and 500 + 450.01 does
    // not. "1,000" is beyond the line only if the separator is read properly; taken as 1 it would
    // fit.
    const QList<Case> cases{
        {"no orders", {}, true, false},
        {"up to the line", {QStringLiteral("500"), QStringLiteral("450")}, true, false},
        {"a centavo beyond it", {QStringLiteral("500"), QStringLiteral("450.01")}, false, false},
        {"an amount shown with separators", {QStringLiteral("1,000")}, false, false},
        // Neither within nor told as a credit line used up: raised, for the
        // boundary to tell.
        {"an amount that is no number", {QStringLiteral("350"), QStringLiteral("N/A")}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OrderBatch batch;
        for (const QString &amount : c.amounts)
            batch.add(order(QStringLiteral("LB"), QStringLiteral("L001"), QStringLiteral("CBC"), amount));
        script.clearShown();
        if (c.raises)
            EXPECT_THROW(modStart::IsWithinCreditLine(patient.IdNum, batch.amounts()), db::DbError);
        else
            EXPECT_EQ(modStart::IsWithinCreditLine(patient.IdNum, batch.amounts()), c.within);
        // The check answers or raises and leaves the telling to its caller, so no message may have
        // appeared in any of the cases.
        EXPECT_TRUE(script.shown().isEmpty());
    }
    EXPECT_TRUE(ui::Forms::loaded().isEmpty());
}

// Runs the same list of steps for each case with one thing out of order, and expects the gate to
// stop at the step that covers it.
TEST_F(OrderBatchTest, TheDepartmentGateAsksAboutThePatientValue)
{
    using departmentGate::Outcome;
    using departmentGate::Step;
    // Both the installed check and the "no right" case refer to this set, so clearing it there
    // takes the right away at the next question.
    QSet<QString> rights{QStringLiteral("1")};
    modUserChecks::setRightCheck([&](const QString &right, const QString &) { return rights.contains(right); });
    // Both requirements are switched on, as the cases with a blank diagnosis and a weight of 0
    // expect a refusal because of them.
    modStart::isRequireAdmittingDiagnosis = true;
    modStart::RequireHtWt = true;
    // One way to disturb the patient value, the rights or the database, with the outcome expected
    // of it. The step counts only when the gate does not pass, and an empty message means the text
    // is not compared.
    struct Case
    {
        const char *name;
        std::function<void(PatientInWork &)> arrange;
        Outcome outcome;
        Step step;
        QString message;
    };
    const QList<Case> cases{
        {"everything in order", [](PatientInWork &) {}, Outcome::Passed, Step::Right, {}},
        {"no right", [&](PatientInWork &) { rights.clear(); }, Outcome::Refused, Step::Right,
         QStringLiteral("Sorry, you don't have access right to request laboratory exams.")},
        {"no admitting diagnosis on the value", [](PatientInWork &p) { p.AdmittingDiagnosis = QStringLiteral("  "); },
         Outcome::Refused, Step::ListPrerequisites,
         QStringLiteral("Please provide patient's admitting diagnosis first before sending any requests.")},
        {"a weight of 0 on the value", [](PatientInWork &p) { p.Weight = QStringLiteral("0"); }, Outcome::Refused,
         Step::ListPrerequisites,
         QStringLiteral("Please provide patient's height and weight before sending laboratory requests.")},
        {"the laboratory on cash basis",
         [this](PatientInWork &) {
             // Cash basis is read from the patient's record, not from the value, so this case
             // changes the table where its neighbours change the patient.
             db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 0 WHERE IDNum = ?"), {kBatchPatient});
         },
         Outcome::CashBasis, Step::CashBasis, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The rights and the laboratory flag outlive a round of the loop, so both are put back
        // before the next case disturbs them.
        rights = {QStringLiteral("1")};
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET OkeyLab = 1 WHERE IDNum = ?"), {kBatchPatient});
        PatientInWork patient = demoPatient();
        c.arrange(patient);
        // Comes after arrange, so that the admission is looked up with the case's change already
        // in the table.
        ASSERT_TRUE(modStart::PatientSearch->ValidateAdmission(patient.IdNum));
        script.clearShown();
        // Any outcome but a pass shows one message box, cash basis included, and it needs its OK
        // queued beforehand.
        if (c.outcome != Outcome::Passed)
            script.answer(ui::vbOK);
        const departmentGate::Result result =
            departmentGate::Run(departmentGate::CommonListDepartment(QStringLiteral("LB")), patient,
                                {Step::Right, Step::AccountClosed, Step::Cleared, Step::ListPrerequisites,
                                 Step::DischargeNotice, Step::CashBasis});
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome != Outcome::Passed) {
            EXPECT_EQ(result.step, c.step);
        }
        if (!c.message.isEmpty()) {
            EXPECT_EQ(script.messages(), QStringList{c.message});
        }
    }
}

// Sends the batch with nothing failing, then with a procedure failing midway and at the end, and
// compares row counts before and after to see that a failed send leaves nothing behind.
TEST_F(OrderBatchTest, TheSendWritesTheBatchForThePatientAndNothingWhenItFails)
{
    // Two procedures of the send that the cases make fail: the bypass log of
    // an order a supervisor let in, and a line of the laboratory request form.
    QString failing;
    // The cases pick the procedure to fail by its place in this list: 0 is the bypass log, 1 the
    // request form.
    const QStringList wrapped{QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                              QStringLiteral("LABORATORY..Lab_SaveRequestForm")};
    for (const QString &name : wrapped) {
        // The name is split at the two dots: "LABORATORY..Lab_SaveRequestForm" is read from
        // procedures/LABORATORY/Lab_SaveRequestForm.sql.
        QFile shipped(db::standInRoot() + QStringLiteral("/procedures/") + name.section(QStringLiteral(".."), 0, 0) + u'/' +
                      name.section(QStringLiteral(".."), 1) + QStringLiteral(".sql"));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
        const QString real = name + QStringLiteral("_AsShipped");
        // The real procedure is kept under a second name, so the wrapper that takes over the first
        // one can still call it and a send without a fault does its true work.
        db::registerStandInProcedureSql(real, QString::fromUtf8(shipped.readAll()));
        db::registerStandInProcedure(
            name,
            [&failing, name, real](db::StandInSession &connection, const QVariantList &arguments) {
                // "failing" is captured by reference and so read at each call: one registration
                // serves all the cases. The name is captured by copy because the loop variable is
                // gone by the time of the call.
                if (failing == name)
                    throw db::DbError(QStringLiteral("Communication link failure"));
                return connection.callProcedure(real, arguments);
            },
            name.startsWith(QLatin1String("LABORATORY")) ? 12 : 8);
    }
    // The procedures are registered outside the fixture, so they are taken out again whichever way
    // the test body is left from here on; later tests would otherwise meet the wrappers.
    const auto restore = qScopeGuard([&] {
        for (const QString &name : wrapped) {
            db::unregisterStandInProcedure(name);
            db::unregisterStandInProcedure(name + QStringLiteral("_AsShipped"));
        }
    });

    // The laboratory, x-ray and bypass figures are rows added by the case. The form lines are the
    // nurse's total after a send that succeeds, and are not compared when it fails.
    struct Case
    {
        const char *name;
        QList<Order> orders;
        QString failing;
        int laboratory, xray, bypassLogs, formLines;
    };
    const Order labOrder =
        order(QStringLiteral("LB"), QStringLiteral("L001"), QStringLiteral("COMPLETE BLOOD COUNT"), QStringLiteral("350"));
    const Order approvedXray = order(QStringLiteral("XR"), QStringLiteral("X001"), QStringLiteral("CHEST PA"),
                                     QStringLiteral("650"), QStringLiteral("20001"));
    // The order of the cases matters: the x-ray case expects 1 form line because the laboratory
    // case before it left one. In the third case the laboratory order comes ahead of the failure,
    // yet its logbook row must be gone too.
    const QList<Case> cases{
        {"a laboratory order, with its request form", {labOrder}, {}, 1, 0, 0, 1},
        // No laboratory exam: the nurse's form keeps the line of her last send.
        {"an x-ray order a supervisor let in", {approvedXray}, {}, 0, 1, 1, 1},
        {"the bypass log fails after the first order", {labOrder, approvedXray}, wrapped.at(0), 0, 0, 0, 0},
        {"the request form fails after every order", {labOrder, approvedXray}, wrapped.at(1), 0, 0, 0, 0},
    };
    const PatientInWork patient = demoPatient();
    // The send is the request tab's save: a window of the test's own sends it here.
    QWidget window;
    ui::WindowWork work{&window};
    // SaveRequests takes a declared save as its first argument, so one is declared on a bare
    // window in place of the request tab.
    const ui::WindowWork::Save send = work.declareSave(QStringLiteral("requestSend.SaveRequests"));
    const auto logbook = [&](const char *dept) {
        return db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("IDNum = ? AND RevenueID = ?"),
                        {kBatchPatient, QLatin1String(dept)});
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases leave their rows in the tables, so each case is measured from the counts
        // just before its own send.
        const int laboratory = logbook("LB");
        const int xray = logbook("XR");
        const int bypassLogs = db.count(QStringLiteral("STATION..tbBillAdjustInfo"));
        const int statList = db.count(QStringLiteral("STATION..tbNurse_StatRequest"), QStringLiteral("UserID = ?"), {kBatchNurse});
        const int formLines = db.count(QStringLiteral("LABORATORY..tbLabRequestForm"));
        OrderBatch batch;
        for (const Order &o : c.orders)
            batch.add(o);
        failing = c.failing;
        script.clearShown();
        const bool fails = !c.failing.isEmpty();
        if (fails)
            script.answer(ui::vbOK);

        // Answers true when the batch was written. A failure comes back as false and one message
        // box, not as an exception reaching the caller.
        EXPECT_EQ(requestSend::SaveRequests(send, patient, batch, DoctorFound{}, {kBatchNurse, {}, {}}, false), !fails);

        EXPECT_EQ(script.shown().size(), fails ? 1 : 0);
        EXPECT_EQ(logbook("LB"), laboratory + c.laboratory);
        EXPECT_EQ(logbook("XR"), xray + c.xray);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbBillAdjustInfo")), bypassLogs + c.bypassLogs);
        if (fails) {
            // The nurse's list and form of her last send stay as they were.
            EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurse_StatRequest"), QStringLiteral("UserID = ?"), {kBatchNurse}),
                      statList);
            EXPECT_EQ(db.count(QStringLiteral("LABORATORY..tbLabRequestForm")), formLines);
        } else {
            EXPECT_EQ(db.count(QStringLiteral("LABORATORY..tbLabRequestForm"), QStringLiteral("Owner = ?"), {kBatchNurse}),
                      c.formLines);
        }
        // A transaction left open after the failure would hold the half-written orders and carry
        // over into the next case.
        EXPECT_FALSE(db.connection().inTransaction());
        // The batch is the caller's: the send neither empties nor changes it.
        EXPECT_EQ(batch.size(), c.orders.size());
    }
    EXPECT_TRUE(ui::Forms::loaded().isEmpty());
}

} // namespace
