// The request lists a nurse opens from the patient list and the workspace,
// each read as when its form loads, on the 2,000-admission stand-in: an
// admission's laboratory requests for a reprint (50, 100 or 200), its
// rehabilitation requests (50, 100 or 200) and the station's waiting cath-lab
// schedule requests (50, 100 or 200). Twice the rows must cost at most 2.2
// times as much. Also the save of one cath-lab request, of one
// rehabilitation request and the restaging of a printed laboratory batch of
// five requests, on hospitals of 2,000 and 200,000 admissions. Reports the
// time and the statements each gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "requests/frmCathlabSched.h"
#include "requests/frmPTRequestEntry.h"
#include "requests/frmReprintLabForm.h"
#include "requests/modLabRequestForm.h"
#include "startup/modStart.h"
#include "startup/modStartUser.h"

#include <benchmark/benchmark.h>

#include <QWidget>

namespace {

/// Times `load`; the grid must then hold `rows` rows below its header.
void timeRequestList(benchmark::State &state, db::Connection &connection, const std::function<void()> &load,
                     const ui::FlexGrid &grid, int rows, double tripBound)
{
    // The caller has already filled the tables and set up the form, so only the load itself is
    // timed, and it may run many times on the same form and the same rows.
    bench::timeStatements(state, connection, load, bench::Settle::Events);
    // Checked once, after the last pass, on the grid as that pass left it. The extra row is the
    // header: 50 requests need Rows() to be at least 51. This is a floor, so a grid with more rows
    // than the benchmark wrote also passes.
    if (grid.Rows() < rows + 1)
        state.SkipWithError("the rows were not all listed");
    // The bound comes from the caller because the forms differ: 1 for the reprint and
    // rehabilitation lists, 3 for the cath-lab schedule.
    bench::tripsAtMost(state, tripBound);
}

// Each request is written as two rows, one in the log book and one in the communication file,
// before the reprint form is loaded for that admission.
void BM_LoadLabRequestsToReprint(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    // The global station is set to the same value the log-book rows below are written with, and
    // before the form is constructed.
    modStart::StationID = hospital.stationID();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    const int requests = int(state.range(0));
    {
        // One transaction covers both inserts of every request, and the block ends it before the
        // form exists, so none of the filling falls within the timed loads.
        db::Transaction fill(connection);
        for (int r = 0; r < requests; ++r) {
            // Zero-padded to eight digits, so r = 7 gives LR00000007. The same number goes into
            // both tables and is what pairs a log-book row with its communication-file row.
            const QString number = QStringLiteral("LR%1").arg(r, 8, 10, QLatin1Char('0'));
            connection.execute(db::Sql(
                QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum, HospNum, RevenueID, ItemID, "
                               "RequestDate, StationID, UserID, RecordStatus) VALUES (?, ?, ?, 'LB', 'L001', "
                               "'2026-12-11 09:00:00', ?, '10231', '')"),
                {number, admission.idNum, admission.hospNum, hospital.stationID()}));
            // Integer division puts five successive requests in one print group: r = 0 to 4 are
            // G0, 5 to 9 are G1, and 50 requests make ten groups. The row check still counts
            // requests, not groups.
            connection.execute(db::Sql(
                QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, "
                               "Stat, SpecimenID, SectionID, PrintGroup) VALUES (?, ?, 'LB', 'L001', 'N', 'S01', 'HEM', ?)"),
                {number, admission.idNum, QStringLiteral("G%1").arg(r / 5)}));
        }
        fill.commit();
    }
    frmReprintLabForm form;
    // The admission must be in place before timing starts, since the timed function calls nothing
    // but Form_Load.
    form.SetIDNum = admission.idNum;
    form.PxName = QStringLiteral("BENCH, PATIENT");
    timeRequestList(state, connection, [&] { form.Form_Load(); }, *form.mshflexLabList, requests, 1);
}
BENCHMARK(BM_LoadLabRequestsToReprint)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_LoadRehabilitationRequests(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    modStart::StationID = hospital.stationID();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    const int requests = int(state.range(0));
    {
        db::Transaction fill(connection);
        // The statuses rotate with r % 3, so 50 requests are 17 P, 17 X and 16 C. The row check
        // expects all 50, so a list that left out one of the statuses would fail it.
        const char *const statuses[] = {"P", "X", "C"};
        for (int r = 0; r < requests; ++r)
            connection.execute(db::Sql(
                QStringLiteral("INSERT INTO STATION..tbNursePTRequestLink (IDNum, NurseID, Remarks, RequestDocID, "
                               "RequestDate, Status) VALUES (?, '10231', ?, 'D0101', '2026-12-11 09:00:00', ?)"),
                {admission.idNum, QStringLiteral("GAIT TRAINING %1").arg(r), QLatin1String(statuses[r % 3])}));
        fill.commit();
    }
    frmPTRequestEntry form;
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    patient.HospNum = admission.hospNum;
    // Set once, outside the timed function; each Form_Load then works for this same admission, the
    // one the requests were written for.
    form.setPatient(patient);
    timeRequestList(state, connection, [&] { form.Form_Load(); }, *form.mshflexList, requests, 1);
}
BENCHMARK(BM_LoadRehabilitationRequests)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

