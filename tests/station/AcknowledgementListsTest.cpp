// The station's acknowledgement lists behind the patient list's buttons:
// revoked requests and the cath lab's and operating room's confirmed
// schedules. What the nurse sees, what is refused before the validation, and
// what lands in the communication file and the schedules.

#include "support/AppFixture.h"
#include "support/FaultAfterCommit.h"
#include "support/Signature.h"
#include "support/ReportFixture.h"
#include "support/ServerClock.h"

#include "lookups/LookupValues.h"
#include "platform/db/StandIn.h"
#include "startup/modStartErrors.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"
#include "patient_list/frmReportViewer.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportViewer.h"
#include "station/frmAntibiotics.h"
#include "station/frmConfirmedRequests.h"
#include "station/frmNewPatients.h"
#include "station/frmRevokedRequests.h"

#include "support/SaveFaults.h"
#include "platform/ui/PointerInput.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

#include <functional>

namespace {

const QString kElectrolytes = QStringLiteral("LB26120050"); // IVERSON, two lines, waiting
const QString kBloodSugar = QStringLiteral("LB26120051");   // PEMBERTON, acknowledged
const QColor kLightGreen(128, 255, 128);

/// The demo hospital's medical ward (3MW) at 10:00 on 12/12/2026, with a
/// validation that answers with `nurse` (empty: abandoned) and a script for
/// every box.
class AcknowledgementListsTest : protected FixedServerClock, public testsupport::AppTest
{
protected:
    AcknowledgementListsTest()
        : FixedServerClock(QDateTime(QDate(2026, 12, 12), QTime(10, 0))),
          AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        modStart::StationID = QStringLiteral("3MW");
        modStart::LoadHospitalSettings();
        // A failing save reaches the nurse through the program's error boundary.
        modStart::InstallErrorReporter();
    }

    ~AcknowledgementListsTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// Shows the list modally and lets `act` work on it; `boxes` message
    /// boxes shown meanwhile are answered OK. What was shown before is
    /// forgotten.
    template <typename List>
    void open(const QString &name, const std::function<void(List &)> &act, int boxes = 0, const QString &mode = {})
    {
        script.clearShown();
        script.onModal(name, [&](QDialog &form) { act(static_cast<List &>(form)); });
        for (int i = 0; i < boxes; ++i)
            script.answer(ui::vbOK);
        List &list = ui::form<List>();
        if constexpr (std::is_same_v<List, frmConfirmedRequests>)
            list.setMode(mode);
        ui::showModal(list);
        ui::unload<List>();
    }

    /// "when by" of every communication-file line of the request, in order.
    QStringList stamps(const QString &requestNum)
    {
        QStringList lines;
        db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseCommunicationFile"), QStringLiteral("RequestNum = ?"),
                                     {requestNum});
        for (; !rows.eof(); rows.moveNext())
            lines << lookups::toDateTime(rows.field(QStringLiteral("RevAcknow_Date"))).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) +
                         u' ' + rows.text(QStringLiteral("RevAcknow_UserID"));
        return lines;
    }

    /// "isAcknowledge acknowledgedBy" of every row of the schedule table.
    QStringList schedules(const QString &table)
    {
        QStringList lines;
        db::Recordset rows = db.rows(table);
        for (; !rows.eof(); rows.moveNext())
            lines << rows.text(QStringLiteral("idNum")) + u' ' + rows.text(QStringLiteral("RecordStatus")) + u' ' +
                         rows.text(QStringLiteral("isAcknowledge")) + u' ' + rows.text(QStringLiteral("acknowledgedBy"));
        return lines;
    }

    /// A real click of the nurse on a row of the grid.
    static void clickRow(ui::FlexGrid &grid, int row)
    {
        QTest::mouseClick(grid.inputWidget(row), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(row, 2));
    }

    /// The message boxes shown since the list opened.
    QList<ui::ShownDialog> boxes() const
    {
        QList<ui::ShownDialog> shown;
        for (const ui::ShownDialog &dialog : script.shown())
            if (dialog.kind == ui::DialogKind::Message)
                shown << dialog;
        return shown;
    }

    ui::DialogScript script;
    QString nurse = QStringLiteral("10231");
    int validations = 0;
    /// Answers the nurse's signature as the case's nurse (none: abandoned).
    testsupport::Signature signature{[this](bool) {
        ++validations;
        return testsupport::Signature::signerOf(nurse);
    }};
};

// The list shows the ward's revoked requests under the captions that name
// them; acknowledging the waiting one stamps each of its lines with the nurse
// and the server's time, and it comes back painted; the patient list's poll
// then finds nothing waiting.
TEST_F(AcknowledgementListsTest, AcknowledgingARevokedRequestStampsEachOfItsLines)
{
    open<frmRevokedRequests>(QStringLiteral("frmRevokedRequests"), [&](frmRevokedRequests &list) {
        ui::FlexGrid &grid = *list.grdRevoked;
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Revoked Requests Monitoring"));
        EXPECT_EQ(list.lblNote->text(), QString()) << "the hospital sets no note";
        ASSERT_EQ(grid.Rows(), 3);
        EXPECT_EQ(grid.Cols(), 15);
        EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Last Name"));
        EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("IVERSON"));
        EXPECT_EQ(grid.TextMatrix(0, 9), QStringLiteral("Adm. No."));
        EXPECT_EQ(grid.TextMatrix(1, 9), QStringLiteral("2610452"));
        EXPECT_EQ(grid.TextMatrix(1, 5), QStringLiteral("SERUM ELECTROLYTES (L008)"));
        EXPECT_EQ(grid.ColWidth(1), 0);
        EXPECT_EQ(grid.ColWidth(13), 0);
        EXPECT_EQ(grid.CellBackColor(2, 2), kLightGreen) << "PEMBERTON's was acknowledged";
        EXPECT_NE(grid.CellBackColor(1, 2), kLightGreen);

        list.cmdAcknowledge->click();
        EXPECT_EQ(grid.TextMatrix(1, 11), nurse) << "read again";
        EXPECT_EQ(grid.CellBackColor(1, 2), kLightGreen);
    }, 1);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("You have successfully acknowledged the revoked request.")});
    EXPECT_EQ(boxes().value(0).title, QStringLiteral("Notification"));
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(stamps(kElectrolytes), QStringList(2, QStringLiteral("2026-12-12 10:00:00 10231")));
    EXPECT_EQ(db.connection().callProcedure(QStringLiteral("STATION..LoadRevokedRequests"), {QStringLiteral("3MW"), 1}).recordCount(), 0);
}

