// The "Nurses Activity Request" tab: the patient's requests by state, the
// one pending-requests question the discharge and transfer checks share, the
// cancellation of a pending request and the pending-request printouts.

#include "support/ReportFixture.h"
#include "support/Settle.h"
#include "support/Signature.h"
#include "support/SaveFaults.h"
#include "workspace/WorkspaceFixture.h"

#include "components/clsRequest.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartComponents.h"
#include "startup/modUserChecks.h"
#include "startup/modStartReports.h"
#include "startup/modStartErrors.h"

#include <QElapsedTimer>
#include <QGroupBox>
#include <algorithm>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QHeaderView>
#include <QScopeGuard>
#include <QTableView>
#include <QThread>
#include <QTest>

namespace {

// Opening the workspace takes this number together with kHospNum, and request() writes it into
// IDNum unless told otherwise, so a row meant for another patient has to pass its own idNum.
const QString kPatient = QStringLiteral("2610439");
const QString kHospNum = QStringLiteral("00334801");

// Each test seeds logbook rows with request(), mostly before the workspace opens, then drives the
// tab inside inActivityTab(). What the nurse sees is checked on the grids and the scripted
// dialogs, and what was saved is checked with logRow(), which asks the database and not the tab.
class ActivityTabTest : public WorkspaceTest
{
protected:
    // Right 2 is the one the cancellation asks for. It is granted here so that a test about
    // something else gets past that gate; the gate test takes it away again for the cases that
    // need it refused.
    ActivityTabTest() { rights << QStringLiteral("2"); }

    /// A request of the patient in the logbook: status "" pending, "R"
    /// revoked, "X" processed.
    void request(const QString &number, const QString &dept, const QString &description, const QString &status,
                 const QString &at, const QString &station = QStringLiteral("4SW"),
                 const QString &idNum = kPatient)
    {
        // RevokeBy and RevokeDate are filled for status "R" only and stay NULL otherwise; a
        // revoked row gets its request time as its revocation time too. ProcessBy is not set even
        // for "X", so a test that needs the processing user has to write it itself.
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{QStringLiteral("RequestNum"), number},
                              {QStringLiteral("IDNum"), idNum},
                              {QStringLiteral("RevenueID"), dept},
                              {QStringLiteral("ItemID"), QStringLiteral("I1")},
                              {QStringLiteral("Description"), description},
                              {QStringLiteral("RequestDate"), at},
                              {QStringLiteral("StationID"), station},
                              {QStringLiteral("UserID"), QStringLiteral("10231")},
                              {QStringLiteral("RecordStatus"), status},
                              {QStringLiteral("RevokeBy"), status == QLatin1String("R") ? QVariant(QStringLiteral("10231")) : QVariant()},
                              {QStringLiteral("RevokeDate"), status == QLatin1String("R") ? QVariant(at) : QVariant()}});
    }

    /// Runs `inside` in the patient's loaded workspace, on its activity tab.
    void inActivityTab(const std::function<void(frmFinal &, ActivityTab &)> &inside)
    {
        // The body is handed over before open() is called, because it runs while the workspace is
        // open. `inside` can be captured by reference since the workspace has closed again before
        // this function returns.
        expectWorkspace([&](frmFinal &w) {
            w.tabSSTab1->setTab(frmFinal::TabActivity);
            inside(w, *w.activityTab);
        });
        // A fatal assertion leaves only this helper, not the test that called it, so statements a
        // test has after inActivityTab() still run when the workspace did not close as expected.
        ASSERT_EQ(open(kPatient, kHospNum), modOpenPatient::Outcome::Closed);
    }

    static QStringList row(const ui::FlexGrid &grid, int r)
    {
        QStringList cells;
        for (int c = 1; c < grid.Cols(); ++c)
            cells << grid.TextMatrix(r, c);
        return cells;
    }

    QVariantMap logRow(const QString &number)
    {
        // The number is expected to match one row; the fields are taken from the record the
        // recordset stands on after the query.
        const db::Recordset rows = db.connection().query(
            QStringLiteral("SELECT RecordStatus, RevokeBy, RevokeReason, RevokeStationID, RevokeDate "
                           "FROM STATION..tbNurseLogBook WHERE RequestNum = ?"),
            {number});
        QVariantMap values;
        // These names have to stay the same as the columns of the SELECT above; a column needed by
        // a new test goes into both.
        for (const char *field : {"RecordStatus", "RevokeBy", "RevokeReason", "RevokeStationID", "RevokeDate"})
            values[QLatin1String(field)] = rows.field(QLatin1String(field));
        return values;
    }
};

