// Opening a patient's workspace from the station list, as the nurse waits for
// it: the room-transfer check of the opening, the workspace's load and its
// deferred patient load (settings again, the header, the insurer line, the
// banner), until the patient has loaded. Reports the time per opening and the
// statements each opening sends to the database; and the first visit of each
// tab once the patient has loaded.

#include "BenchHospital.h"

#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "components/clsResults.h"
#include "patient_list/modOpenPatient.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"
#include "workspace/ctrMenu.h"
#include "workspace/frmFinal.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

/// The station list's side of an opening on the bench hospital: the settings,
/// the components the workspace reads through, and the list's refresh of its
/// room-transfer button. An unexpected dialog ends the bench.
struct BenchOpening
{
    BenchOpening()
    {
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
        // A nurse with every right: the tabs open without a refusal.
        modUserChecks::setRightCheck([](const QString &, const QString &) { return true; });
    }
    ~BenchOpening()
    {
        modUserChecks::setRightCheck(nullptr);
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::PatientSearch.reset();
        modStart::RequestActivity.reset();
        modStart::ResultsActivity.reset();
    }

    /// Opens the next bench patient; `inside` runs in the loaded workspace.
    /// Answers whether the patient loaded.
    bool openNext(const std::function<void(frmFinal &)> &inside = {})
    {
        const BenchHospital::Admission &patient = patients[next++ % patients.size()];
        bool loaded = false;
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmFinal"), [&](QDialog &form) {
            auto &workspace = static_cast<frmFinal &>(form);
            while (!workspace.PatientLoaded && !workspace.ctrMenu1->cmdMenu(13)->isEnabled())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            loaded = workspace.PatientLoaded;
            if (loaded && inside)
                inside(workspace);
        });
        modOpenPatient::OpenPatient(patient.idNum, patient.hospNum, false, list);
        return loaded;
    }

    BenchHospital hospital;
    // The list's room-transfer notification button, which every opening
    // refreshes through the list's timer tick.
    QWidget cmdRoomTransferNotification;
    QTimer tmrButton;
    const modOpenPatient::ListActions list{
        {}, [this] { modOpenPatient::CheckRoomTransferNotices(&cmdRoomTransferNotification, &tmrButton); }};
    const std::vector<BenchHospital::Admission> &patients = hospital.stationPatients();
    std::size_t next = 0;
};

void BM_OpenWorkspace(benchmark::State &state)
{
    BenchOpening opening;
    quint64 statements = 0;
    bool loaded = true;
    for (auto _ : state) {
        const quint64 before = opening.hospital.connection().statementCount();
        loaded = opening.openNext() && loaded;
        statements += opening.hospital.connection().statementCount() - before;

        state.PauseTiming();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    if (!loaded)
        state.SkipWithError("a patient did not load");
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenWorkspace)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The first visit of a tab of the workspace (tab: its place in the strip,
// 1 activity to 7 schedule): the tabs made when the nurse first opens them
// cost their making here, once per patient, rather than at every opening.
void BM_FirstVisitOfATab(benchmark::State &state)
{
    BenchOpening opening;
    const int tab = int(state.range(0));
    bool shown = true;
    for (auto _ : state) {
        state.PauseTiming();
        const bool loaded = opening.openNext([&](frmFinal &workspace) {
            state.ResumeTiming();
            workspace.tabSSTab1->setTab(tab);
            // Its first paint, as the nurse sees it.
            QCoreApplication::processEvents();
            state.PauseTiming();
            shown = shown && workspace.tabSSTab1->Tab() == tab;
        });
        shown = shown && loaded;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    if (!shown)
        state.SkipWithError("the tab was not shown");
}
BENCHMARK(BM_FirstVisitOfATab)->ArgName("tab")->DenseRange(1, 7)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