// Each window refuses before asking for the nurse what it cannot act on, and
// an abandoned validation writes nothing and says nothing.
TEST_F(AcknowledgementListsTest, RefusalsAndAbandonedValidationsWriteNothing)
{
    // Nothing confirmed for the ward any more, nothing revoked.
    const auto emptyWard = [this] {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile"));
        db.exec(QStringLiteral("DELETE FROM SCHEDULE..tbCLSchedule"));
        db.exec(QStringLiteral("DELETE FROM SCHEDULE..tbORScheduleDetails"));
    };
    struct Case
    {
        const char *name;
        const char *window; // "RR", "CL" or "OR"
        int row;            // the row chosen
        QString nurse;      // what the validation answers
        std::function<void()> arrange;
        QStringList messages;
        int validations;
    };
    // The lists are emptied last.
    const std::vector<Case> cases{
        {"revoked, acknowledged row", "RR", 2, QStringLiteral("10231"), {},
         {QStringLiteral("This revoked request was previously acknowledged.")}, 0},
        {"revoked, abandoned", "RR", 1, QString(), {}, {}, 1},
        {"operating room, abandoned", "OR", 1, QString(), {}, {}, 1},
        {"revoked, empty list", "RR", 1, QStringLiteral("10231"), emptyWard,
         {QStringLiteral("Please select revoked request to acknowledge.")}, 0},
        {"cath lab, empty list", "CL", 1, QStringLiteral("10231"), emptyWard,
         {QStringLiteral("Please select confirmed request to acknowledge.")}, 0},
    };
    bool emptied = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.arrange) {
            c.arrange();
            emptied = true;
        }
        nurse = c.nurse;
        validations = 0;
        const QString window = QString::fromLatin1(c.window);
        if (window == QLatin1String("RR")) {
            open<frmRevokedRequests>(QStringLiteral("frmRevokedRequests"), [&](frmRevokedRequests &list) {
                if (c.row > 1)
                    clickRow(*list.grdRevoked, c.row);
                list.cmdAcknowledge->click();
            }, int(c.messages.size()));
        } else {
            open<frmConfirmedRequests>(QStringLiteral("frmConfirmedRequests"), [&](frmConfirmedRequests &list) {
                list.cmdAcknowledge[0]->click();
            }, int(c.messages.size()), window);
        }
        EXPECT_EQ(script.messages(), c.messages);
        EXPECT_EQ(validations, c.validations);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseCommunicationFile"), QStringLiteral("RevAcknow_UserID = '10231'")),
                  emptied ? 0 : 1)
            << "only the demo's earlier acknowledgement";
        EXPECT_EQ(db.count(QStringLiteral("SCHEDULE..tbCLSchedule"), QStringLiteral("isAcknowledge = 1")), 0);
        EXPECT_EQ(db.count(QStringLiteral("SCHEDULE..tbORScheduleDetails"), QStringLiteral("isAcknowledge = 1")), 0);
    }
}