// One workspace goes through both layouts: the setting is changed and the lists are read again, so
// the test also shows that the dosage setting counts at each reading and not just when the tab is
// built.
TEST_F(ActivityTabTest, TheGridsShowTheRequestsByStateWithTheDosageColumnWhereTheHospitalKeepsIt)
{
    // One pending and two cancelled requests. The processed grid needs no row from here, as the
    // patient already has a processed ultrasound request.
    request(QStringLiteral("LB26129911"), QStringLiteral("LB"), QStringLiteral("COMPLETE BLOOD COUNT"), QString(),
            QStringLiteral("2026-12-12 08:00:00"));
    request(QStringLiteral("XR26129912"), QStringLiteral("XR"), QStringLiteral("CHEST PA"), QStringLiteral("R"),
            QStringLiteral("2026-12-11 08:00:00"));
    // A cancelled request without a description keeps its own row.
    request(QStringLiteral("XR26129913"), QStringLiteral("XR"), QString(), QStringLiteral("R"),
            QStringLiteral("2026-12-11 09:00:00"));

    struct Layout
    {
        const char *name;
        bool dosage;
        // Column 0 is included in the count, so the dosage column takes it from 12 to 13 and moves
        // each later column one to the right.
        int cancelledCols;
        QStringList cancelledHeaders; // columns 1 to 3 and the last
    };
    const QList<Layout> layouts{
        {"without the dosage", false, 12,
         {QStringLiteral("ITEM DESCRIPTION"), QStringLiteral("QTY"), QStringLiteral("DEPT"), QStringLiteral("REMARKS")}},
        {"with the dosage", true, 13,
         {QStringLiteral("ITEM DESCRIPTION"), QStringLiteral("DOSAGE"), QStringLiteral("QTY"), QStringLiteral("REMARKS")}},
    };
    inActivityTab([&](frmFinal &, ActivityTab &tab) {
        for (const Layout &layout : layouts) {
            SCOPED_TRACE(layout.name);
            // The setting has to be written before the click, since the click is what reads the
            // lists and lays out the columns anew.
            setting(QStringLiteral("ShowDosageRequests"), layout.dosage ? QStringLiteral("1") : QStringLiteral("0"));
            tab.cmdView[0]->click();

            const ui::FlexGrid &cancelled = *tab.mshflexProcessed[0];
            // Asserted, not just expected: the cells below are picked by column number and would
            // be the wrong ones, or missing, in a grid of another width.
            ASSERT_EQ(cancelled.Cols(), layout.cancelledCols);
            EXPECT_EQ((QStringList{cancelled.TextMatrix(0, 1), cancelled.TextMatrix(0, 2), cancelled.TextMatrix(0, 3),
                                   cancelled.TextMatrix(0, cancelled.Cols() - 1)}),
                      layout.cancelledHeaders);
            // The header row and the two cancelled requests.
            EXPECT_EQ(cancelled.Rows(), 3);
            EXPECT_EQ(cancelled.TextMatrix(1, 1), QStringLiteral("CHEST PA"));
            // The empty description must not make the second request disappear or merge with the
            // row above; its row is there with an empty first cell.
            EXPECT_EQ(cancelled.TextMatrix(2, 1), QString());
            // DEPT follows QTY, so it is column 3 without the dosage and column 4 with it. The
            // revoking user moves the same way, from 8 to 9.
            EXPECT_EQ(cancelled.TextMatrix(1, layout.dosage ? 4 : 3), QStringLiteral("XR"));
            // The revocation is the cancelled request's last step.
            EXPECT_EQ(cancelled.TextMatrix(1, layout.dosage ? 9 : 8), QStringLiteral("10231"));
            EXPECT_TRUE(cancelled.isEnabled());

            // The pending and processed grids never have the dosage column.
            const ui::FlexGrid &pending = *tab.mshflexProcessed[1];
            ASSERT_EQ(pending.Cols(), 13);
            EXPECT_EQ(pending.TextMatrix(1, 1), QStringLiteral("COMPLETE BLOOD COUNT"));
            EXPECT_EQ(pending.TextMatrix(1, 3), QStringLiteral("LB"));
            EXPECT_EQ(pending.TextMatrix(1, 4), QStringLiteral("12/12/2026 08:00:00 AM"));
            EXPECT_EQ(pending.TextMatrix(1, 12), QStringLiteral("LB26129911"));
            // Column 7 counts among the 13 but has no width, so it is in the grid without being
            // seen.
            EXPECT_EQ(pending.ColWidth(7), 0);
            EXPECT_TRUE(pending.isEnabled());

            const ui::FlexGrid &processed = *tab.mshflexProcessed[2];
            // The count is checked under both layouts, so a dosage column slipping in here would
            // show as 13 in the second pass.
            ASSERT_EQ(processed.Cols(), 12);
            EXPECT_EQ(processed.TextMatrix(0, 7), QStringLiteral("PROCESS DATE/TIME"));
            EXPECT_EQ(processed.TextMatrix(1, 1), QStringLiteral("KIDNEYS, URETERS AND BLADDER ULTRASOUND"));
            EXPECT_EQ(processed.TextMatrix(1, 3), QStringLiteral("US"));
            EXPECT_EQ(processed.TextMatrix(1, 8), QStringLiteral("RAD0003"));
        }

        // No assessment yet; one entered shows in the list.
        EXPECT_FALSE(tab.txtMessage->isHidden());
        EXPECT_EQ(tab.txtMessage->text(), QStringLiteral("No Assessment Entered"));
        db.insert(QStringLiteral("BILLING..tbCashAssessment"),
                  QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("CA-0091")},
                              {QStringLiteral("IDNum"), kPatient},
                              {QStringLiteral("RevenueID"), QStringLiteral("LB")},
                              {QStringLiteral("Amount"), 350.0},
                              {QStringLiteral("TransDate"), QStringLiteral("2026-12-12 09:00:00")}});
        // The same button that reads the request grids also reads the assessments, which is why
        // the inserted one appears without the tab being opened again.
        tab.cmdView[0]->click();
        EXPECT_TRUE(tab.txtMessage->isHidden());
        // The list stands on its first assessment after the reading, with no click on it.
        EXPECT_EQ(tab.mshflexList->Row(), 1);
        EXPECT_EQ(tab.mshflexList->TextMatrix(1, 1), QStringLiteral("CA-0091"));
        EXPECT_EQ(tab.mshflexList->TextMatrix(1, 3), QStringLiteral("LB"));
        // The inserted assessment carries nothing about a payment, and the list shows that as
        // UNPAID.
        EXPECT_EQ(tab.mshflexList->TextMatrix(1, 11), QStringLiteral("UNPAID"));
    });
}

