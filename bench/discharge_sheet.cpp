// The discharge-instruction sheet of the bench ward: its list of the patients
// due (50, then twice as many, of the ward's patients with their discharge
// order at billing), and the save of a sheet and its home care plan on a
// hospital of 2,000 and of 200,000 admissions whose discharged patients all
// left with a sheet and a plan; and its template search with 100 and 200
// templates. The counter "statements" is what one list or
// one save sends to the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "discharge/DischargeSheetStore.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmSearchHCP.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QLineEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

void BM_DischargeSheetList(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int due = int(state.range(0));
    {
        db::Transaction transaction(connection);
        for (int i = 0; i < due; ++i) {
            const QString idNum = hospital.stationPatients()[std::size_t(i)].idNum;
            connection.execute(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {idNum});
            connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RecordStatus, NoticeDate) "
                                              "VALUES (?, 'F', '2026-12-12 08:00:00')"),
                               {idNum});
        }
        transaction.commit();
    }
    modStart::StationID = hospital.stationID();
    BenchHospital::ensureApplication();
    ui::DialogScript script;
    auto sheet = std::make_unique<frmDCRInstructionMedicationSheet>();
    bool listed = true;
    bench::timeStatements(
        state, connection,
        [&] {
            sheet->LoadDischargeList();
            listed = listed && sheet->mshFlexDcrList->Rows() == due + 1;
        },
        bench::Settle::No);
    if (!listed)
        state.SkipWithError("the list did not hold the patients due");
    // The list and the server's clock in one trip.
    bench::tripsAtMost(state, 1);
    sheet.reset();
    ui::Forms::unloadAll();
}
BENCHMARK(BM_DischargeSheetList)->ArgName("due")->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_DischargeSheetSave(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeInstructions (IDNum, Instructions, Medications) "
                                      "SELECT IDNum, 'REST', 'PARACETAMOL' FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL"));
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseHomeCarePlan (IDNum, ActivityLevel) "
                                      "SELECT IDNum, 'WALK DAILY' FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL"));
    const BenchHospital::Admission &patient = hospital.stationPatients().front();
    dischargeSheet::SheetTexts texts{QStringLiteral("Rest at home."), QStringLiteral("Paracetamol 500 mg as needed."),
                                     QStringLiteral("DR. SANTOS"), QStringLiteral("1 week")};
    dischargeSheet::HomeCarePlan plan;
    plan.ActivityLevel = QStringLiteral("Walk daily.");
    plan.GuardianName = QStringLiteral("PEDRO");
    plan.DocDate = QDate(2026, 12, 19);
    int round = 0;
    int loadedTransNum = 0;
    // Both saves run as the sheet's own, through a bare owner declaring
    // them as the sheet does.
    BenchHospital::ensureApplication();
    QWidget window;
    ui::WindowWork work(&window);
    const ui::WindowWork::Save sheetSave = work.declareSave(dischargeSheet::kSheetSave);
    const ui::WindowWork::Save planSave =
        work.declareSave(QStringLiteral("STATION..Save_Nurse_HomeCarePlan"), ui::WindowWork::Doubt::Apart);
    bench::timeStatements(
        state, connection,
        [&] {
            dischargeSheet::saveSheet(sheetSave, patient.idNum, texts, QStringLiteral("10457"), true, loadedTransNum);
            dischargeSheet::saveHomeCarePlan(planSave,
                                             {patient.idNum, QStringLiteral("BENCH, PATIENT"), QStringLiteral("40"),
                                              QDate(2026, 12, 12)},
                                             plan, QStringLiteral("10457"));
        },
        bench::Settle::No,
        // The sheet as the nurse changed it, and the number of the stored
        // one as the form read it at its load.
        {.before = [&] {
             texts.Instructions = QStringLiteral("Rest at home, day %1.").arg(++round);
             const auto stored = dischargeSheet::loadStoredSheet(patient.idNum);
             loadedTransNum = stored ? stored->TransNum : 0;
         }});
    const auto stored = dischargeSheet::loadStoredSheet(patient.idNum);
    if (!stored || stored->texts.Instructions != texts.Instructions)
        state.SkipWithError("the sheet was not saved");
    // The sheet's save and the plan's, one trip each.
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_DischargeSheetSave)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(50);

// The home-care-plan template search of the sheet: the station's `rows`
// active templates (and as many inactive ones, which it leaves out) whose
// title starts with the text handed over, listed as the search opens.
void BM_TemplateSearch(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int rows = int(state.range(0));
    {
        db::Transaction transaction(connection);
        for (int i = 0; i < 2 * rows; ++i)
            connection.execute(QStringLiteral("INSERT INTO STATION..tbHCPInterpretation (Description, ActivityLevel, "
                                              "DietInstruction, Treatment, WhatToObserve, Consideration, Status, StationID) "
                                              "VALUES (?, 'AMBULATORY AS TOLERATED', 'LOW SALT, LOW FAT DIET', "
                                              "'CONTINUE HOME MEDICINES AS ORDERED', 'FEVER, BLEEDING, SHORTNESS OF BREATH', "
                                              "'FOLLOW-UP AFTER ONE WEEK', ?, ?)"),
                               {QStringLiteral("CARE PLAN %1").arg(i, 4, 10, QLatin1Char('0')), i % 2 == 0 ? 1 : 0,
                                hospital.stationID()});
        transaction.commit();
    }
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    frmSearchHCP search;
    search.txtSearchStr->setText(QStringLiteral("CARE"));
    bench::timeStatements(state, connection, [&] { search.SearchTemplates(); }, bench::Settle::Events);
    if (search.grdDispWindow->Rows() != rows + 1)
        state.SkipWithError("the active templates were not all listed");
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_TemplateSearch)->ArgName("rows")->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

} // namespace

int main(int argc, char **argv)
{
    return runFormBenchmarks(argc, argv, "bench_discharge_sheet");
}
