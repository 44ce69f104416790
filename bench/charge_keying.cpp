// Lines keyed as the nurse keys them, and the saves and slips behind them,
// on the benchmark stand-in. One medicine line typed into the cash
// assessment, the clinical assessment and the receivable update: its code
// and Enter, its quantity and Enter, through the item's look-up, checks and
// pricing (the department typed before, untimed). The cash and the clinical
// assessment saved through their forms: ten lines keyed (untimed), then
// Save with its checks, question, signature (the test stub), the write
// under one number, the slip staged and printed to a file, and the list read
// again; on hospitals of 2,000 and 200,000 admissions whose discharged
// patients all left assessments behind. And on the receivable update of a
// discharged stay, a posted slip reprinted (to a file) and a posted line
// cancelled (the question, the signatures, the reversal and the list read
// again) on the same two hospitals; and its list of posted charges read with
// 150 and 300 lines (twice the lines must cost at most 2.2 times as much).
// Reports the time per step and the statements each gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "charges/frmAssessmentClinical.h"
#include "charges/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "charges/frmRecievable.h"
#include "charges/PostedChargeList.h"
#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartReports.h"
#include "startup/modUserChecks.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>

namespace chargeKeyingBench {

const QString kNurse = QStringLiteral("10457");
/// The charge nurse, who holds the right to cancel charges.
const QString kChargeNurse = QStringLiteral("10019");
constexpr int kMedicines = 20;

QString medicineCode(int i)
{
    return QString::number(7001 + i);
}

/// Twenty medicines of numeric codes, in stock at the pharmacy (L01) at 50
/// each; the ward charges from the pharmacy, central supply, nursing
/// services and oxygen.
void prepareMedicines(BenchHospital &hospital)
{
    db::Connection &connection = hospital.connection();
    db::Transaction fill(connection);
    for (const char *department : {"NS", "PH", "CS", "OX"})
        connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseChargingCodes (StationID, RevenueID, SortOrder) "
                                          "VALUES (?, ?, 1)"),
                           {hospital.stationID(), QLatin1String(department)});
    for (int i = 0; i < kMedicines; ++i) {
        connection.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, Description, Status, ItemClassCode, PNF, "
                                          "Unrestricted) VALUES (?, ?, 'A', '20', 1, 1)"),
                           {medicineCode(i), QStringLiteral("BENCH MEDICINE %1 500 MG TABLET").arg(i + 1)});
        connection.execute(QStringLiteral("INSERT INTO INVENTORY..tbinvent (LocationID, ItemID, SellingPrice, AverageCost) "
                                          "VALUES ('L01', ?, 50.0, 30.0)"),
                           {medicineCode(i)});
        connection.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (RefNum, ItemID, LocationID, Quantity, TransDate) "
                                          "VALUES ('RR-BENCH', ?, 'L01', 100000, '2026-12-01 08:00:00')"),
                           {medicineCode(i)});
    }
    fill.commit();
}

/// The components the charging windows take from the start-up, the
/// signature answered by the test stub, and the windows unloaded at the end.
struct ChargingStation
{
    explicit ChargingStation(BenchHospital &hospital)
    {
        db::Connection &connection = hospital.connection();
        modStart::StationID = hospital.stationID();
        modStart::ClientName.clear();
        modStart::LoadHospitalSettings();
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(connection, QString());
        modStart::Drug = std::make_shared<clsDrug>();
        modStart::Drug->InitConnect(connection);
        modStart::DrugListCSR = std::make_shared<clsListDrugs>();
        modStart::DrugListCSR->InitConnection(connection);
        modStart::DrugListCSR->setDrugsOrCSR(false);
        modStart::CodeSearch = std::make_shared<clsCodeSearch>();
        modStart::CodeSearch->setConnection(&connection);
        modUserChecks::setSigning(signingAs(kNurse));
    }
    ~ChargingStation()
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modUserChecks::setSigning({});
        modStart::PatientSearch.reset();
        modStart::Drug.reset();
        modStart::DrugListCSR.reset();
        modStart::CodeSearch.reset();
    }
};

