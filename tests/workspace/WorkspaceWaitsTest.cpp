// The workspace while another program holds the database locked: the
// vital signs' minute tick and the balance banner's read on coming back to
// the workspace run off the window's thread, which takes the nurse's keys
// at once all the while; they say nothing and leave the screen as it was,
// and show what the database holds once it answers again.

#include "workspace/WorkspaceFixture.h"

#include "lookups/modStartBillingChecks.h"
#include "platform/db/BackgroundThread.h"
#include "platform/db/BackgroundWork.h"
#include "platform/ui/DatabaseWait.h"
#include "platform/ui/Controls.h"
#include "discharge/DischargeOrderFrame.h"
#include "discharge/frmHBPS.h"
#include "records/VitalSignsTab.h"
#include "support/DuringWait.h"
#include "support/FaultSeam.h"
#include "support/HeldBackground.h"
#include "support/TypedKeys.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <optional>

using modOpenPatient::Outcome;

namespace {

class WorkspaceWaitsTest : public WorkspaceTest
{
protected:
    WorkspaceWaitsTest() : WorkspaceTest(true) {}

    void SetUp() override
    {
        WorkspaceTest::SetUp();
        setting(QStringLiteral("NurseShowOutstandingBalance"), QStringLiteral("1"));
        db::BackgroundThread::start();
    }

    void TearDown() override
    {
        db::BackgroundThread::stop();
        WorkspaceTest::TearDown();
    }

    /// The background thread has done what it was handed, and the window
    /// has painted what came back.
    static void settle()
    {
        for (int round = 0; round < 3; ++round) {
            ASSERT_TRUE(db::BackgroundThread::waitIdle(10000));
            QTest::qWait(20);
        }
    }

    /// The vital signs' minute tick and the read on coming back to the
    /// workspace, each timed on the window's thread.
    static void refreshAndBannerDue(frmFinal &workspace)
    {
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(workspace.tmrRefresh, "timeout", Qt::DirectConnection);
        EXPECT_LT(clock.elapsed(), testsupport::kAtOnceMs) << "the vital signs' tick held the window's thread";
        clock.restart();
        workspace.Form_Activate();
        EXPECT_LT(clock.elapsed(), testsupport::kAtOnceMs) << "the banner's read held the window's thread";
    }

    /// The time box's hour and minute, as she reads them.
    static QString timeShown(frmFinal &workspace)
    {
        return workspace.vitalSignsTab->dtpVitalSigns[1]->Value().time().toString(QStringLiteral("HH:mm"));
    }

    /// A bill row of the admission, dated before the server's morning.
    void bill(const QString &idNum, const QString &refNum, double amount)
    {
        db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                  QVariantMap{{QStringLiteral("RefNum"), refNum}, {QStringLiteral("IDNum"), idNum},
                              {QStringLiteral("Amount"), amount},
                              {QStringLiteral("TransDate"), QStringLiteral("2026-12-12 09:00:00")}});
    }
};

