// The monitoring-protocol list: the station's patients under a protocol as
// at the server's time, and the admission a pick hands back.

#include "support/ServerClock.h"
#include "support/StartupFixture.h"

#include "platform/ui/FlexGrid.h"
#include "station/frmNurseMonitorProtocol.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

// Each test starts from the same three monitoring marks and a server clock that stands still, then
// drives the real list form while it is shown modally. The constructor writes the marks through
// mark(), and pickWith() opens the form, runs the test's steps inside it and returns the form's
// two result fields. FixedServerClock is the first base, so the time is fixed before StartupTest
// is constructed. The expected due times follow from that clock and the marks together, so
// changing either changes them.
class NurseMonitorProtocolTest : protected FixedServerClock, public StartupTest
{
protected:
    // Forty seconds before the year ends, so a due time can fall on the next day, month and year
    // at once.
    NurseMonitorProtocolTest() : FixedServerClock(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 20)))
    {
        logInDirectly(QStringLiteral("10231"), QStringLiteral("482913"));
        modStart::StationID = QStringLiteral("3MW");
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseMonitorMarker"));
        // ABERNATHY (301) every 4 hours, due at 00:30 of the new year;
        // IVERSON (308) every hour, overdue; 2610561 lies on the surgical ward.
        mark(QStringLiteral("2610486"), QStringLiteral("Every 4 hours"), QStringLiteral("4"), QDateTime(QDate(2026, 12, 31), QTime(20, 30)));
        mark(QStringLiteral("2610452"), QStringLiteral("Every Hour"), QStringLiteral("2"), QDateTime(QDate(2026, 12, 31), QTime(22, 10)));
        mark(QStringLiteral("2610561"), QStringLiteral("Every Hour"), QStringLiteral("2"), QDateTime(QDate(2026, 12, 31), QTime(22, 10)));
    }

    // Only the last time done is stored, no due time. The number is not the interval in hours:
    // "Every Hour" goes in with 2.
    void mark(const QString &idNum, const QString &protocol, const QString &number, const QDateTime &lastDone)
    {
        db.insert(QStringLiteral("STATION..tbNurseMonitorMarker"),
                  QVariantMap{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("Protocol"), protocol},
                              {QStringLiteral("ProcItemID"), number}, {QStringLiteral("Status"), QStringLiteral("DONE")},
                              {QStringLiteral("LastDone"), lastDone}});
    }

    /// Shows the list, lets `act` work on it, and answers what it handed back.
    std::pair<bool, QString> pickWith(const std::function<void(frmNurseMonitorProtocol &)> &act)
    {
        frmNurseMonitorProtocol list;
        // The steps must be registered before showModal, which returns only once the form has
        // closed.
        script.onModal(QStringLiteral("frmNurseMonitorProtocol"), [&](QDialog &form) {
            act(static_cast<frmNurseMonitorProtocol &>(form));
        });
        ui::showModal(list);
        // Read after closing, while the local form still exists; the pair carries the values out.
        return {list.ProtocolPatientChosen, list.ChosenProtocolPatient};
    }

    ui::DialogScript script;
};

TEST_F(NurseMonitorProtocolTest, ListsTheStationsPatientsUnderAProtocolAsAtTheServersTime)
{
    pickWith([](frmNurseMonitorProtocol &list) {
        const ui::FlexGrid &grid = *list.mshflexList;
        // The heading row plus two patients. A failed ASSERT leaves only this lambda, which is
        // enough to skip the cell reads below.
        ASSERT_EQ(grid.Rows(), 3);
        ASSERT_GE(grid.Cols(), 10);
        // The longest waiting first; column 2 the admission.
        EXPECT_EQ(grid.TextMatrix(1, 2), QStringLiteral("2610452"));
        EXPECT_EQ(grid.TextMatrix(2, 2), QStringLiteral("2610486"));
        EXPECT_TRUE(grid.TextMatrix(1, 1).startsWith(QStringLiteral("IVERSON"))) << grid.TextMatrix(1, 1).toStdString();
        EXPECT_TRUE(grid.TextMatrix(1, 1).endsWith(QStringLiteral("Every Hour")));
        // 22:10 plus one hour is 23:10, already past at 23:59:20, hence DUE; 20:30 plus four hours
        // is 00:30, still ahead, so its mark stays blank.
        EXPECT_EQ(grid.TextMatrix(1, 8), QStringLiteral("12/31/2026 23:10"));
        EXPECT_EQ(grid.TextMatrix(1, 9), QStringLiteral("DUE"));
        EXPECT_EQ(grid.TextMatrix(2, 8), QStringLiteral("01/01/2027 00:30"));
        EXPECT_EQ(grid.TextMatrix(2, 9), QString());
        // Width 0 hides a column: the admission in column 2 is there to be read but not seen.
        const int widths[] = {0, 8000, 0, 0, 0, 0, 0, 0, 1500, 1500};
        for (int col = 0; col < 10; ++col)
            EXPECT_EQ(grid.ColWidth(col), widths[col]) << col;
        EXPECT_EQ(list.lblRecNum->text(), QStringLiteral("2"));
    });
}

TEST_F(NurseMonitorProtocolTest, OkEnterAndDoubleClickPickTheCurrentRowAndClosingPicksNothing)
{
    struct Case
    {
        const char *what;
        std::function<void(frmNurseMonitorProtocol &)> act;
        bool chosen;
        QString value;
    };
    const Case cases[] = {
        {"Ok", [](frmNurseMonitorProtocol &list) { list.mshflexList->setRow(2); list.cmdOK->click(); }, true, QStringLiteral("2610486")},
        {"Enter", [](frmNurseMonitorProtocol &list) {
             list.mshflexList->setRow(2);
             QTest::keyClick(list.mshflexList->view(), Qt::Key_Return);
         }, true, QStringLiteral("2610486")},
        {"double-click", [](frmNurseMonitorProtocol &list) {
             // The signal carries no position, so the row set here decides the pick. It differs
             // from the other cases' row 2, so a fixed row could not pass them all.
             list.mshflexList->setRow(1);
             emit list.mshflexList->DblClick();
         }, true, QStringLiteral("2610452")},
        {"closed", [](frmNurseMonitorProtocol &list) { list.close(); }, false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto [chosen, value] = pickWith(c.act);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(NurseMonitorProtocolTest, AnEmptyListCountsNoneAndAPickHandsBackAnEmptyText)
{
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseMonitorMarker"));
    const auto [chosen, value] = pickWith([](frmNurseMonitorProtocol &list) {
        EXPECT_EQ(list.lblRecNum->text(), QStringLiteral("0"));
        // OK without patients still counts as a pick, unlike closing, so the flag alone does not
        // promise an admission.
        list.cmdOK->click();
    });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(value, QString());
}

} // namespace
