// The discharge-instruction sheet saved through its window as the nurse
// saves it: the patient opened from the ward's list of patients due, the
// instructions and medicines typed, "Save && Print" with its checks, the
// nurse's signature (answered by script), the save, the message, the sheet
// printed (to a file) and the list read again; and the hospital PELNO's
// sheet, whose medicines are saved by their own button, the same way. On
// hospitals of 2,000 and 200,000 admissions whose discharged patients all
// left with a sheet. The New sheet and version 3 are saved the same way, their
// grids holding the patient's stored take-home medicines (and the New one's
// return appointments). Reports the time per save and the statements each gives
// the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "components/clsPatientSearch.h"
#include "discharge/DischargeSheetNewStore.h"
#include "discharge/DischargeSheetStore.h"
#include "discharge/DischargeSheetV3Store.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmDCRInstructionMedicationSheetNew.h"
#include "discharge/frmDCRInstructionMedicationSheetPEL.h"
#include "discharge/frmDCRInstructionMedicationSheetV3.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/RichTextBox.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>

namespace dischargeSheetFormsBench {

/// The ward's first patient has his discharge order at billing; every
/// discharged patient of the hospital left with a sheet.
const BenchHospital::Admission &prepareSheets(BenchHospital &hospital, const QString &client)
{
    db::Connection &connection = hospital.connection();
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeInstructions (IDNum, Instructions, Medications) "
                                      "SELECT IDNum, 'REST', 'PARACETAMOL' FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL"));
    const BenchHospital::Admission &patient = hospital.stationPatients().front();
    connection.execute(QStringLiteral("DELETE FROM STATION..tbNurseDischargeNotice WHERE IDNum = ?"), {patient.idNum});
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeNotice (IDNum, RecordStatus, NoticeDate) "
                                      "VALUES (?, 'F', '2026-12-12 08:00:00')"),
                       {patient.idNum});
    modStart::StationID = hospital.stationID();
    modStart::ClientName = client;
    modStart::LoadHospitalSettings();
    modStart::PatientSearch = std::make_shared<clsPatientSearch>();
    modStart::PatientSearch->InitConnection(connection, QString());
    return patient;
}

/// Times the save that `press` makes on `Sheet`, opened from the ward's list
/// (no discharge order handed over), the patient double-clicked and the
/// texts typed anew each time.
/// `prepare` stores what the sheet's grids show before it opens; `stored`
/// checks what they hold after a save.
template <class Sheet>
void timeSheetSave(benchmark::State &state, const QString &client, const std::function<void(Sheet &)> &press,
                   const std::function<void(db::Connection &, const QString &idNum)> &prepare = {},
                   const std::function<bool(const QString &idNum)> &stored = {})
{
    const Signs signs{QStringLiteral("10457")};
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission &patient = prepareSheets(hospital, client);
    if (prepare)
        prepare(connection, patient.idNum);
    Sheet &sheet = ui::form<Sheet>();
    sheet.setOrderPatient(std::nullopt);
    sheet.resize(1100, 700);
    sheet.show();
    settleEvents();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    std::optional<ui::DialogScript> script;
    int round = 0;
    bool saved = true;
    bench::timeStatements(
        state, connection,
        [&] {
            press(sheet);
            report::writePdf(*modStart::Report, pdf);
        },
        bench::Settle::Events,
        {.before =
             [&] {
                 ++round;
                 QFile::remove(pdf);
                 script.emplace();
                 int row = 1;
                 while (row < sheet.mshFlexDcrList->Rows() && sheet.mshFlexDcrList->TextMatrix(row, 1) != patient.idNum)
                     ++row;
                 sheet.mshFlexDcrList->setRow(row);
                 sheet.mshFlexDcrList_DblClick();
                 sheet.txtDCRInstructions->setPlainText(QStringLiteral("Keep the wound dry, day %1.").arg(round));
                 sheet.txtDCRMedications->setPlainText(QStringLiteral("CEFUROXIME 500 MG TWICE A DAY FOR 7 DAYS"));
                 sheet.txtCheckUp->setText(QStringLiteral("DR. CRUZ"));
                 sheet.txtCheckInOn->setText(QStringLiteral("1 WEEK"));
                 script->answer(ui::vbOK);
                 settleEvents();
             },
         .after =
             [&] {
                 const auto sheetStored = dischargeSheet::loadStoredSheet(patient.idNum);
                 saved = saved && sheetStored
                         && sheetStored->texts.Instructions == QStringLiteral("Keep the wound dry, day %1.").arg(round)
                         && (!stored || stored(patient.idNum)) && QFileInfo(pdf).size() > 0 && script->pending() == 0;
                 script.reset();
             }});
    if (!saved)
        state.SkipWithError("the sheet was not saved and printed");
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modStart::Report.reset();
    modStart::ClientName.clear();
    modStart::PatientSearch.reset();
}

