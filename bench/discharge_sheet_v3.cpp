// Version 3 of the discharge-instruction sheet on the bench ward: the
// medicine grid of one admission listed (20, then twice as many medicines),
// and the whole save (the sheet, its two follow-up texts and 10 medicines in
// one transaction) on a hospital of 2,000 and of 200,000 admissions whose
// discharged patients all left with a sheet and 5 medicines. The counter
// "statements" is what one list or one save sends to the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "discharge/DischargeSheetV3Store.h"
#include "discharge/frmDCRInstructionMedicationSheetV3.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/modStartSettings.h"

#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

dischargeSheetV3::MedicineRow benchMedicine(int i)
{
    return {QStringLiteral("#14 MEDICINE %1 500 MG TABLET, 1 TAB TWICE A DAY").arg(i), QStringLiteral("ORAL"),
            QStringLiteral("8 AM"), QString(), QStringLiteral("8 PM"), QString(), QString(), QStringLiteral("AFTER MEALS")};
}

void BM_DischargeSheetV3Medicines(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int count = int(state.range(0));
    const BenchHospital::Admission &patient = hospital.stationPatients().front();
    std::vector<dischargeSheetV3::MedicineRow> medicines;
    for (int i = 0; i < count; ++i)
        medicines.push_back(benchMedicine(i));
    {
        db::Transaction transaction(connection);
        dischargeSheetV3::SaveDischargeMedications(patient.idNum, medicines, QStringLiteral("10457"));
        transaction.commit();
    }
    BenchHospital::ensureApplication();
    ui::DialogScript script;
    auto sheet = std::make_unique<frmDCRInstructionMedicationSheetV3>();
    PatientInWork admission;
    admission.IdNum = patient.idNum;
    sheet->setOrderPatient(admission);
    bool listed = true;
    bench::timeStatements(
        state, connection,
        [&] {
            sheet->Form_Load();
            listed = listed && sheet->MSHFlexDCRMEDS->Rows() == count + 1;
        },
        bench::Settle::No);
    if (!listed)
        state.SkipWithError("the grid did not hold the medicines");
    // Everything the opened sheet shows in one trip.
    bench::tripsAtMost(state, 1);
    sheet.reset();
    ui::Forms::unloadAll();
}
BENCHMARK(BM_DischargeSheetV3Medicines)->ArgName("medicines")->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_DischargeSheetV3Save(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeInstructions (IDNum, Instructions, Medications) "
                                      "SELECT IDNum, 'REST', '' FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL"));
    for (int i = 0; i < 5; ++i)
        connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeMedications (IDNum, Drug, Route, TimeA, UserID) "
                                          "SELECT IDNum, 'MEDICINE', 'ORAL', '8 AM', '10457' FROM PATIENT_DATA..tbPatient "
                                          "WHERE DcrDate IS NOT NULL"));
    const BenchHospital::Admission &patient = hospital.stationPatients().front();
    dischargeSheetV3::SheetSave save;
    save.IdNum = patient.idNum;
    save.texts = {QStringLiteral("Rest at home."), QString(), QStringLiteral("ST. CATHERINE CLINIC"), QStringLiteral("1 week")};
    save.changed = true;
    save.ClinicContact = QStringLiteral("(02) 8555 0142");
    save.FollowUpLab = QStringLiteral("CBC after a week");
    for (int i = 0; i < 10; ++i)
        save.medicines.push_back(benchMedicine(i));
    save.userId = QStringLiteral("10457");
    int round = 0;
    // Run as the sheet's own save, through a bare owner declaring it as the
    // sheet does.
    BenchHospital::ensureApplication();
    QWidget window;
    ui::WindowWork work(&window);
    const ui::WindowWork::Save sheetSave = work.declareSave(QStringLiteral("dischargeSheetV3.saveSheet"));
    bench::timeStatements(state, connection, [&] { dischargeSheetV3::saveSheet(sheetSave, save); }, bench::Settle::No,
                          // The sheet as the nurse changed it, and the number of the
                          // stored one as the form read it at its load.
                          {.before = [&] {
                               save.texts.Instructions = QStringLiteral("Rest at home, day %1.").arg(++round);
                               const auto stored = dischargeSheet::loadStoredSheet(patient.idNum);
                               save.loadedTransNum = stored ? stored->TransNum : 0;
                           }});
    const auto stored = dischargeSheet::loadStoredSheet(patient.idNum);
    if (!stored || stored->FollowUpLab != save.FollowUpLab || dischargeSheetV3::loadMedicines(patient.idNum).size() != 10)
        state.SkipWithError("the sheet was not saved");
    // The sheet, its texts and every medicine in one save of one batch.
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_DischargeSheetV3Save)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char **argv)
{
    return runFormBenchmarks(argc, argv, "bench_discharge_sheet_v3");
}
