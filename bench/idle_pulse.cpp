// What the station's main window costs while the nurse is away: the real
// frmPatientList left open for ten seconds on the bench ward of the
// 2,000-admission stand-in, its polls running as the settings start them,
// with two notification buttons pulsing or with none shown, or minimised
// with two buttons to pulse, the background thread running as in the
// program (the polls read there: "thread_statements"). The counter
// "cpu_percent" is the processor time the program used, as a share of one
// core; "switches_per_s" how often it gave up the processor (to sleep until
// its next timer, or to wait for the display). BM_IdleBareTimer gives the
// same share for a program that only wakes every 50 ms, and BM_PulseStep the
// processor time of one step of the pulse.
//
// The window is drawn offscreen unless QT_QPA_PLATFORM says otherwise; the
// label names the platform. On an X11 display (QT_QPA_PLATFORM=xcb, under
// Xvfb for instance) the figures include handing each step to the server.

#include "BenchLoop.h"
#include "IdleMeasure.h"
#include "PatientListHospital.h"

#include "patient_list/frmPatientList.h"
#include "platform/db/BackgroundThread.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/Forms.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

/// The station's main window on the bench ward, listed and shown at a
/// laptop's size; closed, with the hospital, when the bench ends. The
/// hospital is a file, as the program's is, so that the polls read on the
/// background thread as they do in the program.
struct BenchPatientList
{
    BenchPatientList()
        : hospital(bench::buildPatientListHospital(false, 2000, folder.filePath(QStringLiteral("ward.sqlite"))))
    {
        db::setShared(hospital.get());
        modStart::LoadHospitalSettings();
        modStart::StationID = bench::benchWard;
        modStart::StationName = QStringLiteral("BENCH WARD");
        window = std::make_unique<frmPatientList>();
        window->resize(1366, 768);
        window->show();
        window->LoadPatientList();
    }
    ~BenchPatientList()
    {
        // No read of the window's is left on the thread when it goes.
        db::BackgroundThread::waitIdle(5000);
        window.reset();
        ui::Forms::unloadAll();
        db::setShared(nullptr);
    }

    QTemporaryDir folder;
    std::unique_ptr<db::Connection> hospital;
    ui::DialogScript script;
    std::unique_ptr<frmPatientList> window;
};

void BM_IdleWithTwoPulsingButtons(benchmark::State &state)
{
    BenchPatientList list;
    frmPatientList *window = list.window.get();
    // pulse:1, two notices wait and their buttons pulse in colour; pulse:2,
    // revoked requests and antimicrobial orders wait, the second button
    // pulsing its caption's size too; pulse:0, nothing waits, and the pulse
    // is left to the window (it rests with nothing to pulse); pulse:3, the
    // two buttons of pulse:1 with the window minimised (the pulse sleeps,
    // the polls run).
    if (state.range(0) == 1 || state.range(0) == 3) {
        window->cmdDischarge->show();
        window->cmdNewPatients->show();
    } else if (state.range(0) == 2) {
        window->cmdRevokedRequests->show();
        window->cmdAntibiotic->show();
        window->AntibioticNoticesPending = true;
    }
    window->WakePulse();
    if (state.range(0) == 3)
        window->showMinimized();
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
    const quint64 statementsBefore = list.hospital->statementCount();
    const quint64 threadBefore = bench::backgroundCounts().statements;

    for (auto _ : state)
        bench::measureWhileIdle(state, bench::idleSeconds());
    state.counters["statements"] = double(list.hospital->statementCount() - statementsBefore);
    // The polls' reads, on the background thread's own connection.
    state.counters["thread_statements"] = double(bench::backgroundCounts().statements - threadBefore);
}

BENCHMARK(BM_IdleWithTwoPulsingButtons)
    ->ArgName("pulse")
    ->Arg(1)
    ->Arg(2)
    ->Arg(0)
    ->Arg(3)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

// One step of the pulse with two notification buttons shown: the colour
// change and the repaint it causes, as the 50 ms timer runs it twenty times a
// second. The processor time of a step, unlike the idle share above, hardly
// depends on what else the machine runs at the moment.
void BM_PulseStep(benchmark::State &state)
{
    BenchPatientList list;
    frmPatientList *window = list.window.get();
    window->cmdDischarge->show();
    window->cmdNewPatients->show();
    window->tmrButton->stop();
    // The list's first paints and what they set off (its columns fitted, its
    // scroll bars placed) are done before the steps: one pass of the event
    // loop leaves the grid's second paint to the second step.
    {
        QEventLoop settle;
        QTimer::singleShot(300, &settle, &QEventLoop::quit);
        settle.exec();
    }
    bench::StepCount counting;
    for (auto _ : state) {
        counting.begin();
        window->tmrButton_Timer();
        // The repaint the step asked for, as the event loop runs it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        counting.end();
    }
}
BENCHMARK(BM_PulseStep)->Unit(benchmark::kMicrosecond)->MinTime(bench::minTime(1.0));

// The floor under the figures above: the processor a program uses that
// wakes every 50 ms and does nothing, on this machine at this moment.
void BM_IdleBareTimer(benchmark::State &state)
{
    QTimer pulse;
    pulse.setInterval(50);
    QObject::connect(&pulse, &QTimer::timeout, [] {});
    pulse.start();
    for (auto _ : state)
        bench::measureWhileIdle(state, bench::idleSeconds());
}
BENCHMARK(BM_IdleBareTimer)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