// The header is watched from inside the reload: the request component is replaced by one that
// notes the header's state each time a list is asked for. The bar is followed through its
// valueChanged signal.
TEST_F(ActivityTabTest, AReloadHoldsTheHeaderAndAdvancesTheProgressBarAsTheGridsFill)
{
    request(QStringLiteral("XR26129912"), QStringLiteral("XR"), QStringLiteral("CHEST PA"), QStringLiteral("R"),
            QStringLiteral("2026-12-11 08:00:00"));
    request(QStringLiteral("XR26129913"), QStringLiteral("XR"), QStringLiteral("SKULL AP"), QStringLiteral("R"),
            QStringLiteral("2026-12-11 09:00:00"));
    for (const char *number : {"LB26129914", "LB26129915", "LB26129916", "LB26129917"})
        request(QLatin1String(number), QStringLiteral("LB"), QStringLiteral("CREATININE"), QStringLiteral("X"),
                QStringLiteral("2026-12-11 10:00:00"));

    // The request component tells what the header looked like as each list
    // was read.
    struct Watching : clsRequest
    {
        // Called ahead of each read. It has to be set before the component is put in place,
        // because calling an empty std::function throws.
        std::function<void()> asked;
        db::Recordset GetRequests(const QString &connection, const QString &idNum, const QString &kind) override
        {
            asked();
            return clsRequest::GetRequests(connection, idNum, kind);
        }
    };
    inActivityTab([&](frmFinal &w, ActivityTab &tab) {
        auto watching = std::make_shared<Watching>();
        QList<bool> headerEnabled;
        watching->asked = [&] { headerEnabled << w.fraPatientInfo->isEnabled(); };
        // The component is shared by the whole program, and this one calls back into locals of the
        // test, so the plain clsRequest is put back at the end of the block.
        modStart::RequestActivity = watching;
        QList<int> progress;
        QObject::connect(tab.ProgressBarMeter, &QProgressBar::valueChanged, [&](int value) { progress << value; });
        // Disabled by hand first, so that finding it enabled after the reload shows that the
        // reload itself enables it.
        w.tabSSTab1->setEnabled(false);

        w.Get_CanPenProc();
        // One entry for each of the three lists, and the header was held at every one of them, not
        // only at the first.
        EXPECT_EQ(headerEnabled, (QList<bool>{false, false, false}));
        // Two cancelled; the four processed and one the patient had already.
        EXPECT_EQ(progress, (QList<int>{50, 100, 20, 40, 60, 80, 100}));
        EXPECT_TRUE(w.fraPatientInfo->isEnabled());
        EXPECT_TRUE(w.tabSSTab1->isEnabled());

        // Asked while another tab is shown, the lists are read as the tab
        // comes back, the header held the same.
        w.tabSSTab1->setTab(0);
        // Whatever this call noted is cleared on the next line, so the three entries checked
        // afterwards come from the return to the tab alone.
        w.Get_CanPenProc();
        headerEnabled.clear();
        w.tabSSTab1->setTab(frmFinal::TabActivity);
        EXPECT_EQ(headerEnabled, (QList<bool>{false, false, false}));
        EXPECT_TRUE(w.fraPatientInfo->isEnabled());

        // A list that cannot be read gives the header back all the same.
        watching->asked = [] { throw db::DbError(QStringLiteral("The request list cannot be read."), QStringLiteral("test")); };
        // The error must reach the caller as well; a reload that swallowed it would leave the
        // nurse with old lists and no word of it.
        EXPECT_THROW(w.Get_CanPenProc(), db::DbError);
        EXPECT_TRUE(w.fraPatientInfo->isEnabled());
        // Needed before anything reads the lists again: the component in place until now throws at
        // each reading.
        modStart::RequestActivity = std::make_shared<clsRequest>();
    });
}

// Two things are kept apart here: the values the bar is given, seen through valueChanged, and the
// values it is painted with, seen through an event filter. The first must be complete, the second
// limited by time.
TEST_F(ActivityTabTest, TheProgressBarIsDrawnAtAPaceNotAtEveryPercentageAndMovesThroughASlowReload)
{
    // A hundred requests each cancelled, waiting and processed: every row of
    // the cancelled and of the processed list is a percentage of its own.
    const char *const statuses[] = {"R", "", "X"};
    // The remainder of r by 3 picks the status, so rows 0, 1 and 2 are cancelled, pending and
    // processed and each state gets a hundred. The number is padded to eight digits, so r = 7
    // becomes LB00000007 and no two requests share one.
    for (int r = 0; r < 300; ++r)
        request(QStringLiteral("LB%1").arg(r, 8, 10, QLatin1Char('0')), QStringLiteral("LB"),
                QStringLiteral("ITEM %1").arg(r), QLatin1String(statuses[r % 3]), QStringLiteral("2026-12-11 08:00:00"));

    inActivityTab([&](frmFinal &w, ActivityTab &tab) {
        // The bar's value at each of its drawings.
        struct Drawings : QObject
        {
            QProgressBar *bar = nullptr;
            QList<int> values;
            // Returning false lets the paint event go on to the bar, so watching it does not stop
            // it from being drawn.
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() == QEvent::Paint)
                    values << bar->value();
                return false;
            }
        } drawings;
        drawings.bar = tab.ProgressBarMeter;
        QList<int> progress;
        // Starts as a callable that does nothing, because the slot below calls it on every change;
        // the slow reload swaps in a pause.
        std::function<void()> eachPercent = [] {};
        QObject::connect(tab.ProgressBarMeter, &QProgressBar::valueChanged, [&](int value) {
            progress << value;
            eachPercent();
        });
        // Reloads the lists; how long the reload took, in milliseconds.
        const auto reload = [&] {
            // Paints still waiting from earlier work are dealt with first, so that they are not
            // counted as drawings of this reload.
            testsupport::settle();
            progress.clear();
            drawings.values.clear();
            tab.ProgressBarMeter->installEventFilter(&drawings);
            QElapsedTimer took;
            took.start();
            w.Get_CanPenProc();
            // Taken right after the reload, and the filter comes off straight away, so the
            // drawings and the time cover the same stretch.
            const qint64 ms = took.elapsed();
            tab.ProgressBarMeter->removeEventFilter(&drawings);
            return ms;
        };

        // The first reload runs at full speed; its length sets how many drawings are allowed.
        const qint64 took = reload();
        // The processed list also holds the request the patient had already.
        EXPECT_EQ(tab.mshflexProcessed.value(0)->Rows(), 101);
        EXPECT_EQ(tab.mshflexProcessed.value(1)->Rows(), 101);
        EXPECT_EQ(tab.mshflexProcessed.value(2)->Rows(), 102);
        // The bar still takes the percentage of every row of both lists...
        QList<int> everyPercent;
        // The expected values come from the same whole-number division. A hundred rows give 1 to
        // 100. With 101 rows the first gives 100 / 101 = 0 and the last gives 100, so the second
        // list starts again from 0.
        for (int count : {100, 101}) {
            for (int row = 1; row <= count; ++row) {
                // valueChanged is sent only when the value differs from the one before, so a
                // percentage repeated by the next row must not be expected twice.
                if (everyPercent.isEmpty() || everyPercent.back() != row * 100 / count)
                    everyPercent << row * 100 / count;
            }
        }
        // Comparing the whole sequence also fixes the order: the cancelled list's percentages come
        // first, then those of the processed list.
        EXPECT_EQ(progress, everyPercent);
        // ...but is drawn at most once every 40 ms of the reload (and as a
        // list is complete), not for each of its 200 percentages;
        // the window's next paint shows it full.
        EXPECT_LE(drawings.values.size(), 2 + took / 40)
            << "drawn " << drawings.values.size() << " times in " << took << " ms";
        // The values drawn in the reload are kept and this paint is added behind them, so the last
        // value is the one left on the screen.
        tab.ProgressBarMeter->installEventFilter(&drawings);
        testsupport::settle();
        tab.ProgressBarMeter->removeEventFilter(&drawings);
        ASSERT_FALSE(drawings.values.isEmpty());
        EXPECT_EQ(drawings.values.back(), 100);

        // A reload that takes long enough to watch (each percentage a
        // millisecond at least) shows the bar moving while the lists fill.
        eachPercent = [] { QThread::msleep(1); };
        const qint64 slow = reload();
        // Taken out again at once, so that later changes of the bar are not slowed down.
        eachPercent = [] {};
        ASSERT_FALSE(drawings.values.isEmpty());
        // With at least a millisecond for each percentage, the first 40 ms cover 40 percentages at
        // most. A first drawing above 41 would mean the bar stood still for longer than its pace.
        EXPECT_LE(drawings.values.front(), 41);
        // No settling comes between the reload and this check, so the full bar was painted by the
        // reload itself and not by a later paint of the window.
        EXPECT_EQ(drawings.values.back(), 100);
        EXPECT_LE(drawings.values.size(), 2 + slow / 40)
            << "drawn " << drawings.values.size() << " times in " << slow << " ms";
    });
}

