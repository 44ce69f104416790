// The notification buttons of the station's main window: the polls that show
// and hide them, their colour pulse and sounds on the window's own timers
// driven by a clock of the test, and the lists and checks behind a click.

#include "PatientListFixture.h"

#include "discharge/DischargeWorklist.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "platform/sys/Sound.h"
#include "platform/ui/FlexGrid.h"
#include "station/frmConfirmedRequests.h"
#include "station/frmNewPatients.h"
#include "station/frmProcessNotification.h"
#include "support/CutText.h"
#include "support/PaintCount.h"
#include "support/Settle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

/// The window's timers on a clock of the test: advancing it fires every
/// running timer as many times as its interval has come round, in 50 ms
/// steps (the pulse's interval), as the event loop would.
class TimerClock
{
public:
    explicit TimerClock(QObject &owner) : m_owner(owner) {}

    void advance(int milliseconds)
    {
        for (int step = 0; step < milliseconds; step += 50) {
            m_now += 50;
            for (QTimer *timer : m_owner.findChildren<QTimer *>()) {
                const int interval = timer->interval();
                if (!timer->isActive() || interval <= 0)
                    continue;
                int &due = m_due[timer];
                if (due == 0)
                    due = m_now - 50 + interval;
                if (m_now >= due) {
                    due += interval;
                    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
                }
            }
            // A timer switched off starts its interval afresh when it is
            // switched on again.
            for (auto it = m_due.begin(); it != m_due.end();) {
                if (!it.key()->isActive())
                    it = m_due.erase(it);
                else
                    ++it;
            }
        }
    }

private:
    QObject &m_owner;
    int m_now = 0;
    QHash<QTimer *, int> m_due;
};

qint64 backColor(const NotificationTile *button)
{
    return ui::colorToNumber(button->backColor());
}

class NotificationPollTest : public PatientListTest
{
protected:
    void SetUp() override
    {
        PatientListTest::SetUp();
        addPatient({.idNum = QStringLiteral("T0001"), .lastName = QStringLiteral("ABELLA")});
    }

