// The case-rate discharge order sent to billing on the benchmark stand-in:
// an order of 10 coded diagnoses, 8 doctors and 6 checked items of the
// billing checklist, through its checks, the question and the validation
// (answered by script) and its one transaction, on hospitals of 2,000 and
// 200,000 admissions. The same order opened as sent (its stored diagnoses,
// fees and notice read into the form), saved before it is sent (checked,
// signed by script, written and closed) and revoked once sent (the question,
// the signature with its reason, the deletes and billing's revoke), on the
// same two hospitals. Reports the time per step and the statements each
// gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "components/clsPatientSearch.h"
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
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <optional>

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
    order.diagnoses().layOutColumns();
    order.mshflxICD->setRows(11);
    for (int r = 1; r <= 10; ++r) {
        dischargeOrder::DiagnosisLine line;
        line.icd = QLatin1String(codes[r - 1]);
        line.description = QStringLiteral("DIAGNOSIS %1").arg(r);
        line.tag = r == 1 ? caseRateTag::Tag::First : r == 2 ? caseRateTag::Tag::Second : caseRateTag::Tag::None;
        order.diagnoses().put(r, line);
    }
    const auto doctors = [&order](ui::FlexGrid &grid, int first, int count) {
        grid.setRows(count + 1);
        for (int i = 0; i < count; ++i)
            order.fees(&grid).put(i + 1, {QStringLiteral("DB%1").arg(first + i, 4, 10, QLatin1Char('0')),
                                          QStringLiteral("CONSULTANT%1, BENCH DOCTOR").arg(first + i),
                                          QStringLiteral("1,500"), {}, {}, {}});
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
    const Signs signs{QStringLiteral("10457")};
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
    bench::StepTally tally(connection);
    bool sent = true;
    for (auto _ : state) {
        state.PauseTiming();
        connection.execute(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {admitted.idNum});
        frmHBPSCaseRate &order = filledOrder(admitted);
        ui::DialogScript script;
        script.answer(ui::vbYes);
        // The nurse signs (the validation's own reads aside).
        tally.begin();
        state.ResumeTiming();

        order.Command1_Click(1);

        state.PauseTiming();
        tally.end();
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
    tally.report(state);
    bench::tripsAtMost(state, 5);
}
BENCHMARK(BM_SendCaseRateOrder)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The setup the order reads on every hospital size: the case-rate order
/// with coded diagnoses, the ward's requests done.
void prepareOrders(BenchHospital &hospital)
{
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    modStart::DOrderCaseRate = true;
    modStart::UseICDNurseDischarge = true;
    modStart::ClientName.clear();
    // The order names the patient through the shared patient search, as
    // when opened from the workspace.
    modStart::PatientSearch = std::make_shared<clsPatientSearch>();
    modStart::PatientSearch->InitConnection(hospital.connection(), QString());
    hospital.connection().execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE IDNum = ?"),
                                  {hospital.stationPatients().front().idNum});
}

/// The order as sent and not yet printed by billing: the notice, 10 coded
/// diagnoses with their ICD/RVS rows and the fees of 8 doctors, stored anew
/// (a revoke deletes them).
void storeSentOrder(db::Connection &connection, const QString &idNum)
{
    static const char *const codes[] = {"J18.9", "N20.1", "E11.9", "K35.80", "J18.9",
                                        "N20.1", "E11.9", "K35.80", "J18.9", "N20.1"};
    db::Transaction transaction(connection);
    for (const char *table : {"STATION..tbNurseDischargeNotice", "STATION..tbNurseProfFees",
                              "PATIENT_DATA..TBPATIENTDIAGNOSIS", "STATION..tbPxICDRVS"})
        connection.execute(QStringLiteral("DELETE FROM %1 WHERE IDNum = ?").arg(QLatin1String(table)), {idNum});
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RecordStatus, FinalDiagnosis) "
                                      "VALUES (?, 'F', 'PNEUMONIA')"),
                       {idNum});
    for (int i = 1; i <= 10; ++i) {
        const QString code = QLatin1String(codes[i - 1]);
        connection.execute(QStringLiteral("INSERT INTO PATIENT_DATA..TBPATIENTDIAGNOSIS (IDNUM, DIAGNOSISID, ORDERNUMBER, "
                                          "PRIMARYDIAGNOSIS) VALUES (?, ?, ?, ?)"),
                           {idNum, code, i, i == 1 ? QStringLiteral("Y") : QStringLiteral("N")});
        connection.execute(QStringLiteral("INSERT INTO STATION..tbPxICDRVS (IDNUM, ICD, ICDDescription, CASETYPE) "
                                          "VALUES (?, ?, ?, ?)"),
                           {idNum, code, QStringLiteral("DIAGNOSIS %1").arg(i),
                            i == 1 ? QStringLiteral("1") : i == 2 ? QStringLiteral("2") : QString()});
    }
    for (int d = 1; d <= 8; ++d)
        connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseProfFees (IDNum, DoctorID, PF, OrderNumber, CaseType) "
                                          "VALUES (?, ?, 1500, ?, ?)"),
                           {idNum, QStringLiteral("DB%1").arg(d, 4, 10, QLatin1Char('0')), d,
                            d == 1 ? QStringLiteral("1") : d == 2 ? QStringLiteral("2") : QString()});
    transaction.commit();
}