// The question is asked without a workspace: a patient with nothing but the IDNum is enough, and
// the answer follows the logbook at each call, with nothing remembered from the call before.
TEST_F(ActivityTabTest, HasPendingRequestsReadsTheListAndRaisesWhenItCannot)
{
    PatientInWork patient;
    patient.IdNum = kPatient;
    // The processed request the patient already has must not count, so the answer is no until a
    // row with an empty status is added.
    EXPECT_FALSE(HasPendingRequests(patient));
    request(QStringLiteral("LB26129911"), QStringLiteral("LB"), QStringLiteral("COMPLETE BLOOD COUNT"), QString(),
            QStringLiteral("2026-12-12 08:00:00"));
    EXPECT_TRUE(HasPendingRequests(patient));
    // A processed request is no longer pending.
    db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE RequestNum = 'LB26129911'"));
    EXPECT_FALSE(HasPendingRequests(patient));

    // A failed read is the asker's to report: the check itself tells
    // nothing and answers neither way.
    db.connection().runNative(QStringLiteral("ALTER TABLE \"STATION.tbNurseLogBook\" RENAME TO tbGone"));
    // Answering false here would let a discharge go through with requests open, and answering true
    // would hold it up for no reason, so the failure is thrown to the caller. The table was
    // renamed to bring that about.
    EXPECT_THROW(HasPendingRequests(patient), db::DbError);
    EXPECT_TRUE(script.messages().isEmpty());
    db.connection().runNative(QStringLiteral("ALTER TABLE tbGone RENAME TO \"STATION.tbNurseLogBook\""));
}

