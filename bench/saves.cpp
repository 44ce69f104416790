// Saves of several program instances into one stand-in file at the same
// moment: each save reads, takes the next number of a counter and writes its
// row, in one transaction. Reports the time of the whole run and what went
// wrong: failed saves ("database is locked"), numbers given twice, numbers
// lost. The instances are this executable again, run with
//   STATION_BENCH_SAVES_FILE=<file> bench_db --benchmark_filter=^saveStation/

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Plays two roles in one executable, chosen by the environment variable named here: unset, the
// process prepares the database, starts the savers and counts the outcome; set, it is one of the
// savers. The two sides meet through the savers' standard output and a start file beside the
// database. A saver prints "ready" once connected, waits for the start file, saves, then prints
// its error count. The rows are compared with the counter only after the savers have exited.
const char *const kFileVariable = "STATION_BENCH_SAVES_FILE";
const char *const kCountVariable = "STATION_BENCH_SAVES_COUNT";

// QCoreApplication keeps references to argc and argv, so both are static and last as long as the
// application. An existing instance is kept, as Qt allows only one.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "bench_db";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        static QCoreApplication application(argc, argv);
}

// The count is read and dropped: it only makes the transaction read before it writes. A DbError
// from any step skips the commit and reaches the caller.
void save(db::Connection &connection, qint64 station)
{
    db::Transaction transaction(connection);
    connection.query(QStringLiteral("select count(*) from STATION..tbSave where Station = ?"), {station});
    const qint64 number = connection.nextCounterValue(QStringLiteral("STATION..tbSaveCounter"), QStringLiteral("LastNo"),
                                                      db::Sql(QStringLiteral("Kind = ?"), {QStringLiteral("SAVE")}));
    connection.execute(QStringLiteral("insert into STATION..tbSave (No, Station) values (?, ?)"), {number, station});
    transaction.commit();
}

/// One instance: ready, wait for the start file, save, report the errors.
void saveStation(benchmark::State &state)
{
    ensureApplication();
    const QString file = qEnvironmentVariable(kFileVariable);
    const int count = qEnvironmentVariableIntValue(kCountVariable);
    db::Connection connection;
    connection.open(db::ConnectionSettings::sqlite(file));
    // Standard output is a pipe here and is buffered, so without the flush this line could stay
    // unsent while both sides wait for each other.
    std::printf("ready\n");
    std::fflush(stdout);
    while (!QFile::exists(file + QStringLiteral(".go")))
        QThread::msleep(1);
    int errors = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            // Caught per save, so a failed one is counted and the remaining saves still run.
            try {
                save(connection, QCoreApplication::applicationPid());
            } catch (const db::DbError &error) {
                ++errors;
                std::fprintf(stderr, "error: %s\n", qPrintable(error.description()));
            }
        }
    }
    std::printf("errors=%d\n", errors);
    std::fflush(stdout);
}

void concurrentSaves(benchmark::State &state)
{
    ensureApplication();
    const int stations = int(state.range(0));
    const int saves = int(state.range(1));
    qint64 errors = 0;
    qint64 duplicates = 0;
    qint64 lost = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("station.sqlite"));
        // Declared after the directory, so the connection is closed before the directory is
        // removed.
        db::Connection connection;
        connection.open(db::ConnectionSettings::sqlite(file));
        connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbSaveCounter\" (Kind TEXT COLLATE NOCASE, LastNo INTEGER)"));
        connection.execute(QStringLiteral("CREATE TABLE \"STATION.tbSave\" (No INTEGER, Station INTEGER)"));
        // Starting at 0 lets LastNo stand for how many numbers were given out, which the lost
        // figure relies on.
        connection.execute(QStringLiteral("insert into STATION..tbSaveCounter (Kind, LastNo) values ('SAVE', 0)"));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kFileVariable), file);
        environment.insert(QString::fromLatin1(kCountVariable), QString::number(saves));
        struct Instance
        {
            std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
            QByteArray output;
        };
        std::vector<Instance> instances(static_cast<std::size_t>(stations));
        for (Instance &instance : instances) {
            instance.process->setProcessEnvironment(environment);
            // Error texts go straight to this process's stderr and stay out of the output searched
            // for "ready" and "errors=".
            instance.process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            instance.process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--benchmark_filter=^saveStation/")});
            instance.process->waitForStarted();
        }
        for (Instance &instance : instances) {
            // Waiting for the savers first keeps their start and connecting out of the timed part.
            // The loop also ends when a saver exits or stays silent for 30 seconds.
            while (!instance.output.contains("ready\n") && instance.process->waitForReadyRead(30000))
                instance.output += instance.process->readAllStandardOutput();
        }
        QElapsedTimer timer;
        timer.start();
        QFile go(file + QStringLiteral(".go"));
        go.open(QIODevice::WriteOnly);
        go.close();
        static const QRegularExpression reported(QStringLiteral("errors=(\\d+)"));
        for (Instance &instance : instances) {
            instance.process->waitForFinished(-1);
            instance.output += instance.process->readAllStandardOutput();
            const QRegularExpressionMatch match = reported.match(QString::fromUtf8(instance.output));
            // An instance that did not report failed all of its saves.
            errors += match.hasMatch() && instance.process->exitCode() == 0 ? match.captured(1).toLongLong() : saves;
        }
        // In seconds, from the start file to the last saver's exit; the checks below are not
        // timed.
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);

        const db::Recordset rows = connection.query(
            QStringLiteral("select count(*) as Saves, count(distinct No) as Numbers, "
                           "(select LastNo from STATION..tbSaveCounter) as LastNo from STATION..tbSave"));
        const qint64 written = rows.field("Saves").toLongLong();
        const qint64 numbers = rows.field("Numbers").toLongLong();
        // For example, 2,000 rows carrying 1,998 different numbers add 2 duplicates.
        duplicates += written - numbers;
        // Numbers the counter gave out that no saved row carries.
        lost += rows.field("LastNo").toLongLong() - numbers;
    }
    state.counters["errors"] = double(errors);
    state.counters["duplicates"] = double(duplicates);
    state.counters["lost"] = double(lost);
    // Attempted saves, failed ones included, over the manual time: 4 × 500 in 4 seconds gives 500.
    state.counters["saves_per_s"] =
        benchmark::Counter(double(stations) * saves * double(state.iterations()), benchmark::Counter::kIsRate);
}

// Runs during static initialisation, before main. A saver registers only saveStation, so it cannot
// start savers in turn. Iterations(1) appends "/iterations:1" to the name, which supplies the
// slash the filter asks for.
[[maybe_unused]] const bool registered = [] {
    if (qEnvironmentVariableIsSet(kFileVariable))
        benchmark::RegisterBenchmark("saveStation", saveStation)->Iterations(1);
    else
        benchmark::RegisterBenchmark("concurrentSaves", concurrentSaves)
            ->Args({4, 500})
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