// Behind a lock far longer than background work's bound, the vital signs'
// tick and the banner's read come due again and again: every key the nurse
// types reaches its box at once, no box and no waiting line is shown, and
// the banner and the time box keep what they show. Once the lock is gone,
// the next tick and the next return to the workspace show the server's
// time and the balance with the bill written meanwhile.
TEST_F(WorkspaceWaitsTest, TheTickAndTheBannerRunOffTheWindowsThreadAndShowTheNewRowsOnceTheLockEnds)
{
    const QString idNum = QStringLiteral("2610439");
    bill(idNum, QStringLiteral("WW1"), 1000);
    frmFinal::ActivatedOnce = true;
    expectWorkspace([&](frmFinal &workspace) {
        settle();
        workspace.LoadBanner();
        settle();
        const QString balance = workspace.lblOutstanding->text();
        ASSERT_TRUE(balance.startsWith(QStringLiteral("Outstanding Balance: Php "))) << balance.toStdString();
        ASSERT_FALSE(workspace.lblOutstanding->isHidden());
        // In the space kept for it under the tabs, not behind them.
        EXPECT_FALSE(workspace.lblOutstanding->visibleRegion().isEmpty());
        const QString title = workspace.windowTitle();
        const QString shown = timeShown(workspace);

        db.connection().setCommandTimeout(5);
        ui::DatabaseWait wait;
        testsupport::DuringWait during(wait, [] {});
        QLineEdit box;
        box.show();
        {
            db::LockHolder lock(db.filePath(), 120000);
            ASSERT_TRUE(lock.holds());
            testsupport::TypedKeys keys(box);
            QElapsedTimer held;
            held.start();
            while (held.elapsed() < 4 * db::kBackgroundBoundMs) {
                refreshAndBannerDue(workspace);
                QTest::qWait(1000);
            }
            keys.stop();
            QTest::qWait(50);
            EXPECT_EQ(keys.delivered(), keys.sent()) << "a key was held past the lock";
            EXPECT_LT(keys.longestDelay(), testsupport::kAtOnceMs) << "a key waited for background work";
            EXPECT_GT(keys.sent(), 20);
            EXPECT_EQ(workspace.lblOutstanding->text(), balance);
            EXPECT_FALSE(workspace.lblOutstanding->isHidden());
            EXPECT_EQ(workspace.windowTitle(), title);
            EXPECT_EQ(timeShown(workspace), shown);
            const int typed = box.text().size();
            lock.release();
            QTest::qWait(50);
            EXPECT_EQ(box.text().size(), typed) << "a key was delivered after the lock";
        }
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        EXPECT_TRUE(during.lines().isEmpty()) << "a wait the nurse did not start was shown";

        // The database answers again: a bill written since and the
        // server's next minute are shown at their next turn.
        settle();
        bill(idNum, QStringLiteral("WW2"), 250.5);
        morningClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 7)));
        refreshAndBannerDue(workspace);
        settle();
        const QString newBalance = QStringLiteral("Outstanding Balance: Php ") + modStart::GetOutstandingBalance(idNum);
        EXPECT_NE(newBalance, balance);
        EXPECT_EQ(workspace.lblOutstanding->text(), newBalance);
        EXPECT_EQ(timeShown(workspace), QStringLiteral("10:07"));
        // Shown, and not written into the program's clock: the nurse's
        // own clicks read that.
        EXPECT_NE(modStart::ServerDate, QDateTime(QDate(2026, 12, 12), QTime(10, 7)));
        EXPECT_EQ(workspace.windowTitle(), title);
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    });
    ASSERT_EQ(open(idNum, QStringLiteral("00334801")), Outcome::Closed);
}

// The workspace is one window handed each patient in turn. Back in the
// first patient's workspace, her banner's read, her precautions' poll and
// the vital signs' tick wait behind another background read; the nurse
// goes back to the list and opens the next patient. When the first
// patient's answers arrive, the next patient's workspace keeps what it
// shows: her balance, no precaution of the first blinking, and the request
// details and the laboratory form's texts the banner sets are hers. Her
// own return to the workspace then shows her balance with the bill
// written meanwhile.
TEST_F(WorkspaceWaitsTest, TheFirstPatientsAnswersAreNeverPaintedOverTheNext)
{
    const QString first = QStringLiteral("2610439");
    const QString next = QStringLiteral("2610424");
    bill(first, QStringLiteral("WB1"), 133667.25);
    const auto categories = [this](const QString &idNum, const char *transplant, const char *dialysis) {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET TransplantID = ?, DialysisID = ? WHERE IDNum = ?"),
                {QLatin1String(transplant), QLatin1String(dialysis), idNum});
    };
    categories(first, "1", "2");
    categories(next, "0", "0");
    const auto precautions = [this](const QString &idNum, const QString &text) {
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbpatientHistory WHERE IDNum = ?"), {idNum});
        db.insert(QStringLiteral("PATIENT_DATA..tbpatientHistory"),
                  QVariantMap{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("Precautions"), text}});
    };
    precautions(first, QStringLiteral("AIRBORNE PRECAUTION"));
    precautions(next, QString());
    frmFinal::ActivatedOnce = true;

    std::optional<testsupport::HeldBackground> held;
    QString firstBalance;
    expectWorkspace([&](frmFinal &workspace) {
        settle();
        QMetaObject::invokeMethod(workspace.tmrPrecautions, "timeout", Qt::DirectConnection);
        settle();
        ASSERT_TRUE(workspace.tmrBlinkPrecautions->isActive()) << "the first patient's precautions do not blink";
        ASSERT_EQ(modStart::RequestTransplant + u'/' + modStart::RequestDialysis, QStringLiteral("1/2"));
        firstBalance = workspace.lblOutstanding->text();
        held.emplace();
        workspace.LoadBanner();
        QMetaObject::invokeMethod(workspace.tmrPrecautions, "timeout", Qt::DirectConnection);
        refreshAndBannerDue(workspace);
    });
    ASSERT_EQ(open(first, QStringLiteral("00334801")), Outcome::Closed);

    expectWorkspace([&](frmFinal &workspace) {
        ASSERT_EQ(workspace.patient().IdNum, next);
        const QString loaded = workspace.lblOutstanding->text();
        ASSERT_NE(loaded, firstBalance);
        held.reset();
        settle();
        EXPECT_EQ(workspace.lblOutstanding->text(), loaded) << "the first patient's balance over the next";
        EXPECT_FALSE(workspace.tmrBlinkPrecautions->isActive()) << "the first patient's precautions blink on the next";
        EXPECT_EQ(modStart::RequestTransplant + u'/' + modStart::RequestDialysis, QStringLiteral("0/0"));
        EXPECT_EQ(modStart::LabFormTransplantText, QStringLiteral("Non_Transplant"));
        EXPECT_EQ(modStart::LabFormDialysisText, QStringLiteral("None"));

        bill(next, QStringLiteral("WB2"), 250.5);
        workspace.Form_Activate();
        settle();
        const QString nextBalance = QStringLiteral("Outstanding Balance: Php ") + modStart::GetOutstandingBalance(next);
        EXPECT_NE(nextBalance, loaded);
        EXPECT_EQ(workspace.lblOutstanding->text(), nextBalance);
        EXPECT_EQ(modStart::RequestTransplant + u'/' + modStart::RequestDialysis, QStringLiteral("0/0"));
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    });
    ASSERT_EQ(open(next, QStringLiteral("00383957")), Outcome::Closed);
}

