// Referrals to the medical social service: the entry window's save and its
// refusal, a stored referral shown read-only, the list's buttons after a
// click and after a reload, the revocation and the approval's printout.

#include "support/AppFixture.h"
#include "support/LeaveWays.h"
#include "support/Signature.h"
#include "support/ReportFixture.h"
#include "support/SaveFaults.h"
#include "support/ServerClock.h"

#include "platform/report/ReportOutput.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"
#include "station/frmListMSSReferrals.h"
#include "station/frmMSSReferral.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

struct ReferralClock
{
    ReferralClock() { clock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0))); }
    ServerClock clock;
};

/// The medical ward (3MW) of the demo hospital with four referrals of its
/// service patient PEMBERTON (2610430, room 311), one per status, newest
/// first: pending, cash-basis, disapproved, include to bill (each with
/// BENNETT's approval values), and a validation that answers with `nurse`.
class MSSReferralTest : protected ReferralClock, public testsupport::AppTest
{
protected:
    MSSReferralTest() : AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        modStart::StationID = QStringLiteral("3MW");
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseMSSReferral"));
        const char *const statuses[][3] = {{"00000104", "P", "2026-12-11 09:00:00"},
                                           {"00000103", "C", "2026-12-10 09:00:00"},
                                           {"00000102", "D", "2026-12-09 09:00:00"},
                                           {"00000101", "I", "2026-12-08 09:00:00"}};
        for (const auto &s : statuses)
            db.insert(QStringLiteral("STATION..tbNurseMSSReferral"),
                      QVariantMap{{QStringLiteral("ReferralNo"), QString::fromLatin1(s[0])}, {QStringLiteral("Idnum"), kIdNum},
                                  {QStringLiteral("HospNum"), kHospNum}, {QStringLiteral("Diagnosis"), QStringLiteral("PNEUMONIA")},
                                  {QStringLiteral("Tick1"), QStringLiteral("N")}, {QStringLiteral("Tick2"), QStringLiteral("Y")},
                                  {QStringLiteral("Tick3"), QStringLiteral("N")}, {QStringLiteral("Tick4"), QStringLiteral("Y")},
                                  {QStringLiteral("Tick5"), QStringLiteral("N")}, {QStringLiteral("Others"), QStringLiteral("NO WATCHER")},
                                  {QStringLiteral("UserID"), QStringLiteral("10231")}, {QStringLiteral("StationID"), QStringLiteral("3MW")},
                                  {QStringLiteral("ReferralDate"), QString::fromLatin1(s[2])}, {QStringLiteral("STATUS"), QString::fromLatin1(s[1])},
                                  {QStringLiteral("DateApproved"), QStringLiteral("2026-12-11 14:00:00")},
                                  {QStringLiteral("ScheduleDate"), QStringLiteral("2026-12-14 08:00:00")},
                                  {QStringLiteral("Re"), QStringLiteral("HOSPITAL BILL")}, {QStringLiteral("Category"), QStringLiteral("C2")},
                                  {QStringLiteral("ApprovedBy"), QStringLiteral("10019")}});
    }

    ~MSSReferralTest() override
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void openEntry(const std::function<void(frmMSSReferral &)> &act)
    {
        script.onModal(QStringLiteral("frmMSSReferral"), [&](QDialog &form) {
            act(static_cast<frmMSSReferral &>(form));
            testsupport::closeUnasked(form);
        });
        frmMSSReferral &entry = ui::form<frmMSSReferral>();
        entry.ViewMode = false;
        entry.IDNo = kIdNum;
        entry.HospNo = kHospNum;
        entry.PName = QStringLiteral("O'HARA, JUNE");
        entry.Diagnosis = QStringLiteral("CHILDREN'S PNEUMONIA");
        ui::showModal(entry);
    }

    void openList(const std::function<void(frmListMSSReferrals &)> &act)
    {
        script.onModal(QStringLiteral("frmListMSSReferrals"), [&](QDialog &form) { act(static_cast<frmListMSSReferrals &>(form)); });
        ui::showModal(ui::form<frmListMSSReferrals>());
    }

    static void click(ui::FlexGrid &grid, int row)
    {
        QTest::mouseClick(grid.inputWidget(row), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(row, 3));
    }

    /// "&Print" and "&Revoke" enabled: "10", "01", "00".
    static QString buttons(const frmListMSSReferrals &list)
    {
        return QStringLiteral("%1%2").arg(int(list.cmdPending[0]->isEnabled())).arg(int(list.cmdPending[1]->isEnabled()));
    }

    const QString kIdNum = QStringLiteral("2610430");
    const QString kHospNum = QStringLiteral("00253645");
    ui::DialogScript script;
    QString nurse = QStringLiteral("10231");
    int validations = 0;
    /// Answers the nurse's signature as the case's nurse (none: abandoned).
    testsupport::Signature signature{[this](bool) {
        ++validations;
        return testsupport::Signature::signerOf(nurse);
    }};
};

