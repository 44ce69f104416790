// A discharged patient's x-ray printed from the viewer of her past admission:
// the result's details staged under the nurse and the admission (the nurse's
// earlier staging of that admission deleted in the same transaction), then
// the printout laid out. On hospitals of 2,000 and 200,000
// admissions, with one staged printout left behind for every tenth admission
// by other nurses: the staging must not cost more on the bigger hospital.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "results/ResultsTab.h"
#include "startup/modStart.h"

#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

void BM_PastAdmissionXrayPrint(benchmark::State &state)
{
    const int admissions = int(state.range(0));
    BenchHospital hospital(admissions);
    db::Connection &connection = hospital.connection();
    modStart::LoadHospitalSettings();
    // The first admission of the detailed ones was discharged a month ago.
    const QString idNum = QStringLiteral("3000001");
    {
        db::Transaction fill(connection);
        connection.execute(db::Sql(
            QStringLiteral("INSERT INTO RADIOLOGY..tbXRResult (Requestnum, IDNum, ExamName, TransDate, ResultDate, "
                           "Interpretation, XrayNum, RadCode) VALUES ('XRP0001', ?, 'CHEST PA', '2026-11-01 08:00:00', "
                           "'2026-11-01 10:00:00', 'NO ACTIVE LUNG LESION.', 'F-XRP0001', NULL)"),
            {idNum}));
        connection.runNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %1) "
                                            "INSERT INTO \"RADIOLOGY.tbRadioResult\" (UserID, AdmNum, PatientName, ExamName) "
                                            "SELECT 'N' || (i % 50), 'A' || i, 'EARLIER PATIENT', 'CHEST PA' FROM n")
                                 .arg(admissions / 10));
        fill.commit();
    }
    ResultsTab tab;
    // As the viewer of a past admission sets it.
    tab.PrintLockFollowsSetting = false;
    tab.CTRefreshAsksPrintRight = true;
    tab.UltrasoundReadingByCatalogue = false;
    tab.PrintWithoutReaderCode = true;
    tab.HeartReportRules = ResultsTab::HeartRules::PastAdmission;
    tab.hasNurseRight = [](const QString &) { return true; };
    PatientInWork patient;
    patient.IdNum = idNum;
    patient.HospNum = QStringLiteral("90000000");
    patient.LastName = QStringLiteral("HISTORY");
    patient.FirstName = QStringLiteral("PAT");
    patient.Address = QStringLiteral("1 Riverside Avenue, Northfield");
    tab.setPatient(patient);
    tab.mshflexXray->setRows(2);
    const QStringList cells{QStringLiteral("XRP0001"), QStringLiteral("CHEST PA"), QStringLiteral("11/01/2026 8:00:00 AM"),
                            QStringLiteral("11/01/2026 10:00:00 AM"), QStringLiteral("NAKAMURA"), QStringLiteral("HELEN")};
    for (int col = 0; col < cells.size(); ++col)
        tab.mshflexXray->setTextMatrix(1, col + 1, cells[col]);
    tab.mshflexXray->setRow(1);

    // The report's rows are read before a viewer would open; the program
    // shows the viewer, the benchmark does not.
    bench::timeStatements(state, connection, [&] { tab.cmdResultX_Click(2); }, bench::Settle::Events,
                          {.before = [&] { tab.mshflexXray_Click(); }});
    if (connection.query(QStringLiteral("SELECT COUNT(*) AS n FROM RADIOLOGY..tbRadioResult WHERE AdmNum = ?"), {idNum})
            .field(QStringLiteral("n"))
            .toInt() != 1)
        state.SkipWithError("the x-ray was not staged once for the admission");
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_PastAdmissionXrayPrint)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

} // namespace
