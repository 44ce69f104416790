#pragma once

#include <QtGlobal>

#include <chrono>

namespace db {

/// What a connection has done since it opened, read by the tests and the
/// benchmarks that keep the program's conversation with its database
/// short; the program itself reads none of it.
struct CallCounts
{
    /// Statements run, each a round trip on the server; on the stand-in a
    /// function's own reads count too, as the work they stand for is the
    /// server's.
    quint64 statements = 0;
    /// Round trips to the server, counted as the server backend sends them
    /// whichever engine runs: each statement, procedure call or batch the
    /// program sends is one, and so is each BEGIN, SAVE, COMMIT or ROLLBACK
    /// and each question or switch of the current database; what a
    /// statement does inside the engine (a stand-in procedure's statements,
    /// a function's reads) is part of its trip.
    quint64 roundTrips = 0;
    /// Statement texts prepared (parsed and planned); a text run again is
    /// bound and run from the statement cache.
    quint64 prepared = 0;
    /// Statements held prepared now (bounded).
    int cachedStatements = 0;
    /// Times the connection was opened again after it was lost.
    int reopens = 0;
};

/// Where a connection and its backends count what they do (CallCounts),
/// and the network's latency the benchmarks give the stand-in.
class CallCounters
{
public:
    CallCounters() = default;
    CallCounters(const CallCounters &) = delete;
    CallCounters &operator=(const CallCounters &) = delete;

    /// The counts so far (cachedStatements is the connection's to fill).
    const CallCounts &counts() const { return m_counts; }
    /// A new opening counts its statements, trips and preparations afresh;
    /// the reopens of the connection go on.
    void restart()
    {
        m_counts.statements = 0;
        m_counts.roundTrips = 0;
        m_counts.prepared = 0;
    }

    void countStatement() { ++m_counts.statements; }
    void countPrepared() { ++m_counts.prepared; }
    void countReopen() { ++m_counts.reopens; }

    /// Time added to every round trip (none by default): the benchmarks give
    /// the stand-in a network's latency with it.
    void setRoundTripLatency(std::chrono::microseconds latency) { m_latency = latency; }
    std::chrono::microseconds roundTripLatency() const { return m_latency; }

    /// One call of the program that the server backend sends as `trips`
    /// round trips. Calls made while one runs (a stand-in procedure's
    /// statements, the backend's own) are part of its trip and count nothing.
    class Trip
    {
    public:
        explicit Trip(CallCounters &counters, int trips = 1);
        ~Trip() { --m_counters.m_tripDepth; }
        Trip(const Trip &) = delete;
        Trip &operator=(const Trip &) = delete;

    private:
        CallCounters &m_counters;
    };

private:
    CallCounts m_counts;
    int m_tripDepth = 0; ///< calls of the program's statements in progress
    std::chrono::microseconds m_latency{0};
};

} // namespace db
