#pragma once

// The timing loop of a benchmark step: the step timed once per iteration,
// and the statements it gives the database and the round trips the server
// would see reported beside its time.

#include "BenchHospital.h"

#include "platform/db/BackgroundThread.h"
#include "platform/db/Connection.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <memory>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#endif

namespace bench {

/// The steps' own instructions, under callgrind (valgrind --tool=callgrind
/// --collect-atstart=no): only the timed steps are counted, and of each run
/// of a benchmark all but the first, which meets caches and statements not
/// yet prepared. Unlike their time, their instructions do not depend on what
/// else the machine runs; the program prints at its end how many steps were
/// counted (instructions per step: the total over that). Outside callgrind a
/// toggle is a few instructions that do nothing.
class StepCount
{
public:
    void begin()
    {
        if (m_steps++ > 0)
            toggle();
    }
    void end()
    {
        if (m_steps > 1) {
            toggle();
            ++counted();
        }
    }
    /// The steps counted so far by every benchmark of the program.
    static long long &counted()
    {
        static long long steps = 0;
        return steps;
    }

private:
    static void toggle()
    {
#ifdef CALLGRIND_TOGGLE_COLLECT
        CALLGRIND_TOGGLE_COLLECT;
#endif
    }
    long long m_steps = 0;
};

/// Whether STATION_BENCH_BRIEF is set: scripts/test runs every benchmark
/// once that way, briefly, to see that it still runs.
inline bool briefRun()
{
    static const bool brief = std::getenv("STATION_BENCH_BRIEF") != nullptr;
    return brief;
}

/// A benchmark's least time, longer under callgrind, which runs the program
/// many times slower: so that a step of tens of milliseconds is counted
/// more than once there too. With STATION_BENCH_BRIEF set, a hundredth of a
/// second: scripts/test runs every benchmark once that way to see that it
/// still runs, and its figures then tell nothing.
inline double minTime(double seconds)
{
#ifdef RUNNING_ON_VALGRIND
    if (RUNNING_ON_VALGRIND)
        return seconds * 20;
#endif
    return briefRun() ? 0.01 : seconds;
}

/// How long a benchmark of the idle program lets it idle: ten seconds, so
/// that its share of a core reads in tenths of a percent; one second in a
/// brief run, where the figure tells nothing and the ten seconds of each of
/// five such benchmarks, one after the other in one program, were most of
/// the time the benchmark step of scripts/test took.
inline int idleSeconds()
{
    return briefRun() ? 1 : 10;
}

/// Whether the events a step left behind are delivered after it. They are
/// delivered with the timing paused: the program's event loop runs them
/// between two actions of the nurse, not within the step, and an iteration
/// that found them waiting would pay for the ones before it. A step that
/// posts nothing (a save through the database layer alone) needs no settling.
enum class Settle { Events, No };

/// Work of an iteration that stays out of the timing and out of the
/// statements counted: `before` resets what the step changes (a grid filled
/// anew, a row put back), `after` checks what the step left.
struct Untimed
{
    std::function<void()> before = {};
    std::function<void()> after = {};
};

/// What the steps of a benchmark give the database, reported beside their
/// time: "statements", what the stand-in ran (its procedures' and functions'
/// own reads included), and "round_trips", what the hospital's server would
/// be sent (a batch is one, and so is each BEGIN and COMMIT): each step's
/// mean. With STATION_BENCH_LATENCY_MS set, every trip also waits that long
/// (BenchHospital), so the time is the nurse's over such a network.
class StepTally
{
public:
    explicit StepTally(db::Connection &connection) : m_connection(connection) {}
    void begin()
    {
        m_statementsBefore = m_connection.counters().statements;
        m_tripsBefore = m_connection.counters().roundTrips;
    }
    void end()
    {
        m_statements += m_connection.counters().statements - m_statementsBefore;
        m_trips += m_connection.counters().roundTrips - m_tripsBefore;
    }
    void report(benchmark::State &state) const
    {
        state.counters["statements"] = benchmark::Counter(double(m_statements), benchmark::Counter::kAvgIterations);
        state.counters["round_trips"] = benchmark::Counter(double(m_trips), benchmark::Counter::kAvgIterations);
    }

private:
    db::Connection &m_connection;
    quint64 m_statementsBefore = 0;
    quint64 m_tripsBefore = 0;
    quint64 m_statements = 0;
    quint64 m_trips = 0;
};

/// The guard of an action's conversation with the server: fails the
/// benchmark (SkipWithError, which the brief benchmark pass of scripts/test
/// counts as a failure) when one step sent more round trips on average than
/// `bound`, the trips the action's work needs (docs/architecture.md, "Round
/// trips of a save, last round and now"), and when the benchmark reported
/// no such count: a benchmark that stops counting is caught, not passed.
/// Called after the step's tally reported. `counter` names another count of
/// trips (the background thread's, "thread_round_trips"), reported per step
/// or summed over the steps as round_trips is.
inline void tripsAtMost(benchmark::State &state, double bound, const char *counter = "round_trips")
{
    if (state.error_occurred())
        return;
    const auto found = state.counters.find(counter);
    if (found == state.counters.end()) {
        const std::string message = std::string("no ") + counter + " reported: the guard of its bound of "
                                    + std::to_string(bound) + " has nothing to check";
        state.SkipWithError(message.c_str());
        return;
    }
    if (state.iterations() == 0)
        return;
    const benchmark::Counter &count = found->second;
    const double trips = (count.flags & benchmark::Counter::kAvgIterations) != 0 ? count.value / double(state.iterations())
                                                                                 : count.value;
    if (trips > bound + 1e-9) {
        const std::string message = std::string(counter) + " per step " + std::to_string(trips) + " over the bound of "
                                    + std::to_string(bound);
        state.SkipWithError(message.c_str());
    }
}

/// Runs `step` once per iteration of `state`, timing the step alone, and
/// reports what one step gives `connection` on average (StepTally). Only when there is untimed work does the loop
/// pause the timing, so a step that is all timed pays for no pauses.
template <class Step>
void timeStatements(benchmark::State &state, db::Connection &connection, Step &&step, Settle settle,
                    const Untimed &untimed = {})
{
    const bool pausesAfter = settle == Settle::Events || untimed.after;
    StepTally tally(connection);
    StepCount counting;
    for (auto _ : state) {
        if (untimed.before) {
            state.PauseTiming();
            untimed.before();
            state.ResumeTiming();
        }
        tally.begin();
        counting.begin();
        step();
        counting.end();
        if (!pausesAfter) {
            tally.end();
            continue;
        }
        state.PauseTiming();
        tally.end();
        if (untimed.after)
            untimed.after();
        if (settle == Settle::Events)
            settleEvents();
        state.ResumeTiming();
    }
    tally.report(state);
}

/// What the background thread's own connection has sent so far (all zero
/// when the thread does not run): asked on the thread itself, after every
/// read handed to it before.
inline db::CallCounts backgroundCounts()
{
    auto counts = std::make_shared<db::CallCounts>();
    db::BackgroundThread::post(QCoreApplication::instance(), QStringLiteral("bench.backgroundCounts"), [counts] {
        *counts = db::shared().counters();
        return db::BackgroundThread::Paint{};
    });
    db::BackgroundThread::waitIdle(10000);
    return *counts;
}

} // namespace bench
