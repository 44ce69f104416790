// The New discharge sheet's save: the sheet with its added fields, twenty
// take-home medicines and five return appointments in one transaction, on a
// hospital of 2,000 and of 200,000 admissions whose discharged patients all
// left with a sheet, medicines and appointments; and its medicine grid
// loaded with 100, then twice as many, stored medicines. The counter
// "statements" is what one save or load sends to the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "discharge/DischargeSheetNewStore.h"
#include "discharge/DischargeSheetStore.h"
#include "discharge/frmDCRInstructionMedicationSheetNew.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"

#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

void BM_SaveDischargeSheetNew(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeInstructions (IDNum, Instructions, Diet) "
                                      "SELECT IDNum, 'REST', 'LOW SALT' FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL"));
    for (const char *drug : {"PARACETAMOL 500 MG TAB", "AMOXICILLIN 500 MG CAP"})
        connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeMedications (IDNum, Drug, Dose, Frequency) "
                                          "SELECT IDNum, ?, '1 TAB', 'TID' FROM PATIENT_DATA..tbPatient "
                                          "WHERE DcrDate IS NOT NULL"),
                           {QString::fromLatin1(drug)});
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeReturnAppointment (Idnum, Doctor, Clinic) "
                                      "SELECT IDNum, 'CRUZ, JUAN', 'OPD 3' FROM PATIENT_DATA..tbPatient "
                                      "WHERE DcrDate IS NOT NULL"));
    const BenchHospital::Admission &patient = hospital.stationPatients().front();
    dischargeSheetNew::GridRows medicines;
    for (int i = 1; i <= 20; ++i)
        medicines.push_back({QString::number(i), QStringLiteral("MEDICINE %1 500 MG TAB").arg(i), QStringLiteral("1 TAB"),
                             QStringLiteral("TID"), QStringLiteral("7 DAYS"), QStringLiteral("1"), QString(), QStringLiteral("1"),
                             QStringLiteral("8AM"), QStringLiteral("21"), QStringLiteral("ORAL"), QStringLiteral("AFTER MEALS")});
    dischargeSheetNew::GridRows appointments;
    for (int i = 1; i <= 5; ++i)
        appointments.push_back({QString::number(i), QStringLiteral("CRUZ, JUAN"), QStringLiteral("PULMONOLOGY"),
                                QStringLiteral("OPD %1").arg(i), QStringLiteral("12/19/2026"), QString(), QString(),
                                QStringLiteral("D0101"), QStringLiteral("PUL")});
    dischargeSheetNew::NewSheet sheet;
    sheet.IdNum = patient.idNum;
    sheet.CheckUpTo = QStringLiteral("CRUZ, JUAN");
    sheet.FollowUp = QDate(2026, 12, 19);
    sheet.Diet = QStringLiteral("LOW SALT");
    sheet.DrugAllergy = QStringLiteral("PENICILLIN");
    sheet.Changed = true;
    int round = 0;
    // Run as the sheet's own save, through a bare owner declaring it as the
    // sheet does.
    BenchHospital::ensureApplication();
    QWidget window;
    ui::WindowWork work(&window);
    const ui::WindowWork::Save sheetSave = work.declareSave(QStringLiteral("dischargeSheetNew.saveNewSheet"));
    bench::timeStatements(
        state, connection,
        [&] {
            dischargeSheetNew::saveNewSheet(sheetSave, sheet, QStringLiteral("10457"),
                                            dischargeSheetNew::DrugLayout::Default, medicines, appointments);
        },
        bench::Settle::No,
        // The sheet as the nurse changed it, and the number of the stored one
        // as the form read it at its load.
        {.before = [&] {
             sheet.Instructions = QStringLiteral("Rest at home, day %1.").arg(++round);
             const auto stored = dischargeSheet::loadStoredSheet(patient.idNum);
             sheet.TransNum = stored ? stored->TransNum : 0;
         }});
    const auto stored = dischargeSheet::loadStoredSheet(patient.idNum);
    if (!stored || stored->texts.Instructions != sheet.Instructions
        || dischargeSheetNew::loadMedications(patient.idNum, dischargeSheetNew::DrugLayout::Default).size() != 20)
        state.SkipWithError("the sheet was not saved");
    // The sheet and every line in one save of one batch.
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_SaveDischargeSheetNew)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_LoadDischargeSheetNewMedicines(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const QString idNum = hospital.stationPatients().front().idNum;
    const int medicines = int(state.range(0));
    {
        db::Transaction transaction(connection);
        for (int i = 0; i < medicines; ++i)
            connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeMedications (IDNum, Drug, Dose, Frequency, "
                                              "Duration, TimeA, Remarks) VALUES (?, ?, '1 TAB', 'TID', '7 DAYS', '1', ?)"),
                               {idNum, QStringLiteral("MEDICINE %1 500 MG TAB").arg(i), QStringLiteral("AFTER MEALS %1").arg(i)});
        transaction.commit();
    }
    BenchHospital::ensureApplication();
    ui::DialogScript script;
    auto sheet = std::make_unique<frmDCRInstructionMedicationSheetNew>();
    bool loaded = true;
    bench::timeStatements(
        state, connection,
        [&] {
            sheet->LoadDischargeMedications(idNum);
            loaded = loaded && sheet->grdDrugs->Rows() == medicines + 1;
        },
        bench::Settle::No);
    if (!loaded)
        state.SkipWithError("the grid did not hold the stored medicines");
    bench::tripsAtMost(state, 1);
    sheet.reset();
    ui::Forms::unloadAll();
}
BENCHMARK(BM_LoadDischargeSheetNewMedicines)->ArgName("medicines")->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(0.5));

} // namespace
