// The case-rate discharge order's final diagnoses on the 2,000-admission
// stand-in: the grid loaded for an admission with its stored diagnoses (10,
// then 20, each with a case rate, half of them with the nurse's own
// description and one tagged) and three posted operations added below, as at
// every opening of the order. Reports the time and the statements the load
// gives the database, which stay the same however many rows it holds. And
// the final-diagnosis editor's save of twenty coded diagnoses with three
// operations, on hospitals of 2,000 and 200,000 admissions.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "discharge/DiagnosisGrid.h"
#include "discharge/frmEditDiagnosis.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "startup/modStart.h"
#include "startup/modStartSettings.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

void prepareDiagnoses(db::Connection &connection, const QString &idNum, int diagnoses)
{
    db::Transaction fill(connection);
    for (int i = 1; i <= diagnoses; ++i) {
        const QString code = QStringLiteral("B%1.0").arg(i, 2, 10, QLatin1Char('0'));
        const QString package = QStringLiteral("PKB%1").arg(i);
        connection.execute(db::Sql(QStringLiteral("INSERT INTO BUILD_FILE..tbICDDiagMain (Code, Description) VALUES (?, ?)"),
                                   {code, QStringLiteral("BENCH DIAGNOSIS %1").arg(i)}));
        connection.execute(db::Sql(QStringLiteral("INSERT INTO MEDICARE..tbMed_MedicalCaseRates (ICDCode, PackageId, "
                                                  "Description, Status) VALUES (?, ?, ?, '1')"),
                                   {code, package, QStringLiteral("Bench case rate %1").arg(i)}));
        connection.execute(db::Sql(QStringLiteral("INSERT INTO MEDICARE..tbMedPackage (PackageID, Package, Amount, PF) "
                                                  "VALUES (?, ?, ?, ?)"),
                                   {package, QStringLiteral("BENCH PACKAGE %1").arg(i), 10000.0 + i * 100, 3000.0}));
        connection.execute(db::Sql(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM, DIAGNOSISID, "
                                                  "ORDERNUMBER, PRIMARYDIAGNOSIS) VALUES (?, ?, ?, ?)"),
                                   {idNum, code, i, i == 1 ? QStringLiteral("Y") : QStringLiteral("N")}));
        if (i % 2 == 0)
            connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbPxICDRVS (IDNUM, ICD, RVS, ICDDescription, "
                                                      "RVSDescription, CASETYPE) VALUES (?, ?, '', ?, '', ?)"),
                                       {idNum, code, QStringLiteral("SETTLED %1").arg(i),
                                        i == 2 ? QStringLiteral("1") : QString()}));
    }
    for (int p = 1; p <= 3; ++p) {
        const QString rvs = QStringLiteral("9900%1").arg(p);
        const QString item = QStringLiteral("ORB0%1").arg(p);
        connection.execute(db::Sql(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, "
                                                  "SectionID, RVSCode) VALUES (?, ?, 'OR', ?)"),
                                   {item, QStringLiteral("BENCH OPERATION %1").arg(p), rvs}));
        connection.execute(db::Sql(QStringLiteral("INSERT INTO MEDICARE..tbMed_Procedures (RVSCODE, DESCRIPTION, PACKAGEID, "
                                                  "Status) VALUES (?, ?, ?, '1')"),
                                   {rvs, QStringLiteral("BENCH OPERATION %1").arg(p), QStringLiteral("PKB1")}));
        connection.execute(db::Sql(QStringLiteral("INSERT INTO MEDICARE..tbMedRVS (NODE_KEY, UNIT) VALUES (?, 40)"), {rvs}));
        connection.execute(db::Sql(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (RefNum, IDNum, RevenueID, ItemID, "
                                                  "Quantity, Amount, TransDate, UserID) VALUES (?, ?, 'OR', ?, 1, 18000, "
                                                  "'2026-12-09 08:00:00', '10457')"),
                                   {QStringLiteral("ORB000%1").arg(p), idNum, item}));
    }
    fill.commit();
}

void BM_LoadDiagnoses(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission patient = hospital.stationPatients().front();
    const int diagnoses = int(state.range(0));
    prepareDiagnoses(connection, patient.idNum, diagnoses);

    QWidget window;
    auto *grid = new ui::FlexGrid(&window);
    auto *entry = new QLineEdit(&window);
    auto *lblCase1 = new QLabel(&window);
    auto *lblHF = new QLabel(&window);
    auto *lblPF = new QLabel(&window);
    const std::vector<dischargeOrder::PostedOperation> posted = dischargeOrder::postedOperations(
        connection.callProcedure(QStringLiteral("STATION..sp_Get_Patient_CurrentPostedProcedure"), {patient.idNum}));
    bool blnCanceled = false;
    qint32 case1 = 0;
    qint32 case2 = 0;
    dischargeOrder::DiagnosisGrid::Parts parts;
    parts.grid = grid;
    parts.entry = entry;
    parts.lblCase1 = lblCase1;
    parts.postedOperations = &posted;
    parts.lblHF = lblHF;
    parts.lblPF = lblPF;
    dischargeOrder::DiagnosisGrid diagnosisGrid(parts, {&blnCanceled, &case1, &case2});
    diagnosisGrid.setIdNum(patient.idNum);

    bool loaded = true;
    bench::timeStatements(
        state, connection,
        [&] {
            diagnosisGrid.LoadICDDiagnoses();
            diagnosisGrid.AddPostedProcedures();
            diagnosisGrid.ShowCaseRateTotals();
        },
        bench::Settle::Events,
        {.before =
             [&] { diagnosisGrid.layOutColumns(); },
         .after =
             [&] {
                 loaded = loaded && grid->Rows() == qMax(10, diagnoses + 5) &&
                          grid->TextMatrix(diagnoses + 3, 2) == QStringLiteral("99003") && case1 == 3000;
             }});
    if (!loaded)
        state.SkipWithError("the diagnoses were not loaded");
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_LoadDiagnoses)->ArgName("diagnoses")->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_SaveFinalDiagnosis(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admitted = hospital.stationPatients().front();
    const int diagnoses = 20;
    prepareDiagnoses(connection, admitted.idNum, diagnoses);
    modStart::UseICDNurseDischarge = true;
    modStart::DOrderCaseRate = true;
    PatientInWork patient;
    patient.IdNum = admitted.idNum;
    patient.HospNum = admitted.hospNum;
    frmEditDiagnosis editor;
    editor.setPatient(patient);
    editor.Form_Load();

    bench::timeStatements(state, connection, [&] { editor.writeDiagnoses(); }, bench::Settle::Events);
    const db::Recordset stored = connection.query(
        QStringLiteral("SELECT count(*) FROM PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?"), {admitted.idNum});
    if (stored.value(0, 0).toInt() != diagnoses)
        state.SkipWithError("the diagnoses were not stored");
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_SaveFinalDiagnosis)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    return runFormBenchmarks(argc, argv, "bench_discharge");
}
