// Cost of a statement on the stand-in database: a form's typical read,
// translated afresh and from the cache, and a 2,000-row list read with a
// date given as text and an isnull(...) = '' filter, as the station's lists
// send them.

#include "platform/db/Connection.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/StandInDatabase.h"

#include <QCoreApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString kTypical = QStringLiteral(
    "SELECT Isnull(RecordStatus,'') As Status, OriginalRoomID As OldRoomID, DestinationRoomID As NewRoomID, TransNum "
    "FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum = ? and Isnull(RecordStatus,'') = '' "
    "and TransDate >= ? order by TransDate desc");

const QString kList = QStringLiteral(
    "select T.IDNum, T.TransDate, isnull(T.UserID, '') + ' / ' + T.OriginalRoomID as Who "
    "from PATIENT_DATA..tbRoom_Transfer_Communication T "
    "where T.TransDate >= ? and isnull(T.RecordStatus, '') = ? order by T.TransDate");

/// A stand-in with 2,000 room transfers: a third confirmed, the rest pending
/// (NULL or blank status), spread over 40 days.
db::Connection &database()
{
    static std::unique_ptr<db::Connection> connection = [] {
        auto made = std::make_unique<db::Connection>();
        made->open(db::ConnectionSettings::sqlite(QStringLiteral(":memory:")));
        db::buildStandInDatabase(*made, false);
        const QDateTime start(QDate(2024, 7, 1), QTime(8, 0));
        db::Transaction transaction(*made);
        for (int i = 0; i < 2000; ++i) {
            const QVariant status = i % 3 == 0 ? QVariant(QStringLiteral("C")) : i % 3 == 1 ? QVariant() : QVariant(QStringLiteral(" "));
            made->execute(QStringLiteral("insert into PATIENT_DATA..tbRoom_Transfer_Communication "
                                         "(IDNum, TransDate, RecordStatus, UserID, OriginalRoomID) values (?, ?, ?, ?, ?)"),
                          {QStringLiteral("%1").arg(i % 200, 7, 10, QLatin1Char('0')), start.addSecs(i * 1700), status,
                           QStringLiteral("N%1").arg(i % 17), QStringLiteral("R%1").arg(i % 40)});
        }
        transaction.commit();
        return made;
    }();
    return *connection;
}

void typicalUncached(benchmark::State &state)
{
    qint64 serial = 0;
    for (auto _ : state) {
        // A comment makes each text new to the cache without changing the statement.
        const QString text = kTypical + QStringLiteral(" -- %1").arg(++serial);
        benchmark::DoNotOptimize(db::translateTsql(text));
    }
}
BENCHMARK(typicalUncached);

void typicalCached(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(db::translateTsql(kTypical));
}
BENCHMARK(typicalCached);

void typicalRun(benchmark::State &state)
{
    db::Connection &connection = database();
    for (auto _ : state)
        benchmark::DoNotOptimize(connection.query(kTypical, {QStringLiteral("0000007"), QStringLiteral("07/15/2024")}));
}
BENCHMARK(typicalRun)->Unit(benchmark::kMicrosecond);

/// The pending transfers (status NULL or blank: 1,333 rows; the same
/// statement answered 667 before the stand-in ignored trailing blanks), and
/// the confirmed ones (status 'C': 667 rows either way).
void listOf2000Rows(benchmark::State &state, const char *status)
{
    db::Connection &connection = database();
    qint64 rows = 0;
    for (auto _ : state) {
        const db::Recordset result = connection.query(kList, {QStringLiteral("07/01/2024"), QString::fromLatin1(status)});
        rows = result.recordCount();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK_CAPTURE(listOf2000Rows, pending, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(listOf2000Rows, confirmed, "C")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt's SQL drivers are plugins, found through the application.
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
