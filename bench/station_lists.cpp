// The station's own lists on the 2,000-admission stand-in: the room-transfer
// notifications coming to the station (50, 100 or 200), the social-service
// referrals of its patients (100, 200 or 400), its room status board (100,
// 200 or 400 rooms), its revoked requests and its antimicrobial orders on
// their sixth day (50, 100 or 200), its bill claim slips left to print (100,
// 200 or 400 admissions), each read as when the list opens or reloads. Twice the rows must cost at most 2.2 times as much. Also the
// acknowledgement of a new patient from the emergency room (fee,
// acknowledgement, consolidation and log) on hospitals of 2,000 and 200,000
// admissions, and its patients under a monitoring protocol (100, 200 or 400). Reports the time and the statements each gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modStart.h"
#include "station/frmAntibiotics.h"
#include "station/frmClaimBillSLip.h"
#include "station/frmListMSSReferrals.h"
#include "station/frmNewPatients.h"
#include "station/frmNurseMonitorProtocol.h"
#include "station/frmProcessNotification.h"
#include "station/frmRevokedRequests.h"
#include "station/frmRoomStatus.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

/// Times `load` on a list of `rows` rows of `grid`.
void timeList(benchmark::State &state, db::Connection &connection, const std::function<void()> &load,
              const ui::FlexGrid &grid, int rows)
{
    // The load runs against rows the benchmark has already stored, and only this call is timed.
    // The caller's form and grid are locals of the benchmark, which the lambda and the reference
    // reach, so they must outlive this function.
    bench::timeStatements(state, connection, load, bench::Settle::Events);
    // Rows() counts the heading row too, so 50 records must leave 51 rows. The grid is checked
    // once, as the last load left it. A list that came back short would look fast for the wrong
    // reason, so the run is reported as an error instead of a time.
    if (grid.Rows() != rows + 1)
        state.SkipWithError("the rows were not all listed");
}

// Stores one pending transfer per requested row, then times the form's own LoadList. Every stored
// notice is expected in the grid, so the insert below must keep matching what that list selects.
void BM_LoadRoomTransferNotices(benchmark::State &state)
{
    // Each run builds its own hospital, so rows inserted for 50 notices are not there when 100 are
    // timed. The connection and the patients are references into it, so it is declared first and
    // destroyed last.
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int notices = int(state.range(0));
    {
        // Patients of the medical ward's rooms moving to the station's beds.
        db::Transaction fill(connection);
        const auto &patients = hospital.stationPatients();
        for (int n = 0; n < notices; ++n) {
            // The index wraps when there are more notices than patients. A patient may then have
            // several notices, and each still counts as a row of its own.
            const BenchHospital::Admission &admission = patients[size_t(n) % patients.size()];
            // The old rooms cycle through 301 to 312, and the beds through B001 to B100, so n = 99
            // gives B100 and n = 100 gives B001 again. The dates are a minute apart: n = 0 is
            // 08:00 and n = 199 is 11:19, which gives each notice a distinct time to be ordered
            // by.
            connection.execute(db::Sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbRoom_Transfer_Communication (IDNum, HospNum, "
                                                      "OriginalRoomID, DestinationRoomID, TransDate, UserID) "
                                                      "VALUES (?, ?, ?, ?, ?, 'ADM0031')"),
                                       {admission.idNum, admission.hospNum, QStringLiteral("%1").arg(301 + n % 12),
                                        QStringLiteral("B%1").arg(n % 100 + 1, 3, 10, QLatin1Char('0')),
                                        QDateTime(QDate(2026, 12, 12), QTime(8, 0)).addSecs(60 * n)}));
        }
        // Committed before the form reads, and the block then ends the transaction, so the timed
        // loads run outside it. One transaction for the whole fill also spares a commit per row.
        fill.commit();
    }
    // These modStart values are shared by all the benchmarks of the program, while each hospital
    // is new. They are set again in every benchmark, before its form is made, so that no list
    // reads with what an earlier run left.
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    frmProcessNotification list;
    // Set once before the first load, so that every timed load reads the same kind of list.
    list.setShowType(1);
    timeList(state, connection, [&list] { list.LoadList(); }, *list.mshflexnotification, notices);
    // The bound does not grow with the argument: two trips for 50 notices and two for 200. A
    // look-up sent for each row would break it at the smallest size already.
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_LoadRoomTransferNotices)->ArgName("notices")->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