QString noticeStatus(db::Connection &connection, const QString &idNum)
{
    const db::Recordset notice = connection.query(
        QStringLiteral("SELECT RecordStatus FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {idNum});
    return notice.eof() ? QString() : notice.text(QStringLiteral("RecordStatus"));
}

/// The nurse opens the sent order: the form built and loaded with what is
/// stored.
void BM_OpenCaseRateOrder(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    prepareOrders(hospital);
    const BenchHospital::Admission &admitted = hospital.stationPatients().front();
    storeSentOrder(connection, admitted.idNum);
    PatientInWork patient;
    patient.IdNum = admitted.idNum;
    patient.HospNum = admitted.hospNum;
    frmHBPSCaseRate *order = nullptr;
    std::optional<ui::DialogScript> script;
    bool opened = true;
    bench::timeStatements(
        state, connection,
        [&] {
            order = &ui::form<frmHBPSCaseRate>();
            order->setPatient(patient);
            order->load();
        },
        bench::Settle::Events,
        {.before = [&] { script.emplace(); },
         .after =
             [&] {
                 script.reset();
                 // The ten stored diagnoses are listed, and a sent order
                 // may be revoked, not sent again.
                 opened = opened && order->mshflxICD->TextMatrix(10, Grid::kICD) == QStringLiteral("N20.1") &&
                          order->cmdRevoke->isEnabled() && !order->Command1[1]->isEnabled();
                 ui::Forms::unloadAll();
             }});
    modStart::PatientSearch.reset();
    if (!opened)
        state.SkipWithError("the order was not opened as sent");
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_OpenCaseRateOrder)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The filled order saved before it is sent: its checks, the signature, the
/// write of fees, diagnoses and notice, the message and the close.
void BM_SaveCaseRateOrder(benchmark::State &state)
{
    const Signs signs{QStringLiteral("10457")};
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    prepareOrders(hospital);
    const BenchHospital::Admission &admitted = hospital.stationPatients().front();
    frmHBPSCaseRate *order = nullptr;
    std::optional<ui::DialogScript> script;
    bool saved = true;
    bench::timeStatements(
        state, connection, [&] { order->Command1_Click(0); }, bench::Settle::Events,
        {.before =
             [&] {
                 connection.execute(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"),
                                    {admitted.idNum});
                 order = &filledOrder(admitted);
                 script.emplace();
                 script->onModal(QStringLiteral("frmCustomMessage"));
             },
         .after =
             [&] {
                 saved = saved && noticeStatus(connection, admitted.idNum) == QStringLiteral("S") &&
                         !ui::isLoaded<frmHBPSCaseRate>();
                 script.reset();
                 ui::Forms::unloadAll();
             }});
    modStart::PatientSearch.reset();
    if (!saved)
        state.SkipWithError("the order was not saved");
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_SaveCaseRateOrder)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The sent order revoked from the opened form: the question, the signature
/// with its reason, the order's data deleted and billing's revoke, the
/// message and the close.
void BM_RevokeCaseRateOrder(benchmark::State &state)
{
    const Signs signs{QStringLiteral("10457"), QStringLiteral("WRONG DISCHARGE DATE")};
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    prepareOrders(hospital);
    const BenchHospital::Admission &admitted = hospital.stationPatients().front();
    PatientInWork patient;
    patient.IdNum = admitted.idNum;
    patient.HospNum = admitted.hospNum;
    frmHBPSCaseRate *order = nullptr;
    std::optional<ui::DialogScript> script;
    bool revoked = true;
    bench::timeStatements(
        state, connection, [&] { order->cmdRevoke_Click(); }, bench::Settle::Events,
        {.before =
             [&] {
                 storeSentOrder(connection, admitted.idNum);
                 order = &ui::form<frmHBPSCaseRate>();
                 order->setPatient(patient);
                 order->load();
                 settleEvents();
                 script.emplace();
                 script->answer(ui::vbYes);
                 script->answer(ui::vbOK);
             },
         .after =
             [&] {
                 const int fees = connection
                                         .query(QStringLiteral("SELECT 1 FROM STATION..tbNurseProfFees "
                                                               "WHERE IDNum = ?"),
                                                {admitted.idNum})
                                         .recordCount();
                 revoked = revoked && noticeStatus(connection, admitted.idNum) == QStringLiteral("R") && fees == 0 &&
                           !ui::isLoaded<frmHBPSCaseRate>();
                 script.reset();
                 ui::Forms::unloadAll();
             }});
    modStart::PatientSearch.reset();
    if (!revoked)
        state.SkipWithError("the order was not revoked");
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_RevokeCaseRateOrder)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace dischargeSendBench