/// `requests` waiting cath-lab requests of the station's patients.
void addCathlabRequests(BenchHospital &hospital, int requests)
{
    db::Connection &connection = hospital.connection();
    db::Transaction fill(connection);
    const auto &patients = hospital.stationPatients();
    // The requests are dealt out in turn: with n patients, request n goes to the first one again.
    // The remainder needs at least one station patient.
    for (int r = 0; r < requests; ++r)
        connection.execute(db::Sql(
            QStringLiteral("INSERT INTO SCHEDULE..tbCLSchedule (idNum, ScheduleDate, StartTime, ProcedureName, Remarks, "
                           "RecordStatus, StationID, RequestedBy, RequestDate) VALUES (?, '2026-12-15', '09:00:00', "
                           "'CORONARY ANGIOGRAPHY', 'NPO', 'P', ?, '10231', '2026-12-11 09:00:00')"),
            {patients[size_t(r) % patients.size()].idNum, hospital.stationID()}));
    // Committed before returning, so callers can load or time straight after the call.
    fill.commit();
}

void BM_LoadCathlabRequests(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    modStart::StationID = hospital.stationID();
    const int requests = int(state.range(0));
    addCathlabRequests(hospital, requests);
    frmCathlabSched form;
    // The check reads the pending grid; the requests written above all carry status P and this
    // station.
    timeRequestList(state, connection, [&] { form.Form_Load(); }, *form.grdPending, requests, 3);
}
BENCHMARK(BM_LoadCathlabRequests)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_SaveCathlabRequest(benchmark::State &state)
{
    // The argument here is the number of admissions, not of rows. The 100 waiting requests added
    // below are the same at both sizes, so the two results differ by the size of the hospital.
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    modStart::StationID = hospital.stationID();
    addCathlabRequests(hospital, 100);
    const BenchHospital::Admission admission = hospital.stationPatients().back();
    bench::timeStatements(
        state, connection,
        [&] {
            // The procedure is called directly, without the form. The nine values go by position,
            // so their order matters; the two empty QString() entries hold places and cannot be
            // dropped.
            connection.callProcedure(QStringLiteral("Schedule..SaveCLScheduleRequest"),
                                     {admission.idNum, QStringLiteral("10231"), QDate(2026, 12, 15),
                                      QStringLiteral("09:00:00"), QStringLiteral("PCI"), QString(), QStringLiteral("NPO"),
                                      QStringLiteral("P"), QString()});
        },
        bench::Settle::No);
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_SaveCathlabRequest)->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

// Each pass inserts one more row and none is removed, so the table grows during the run by as many
// rows as there are passes.
void BM_SaveRehabilitationRequest(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().back();
    bench::timeStatements(
        state, connection,
        [&] {
            // A single insert with no db::Transaction opened around it, which fits the bound of
            // one trip. The database supplies the request date itself through GETDATE().
            connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNursePTRequestLink (IDNum, NurseID, Remarks, "
                                                      "RequestDocID, RequestDate, Status) VALUES (?, ?, ?, ?, GETDATE(), 'P')"),
                                       {admission.idNum, QStringLiteral("10231"), QStringLiteral("GAIT TRAINING"),
                                        QStringLiteral("D0101")}));
        },
        bench::Settle::No);
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_SaveRehabilitationRequest)->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

// The batch is written once and every pass restages that same batch, so the work must be
// repeatable on its own result.
void BM_RestageLabBatch(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    modStart::StationID = hospital.stationID();
    const BenchHospital::Admission admission = hospital.stationPatients().back();
    {
        db::Transaction fill(connection);
        for (int r = 0; r < 5; ++r) {
            const QString number = QStringLiteral("LG%1").arg(r, 8, 10, QLatin1Char('0'));
            connection.execute(db::Sql(
                QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum, HospNum, RevenueID, ItemID, "
                               "RequestDate, StationID, UserID, RecordStatus) VALUES (?, ?, ?, 'LB', 'L001', "
                               "'2026-12-11 09:00:00', ?, '10231', '')"),
                {number, admission.idNum, admission.hospNum, hospital.stationID()}));
            // All five requests share the literal group G1, which must match the group and
            // admission handed to RestagePrintGroup below.
            connection.execute(db::Sql(
                QStringLiteral("INSERT INTO STATION..tbNurseCommunicationFile (RequestNum, IDNum, RevenueID, ItemID, "
                               "Stat, SpecimenID, SectionID, PrintGroup) VALUES (?, ?, 'LB', 'L001', 'N', 'S01', 'HEM', 'G1')"),
                {number, admission.idNum}));
        }
        fill.commit();
    }
    // The reprint list's save, sent here for a window of the benchmark's own.
    QWidget window;
    // Holds a pointer to the window, so the window is declared first and, locals being destroyed
    // in reverse order, outlives it.
    ui::WindowWork work{&window};
    // Declared once, before the timing, and reused by every pass through the reference the timed
    // function captures.
    const ui::WindowWork::Save replace = work.declareSave(modLabRequestForm::kReplaceRequestFormLines);
    bench::timeStatements(
        state, connection,
        [&] {
            modLabRequestForm::RestagePrintGroup(replace, admission.idNum, QStringLiteral("G1"), QStringLiteral("10231"));
        },
        bench::Settle::No);
    // The batch's requests read, then its lines staged as one save.
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_RestageLabBatch)->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

} // namespace