// Each case lists the dialogs in the order the nurse meets them and the status the row must end
// with. Any gate that comes too early, too late or not at all changes the list of boxes and fails
// the case.
TEST_F(ActivityTabTest, CancellingAPendingRequestPassesEveryGateInOrder)
{
    const QString lockOut = QStringLiteral(
        "Sorry, cancellation of laboratory requests was disabled by your administrator.\r\n\r\n"
        "Please notify the laboratory department to do the cancellation instead.");
    const QString noRight = QStringLiteral("Sorry, you don't have access right to cancel requested exams.");
    const QString confirm = QStringLiteral("Are you sure you want to cancel COMPLETE BLOOD COUNT?");
    // The second question differs from the first by the sentence in front of it. It comes up when
    // the signature was left, and can be answered Yes to sign again.
    const QString again = QStringLiteral("Request was not canceled. \r\nAre you sure you want to cancel COMPLETE BLOOD COUNT?");
    const QString processed = QStringLiteral("Revoke transaction can not proceed. Items requested has been processed by: LAB0007");

    // One step of the dialogs the cancellation shows: a box answered, or the
    // validation given a nurse (or left).
    struct Step
    {
        // The defaults let a plain message be written as just its text, answered with OK. A
        // signature step has no text, sets `validation`, and names the nurse who signs, or nobody
        // when it is left.
        Step(QString box, int answer = ui::vbOK, bool validation = false, QString nurse = {})
            : box(std::move(box)), answer(answer), validation(validation), nurse(std::move(nurse))
        {
        }
        QString box;
        int answer;
        bool validation;
        QString nurse;
    };
    struct Case
    {
        const char *name;
        // Run after the lists have been read, so a change it makes in the database is one the tab
        // does not know of yet. It may be empty.
        std::function<void()> arrange;
        QList<Step> steps;
        // As stored: empty for still pending, "X" for processed, "R" for revoked.
        QString statusAfter;
    };
    const QList<Case> cases{
        {"the laboratory lock-out comes before the right",
         [this] {
             setting(QStringLiteral("DisableLBCancellation"), QStringLiteral("1"));
             // Both gates would refuse here. Since one box only is expected, the case tells which
             // of the two is asked first.
             rights.remove(QStringLiteral("2"));
         },
         {{lockOut}}, QString()},
        {"without right 2", [this] { rights.remove(QStringLiteral("2")); }, {{noRight}}, QString()},
        {"processed by the laboratory meanwhile",
         [this] {
             // The grid still shows the request as pending, so the refusal can only come from
             // looking at the logbook again before the question is put.
             db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X', ProcessBy = 'LAB0007', "
                                    "ProcessDate = '2026-12-12 09:00:00' WHERE RequestNum = 'LB26129911'"));
         },
         {{processed}}, QStringLiteral("X")},
        {"the nurse answers No", {}, {{confirm, ui::vbNo}}, QString()},
        {"the validation left, then No",
         {},
         {{confirm, ui::vbYes}, {QString(), 0, true, QString()}, {again, ui::vbNo}},
         QString()},
        {"the validation left, then given",
         {},
         {{confirm, ui::vbYes}, {QString(), 0, true, QString()}, {again, ui::vbYes},
          {QString(), 0, true, QStringLiteral("10457")}},
         QStringLiteral("R")},
    };
    request(QStringLiteral("LB26129911"), QStringLiteral("LB"), QStringLiteral("COMPLETE BLOOD COUNT"), QString(),
            QStringLiteral("2026-12-12 08:00:00"));
    inActivityTab([&](frmFinal &, ActivityTab &tab) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            // The cases share one request and one open workspace, so the right, the setting and
            // the row are put back before each one; the click then gets the row into the pending
            // grid again.
            rights = {QStringLiteral("2")};
            setting(QStringLiteral("DisableLBCancellation"), QStringLiteral("0"));
            db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = '', ProcessBy = NULL, "
                                   "ProcessDate = NULL WHERE RequestNum = 'LB26129911'"));
            tab.cmdView[0]->click();
            if (c.arrange)
                c.arrange();
            QStringList expected;
            QStringList nurses;
            // Sorts the steps into what is fed in and what is expected. For the last case the
            // answers are Yes and Yes, the nurses are nobody and 10457, and the boxes expected are
            // the first question and then the second.
            for (const Step &step : c.steps) {
                if (step.validation) {
                    nurses << step.nurse;
                    continue;
                }
                script.answer(step.answer);
                expected << step.box;
            }
            // Each showing of the signature signs the next nurse of the case
            // (none: left), with the reason typed.
            int signings = 0;
            QList<bool> cancellations;
            modUserChecks::setSigning([&](bool cancellation) -> std::optional<modUserChecks::Signer> {
                cancellations << cancellation;
                // value() gives an empty string past the end of the list, so a signature shown
                // once too often counts as left and is found by the count of signings below.
                const QString nurse = nurses.value(signings++);
                if (nurse.isEmpty())
                    return std::nullopt;
                return modUserChecks::Signer{nurse, {}, QStringLiteral("DOCTOR CANCELLED THE ORDER")};
            });
            // The stub refers to locals of this pass through the loop. The guard is declared after
            // them and so goes first, which takes the stub away while they still exist, also when
            // an assertion leaves early.
            const auto unstub = qScopeGuard([] { modUserChecks::setSigning({}); });
            // The script keeps the dialogs of the earlier cases too, so only those from this
            // position on belong to the case.
            const int before = int(script.shown().size());
            ui::FlexGrid &pending = *tab.mshflexProcessed[1];
            pending.setRow(1);
            tab.mshflexProcessed_DblClick(1);
            QStringList boxes;
            for (int i = before; i < script.shown().size(); ++i) {
                const ui::ShownDialog &shown = script.shown()[i];
                // The expected list holds messages only, so dialogs of another kind are passed
                // over.
                if (shown.kind != ui::DialogKind::Message)
                    continue;
                boxes << shown.text;
                if (shown.text == again) {
                    EXPECT_EQ(shown.icon, ui::vbQuestion);
                    EXPECT_EQ(shown.buttons, ui::vbYesNo);
                    EXPECT_EQ(shown.title, QStringLiteral("Confirmation"));
                }
            }
            // Stops before the loop below could read past the end of the shorter list.
            ASSERT_EQ(boxes.size(), expected.size());
            for (int i = 0; i < expected.size(); ++i)
                EXPECT_TRUE(boxes[i].startsWith(expected[i])) << boxes[i].toStdString();
            EXPECT_EQ(signings, nurses.size());
            // A cancellation: the dialog asks the reason each time.
            EXPECT_EQ(cancellations, QList<bool>(nurses.size(), true));

            const QVariantMap written = logRow(QStringLiteral("LB26129911"));
            // Read from the logbook, so a grid that merely looks right is not enough.
            EXPECT_EQ(written[QStringLiteral("RecordStatus")].toString(), c.statusAfter);
            // What the signature returned has to arrive in the row: the signer as the revoking
            // user and the typed text as the reason, with the station the nurse works at.
            if (c.statusAfter == QLatin1String("R")) {
                EXPECT_EQ(written[QStringLiteral("RevokeBy")].toString(), QStringLiteral("10457"));
                EXPECT_EQ(written[QStringLiteral("RevokeReason")].toString(), QStringLiteral("DOCTOR CANCELLED THE ORDER"));
                EXPECT_EQ(written[QStringLiteral("RevokeStationID")].toString(), QStringLiteral("4SW"));
                EXPECT_FALSE(written[QStringLiteral("RevokeDate")].isNull());
                // The tab shows the request among the cancelled ones at once.
                EXPECT_EQ(pending.TextMatrix(1, 1), QString());
                EXPECT_EQ(tab.mshflexProcessed[0]->TextMatrix(1, 1), QStringLiteral("COMPLETE BLOOD COUNT"));
            } else if (c.statusAfter.isEmpty()) {
                EXPECT_EQ(pending.TextMatrix(1, 1), QStringLiteral("COMPLETE BLOOD COUNT"));
            }
        }
        // A double-click on the other grids does nothing.
        const int before = int(script.shown().size());
        // The cancelled and the processed grid; neither may ask a question or open any other
        // dialog.
        for (int index : {0, 2})
            tab.mshflexProcessed_DblClick(index);
        EXPECT_EQ(script.shown().size(), before);
    });
}

