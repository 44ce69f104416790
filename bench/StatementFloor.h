#pragma once

// The floor of a step: the statements the step gives the stand-in, caught
// once as the engine ran them (bound values written in) and prepared once
// through SQLite's own interface, then run to their last row with every
// column read, and nothing else. The time of a step over its floor is what
// the program adds to the database's own work: translation, binding,
// recordsets, the grid and the form.

#include "BenchHospital.h"

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace bench {

class StatementFloor
{
public:
    StatementFloor() = default;
    ~StatementFloor();
    StatementFloor(const StatementFloor &) = delete;
    StatementFloor &operator=(const StatementFloor &) = delete;

    /// Runs `step` once on `connection` (a stand-in on SQLite) and keeps the
    /// statements it ran that only read; those that write are left out, so
    /// the floor can run again and again on the same rows. Answers how many
    /// statements were kept.
    int capture(db::Connection &connection, const std::function<void()> &step);

    /// Runs the kept statements once each, reading every column of every
    /// row. Answers the rows read.
    qint64 run();

    int statements() const { return int(m_prepared.size()); }

private:
    static int traced(unsigned event, void *context, void *statement, void *text);
    void clear();

    sqlite3 *m_handle = nullptr;
    std::vector<QByteArray> m_texts;
    std::vector<sqlite3_stmt *> m_prepared;
};

/// Times `floor` once per iteration, after a run of the `step` it was
/// caught from (timed apart, its events settled), so the two alternate under
/// the same load of the machine. Reports "statements" (the floor's),
/// "program_ms" (the step's mean) and "ratio" (the step over its floor).
template <class Step>
void timeAgainstFloor(benchmark::State &state, StatementFloor &floor, Step &&step)
{
    double programNs = 0;
    double floorNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QElapsedTimer program;
        program.start();
        step();
        programNs += double(program.nsecsElapsed());
        settleEvents();
        state.ResumeTiming();
        QElapsedTimer alone;
        alone.start();
        benchmark::DoNotOptimize(floor.run());
        floorNs += double(alone.nsecsElapsed());
    }
    state.counters["statements"] = floor.statements();
    state.counters["program_ms"] = benchmark::Counter(programNs / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = floorNs > 0 ? programNs / floorNs : 0.0;
}

} // namespace bench
