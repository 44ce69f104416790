#pragma once

// The timing loop of a benchmark step: the step timed once per iteration,
// and the statements it gives the database reported beside its time.

#include "BenchHospital.h"

#include "platform/db/Connection.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace bench {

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

/// Runs `step` once per iteration of `state`, timing the step alone, and
/// reports as the counter "statements" how many statements one step gives
/// `connection` on average. Only when there is untimed work does the loop
/// pause the timing, so a step that is all timed pays for no pauses.
template <class Step>
void timeStatements(benchmark::State &state, db::Connection &connection, Step &&step, Settle settle,
                    const Untimed &untimed = {})
{
    const bool pausesAfter = settle == Settle::Events || untimed.after;
    quint64 statements = 0;
    for (auto _ : state) {
        if (untimed.before) {
            state.PauseTiming();
            untimed.before();
            state.ResumeTiming();
        }
        const quint64 countBefore = connection.statementCount();
        step();
        if (!pausesAfter) {
            statements += connection.statementCount() - countBefore;
            continue;
        }
        state.PauseTiming();
        statements += connection.statementCount() - countBefore;
        if (untimed.after)
            untimed.after();
        if (settle == Settle::Events)
            settleEvents();
        state.ResumeTiming();
    }
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}

} // namespace bench
