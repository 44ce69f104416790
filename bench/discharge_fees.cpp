// The case-rate discharge order's professional fees on the benchmark
// stand-in: the stored fee lists of an admission shown with 10 and 20 doctors
// (twice the doctors must cost at most 2.2 times as much), the lists built
// from an admission with 10 and 20 consultants, and "Reset" (the stored lists
// deleted and logged in one transaction, the other doctors listed anew) on
// hospitals of 2,000 and 200,000 admissions. Reports the time per step and
// the statements each gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "components/clsPatientSearch.h"
#include "discharge/frmHBPSCaseRate.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStart.h"
#include "startup/modStartSettings.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace dischargeFeesBench {

/// The order of the hospital's first ward patient, ready to list its fees.
struct FeeOrder
{
    explicit FeeOrder(BenchHospital &hospital) : admitted(hospital.stationPatients().front())
    {
        modStart::StationID = hospital.stationID();
        modStart::LoadHospitalSettings();
        modStart::DOrderCaseRate = true;
        modStart::ClientName.clear();
        PatientInWork patient;
        patient.IdNum = admitted.idNum;
        patient.HospNum = admitted.hospNum;
        order = &ui::form<frmHBPSCaseRate>();
        order->setPatient(patient);
    }
    ~FeeOrder()
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    /// Clears the other doctors' list as a reset leaves it.
    void emptyLists()
    {
        for (ui::FlexGrid *grid : {order->mshflxPF, order->flxCaseRate1Dr, order->flxCaseRate2Dr}) {
            grid->Clear();
            grid->setRows(2);
        }
    }

    const BenchHospital::Admission &admitted;
    frmHBPSCaseRate *order = nullptr;
};

QString doctorCode(int i)
{
    return QStringLiteral("DB%1").arg(i, 4, 10, QLatin1Char('0'));
}

/// Doctors DB0001 onwards in the doctor table.
void addDoctors(db::Connection &connection, int count)
{
    db::Transaction fill(connection);
    for (int i = 1; i <= count; ++i)
        connection.execute(QStringLiteral("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName, "
                                          "Status) VALUES (?, ?, 'BENCH', 'DOCTOR', 'A')"),
                           {doctorCode(i), QStringLiteral("CONSULTANT%1").arg(i)});
    fill.commit();
}

void storeFeeLists(db::Connection &connection, const QString &idNum, int doctors)
{
    db::Transaction fill(connection);
    for (int i = 1; i <= doctors; ++i)
        connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseProfFees (IDNum, DoctorID, DoctorName, PF, "
                                          "OrderNumber, CaseType, RoleID) VALUES (?, ?, ?, ?, ?, ?, '1')"),
                           {idNum, doctorCode(i), QStringLiteral("CONSULTANT%1, BENCH DOCTOR").arg(i), 1000.0 * i, i,
                            i == 1 ? QStringLiteral("1") : QString()});
    fill.commit();
}

/// Times the fee lists filled again and again from empty lists.
void timeFeeLists(benchmark::State &state, FeeOrder &fees, db::Connection &connection)
{
    bench::timeStatements(state, connection, [&] { fees.order->LoadProfessionalFees(); }, bench::Settle::Events,
                          {.before = [&] { fees.emptyLists(); }});
}

void BM_ShowStoredFeeLists(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int doctors = int(state.range(0));
    addDoctors(connection, doctors);
    FeeOrder fees(hospital);
    storeFeeLists(connection, fees.admitted.idNum, doctors);
    timeFeeLists(state, fees, connection);
    if (fees.order->mshflxPF->Rows() != doctors || fees.order->mshflxPF->TextMatrix(1, 2) != QStringLiteral("2,000"))
        state.SkipWithError("the stored lists were not shown");
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_ShowStoredFeeLists)->ArgName("doctors")->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_ListAdmissionDoctors(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int consultants = int(state.range(0));
    addDoctors(connection, consultants);
    FeeOrder fees(hospital);
    {
        db::Transaction fill(connection);
        for (int i = 1; i <= consultants; ++i)
            connection.execute(QStringLiteral("INSERT INTO STATION..tbPatientAdditionalDoctors (IDNum, DoctorID) VALUES (?, ?)"),
                               {fees.admitted.idNum, doctorCode(i)});
        fill.commit();
    }
    timeFeeLists(state, fees, connection);
    if (fees.order->mshflxPF->TextMatrix(fees.order->mshflxPF->Rows() - 1, 0) != doctorCode(consultants))
        state.SkipWithError("the consultants were not listed");
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_ListAdmissionDoctors)->ArgName("consultants")->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_ResetFeeLists(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    addDoctors(connection, 10);
    FeeOrder fees(hospital);
    ui::DialogScript script;
    bool reset = true;
    bench::timeStatements(state, connection, [&] { fees.order->cmdResetDoctors_Click(); }, bench::Settle::Events,
                          {.before =
                               [&] {
                                   storeFeeLists(connection, fees.admitted.idNum, 10);
                                   script.answer(ui::vbYes).answer(ui::vbOK);
                               },
                           .after =
                               [&] {
                                   reset = reset && connection
                                                        .query(QStringLiteral("SELECT 1 FROM STATION..tbNurseProfFees "
                                                                              "WHERE IDNum = ?"),
                                                               {fees.admitted.idNum})
                                                        .eof();
                               }});
    if (!reset)
        state.SkipWithError("the stored lists were not reset");
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_ResetFeeLists)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace dischargeFeesBench