// Another station discharges the first patient while her banner's read
// waits behind another background read; the nurse goes back to the list
// and opens the next patient. The first patient's answer says nothing in
// the next one's workspace, whose header keeps no discharge date; the next
// patient's own discharge at another station is told at her next return to
// the workspace, read on the background thread, once.
TEST_F(WorkspaceWaitsTest, ADischargeElsewhereIsToldInItsOwnPatientsWorkspaceOnly)
{
    const QString first = QStringLiteral("2610439");
    const QString next = QStringLiteral("2610424");
    const auto discharge = [this](const QString &idNum) {
        db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = '2026-12-12 09:40:00' WHERE IDNum = ?"),
                {idNum});
    };
    frmFinal::ActivatedOnce = true;
    std::optional<testsupport::HeldBackground> held;
    expectWorkspace([&](frmFinal &workspace) {
        settle();
        held.emplace();
        discharge(first);
        workspace.Form_Activate();
    });
    ASSERT_EQ(open(first, QStringLiteral("00334801")), Outcome::Closed);

    expectWorkspace([&](frmFinal &workspace) {
        ASSERT_EQ(workspace.patient().IdNum, next);
        held.reset();
        settle();
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        EXPECT_EQ(workspace.txtDateDischarged->text(), QString());

        discharge(next);
        script.answer(ui::vbOK);
        workspace.Form_Activate();
        settle();
        EXPECT_EQ(script.messages(), QStringList{workspace.patient().DisplayName() +
                                                 QStringLiteral(" was discharged at another station on 12/12/2026 09:40:00 AM.")});
        EXPECT_EQ(workspace.txtDateDischarged->text(), QStringLiteral("12/12/2026 09:40:00 AM"));
        workspace.Form_Activate();
        settle();
        EXPECT_EQ(script.messages().size(), 1) << "told twice";
    });
    ASSERT_EQ(open(next, QStringLiteral("00383957")), Outcome::Closed);
}

// The discharge order's one-second clock and the vital signs' tick with
// the background thread running, while the nurse's own clicks read the
// server's clock on the window's thread: the answers show in the label and
// the time box, and neither writes the program's ServerDate (the
// ThreadSanitizer step runs this case).
TEST_F(WorkspaceWaitsTest, TheClocksAnswersShowAndWriteNoClockOfTheProgram)
{
    QLabel label;
    ui::WindowWork work(&label);
    dischargeOrder::DischargeOrderFrame frame({}, frmHBPS::statusTable());
    const QDateTime readByHerClick(QDate(2026, 12, 11), QTime(23, 59, 30));
    for (int tick = 0; tick < 3; ++tick) {
        modStart::ServerDate = readByHerClick;
        frame.tickServerClock(work, &label);
        settle();
        EXPECT_EQ(modStart::ServerDate, readByHerClick);
    }
    EXPECT_TRUE(label.text().startsWith(QStringLiteral(" SERVER DATE/TIME: 12/12/2026"))) << label.text().toStdString();
    EXPECT_EQ(frame.serverNow().date(), QDate(2026, 12, 12));

    expectWorkspace([&](frmFinal &workspace) {
        modStart::ServerDate = readByHerClick;
        QMetaObject::invokeMethod(workspace.tmrRefresh, "timeout", Qt::DirectConnection);
        settle();
        EXPECT_EQ(modStart::ServerDate, readByHerClick);
        EXPECT_NE(timeShown(workspace), QStringLiteral("23:59"));
    });
    ASSERT_EQ(open(QStringLiteral("2610439"), QStringLiteral("00334801")), Outcome::Closed);
}

} // namespace
