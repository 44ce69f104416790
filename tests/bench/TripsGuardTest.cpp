// The benchmarks' guard of round trips (bench/BenchLoop.h), run on small
// benchmarks of its own through Google Benchmark's runner: what a guarded
// benchmark reports decides whether the brief benchmark pass of scripts/test
// fails it.

#include "BenchLoop.h"

#include <gtest/gtest.h>

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>

namespace {

/// The runs of the benchmarks run, as the runner reports them, printing
/// nothing.
class KeptRuns : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context &) override { return true; }
    void ReportRuns(const std::vector<Run> &runs) override { m_runs.insert(m_runs.end(), runs.begin(), runs.end()); }
    const std::vector<Run> &runs() const { return m_runs; }

private:
    std::vector<Run> m_runs;
};

struct GuardCase
{
    const char *what;
    // The counts a step reports: the averaged round trips (none when
    // empty), and the background thread's summed trips (none when empty).
    std::optional<double> tripsPerStep;
    std::optional<double> threadTrips;
    const char *counter;
    double bound;
    // Empty: the benchmark passes; else words of the error it fails with.
    const char *fails;
};

TEST(TripsGuard, FailsOverItsBoundAndWithoutItsCount)
{
    const GuardCase cases[] = {
        {"trips at the bound", 6, {}, "round_trips", 6, ""},
        {"trips under the bound", 4, {}, "round_trips", 6, ""},
        {"one trip over the bound", 7, {}, "round_trips", 6, "round_trips per step 7.000000 over the bound of 6"},
        {"no count reported", {}, {}, "round_trips", 6, "no round_trips reported"},
        {"the thread's trips at their bound", 3, 14, "thread_round_trips", 14, ""},
        {"the thread's trips over their bound", 3, 15, "thread_round_trips", 14, "thread_round_trips per step 15"},
        {"the thread's trips not reported", 3, {}, "thread_round_trips", 14, "no thread_round_trips reported"},
    };
    for (const GuardCase &entry : cases) {
        SCOPED_TRACE(entry.what);
        benchmark::ClearRegisteredBenchmarks();
        benchmark::RegisterBenchmark("BM_Guarded", [&entry](benchmark::State &state) {
            double trips = 0;
            for (auto _ : state) {
                if (entry.tripsPerStep)
                    trips += *entry.tripsPerStep;
            }
            if (entry.tripsPerStep)
                state.counters["round_trips"] = benchmark::Counter(trips, benchmark::Counter::kAvgIterations);
            if (entry.threadTrips)
                state.counters["thread_round_trips"] = *entry.threadTrips;
            bench::tripsAtMost(state, entry.bound, entry.counter);
        })->Iterations(3);
        KeptRuns reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter, "BM_Guarded");
        ASSERT_EQ(reporter.runs().size(), 1u);
        const benchmark::BenchmarkReporter::Run &run = reporter.runs().front();
        if (std::string(entry.fails).empty()) {
            EXPECT_FALSE(run.error_occurred) << run.error_message;
        } else {
            EXPECT_TRUE(run.error_occurred);
            EXPECT_NE(run.error_message.find(entry.fails), std::string::npos) << run.error_message;
        }
    }
    benchmark::ClearRegisteredBenchmarks();
}

} // namespace
