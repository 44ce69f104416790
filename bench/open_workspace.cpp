// Opening a patient's workspace from the station list, as the nurse waits for
// it: the room-transfer check of the opening, the workspace's load and its
// deferred patient load (settings again, the header, the insurer line, the
// banner), until the patient has loaded. Reports the time per opening and the
// statements each opening sends to the database.

#include "BenchHospital.h"

#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "components/clsResults.h"
#include "patient_list/modOpenPatient.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "startup/modStart.h"
#include "workspace/ctrMenu.h"
#include "workspace/frmFinal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void BM_OpenWorkspace(benchmark::State &state)
{
    BenchHospital hospital;
    modStart::StationID = hospital.stationID();
    modStart::StationName = hospital.stationName();
    modStart::ServerDate = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
    modStart::LoadHospitalSettings();
    modStart::PatientSearch = std::make_shared<clsPatientSearch>();
    modStart::PatientSearch->InitConnection(hospital.connection(), QString());
    // The request and result components the workspace's tabs read through.
    modStart::RequestActivity = std::make_shared<clsRequest>();
    modStart::ResultsActivity = std::make_shared<clsResults>();
    ui::DialogScript::setFailureHandler([](const QString &message) {
        std::fprintf(stderr, "unexpected dialog: %s\n", qPrintable(message));
        std::abort();
    });

    // The list's room-transfer notification button, which every opening
    // refreshes through the list's timer tick.
    QWidget cmdRoomTransferNotification;
    QTimer tmrButton;
    const modOpenPatient::ListActions list{
        {}, [&] { modOpenPatient::CheckRoomTransferNotices(&cmdRoomTransferNotification, &tmrButton); }};

    const auto &patients = hospital.stationPatients();
    std::size_t next = 0;
    quint64 statements = 0;
    bool loaded = true;
    for (auto _ : state) {
        const BenchHospital::Admission &patient = patients[next++ % patients.size()];
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmFinal"), [&loaded](QDialog &form) {
            auto &workspace = static_cast<frmFinal &>(form);
            while (!workspace.PatientLoaded && !workspace.ctrMenu1->cmdMenu(13)->isEnabled())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            loaded = loaded && workspace.PatientLoaded;
        });
        const quint64 before = hospital.connection().statementCount();
        modOpenPatient::OpenPatient(patient.idNum, patient.hospNum, false, list);
        statements += hospital.connection().statementCount() - before;

        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    if (!loaded)
        state.SkipWithError("a patient did not load");
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);

    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modStart::PatientSearch.reset();
    modStart::RequestActivity.reset();
    modStart::ResultsActivity.reset();
}
BENCHMARK(BM_OpenWorkspace)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