// Stores referrals under the station's own number and times the list that shows them. The station
// given in the insert must be the one set in modStart below.
void BM_LoadMSSReferrals(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int referrals = int(state.range(0));
    {
        db::Transaction fill(connection);
        const auto &patients = hospital.stationPatients();
        // Taken in turn by n % 5, so 100 referrals hold twenty of each status. The row check
        // expects all of them, which means that the list must show all five statuses; one that it
        // leaves out would fail the run.
        const char *const statuses[] = {"P", "C", "I", "D", "R"};
        for (int n = 0; n < referrals; ++n) {
            const BenchHospital::Admission &admission = patients[size_t(n) % patients.size()];
            // Referral numbers start at one and are padded to eight digits, 00000001 for n = 0.
            // The dates are ten minutes apart, so the 400th referral falls 66.5 hours after the
            // first, on December 4 at 02:30.
            connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseMSSReferral (ReferralNo, Idnum, HospNum, "
                                                      "Diagnosis, Tick1, Tick2, Tick3, Tick4, Tick5, UserID, StationID, "
                                                      "ReferralDate, STATUS) VALUES (?, ?, ?, 'PNEUMONIA', 'Y', 'N', 'N', "
                                                      "'Y', 'N', '10231', ?, ?, ?)"),
                                       {QStringLiteral("%1").arg(n + 1, 8, 10, QLatin1Char('0')), admission.idNum,
                                        admission.hospNum, hospital.stationID(),
                                        QDateTime(QDate(2026, 12, 1), QTime(8, 0)).addSecs(600 * n),
                                        QString::fromLatin1(statuses[n % 5])}));
        }
        fill.commit();
    }
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    frmListMSSReferrals list;
    timeList(state, connection, [&list] { list.LoadList(); }, *list.mshReferrals, referrals);
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_LoadMSSReferrals)->ArgName("referrals")->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

// Times the board for a station enlarged to the number of rooms asked for. The row check counts
// rooms, not patients, so rooms without an admission must be listed as well.
void BM_LoadRoomStatus(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int rooms = int(state.range(0));
    {
        // The station has a hundred rooms; the others are empty ones.
        db::Transaction fill(connection);
        // Starts after the hundred rooms already there: 100 adds nothing and commits an empty
        // transaction, 200 adds B101 to B200, and 400 adds B101 to B400. If the hospital's own
        // number of rooms changes, this start must change with it.
        for (int r = 100; r < rooms; ++r)
            connection.execute(db::Sql(QStringLiteral("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, StationID, RoomClassID, RoomRate, "
                                                      "Capacity, RoomStatusID, Status) VALUES (?, ?, 'C', 1200, 4, 1, 'A')"),
                                       {QStringLiteral("B%1").arg(r + 1, 3, 10, QLatin1Char('0')), hospital.stationID()}));
        fill.commit();
    }
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    frmRoomStatus board;
    timeList(state, connection, [&board] { board.LoadRooms(); }, *board.mshFlexRooms, rooms);
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_LoadRoomStatus)->ArgName("rooms")->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

// Each request is one logbook row with two communication lines. The list must give one row per
// request, acknowledged or not, and the row check depends on that.
void BM_LoadRevokedRequests(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int requests = int(state.range(0));
    {
        // Laboratory requests revoked in the last hours, two lines each in
        // the communication file, every third one acknowledged.
        db::Transaction fill(connection);
        const auto &patients = hospital.stationPatients();
        for (int n = 0; n < requests; ++n) {
            const BenchHospital::Admission &admission = patients[size_t(n) % patients.size()];
            const QString request = QStringLiteral("LBR%1").arg(n, 6, 10, QLatin1Char('0'));
            // Revoke dates count back from the present, a minute per request, so the requests are
            // recent whenever the benchmark runs. The oldest of 200 was revoked 3 hours 19 minutes
            // ago.
            connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum, HospNum, RevenueID, "
                                                      "ItemID, Description, RecordStatus, RevokeBy, RevokeDate, RevokeReason) "
                                                      "VALUES (?, ?, ?, 'LB', 'L001', 'COMPLETE BLOOD COUNT', 'R', 'LAB0007', "
                                                      "?, 'SPECIMEN HEMOLYZED')"),
                                       {request, admission.idNum, admission.hospNum,
                                        QDateTime::currentDateTime().addSecs(-60 * n)}));
            // Both lines carry the same request number, item and acknowledgement, so a plain join
            // would list each request twice: 50 requests have 100 lines here but must fill 50
            // rows. Where n is not a multiple of 3 the empty QVariant stores NULL, so 17 of 50 are
            // acknowledged.
            for (int line = 0; line < 2; ++line)
                connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, "
                                                          "RevenueID, ItemID, RevAcknow_Date, RevAcknow_UserID) "
                                                          "VALUES (?, ?, 'LB', 'L001', ?, ?)"),
                                           {request, admission.idNum, n % 3 == 0 ? QVariant(QDateTime::currentDateTime()) : QVariant(),
                                            n % 3 == 0 ? QVariant(QStringLiteral("10231")) : QVariant()}));
        }
        fill.commit();
    }
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    frmRevokedRequests list;
    timeList(state, connection, [&list] { list.LoadList(); }, *list.grdRevoked, requests);
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_LoadRevokedRequests)->ArgName("requests")->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

