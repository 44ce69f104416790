// The "Nurses Activity Request" tab reloaded, as after every patient load,
// Refresh, send and cancellation: the cancelled, pending and processed
// requests and the assessments of an admission with 300 or 600 logbook rows,
// on the 2,000-admission stand-in. Reports the time and the statements it
// gives the database, which must not grow with the rows. The same reload with
// the progress bar hidden (bar:0), which then draws nothing, shows what the
// bar's drawing costs of it.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "components/clsRequest.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "requests/ActivityTab.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"

#include <QProgressBar>

#include <benchmark/benchmark.h>

namespace {

void BM_RequestTabReload(benchmark::State &state)
{
    const int logbookRows = int(state.range(0));
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    {
        // A third of the requests each cancelled, waiting and processed.
        db::Transaction fill(connection);
        connection.execute(db::Sql(QStringLiteral("DELETE FROM STATION..tbNurseLogBook WHERE IDNum = ?"), {admission.idNum}));
        const char *const statuses[] = {"R", "", "X"};
        for (int r = 0; r < logbookRows; ++r)
            connection.execute(db::Sql(
                QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum, HospNum, RevenueID, ItemID, "
                               "Description, Quantity, Amount, RequestDate, StationID, UserID, RecordStatus, ProcessBy, "
                               "ProcessDate, RevokeBy, RevokeDate) VALUES (?, ?, ?, ?, 'I001', ?, 1, 350, ?, ?, '10231', ?, "
                               "'LAB0002', ?, '10231', ?)"),
                {QStringLiteral("RT%1").arg(r, 8, 10, QLatin1Char('0')), admission.idNum, admission.hospNum,
                 r % 2 ? QStringLiteral("LB") : QStringLiteral("XR"), QStringLiteral("REQUESTED ITEM %1").arg(r),
                 QStringLiteral("2026-12-%1 %2:00:00").arg(1 + r / 24, 2, 10, QLatin1Char('0')).arg(r % 24, 2, 10, QLatin1Char('0')),
                 hospital.stationID(), QLatin1String(statuses[r % 3]), QStringLiteral("2026-12-11 09:00:00"),
                 QStringLiteral("2026-12-11 09:30:00")}));
        fill.commit();
    }
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    modStart::RequestActivity = std::make_shared<clsRequest>();
    ActivityTab tab;
    tab.resize(1300, 560);
    // The tab reads its lists only while the nurse can see it.
    tab.show();
    if (state.range(1) == 0)
        tab.ProgressBarMeter->hide();
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    patient.HospNum = admission.hospNum;
    tab.setPatient(patient);
    // A reload is of a tab already loaded: the patient's opening loaded it
    // and drew its lists once before the nurse asks again. The process's
    // first fill of these grids (their rows' memory, the text's glyphs drawn
    // the first time) is paid there, as the real program pays it at its
    // first window, and is no reload's.
    tab.Get_CanPenProc();
    settleEvents();
    bench::timeStatements(state, connection, [&] { tab.Get_CanPenProc(); }, bench::Settle::Events);
    for (int kind : {0, 1, 2}) {
        if (tab.mshflexProcessed.value(kind)->Rows() != logbookRows / 3 + 1)
            state.SkipWithError("the requests of each state were not all listed");
    }
    modStart::RequestActivity.reset();
    bench::tripsAtMost(state, 4);
}
BENCHMARK(BM_RequestTabReload)
    ->ArgNames({"rows", "bar"})
    ->Args({300, 1})
    ->Args({600, 1})
    ->Args({300, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(1.0));

} // namespace
