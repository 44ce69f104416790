// What the station's main window costs while the nurse is away: the real
// frmPatientList (offscreen) left open for ten seconds on the bench ward of
// the 2,000-admission stand-in, its polls running as the settings start
// them, with two notification buttons pulsing or with none shown. The counter "cpu_percent" is
// the processor time the program used, as a share of one core.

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

} // namespace