// Stores courses of three requests each and times the list that shows one row per course. For 50
// orders the logbook gains 150 rows, and the grid must still hold 50.
void BM_LoadSixthDayOrders(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int orders = int(state.range(0));
    {
        // One antibiotic course per patient and generic, begun five days
        // ago and given again since, every other one printed once.
        db::Transaction fill(connection);
        // Four generics with one item each, so that a patient can have up to four separate
        // courses. The IsAntibiotic mark is set on the item, not on the generic.
        for (int g = 0; g < 4; ++g) {
            connection.execute(db::Sql(QStringLiteral("INSERT INTO INVENTORY..tbForGeneric (GenericID, GenericName) VALUES (?, ?)"),
                                       {QStringLiteral("BG%1").arg(g), QStringLiteral("ANTIBIOTIC %1").arg(g)}));
            connection.execute(db::Sql(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, Description, GenericID, "
                                                      "IsAntibiotic) VALUES (?, ?, ?, 1)"),
                                       {QStringLiteral("BAB%1").arg(g), QStringLiteral("ANTIBIOTIC %1 VIAL").arg(g),
                                        QStringLiteral("BG%1").arg(g)}));
        }
        const auto &patients = hospital.stationPatients();
        // Counted from today so that the courses are on their sixth day on whatever date the
        // benchmark runs: begun on the 10th, the 15th is day six with the first day counted as
        // one.
        const QDate first = QDate::currentDate().addDays(-5);
        for (int n = 0; n < orders; ++n) {
            const BenchHospital::Admission &admission = patients[size_t(n) % patients.size()];
            // The whole-number division moves to the next item each time the patients have been
            // gone through, so no patient gets the same item for two courses. With 100 patients, n
            // = 30 would be BAB0 and n = 130 BAB1 for the same patient. The orders must not exceed
            // four times the patients, or the item would have no catalogue row.
            const QString item = QStringLiteral("BAB%1").arg(n / int(patients.size()));
            for (int day = 0; day < 3; ++day)
                connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum, HospNum, RevenueID, "
                                                          "ItemID, Description, RequestDate, RecordStatus) "
                                                          "VALUES (?, ?, ?, 'PH', ?, 'ANTIBIOTIC VIAL', ?, 'X')"),
                                           {QStringLiteral("PHB%1-%2").arg(n).arg(day), admission.idNum, admission.hospNum, item,
                                            QDateTime(first.addDays(day * 2), QTime(9, 0))}));
            // Half of the courses, those with an even n, have a print row. The row check expects
            // all the orders, so a printed course must stay in the list.
            if (n % 2 == 0)
                connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tb6thDayABPrintLog (IDNum, ExpirationDate, GenericID, "
                                                          "DateTimePrinted, PrintedBy, HostName) VALUES (?, GETDATE(), ?, GETDATE(), "
                                                          "'10231', 'WARD-PC')"),
                                           {admission.idNum, QStringLiteral("PHB%1-0").arg(n)}));
        }
        fill.commit();
    }
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    frmAntibiotics list;
    timeList(state, connection, [&list] { list.LoadList(); }, *list.grdAntibiotics, orders);
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_LoadSixthDayOrders)->ArgName("orders")->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

