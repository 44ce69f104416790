// Opening a patient's workspace from the station list, as the nurse waits for
// it: the room-transfer check of the opening, the workspace's load and its
// deferred patient load (settings again, the header, the insurer line, the
// banner), until the patient has loaded. Reports the time per opening and the
// statements each opening sends to the database; and the first visit of each
// tab once the patient has loaded. Each also for a patient whose stay is long
// (longstay:1). BM_LongShift opens a hundred patients in turn.

#include "BenchHospital.h"
#include "BenchLoop.h"
#include "IdleMeasure.h"
#include "StatementFloor.h"

#include "components/clsPatientSearch.h"
#include "components/clsRequest.h"
#include "components/clsResults.h"
#include "patient_list/frmPatientList.h"
#include "patient_list/modOpenPatient.h"
#include "platform/db/BackgroundThread.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"
#include "workspace/ctrMenu.h"
#include "workspace/frmFinal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <stdexcept>

#include <unistd.h>
#include <vector>

namespace {

/// The station list's side of an opening on the bench hospital: the settings,
/// the components the workspace reads through, and the list's refresh of its
/// room-transfer button. An unexpected dialog ends the bench.
struct BenchOpening
{
    /// `longStay`: every opening is of the first patient, whose stay is long
    /// (500 charges, 300 sets of vital signs, 200 notes, 100 laboratory values).
    explicit BenchOpening(bool longStay = false) : longStay(longStay)
    {
        if (longStay)
            hospital.addLongStay(patients.front());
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
        settleEvents();
        modStart::PatientSearch.reset();
        modStart::RequestActivity.reset();
        modStart::ResultsActivity.reset();
    }

    /// Opens the next bench patient; `inside` runs in the loaded workspace.
    /// Answers whether the patient loaded.
    bool openNext(const std::function<void(frmFinal &)> &inside = {})
    {
        const BenchHospital::Admission &patient = longStay ? patients.front() : patients[next++ % patients.size()];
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
        modOpenPatient::OpenPatient(settle, patient.idNum, patient.hospNum, false, list);
        return loaded;
    }

    BenchHospital hospital;
    // The list's room-transfer notification button, which every opening
    // refreshes through the list's timer tick.
    QWidget cmdRoomTransferNotification;
    QTimer tmrButton;
    // The list's owner: its background reads and its save of a transfer.
    ui::WindowWork listWork{&cmdRoomTransferNotification};
    const ui::WindowWork::Save settle = listWork.declareSave(modStart::kSettleRoomTransfer);
    const modOpenPatient::ListActions list{
        {}, [this] { modOpenPatient::CheckRoomTransferNotices(listWork, &cmdRoomTransferNotification, &tmrButton); }};
    const std::vector<BenchHospital::Admission> &patients = hospital.stationPatients();
    std::size_t next = 0;
    const bool longStay;
};

void BM_OpenWorkspace(benchmark::State &state)
{
    BenchOpening opening(state.range(0) != 0);
    // The first opening of a log-on also reads the exam catalogues and the
    // report list, which the log-on keeps: the nurse's openings are the
    // ones after it.
    bool loaded = opening.openNext();
    settleEvents();
    bench::timeStatements(
        state, opening.hospital.connection(), [&] { loaded = opening.openNext() && loaded; }, bench::Settle::Events);
    if (!loaded)
        state.SkipWithError("a patient did not load");
    // The transfer check, the settings with the patient's own rows, the
    // admission and the vital signs.
    bench::tripsAtMost(state, 4);
}
BENCHMARK(BM_OpenWorkspace)->ArgName("longstay")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

/// The floor of an opening: the statements that only read, of one opening of
/// the first bench patient, prepared once and run alone (bench/StatementFloor.h),
/// in turn with a real opening of the same patient.
void BM_OpenWorkspaceFloor(benchmark::State &state)
{
    BenchOpening opening(state.range(0) != 0);
    const auto openFirst = [&opening] {
        opening.next = 0;
        if (!opening.openNext())
            throw std::runtime_error("the bench patient did not load");
    };
    openFirst();
    settleEvents();
    bench::StatementFloor floor;
    floor.capture(opening.hospital.connection(), openFirst);
    settleEvents();
    bench::timeAgainstFloor(state, floor, openFirst);
}
// A fixed count: the floor alone is a small part of an opening, so a minimum
// time of the floor would run thousands of openings around it.
BENCHMARK(BM_OpenWorkspaceFloor)->ArgName("longstay")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(100);

// The first visit of a tab of the workspace (tab: its place in the strip,
// 1 activity to 7 schedule): the tabs made when the nurse first opens them
// cost their making here, once per patient, rather than at every opening.
void BM_FirstVisitOfATab(benchmark::State &state)
{
    BenchOpening opening(state.range(1) != 0);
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
        settleEvents();
        state.ResumeTiming();
    }
    if (!shown)
        state.SkipWithError("the tab was not shown");
}
BENCHMARK(BM_FirstVisitOfATab)
    ->ArgNames({"tab", "longstay"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 7, 1), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(1.0));

