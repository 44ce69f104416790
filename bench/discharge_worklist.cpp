// The station's discharge lists on the benchmark stand-in: the worklist of
// the ward's patients ready for discharge read with 50, 100 or 200 patients
// (twice the patients must cost at most 2.2 times as much), its list of
// paid patients waiting for discharge with as many, and one
// discharge written through the discharge core (the admission, the room, the
// final diagnosis, the billing date and the reason records, in one
// transaction) on hospitals of 2,000 and 200,000 admissions. Reports the
// time per step and the statements each gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "components/clsPatientSearch.h"
#include "discharge/DischargeCore.h"
#include "discharge/frmDischargeComm.h"
#include "discharge/frmDischargePaidPx.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/modStart.h"

#include <QCoreApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace dischargeWorklistBench {

struct DischargeComponents
{
    explicit DischargeComponents(BenchHospital &hospital)
    {
        modStart::StationID = hospital.stationID();
        modStart::LoadHospitalSettings();
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(hospital.connection(), QString());
    }
    ~DischargeComponents()
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::PatientSearch.reset();
    }
};

void BM_DischargeWorklist(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int ready = int(state.range(0));
    {
        db::Transaction notices(connection);
        for (int i = 0; i < ready; ++i)
            connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RecordStatus, NoticeDate, "
                                              "OrderedDate) VALUES (?, 'P', '2026-12-12 08:00:00', '2026-12-12 07:30:00')"),
                               {hospital.stationPatients()[std::size_t(i)].idNum});
        notices.commit();
    }
    DischargeComponents components(hospital);
    auto &list = ui::form<frmDischargeComm>();
    list.load();
    bench::timeStatements(state, connection, [&] { list.Form_Load(); }, bench::Settle::Events);
    if (list.mshFlexDcrList->Rows() != ready + 1)
        state.SkipWithError("the ready patients were not all listed");
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_DischargeWorklist)->ArgName("ready")->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

// The paid-patients list of the same window: `paid` patients whose bill is
// paid and who wait to be discharged, as the list opens.
void BM_PaidPatientsList(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int paid = int(state.range(0));
    {
        db::Transaction notices(connection);
        for (int i = 0; i < paid; ++i) {
            const BenchHospital::Admission &admission = hospital.stationPatients()[std::size_t(i)];
            connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseStationNotice (NoticeType, StationID, IDNum, HospNum, "
                                              "NoticeDate) VALUES ('PP', ?, ?, ?, ?)"),
                               {hospital.stationID(), admission.idNum, admission.hospNum,
                                QDateTime(QDate(2026, 12, 12), QTime(7, 0)).addSecs(60 * i)});
        }
        notices.commit();
    }
    DischargeComponents components(hospital);
    auto &list = ui::form<frmDischargePaidPx>();
    list.load();
    bench::timeStatements(state, connection, [&] { list.Form_Load(); }, bench::Settle::Events);
    if (list.mshFlexDcrList->Rows() != paid + 1)
        state.SkipWithError("the paid patients were not all listed");
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_PaidPatientsList)->ArgName("paid")->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_RecordDischarge(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    DischargeComponents components(hospital);
    const BenchHospital::Admission &admitted = hospital.stationPatients().front();
    PatientInWork patient;
    patient.IdNum = admitted.idNum;
    patient.HospNum = admitted.hospNum;
    discharge::DischargeChoice choice;
    choice.date = QDateTime(QDate(2026, 12, 12), QTime(9, 45, 30));
    choice.resultCode = QStringLiteral("2");
    choice.dispositionCode = QStringLiteral("5");
    choice.finalDiagnosis = QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA, RESOLVED");
    choice.reason = QStringLiteral("WANTS TO GO HOME");
    choice.nurse = QStringLiteral("10457");
    choice.closeAccount = true;
    // Sent as a discharging window sends it, through its own declaration.
    QWidget window;
    ui::WindowWork work(&window);
    const ui::WindowWork::Save recording = work.declareSave(discharge::kRecordDischarge);
    bool discharged = true;
    bench::timeStatements(
        state, connection,
        [&] {
            discharged = discharge::recordDischarge(recording, patient, choice) == discharge::DischargeRecorded::Recorded && discharged;
        },
        bench::Settle::Events,
        {.before = [&] {
             connection.execute(
                 QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET DcrDate = NULL, BillingDate = NULL WHERE IDNum = ?"),
                 {admitted.idNum});
             modStart::PatientSearch->ValidateAdmission(admitted.idNum);
             patient.RoomID = modStart::PatientSearch->Admission().Room().RoomID;
         }});
    if (!discharged)
        state.SkipWithError("the discharge was not recorded");
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_RecordDischarge)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace dischargeWorklistBench
