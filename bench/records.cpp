// The nurses'-notes tab chosen for an admission with 300 notes on the
// 2,000-admission stand-in: the shift lists and the past notes, as every time
// the nurse opens the tab. Reports the time and the statements it gives the
// database.

#include "BenchHospital.h"

#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "records/NotesTab.h"
#include "startup/modStart.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void BM_LoadNurseNotes(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    {
        db::Transaction fill(connection);
        for (int note = 0; note < 300; ++note)
            connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseNotes (IDNum, Transdate, Dayshift, "
                                                      "Notes, UserID) VALUES (?, ?, '7-3', ?, '10231')"),
                                       {admission.idNum,
                                        QStringLiteral("2026-12-%1 %2:00:00").arg(1 + note / 30, 2, 10, QLatin1Char('0'))
                                            .arg(6 + note % 12, 2, 10, QLatin1Char('0')),
                                        QStringLiteral("Patient resting comfortably; vital signs taken, note %1.").arg(note)}));
        fill.commit();
    }
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    NotesTab tab;
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    patient.HospNum = admission.hospNum;
    tab.setPatient(patient);
    quint64 statements = 0;
    for (auto _ : state) {
        const quint64 before = connection.statementCount();
        tab.LoadShifts();
        tab.LoadNurseNotes();
        statements += connection.statementCount() - before;
    }
    if (tab.mshflexPrevNotes->Rows() != 301)
        state.SkipWithError("the 300 notes were not listed");
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadNurseNotes)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    return runFormBenchmarks(argc, argv, "bench_records");
}
