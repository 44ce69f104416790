// Charges by patient problem on the benchmark stand-in: the dialog opened and
// a problem chosen for an admission with 250, 500 or 1,000 posted charges
// (both lists read; twice the charges must cost at most 2.2 times as much),
// one charge marked and copied on those lists, and the save that assigns
// fifty charges to the problem in one transaction on hospitals of 2,000 and
// 200,000 admissions. Reports the time per step and the statements each
// gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "discharge/frmListOfCharges.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"
#include "startup/PatientInWork.h"
#include "startup/modStart.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

namespace {

const QString kProblem = QStringLiteral("BENCH CLAIMABLE PROBLEM");

/// A claimable problem for the admission and `charges` lines on its bill.
void preparePostedCharges(db::Connection &connection, const QString &idNum, int charges)
{
    db::Transaction fill(connection);
    connection.execute(db::Sql(QStringLiteral("INSERT INTO BUILD_FILE..tbPatientProblem (ID, PPCODE, DESCRIPTION, "
                                              "AllowSeparateClaim) VALUES (99, 'PPB1', ?, '1')"),
                               {kProblem}));
    connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbPatientProblem (IDNum, PPCODE, StartDate) "
                                              "VALUES (?, 'PPB1', '2026-12-10 08:00:00')"),
                               {idNum}));
    for (int line = 0; line < charges; ++line)
        connection.execute(db::Sql(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (RefNum, IDNum, RevenueID, ItemID, "
                                                  "Quantity, Amount, TransDate, UserID) "
                                                  "VALUES (?, ?, 'LB', 'L001', 1, 350, '2026-12-10 08:00:00', 'BIL0002')"),
                                   {QStringLiteral("CB%1").arg(line, 7, 10, QLatin1Char('0')), idNum}));
    fill.commit();
}

/// The dialog for the admission, loaded, with the problem chosen.
frmListOfCharges &openCharges(const BenchHospital::Admission &admission)
{
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    patient.HospNum = admission.hospNum;
    auto &form = ui::form<frmListOfCharges>();
    form.setPatient(patient);
    form.load();
    return form;
}

void choose(frmListOfCharges &form)
{
    form.cboPatientProblem->setCurrentIndex(form.cboPatientProblem->findText(kProblem));
    form.cboPatientProblem_Click();
}

struct Station
{
    explicit Station(BenchHospital &hospital)
    {
        modStart::StationID = hospital.stationID();
        modUserChecks::setSigning(signingAs(QStringLiteral("10457")));
    }
    ~Station()
    {
        modUserChecks::setSigning({});
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

void BM_ChooseProblemCharges(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    const int charges = int(state.range(0));
    preparePostedCharges(connection, admission.idNum, charges);
    Station station(hospital);
    frmListOfCharges &form = openCharges(admission);
    bench::timeStatements(state, connection, [&] { choose(form); }, bench::Settle::Events);
    if (form.mshCharges->Rows() != charges + 2)
        state.SkipWithError("the posted charges were not all listed");
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_ChooseProblemCharges)->ArgName("charges")->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_MarkCharge(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    const int charges = int(state.range(0));
    preparePostedCharges(connection, admission.idNum, charges);
    Station station(hospital);
    frmListOfCharges &form = openCharges(admission);
    choose(form);
    int row = 0;
    for (auto _ : state) {
        // Each charge once: the copy grows the lower list by one row.
        row = row % charges + 1;
        form.mshCharges->setRow(row);
        form.mshCharges_DblClick();
        state.PauseTiming();
        if (row == charges) {
            // Every charge is marked and copied: the problem chosen again
            // reads both lists anew, and the nurse lets the unsaved marks go.
            ui::DialogScript leave;
            leave.answer(ui::vbYes);
            choose(form);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MarkCharge)->ArgName("charges")->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond)->Iterations(250);

void BM_SaveProblemCharges(benchmark::State &state)
{
    constexpr int Assigned = 50;
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    preparePostedCharges(connection, admission.idNum, Assigned);
    Station station(hospital);
    bench::StepTally tally(connection);
    int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        connection.execute(QStringLiteral("DELETE FROM STATION..tbNursePatientProblemCharge"));
        frmListOfCharges &form = openCharges(admission);
        choose(form);
        for (int row = 1; row <= Assigned; ++row) {
            form.mshCharges->setRow(row);
            form.mshCharges_DblClick();
        }
        // The nurse signs (the validation's own reads aside) and reads the
        // notice.
        ui::DialogScript script;
        script.answer(ui::vbOK);
        tally.begin();
        state.ResumeTiming();

        form.cmdSave_Click(0);

        state.PauseTiming();
        tally.end();
        written = connection.query(QStringLiteral("SELECT count(*) AS Assigned FROM STATION..tbNursePatientProblemCharge"))
                      .field(QStringLiteral("Assigned"))
                      .toInt();
        settleEvents();
        state.ResumeTiming();
    }
    if (written != Assigned)
        state.SkipWithError("the save did not assign its fifty charges");
    tally.report(state);
    bench::tripsAtMost(state, 5);
}
BENCHMARK(BM_SaveProblemCharges)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return runFormBenchmarks(argc, argv, "bench_problem_charges");
}
