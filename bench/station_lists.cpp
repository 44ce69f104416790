// The station's own lists on the 2,000-admission stand-in: the room-transfer
// notifications coming to the station (50, 100 or 200), the social-service
// referrals of its patients (100, 200 or 400) and its room status board (100,
// 200 or 400 rooms) and its patients under a monitoring protocol (100, 200 or
// 400), each read as when the list opens or reloads. Twice the
// rows must cost at most 2.2 times as much. Reports the time and the
// statements each gives the database.

#include "BenchHospital.h"

#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modStart.h"
#include "station/frmListMSSReferrals.h"
#include "station/frmNurseMonitorProtocol.h"
#include "station/frmProcessNotification.h"
#include "station/frmRoomStatus.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

/// Times `load` on a list of `rows` rows of `grid`.
void timeList(benchmark::State &state, db::Connection &connection, const std::function<void()> &load,
              const ui::FlexGrid &grid, int rows)
{
    quint64 statements = 0;
    for (auto _ : state) {
        const quint64 before = connection.statementCount();
        load();
        statements += connection.statementCount() - before;
        state.PauseTiming();
        settleEvents();
        state.ResumeTiming();
    }
    if (grid.Rows() != rows + 1)
        state.SkipWithError("the rows were not all listed");
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}

void BM_LoadRoomTransferNotices(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int notices = int(state.range(0));
    {
        // Patients of the medical ward's rooms moving to the station's beds.
        db::Transaction fill(connection);
        const auto &patients = hospital.stationPatients();
        for (int n = 0; n < notices; ++n) {
            const BenchHospital::Admission &admission = patients[size_t(n) % patients.size()];
            connection.execute(db::Sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbRoom_Transfer_Communication (IDNum, HospNum, "
                                                      "OriginalRoomID, DestinationRoomID, TransDate, UserID) "
                                                      "VALUES (?, ?, ?, ?, ?, 'ADM0031')"),
                                       {admission.idNum, admission.hospNum, QStringLiteral("%1").arg(301 + n % 12),
                                        QStringLiteral("B%1").arg(n % 100 + 1, 3, 10, QLatin1Char('0')),
                                        QDateTime(QDate(2026, 12, 12), QTime(8, 0)).addSecs(60 * n)}));
        }
        fill.commit();
    }
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    frmProcessNotification list;
    list.setShowType(1);
    timeList(state, connection, [&list] { list.LoadList(); }, *list.mshflexnotification, notices);
}
BENCHMARK(BM_LoadRoomTransferNotices)->ArgName("notices")->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LoadMSSReferrals(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int referrals = int(state.range(0));
    {
        db::Transaction fill(connection);
        const auto &patients = hospital.stationPatients();
        const char *const statuses[] = {"P", "C", "I", "D", "R"};
        for (int n = 0; n < referrals; ++n) {
            const BenchHospital::Admission &admission = patients[size_t(n) % patients.size()];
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
}
BENCHMARK(BM_LoadMSSReferrals)->ArgName("referrals")->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LoadRoomStatus(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int rooms = int(state.range(0));
    {
        // The station has a hundred rooms; the others are empty ones.
        db::Transaction fill(connection);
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
}
BENCHMARK(BM_LoadRoomStatus)->ArgName("rooms")->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LoadProtocolPatients(benchmark::State &state)
{
    const int patients = int(state.range(0));
    BenchHospital hospital(2000, patients);
    db::Connection &connection = hospital.connection();
    {
        // Every patient of the station under a protocol, the last sets
        // taken over the morning.
        db::Transaction fill(connection);
        int n = 0;
        for (const BenchHospital::Admission &admission : hospital.stationPatients()) {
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
}
BENCHMARK(BM_LoadProtocolPatients)->ArgName("patients")->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    return runFormBenchmarks(argc, argv, "bench_station");
}