// The mode chooses the heading, the procedure and the table; acknowledging
// marks the admission's confirmed schedules (not its others) in the name of
// the nurse, says so under the program's title and reads the list again.
TEST_F(AcknowledgementListsTest, ConfirmedScheduleIsAcknowledgedInItsOwnTable)
{
    struct Case
    {
        QString mode;
        QString heading;
        QString table;
        QString idNum;
        QString other; // the table that stays untouched
    };
    const Case cases[] = {
        {QStringLiteral("CL"), QStringLiteral("CATHLAB CONFIRMED REQUEST"), QStringLiteral("SCHEDULE..tbCLSchedule"),
         QStringLiteral("2610462"), QStringLiteral("SCHEDULE..tbORScheduleDetails")},
        {QStringLiteral("OR"), QStringLiteral("OR CONFIRMED REQUEST"), QStringLiteral("SCHEDULE..tbORScheduleDetails"),
         QStringLiteral("2610430"), QStringLiteral("SCHEDULE..tbCLSchedule")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        // A schedule of the same admission still waiting for confirmation
        // is not acknowledged with it.
        db.insert(c.table, QVariantMap{{QStringLiteral("idNum"), c.idNum}, {QStringLiteral("RecordStatus"), QString()}});
        const QStringList untouched = schedules(c.other);
        int rowsAfter = -1;
        open<frmConfirmedRequests>(QStringLiteral("frmConfirmedRequests"), [&](frmConfirmedRequests &list) {
            EXPECT_EQ(list.Label1->text(), c.heading);
            ASSERT_EQ(list.mshConfirmedList->Rows(), 2);
            EXPECT_EQ(list.mshConfirmedList->TextMatrix(1, 1), c.idNum);
            EXPECT_EQ(list.mshConfirmedList->ColWidth(4), 3500);
            list.cmdAcknowledge[0]->click();
            rowsAfter = list.mshConfirmedList->Rows();
            EXPECT_EQ(list.mshConfirmedList->TextMatrix(1, 1), QString());
        }, 1, c.mode);
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_EQ(boxes().first().text, QStringLiteral("Succesfully Acknowledged"));
        EXPECT_EQ(boxes().first().title, QString()) << "the program's own title";
        EXPECT_EQ(rowsAfter, 2);
        EXPECT_EQ(schedules(c.table), (QStringList{c.idNum + QStringLiteral(" C 1 10231"), c.idNum + QStringLiteral("  0 ")}));
        EXPECT_EQ(schedules(c.other), untouched);
        EXPECT_EQ(db.connection().callProcedure(c.mode == QLatin1String("CL") ? QStringLiteral("STATION..Nurse_CheckConfirmedCLRequests")
                                                        : QStringLiteral("STATION..Nurse_CheckConfirmedORRequests"),
                          {QStringLiteral("3MW")})
                      .recordCount(),
                  0)
            << "the patient list's poll finds nothing waiting";
    }
}

// An acknowledgement the database kept is told as kept when the list after
// it cannot be read: the busy database's words would have the nurse
// acknowledge again what is stored.
TEST_F(AcknowledgementListsTest, AKeptAcknowledgementWhoseListCannotBeReadAgainIsToldAsSaved)
{
    struct Case
    {
        const char *name;
        std::function<void()> acknowledge;
        QString told;
        std::function<bool()> stored;
    };
    const Case cases[] = {
        {"revoked request",
         [&] {
             open<frmRevokedRequests>(QStringLiteral("frmRevokedRequests"), [&](frmRevokedRequests &list) {
                 testsupport::FaultAfterCommit fault(db.connection(), db::FaultKind::LockTimeout);
                 list.cmdAcknowledge->click();
                 EXPECT_FALSE(fault.faulted().isEmpty());
             }, 2);
         },
         QStringLiteral("You have successfully acknowledged the revoked request."),
         [&] { return stamps(kElectrolytes) == QStringList(2, QStringLiteral("2026-12-12 10:00:00 10231")); }},
        {"confirmed cath-lab schedule",
         [&] {
             open<frmConfirmedRequests>(QStringLiteral("frmConfirmedRequests"), [&](frmConfirmedRequests &list) {
                 testsupport::FaultAfterCommit fault(db.connection(), db::FaultKind::LockTimeout);
                 list.cmdAcknowledge[0]->click();
                 EXPECT_FALSE(fault.faulted().isEmpty());
             }, 2, QStringLiteral("CL"));
         },
         QStringLiteral("Succesfully Acknowledged"),
         [&] { return db.count(QStringLiteral("SCHEDULE..tbCLSchedule"), QStringLiteral("isAcknowledge = 1")) == 1; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.acknowledge();
        EXPECT_EQ(script.messages(), (QStringList{c.told, ui::savedButNotReadText()}));
        EXPECT_TRUE(c.stored());
        EXPECT_FALSE(db::shared().inTransaction());
    }
}

// A confirmed cath-lab schedule acknowledged while the database fails under
// it: the nurse chooses it, signs and is told; it is acknowledged once, or it
// stays listed for Acknowledge. Each step starts with it not yet
// acknowledged.
TEST_F(AcknowledgementListsTest, EachFaultAtEachStatementIsToldAsItEndedAndAcknowledgedOnce)
{
    const auto acknowledged = [&] { return db.count(QStringLiteral("SCHEDULE..tbCLSchedule"), QStringLiteral("isAcknowledge = 1")); };
    open<frmConfirmedRequests>(QStringLiteral("frmConfirmedRequests"), [&](frmConfirmedRequests &list) {
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Confirmed cath-lab request acknowledged");
        kind.inWindow = [&](const std::function<void()> &step) {
            db.exec(QStringLiteral("UPDATE SCHEDULE..tbCLSchedule SET isAcknowledge = 0, acknowledgedBy = NULL"));
            step();
        };
        kind.fill = [&] {
            list.LoadList();
            list.mshConfirmedList->setRow(1);
        };
        kind.clickSave = [&] { list.cmdAcknowledge[0]->click(); };
        kind.written = acknowledged;
        kind.typingKept = [&] { return list.mshConfirmedList->TextMatrix(1, 1) == QLatin1String("2610462"); };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    }, 0, QStringLiteral("CL"));
}

// A revoked request acknowledged while the database fails under it: the
// nurse chooses it, signs and is told; each of its lines is stamped once, or
// it stays waiting for Acknowledge. Each step starts with it waiting.
TEST_F(AcknowledgementListsTest, ARevokedRequestIsToldAsItsAcknowledgementEndedAndStampedOnce)
{
    const auto stamped = [&] {
        return db.count(QStringLiteral("STATION..tbNurseCommunicationFile"), QStringLiteral("RequestNum = ? AND RevAcknow_UserID = '10231'"),
                        {kElectrolytes});
    };
    open<frmRevokedRequests>(QStringLiteral("frmRevokedRequests"), [&](frmRevokedRequests &list) {
        ui::FlexGrid &grid = *list.grdRevoked;
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("Revoked request acknowledged");
        kind.inWindow = [&](const std::function<void()> &step) {
            db.exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RevAcknow_Date = NULL, RevAcknow_UserID = NULL "
                                   "WHERE RequestNum = ?"),
                    {kElectrolytes});
            step();
        };
        kind.fill = [&] {
            list.LoadList();
            grid.setRow(1);
        };
        kind.clickSave = [&] { list.cmdAcknowledge->click(); };
        kind.written = stamped;
        // IVERSON's request shown as still waiting.
        kind.typingKept = [&] { return grid.TextMatrix(1, 9) == QLatin1String("2610452") && grid.TextMatrix(1, 11).isEmpty(); };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    });
}

// WREN acknowledged while the database fails under it, with the emergency
// room's fee on: the fee, the acknowledgement, the consolidation and the log
// line are written once together, or not at all with her still listed. The
// list closes once she was acknowledged (no new patient is left).
TEST_F(AcknowledgementListsTest, ANewPatientIsToldAsHerAcknowledgementEndedAndWrittenOnce)
{
    const QString wren = QStringLiteral("2610601");
    const auto written = [&] {
        return db.count(QStringLiteral("STATION..tbNurseStationNotice"),
                        QStringLiteral("IDNum = ? AND NoticeType = 'NP' AND AcknowledgedBy = '10231'"), {wren})
               + db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Idnum = ? AND Remarks = 'PX ACKNOWLEDGED'"), {wren})
               + db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("ItemID = 'ERFEE'"))
               + db.count(QStringLiteral("BILLING..tbBillConsolidation"));
    };
    frmNewPatients *list = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("New patient acknowledged");
    const auto opens = testsupport::opensEachTime<frmNewPatients>(script, list, [](frmNewPatients &) {});
    kind.inWindow = [&](const std::function<void()> &step) {
        // WREN waits again, nothing charged or consolidated.
        db.exec(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET AcknowledgedDate = NULL, AcknowledgedBy = NULL "
                               "WHERE IDNum = ? AND NoticeType = 'NP'"),
                {wren});
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs WHERE Idnum = ?"), {wren});
        db.exec(QStringLiteral("DELETE FROM BILLING..tbBillConsolidation"));
        db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE ItemID IN ('ERFEE', 'CONSOLIDATED')"));
        opens(step);
    };
    const auto listed = [&] { return list && ui::isLoaded<frmNewPatients>() && list->grdNewPx->TextMatrix(1, 2) == wren; };
    kind.fill = [&] {
        if (listed())
            list->grdNewPx->setRow(1);
    };
    kind.clickSave = [&] {
        if (listed())
            list->cmdAcknowledge->click();
    };
    kind.written = written;
    kind.typingKept = listed;
    // The emergency room's fee charged inside the acknowledgement, where the
    // hospital charges it as the patient comes up from the emergency room.
    kind.extraChecksOn = [&] {
        db.insert(QStringLiteral("STATION..tbNurseSetup"),
                  QVariantMap{{QStringLiteral("Field"), QStringLiteral("NurseERFeeOnDischarge")},
                              {QStringLiteral("value"), QStringLiteral("1")}, {QStringLiteral("status"), QStringLiteral("1")}});
        modStart::LoadHospitalSettings();
    };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// An entry another nurse acknowledged after the list was read is told as