// The reasons ticked are stored as Y/N with the others text as typed (also
// unticked); "others" ticked without a text is refused before validation.
TEST_F(MSSReferralTest, SaveStoresTheTickedReasonsOrRefusesBlankOthers)
{
    struct Case
    {
        const char *name;
        QList<int> ticked; // 1..5
        const char *others;
        const char *ticks; // stored Tick1..5; "" refused
    };
    const Case cases[] = {
        {"others blank", {1, 5}, "   ", ""},
        {"none ticked", {}, "", "NNNNN"},
        {"others typed, unticked", {1, 4}, "FAMILY'S HOUSE BURNED", "YNNYN"},
        {"others", {5}, "NO WATCHER", "NNNNY"},
    };
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseMSSReferral"));
    int saved = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        validations = 0;
        const bool refused = *c.ticks == '\0';
        openEntry([&](frmMSSReferral &entry) {
            EXPECT_TRUE(entry.cmdSave->isVisible());
            EXPECT_EQ(entry.lblPatInfo[3]->text(), QStringLiteral("CHILDREN'S PNEUMONIA"));
            for (const int reason : c.ticked)
                entry.reasonBoxes()[size_t(reason - 1)]->setChecked(true);
            QTest::keyClicks(entry.txtOthers, QString::fromLatin1(c.others));
            script.answer(ui::vbOK);
            entry.cmdSave->click();
            EXPECT_EQ(entry.isVisible(), refused);
        });
        EXPECT_EQ(script.messages(), QStringList{refused ? QStringLiteral("Please specify other reasons.")
                                                         : QStringLiteral("You have successfully saved referral request to MSS.")});
        EXPECT_EQ(validations, refused ? 0 : 1);
        ui::Forms::unloadAll();
        if (refused)
            continue;
        ++saved;
        const db::Recordset rows = db.rows(QStringLiteral("STATION..tbNurseMSSReferral"), QStringLiteral("1 = 1 ORDER BY ReferralNo DESC"));
        ASSERT_EQ(rows.recordCount(), saved) << "each save numbers a referral of its own";
        QString ticks;
        for (int i = 1; i <= 5; ++i)
            ticks += rows.text(QStringLiteral("Tick%1").arg(i));
        EXPECT_EQ(ticks, QString::fromLatin1(c.ticks));
        EXPECT_EQ(rows.text(QStringLiteral("Others")), QString::fromLatin1(c.others));
        EXPECT_EQ(rows.text(QStringLiteral("Diagnosis")), QStringLiteral("CHILDREN'S PNEUMONIA"));
        EXPECT_EQ((QStringList{rows.text(QStringLiteral("Idnum")), rows.text(QStringLiteral("HospNum")), rows.text(QStringLiteral("UserID")),
                               rows.text(QStringLiteral("StationID")), rows.text(QStringLiteral("STATUS"))}),
                  (QStringList{kIdNum, kHospNum, QStringLiteral("10231"), QStringLiteral("3MW"), QStringLiteral("P")}));
    }
}

// The list's buttons follow the status of the row clicked, and every reload
// (a revocation, Refresh) leaves both disabled, so that a second Revoke
// cannot reach the row that took the first one's place. A revoked referral
// is logged with its number and comes back light orange.
// Reasons ticked or typed and not saved go only when the nurse agrees,
// however she leaves; an untouched entry leaves without a word.
TEST_F(MSSReferralTest, EveryWayOutOfTheEntryAsksOnceBeforeTheReasonsGo)
{
    const testsupport::LeaveCase<frmMSSReferral> entry{
        .open = [&](const std::function<void(frmMSSReferral &)> &step) { openEntry(step); },
        .type =
            [](frmMSSReferral &form) {
                form.chk5->setChecked(true);
                form.txtOthers->setFocus();
                QTest::keyClicks(form.txtOthers, QStringLiteral("NO WATCHER"));
            },
        .typingKept = [](frmMSSReferral &form) { return form.txtOthers->text() == QLatin1String("NO WATCHER"); },
        .question = QStringLiteral("You have unsaved entry.  Do you wish to exit?"),
    };
    testsupport::expectEveryWayOutAsksOnlyForTypedWork<frmMSSReferral>(
        script, entry,
        {testsupport::closeButton<frmMSSReferral>([](frmMSSReferral &form) { return form.cmdClose; }),
         testsupport::escapeIn<frmMSSReferral>([](frmMSSReferral &form) { return static_cast<QWidget *>(form.txtOthers); }),
         testsupport::windowX<frmMSSReferral>()});
}

