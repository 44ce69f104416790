// The laboratory results of one admission on the 2,000-admission stand-in:
// the laboratory sub-tab's load (the tinted list and the table of days) for
// 200, 400 or 800 result values over 30 days (twice the values must cost at
// most 2.2 times as much), and the tabular report with both historical
// subreports for a patient with 20, 250 or 500 results, rendered to PDF; and the
// same load for a discharged admission in the viewer of past admissions.
// Also the verified results' Print All of 10 or 20 x-rays and of 10 or 20
// laboratory results. Each reports the time and the statements it gives the
// database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "components/LabResultViewer.h"
#include "components/clsResults.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportOutput.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "results/ResultsTab.h"
#include "results/frmAutoPrint.h"
#include "results/frmDischargeViewing.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartReports.h"

#include <QDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

/// Times the laboratory sub-tab's load of `tab` and counts its statements.
void timeLabLoads(benchmark::State &state, db::Connection &connection, ResultsTab &tab)
{
    bench::timeStatements(state, connection, [&] { tab.LoadLabResults(); }, bench::Settle::Events);
    if (tab.mshflexLabTabular->Cols() != 33 || !tab.cmdTabular->isEnabled())
        state.SkipWithError("the table of 30 days was not built");
}

void BM_LabResultsLoad(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    hospital.addLabResults(admission, int(state.range(0)), 30);
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    modStart::ResultsActivity = std::make_shared<clsResults>();
    ResultsTab tab;
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    patient.HospNum = admission.hospNum;
    tab.setPatient(patient);
    timeLabLoads(state, connection, tab);
    bench::tripsAtMost(state, 3);
    modStart::ResultsActivity.reset();
}
BENCHMARK(BM_LabResultsLoad)->ArgName("values")->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

/// The same load in the viewer of a discharged patient's earlier admission:
/// the first of the hospital's discharged stays, its list laid out and
/// tinted as the viewer keeps it, and its table of days.
void BM_PastAdmissionLabList(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission past{QStringLiteral("3000001"), QStringLiteral("90000000")};
    hospital.addLabResults(past, int(state.range(0)), 30);
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    modStart::ResultsActivity = std::make_shared<clsResults>();
    {
        frmDischargeViewing viewer;
        PatientInWork stay;
        stay.IdNum = past.idNum;
        stay.HospNum = past.hospNum;
        viewer.setPatient(stay);
        timeLabLoads(state, connection, *viewer.resultsTab);
        bench::tripsAtMost(state, 3);
    }
    modStart::ResultsActivity.reset();
}
BENCHMARK(BM_PastAdmissionLabList)->ArgName("values")->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_LabTabularReport(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    hospital.addLabResults(admission, int(state.range(0)), 30);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("tabular.pdf"));
    bench::timeStatements(
        state, connection,
        [&] {
            modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\LabResultPrinting-Tabular.rpt"),
                                 {admission.hospNum, QStringLiteral("BENCH, PATIENT"), QStringLiteral("F"),
                                  QStringLiteral("61"), QString(), QString(), QString(), QString(), QStringLiteral("O+")});
            const QVariantList period{admission.hospNum, QStringLiteral("11/01/2026"), QStringLiteral("11/30/2026"), QString()};
            modStart::OpenSubreport(QStringLiteral("Historical1.rpt"), period);
            modStart::OpenSubreport(QStringLiteral("Historical2.rpt"), period);
            report::writePdf(*modStart::Report, pdf);
        },
        bench::Settle::Events);
    // The report's three queries (its own and both subreports') in one trip.
    bench::tripsAtMost(state, 1);
    modStart::Report.reset();
}
BENCHMARK(BM_LabTabularReport)->ArgName("results")->Arg(20)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

/// A result the station is told is verified and waits to be printed: its
/// notice on the station's list of results to print.
void addPrintNotice(db::Connection &connection, BenchHospital &hospital, const BenchHospital::Admission &admission,
                    const QString &refNum, const QDateTime &when)
{
    connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseStationNotice (NoticeType, StationID, "
                                              "IDNum, HospNum, RefNum, NoticeDate) VALUES ('AP', ?, ?, ?, ?, ?)"),
                               {hospital.stationID(), admission.idNum, admission.hospNum, refNum, when}));
}

