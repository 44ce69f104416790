// The station's acknowledgement lists behind the patient list's buttons:
// revoked requests and the cath lab's and operating room's confirmed
// schedules. What the nurse sees, what is refused before the validation, and
// what lands in the communication file and the schedules.

#include "support/AppFixture.h"
#include "support/ServerClock.h"

#include "platform/db/StandIn.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"
#include "station/frmConfirmedRequests.h"
#include "station/frmRevokedRequests.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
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
        modUserChecks::setUserValidation([this] {
            ++validations;
            modStart::ValidatedUserID = nurse;
        });
    }

    ~AcknowledgementListsTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modUserChecks::setUserValidation({});
    }

    template <typename List>
    void open(const QString &name, const std::function<void(List &)> &act, const QString &mode = {})
    {
        script.onModal(name, [&](QDialog &form) { act(static_cast<List &>(form)); });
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
            lines << rows.text(QStringLiteral("RevAcknow_Date")) + u' ' + rows.text(QStringLiteral("RevAcknow_UserID"));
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

    ui::DialogScript script;
    QString nurse = QStringLiteral("10231");
    int validations = 0;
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

        script.answer(ui::vbOK);
        list.cmdAcknowledge->click();
        EXPECT_EQ(grid.TextMatrix(1, 11), nurse) << "read again";
        EXPECT_EQ(grid.CellBackColor(1, 2), kLightGreen);
    });
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("You have successfully acknowledged the revoked request.")});
    EXPECT_EQ(script.shown().first().title, QStringLiteral("Notification"));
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
    const std::vector<Case> cases{
        {"revoked, acknowledged row", "RR", 2, QStringLiteral("10231"), {},
         {QStringLiteral("This revoked request was previously acknowledged.")}, 0},
        {"revoked, empty list", "RR", 1, QStringLiteral("10231"), emptyWard,
         {QStringLiteral("Please select revoked request to acknowledge.")}, 0},
        {"revoked, abandoned", "RR", 1, QString(), {}, {}, 1},
        {"cath lab, empty list", "CL", 1, QStringLiteral("10231"), emptyWard,
         {QStringLiteral("Please select confirmed request to acknowledge.")}, 0},
        {"operating room, abandoned", "OR", 1, QString(), {}, {}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.arrange)
            c.arrange();
        nurse = c.nurse;
        validations = 0;
        ui::DialogScript boxes;
        for (int i = 0; i < c.messages.size(); ++i)
            boxes.answer(ui::vbOK);
        const QString window = QString::fromLatin1(c.window);
        if (window == QLatin1String("RR")) {
            open<frmRevokedRequests>(QStringLiteral("frmRevokedRequests"), [&](frmRevokedRequests &list) {
                if (c.row > 1)
                    clickRow(*list.grdRevoked, c.row);
                list.cmdAcknowledge->click();
            });
        } else {
            open<frmConfirmedRequests>(QStringLiteral("frmConfirmedRequests"), [&](frmConfirmedRequests &list) {
                list.cmdAcknowledge[0]->click();
            }, window);
        }
        EXPECT_EQ(boxes.messages(), c.messages);
        EXPECT_EQ(validations, c.validations);
        EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseCommunicationFile"), QStringLiteral("RevAcknow_UserID = '10231'")),
                  window == QLatin1String("RR") && c.arrange ? 0 : 1)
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
        ui::DialogScript boxes;
        boxes.answer(ui::vbOK);
        int rowsAfter = -1;
        open<frmConfirmedRequests>(QStringLiteral("frmConfirmedRequests"), [&](frmConfirmedRequests &list) {
            EXPECT_EQ(list.Label1->text(), c.heading);
            ASSERT_EQ(list.mshConfirmedList->Rows(), 2);
            EXPECT_EQ(list.mshConfirmedList->TextMatrix(1, 1), c.idNum);
            EXPECT_EQ(list.mshConfirmedList->ColWidth(4), 3500);
            list.cmdAcknowledge[0]->click();
            rowsAfter = list.mshConfirmedList->Rows();
            EXPECT_EQ(list.mshConfirmedList->TextMatrix(1, 1), QString());
        }, c.mode);
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, QStringLiteral("Succesfully Acknowledged"));
        EXPECT_EQ(boxes.shown().first().title, QString()) << "the program's own title";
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

// A failing update is told and undone: the transaction is not left open, so
// the next statement on the shared connection stands on its own.
TEST_F(AcknowledgementListsTest, AFailingScheduleAcknowledgementIsToldAndRolledBack)
{
    db.connection().runNative(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON \"SCHEDULE.tbCLSchedule\" "
                                             "BEGIN SELECT RAISE(ABORT, 'schedule locked'); END"));
    ui::DialogScript boxes;
    boxes.answer(ui::vbOK);
    open<frmConfirmedRequests>(QStringLiteral("frmConfirmedRequests"), [&](frmConfirmedRequests &list) {
        list.cmdAcknowledge[0]->click();
        EXPECT_EQ(list.mshConfirmedList->TextMatrix(1, 1), QStringLiteral("2610462")) << "still listed";
    }, QStringLiteral("CL"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.contains(QLatin1String("schedule locked")));
    EXPECT_TRUE(boxes.shown().first().text.endsWith(QLatin1String("Please notify your IT department.")));
    EXPECT_FALSE(db::shared().inTransaction());
    EXPECT_EQ(db.count(QStringLiteral("SCHEDULE..tbCLSchedule"), QStringLiteral("isAcknowledge = 1")), 0);
}

} // namespace
