// The case-rate discharge order sent to billing on the benchmark stand-in:
// an order of 10 coded diagnoses, 8 doctors and 6 checked items of the
// billing checklist, through its checks, the question and the validation
// (answered by script) and its one transaction, on hospitals of 2,000 and
// 200,000 admissions. Reports the time per send and the statements each
// gives the database.

#include "BenchHospital.h"

#include "components/clsRequest.h"
#include "discharge/CaseRateTag.h"
#include "discharge/DiagnosisGrid.h"
#include "discharge/frmHBPSCaseRate.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "requests/ActivityTab.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartSettings.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace dischargeSendBench {

using Grid = dischargeOrder::DiagnosisGrid;

/// The order of the hospital's first ward patient as the nurse filled it.
frmHBPSCaseRate &filledOrder(const BenchHospital::Admission &admitted)
{
    PatientInWork patient;
    patient.IdNum = admitted.idNum;
    patient.HospNum = admitted.hospNum;
    patient.LastName = QStringLiteral("BENCH");
    patient.FirstName = QStringLiteral("PATIENT");
    frmHBPSCaseRate &order = ui::form<frmHBPSCaseRate>();
    order.setPatient(patient);

    static const char *const codes[] = {"J18.9", "N20.1", "E11.9", "K35.80", "J18.9",
                                        "N20.1", "E11.9", "K35.80", "J18.9", "N20.1"};
    ui::FlexGrid &diagnoses = *order.mshflxICD;
    order.diagnoses().layOutColumns();
    diagnoses.setRows(11);
    for (int r = 1; r <= 10; ++r) {
        diagnoses.setTextMatrix(r, Grid::kICD, QLatin1String(codes[r - 1]));
        diagnoses.setTextMatrix(r, Grid::kDescription, QStringLiteral("DIAGNOSIS %1").arg(r));
        caseRateTag::setTag(diagnoses, r, r == 1 ? caseRateTag::Tag::First : r == 2 ? caseRateTag::Tag::Second
                                                                                   : caseRateTag::Tag::None);
    }
    const auto doctors = [](ui::FlexGrid &grid, int first, int count) {
        grid.setRows(count + 1);
        for (int i = 0; i < count; ++i) {
            grid.setTextMatrix(i + 1, 0, QStringLiteral("DB%1").arg(first + i, 4, 10, QLatin1Char('0')));
            grid.setTextMatrix(i + 1, 1, QStringLiteral("CONSULTANT%1, BENCH DOCTOR").arg(first + i));
            grid.setTextMatrix(i + 1, 2, QStringLiteral("1,500"));
        }
    };
    doctors(*order.flxCaseRate1Dr, 1, 1);
    doctors(*order.flxCaseRate2Dr, 2, 1);
    doctors(*order.mshflxPF, 3, 6);

    ui::FlexGrid &items = *order.mshFlexCheckList;
    items.setCols(5);
    items.setRows(7);
    for (int r = 1; r <= 6; ++r) {
        items.setTextMatrix(r, 3, QString::number(r));
        items.setTextMatrix(r, 4, QStringLiteral("2"));
    }
    return order;
}

void BM_SendCaseRateOrder(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    modStart::DOrderCaseRate = true;
    modStart::UseICDNurseDischarge = true;
    modStart::ClientName.clear();
    modStart::RequestActivity = std::make_shared<clsRequest>();
    const BenchHospital::Admission &admitted = hospital.stationPatients().front();
    PatientInWork patient;
    patient.IdNum = admitted.idNum;
    // The requests the ward sent for the patient are done: nothing holds the
    // order back.
    connection.execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE IDNum = ?"),
                       {admitted.idNum});
    if (HasPendingRequests(patient)) {
        state.SkipWithError("the patient still has pending requests");
        return;
    }
    quint64 statements = 0;
    bool sent = true;
    for (auto _ : state) {
        state.PauseTiming();
        connection.execute(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {admitted.idNum});
        frmHBPSCaseRate &order = filledOrder(admitted);
        ui::DialogScript script;
        script.answer(ui::vbYes);
        // The nurse signs (the validation's own reads aside).
        script.onModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog &validation) {
            validation.close();
            modStart::ValidatedUserID = QStringLiteral("10457");
        });
        const quint64 before = connection.statementCount();
        state.ResumeTiming();

        order.Command1_Click(1);

        state.PauseTiming();
        statements += connection.statementCount() - before;
        sent = sent && connection
                           .query(QStringLiteral("SELECT 1 FROM STATION..tbNurseDischargeNotice WHERE IDNum = ? AND "
                                                 "RecordStatus = 'F'"),
                                  {admitted.idNum})
                           .recordCount() == 1;
        ui::Forms::unloadAll();
        settleEvents();
        state.ResumeTiming();
    }
    modStart::RequestActivity.reset();
    if (!sent)
        state.SkipWithError("the order was not sent");
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SendCaseRateOrder)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace dischargeSendBench
