// What the station's main window costs while the nurse is away: the real
// frmPatientList (offscreen) left open for ten seconds on the bench ward of
// the 2,000-admission stand-in, its polls running as the settings start
// them, with two notification buttons pulsing or with none shown. The counter "cpu_percent" is
// the processor time the program used, as a share of one core; BM_IdleBareTimer
// gives the same share for a program that only wakes every 50 ms, and
// BM_PulseStep the processor time of one step of the pulse.

#include "PatientListHospital.h"

#include "patient_list/frmPatientList.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

namespace {

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void BM_IdleWithTwoPulsingButtons(benchmark::State &state)
{
    const std::unique_ptr<db::Connection> hospital = bench::buildPatientListHospital(false);
    db::setShared(hospital.get());
    modStart::LoadHospitalSettings();
    modStart::StationID = bench::benchWard;
    modStart::StationName = QStringLiteral("BENCH WARD");

    ui::DialogScript script;
    auto window = std::make_unique<frmPatientList>();
    window->resize(1366, 768);
    window->show();
    window->LoadPatientList();
    // pulse:1, two notices wait and their buttons pulse; pulse:0, nothing
    // waits, and the pulse is left to the window (it rests with nothing to
    // pulse).
    if (state.range(0) == 1) {
        window->cmdDischarge->show();
        window->cmdNewPatients->show();
    }
    window->tmrButton->start();
    if (qEnvironmentVariableIsSet("STATION_BENCH_TIMERS")) {
        for (QTimer *timer : QCoreApplication::instance()->findChildren<QTimer *>())
            std::fprintf(stderr, "app timer %s %d %d\n", qPrintable(timer->objectName()), timer->interval(), timer->isActive());
        for (QTimer *timer : window->findChildren<QTimer *>())
            if (timer->isActive())
                std::fprintf(stderr, "timer %s %d\n", qPrintable(timer->objectName()), timer->interval());
    }

    // The window's first paint and the polls' first round are not idling.
    {
        QEventLoop settle;
        QTimer::singleShot(1500, &settle, &QEventLoop::quit);
        settle.exec();
    }
    const quint64 statementsBefore = hospital->statementCount();

    constexpr int seconds = 10;
    double busy = 0;
    for (auto _ : state) {
        QEventLoop idle;
        QTimer::singleShot(seconds * 1000, &idle, &QEventLoop::quit);
        const double before = processSeconds();
        idle.exec();
        busy = processSeconds() - before;
    }
    state.counters["cpu_percent"] = 100.0 * busy / seconds;
    state.counters["statements"] = double(hospital->statementCount() - statementsBefore);

    window.reset();
    ui::Forms::unloadAll();
    db::setShared(nullptr);
}

BENCHMARK(BM_IdleWithTwoPulsingButtons)->ArgName("pulse")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

// One step of the pulse with two notification buttons shown: the colour
// change and the repaint it causes, as the 50 ms timer runs it twenty times a
// second. The processor time of a step, unlike the idle share above, hardly
// depends on what else the machine runs at the moment.
void BM_PulseStep(benchmark::State &state)
{
    const std::unique_ptr<db::Connection> hospital = bench::buildPatientListHospital(false);
    db::setShared(hospital.get());
    modStart::LoadHospitalSettings();
    modStart::StationID = bench::benchWard;
    modStart::StationName = QStringLiteral("BENCH WARD");

    ui::DialogScript script;
    auto window = std::make_unique<frmPatientList>();
    window->resize(1366, 768);
    window->show();
    window->LoadPatientList();
    window->cmdDischarge->show();
    window->cmdNewPatients->show();
    window->tmrButton->stop();
    QCoreApplication::processEvents();

    for (auto _ : state) {
        window->tmrButton_Timer();
        // The repaint the step asked for, as the event loop runs it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    window.reset();
    ui::Forms::unloadAll();
    db::setShared(nullptr);
}
BENCHMARK(BM_PulseStep)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

// The floor under the figures above: the processor a program uses that
// wakes every 50 ms and does nothing, on this machine at this moment.
void BM_IdleBareTimer(benchmark::State &state)
{
    QTimer pulse;
    pulse.setInterval(50);
    QObject::connect(&pulse, &QTimer::timeout, [] {});
    pulse.start();
    constexpr int seconds = 10;
    double busy = 0;
    for (auto _ : state) {
        QEventLoop idle;
        QTimer::singleShot(seconds * 1000, &idle, &QEventLoop::quit);
        const double before = processSeconds();
        idle.exec();
        busy = processSeconds() - before;
    }
    state.counters["cpu_percent"] = 100.0 * busy / seconds;
}
BENCHMARK(BM_IdleBareTimer)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
