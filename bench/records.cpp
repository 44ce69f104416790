// The nursing record on the 2,000-admission stand-in: the nurses'-notes tab
// chosen for an admission with 150, 300 or 600 notes (the shift lists and the
// past notes, as every time the nurse opens the tab), and the
// administered-medicines form opened for an admission with 40, 80 or 160
// medicine lines and its first line chosen, and the station's doctors' orders
// listed with 150, 300 or 600 unanswered orders among as many answered ones.
// Twice the rows must cost at most
// 2.2 times as much. Reports the time and the statements each gives the
// database.

#include "BenchHospital.h"

#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "records/NotesTab.h"
#include "records/frmAdministeredMeds.h"
#include "records/frmDocOrders.h"
#include "startup/modStart.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

void BM_LoadNurseNotes(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    const int notes = int(state.range(0));
    {
        db::Transaction fill(connection);
        for (int note = 0; note < notes; ++note)
            connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseNotes (IDNum, Transdate, Dayshift, "
                                                      "Notes, UserID) VALUES (?, ?, '7-3', ?, '10231')"),
                                       {admission.idNum,
                                        QStringLiteral("2026-12-%1 %2:00:00").arg(1 + note * 30 / notes, 2, 10, QLatin1Char('0'))
                                            .arg(6 + note % 12, 2, 10, QLatin1Char('0')),
                                        QStringLiteral("Patient resting comfortably; vital signs taken, note %1.").arg(note)}));
        fill.commit();
    }
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    NotesTab tab;
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    patient.HospNum = admission.hospNum;
    tab.setPatient(patient);
    quint64 statements = 0;
    for (auto _ : state) {
        const quint64 before = connection.statementCount();
        tab.LoadShifts();
        tab.LoadNurseNotes();
        statements += connection.statementCount() - before;
        state.PauseTiming();
        settleEvents();
        state.ResumeTiming();
    }
    if (tab.mshflexPrevNotes->Rows() != notes + 1)
        state.SkipWithError("the notes were not all listed");
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadNurseNotes)->ArgName("notes")->Arg(150)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_OpenAdministeredMeds(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    const QStringList items{QStringLiteral("PH-CEFT1G"), QStringLiteral("PH-MORP10"), QStringLiteral("PH-PARA5"),
                            QStringLiteral("PH-OMEP40"), QStringLiteral("PH-PIPT45"), QStringLiteral("PH-PDS2L")};
    const int lines = int(state.range(0));
    {
        // The requests the pharmacy posted, each a medicine line.
        db::Transaction fill(connection);
        for (int line = 0; line < lines; ++line)
            connection.execute(db::Sql(
                QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (RefNum, ItemID, LocationID, IDNum, Quantity, TransDate, "
                               "UserID, SequenceNumber, RequestNum, DosageID) VALUES (?, ?, 'L01', ?, -4, ?, 'PHA0004', ?, ?, 'Q8H')"),
                {QStringLiteral("PHB%1").arg(line, 6, 10, QLatin1Char('0')), items[line % items.size()], admission.idNum,
                 QStringLiteral("2026-12-%1 08:00:00").arg(1 + line * 10 / lines, 2, 10, QLatin1Char('0')), 70000 + line,
                 QStringLiteral("PHB%1").arg(line, 6, 10, QLatin1Char('0'))}));
        fill.commit();
    }
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    frmAdministeredMeds form;
    form.Patient.IdNum = admission.idNum;
    form.Patient.HospNum = admission.hospNum;
    quint64 statements = 0;
    for (auto _ : state) {
        const quint64 before = connection.statementCount();
        form.Form_Load();
        form.mshFlexList->setRow(1);
        form.mshFlexList_Click();
        statements += connection.statementCount() - before;
        state.PauseTiming();
        settleEvents();
        state.ResumeTiming();
    }
    if (form.mshFlexList->Rows() != lines + 1)
        state.SkipWithError("the medicine lines were not all listed");
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenAdministeredMeds)->ArgName("lines")->Arg(40)->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_LoadDoctorOrders(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const std::vector<BenchHospital::Admission> &patients = hospital.stationPatients();
    const int orders = int(state.range(0));
    {
        // As many answered orders as open ones: the list leaves them out.
        db::Transaction fill(connection);
        for (int order = 0; order < 2 * orders; ++order)
            connection.execute(db::Sql(
                QStringLiteral("INSERT INTO DOCTORS..DOC_ORDERS (IDNUM, OrderDate, DoctorID, DocOrder, NurseNote, NurseID) "
                               "VALUES (?, ?, 'D0101', ?, ?, ?)"),
                {patients[std::size_t(order) % patients.size()].idNum,
                 QStringLiteral("2026-12-%1 %2:00:00").arg(1 + order * 10 / (2 * orders), 2, 10, QLatin1Char('0'))
                     .arg(6 + order % 12, 2, 10, QLatin1Char('0')),
                 QStringLiteral("VITAL SIGNS EVERY 4 HOURS, ORDER %1").arg(order),
                 order % 2 ? QVariant(QStringLiteral("CARRIED OUT")) : QVariant(),
                 order % 2 ? QVariant(QStringLiteral("10231")) : QVariant()}));
        fill.commit();
    }
    modStart::StationID = hospital.stationID();
    frmDocOrders form;
    quint64 statements = 0;
    for (auto _ : state) {
        const quint64 before = connection.statementCount();
        form.Form_Load();
        statements += connection.statementCount() - before;
        state.PauseTiming();
        settleEvents();
        state.ResumeTiming();
    }
    if (form.MSHOrderList->Rows() != orders + 1)
        state.SkipWithError("the open orders were not all listed");
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LoadDoctorOrders)->ArgName("orders")->Arg(150)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    return runFormBenchmarks(argc, argv, "bench_records");
}