// acknowledged already, and nothing is written over her acknowledgement.
TEST_F(AcknowledgementListsTest, AnEntryAcknowledgedMeanwhileIsToldAndNotWrittenAgain)
{
    const QString wren = QStringLiteral("2610601");
    struct Case
    {
        const char *name;
        std::function<void()> act; // opens the list, acknowledges meanwhile as 10456, clicks Acknowledge
        QString told;
        std::function<bool()> keptAsTheOtherLeftIt;
    };
    const Case cases[] = {
        {"revoked request",
         [&] {
             open<frmRevokedRequests>(QStringLiteral("frmRevokedRequests"), [&](frmRevokedRequests &list) {
                 db.exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RevAcknow_Date = '2026-12-12 09:00:00', "
                                        "RevAcknow_UserID = '10456' WHERE RequestNum = ?"),
                         {kElectrolytes});
                 list.cmdAcknowledge->click();
             }, 1);
         },
         QStringLiteral("This revoked request was previously acknowledged."),
         [&] { return stamps(kElectrolytes) == QStringList(2, QStringLiteral("2026-12-12 09:00:00 10456")); }},
        {"confirmed cath-lab schedule",
         [&] {
             open<frmConfirmedRequests>(QStringLiteral("frmConfirmedRequests"), [&](frmConfirmedRequests &list) {
                 db.exec(QStringLiteral("UPDATE SCHEDULE..tbCLSchedule SET isAcknowledge = 1, acknowledgedBy = '10456'"));
                 list.cmdAcknowledge[0]->click();
             }, 1, QStringLiteral("CL"));
         },
         QStringLiteral("This confirmed request was previously acknowledged."),
         [&] { return schedules(QStringLiteral("SCHEDULE..tbCLSchedule")) == QStringList{QStringLiteral("2610462 C 1 10456")}; }},
        {"new patient",
         [&] {
             open<frmNewPatients>(QStringLiteral("frmNewPatients"), [&](frmNewPatients &list) {
                 db.exec(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET AcknowledgedDate = '2026-12-12 09:00:00', "
                                        "AcknowledgedBy = '10456' WHERE IDNum = ? AND NoticeType = 'NP'"),
                         {wren});
                 list.cmdAcknowledge->click();
                 QCoreApplication::processEvents();
             }, 2);
         },
         QStringLiteral("Patient WREN, CLARA JANE was already acknowledged to the station. Nothing was written."),
         [&] {
             return db.count(QStringLiteral("STATION..tbNurseStationNotice"), QStringLiteral("IDNum = ? AND AcknowledgedBy = '10456'"), {wren}) == 1
                    && db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'PX ACKNOWLEDGED'")) == 0
                    && db.count(QStringLiteral("BILLING..tbBillConsolidation")) == 0;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(script.messages().value(0), c.told);
        EXPECT_TRUE(c.keptAsTheOtherLeftIt());
    }
}

