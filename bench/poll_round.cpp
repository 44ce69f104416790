// Cost of one round of the main window's notification polls: the real
// frmPatientList (offscreen) runs the tick of each of its thirteen polls once,
// every poll switched on, for the bench ward of the 2,000-admission stand-in,
// with a few thousand notices left for the wards (most of them long
// acknowledged) and a course of antibiotics for every fifth patient. The
// polls read on the background thread, as in the program, and the round
// ends when their answers are painted. The counter "statements" is what one
// round sends on the window's connection, "thread_statements" and
// "thread_round_trips" what it sends on the background thread's.

#include "BenchLoop.h"
#include "PatientListHospital.h"

#include "patient_list/frmPatientList.h"
#include "platform/db/BackgroundThread.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

void addNotificationRows(db::Connection &c)
{
    db::Transaction transaction(c);
    c.execute(QStringLiteral("update PATIENT_DATA..tbHospitalInfo set AllowViewLabVerifiedResult = 1, "
                             "IsAllowNurseToDischarge = 1, IsShowBillClaimSlip = 1, isAllowSoundAlarmNurse = 1"));
    c.execute(QStringLiteral("update STATION..tbNursing_Settings set ShowDischargeInstructions = 1"));
    for (const char *key : {"NurseShowPaidPatients", "NurseNotifyRevokedRequests", "NurseShowLBAbnormal",
                            "NurseShowConfirmedRequestORCL", "NurseAcknowledgeNewPx", "NurseAntimicrobialNotice",
                            "NurseEnableDocOrders", "EnableLabResultRelease"})
        c.execute(QStringLiteral("insert into STATION..tbNurseSetup (Field, value, status) values (?, '1', '1')"),
                  {QString::fromLatin1(key)});

    // Twenty notices of each kind for each of ten wards; on the bench ward
    // one of each kind still waits.
    const QStringList kinds{QStringLiteral("AP"), QStringLiteral("CS"), QStringLiteral("DI"), QStringLiteral("RR"),
                            QStringLiteral("PV"), QStringLiteral("CL"), QStringLiteral("OR"), QStringLiteral("NP"),
                            QStringLiteral("DO"), QStringLiteral("LR"), QStringLiteral("PP")};
    for (int w = 0; w < 10; ++w) {
        const QString station = w == 0 ? bench::benchWard : QStringLiteral("W%1").arg(w);
        for (const QString &kind : kinds) {
            for (int n = 0; n < 20; ++n) {
                const bool waiting = w == 0 && n == 19;
                c.execute(QStringLiteral("insert into STATION..tbNurseStationNotice (NoticeType, StationID, IDNum, HospNum, "
                                         "Description, NoticeDate, AcknowledgedDate) values (?, ?, ?, ?, ?, ?, ?)"),
                          {kind, station, QStringLiteral("27%1").arg(w * 200 + n * 10, 5, 10, QLatin1Char('0')),
                           QStringLiteral("00%1").arg(500000 + w * 200 + n * 10), QStringLiteral("NOTICE"),
                           QStringLiteral("2026-11-%1 08:00:00").arg(n + 1, 2, 10, QLatin1Char('0')),
                           waiting ? QVariant() : QVariant(QStringLiteral("2026-11-30 08:00:00"))});
            }
        }
    }
    // Billing has printed the discharge order of one patient of the ward.
    c.execute(QStringLiteral("update STATION..tbNurseDischargeNotice set RecordStatus = 'P' where IDNum = '2700017'"));
    // Antibiotic courses: every fifth admission, the bench ward's on their
    // sixth day today.
    c.execute(QStringLiteral("insert into INVENTORY..tbInvMaster (ItemID, Description, GenericID, IsAntibiotic) "
                             "values ('PH-AB1', 'CEFUROXIME 750 MG VIAL', 'G-AB1', 1)"));
    const QString sixthDay = QDateTime(QDate::currentDate().addDays(-5), QTime(8, 0)).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (int i = 0; i < 2000; i += 5)
        c.execute(QStringLiteral("insert into STATION..tbNurseLogBook (RequestNum, IDNum, RevenueID, ItemID, RequestDate, "
                                 "StationID, RecordStatus) values (?, ?, 'PH', 'PH-AB1', ?, ?, '')"),
                  {QStringLiteral("PH%1").arg(i), QStringLiteral("27%1").arg(i, 5, 10, QLatin1Char('0')),
                   i < 200 ? sixthDay : QStringLiteral("2026-11-02 08:00:00"), bench::benchWard});
    // The cath lab's and the operating room's schedules, the doctors' orders
    // and the revoked requests have tables of their own: of every tenth
    // admission's, one of each on the bench ward still waits for the station.
    const QString waitingOn = c.query(db::Sql(QStringLiteral("SELECT TOP 1 p.IDNum FROM PATIENT_DATA..tbPatient p "
                                                             "JOIN BUILD_FILE..tbCoRoom r ON r.RoomID = p.RoomID "
                                                             "WHERE r.StationID = ? AND p.DcrDate IS NULL ORDER BY p.IDNum"),
                                              {bench::benchWard}))
                                  .text(QStringLiteral("IDNum"));
    const QString lastHour = QDateTime::currentDateTime().addSecs(-3600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    for (int i = 0; i < 2000; i += 10) {
        const QString idNum = i == 0 ? waitingOn : QStringLiteral("27%1").arg(i, 5, 10, QLatin1Char('0'));
        const bool waiting = i == 0;
        for (const char *table : {"SCHEDULE..tbCLSchedule", "SCHEDULE..tbORScheduleDetails"})
            c.execute(QStringLiteral("insert into %1 (idNum, ScheduleDate, ProcedureName, DoctorName, RecordStatus, "
                                     "isAcknowledge) values (?, '2026-11-21 09:00:00', 'PROCEDURE', 'DOCTOR', 'C', ?)")
                          .arg(QLatin1String(table)),
                      {idNum, waiting ? 0 : 1});
        c.execute(QStringLiteral("insert into DOCTORS..DOC_ORDERS (IDNUM, OrderDate, DocOrder, NurseNote) "
                                 "values (?, '2026-11-21 09:00:00', 'ORDER', ?)"),
                  {idNum, waiting ? QVariant() : QVariant(QStringLiteral("DONE"))});
        const QString request = QStringLiteral("RV%1").arg(i);
        c.execute(QStringLiteral("insert into STATION..tbNurseLogBook (RequestNum, IDNum, RevenueID, ItemID, RequestDate, "
                                 "StationID, RecordStatus, RevokeDate) values (?, ?, 'LB', 'LB-1', ?, ?, ?, ?)"),
                  {request, idNum, lastHour, bench::benchWard, waiting ? QStringLiteral("R") : QStringLiteral("X"),
                   waiting ? QVariant(lastHour) : QVariant()});
        c.execute(QStringLiteral("insert into STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID) "
                                 "values (?, ?, 'LB', 'LB-1')"),
                  {request, idNum});
    }
    // Bill claim slips of every tenth admission, all printed but one.
    for (int i = 0; i < 2000; i += 10)
        c.execute(QStringLiteral("insert into BILLING..tbBillClaimSlip (IDNum, ClaimSlip, TransDate, NurseID, status) "
                                 "values (?, ?, '2026-11-20 08:00:00', ?, ?)"),
                  {QStringLiteral("27%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("CLM-%1").arg(i),
                   i == 0 ? QVariant() : QVariant(QStringLiteral("10231")),
                   i == 0 ? QVariant() : QVariant(QStringLiteral("P"))});
    transaction.commit();
}

void BM_NotificationPollRound(benchmark::State &state)
{
    // A file, as the program's hospital is: the polls read on the
    // background thread, on its own connection, and paint on the window's.
    QTemporaryDir folder;
    const std::unique_ptr<db::Connection> hospital =
        bench::buildPatientListHospital(false, 2000, folder.filePath(QStringLiteral("ward.sqlite")));
    addNotificationRows(*hospital);
    db::setShared(hospital.get());
    modStart::LoadHospitalSettings();
    modStart::StationID = bench::benchWard;
    modStart::StationName = QStringLiteral("BENCH WARD");

    ui::DialogScript script;
    auto window = std::make_unique<frmPatientList>();
    // The window's own timers stay out of the measurement: the round is run
    // by hand.
    for (QTimer *timer : window->findChildren<QTimer *>())
        timer->stop();

    // The round's reads go to the background thread; its statements and
    // trips are counted on the thread's connection, beside the few the
    // window's own connection sends.
    const bool onThread = db::BackgroundThread::running();
    const db::CallCounts threadBefore = onThread ? bench::backgroundCounts() : db::CallCounts{};
    bench::timeStatements(
        state, *hospital,
        [&] {
            window->tmrRoomTransfer_Timer();
            window->tmrComm_Timer();
            window->tmrChkDischarge_Timer();
            window->tmrChkClaimSlip_Timer();
            window->tmrDCRInstructions_Timer();
            window->tmrRevokedRequests_Timer();
            window->tmrLBAbnormal_Timer();
            window->tmrConfirmedCLRequest_Timer();
            window->tmrConfirmedORrequest_Timer();
            window->tmrNewPatients_Timer();
            window->tmrAntibiotic_Timer();
            window->tmrChkDocOrders_Timer();
            window->tmrLabResults_Timer();
            // The round ends when its answers are painted.
            if (onThread) {
                db::BackgroundThread::waitIdle(10000);
                QCoreApplication::sendPostedEvents();
            }
        },
        bench::Settle::No);
    if (onThread) {
        const db::CallCounts threadAfter = bench::backgroundCounts();
        const double rounds = double(state.iterations());
        state.counters["thread_statements"] = double(threadAfter.statements - threadBefore.statements) / rounds;
        state.counters["thread_round_trips"] = double(threadAfter.roundTrips - threadBefore.roundTrips) / rounds;
    }
    int shown = 0;
    for (QPushButton *button : window->picNotifications->findChildren<QPushButton *>())
        shown += button->isHidden() ? 0 : 1;
    // Every button but the room-transfer one (no transfer waits) shows.
    if (shown != 13)
        state.SkipWithError("the round did not show the buttons of the waiting notices");
    state.counters["buttons"] = shown;

    window.reset();
    ui::Forms::unloadAll();
    db::setShared(nullptr);
    // The window's connection sends nothing; the thread's, one trip a poll
    // and one more for the tagged requests' list.
    bench::tripsAtMost(state, 0);
    bench::tripsAtMost(state, 14, "thread_round_trips");
}

BENCHMARK(BM_NotificationPollRound)->Unit(benchmark::kMillisecond);

} // namespace