/// The batch print of a ward's verified x-rays: Print All over 10 or 20
/// results of the station's patients, each staged and printed (to a file),
/// and marked.
void BM_PrintAllVerified(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    const int results = int(state.range(0));
    {
        db::Transaction fill(connection);
        for (int i = 0; i < results; ++i) {
            const BenchHospital::Admission &admission = hospital.stationPatients().at(size_t(i) * 5);
            const QString number = QStringLiteral("XRB%1").arg(i, 4, 10, QLatin1Char('0'));
            connection.execute(db::Sql(
                QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (Requestnum, IDNum, ExamName, TransDate, ResultDate, "
                               "Interpretation, XrayNum, RadCode) VALUES (?, ?, 'CHEST PA', ?, ?, ?, ?, 'R-01')"),
                {number, admission.idNum, QDateTime(QDate(2026, 12, 1), QTime(8, i)),
                 QDateTime(QDate(2026, 12, 1), QTime(10, i)), QStringLiteral("NO ACTIVE LUNG LESION."),
                 QStringLiteral("F-") + number}));
            addPrintNotice(connection, hospital, admission, number, QDateTime(QDate(2026, 12, 1), QTime(11, i)));
        }
        // A laboratory result left unprinted keeps the dialog open.
        const BenchHospital::Admission &lab = hospital.stationPatients().front();
        connection.execute(db::Sql(QStringLiteral("INSERT INTO LABORATORY..TBLABLOGBOOK (RequestNum, IDNum, ChargeSlip) "
                                                  "VALUES ('LBB0001', ?, 'CS-B0001')"),
                                   {lab.idNum}));
        addPrintNotice(connection, hospital, lab, QStringLiteral("LBB0001"), QDateTime(QDate(2026, 12, 1), QTime(12, 0)));
        fill.commit();
    }
    QTemporaryDir dir;
    report::setPrintToFileForTests(dir.filePath(QStringLiteral("printed.pdf")));
    // A dialog of its own for each print, opened and closed outside the
    // timing: its closing is no part of the print.
    std::optional<frmAutoPrint> dialog;
    bench::timeStatements(
        state, connection,
        [&] {
            dialog->cmdXrayPrintAll_Click();
            if (dialog->tabViewResults->isTabEnabled(frmAutoPrint::TabXray))
                state.SkipWithError("x-rays were left unprinted");
        },
        bench::Settle::Events,
        {.before =
             [&] {
                 connection.execute(db::Sql(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET AcknowledgedDate = NULL "
                                                           "WHERE NoticeType = 'AP'")));
                 dialog.emplace();
                 dialog->load();
                 if (dialog->mshflexRadiology[0]->Rows() != results + 1)
                     state.SkipWithError("the x-rays were not all listed");
             },
         .after = [&] { dialog.reset(); }});
    report::setPrintToFileForTests({});
    state.counters["statements per row"] =
        benchmark::Counter(state.counters.at("statements").value / results, benchmark::Counter::kAvgIterations);
    // The details, the staging with the printouts' rows, and the marks with
    // the lists read again: one trip each, whatever the results.
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_PrintAllVerified)->ArgName("results")->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

/// The batch print of a ward's verified laboratory results: Print All over
/// 10 or 20 results of the station's patients, each printed by the
/// laboratory viewer in the run's one print job and marked.
void BM_PrintAllLaboratory(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    const int results = int(state.range(0));
    {
        db::Transaction fill(connection);
        for (int i = 0; i < results; ++i) {
            const BenchHospital::Admission &admission = hospital.stationPatients().at(size_t(i) * 5);
            const QString number = QStringLiteral("LBP%1").arg(i, 4, 10, QLatin1Char('0'));
            connection.execute(db::Sql(QStringLiteral("INSERT INTO LABORATORY..TBLABLOGBOOK (RequestNum, IDNum, ChargeSlip) "
                                                      "VALUES (?, ?, ?)"),
                                       {number, admission.idNum, QStringLiteral("CS-") + number}));
            for (int test = 0; test < 4; ++test)
                connection.execute(db::Sql(
                    QStringLiteral("INSERT INTO LABORATORY..tbLabResults (IDNum, RequestNum, Section, ExamName, TestName, "
                                   "Result, Unit, NormalValues, ResultDate) VALUES (?, ?, 'CHEMISTRY', 'ELECTROLYTES', ?, "
                                   "'4.1', 'mmol/L', '3.5 - 5.5', ?)"),
                    {admission.idNum, number, QStringLiteral("TEST %1").arg(test), QDateTime(QDate(2026, 12, 1), QTime(9, i))}));
            addPrintNotice(connection, hospital, admission, number, QDateTime(QDate(2026, 12, 1), QTime(11, i)));
        }
        // An x-ray left unprinted keeps the dialog open.
        const BenchHospital::Admission &xray = hospital.stationPatients().front();
        connection.execute(db::Sql(QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (Requestnum, IDNum, ExamName, TransDate) "
                                                  "VALUES ('XRL0001', ?, 'CHEST PA', ?)"),
                                   {xray.idNum, QDateTime(QDate(2026, 12, 1), QTime(8, 0))}));
        addPrintNotice(connection, hospital, xray, QStringLiteral("XRL0001"), QDateTime(QDate(2026, 12, 1), QTime(12, 0)));
        fill.commit();
    }
    if (!modStart::LabResultViewerObject)
        modStart::LabResultViewerObject = std::make_shared<LabResultViewer>();
    modStart::LabResultViewerObject->setSqlconnection(&connection);
    ui::DialogScript script;
    QTemporaryDir dir;
    report::setPrintToFileForTests(dir.filePath(QStringLiteral("printed.pdf")));
    std::optional<frmAutoPrint> dialog;
    bench::timeStatements(
        state, connection,
        [&] {
            dialog->cmdAll_Click();
            if (dialog->tabViewResults->isTabEnabled(frmAutoPrint::TabLab))
                state.SkipWithError("laboratory results were left unprinted");
        },
        bench::Settle::Events,
        {.before =
             [&] {
                 connection.execute(db::Sql(QStringLiteral("UPDATE STATION..tbNurseStationNotice SET AcknowledgedDate = NULL "
                                                           "WHERE NoticeType = 'AP'")));
                 dialog.emplace();
                 dialog->load();
                 if (dialog->grdResults->Rows() != results + 1)
                     state.SkipWithError("the laboratory results were not all listed");
             },
         .after = [&] { dialog.reset(); }});
    report::setPrintToFileForTests({});
    modStart::LabResultViewerObject.reset();
    state.counters["statements per row"] =
        benchmark::Counter(state.counters.at("statements").value / results, benchmark::Counter::kAvgIterations);
    // The results read ahead, and the marks with the lists read again.
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_PrintAllLaboratory)->ArgName("results")->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return runFormBenchmarks(argc, argv, "bench_results");
}
