// Cost of the T-SQL translation every statement pays on the stand-in: a
// first translation (a text not seen before) and a repeated one (cached).

#include "platform/db/SqlTranslator.h"

#include <benchmark/benchmark.h>

namespace {

const QString kStatement = QStringLiteral(
    "select top 1 isnull(L.Remarks, '') + ' / ' + rtrim(M.LastName) as Remarks, "
    "convert(varchar(10), L.Transdate, 101) as Tdate, datepart(dw, getdate()) as Dow "
    "from STATION..tbNurseLogBook L left join PATIENT_DATA..tbMaster M on M.HospNum = L.HospNum "
    "where L.IDNum = ? and L.RevenueID = ? and isnull(L.RecordStatus, '') = '' order by L.Transdate desc");

void firstTranslation(benchmark::State &state)
{
    qint64 serial = 0;
    for (auto _ : state) {
        // A comment makes each text new to the cache without changing the statement.
        const QString text = kStatement + QStringLiteral(" -- %1").arg(++serial);
        benchmark::DoNotOptimize(db::translateTsql(text));
    }
}
BENCHMARK(firstTranslation);

void cachedTranslation(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(db::translateTsql(kStatement));
}
BENCHMARK(cachedTranslation);

} // namespace

BENCHMARK_MAIN();