// A cancellation reads only the pending grid while it is enlarged. The other two stay hidden and
// keep their old contents until the view button brings everything back.
TEST_F(ActivityTabTest, AnEnlargedPendingGridStaysEnlargedThroughACancellationAndARefreshRestoresIt)
{
    request(QStringLiteral("LB26129911"), QStringLiteral("LB"), QStringLiteral("COMPLETE BLOOD COUNT"), QString(),
            QStringLiteral("2026-12-12 08:00:00"));
    request(QStringLiteral("XR26129912"), QStringLiteral("XR"), QStringLiteral("CHEST PA"), QString(),
            QStringLiteral("2026-12-12 08:30:00"));
    inActivityTab([&](frmFinal &, ActivityTab &tab) {
        // The icons are numbered one higher than the grids, so icon 2 enlarges grid 1, the pending
        // requests.
        tab.imgRequest_Click(2);
        ASSERT_TRUE(tab.RequestGridMaximised);
        EXPECT_TRUE(tab.mshflexProcessed[0]->parentWidget()->isHidden());
        EXPECT_TRUE(tab.fraList->isHidden());
        EXPECT_FALSE(tab.mshflexProcessed[1]->parentWidget()->isHidden());

        script.answer(ui::vbYes);
        testsupport::Signature signature{modUserChecks::Signer{QStringLiteral("10457"), {}, QStringLiteral("DUPLICATE")}};
        // The second row is the chest film, so the blood count is the request that has to remain.
        tab.mshflexProcessed[1]->setRow(2);
        tab.mshflexProcessed_DblClick(1);
        EXPECT_EQ(logRow(QStringLiteral("XR26129912"))[QStringLiteral("RecordStatus")].toString(), QStringLiteral("R"));
        EXPECT_EQ(logRow(QStringLiteral("XR26129912"))[QStringLiteral("RevokeReason")].toString(), QStringLiteral("DUPLICATE"));
        // Only the pending grid read again; it stays enlarged.
        EXPECT_TRUE(tab.RequestGridMaximised);
        // The header and the one request still pending.
        EXPECT_EQ(tab.mshflexProcessed[1]->Rows(), 2);
        // The row is revoked in the database already, but the hidden cancelled grid has not been
        // read again and is still empty.
        EXPECT_EQ(tab.mshflexProcessed[0]->TextMatrix(1, 1), QString());

        tab.cmdView[0]->click();
        EXPECT_FALSE(tab.RequestGridMaximised);
        EXPECT_FALSE(tab.mshflexProcessed[0]->parentWidget()->isHidden());
        EXPECT_FALSE(tab.fraList->isHidden());
        // The refresh reads all the grids, and the request cancelled before now shows up here.
        EXPECT_EQ(tab.mshflexProcessed[0]->TextMatrix(1, 1), QStringLiteral("CHEST PA"));
    });
}

// Each icon's report is written to a PDF while its viewer is open, and the text of the PDF is
// searched. The other ward's request is what tells the two reports apart.
TEST_F(ActivityTabTest, ThePendingPrintoutsListTheStationOrEveryStation)
{
    request(QStringLiteral("LB26129911"), QStringLiteral("LB"), QStringLiteral("COMPLETE BLOOD COUNT"), QString(),
            QStringLiteral("2026-12-12 08:00:00"));
    // A pending request of another ward's patient.
    request(QStringLiteral("XR26129921"), QStringLiteral("XR"), QStringLiteral("SKULL APLAT"), QString(),
            QStringLiteral("2026-12-12 07:00:00"), QStringLiteral("3MW"), QStringLiteral("2610430"));
    struct Case
    {
        int icon;
        QString caption;
        // Whether the request of station 3MW has to be in the printout; where this is false the
        // text must be without it.
        bool otherWard;
    };
    const QList<Case> cases{
        {0, QStringLiteral("List of All Pending Requests By Station"), false},
        {1, QStringLiteral("List of All Pending Requests By All Station"), true},
    };
    inActivityTab([&](frmFinal &, ActivityTab &tab) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.caption.toStdString());
            QString caption, text;
            // Set before the click, because the viewer is modal and the callback works while it is
            // open. If no viewer came up, the caption would stay empty and the check below would
            // fail.
            script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
                caption = viewer.windowTitle();
                const QString pdf = dir.filePath(QStringLiteral("pending.pdf"));
                report::writePdf(*modStart::Report, pdf);
                text = pdfText(pdf);
            });
            tab.imgPendingRequest_Click(c.icon);
            EXPECT_EQ(caption, c.caption);
            EXPECT_TRUE(text.contains(QStringLiteral("COMPLETE BLOOD COUNT"))) << text.toStdString();
            EXPECT_EQ(text.contains(QStringLiteral("SKULL APLAT")), c.otherWard) << text.toStdString();
        }
    });
}

// Column widths are compared with the text as measured in the font that draws it, for each column
// that can be seen and in all three grids.
TEST_F(ActivityTabTest, OnALaptopScreenNoHeaderOrRequestOfTheGridsIsCutOff)
{
    request(QStringLiteral("LB26129911"), QStringLiteral("LB"), QStringLiteral("COMPLETE BLOOD COUNT WITH PLATELET COUNT"),
            QString(), QStringLiteral("2026-12-12 08:00:00"));
    request(QStringLiteral("XR26129912"), QStringLiteral("XR"), QStringLiteral("CHEST PA AND LATERAL"), QStringLiteral("R"),
            QStringLiteral("2026-12-11 08:00:00"));
    inActivityTab([&](frmFinal &w, ActivityTab &tab) {
        w.showNormal();
        w.resize(1366, 768);
        testsupport::settle();
        tab.cmdView[0]->click();
        // Delivers the waiting layout and resize events now, so that the widths measured below are
        // the final ones.
        QCoreApplication::sendPostedEvents();
        for (int kind : {0, 1, 2}) {
            SCOPED_TRACE(kind);
            const ui::FlexGrid &grid = *tab.mshflexProcessed[kind];
            const QTableView &view = *grid.view();
            const QFontMetrics cells(view.font());
            const QFontMetrics headers(view.horizontalHeader()->font());
            int visible = 0;
            for (int col = 1; col < grid.Cols(); ++col) {
                // Columns without width, such as column 7 of the pending grid, are hidden on
                // purpose and cannot cut anything off.
                if (view.isColumnHidden(col) || view.columnWidth(col) == 0)
                    continue;
                ++visible;
                // Headers have a font of their own and are measured in it. Spaces around the title
                // are left out, since losing those loses no text.
                EXPECT_GE(view.columnWidth(col), headers.horizontalAdvance(grid.TextMatrix(0, col).trimmed()))
                    << "header of column " << col;
                for (int row = 1; row < grid.Rows(); ++row)
                    EXPECT_GT(view.columnWidth(col), cells.horizontalAdvance(grid.TextMatrix(row, col)))
                        << "column " << col << ": " << grid.TextMatrix(row, col).toStdString();
            }
            // Guards the loop itself: if nearly all columns were hidden, the checks above would
            // pass without having measured anything.
            EXPECT_GE(visible, 5);
        }
    });
}