// Acknowledges one and the same patient again and again, and puts the notice back before each
// call. The argument is the size of the hospital, not a number of rows, so the two runs show what
// the size of the tables adds to the step.
void BM_AcknowledgeNewPatient(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission &admitted = hospital.stationPatients().front();
    const QString visit = QStringLiteral("BENCH-ER-1");
    // Ties the admission to the emergency room visit: the bill and the payment below are stored
    // under the visit's number, while the notice is under the admission's.
    connection.execute(db::Sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbER_Admitting_Communication (IDNum, OPDIDNum, HospNum, "
                                              "RecordStatus) VALUES (?, ?, ?, 'S')"),
                               {admitted.idNum, visit, admitted.hospNum}));
    connection.execute(db::Sql(QStringLiteral("INSERT INTO BILLING..tbERFee (Amount) VALUES (500)")));
    // The visit is charged 1500 here and paid 1000 below, so the consolidation has both a charge
    // and a payment to work with.
    connection.execute(db::Sql(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (RefNum, IDNum, RevenueID, ItemID, Amount) "
                                              "VALUES ('ER1', ?, 'ER', 'ER-CONSULT', 1500)"),
                               {visit}));
    connection.execute(db::Sql(QStringLiteral("INSERT INTO BILLING..tbBillPayment (ORNumber, IDNum, Amount) VALUES ('OR1', ?, 1000)"),
                               {visit}));
    connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseStationNotice (NoticeType, StationID, IDNum, HospNum, "
                                              "NoticeDate) VALUES ('NP', ?, ?, ?, GETDATE())"),
                               {hospital.stationID(), admitted.idNum, admitted.hospNum}));
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    const frmNewPatients::NewPatient patient{admitted.hospNum, admitted.idNum, QStringLiteral("BENCH, PATIENT")};
    // The list's owner, whose save the acknowledgement is.
    QWidget list;
    // Declared after the widget it refers to, so it is destroyed before it.
    ui::WindowWork listWork(&list);
    const ui::WindowWork::Save acknowledge = listWork.declareSave(QStringLiteral("frmNewPatients.Acknowledge"));
    bench::timeStatements(
        state, connection, [&] { frmNewPatients::Acknowledge(acknowledge, patient, visit, QStringLiteral("10231"), true); },
        bench::Settle::Events,
        {.before = [&] {
             // Without this, only the first call would meet a notice still waiting. Only the
             // notice is put back; what the calls write to the other tables stays from one to the
             // next.
             connection.execute(
                 db::Sql(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET AcknowledgedDate = NULL WHERE IDNum = ?"),
                         {admitted.idNum}));
         }});
    // Read once after the timed calls, so it adds nothing to their time. An empty consolidation
    // table makes the run an error.
    if (connection.query(QStringLiteral("SELECT COUNT(*) AS N FROM BILLING..tbBillConsolidation")).field(QStringLiteral("N")).toInt() < 1)
        state.SkipWithError("the patient was not acknowledged");
    // The same bound holds for both hospital sizes, so the number of trips must not depend on how
    // many admissions there are.
    bench::tripsAtMost(state, 5);
}
BENCHMARK(BM_AcknowledgeNewPatient)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_LoadProtocolPatients(benchmark::State &state)
{
    const int patients = int(state.range(0));
    // The second argument sets how many patients the station has. The fill goes through those
    // patients and the row check expects the same number, so the two must agree.
    BenchHospital hospital(2000, patients);
    db::Connection &connection = hospital.connection();
    {
        // Every patient of the station under a protocol, the last sets
        // taken over the morning.
        db::Transaction fill(connection);
        int n = 0;
        for (const BenchHospital::Admission &admission : hospital.stationPatients()) {
            // One marker per patient, each a minute after the one before: 06:00, 06:01, and 09:19
            // for the 200th.
            connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseMonitorMarker (IDNum, UserID, Protocol, "
                                                      "ProcItemID, Status, LastDone) VALUES (?, '10231', 'Every 4 hours', "
                                                      "'4', 'DONE', ?)"),
                                       {admission.idNum, QDateTime(QDate(2026, 12, 12), QTime(6, 0)).addSecs(60 * n++)}));
        }
        fill.commit();
    }
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    frmNurseMonitorProtocol list;
    timeList(state, connection, [&list] { list.LoadProtocolPatients(); }, *list.mshflexList, patients);
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_LoadProtocolPatients)->ArgName("patients")->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

// The station's bill claim slips left to print, one admission a row, each
// with two slips waiting and one printed.
void BM_LoadClaimSlips(benchmark::State &state)
{
    const int admissions = int(state.range(0));
    // As the grid has one row per admission, the station is built with as many patients as rows
    // are wanted.
    BenchHospital hospital(2000, admissions);
    db::Connection &connection = hospital.connection();
    {
        db::Transaction fill(connection);
        int n = 0;
        for (const BenchHospital::Admission &admission : hospital.stationPatients()) {
            for (const char *status : {"", "", "P"})
                connection.execute(db::Sql(QStringLiteral("INSERT INTO BILLING..tbBillClaimSlip (IDNum, ClaimSlip, TransDate, "
                                                          "status) VALUES (?, ?, ?, ?)"),
                                           {admission.idNum, QStringLiteral("CS%1").arg(n),
                                            QDateTime(QDate(2026, 12, 12), QTime(6, 0)).addSecs(60 * n),
                                            QLatin1String(status)}));
            // Moved on only after the three slips, so they share one slip number and one time.
            // With 100 admissions 300 slips are stored and 100 rows expected, so the list must
            // bring an admission's slips together.
            ++n;
        }
        fill.commit();
    }
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    frmClaimBillSLip list;
    timeList(state, connection, [&list] { list.LoadClaimSlips(); }, *list.mshflexClaimBillSlip, admissions);
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_LoadClaimSlips)->ArgName("admissions")->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

} // namespace

int main(int argc, char **argv)
{
    // The forms are Qt widgets, which need an application object before the first is made. None is
    // made here, so the benchmarks have to be started through this call.
    return runFormBenchmarks(argc, argv, "bench_station");
}