TEST_F(MSSReferralTest, ListButtonsFollowTheChosenRowAndAReloadKeepsIt)
{
    openList([&](frmListMSSReferrals &list) {
        ui::FlexGrid &grid = *list.mshReferrals;
        ASSERT_EQ(grid.Rows(), 5);
        EXPECT_EQ(buttons(list), QStringLiteral("00")) << "opened";
        const char *const expected[] = {"01", "10", "00", "10"}; // pending, cash-basis, disapproved, include to bill
        for (int row = 1; row <= 4; ++row) {
            click(grid, row);
            EXPECT_EQ(buttons(list), QString::fromLatin1(expected[row - 1])) << "row " << row;
        }
        EXPECT_EQ(grid.CellBackColor(2, 3), QColor(192, 192, 255));
        click(grid, 4);
        list.cmdPending[3]->click();
        EXPECT_EQ(grid.chosenRow(), 4) << "after Refresh";
        EXPECT_EQ(buttons(list), QStringLiteral("10")) << "after Refresh";
        QTest::keyClick(grid.inputWidget(4), Qt::Key_Up);
        EXPECT_EQ(buttons(list), QStringLiteral("00")) << "the arrows choose the disapproved one";

        click(grid, 1);
        list.cmdPending[1]->click();
        EXPECT_EQ(grid.chosenRow(), 1) << "the revoked referral stays chosen";
        EXPECT_EQ(buttons(list), QStringLiteral("00")) << "after a revocation";
        EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("REVOKED"));
        EXPECT_EQ(grid.CellBackColor(1, 3), QColor(255, 192, 128));
        list.cmdPending[1]->click();
    });
    EXPECT_EQ(validations, 1) << "the second Revoke had no referral to act on";
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseMSSReferral"), QStringLiteral("STATUS = 'R'")), 1);
    const db::Recordset log = db.rows(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'Revoke MSS Referral'"));
    ASSERT_EQ(log.recordCount(), 1);
    EXPECT_EQ(log.text(QStringLiteral("Idnum")), QStringLiteral("00000104"));
    EXPECT_EQ(log.text(QStringLiteral("UserID")), QStringLiteral("10231"));
}

// A referral the social service decided on after the list was read keeps
// its decision: the ward's Revoke says so, writes no log line and reads the
// list again, which shows the decision.
TEST_F(MSSReferralTest, ARevokeOfAReferralDecidedMeanwhileIsRefused)
{
    openList([&](frmListMSSReferrals &list) {
        ui::FlexGrid &grid = *list.mshReferrals;
        click(grid, 1);
        ASSERT_EQ(buttons(list), QStringLiteral("01"));
        db.exec(QStringLiteral("UPDATE STATION..tbNurseMSSReferral SET STATUS = 'I' WHERE ReferralNo = '00000104'"));
        script.answer(ui::vbOK);
        list.cmdPending[1]->click();
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("This request is no longer pending.")});
        EXPECT_EQ(grid.TextMatrix(1, 6), QStringLiteral("INCLUDE TO BILL"));
    });
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseMSSReferral"), QStringLiteral("ReferralNo = '00000104' AND STATUS = 'I'")), 1);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks = 'Revoke MSS Referral'")), 0);
}

// The log line of a revocation is best effort: one that cannot be written
// leaves the referral revoked, with no message over it.
TEST_F(MSSReferralTest, ARevokeStandsWhenItsLogLineCannotBeWritten)
{
    db.connection().runNative(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON \"STATION.tbStationLogs\" "
                                             "BEGIN SELECT RAISE(ABORT, 'log full'); END"));
    openList([&](frmListMSSReferrals &list) {
        click(*list.mshReferrals, 1);
        list.cmdPending[1]->click();
        EXPECT_EQ(list.mshReferrals->TextMatrix(1, 6), QStringLiteral("REVOKED"));
    });
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseMSSReferral"), QStringLiteral("ReferralNo = '00000104' AND STATUS = 'R'")), 1);
}

