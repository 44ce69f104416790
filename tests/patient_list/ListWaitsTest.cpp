// The station's list while another program holds the database locked: its
// polls and its read on coming back to the list give way within two
// seconds, say nothing and leave the screen as it was; a search the nurse
// asked for waits out the timeout and keeps the rows it had, saying so.

#include "PatientListFixture.h"

#include "support/FaultSeam.h"
#include "platform/ui/DatabaseWait.h"
#include "support/DuringWait.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class ListWaitsTest : public PatientListTest
{
protected:
    ListWaitsTest() : PatientListTest(true) {}

    void SetUp() override
    {
        PatientListTest::SetUp();
        addPatient({.idNum = QStringLiteral("T0001"), .lastName = QStringLiteral("ABELLA")});
        addPatient({.idNum = QStringLiteral("T0002"), .lastName = QStringLiteral("BAUTISTA")});
        // Every poll on, and one of them with a notice to show.
        for (const char *column : {"AllowViewLabVerifiedResult", "IsAllowNurseToDischarge", "IsShowBillClaimSlip"})
            setHospitalInfo(QString::fromLatin1(column), 1);
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET ShowDischargeInstructions = 1"));
        for (const char *key : {"NurseShowPaidPatients", "NurseNotifyRevokedRequests", "NurseShowLBAbnormal",
                                "NurseShowConfirmedRequestORCL", "NurseAcknowledgeNewPx", "NurseAntimicrobialNotice",
                                "NurseEnableDocOrders", "EnableLabResultRelease"})
            setNamedSetting(QString::fromLatin1(key), QStringLiteral("1"));
        db.insert(QStringLiteral("STATION..tbNurseStationNotice"),
                  QVariantMap{{QStringLiteral("NoticeType"), QStringLiteral("NP")},
                              {QStringLiteral("StationID"), QStringLiteral("TST")},
                              {QStringLiteral("IDNum"), QStringLiteral("T0001")},
                              {QStringLiteral("HospNum"), QStringLiteral("H0001")},
                              {QStringLiteral("Description"), QStringLiteral("FOR THE WARD")},
                              {QStringLiteral("NoticeDate"), QStringLiteral("2026-12-12 08:00:00")}});
        modStart::LoadHospitalSettings();
    }

    /// Which notice buttons show, by name.
    static QStringList tilesShown(const frmPatientList &window)
    {
        QStringList shown;
        for (const NotificationTile *tile : window.findChildren<NotificationTile *>())
            if (!tile->isHidden())
                shown << tile->objectName();
        shown.sort();
        return shown;
    }

    /// Lets the event loop turn: a click that gave up is over.
    static void turn() { QTest::qWait(20); }
};

// Behind a lock far longer than the command timeout, each poll of the list
// and its read on coming back to the list end within two seconds; no box,
// no waiting line, the buttons and the rows as they were, and the list says
// that its rows are older. Once the lock is gone the list reads again.
TEST_F(ListWaitsTest, PollsAndTheListsOwnReadGiveWayQuietlyAndKeepTheScreen)
{
    frmPatientList &window = openWindow();
    const QStringList rows = admissions(window);
    ASSERT_EQ(rows, (QStringList{QStringLiteral("T0001"), QStringLiteral("T0002")}));
    const QStringList tiles = tilesShown(window);
    ASSERT_TRUE(tiles.contains(QStringLiteral("cmdNewPatients"))) << tiles.join(u' ').toStdString();
    EXPECT_TRUE(window.lblListNotRead->isHidden());

    db.connection().setCommandTimeout(5);
    ui::DatabaseWait wait;
    testsupport::DuringWait during(wait, [] {});
    {
        db::LockHolder lock(db.filePath(), 120000);
        ASSERT_TRUE(lock.holds());
        const char *timers[] = {"tmrComm", "tmrChkDischarge", "tmrChkClaimSlip", "tmrDCRInstructions",
                                "tmrRevokedRequests", "tmrLBAbnormal", "tmrConfirmedCLRequest",
                                "tmrConfirmedORrequest", "tmrNewPatients", "tmrAntibiotic", "tmrChkDocOrders",
                                "tmrLabResults", "tmrRoomTransfer"};
        for (const char *name : timers) {
            SCOPED_TRACE(name);
            QTimer *timer = window.findChild<QTimer *>(QString::fromLatin1(name));
            ASSERT_NE(timer, nullptr);
            QElapsedTimer clock;
            clock.start();
            QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
            EXPECT_LT(clock.elapsed(), 2000);
            EXPECT_EQ(tilesShown(window), tiles);
        }
        QElapsedTimer clock;
        clock.start();
        window.Form_Activate();
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_EQ(admissions(window), rows);
        EXPECT_FALSE(window.lblListNotRead->isHidden());
        EXPECT_TRUE(window.lblListNotRead->text().startsWith(
            QStringLiteral("The list could not be read again (the database did not answer); the rows shown are from ")))
            << window.lblListNotRead->text().toStdString();
    }
    EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_TRUE(during.lines().isEmpty()) << "a wait the nurse did not start was shown";
    EXPECT_TRUE(programLog().contains(QStringLiteral("gave way to the database")));

    window.Form_Activate();
    EXPECT_TRUE(window.lblListNotRead->isHidden());
    EXPECT_EQ(admissions(window), rows);
}

// A search the nurse asked for waits, shown, up to the command timeout:
// then the rows she had stay, with the line that says they are older, and
// no box. The next search that the database answers takes the line away.
TEST_F(ListWaitsTest, ASearchPastTheTimeoutKeepsTheRowsAndSaysSo)
{
    frmPatientList &window = openWindow();
    const QStringList rows = admissions(window);
    db.connection().setCommandTimeout(2);
    ui::DatabaseWait wait;
    testsupport::DuringWait during(wait, [] {});
    QTest::keyClicks(window.txtSearch[0], QStringLiteral("BAU"));
    {
        db::LockHolder lock(db.filePath(), 20000);
        ASSERT_TRUE(lock.holds());
        QElapsedTimer clock;
        clock.start();
        window.Command1->click();
        EXPECT_LT(clock.elapsed(), 3000) << "the click waited past the timeout and a second";
        turn();
    }
    EXPECT_TRUE(during.acted()) << "the nurse's own wait was not shown";
    EXPECT_EQ(admissions(window), rows);
    EXPECT_FALSE(window.lblListNotRead->isHidden());
    EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();

    window.Command1->click();
    EXPECT_TRUE(window.lblListNotRead->isHidden());
    EXPECT_EQ(admissions(window), QStringList{QStringLiteral("T0002")});
}

} // namespace