void BM_SaveDischargeSheetForm(benchmark::State &state)
{
    timeSheetSave<frmDCRInstructionMedicationSheet>(state, QString(),
                                                    [](frmDCRInstructionMedicationSheet &sheet) { sheet.lblExit[1]->Click(); });
    // The save, the printout's rows, the list read again with the clock.
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_SaveDischargeSheetForm)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SavePelSheetMedications(benchmark::State &state)
{
    timeSheetSave<frmDCRInstructionMedicationSheetPEL>(
        state, QStringLiteral("PELNO"), [](frmDCRInstructionMedicationSheetPEL &sheet) { sheet.cmdSaveMedication->click(); });
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_SavePelSheetMedications)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The New sheet with the patient's twenty take-home medicines and five
/// return appointments in its grids, as stored; every discharged patient
/// left with a medicine and an appointment.
void BM_SaveDischargeSheetNewForm(benchmark::State &state)
{
    timeSheetSave<frmDCRInstructionMedicationSheetNew>(
        state, QString(), [](frmDCRInstructionMedicationSheetNew &sheet) { sheet.lblExit[1]->Click(); },
        [](db::Connection &connection, const QString &idNum) {
            connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeMedications (IDNum, Drug, Dose, Frequency) "
                                              "SELECT IDNum, 'PARACETAMOL 500 MG TAB', '1 TAB', 'TID' FROM PATIENT_DATA..tbPatient "
                                              "WHERE DcrDate IS NOT NULL"));
            connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeReturnAppointment (Idnum, Doctor, Clinic) "
                                              "SELECT IDNum, 'CRUZ, JUAN', 'OPD 3' FROM PATIENT_DATA..tbPatient "
                                              "WHERE DcrDate IS NOT NULL"));
            db::Transaction fill(connection);
            for (int i = 1; i <= 20; ++i)
                connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeMedications (IDNum, Drug, Dose, Frequency, "
                                                  "Duration, TimeA, Remarks) VALUES (?, ?, '1 TAB', 'TID', '7 DAYS', '8AM', "
                                                  "'AFTER MEALS')"),
                                   {idNum, QStringLiteral("MEDICINE %1 500 MG TAB").arg(i)});
            for (int i = 1; i <= 5; ++i)
                connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeReturnAppointment (Idnum, Doctor, Clinic) "
                                                  "VALUES (?, 'CRUZ, JUAN', ?)"),
                                   {idNum, QStringLiteral("OPD %1").arg(i)});
            fill.commit();
        },
        [](const QString &idNum) {
            return dischargeSheetNew::loadMedications(idNum, dischargeSheetNew::DrugLayout::Default).size() == 20;
        });
    // The save with every line, the printout's rows, the list read again
    // with the clock.
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_SaveDischargeSheetNewForm)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// Version 3 of the sheet with the patient's ten medicines in its grid, as
/// stored; every discharged patient left with five.
void BM_SaveDischargeSheetV3Form(benchmark::State &state)
{
    timeSheetSave<frmDCRInstructionMedicationSheetV3>(
        state, QString(), [](frmDCRInstructionMedicationSheetV3 &sheet) { sheet.lblExit[1]->Click(); },
        [](db::Connection &connection, const QString &idNum) {
            for (int i = 0; i < 5; ++i)
                connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseDischargeMedications (IDNum, Drug, Route, TimeA, "
                                                  "UserID) SELECT IDNum, 'MEDICINE', 'ORAL', '8 AM', '10457' FROM "
                                                  "PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL"));
            std::vector<dischargeSheetV3::MedicineRow> medicines;
            for (int i = 0; i < 10; ++i)
                medicines.push_back({QStringLiteral("#14 MEDICINE %1 500 MG TABLET, 1 TAB TWICE A DAY").arg(i), QStringLiteral("ORAL"),
                                     QStringLiteral("8 AM"), QString(), QStringLiteral("8 PM"), QString(), QString(),
                                     QStringLiteral("AFTER MEALS")});
            db::Transaction fill(connection);
            dischargeSheetV3::SaveDischargeMedications(idNum, medicines, QStringLiteral("10457"));
            fill.commit();
        },
        [](const QString &idNum) { return dischargeSheetV3::loadMedicines(idNum).size() == 10; });
    // The save with every medicine, the printout's rows, the list read
    // again with the clock.
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_SaveDischargeSheetV3Form)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace dischargeSheetFormsBench