/// Types `text` into the entry box over what it holds and presses Enter.
void type(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

/// The assessment window of the station's first patient, shown as the
/// workspace shows it, with the ward's departments listed.
template <class Form>
Form &openAssessment(const BenchHospital::Admission &admission)
{
    modStart::PatientSearch->ValidateAdmission(admission.idNum);
    Form &form = ui::form<Form>();
    for (const char *code : {"NS", "PH", "CS", "OX"})
        form.lvwDepartments->addItem(QLatin1String(code), {QStringLiteral("DEPARTMENT ") + QLatin1String(code)});
    form.setPatient(frmCharge::patientFrom(*modStart::PatientSearch));
    form.resize(1300, 740);
    form.show();
    settleEvents();
    return form;
}

/// One medicine line keyed into an assessment: its code and Enter, 2 and
/// Enter, after "PH" and Enter (untimed).
template <class Form>
void timeAssessmentLine(benchmark::State &state)
{
    BenchHospital hospital;
    prepareMedicines(hospital);
    ChargingStation station(hospital);
    Form &form = openAssessment<Form>(hospital.stationPatients().front());
    ui::DialogScript script;
    bool priced = true;
    bench::timeStatements(
        state, hospital.connection(),
        [&] {
            type(form.txtEntry, medicineCode(0));
            type(form.txtEntry, QStringLiteral("2"));
        },
        bench::Settle::Events,
        {.before =
             [&] {
                 form.InitEntryGrid();
                 type(form.txtEntry, QStringLiteral("PH"));
             },
         .after =
             [&] {
                 priced = priced && form.mshflexEntry->TextMatrix(1, AssessmentForm::colItem) == medicineCode(0)
                          && form.mshflexEntry->TextMatrix(1, AssessmentForm::colAmount) == QStringLiteral("100");
             }});
    if (!priced || !script.shown().isEmpty())
        state.SkipWithError("the line was not keyed and priced");
}

void BM_CashAssessmentKeyLine(benchmark::State &state)
{
    timeAssessmentLine<frmCashAssessment>(state);
    bench::tripsAtMost(state, 5);
}
BENCHMARK(BM_CashAssessmentKeyLine)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_ClinicalAssessmentKeyLine(benchmark::State &state)
{
    timeAssessmentLine<frmAssessmentClinical>(state);
    bench::tripsAtMost(state, 4);
}
BENCHMARK(BM_ClinicalAssessmentKeyLine)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

/// Ten medicine lines keyed, then Save through the form: on a hospital whose
/// discharged patients all left an assessment line behind. The earlier
/// saves' lines of the patient are deleted between iterations, so each save
/// lists as many.
template <class Form>
void timeAssessmentSave(benchmark::State &state, bool cash)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    prepareMedicines(hospital);
    connection.execute(QStringLiteral("INSERT INTO BILLING..tbCashAssessment (RefNum, IDNum, RevenueID, ItemID, Quantity, Amount, "
                                      "TransDate, UserID, Description) SELECT 'NS' || IDNum, IDNum, 'NS', 'NS-NEB', 1, 180, "
                                      "AdmDate, '10231', 'NEBULIZATION' FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL"));
    connection.execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsPrintChargeSlip = 1"));
    ChargingStation station(hospital);
    const BenchHospital::Admission &admission = hospital.stationPatients().front();
    Form &form = openAssessment<Form>(admission);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("slip.pdf"));
    std::optional<ui::DialogScript> script;
    bool saved = true;
    bench::timeStatements(
        state, connection,
        [&] {
            form.Command1[0]->click();
            report::writePdf(*modStart::Report, pdf);
        },
        bench::Settle::Events,
        {.before =
             [&] {
                 connection.execute(QStringLiteral("DELETE FROM BILLING..tbCashAssessment WHERE IDNum = ?"), {admission.idNum});
                 QFile::remove(pdf);
                 script.emplace();
                 form.InitEntryGrid();
                 for (int line = 0; line < 10; ++line) {
                     type(form.txtEntry, QStringLiteral("PH"));
                     type(form.txtEntry, medicineCode(line));
                     type(form.txtEntry, QStringLiteral("1"));
                 }
                 if (cash)
                     script->answer(ui::vbYes);
                 settleEvents();
             },
         .after =
             [&] {
                 const int lines = connection.query(QStringLiteral("SELECT COUNT(*) FROM BILLING..tbCashAssessment "
                                                                   "WHERE IDNum = ? AND UserID = ?"),
                                                    {admission.idNum, kNurse})
                                       .value(0, 0)
                                       .toInt();
                 saved = saved && lines == 10 && form.mshflexEntry->Rows() == 2 && form.mshflexList->Rows() == 11
                         && QFileInfo(pdf).size() > 0 && script->pending() == 0 && script->messages().size() == (cash ? 1 : 0);
                 script.reset();
             }});
    if (!saved)
        state.SkipWithError("the assessment was not saved, listed and printed");
}