// A failing update is told and undone: the transaction is not left open, so
// the next statement on the shared connection stands on its own.
TEST_F(AcknowledgementListsTest, AFailingScheduleAcknowledgementIsToldAndRolledBack)
{
    db.connection().runNative(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"SCHEDULE.tbCLSchedule\" "
                                             "BEGIN SELECT RAISE(ABORT, 'schedule locked'); END"));
    open<frmConfirmedRequests>(QStringLiteral("frmConfirmedRequests"), [&](frmConfirmedRequests &list) {
        list.cmdAcknowledge[0]->click();
        EXPECT_EQ(list.mshConfirmedList->TextMatrix(1, 1), QStringLiteral("2610462")) << "still listed";
    }, 1, QStringLiteral("CL"));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().text.contains(QLatin1String("schedule locked")));
    EXPECT_TRUE(boxes().first().text.endsWith(QLatin1String("Please notify your IT department.")));
    EXPECT_FALSE(db::shared().inTransaction());
    EXPECT_EQ(db.count(QStringLiteral("SCHEDULE..tbCLSchedule"), QStringLiteral("isAcknowledge = 1")), 0);
}

// WREN (2610601) came up from the emergency room visit 2601204B, charged
// 1,850 and paid 1,000 on it. Acknowledging her writes, in every case, the
// acknowledgement and the station log; the fee only with the hospital's
// setting and an emergency-room record; the consolidation with the balance
// as text whenever there is a record, a missing bill or payment counting 0.
TEST_F(AcknowledgementListsTest, AcknowledgingANewPatientWritesEachRowOnce)
{
    const QString wren = QStringLiteral("2610601");
    const QString visit = QStringLiteral("2601204B");
    struct Case
    {
        const char *name;
        bool erFee;
        bool erRecord;
        const char *payments; // "" none, "NULL" one without amount, else one amount
        bool bill;
        const char *balance;  // sent to the consolidation; "" when none
    };
    const Case cases[] = {
        {"fee, part paid", true, true, "1000", true, "1350"},
        {"no fee, part paid", false, true, "1000", true, "850"},
        {"fee set, no emergency-room record", true, false, "1000", true, ""},
        {"fully paid", false, true, "1850", true, "0"},
        {"overpaid", false, true, "2000.5", true, "-150.5"},
        {"payment without amount", false, true, "NULL", true, "1850"},
        {"no bill at all", false, true, "", false, "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // WREN waits again, with the case's bill.
        db.exec(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET AcknowledgedDate = NULL, AcknowledgedBy = NULL "
                               "WHERE IDNum = ? AND NoticeType = 'NP'"), {wren});
        db.exec(QStringLiteral("DELETE FROM STATION..tbStationLogs WHERE Idnum = ?"), {wren});
        db.exec(QStringLiteral("DELETE FROM BILLING..tbBillConsolidation"));
        db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE ItemID IN ('ERFEE', 'CONSOLIDATED')"));
        db.exec(QStringLiteral("DELETE FROM BILLING..tbBillPayment WHERE IDNum = ?"), {visit});
        if (*c.payments)
            db.exec(QStringLiteral("INSERT INTO BILLING..tbBillPayment (ORNumber, IDNum, Amount) VALUES ('OR-1', ?, ") +
                        QString::fromLatin1(c.payments) + QStringLiteral(")"),
                    {visit});
        if (!c.bill)
            db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = ?"), {visit});
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbER_Admitting_Communication SET RecordStatus = ? WHERE IDNum = ?"),
                {c.erRecord ? QStringLiteral("S") : QStringLiteral("X"), wren});
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'NurseERFeeOnDischarge'"));
        db.insert(QStringLiteral("STATION..tbNurseSetup"),
                  QVariantMap{{QStringLiteral("Field"), QStringLiteral("NurseERFeeOnDischarge")},
                              {QStringLiteral("value"), c.erFee ? QStringLiteral("1") : QStringLiteral("0")},
                              {QStringLiteral("status"), QStringLiteral("1")}});
        modStart::LoadHospitalSettings();

        bool listedAlone = false;
        open<frmNewPatients>(QStringLiteral("frmNewPatients"), [&](frmNewPatients &list) {
            listedAlone = list.grdNewPx->Rows() == 2 && list.grdNewPx->TextMatrix(1, 2) == wren &&
                          list.grdNewPx->TextMatrix(0, 1) == QStringLiteral("Hosp. No.");
            list.cmdAcknowledge->click();
            QCoreApplication::processEvents();
        }, 2);
        EXPECT_TRUE(listedAlone);
        EXPECT_EQ(script.messages(),
                  (QStringList{QStringLiteral("You have successfully acknowledged patient WREN, CLARA JANE to the station."),
                               QStringLiteral("There are no new patients as of this moment. \r\n\r\nThis window will be closed.")}));
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseStationNotice"),
                           QStringLiteral("IDNum = ? AND NoticeType = 'NP' AND AcknowledgedBy = '10231'"), {wren}),
                  1);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"),
                           QStringLiteral("Idnum = ? AND Remarks = 'PX ACKNOWLEDGED' AND UserID = '10231' AND StationID = '3MW'"),
                           {wren}),
                  1);
        EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillDailyBill"), QStringLiteral("IDNum = ? AND ItemID = 'ERFEE' AND Amount = 500"),
                           {visit}),
                  c.erFee && c.erRecord ? 1 : 0);
        const db::Recordset consolidated = db.rows(QStringLiteral("BILLING..tbBillConsolidation"));
        if (*c.balance) {
            ASSERT_EQ(consolidated.recordCount(), 1);
            EXPECT_EQ(consolidated.text(QStringLiteral("Balance")), QString::fromLatin1(c.balance));
            EXPECT_EQ(consolidated.text(QStringLiteral("IDNum")) + u' ' + consolidated.text(QStringLiteral("OPDNo")) + u' ' +
                          consolidated.text(QStringLiteral("HospNum")) + u' ' + consolidated.text(QStringLiteral("UserID")),
                      QStringLiteral("2610601 2601204B 00431207 10231"));
        } else {
            EXPECT_EQ(consolidated.recordCount(), 0);
        }
    }
}

