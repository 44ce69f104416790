#pragma once

// What an idle window costs: the share of a core the program used while its
// event loop ran for a while with nobody touching it, for the benchmarks of
// the station list and of the workspace left open.

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>

#include <sys/resource.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

namespace bench {

inline double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

inline long voluntarySwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

/// The share of one core the program used while its event loop idled for
/// about `seconds` ("cpu_percent"), and how often a second it gave up the
/// processor ("switches_per_s"). Under callgrind (--collect-atstart=no) only
/// the idling is counted: its instructions over the seconds it lasted are
/// the program's instructions a minute at rest, which do not depend on what
/// else the machine runs.
inline void measureWhileIdle(benchmark::State &state, int seconds)
{
    QEventLoop idle;
    // A coarse timer of ten seconds may end half a second early: the share is
    // taken of the time that really passed.
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, &idle, &QEventLoop::quit);
    QElapsedTimer wall;
    const long switchesBefore = voluntarySwitches();
    const double before = processSeconds();
    wall.start();
#ifdef CALLGRIND_TOGGLE_COLLECT
    CALLGRIND_TOGGLE_COLLECT;
#endif
    idle.exec();
#ifdef CALLGRIND_TOGGLE_COLLECT
    CALLGRIND_TOGGLE_COLLECT;
#endif
    const double used = processSeconds() - before;
    const double passed = double(wall.nsecsElapsed()) / 1e9;
    state.counters["cpu_percent"] = 100.0 * used / passed;
    state.counters["switches_per_s"] = double(voluntarySwitches() - switchesBefore) / passed;
    state.SetLabel(QGuiApplication::platformName().toStdString());
}

} // namespace bench