void BM_SaveCashAssessmentForm(benchmark::State &state)
{
    timeAssessmentSave<frmCashAssessment>(state, true);
    bench::tripsAtMost(state, 7);
}
BENCHMARK(BM_SaveCashAssessmentForm)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveClinicalAssessmentForm(benchmark::State &state)
{
    timeAssessmentSave<frmAssessmentClinical>(state, false);
    bench::tripsAtMost(state, 7);
}
BENCHMARK(BM_SaveClinicalAssessmentForm)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The receivable update of the station's first patient, discharged and
/// open for late charges, shown as the late-charge search opens it.
frmRecievable &openReceivable(BenchHospital &hospital)
{
    const BenchHospital::Admission &stay = hospital.stationPatients().front();
    hospital.connection().execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 1, DcrDate = "
                                                 "'2026-12-11 10:00:00' WHERE IDNum = ?"),
                                  {stay.idNum});
    charges::ReceivableIDNum = stay.idNum;
    charges::ReceivableHospNum = stay.hospNum;
    frmRecievable &form = ui::form<frmRecievable>();
    form.resize(1300, 740);
    form.show();
    settleEvents();
    return form;
}

void closeReceivable()
{
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    charges::ReceivableIDNum.clear();
    charges::ReceivableHospNum.clear();
}

void BM_ReceivableKeyLine(benchmark::State &state)
{
    BenchHospital hospital;
    prepareMedicines(hospital);
    ChargingStation station(hospital);
    frmRecievable &form = openReceivable(hospital);
    ui::DialogScript script;
    bool priced = true;
    bench::timeStatements(
        state, hospital.connection(),
        [&] {
            type(form.txtEntry, medicineCode(0));
            type(form.txtEntry, QStringLiteral("2"));
        },
        bench::Settle::Events,
        {.before =
             [&] {
                 form.Form_Load();
                 type(form.txtEntry, QStringLiteral("PH"));
             },
         .after =
             [&] {
                 priced = priced && form.mshflexEntry->TextMatrix(1, frmRecievable::colItem) == medicineCode(0)
                          && form.mshflexEntry->TextMatrix(1, frmRecievable::colAmount) == QStringLiteral("100");
             }});
    if (!priced || !script.shown().isEmpty())
        state.SkipWithError("the line was not keyed and priced");
    closeReceivable();
    bench::tripsAtMost(state, 5);
}
BENCHMARK(BM_ReceivableKeyLine)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

/// Twenty late charges of the stay under one slip, posted through the form
/// (untimed) before the benchmark, and the discharged patients' charges of
/// the bigger hospital.
frmRecievable &postedReceivable(BenchHospital &hospital)
{
    db::Connection &connection = hospital.connection();
    prepareMedicines(hospital);
    connection.execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (RefNum, IDNum, RevenueID, ItemID, Quantity, Amount, "
                                      "TransDate, UserID) SELECT 'C' || IDNum, IDNum, 'NS', 'NS-NEB', 1, 180, AdmDate, '10231' "
                                      "FROM PATIENT_DATA..tbPatient WHERE DcrDate IS NOT NULL"));
    connection.execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsPrintChargeSlip = 1"));
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseChargeSlipTerminal (StationID, ChargeSlip) VALUES (?, 1)"),
                       {hospital.stationID()});
    modStart::LoadHospitalSettings();
    frmRecievable &form = openReceivable(hospital);
    for (int line = 0; line < kMedicines; ++line) {
        type(form.txtEntry, QStringLiteral("PH"));
        type(form.txtEntry, medicineCode(line));
        type(form.txtEntry, QStringLiteral("1"));
    }
    {
        // Posted as her Save click posts them: the click reads the list
        // again once its save is kept.
        const ui::ClickUnderWay click(&form);
        form.PostEntryRows({kChargeNurse, {}, {}});
    }
    modStart::Report.reset();
    settleEvents();
    return form;
}