// A failing acknowledgement after the fee undoes the fee: the patient stays
// listed with nothing charged, consolidated or logged.
TEST_F(AcknowledgementListsTest, AFailingNewPatientAcknowledgementWritesNothing)
{
    db.insert(QStringLiteral("STATION..tbNurseSetup"),
              QVariantMap{{QStringLiteral("Field"), QStringLiteral("NurseERFeeOnDischarge")},
                          {QStringLiteral("value"), QStringLiteral("1")}, {QStringLiteral("status"), QStringLiteral("1")}});
    modStart::LoadHospitalSettings();
    const int billLines = db.count(QStringLiteral("BILLING..tbBillDailyBill"));
    // The notice's stamp, or the log line the acknowledgement stands with.
    for (const char *trigger : {"CREATE TRIGGER refuse BEFORE UPDATE ON \"STATION.tbNurseStationNotice\" "
                                "BEGIN SELECT RAISE(ABORT, 'notice locked'); END",
                                "CREATE TRIGGER refuse BEFORE INSERT ON \"STATION.tbStationLogs\" "
                                "BEGIN SELECT RAISE(ABORT, 'notice locked'); END"}) {
        SCOPED_TRACE(trigger);
        script.clearShown();
        db.connection().runNative(QLatin1String(trigger));
        open<frmNewPatients>(QStringLiteral("frmNewPatients"), [&](frmNewPatients &list) {
            list.cmdAcknowledge->click();
            EXPECT_EQ(list.grdNewPx->TextMatrix(1, 2), QStringLiteral("2610601")) << "still listed";
            EXPECT_TRUE(list.isVisible());
        }, 1);
        db.connection().runNative(QStringLiteral("DROP TRIGGER refuse"));
        ASSERT_EQ(boxes().size(), 1);
        EXPECT_TRUE(boxes().first().text.contains(QLatin1String("notice locked")));
        EXPECT_FALSE(db::shared().inTransaction());
        EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillDailyBill")), billLines);
        EXPECT_EQ(db.count(QStringLiteral("BILLING..tbBillConsolidation")), 0);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseStationNotice"), QStringLiteral("IDNum = '2610601' AND "
                                                                                          "AcknowledgedBy IS NOT NULL")),
                  0);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'PX ACKNOWLEDGED'")), 0);
    }
}