TEST_F(ActivityTabTest, AnEnlargedGridCoversTheGridsAndTheAssessmentsAndGoesBackToItsPlace)
{
    inActivityTab([&](frmFinal &w, ActivityTab &tab) {
        w.showNormal();
        w.resize(1366, 768);
        testsupport::settle();
        // The layout is activated first, since a widget just hidden or shown otherwise still has
        // its old place. The result is relative to the tab, so widgets with different parents can
        // be compared.
        const auto placeOf = [&tab](const QWidget *widget) {
            tab.layout()->activate();
            return QRect(widget->mapTo(&tab, QPoint(0, 0)), widget->size());
        };
        const auto cellOf = [&](int kind) { return placeOf(tab.mshflexProcessed[kind]->parentWidget()); };
        QMap<int, QRect> normal;
        for (int kind : {0, 1, 2})
            normal[kind] = cellOf(kind);
        // The cancelled and processed requests over the assessments on the
        // left, the pending requests on the right.
        const QRect assessments = placeOf(tab.fraList);
        EXPECT_LT(normal[0].bottom(), normal[2].top());
        EXPECT_LT(normal[2].bottom(), assessments.top());
        EXPECT_GT(normal[1].left(), normal[0].right());
        // From the cancelled grid's top left corner to the pending grid's
        // right edge and the assessments' bottom.
        const QRect enlarged(normal[0].topLeft(), QPoint(normal[1].right(), assessments.bottom()));
        // The enlarged area is the same for all three grids, whichever place the grid has
        // normally. QRect takes both corners as included, just as right() and bottom() give them:
        // a widget 100 wide at 0 has right() 99.
        for (int icon : {1, 2, 3}) {
            SCOPED_TRACE(icon);
            const int kind = icon - 1;
            tab.imgRequest_Click(icon);
            EXPECT_EQ(cellOf(kind), enlarged);
            EXPECT_TRUE(tab.fraList->isHidden());
            EXPECT_TRUE(tab.mshflexReports->isHidden());
            // Only the enlarged grid's own icon is left to click, at its
            // top left corner.
            for (int other : {1, 2, 3})
                EXPECT_EQ(tab.imgRequest[other]->isVisibleTo(&tab), other == icon) << other;
            EXPECT_EQ(placeOf(tab.imgRequest[icon]).topLeft(), enlarged.topLeft());
            // The same icon works both ways; the second click has to bring back the exact place
            // measured at the start.
            tab.imgRequest_Click(icon);
            EXPECT_EQ(cellOf(kind), normal[kind]);
            EXPECT_FALSE(tab.fraList->isHidden());
        }
    });
}

// A request revoked in the laboratory's or another department's name since
// the tab was read (or by a revocation kept while the lists could not be read
// again) is not revoked over: the nurse is told who settled it, and nothing
// is written.
TEST_F(ActivityTabTest, ARequestSettledSinceTheListWasReadIsNotRevokedAgain)
{
    // Pending when the tab reads it, which is also how the grid shows it until the double-click is
    // over.
    request(QStringLiteral("LB26129911"), QStringLiteral("LB"), QStringLiteral("COMPLETE BLOOD COUNT"), QString(),
            QStringLiteral("2026-12-12 08:00:00"));
    inActivityTab([&](frmFinal &, ActivityTab &tab) {
        ui::FlexGrid &pending = *tab.mshflexProcessed[1];
        pending.setRow(1);
        // Revoked at another station while the nurse signs: after the check
        // before the question, before the save.
        modUserChecks::setSigning([this](bool) -> std::optional<modUserChecks::Signer> {
            // Writing the other revocation from inside the signature puts it at the one moment
            // that counts. The check before the question has passed already, so only a check at
            // the save can still notice it.
            db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'R', RevokeBy = '10231', "
                                   "RevokeDate = '2026-12-12 09:30:00', RevokeReason = 'DUPLICATE' "
                                   "WHERE RequestNum = 'LB26129911'"));
            // A full signature is returned, so the cancellation goes on to the save and is not
            // simply given up here.
            return modUserChecks::Signer{QStringLiteral("10457"), {}, QStringLiteral("DOCTOR CANCELLED THE ORDER")};
        });
        const auto unstub = qScopeGuard([] { modUserChecks::setSigning({}); });
        script.clearShown();
        // Yes for the question and OK for the refusal after it.
        script.answer(ui::vbYes).answer(ui::vbOK);
        // Sent as the grid's signal, so the connection from the grid to its handler is tested
        // along with the handler.
        emit pending.DblClick();
        const QStringList told = script.messages();
        ASSERT_EQ(told.size(), 2) << told.join(u'|').toStdString();
        EXPECT_EQ(told[0], QStringLiteral("Are you sure you want to cancel COMPLETE BLOOD COUNT?"));
        EXPECT_TRUE(told[1].startsWith(QStringLiteral("Revoke transaction can not proceed. Items requested has been revoked by: 10231")))
            << told[1].toStdString();
        // Read again: shown among the cancelled requests.
        EXPECT_EQ(tab.mshflexProcessed[0]->TextMatrix(1, 1), QStringLiteral("COMPLETE BLOOD COUNT"));
    });
    // The first revocation's reason is still there. Had the save gone through, the nurse's own
    // text would stand in its place.
    const QVariantMap written = logRow(QStringLiteral("LB26129911"));
    EXPECT_EQ(written[QStringLiteral("RevokeReason")].toString(), QStringLiteral("DUPLICATE"));
}