/// Reprint: a posted line clicked, "Reprint", blank paper: the slip staged
/// again and printed (to a file) as the reprinted copy.
void BM_ReceivableReprint(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    ChargingStation station(hospital);
    frmRecievable &form = postedReceivable(hospital);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("reprint.pdf"));
    std::optional<ui::DialogScript> script;
    bool printed = form.mshflexList->Rows() == kMedicines + 1;
    bench::timeStatements(
        state, hospital.connection(),
        [&] {
            form.cmdOption[0]->click();
            report::writePdf(*modStart::Report, pdf);
        },
        bench::Settle::Events,
        {.before =
             [&] {
                 QFile::remove(pdf);
                 script.emplace();
                 if (!modStart::NurseNoPreprinted)
                     script->answer(ui::vbNo);
                 form.mshflexList->setRow(1);
                 form.mshflexList_Click();
             },
         .after =
             [&] {
                 printed = printed && QFileInfo(pdf).size() > 0 && script->pending() == 0;
                 script.reset();
             }});
    if (!printed)
        state.SkipWithError("the slip was not reprinted");
    modStart::Report.reset();
    closeReceivable();
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_ReceivableReprint)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// Revoke: one posted line cancelled (the question, the charge nurse's
/// signature with a reason, the supervisor where the hospital asks one, the
/// reversal and the list read again). Each iteration cancels the next line.
void BM_ReceivableCancel(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    ChargingStation station(hospital);
    // The charge nurse cancels, with her reason.
    const Signs signs{kChargeNurse, QStringLiteral("WRONG PATIENT")};
    frmRecievable &form = postedReceivable(hospital);
    const QString idNum = hospital.stationPatients().front().idNum;
    const auto reversals = [&] {
        // A medicine's reversal is a line of the stock card, back to the pharmacy.
        return connection.query(QStringLiteral("SELECT COUNT(*) FROM INVENTORY..tbInvStockcard WHERE IDNum = ? AND Quantity > 0"),
                                {idNum})
            .value(0, 0)
            .toInt();
    };
    std::optional<ui::DialogScript> script;
    int round = 0;
    bool cancelled = form.mshflexList->Rows() == kMedicines + 1;
    bench::timeStatements(
        state, connection, [&] { form.cmdOption[1]->click(); }, bench::Settle::Events,
        {.before =
             [&] {
                 script.emplace();
                 script->answer(ui::vbYes);
                 if (modStart::IsAllowSupervisorCodeForCancellationOfCharges)
                     script->onModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog &dialog) {
                         auto &approval = static_cast<frmSupervisorAccessCode &>(dialog);
                         approval.txtUserID->setText(QStringLiteral("10005"));
                         approval.txtAccessCode->setText(QStringLiteral("604592"));
                         approval.cmdOption[0]->click();
                     });
                 // The medicine of this round, not yet cancelled.
                 const ui::FlexGrid &list = *form.mshflexList;
                 for (int row = 1; row < list.Rows(); ++row) {
                     const postedChargeList::PostedLine line = postedChargeList::LineAt(list, row);
                     if (line.item == medicineCode(round) && line.quantity.toDouble() > 0) {
                         form.mshflexList->setRow(row);
                         break;
                     }
                 }
                 form.mshflexList_Click();
             },
         .after =
             [&] {
                 ++round;
                 cancelled = cancelled && reversals() == round && script->pending() == 0;
                 script.reset();
             }});
    if (!cancelled)
        state.SkipWithError("the line was not cancelled");
    closeReceivable();
    bench::tripsAtMost(state, 7);
}
BENCHMARK(BM_ReceivableCancel)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(10);

/// The receivable update's list of the stay's posted charges read again
/// (Refresh, every save and cancellation), with `lines` late charges of
/// nursing services under slips of ten.
void BM_ReceivablePostedList(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int lines = int(state.range(0));
    const BenchHospital::Admission &stay = hospital.stationPatients().front();
    {
        db::Transaction fill(connection);
        for (int line = 0; line < lines; ++line)
            connection.execute(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (RefNum, IDNum, RevenueID, ItemID, Quantity, "
                                              "Amount, TransDate, UserID) VALUES (?, ?, 'NS', 'NS-NEB', 1, 180, ?, '10019')"),
                               {QStringLiteral("C%1N").arg(800000 + line / 10), stay.idNum,
                                QDateTime(QDate(2026, 12, 11), QTime(11, 0)).addSecs(60 * line)});
        fill.commit();
    }
    ChargingStation station(hospital);
    frmRecievable &form = openReceivable(hospital);
    bench::timeStatements(state, connection, [&] { form.Get_Charges(); }, bench::Settle::Events);
    if (form.mshflexList->Rows() != lines + 1)
        state.SkipWithError("the posted charges were not all listed");
    closeReceivable();
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_ReceivablePostedList)->ArgName("lines")->Arg(150)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

} // namespace chargeKeyingBench