// An order on its sixth day: each stewardship form put before the nurse is
// logged with the admission, the order, the expiry a day later and the nurse;
// only a printed one stamps the order's logbook line. The printed order comes
// back painted. The form's five values, rendered once.
TEST_F(AcknowledgementListsTest, EverySixthDayFormIsLoggedAndOnlyAPrintStamps)
{
    // IVERSON's ceftriaxone began on 12/07 and was given again on 12/09.
    for (const auto &[request, day] : {std::pair{"PH26129901", "2026-12-07 09:15:00"}, std::pair{"PH26129902", "2026-12-09 09:00:00"}})
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{"RequestNum", request}, {"IDNum", "2610452"}, {"HospNum", "00194478"}, {"RevenueID", "PH"},
                              {"ItemID", "PH-CEFT1G"}, {"Description", "CEFTRIAXONE 1 G VIAL"}, {"RequestDate", day},
                              {"StationID", "3MW"}, {"RecordStatus", "X"}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("stewardship.pdf"));
    // The viewer's print goes to a file, and no printer is busy.
    report::setPrintToFileForTests(dir.filePath(QStringLiteral("printed.pdf")));
    report::setPrintQueueProbeForTests([](const QString &) { return 0; });
    QList<QVariantList> values;
    QList<QColor> painted;
    const auto record = [&](QDialog &viewer, bool print) {
        QVariantList seen;
        EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Antimicrobial Stewardship"));
        if (modStart::Report) {
            EXPECT_EQ(modStart::Report->requestedPath().section(u'\\', -1), QStringLiteral("AntimicrobialStewardship.RPT"));
            for (const report::ParameterDef &parameter : modStart::Report->definition().parameters)
                seen << modStart::Report->parameterValue(parameter.name);
            if (values.isEmpty())
                report::writePdf(*modStart::Report, pdf);
        }
        values << seen;
        if (print)
            static_cast<frmReportViewer &>(viewer).CRViewer1->btnPrint->click();
        else
            viewer.reject();
    };
    script.onModal(QStringLiteral("frmAntibiotics"), [&](QDialog &form) {
        auto &list = static_cast<frmAntibiotics &>(form);
        ui::FlexGrid &grid = *list.grdAntibiotics;
        // IVERSON's course between the demo's GARRISON and LANGFORD.
        ASSERT_EQ(grid.Rows(), 4);
        const int row = 2;
        EXPECT_EQ(grid.TextMatrix(row, 1), QStringLiteral("PH26129901"));
        EXPECT_EQ(grid.TextMatrix(0, 2), QStringLiteral("Last Name"));
        EXPECT_EQ(grid.TextMatrix(row, 5), QStringLiteral("CEFTRIAXONE 1 G VIAL (CEFTRIAXONE)"));
        EXPECT_EQ(grid.TextMatrix(row, 7), QString());
        painted << grid.CellBackColor(row, 2);
        clickRow(grid, row);
        list.cmdAcknowledge->click();
        EXPECT_EQ(grid.TextMatrix(row, 8), nurse) << "read again, printed";
        painted << grid.CellBackColor(row, 2);
        clickRow(grid, row);
        list.cmdAcknowledge->click();
    });
    script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { record(viewer, true); });
    script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) { record(viewer, false); });
    ui::showModal(ui::form<frmAntibiotics>());
    report::setPrintToFileForTests({});
    report::setPrintQueueProbeForTests({});
    EXPECT_TRUE(script.messages().isEmpty()) << "printing says nothing";
    EXPECT_EQ(validations, 2);
    EXPECT_NE(painted.value(0), QColor(255, 192, 128));
    EXPECT_EQ(painted.value(1), QColor(255, 192, 128));

    const QDateTime now(QDate(2026, 12, 12), QTime(10, 0));
    ASSERT_EQ(values.size(), 2);
    for (const QVariantList &form : values) {
        ASSERT_EQ(form.size(), 6);
        EXPECT_EQ(form[0].toDateTime(), now);
        EXPECT_EQ(form[1].toString(), QStringLiteral("IVERSON, GUNNAR"));
        EXPECT_EQ(form[2].toDateTime(), now.addDays(1));
        EXPECT_EQ(form[3].toString(), QStringLiteral("CEFTRIAXONE 1 G VIAL (CEFTRIAXONE)"));
        EXPECT_EQ(form[4].toDateTime(), QDateTime(QDate(2026, 12, 7), QTime(9, 15)));
        EXPECT_EQ(form[5].toString(), QStringLiteral("10231")) << "the nurse who signed";
    }
    const QString text = pdfText(pdf);
    // The "Nurse on duty" line names who signed.
    EXPECT_TRUE(text.simplified().contains(QLatin1String("Nurse on duty: (10231) HARPER, ELLEN GRACE"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("IVERSON, GUNNAR"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("CEFTRIAXONE 1 G VIAL (CEFTRIAXONE)"))) << text.toStdString();

    db::Recordset logs = db.rows(QStringLiteral("STATION..tb6thDayABPrintLog"));
    ASSERT_EQ(logs.recordCount(), 2);
    for (; !logs.eof(); logs.moveNext()) {
        EXPECT_EQ(logs.text(QStringLiteral("IDNum")) + u' ' + logs.text(QStringLiteral("GenericID")) + u' ' +
                      logs.text(QStringLiteral("PrintedBy")),
                  QStringLiteral("2610452 PH26129901 10231"));
        EXPECT_EQ(lookups::toDateTime(logs.field(QStringLiteral("ExpirationDate"))), now.addDays(1));
        EXPECT_EQ(lookups::toDateTime(logs.field(QStringLiteral("DateTimePrinted"))), now);
        EXPECT_FALSE(logs.text(QStringLiteral("HostName")).isEmpty());
    }
    const db::Recordset stamped =
        db.rows(QStringLiteral("STATION..tbNurseLogBook"), QStringLiteral("ABPrintedBy IS NOT NULL"));
    ASSERT_EQ(stamped.recordCount(), 1);
    EXPECT_EQ(stamped.text(QStringLiteral("RequestNum")), QStringLiteral("PH26129901"));

    // The patient list's notice still answers on the same courses.
    EXPECT_EQ(db.connection()
                  .callProcedure(QStringLiteral("STATION..CheckOn6thDay"),
                                 {QStringLiteral("3"), QString(), QString(), QString(), QStringLiteral("3MW")})
                  .recordCount(),
              3);
}

// A first day that is no date ends the print before the viewer, unlogged.
TEST_F(AcknowledgementListsTest, AFirstDayThatIsNoDateIsToldAndNotLogged)
{
    db.insert(QStringLiteral("STATION..tbNurseLogBook"),
              QVariantMap{{"RequestNum", "PH26120007"}, {"IDNum", "2610452"}, {"RevenueID", "PH"}, {"ItemID", "PH-CEFT1G"},
                          {"RequestDate", "2026-12-07 09:15:00"}, {"RecordStatus", "X"}});
    db::registerStandInProcedure(
        QStringLiteral("STATION..CheckOn6thDay"), [](db::StandInSession &, const QVariantList &) {
            return db::Recordset({QStringLiteral("RequestNum"), QStringLiteral("LastName"), QStringLiteral("FirstName"),
                                  QStringLiteral("MiddleName"), QStringLiteral("GenericName"), QStringLiteral("IDNum"),
                                  QStringLiteral("DateTimePrinted"), QStringLiteral("PrintedBy"), QStringLiteral("Day1")},
                                 {{"PH26120007", "IVERSON", "GUNNAR", "ERIC", "CEFTRIAXONE", "2610452", QVariant(), QVariant(),
                                   "SIXTH DAY"}});
        });
    open<frmAntibiotics>(QStringLiteral("frmAntibiotics"), [&](frmAntibiotics &list) { list.cmdAcknowledge->click(); }, 1);
    db::unregisterStandInProcedure(QStringLiteral("STATION..CheckOn6thDay"));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().text.endsWith(QLatin1String("Please notify your IT department.")));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tb6thDayABPrintLog")), 0);
}

} // namespace