    /// Leaves a notice of `type` for the test ward. Revoked requests and
    /// confirmed schedules are read from the requests and the schedules.
    void notice(const QString &type, const QString &description = QStringLiteral("FOR THE WARD"))
    {
        if (type == QLatin1String("RR")) {
            db.exec(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum, RevenueID, RecordStatus, "
                                   "RevokeDate) VALUES ('LB-RR-1', 'T0001', 'LB', 'R', getdate())"));
            db.insert(QStringLiteral("STATION..tbNurseCommunicationFile"),
                      QVariantMap{{QStringLiteral("RequestNum"), QStringLiteral("LB-RR-1")},
                                  {QStringLiteral("IDNum"), QStringLiteral("T0001")}});
            return;
        }
        if (type == QLatin1String("DO")) {
            // A doctor's order that no nurse has answered yet.
            db.insert(QStringLiteral("DOCTORS..DOC_ORDERS"),
                      QVariantMap{{QStringLiteral("IDNUM"), QStringLiteral("T0001")},
                                  {QStringLiteral("OrderDate"), QStringLiteral("2026-12-12 08:00:00")},
                                  {QStringLiteral("DoctorID"), QStringLiteral("D0101")},
                                  {QStringLiteral("DocOrder"), description}});
            return;
        }
        if (type == QLatin1String("CL") || type == QLatin1String("OR")) {
            db.insert(type == QLatin1String("CL") ? QStringLiteral("SCHEDULE..tbCLSchedule")
                                                  : QStringLiteral("SCHEDULE..tbORScheduleDetails"),
                      QVariantMap{{QStringLiteral("idNum"), QStringLiteral("T0001")},
                                  {QStringLiteral("RecordStatus"), QStringLiteral("C")}});
            return;
        }
        db.insert(QStringLiteral("STATION..tbNurseStationNotice"),
                  QVariantMap{{QStringLiteral("NoticeType"), type},
                              {QStringLiteral("StationID"), QStringLiteral("TST")},
                              {QStringLiteral("IDNum"), QStringLiteral("T0001")},
                              {QStringLiteral("HospNum"), QStringLiteral("H0001")},
                              {QStringLiteral("Description"), description},
                              {QStringLiteral("NoticeDate"), QStringLiteral("2026-12-12 08:00:00")}});
    }
    void acknowledgeAll()
    {
        db.exec(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET AcknowledgedDate = getdate()"));
        db.exec(QStringLiteral("UPDATE DOCTORS..DOC_ORDERS SET NurseNote = 'CARRIED OUT', NurseID = '10231'"));
        db.exec(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET RevAcknow_Date = getdate()"));
        db.exec(QStringLiteral("UPDATE BILLING..tbBillClaimSlip SET status = 'P', NurseID = '10231'"));
        acknowledgeSchedules();
    }
    void acknowledgeSchedules()
    {
        db.exec(QStringLiteral("UPDATE SCHEDULE..tbCLSchedule SET isAcknowledge = 1"));
        db.exec(QStringLiteral("UPDATE SCHEDULE..tbORScheduleDetails SET isAcknowledge = 1"));
    }

    /// Every poll switched on by its setting.
    void switchEveryPollOn()
    {
        for (const char *column : {"AllowViewLabVerifiedResult", "IsAllowNurseToDischarge", "IsShowBillClaimSlip"})
            setHospitalInfo(QString::fromLatin1(column), 1);
        db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET ShowDischargeInstructions = 1"));
        for (const char *key : {"NurseShowPaidPatients", "NurseNotifyRevokedRequests", "NurseShowLBAbnormal",
                                "NurseShowConfirmedRequestORCL", "NurseAcknowledgeNewPx", "NurseAntimicrobialNotice",
                                "NurseEnableDocOrders", "EnableLabResultRelease"})
            setNamedSetting(QString::fromLatin1(key), QStringLiteral("1"));
        modStart::LoadHospitalSettings();
    }

    sys::SoundRecorder sounds;
};

TEST_F(NotificationPollTest, EachPollRunsExactlyWhileTheSettingThatSwitchesItIsOn)
{
    enum Kind { HospitalInfo, NursingSettings, Named, Always };
    struct Poll
    {
        const char *timer;
        Kind kind;
        const char *setting;
    };
    const Poll polls[] = {
        {"tmrComm", HospitalInfo, "AllowViewLabVerifiedResult"},
        {"tmrChkDischarge", HospitalInfo, "IsAllowNurseToDischarge"},
        {"tmrChkClaimSlip", HospitalInfo, "IsShowBillClaimSlip"},
        {"tmrDCRInstructions", NursingSettings, "ShowDischargeInstructions"},
        {"tmrRevokedRequests", Named, "NurseNotifyRevokedRequests"},
        {"tmrLBAbnormal", Named, "NurseShowLBAbnormal"},
        {"tmrConfirmedCLRequest", Named, "NurseShowConfirmedRequestORCL"},
        {"tmrConfirmedORrequest", Named, "NurseShowConfirmedRequestORCL"},
        {"tmrNewPatients", Named, "NurseAcknowledgeNewPx"},
        {"tmrAntibiotic", Named, "NurseAntimicrobialNotice"},
        {"tmrChkDocOrders", Named, "NurseEnableDocOrders"},
        {"tmrLabResults", Named, "EnableLabResultRelease"},
        {"tmrRoomTransfer", Always, ""},
    };
    const auto set = [this](const Poll &poll, bool on) {
        switch (poll.kind) {
        case HospitalInfo:
            setHospitalInfo(QString::fromLatin1(poll.setting), on ? 1 : 0);
            break;
        case NursingSettings:
            // The column name comes from the table above, never from input.
            db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET %1 = ?").arg(QString::fromLatin1(poll.setting)),
                    {on ? 1 : 0});
            break;
        case Named:
            setNamedSetting(QString::fromLatin1(poll.setting), on ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case Always:
            break;
        }
    };
    for (const Poll &poll : polls)
        set(poll, false);
    // One setting on at a time: its poll (or the two it switches) runs, no
    // other does; the room-transfer poll runs whatever the settings.
    for (const Poll &switched : polls) {
        set(switched, true);
        modStart::LoadHospitalSettings();
        frmPatientList &window = openWindow();
        for (const Poll &poll : polls) {
            const bool expected = poll.kind == Always
                                  || (switched.kind != Always && qstrcmp(poll.setting, switched.setting) == 0);
            const QTimer *timer = window.findChild<QTimer *>(QString::fromLatin1(poll.timer));
            ASSERT_NE(timer, nullptr) << poll.timer;
            EXPECT_EQ(timer->isActive(), expected) << switched.setting << " on, " << poll.timer;
        }
        ui::Forms::unloadAll();
        set(switched, false);
    }
    EXPECT_TRUE(script.shown().isEmpty()) << script.messages().join(u'|').toStdString();
}

TEST_F(NotificationPollTest, EachPollShowsItsButtonWhileItsProcedureAnswersARow)
{
    switchEveryPollOn();
    frmPatientList &window = openWindow();
    struct Case
    {
        const char *name;
        NotificationTile *frmPatientList::*button;
        void (frmPatientList::*tick)();
        std::function<void()> leaveRow;
    };
    const auto kind = [this](const char *type) { return [this, type] { notice(QString::fromLatin1(type)); }; };
    const std::vector<Case> cases{
        {"results to print", &frmPatientList::cmdCommunication, &frmPatientList::tmrComm_Timer, kind("AP")},
        {"claim slips", &frmPatientList::cmdClaimSlip, &frmPatientList::tmrChkClaimSlip_Timer,
         [this] {
             // Billing leaves a claim slip of the ward's patient to print.
             db.insert(QStringLiteral("BILLING..tbBillClaimSlip"),
                       QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("T0001")}, {QStringLiteral("ClaimSlip"), QStringLiteral("CLM-1")}});
         }},
        {"discharge instructions", &frmPatientList::cmdDcrInstructions, &frmPatientList::tmrDCRInstructions_Timer,
         [this] {
             // The discharge order has gone to billing: the sheet is due.
             db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                       QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("T0001")}, {QStringLiteral("RecordStatus"), QStringLiteral("F")}});
         }},
        {"revoked requests", &frmPatientList::cmdRevokedRequests, &frmPatientList::tmrRevokedRequests_Timer, kind("RR")},
        {"panic values", &frmPatientList::cmdPanicLab, &frmPatientList::tmrLBAbnormal_Timer, kind("PV")},
        {"cath lab", &frmPatientList::cmdCLNotification, &frmPatientList::tmrConfirmedCLRequest_Timer, kind("CL")},
        {"operating room", &frmPatientList::CmdORNotification, &frmPatientList::tmrConfirmedORrequest_Timer, kind("OR")},
        {"new patients", &frmPatientList::cmdNewPatients, &frmPatientList::tmrNewPatients_Timer, kind("NP")},
        {"doctors' orders", &frmPatientList::cmdDoctorOrders, &frmPatientList::tmrChkDocOrders_Timer, kind("DO")},
        {"results to release", &frmPatientList::cmdLabHasResults, &frmPatientList::tmrLabResults_Timer, kind("LR")},
        {"paid patients", &frmPatientList::cmdOverStay, &frmPatientList::tmrChkDischarge_Timer, kind("PP")},
        {"ready to go home", &frmPatientList::cmdDischarge, &frmPatientList::tmrChkDischarge_Timer,
         [this] {
             db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = 'T0001'"));
             db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
                       QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("T0001")}, {QStringLiteral("RecordStatus"), QStringLiteral("P")}});
         }},
        {"antimicrobial sixth day", &frmPatientList::cmdAntibiotic, &frmPatientList::tmrAntibiotic_Timer,
         [this] {
             db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                       QVariantMap{{QStringLiteral("RequestNum"), QStringLiteral("PH0001")},
                                   {QStringLiteral("IDNum"), QStringLiteral("T0001")},
                                   {QStringLiteral("RevenueID"), QStringLiteral("PH")},
                                   {QStringLiteral("ItemID"), QStringLiteral("PH-CEFT1G")},
                                   {QStringLiteral("RequestDate"),
                                    QDateTime(QDate::currentDate().addDays(-5), QTime(8, 0)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))},
                                   {QStringLiteral("StationID"), QStringLiteral("TST")}});
         }},
    };
    ui::DialogScript script;
    for (const Case &c : cases) {
        QPushButton *button = window.*(c.button);
        EXPECT_TRUE(button->isHidden()) << c.name << ": nothing waits yet";
        c.leaveRow();
        (window.*(c.tick))();
        EXPECT_FALSE(button->isHidden()) << c.name;
    }
    // Everything done: each button goes at its poll's next tick.
    acknowledgeAll();
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice"));
    db.exec(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'R' WHERE IDNum = 'T0001'"));
    for (const Case &c : cases) {
        (window.*(c.tick))();
        EXPECT_TRUE((window.*(c.button))->isHidden()) << c.name;
    }
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(NotificationPollTest, APanicValueShowsPulsesAndSoundsUntilItIsSeenThenTheNextRoundStaysQuiet)
{
    // Only the panic poll runs, whatever the demo hospital switches on.
    setNamedSetting(QStringLiteral("NurseShowLBAbnormal"), QStringLiteral("1"));
    setNamedSetting(QStringLiteral("NurseNotifyRevokedRequests"), QStringLiteral("0"));
    setNamedSetting(QStringLiteral("NurseAntimicrobialNotice"), QStringLiteral("0"));
    setNamedSetting(QStringLiteral("NurseAcknowledgeNewPx"), QStringLiteral("0"));
    setNamedSetting(QStringLiteral("NurseShowConfirmedRequestORCL"), QStringLiteral("0"));
    setNamedSetting(QStringLiteral("EnableLabResultRelease"), QStringLiteral("0"));
    setHospitalInfo(QStringLiteral("AllowViewLabVerifiedResult"), 0);
    db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET ShowDischargeInstructions = 0"));
    modStart::LoadHospitalSettings();
    notice(QStringLiteral("PV"), QStringLiteral("POTASSIUM 6.9 MMOL/L"));
    frmPatientList &window = openWindow();
    TimerClock clock(window);
    // The pulse runs while the nurse can see the list: once it is exposed.
    testsupport::settle();

    // The settings load ran the poll: button and text show, nothing sounds yet.
    EXPECT_FALSE(window.cmdPanicLab->isHidden());
    EXPECT_FALSE(window.txtPanic->isHidden());
    EXPECT_TRUE(window.tmrPlayPanicValue->isActive());
    EXPECT_TRUE(sounds.played().isEmpty());

    // The pulse: one colour a step, twelve steps a cycle.
    const qint16 step = window.BlinkStep;
    clock.advance(50);
    EXPECT_EQ(window.BlinkStep, (step + 1) % 12);
    const std::array<qint64, 12> panicPulse{0xC0C0FF, 0xB0B0FF, 0xA0A0FF, 0x8080FF, 0x4040FF, 0x0000FF,
                                            0x0000FF, 0x4040FF, 0x8080FF, 0xA0A0FF, 0xB0B0FF, 0xC0C0FF};
    EXPECT_EQ(backColor(window.cmdPanicLab), panicPulse[step]);
    EXPECT_EQ(backColor(window.cmdDischarge), 0x000080) << "a hidden button keeps its colour";

    // The sound comes one interval after the poll found the row, then every
    // five seconds.
    clock.advance(4950);
    EXPECT_EQ(sounds.played(), QStringList{QStringLiteral("\\PanicValue.wav")});
    clock.advance(5000);
    EXPECT_EQ(sounds.played().size(), 2);

    // The result is seen: the next poll hides the button and stops the sound.
    acknowledgeAll();
    clock.advance(30000);
    EXPECT_TRUE(window.cmdPanicLab->isHidden());
    EXPECT_TRUE(window.txtPanic->isHidden());
    EXPECT_FALSE(window.tmrPlayPanicValue->isActive());
    sounds.clear();
    const quint64 before = db.connection().statementCount();
    clock.advance(60000);
    EXPECT_TRUE(sounds.played().isEmpty()) << "a round with no new row stays quiet";
    EXPECT_TRUE(window.cmdPanicLab->isHidden());
    // Two panic polls and one room-transfer poll in the minute.
    EXPECT_EQ(db.connection().statementCount() - before, 3u);
}

TEST_F(NotificationPollTest, ThePulseRestsWhileNoButtonShowsAndEveryButtonShownWakesIt)
{
    // Only the release poll runs: results waiting for release are the one
    // notice whose poll does not itself switch the pulse on.
    setNamedSetting(QStringLiteral("EnableLabResultRelease"), QStringLiteral("1"));
    setNamedSetting(QStringLiteral("NurseNotifyRevokedRequests"), QStringLiteral("0"));
    setNamedSetting(QStringLiteral("NurseAntimicrobialNotice"), QStringLiteral("0"));
    modStart::LoadHospitalSettings();
    frmPatientList &window = openWindow();
    TimerClock clock(window);
    EXPECT_TRUE(window.cmdLabHasResults->isHidden());
    clock.advance(50);
    EXPECT_FALSE(window.tmrButton->isActive()) << "nothing to pulse";
    const qint16 resting = window.BlinkStep;
    clock.advance(1000);
    EXPECT_EQ(window.BlinkStep, resting);

    // Results arrive: the next release poll shows the button, which pulses
    // through its colours step by step.
    notice(QStringLiteral("LR"));
    clock.advance(5000);
    ASSERT_FALSE(window.cmdLabHasResults->isHidden());
    EXPECT_TRUE(window.tmrButton->isActive());
    const std::array<qint64, 12> labResultsPulse{0xC0C0FF, 0xC0C0FF, 0x8080FF, 0x8080FF, 0x8080FF, 0x8080FF,
                                                 0x0000C0, 0x0000C0, 0x000080, 0x000080, 0x000040, 0x000040};
    for (int tick = 0; tick < 12; ++tick) {
        const qint16 step = window.BlinkStep;
        clock.advance(50);
        EXPECT_EQ(backColor(window.cmdLabHasResults), labResultsPulse[step]) << step;
    }

    // Released: the button goes, and with it the pulse, keeping its colour.
    acknowledgeAll();
    clock.advance(5000);
    EXPECT_TRUE(window.cmdLabHasResults->isHidden());
    EXPECT_FALSE(window.tmrButton->isActive());
}

TEST_F(NotificationPollTest, ThePulseSleepsWhileNobodyCanSeeTheWindowAndThePollsGoOn)
{
    setNamedSetting(QStringLiteral("EnableLabResultRelease"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    notice(QStringLiteral("LR"));
    frmPatientList &window = openWindow();
    // On a laptop's screen, where every notice button has its place.
    window.showNormal();
    window.resize(testsupport::laptopScreen);
    testsupport::settle();
    TimerClock clock(window);
    clock.advance(5000);
    ASSERT_FALSE(window.cmdLabHasResults->isHidden());
    ASSERT_TRUE(window.tmrButton->isActive());

    // Minimised: the next step finds nobody to show it to and stops the
    // pulse; the release poll still asks the server on its own timer.
    window.showMinimized();
    clock.advance(50);
    EXPECT_FALSE(window.tmrButton->isActive());
    const qint16 asleep = window.BlinkStep;
    const quint64 before = db.connection().statementCount();
    clock.advance(10000);
    EXPECT_EQ(window.BlinkStep, asleep);
    EXPECT_FALSE(window.tmrButton->isActive()) << "a poll that finds the button due does not wake the pulse";
    EXPECT_GE(db.connection().statementCount() - before, 2u);

    // Shown again, it wakes and goes on from where it slept.
    window.showNormal();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.tmrButton->isActive());
    clock.advance(50);
    EXPECT_NE(window.BlinkStep, asleep);

    // A window of the program over the list but not over its buttons: the
    // pulse goes on.
    const QRect buttons(window.picNotifications->mapToGlobal(QPoint(0, 0)), window.picNotifications->size());
    QWidget below;
    below.setGeometry(QRect(window.frameGeometry().left(), buttons.bottom() + 20, window.frameGeometry().width(), 200));
    below.show();
    clock.advance(50);
    EXPECT_TRUE(window.tmrButton->isActive());
    below.hide();

    // Its buttons covered by another of the program's windows (the
    // workspace, which the window manager places inside the screen's frame,
    // short of the list's own), or locked: asleep again until it goes.
    QWidget cover;
    cover.setGeometry(buttons.adjusted(-10, -10, 10, 10));
    cover.show();
    clock.advance(50);
    EXPECT_FALSE(window.tmrButton->isActive());
    cover.hide();
    window.WakePulse();
    EXPECT_TRUE(window.tmrButton->isActive());

    // A window over the button shown but short of the strip's end, as the
    // workspace is on a real display: nobody sees a step either.
    const QRect shownButton(window.cmdLabHasResults->mapToGlobal(QPoint(0, 0)), window.cmdLabHasResults->size());
    ASSERT_LT(shownButton.right() + 10, buttons.right()) << "the strip is wider than its buttons";
    QWidget workspace;
    workspace.setGeometry(QRect(buttons.left() - 10, buttons.top() - 10, shownButton.right() + 20 - buttons.left(),
                                buttons.height() + 20));
    workspace.show();
    clock.advance(50);
    EXPECT_FALSE(window.tmrButton->isActive());
    workspace.hide();
    window.WakePulse();
    EXPECT_TRUE(window.tmrButton->isActive());
    window.Locked = true;
    clock.advance(50);
    EXPECT_FALSE(window.tmrButton->isActive());
    window.Locked = false;
}

TEST_F(NotificationPollTest, ResultsToReleaseSoundAtEveryTickAndPrintedResultsSoundOnlyWhereTheHospitalWantsIt)
{
    setNamedSetting(QStringLiteral("EnableLabResultRelease"), QStringLiteral("1"));
    setHospitalInfo(QStringLiteral("AllowViewLabVerifiedResult"), 1);
    modStart::LoadHospitalSettings();
    notice(QStringLiteral("LR"));
    notice(QStringLiteral("AP"));
    frmPatientList &window = openWindow();
    TimerClock clock(window);
    EXPECT_EQ(sounds.played(), QStringList{QStringLiteral("\\alarm-sound-37886.mp3")}) << "the release poll at load";
    EXPECT_FALSE(window.tmrSoundAlarm->isActive()) << "isAllowSoundAlarmNurse is off";
    sounds.clear();
    clock.advance(10000);
    EXPECT_EQ(sounds.played(), (QStringList{QStringLiteral("\\alarm-sound-37886.mp3"), QStringLiteral("\\alarm-sound-37886.mp3")}));

    setHospitalInfo(QStringLiteral("isAllowSoundAlarmNurse"), 1);
    modStart::LoadHospitalSettings();
    window.tmrComm_Timer();
    EXPECT_TRUE(window.tmrSoundAlarm->isActive());
    sounds.clear();
    clock.advance(10000);
    EXPECT_TRUE(sounds.played().contains(QStringLiteral("\\ringout.wav")));
    acknowledgeAll();
    window.tmrComm_Timer();
    EXPECT_FALSE(window.tmrSoundAlarm->isActive());
}

TEST_F(NotificationPollTest, AFailingPollIsReportedAndLeavesItsButtonAsItWas)
{
    setNamedSetting(QStringLiteral("NurseNotifyRevokedRequests"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    notice(QStringLiteral("RR"));
    frmPatientList &window = openWindow();
    ASSERT_FALSE(window.cmdRevokedRequests->isHidden());
    db.exec(QStringLiteral("DROP TABLE STATION..tbNurseCommunicationFile"));
    ui::DialogScript script;
    script.answer(ui::vbOK);
    window.tmrRevokedRequests_Timer();
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown().first().title, QStringLiteral("Notification"));
    EXPECT_TRUE(script.shown().first().text.endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_FALSE(window.cmdRevokedRequests->isHidden());
    EXPECT_TRUE(window.tmrRevokedRequests->isActive());
}

TEST_F(NotificationPollTest, TheDischargeButtonsNeedRightFour)
{
    setHospitalInfo(QStringLiteral("IsAllowNurseToDischarge"), 1);
    setNamedSetting(QStringLiteral("NurseShowPaidPatients"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    notice(QStringLiteral("PP"));
    db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
              QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("T0001")}, {QStringLiteral("RecordStatus"), QStringLiteral("P")}});
    frmPatientList &window = openWindow();
    struct Case
    {
        QString rights;
        NotificationTile *frmPatientList::*button;
        QString list; ///< "" when refused
    } cases[] = {
        {QStringLiteral("|1|2|3"), &frmPatientList::cmdDischarge, {}},
        {QStringLiteral("|1|2|3"), &frmPatientList::cmdOverStay, {}},
        {QStringLiteral("|1|4"), &frmPatientList::cmdDischarge, QStringLiteral("frmDischargeComm")},
        {QStringLiteral("|1|4"), &frmPatientList::cmdOverStay, QStringLiteral("frmDischargePaidPx")},
    };
    for (const Case &c : cases) {
        db.exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = ? WHERE EmployeeID = '10231'"),
                {c.rights});
        window.tmrChkDischarge->stop();
        ui::DialogScript script;
        QString rows;
        if (c.list.isEmpty())
            script.answer(ui::vbOK);
        else
            script.onModal(c.list, [&](QDialog &form) {
                const ui::FlexGrid &list = *static_cast<DischargeWorklist &>(form).mshFlexDcrList;
                rows = QString::number(list.Rows() - 1) + u' ' + list.TextMatrix(1, 1);
            });
        (window.*(c.button))->click();
        if (c.list.isEmpty()) {
            EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Sorry, you have no user rights to discharge patients.")});
            EXPECT_FALSE(window.tmrChkDischarge->isActive()) << "the poll is neither started nor run";
        } else {
            EXPECT_EQ(rows, QStringLiteral("1 T0001")) << c.list.toStdString();
            EXPECT_TRUE(window.tmrChkDischarge->isActive()) << "started again when the list closes";
        }
        EXPECT_EQ(script.pending(), 0);
    }
}

TEST_F(NotificationPollTest, ButtonsOpenTheirListsAndPollAgainWhenTheyClose)
{
    switchEveryPollOn();
    for (const char *type : {"CL", "OR", "NP", "RR"})
        notice(QString::fromLatin1(type));
    frmPatientList &window = openWindow();

    // The cath-lab list: both confirmed-schedule buttons are polled again.
    {
        ui::DialogScript script;
        QString caption;
        script.onModal(QStringLiteral("frmConfirmedRequests"), [&](QDialog &form) {
            caption = form.windowTitle();
            acknowledgeSchedules();
        });
        window.cmdCLNotification->click();
        EXPECT_EQ(caption, QStringLiteral("CATHLAB CONFIRMED REQUEST"));
        EXPECT_TRUE(window.cmdCLNotification->isHidden());
        EXPECT_TRUE(window.CmdORNotification->isHidden());
    }
    // The revoked requests' list leaves its button to the next tick.
    {
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmRevokedRequests"));
        window.cmdRevokedRequests->click();
        EXPECT_FALSE(window.cmdRevokedRequests->isHidden());
    }
    // The new patients' list closes itself when none is left; the poll
    // hides the button after it.
    {
        acknowledgeAll();
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmNewPatients"));
        script.answer(ui::vbOK);
        window.cmdNewPatients->click();
        ASSERT_EQ(script.shown().size(), 2);
        EXPECT_EQ(script.shown().last().text,
                  QStringLiteral("There are no new patients as of this moment. \r\n\r\nThis window will be closed."));
        EXPECT_TRUE(window.cmdNewPatients->isHidden());
        EXPECT_TRUE(window.tmrNewPatients->isActive());
    }
    // The doctors' orders are worked elsewhere: a message, and the poll
    // stays off until the settings are loaded again.
    {
        notice(QStringLiteral("DO"));
        window.tmrChkDocOrders_Timer();
        ui::DialogScript script;
        script.answer(ui::vbOK);
        window.cmdDoctorOrders->click();
        EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please check DOCTOR'S MODULE for the DOCTOR'S ORDER.")});
        EXPECT_FALSE(window.tmrChkDocOrders->isActive());
        EXPECT_FALSE(window.cmdDoctorOrders->isHidden());
    }
}

TEST_F(NotificationPollTest, TheDischargeInstructionSheetFollowsTheHospitalThenTheSettings)
{
    struct Case
    {
        const char *client;
        const char *newSheet;
        const char *v3Sheet;
        const char *form;
    } cases[] = {
        {"PELNO", "1", "1", "frmDCRInstructionMedicationSheetPEL"},
        {"DEMO", "1", "1", "frmDCRInstructionMedicationSheetNew"},
        {"DEMO", "0", "1", "frmDCRInstructionMedicationSheetV3"},
        {"DEMO", "0", "0", "frmDCRInstructionMedicationSheet"},
    };
    for (const Case &c : cases) {
        setHospitalInfo(QStringLiteral("Clientname"), QString::fromLatin1(c.client));
        setNamedSetting(QStringLiteral("NewDischargeMedication"), QString::fromLatin1(c.newSheet));
        setNamedSetting(QStringLiteral("NewDischargeMedicationV3"), QString::fromLatin1(c.v3Sheet));
        modStart::LoadHospitalSettings();
        frmPatientList &window = openWindow();
        ui::DialogScript script;
        // Opened from the list, the sheet starts from its own list of patients.
        script.onModal(QString::fromLatin1(c.form), [&](QDialog &form) {
            const auto *sheet = dynamic_cast<frmDCRInstructionMedicationSheetBase *>(&form);
            ASSERT_NE(sheet, nullptr) << c.form;
            EXPECT_FALSE(sheet->FromDischargeOrder()) << c.form;
            EXPECT_TRUE(sheet->patient().IdNum.isEmpty()) << c.form;
        });
        window.cmdDcrInstructions_Click();
        EXPECT_EQ(script.pending(), 0) << c.client << c.newSheet << c.v3Sheet;
        ui::Forms::unloadAll();
    }
}

TEST_F(NotificationPollTest, TheAntimicrobialTilePulsesColourAndCaptionWhileItsNoticesWaitAndRestsOtherwise)
{
    frmPatientList &window = openWindow();
    window.tmrButton->stop();
    window.cmdAntibiotic->show();
    const QFont font = window.cmdAntibiotic->font();
    const std::array<qint64, 12> colours{0x8070FF, 0x8080FF, 0x8090FF, 0x80A0FF, 0x80B0FF, 0x80C0FF,
                                         0x80C0FF, 0x80B0FF, 0x80A0FF, 0x8090FF, 0x8080FF, 0x8070FF};
    const std::array<qreal, 12> points{8, 9, 10, 11, 12, 12, 12, 12, 11, 10, 9, 8};
    for (const bool pending : {true, false}) {
        window.AntibioticNoticesPending = pending;
        window.BlinkStep = 0;
        for (int step = 0; step < 12; ++step) {
            window.tmrButton_Timer();
            EXPECT_EQ(backColor(window.cmdAntibiotic), pending ? colours[step] : 0x80C0FF) << pending << step;
            EXPECT_EQ(window.cmdAntibiotic->captionPointSize(), pending ? points[step] : 12) << pending << step;
        }
    }
    EXPECT_EQ(window.cmdAntibiotic->font(), font);
}

TEST_F(NotificationPollTest, APulseStepPaintsTheTilesItChangedAtOnceAndNoOthers)
{
    frmPatientList &window = openWindow();
    window.cmdDischarge->show();
    window.cmdNewPatients->show();
    testsupport::settle();
    // Only the steps below may paint: a poll or the pulse whose timer comes
    // round while a slow machine is still here would paint its tile too.
    // Stopped once the window has settled, since its exposure and
    // activation wake the pulse again.
    for (QTimer *timer : window.findChildren<QTimer *>())
        timer->stop();
    using testsupport::PaintCount;
    PaintCount discharge(*window.cmdDischarge);
    PaintCount newPatients(*window.cmdNewPatients);
    PaintCount strip(*window.picNotifications);

    // Steps 4 and 5 change both colours, 5 to 6 neither (the pulse's turn).
    const auto stepAt = [&](qint16 step) {
        window.BlinkStep = step;
        window.tmrButton_Timer();
        return QList<int>{discharge.paints, newPatients.paints, strip.paints};
    };
    stepAt(4);
    EXPECT_EQ(stepAt(5), (QList<int>{2, 2, 0})) << "painted within the step, without the event loop";
    EXPECT_EQ(stepAt(6), (QList<int>{2, 2, 0}));
    QCoreApplication::processEvents();
    EXPECT_EQ(discharge.paints, 2) << "and not again from the event loop";
}

} // namespace

TEST_F(NotificationPollTest, TheRoomTransferListReadsWholeOnALaptop)
{
    // Its title names the transfers it lists ("... ( From Other Stations )"):
    // the window is wide enough for the title bar to show it whole.
    frmPatientList &window = openWindow();
    for (const int showType : {1, 2}) {
        ui::DialogScript script;
        QStringList cut;
        QString title;
        script.onModal(QStringLiteral("frmProcessNotification"), [&](QDialog &form) {
            title = form.windowTitle();
            cut = testsupport::cutTextsOnALaptop(form);
        });
        if (showType == 1) {
            window.cmdRoomTransferNotification_Click();
        } else {
            ui::form<frmProcessNotification>().setShowType(2);
            ui::showModal(ui::form<frmProcessNotification>());
        }
        EXPECT_TRUE(title.contains(QLatin1String("Room Transfer"))) << title.toStdString();
        EXPECT_EQ(cut, QStringList{}) << cut.join(u'\n').toStdString();
        ui::unload<frmProcessNotification>();
    }
}
