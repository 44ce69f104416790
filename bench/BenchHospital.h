#pragma once

// A hospital of benchmark size on the embedded stand-in: the demo hospital's
// code tables and settings, plus 2,000 admissions of which 200 are the
// admitted patients of one station ("BMW", a hundred rooms of two beds),
// each with its history, its billing row, a few requests in the logbook,
// and some settled room transfers behind it. A hospital of more admissions
// (200,000: a big hospital's years) has the others as discharged history,
// each with its logbook rows and five lines on the stock card. The database
// is a file of its own, registered as the shared connection for the
// benchmark's lifetime.

#include "platform/db/Connection.h"
#include "startup/modUserChecks.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class BenchHospital
{
public:
    struct Admission
    {
        QString idNum;
        QString hospNum;
    };

    explicit BenchHospital(int admissions = 2000, int stationPatients = 200);
    ~BenchHospital();

    db::Connection &connection() { return *m_connection; }
    QString stationID() const { return QStringLiteral("BMW"); }
    QString stationName() const { return QStringLiteral("BENCHMARK WARD"); }
    /// The station's admitted patients, in room order.
    const std::vector<Admission> &stationPatients() const { return m_stationPatients; }

    /// `values` laboratory result values of the admission: twenty tests of
    /// four sections, spread over `days` days, each request with its
    /// logbook row.
    void addLabResults(const Admission &admission, int values, int days);
    /// A long stay: 500 charges, 300 sets of vital signs, 200 nurses' notes
    /// and 100 laboratory values for the admission.
    void addLongStay(const Admission &admission);

    /// A Qt application for the forms (offscreen unless a platform is set).
    static void ensureApplication();

private:
    void fill(int admissions, int stationPatients);
    void addHistory(int admissions);

    QTemporaryDir m_dir;
    std::unique_ptr<db::Connection> m_connection;
    db::Connection *m_previousShared = nullptr;
    std::vector<Admission> m_stationPatients;
};

/// Runs what the program's own event loop would run between two actions of
/// the nurse: the events posted meanwhile (repaints, layouts, queued calls)
/// and the objects waiting to be deleted. A benchmark calls it between its
/// iterations, outside the timing, so that no iteration pays for the ones
/// before it. With STATION_BENCH_EVENTS set, the program prints at its end
/// how many events of each type and receiver's class were drained.
void settleEvents();

/// The main of a benchmark program that drives the forms: an offscreen Qt
/// application, a message box no benchmark expected ends the run with its
/// text (named after `program`), then the benchmarks; `beforeExit` runs
/// while the application still does.
int runFormBenchmarks(int argc, char **argv, const char *program, const std::function<void()> &beforeExit = {});

/// While it lives, every signature a step asks is signed by this nurse (with
/// this reason for a cancellation): the dialog's own reads are not what a
/// benchmark times.
inline modUserChecks::Signing signingAs(const QString &code, const QString &reason = {})
{
    return [code, reason](bool cancellation) {
        return std::optional<modUserChecks::Signer>{modUserChecks::Signer{code, {}, cancellation ? reason : QString()}};
    };
}

class Signs
{
public:
    explicit Signs(const QString &code, const QString &reason = {}) { modUserChecks::setSigning(signingAs(code, reason)); }
    ~Signs() { modUserChecks::setSigning({}); }
    Signs(const Signs &) = delete;
    Signs &operator=(const Signs &) = delete;
};