// A pending request cancelled while the database fails under it: the fault
// sweep of support/SaveFaults.h through the pending grid's double-click.
// Revoked once, or still pending and listed, the nurse told which. Each
// step starts with the request pending.
TEST_F(ActivityTabTest, EachFaultAtEachStatementIsToldAsItEndedAndRevokedOnce)
{
    modStart::InstallErrorReporter();
    request(QStringLiteral("LB26129911"), QStringLiteral("LB"), QStringLiteral("COMPLETE BLOOD COUNT"), QString(),
            QStringLiteral("2026-12-12 08:00:00"));
    // The signer refers to no locals and stays the same for the whole sweep, so every attempt gets
    // as far as the save.
    modUserChecks::setSigning([](bool) -> std::optional<modUserChecks::Signer> {
        return modUserChecks::Signer{QStringLiteral("10457"), {}, QStringLiteral("DOCTOR CANCELLED THE ORDER")};
    });
    const auto unstub = qScopeGuard([] { modUserChecks::setSigning({}); });
    inActivityTab([&](frmFinal &, ActivityTab &tab) {
        ui::FlexGrid &pending = *tab.mshflexProcessed[1];
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Pending request cancelled");
        // A step before this one may have left the row revoked, so it is made pending again ahead
        // of each.
        kind.inWindow = [&](const std::function<void()> &step) {
            db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = '', RevokeBy = NULL, RevokeDate = NULL "
                                   "WHERE RequestNum = 'LB26129911'"));
            step();
        };
        // Run as the filling in of the form: the list is read again so that the grid agrees with
        // the row just reset, and the request is chosen.
        kind.fill = [&] {
            tab.cmdView[0]->click();
            pending.setRow(1);
        };
        kind.clickSave = [&] { emit pending.DblClick(); };
        // Only the first question gets a Yes. The repeated one begins with other words and, like
        // any other box, gets 0.
        kind.answer = [](const ui::ShownDialog &box) {
            return box.text.startsWith(QLatin1String("Are you sure you want to cancel")) ? int(ui::vbYes) : 0;
        };
        kind.written = [&] {
            // There is one row with this number, so the count is 1 when the revocation was kept
            // and 0 when it was not.
            return db.count(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("RequestNum = 'LB26129911' AND RecordStatus = 'R'"));
        };
        // Nothing is typed on this tab; what must be kept after a failed save is the request in
        // the pending grid, where the nurse can try again.
        kind.typingKept = [&] { return pending.TextMatrix(1, 1) == QLatin1String("COMPLETE BLOOD COUNT"); };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    });
}

} // namespace

// The pending requests read again (a send from another tab, a cancellation)
// while she has one chosen: a request added keeps hers chosen wherever it
// now stands, and a double-click asks about hers; hers settled elsewhere,
// none is chosen and a double-click asks nothing.
TEST_F(ActivityTabTest, ThePendingListReadAgainKeepsHerRequestOrChoosesNone)
{
    request(QStringLiteral("LB26129921"), QStringLiteral("LB"), QStringLiteral("COMPLETE BLOOD COUNT"), QString(),
            QStringLiteral("2026-12-12 08:00:00"));
    request(QStringLiteral("LB26129922"), QStringLiteral("LB"), QStringLiteral("URINALYSIS"), QString(),
            QStringLiteral("2026-12-12 09:00:00"));
    // The order of the passes matters: the added request leaves hers pending for the second pass,
    // while settling hers first would leave nothing to choose.
    for (const bool hersGone : {false, true}) {
        SCOPED_TRACE(hersGone ? "her request settled elsewhere" : "a request added");
        inActivityTab([&](frmFinal &, ActivityTab &tab) {
            ui::FlexGrid &pending = *tab.mshflexProcessed[1];
            // Looked up by its description, because its row is not the same in both passes: the
            // request added in the first is still listed in the second.
            int row = 1;
            while (row < pending.Rows() && pending.TextMatrix(row, 1) != QStringLiteral("URINALYSIS"))
                ++row;
            ASSERT_LT(row, pending.Rows());
            // A real mouse click on the cell, so that the request counts as chosen by the nurse,
            // which chosenRow() confirms.
            QTest::mouseClick(pending.inputWidget(row), Qt::LeftButton, Qt::NoModifier, pending.cellPoint(row, 1));
            ASSERT_EQ(pending.chosenRow(), row);
            if (hersGone)
                db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE RequestNum = 'LB26129922'"));
            else
                request(QStringLiteral("LB26129920"), QStringLiteral("LB"), QStringLiteral("BLOOD TYPING"), QString(),
                        QStringLiteral("2026-12-12 07:00:00"));
            tab.Reload_PendingRequests();
            script.clearShown();
            if (hersGone) {
                // With her request gone, the choice must not slip to whichever request now stands
                // in that row; a double-click would then offer to cancel one she did not pick.
                EXPECT_EQ(pending.chosenRow(), -1);
                emit pending.DblClick();
                EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
            } else {
                // Neither -1 for none nor the header's row 0, so the description read next is that
                // of a real request.
                ASSERT_GT(pending.chosenRow(), 0);
                EXPECT_EQ(pending.TextMatrix(pending.chosenRow(), 1), QStringLiteral("URINALYSIS"));
                // No leaves the request pending, as the second pass needs it.
                script.answer(ui::vbNo);
                emit pending.DblClick();
                EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Are you sure you want to cancel URINALYSIS?")});
            }
        });
    }
    // The request she did not choose has come through both passes untouched.
    EXPECT_EQ(logRow(QStringLiteral("LB26129921"))[QStringLiteral("RecordStatus")].toString(), QString());
}
