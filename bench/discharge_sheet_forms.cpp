// The discharge-instruction sheet saved through its window as the nurse
// saves it: the patient opened from the ward's list of patients due, the
// instructions and medicines typed, "Save && Print" with its checks, the
// nurse's signature (answered by script), the save, the message, the sheet
// printed (to a file) and the list read again; and the hospital PELNO's
// sheet, whose medicines are saved by their own button, the same way. On
// hospitals of 2,000 and 200,000 admissions whose discharged patients all
// left with a sheet. Reports the time per save and the statements each gives
// the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "components/clsPatientSearch.h"
#include "discharge/DischargeSheetStore.h"
#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmDCRInstructionMedicationSheetPEL.h"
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
template <class Sheet>
void timeSheetSave(benchmark::State &state, const QString &client, const std::function<void(Sheet &)> &press)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission &patient = prepareSheets(hospital, client);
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
                 script->onModal(QStringLiteral("frmTransaction_UserValidation"), [](QDialog &validation) {
                     validation.close();
                     modStart::ValidatedUserID = QStringLiteral("10457");
                 });
                 script->answer(ui::vbOK);
                 settleEvents();
             },
         .after =
             [&] {
                 const auto stored = dischargeSheet::loadStoredSheet(patient.idNum);
                 saved = saved && stored
                         && stored->texts.Instructions == QStringLiteral("Keep the wound dry, day %1.").arg(round)
                         && QFileInfo(pdf).size() > 0 && script->pending() == 0;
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
}
BENCHMARK(BM_SaveDischargeSheetForm)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SavePelSheetMedications(benchmark::State &state)
{
    timeSheetSave<frmDCRInstructionMedicationSheetPEL>(
        state, QStringLiteral("PELNO"), [](frmDCRInstructionMedicationSheetPEL &sheet) { sheet.cmdSaveMedication->click(); });
}
BENCHMARK(BM_SavePelSheetMedications)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace dischargeSheetFormsBench
