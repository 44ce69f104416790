// Cost of the station's patient list as the nurse meets it at every
// activation of the main window: the real frmPatientList (offscreen) re-reads
// its grid for a ward of 200 patients on a stand-in of 2,000 admissions, with
// the colours of every row. The counter "statements" is the number of
// statements one reload sends to the database.

#include "PatientListHospital.h"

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

namespace {

void BM_PatientListReload(benchmark::State &state)
{
    const bool multiDiagnosis = state.range(0) != 0;
    const std::unique_ptr<db::Connection> hospital = bench::buildPatientListHospital(multiDiagnosis);
    db::setShared(hospital.get());
    modStart::LoadHospitalSettings();
    modStart::StationID = bench::benchWard;
    modStart::StationName = QStringLiteral("BENCH WARD");

    // A box or dialog during the run is a fault of the run: it stops it.
    ui::DialogScript script;
    auto window = std::make_unique<frmPatientList>();
    window->resize(1600, 900);
    window->show();

    quint64 statements = 0;
    int rows = 0;
    for (auto _ : state) {
        const quint64 before = hospital->statementCount();
        window->LoadPatientList();
        statements += hospital->statementCount() - before;
        rows = window->mshPxList->Rows() - 1;
    }
    if (rows != 200)
        state.SkipWithError("the ward's list does not hold its 200 patients");
    state.counters["statements"] = benchmark::Counter(double(statements) / double(state.iterations()));
    state.counters["patients"] = rows;

    window.reset();
    ui::Forms::unloadAll();
    db::setShared(nullptr);
}

BENCHMARK(BM_PatientListReload)->ArgName("multi_diagnosis")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::DialogScript::setFailureHandler([](const QString &message) {
        std::fprintf(stderr, "bench_patient_list: %s\n", qPrintable(message));
        std::exit(1);
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