// The new patients' list read again (Refresh) while she has a patient
// chosen keeps him chosen wherever the answer puts him; acknowledged
// meanwhile from another station, he is gone and none is chosen: Acknowledge
// asks her to choose, and signs nothing.
TEST_F(AcknowledgementListsTest, TheNewPatientsListReadAgainKeepsHerPatientOrChoosesNone)
{
    const QString wren = QStringLiteral("2610601");
    db.insert(QStringLiteral("STATION..tbNurseStationNotice"),
              QVariantMap{{QStringLiteral("NoticeType"), QStringLiteral("NP")},
                          {QStringLiteral("StationID"), QStringLiteral("3MW")},
                          {QStringLiteral("IDNum"), QStringLiteral("2610486")},
                          {QStringLiteral("HospNum"), QStringLiteral("00316427")},
                          {QStringLiteral("Description"), QStringLiteral("NEW PATIENT")},
                          {QStringLiteral("NoticeDate"), QStringLiteral("2026-12-12 08:00:00")}});
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone ? "her patient acknowledged elsewhere" : "the same patients");
        QString chosenBefore, chosenAfter;
        QStringList told;
        open<frmNewPatients>(QStringLiteral("frmNewPatients"), [&](frmNewPatients &list) {
            ui::FlexGrid &grid = *list.grdNewPx;
            int row = 1;
            while (row < grid.Rows() && grid.TextMatrix(row, 2) != wren)
                ++row;
            ASSERT_LT(row, grid.Rows());
            QTest::mouseClick(grid.inputWidget(row), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(row, 3));
            chosenBefore = grid.TextMatrix(grid.chosenRow(), 2);
            if (gone)
                db.exec(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET AcknowledgedDate = '2026-12-12 09:00:00', "
                                       "AcknowledgedBy = '10019' WHERE IDNum = ? AND NoticeType = 'NP'"),
                        {wren});
            list.cmdRefresh_Click();
            chosenAfter = grid.chosenRow() < 0 ? QString() : grid.TextMatrix(grid.chosenRow(), 2);
            if (gone) {
                script.answer(ui::vbOK);
                list.cmdAcknowledge_Click();
            }
            list.close();
        });
        EXPECT_EQ(chosenBefore, wren);
        EXPECT_EQ(chosenAfter, gone ? QString() : wren);
        if (gone)
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please select patient to acknowledge.")});
    }
}

// Her hand on the list, the reading after her acknowledgement moves no line:
// the line she acknowledged is still hers in its place, in its new colour,
// and a line another station took meanwhile stays where it stood, greyed; a
// double-click on it opens nothing and says whose it was. Refresh then
// lays the list in its order.
TEST_F(AcknowledgementListsTest, TheReadingAfterHerAcknowledgementMovesNoLine)
{
    open<frmRevokedRequests>(QStringLiteral("frmRevokedRequests"), [&](frmRevokedRequests &list) {
        ui::FlexGrid &grid = *list.grdRevoked;
        ASSERT_EQ(grid.TextMatrix(2, 2), QStringLiteral("PEMBERTON"));
        clickRow(grid, 1);
        ASSERT_EQ(grid.TextMatrix(grid.chosenRow(), 2), QStringLiteral("IVERSON"));
        // Another station's work takes PEMBERTON's request from the list.
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseCommunicationFile WHERE RequestNum = ?"), {kBloodSugar});
        list.cmdAcknowledge->click();
        ASSERT_EQ(grid.Rows(), 2) << "the window's rows are the reading's";
        EXPECT_EQ(grid.TextMatrix(grid.chosenRow(), 2), QStringLiteral("IVERSON"));
        EXPECT_EQ(grid.chosenRow(), 1);
        EXPECT_EQ(grid.CellBackColor(1, 2), kLightGreen);
        ASSERT_EQ(grid.leftRows().size(), 1);
        EXPECT_TRUE(grid.leftRows().value(0).startsWith(kBloodSugar));
        // At PEMBERTON's place, where she saw him.
        const QPoint place(grid.cellPoint(1, 2).x(), grid.cellPoint(1, 2).y() + grid.cellRect(1, 2).height());
        testsupport::Pointer pointer;
        pointer.moveTo(grid.inputWidget(1), place);
        pointer.doubleClick();
        EXPECT_EQ(grid.leftTold(), QStringLiteral("PEMBERTON, LYDIA is no longer on this list."));
        EXPECT_EQ(grid.TextMatrix(grid.chosenRow(), 2), QStringLiteral("IVERSON")) << "her choice went to the line that left";
        list.cmdRefresh->click();
        EXPECT_EQ(grid.leftRows(), QStringList{});
        EXPECT_EQ(grid.TextMatrix(grid.chosenRow(), 2), QStringLiteral("IVERSON"));
    }, 1);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("You have successfully acknowledged the revoked request.")});
}