// A referral saved while the database fails under it: the nurse ticks and
// types, signs and is told; the referral is stored once, or the entry stays
// open as typed for Save.
TEST_F(MSSReferralTest, AReferralIsToldAsItsSaveEndedAndStoredOnce)
{
    // A failing save reaches the nurse through the program's error boundary.
    modStart::InstallErrorReporter();
    frmMSSReferral *entry = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("MSS referral");
    kind.inWindow = testsupport::opensEachTime<frmMSSReferral>(script, entry, [&](frmMSSReferral &form) {
        form.ViewMode = false;
        form.IDNo = kIdNum;
        form.HospNo = kHospNum;
        form.PName = QStringLiteral("PEMBERTON, ROSS");
        form.Diagnosis = QStringLiteral("PNEUMONIA");
    });
    const auto open = [&] { return entry && ui::isLoaded<frmMSSReferral>() && entry->isVisible(); };
    kind.fill = [&] {
        if (!open())
            return;
        entry->chk5->setChecked(true);
        entry->txtOthers->setText(QStringLiteral("NO WATCHER"));
    };
    kind.clickSave = [&] {
        if (open())
            entry->cmdSave->click();
    };
    kind.written = [&] { return db.count(QStringLiteral("STATION..tbNurseMSSReferral")); };
    kind.typingKept = [&] { return open() && entry->txtOthers->text() == QLatin1String("NO WATCHER"); };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// A pending referral revoked from the list while the database fails under
// it: revoked once, or still pending and chosen for Revoke. Each step
// starts with it pending.
TEST_F(MSSReferralTest, ARevocationIsToldAsItEndedAndMadeOnce)
{
    // A failing save reaches the nurse through the program's error boundary.
    modStart::InstallErrorReporter();
    openList([&](frmListMSSReferrals &list) {
        testsupport::SaveSweepKind kind;
        kind.name = QStringLiteral("MSS referral revoked");
        kind.inWindow = [&](const std::function<void()> &step) {
            db.exec(QStringLiteral("UPDATE STATION..tbNurseMSSReferral SET STATUS = 'P' WHERE ReferralNo = '00000104'"));
            step();
        };
        kind.fill = [&] {
            list.LoadList();
            click(*list.mshReferrals, 1);
        };
        kind.clickSave = [&] { list.cmdPending[1]->click(); };
        kind.written = [&] { return db.count(QStringLiteral("STATION..tbNurseMSSReferral"), QStringLiteral("STATUS = 'R'")); };
        kind.typingKept = [&] {
            return list.cmdPending[1]->isEnabled() && list.mshReferrals->TextMatrix(1, 1) == QLatin1String("00000104");
        };
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
            EXPECT_TRUE(counts.clean());
    });
}

// A double-click shows the stored referral read-only, with its ticks and
// The list read again (Refresh) while she has the cash-basis referral
// (00000103, row 2) chosen: her referral stays chosen and highlighted
// wherever it now stands, and what she opens is hers; gone, nothing is
// chosen, nothing highlighted, and Print and the view open nothing.
TEST_F(MSSReferralTest, AReadAgainKeepsHerReferralOrChoosesNone)
{
    struct Case
    {
        const char *name;
        const char *change;
        int row; // hers after the reading, -1 gone
    };
    const Case cases[] = {
        {"same rows", "", 2},
        {"a referral added above hers",
         "INSERT INTO STATION..tbNurseMSSReferral (ReferralNo, Idnum, HospNum, StationID, ReferralDate, STATUS) "
         "VALUES ('00000105', '2610430', '00253645', '3MW', '2026-12-11 12:00:00', 'P')",
         3},
        {"the referral above hers gone", "UPDATE STATION..tbNurseMSSReferral SET StationID = '4SW' WHERE ReferralNo = '00000104'", 1},
        {"hers gone", "UPDATE STATION..tbNurseMSSReferral SET StationID = '4SW' WHERE ReferralNo = '00000103'", -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList opened;
        openList([&](frmListMSSReferrals &list) {
            ui::FlexGrid &grid = *list.mshReferrals;
            EXPECT_EQ(grid.chosenRow(), -1) << "nothing chosen before she chooses";
            click(grid, 2);
            ASSERT_EQ(grid.TextMatrix(2, 1), QStringLiteral("00000103"));
            if (*c.change)
                db.exec(QString::fromLatin1(c.change));
            list.cmdPending[3]->click();
            EXPECT_EQ(grid.chosenRow(), c.row);
            QList<int> highlighted;
            for (const QModelIndex &index : grid.view()->selectionModel()->selectedRows(1))
                highlighted << index.row() + 1; // the view holds no header row
            EXPECT_EQ(highlighted, c.row < 0 ? QList<int>{} : QList<int>{c.row});
            if (c.row > 0)
                EXPECT_EQ(grid.TextMatrix(c.row, 1), QStringLiteral("00000103"));
            EXPECT_EQ(buttons(list), c.row < 0 ? QStringLiteral("00") : QStringLiteral("10"));
            // What opens is scripted in order; anything else fails the test.
            if (c.row > 0) {
                script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) { opened << QStringLiteral("print"); });
                script.onModal(QStringLiteral("frmMSSReferral"), [&](QDialog &form) {
                    opened << QStringLiteral("view ") + static_cast<frmMSSReferral &>(form).ReferralNo;
                });
            }
            list.cmdPending[0]->click();
            list.mshReferrals_DblClick(); // as the menu or Enter would
        });
        EXPECT_EQ(opened, c.row < 0 ? QStringList{} : (QStringList{QStringLiteral("print"), QStringLiteral("view 00000103")}));
        ui::Forms::unloadAll();
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseMSSReferral WHERE ReferralNo = '00000105'"));
        db.exec(QStringLiteral("UPDATE STATION..tbNurseMSSReferral SET StationID = '3MW'"));
    }
}

