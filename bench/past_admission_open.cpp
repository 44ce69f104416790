// The viewer of a discharged patient's earlier admission, opened from the
// search of discharged patients as the nurse opens it (the form made and
// loaded, the stay handed over, its activation reading the header and the
// x-ray list), and its "Patient Profile" page chosen (the stay's nursing
// profile read for reading only). On hospitals of 2,000 and 200,000
// admissions: opening one stay must not cost more on the bigger hospital.
// Reports the time and the statements each gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "components/clsResults.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"
#include "records/ProfileTab.h"
#include "results/frmDischargeViewing.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace pastAdmissionOpenBench {

/// The first detailed admission, discharged a month before the benchmark's
/// day, with its history and a profile of its stay.
BenchHospital::Admission pastStay(BenchHospital &hospital)
{
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    modStart::ResultsActivity = std::make_shared<clsResults>();
    const QString idNum = QStringLiteral("3000001");
    const QString hospNum = hospital.connection()
                                .query(QStringLiteral("SELECT HospNum FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {idNum})
                                .value(0, 0)
                                .toString();
    return {idNum, hospNum};
}

PatientInWork chosen(const BenchHospital::Admission &stay)
{
    PatientInWork patient;
    patient.IdNum = stay.idNum;
    patient.HospNum = stay.hospNum;
    return patient;
}

void closeViewer()
{
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenPastAdmission(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    const BenchHospital::Admission stay = pastStay(hospital);
    frmDischargeViewing *viewer = nullptr;
    bool opened = true;
    bench::timeStatements(
        state, hospital.connection(),
        [&] {
            viewer = &ui::form<frmDischargeViewing>();
            viewer->load();
            viewer->setPatient(chosen(stay));
            viewer->Form_Activate();
        },
        bench::Settle::Events,
        {.after =
             [&] {
                 opened = opened && viewer->txtId->text().contains(stay.idNum) && !viewer->txtPatient->text().isEmpty();
                 closeViewer();
             }});
    modStart::ResultsActivity.reset();
    if (!opened)
        state.SkipWithError("the stay's header was not shown");
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_OpenPastAdmission)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_PastAdmissionProfile(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    const BenchHospital::Admission stay = pastStay(hospital);
    frmDischargeViewing *viewer = nullptr;
    bool shown = true;
    bench::timeStatements(
        state, hospital.connection(), [&] { viewer->tabSSTab1->setTab(frmDischargeViewing::PageProfile); },
        bench::Settle::Events,
        {.before =
             [&] {
                 viewer = &ui::form<frmDischargeViewing>();
                 viewer->load();
                 viewer->setPatient(chosen(stay));
                 viewer->Form_Activate();
                 settleEvents();
             },
         .after =
             [&] {
                 shown = shown && !viewer->profileTab->txtADMDiagnosis->text().isEmpty();
                 closeViewer();
             }});
    modStart::ResultsActivity.reset();
    if (!shown)
        state.SkipWithError("the stay's profile was not shown");
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_PastAdmissionProfile)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace pastAdmissionOpenBench