// The workspace left open on a patient who has loaded, nobody touching it,
// for ten seconds, as the program leaves it: the station's list open behind
// it (its polls and its pulse running), the patient's precautions on file so
// that the precaution button blinks, and the background thread running as
// in the program: its clocks and polls read there. Reports the share of a
// core the program used ("cpu_percent", as BM_IdleWithTwoPulsingButtons does
// for the station list alone); under callgrind, the instructions of the
// idling alone.
void BM_IdleWorkspace(benchmark::State &state)
{
    BenchOpening opening;
    db::Connection &connection = opening.hospital.connection();
    const BenchHospital::Admission &patient = opening.patients.front();
    connection.execute(db::Sql(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET Precautions = ? WHERE IDNum = ?"),
                               {QStringLiteral("FALL RISK; CONTACT PRECAUTIONS"), patient.idNum}));
    connection.execute(QStringLiteral("UPDATE STATION..tbNursing_Settings SET ShowPrecautions = 1"));
    modStart::LoadHospitalSettings();
    // The station's list behind the workspace, listed as the nurse left it.
    frmPatientList list;
    list.resize(1366, 768);
    list.show();
    list.LoadPatientList();
    settleEvents();
    bool loaded = true;
    bool blinking = true;
    for (auto _ : state) {
        opening.next = 0;
        loaded = opening.openNext([&](frmFinal &workspace) {
            // The opening's last paints and the reads it handed on are not
            // idling.
            settleEvents();
            {
                QEventLoop settle;
                QTimer::singleShot(1500, &settle, &QEventLoop::quit);
                settle.exec();
            }
            blinking = workspace.tmrBlinkPrecautions->isActive();
            const quint64 threadBefore = bench::backgroundCounts().statements;
            bench::measureWhileIdle(state, bench::idleSeconds());
            state.counters["shown"] = workspace.isVisible() && list.isVisible() ? 1 : 0;
            state.counters["precaution_blinks"] = blinking ? 1 : 0;
            state.counters["list_rows"] = list.mshPxList->Rows() - 1;
            // The background thread runs as in the program, on its own
            // connection to the hospital's file, and takes the workspace's
            // reads ("thread_takes_work"); what it read while the workspace
            // idled.
            state.counters["thread_takes_work"] = db::BackgroundThread::takesWork() ? 1 : 0;
            state.counters["thread_statements"] = double(bench::backgroundCounts().statements - threadBefore);
        }) && loaded;
    }
    db::BackgroundThread::waitIdle(5000);
    connection.execute(QStringLiteral("UPDATE STATION..tbNursing_Settings SET ShowPrecautions = 0"));
    modStart::LoadHospitalSettings();
    if (!loaded)
        state.SkipWithError("the patient did not load");
    else if (!blinking)
        state.SkipWithError("the precaution button did not blink");
}
BENCHMARK(BM_IdleWorkspace)->Iterations(1)->Unit(benchmark::kSecond);

/// The resident memory of the program, in megabytes.
double residentMegabytes()
{
    long pages = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// A nurse's shift: a hundred patients opened in turn, every tab of each
// visited, back to the list between them. Reports the time of the 1st, 10th
// and 100th opening (and the mean of the five around the 10th and the 100th,
// steadier on a shared machine), and how much the program's resident memory
// grew from the 10th opening to the 100th.
void BM_LongShift(benchmark::State &state)
{
    BenchOpening opening;
    constexpr int Patients = 100;
    std::vector<double> openings;
    double memoryAtTenth = 0;
    double memoryAtLast = 0;
    bool visited = true;
    for (auto _ : state) {
        openings.clear();
        for (int i = 0; i < Patients; ++i) {
            QElapsedTimer clock;
            double opened = 0;
            clock.start();
            const bool loaded = opening.openNext([&](frmFinal &workspace) {
                opened = double(clock.nsecsElapsed()) / 1e6;
                for (int tab = frmFinal::TabActivity; tab <= frmFinal::TabSchedule; ++tab) {
                    workspace.tabSSTab1->setTab(tab);
                    QCoreApplication::processEvents();
                    visited = visited && workspace.tabSSTab1->Tab() == tab;
                }
                workspace.tabSSTab1->setTab(frmFinal::TabSendRequests);
            });
            visited = visited && loaded;
            openings.push_back(opened);
            settleEvents();
            if (i == 9)
                memoryAtTenth = residentMegabytes();
        }
        memoryAtLast = residentMegabytes();
    }
    if (!visited)
        state.SkipWithError("a patient did not load or a tab was not shown");
    const auto meanAround = [&](int opening) {
        double sum = 0;
        for (int i = opening - 3; i <= opening + 1; ++i)
            sum += openings[std::size_t(qBound(0, i, Patients - 1))];
        return sum / 5;
    };
    state.counters["first_ms"] = openings.front();
    state.counters["tenth_ms"] = openings[9];
    state.counters["hundredth_ms"] = openings[Patients - 1];
    state.counters["tenth_mean5_ms"] = meanAround(10);
    state.counters["hundredth_mean5_ms"] = meanAround(Patients - 2);
    state.counters["rss_growth_mb"] = memoryAtLast - memoryAtTenth;
}
BENCHMARK(BM_LongShift)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
