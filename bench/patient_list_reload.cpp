// Cost of the station's patient list as the nurse meets it at every
// activation of the main window: the real frmPatientList (offscreen) re-reads
// its grid for a ward of 200 patients on a stand-in of 2,000, 20,000 or
// 200,000 admissions (a big hospital's years of history), with the colours
// of every row, multi-diagnosis marking on. The counter "statements" is the
// number of statements one reload sends to the database, a stand-in
// function's own reads included.

#include "BenchHospital.h"
#include "BenchLoop.h"
#include "PatientListHospital.h"
#include "StatementFloor.h"

#include "patient_list/frmPatientList.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

/// One hospital per size for the whole run: the benchmark library calls a
/// benchmark several times to choose its iterations.
std::map<int, std::unique_ptr<db::Connection>> &hospitals()
{
    static std::map<int, std::unique_ptr<db::Connection>> built;
    return built;
}

db::Connection *hospitalOf(int admissions)
{
    // A negative size: a hospital of 2,000 admissions, that many of them
    // admitted to the bench ward and the others discharged from another.
    auto &hospital = hospitals()[admissions];
    if (!hospital) {
        hospital = bench::buildPatientListHospital(true, qMax(2000, qAbs(admissions)));
        if (admissions < 0) {
            hospital->runNative(QStringLiteral("UPDATE \"PATIENT_DATA.tbPatient\" SET DcrDate = NULL, "
                                               "RoomID = '%1-' || substr('00' || ((rowid % 200) / 4), -2) WHERE rowid <= %2")
                                    .arg(bench::benchWard)
                                    .arg(-admissions));
            hospital->runNative(QStringLiteral("UPDATE \"PATIENT_DATA.tbPatient\" SET DcrDate = '2026-11-20 10:00:00', "
                                               "RoomID = 'W1-' || substr('00' || ((rowid % 200) / 4), -2) WHERE rowid > %1")
                                    .arg(-admissions));
        }
    }
    return hospital.get();
}

/// The patient list window of the bench ward, open on `hospital` as the
/// nurse has it; a box or dialog during the run is a fault of the run.
struct ReloadWindow
{
    explicit ReloadWindow(db::Connection &hospital)
    {
        db::setShared(&hospital);
        modStart::LoadHospitalSettings();
        modStart::StationID = bench::benchWard;
        modStart::StationName = QStringLiteral("BENCH WARD");
        window = std::make_unique<frmPatientList>();
        window->resize(1600, 900);
        window->show();
    }
    ~ReloadWindow()
    {
        window.reset();
        ui::Forms::unloadAll();
        db::setShared(nullptr);
    }
    /// Reloads the list; answers the patients it lists.
    int reload()
    {
        window->LoadPatientList();
        return window->mshPxList->Rows() - 1;
    }

    ui::DialogScript script;
    std::unique_ptr<frmPatientList> window;
};

/// Times the ward's list reloaded in the patient list window on `hospital`;
/// reports the patients it listed, and answers them.
int timePatientListReloads(benchmark::State &state, db::Connection &hospital)
{
    ReloadWindow list(hospital);
    int rows = 0;
    bench::timeStatements(state, hospital, [&] { rows = list.reload(); }, bench::Settle::Events);
    state.counters["patients"] = rows;
    return rows;
}

void BM_PatientListReload(benchmark::State &state)
{
    if (timePatientListReloads(state, *hospitalOf(int(state.range(0)))) != 200)
        state.SkipWithError("the ward's list does not hold its 200 patients");
    bench::tripsAtMost(state, 4);
}

/// Every admitted patient of a hospital of 500, 1,000 or 2,000 admissions on
/// one ward: a list of that many rows read and coloured. Twice the patients
/// must cost at most 2.2 times as much.
void BM_WardOfPatients(benchmark::State &state)
{
    const int patients = int(state.range(0));
    if (timePatientListReloads(state, *hospitalOf(-patients)) != patients)
        state.SkipWithError("the ward's list does not hold all its patients");
    bench::tripsAtMost(state, 4);
}

BENCHMARK(BM_WardOfPatients)->ArgName("patients")->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_PatientListReload)->ArgName("admissions")->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

/// The floor of a reload: the statements one reload gives the engine,
/// prepared once and run alone (bench/StatementFloor.h). Each iteration runs
/// a real reload and then its floor, in turn, so both meet the same load of
/// the machine; the time is the floor's, "program_ms" the reload's and
/// "ratio" the one over the other.
void BM_PatientListReloadFloor(benchmark::State &state)
{
    db::Connection &hospital = *hospitalOf(int(state.range(0)));
    ReloadWindow list(hospital);
    bench::StatementFloor floor;
    floor.capture(hospital, [&] { list.reload(); });
    settleEvents();
    bench::timeAgainstFloor(state, floor, [&] { list.reload(); });
}
BENCHMARK(BM_PatientListReloadFloor)->ArgName("admissions")->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The hospitals are closed while the application still runs.
    return runFormBenchmarks(argc, argv, "bench_patient_list", [] { hospitals().clear(); });
}