// others text and the diagnosis of the admission.
TEST_F(MSSReferralTest, ADoubleClickShowsTheStoredReferralReadOnly)
{
    openList([&](frmListMSSReferrals &list) {
        ui::FlexGrid &grid = *list.mshReferrals;
        script.onModal(QStringLiteral("frmMSSReferral"), [&](QDialog &form) {
            auto &view = static_cast<frmMSSReferral &>(form);
            EXPECT_FALSE(view.cmdSave->isVisible());
            EXPECT_FALSE(view.fraPatInfo->isEnabled());
            EXPECT_EQ(view.ReferralNo, QStringLiteral("00000103"));
            EXPECT_EQ(view.lblPatInfo[9]->text(), kIdNum);
            EXPECT_EQ(view.lblPatInfo[0]->text(), kHospNum);
            QString ticks;
            for (const QCheckBox *box : view.reasonBoxes())
                ticks += box->isChecked() ? u'Y' : u'N';
            EXPECT_EQ(ticks, QStringLiteral("NYNYN"));
            EXPECT_EQ(view.txtOthers->text(), QStringLiteral("NO WATCHER"));
        });
        click(grid, 2);
        QTest::mouseDClick(grid.inputWidget(2), Qt::LeftButton, Qt::NoModifier, grid.cellPoint(2, 3));
    });
    EXPECT_EQ(validations, 0);
}

// "&Print" opens the approval of the chosen referral: its seven values reach
// the report, rendered here to a PDF and read back.
TEST_F(MSSReferralTest, PrintRendersTheApprovalOfTheChosenReferral)
{
    QTemporaryDir dir;
    QString printed;
    openList([&](frmListMSSReferrals &list) {
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &viewer) {
            EXPECT_EQ(viewer.windowTitle(), QStringLiteral("Referral to Medical Team"));
            const QString pdf = dir.filePath(QStringLiteral("referral.pdf"));
            report::writePdf(*modStart::Report, pdf);
            printed = pdfText(pdf);
        });
        click(*list.mshReferrals, 2);
        list.cmdPending[0]->click();
    });
    for (const char *expected :
         {"12/11/2026", "HOSPITAL BILL", "C2", "PEMBERTON, LYDIA CLAIRE", "NO WATCHER", "12/14/2026", "BENNETT, CLAIRE"})
        EXPECT_TRUE(printed.contains(QLatin1String(expected))) << expected << "\n" << printed.toStdString();
}

// An empty list: one empty, disabled row, nothing to print or revoke.
TEST_F(MSSReferralTest, AnEmptyListIsDisabled)
{
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseMSSReferral"));
    openList([&](frmListMSSReferrals &list) {
        EXPECT_EQ(list.mshReferrals->Rows(), 2);
        EXPECT_FALSE(list.mshReferrals->isEnabled());
        EXPECT_EQ(buttons(list), QStringLiteral("00"));
    });
}

} // namespace
