// Posting charges on the 2,000-admission stand-in: one medicine typed into a
// charge row (the item code through its lookups, checks and pricing), the
// list of a patient's 300 posted charges, ten of them oxygen tanks, reloaded
// and coloured as at every activation of Post Charges, and a save of twenty
// rows under one charge slip, also on a hospital of 200,000 admissions
// whose stock card holds a million lines; a save of a twenty-line
// assessment, two of them oxygen, on both hospitals; the list of a
// patient's 300 assessment lines, reloaded as at every activation of the
// cash assessment; the late-charge search of the ward's 300 (and 600)
// discharged, unbilled stays, coloured by their cash-basis status; a
// late-charge save of twenty lines to a discharged stay, also on the
// 200,000-admission hospital; and the patient fund's figures, as each
// charging window computes them at its load at the hospital that keeps such
// funds, over a bill of 2,000 (and 4,000) lines. Reports the time per step
// and the statements each gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "charges/AssessmentSave.h"
#include "charges/ChargeSaveChecks.h"
#include "charges/frmCashAssessment.h"
#include "charges/frmCharge.h"
#include "charges/frmRecievable.h"
#include "charges/frmSearchRecievable.h"
#include "charges/modCDF.h"
#include "components/clsDrug.h"
#include "components/clsPatientSearch.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "startup/modStart.h"
#include "startup/modUserChecks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <optional>

namespace {

/// The ward charges from the pharmacy, central supply and oxygen; a
/// medicine with a numeric code is typed straight into the item cell.
void prepareCharging(db::Connection &connection, const QString &station)
{
    for (const char *department : {"NS", "PH", "CS", "OX"})
        connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseChargingCodes (StationID, RevenueID, "
                                                  "SortOrder) VALUES (?, ?, 1)"),
                                   {station, QLatin1String(department)}));
    connection.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, Description, Status, ItemClassCode, "
                                      "PNF) VALUES ('100234', 'CEFUROXIME 750 MG VIAL', 'A', '20', 1)"));
    connection.execute(QStringLiteral("INSERT INTO INVENTORY..tbinvent (LocationID, ItemID, SellingPrice, AverageCost) "
                                      "VALUES ('L01', '100234', 385.0, 240.0)"));
    connection.execute(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (RefNum, ItemID, LocationID, Quantity, "
                                      "TransDate) VALUES ('RR-BENCH', '100234', 'L01', 5000, '2026-12-01 08:00:00')"));
}

/// The ward's first charge slip numbered 1, no slip printed.
void prepareSlipSaves(db::Connection &connection, const QString &station)
{
    prepareCharging(connection, station);
    connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseChargeSlipTerminal (StationID, ChargeSlip) "
                                              "VALUES (?, 1)"),
                               {station}));
    connection.execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsPrintChargeSlip = 0"));
}

/// Ten medicines of the ward's stock and ten services, as the item steps
/// leave them; the medicine lines differ by their description, as the same
/// item is not charged twice.
charges::ChargeLine benchLine(int row)
{
    const bool stock = row <= 10;
    charges::ChargeLine line;
    line.department = stock ? QStringLiteral("PH") : QStringLiteral("NS");
    line.item = stock ? QStringLiteral("100234") : QStringLiteral("NS-%1").arg(row);
    line.description = stock ? QStringLiteral("CEFUROXIME 750 MG VIAL %1").arg(row) : QStringLiteral("SERVICE %1").arg(row);
    line.quantity = QStringLiteral("1");
    line.unitPrice = QStringLiteral("385");
    line.amount = QStringLiteral("385");
    line.location = stock ? QStringLiteral("L01") : QString();
    line.arCode = QStringLiteral("AR");
    return line;
}

template <class Form>
void fillTwentyLines(Form &form)
{
    form.mshflexEntry->setRows(22);
    for (int row = 1; row <= 20; ++row)
        form.lines().put(row, benchLine(row));
}

struct ChargeForm
{
    explicit ChargeForm(BenchHospital &hospital, const BenchHospital::Admission &patient)
    {
        modStart::StationID = hospital.stationID();
        modStart::LoadHospitalSettings();
        modStart::PatientSearch = std::make_shared<clsPatientSearch>();
        modStart::PatientSearch->InitConnection(hospital.connection(), QString());
        modStart::Drug = std::make_shared<clsDrug>();
        modStart::Drug->InitConnect(hospital.connection());
        modStart::PatientSearch->ValidateAdmission(patient.idNum);
        form = &ui::form<frmCharge>();
        form->LoadDepartments(hospital.stationID());
        form->setDeptCode(hospital.stationID());
        form->setPatient(frmCharge::patientFrom(*modStart::PatientSearch));
        form->load();
    }
    ~ChargeForm()
    {
        ui::Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        modStart::PatientSearch.reset();
        modStart::Drug.reset();
    }
    void press(const QString &text)
    {
        form->txtEntry->setText(text);
        int key = Qt::Key_Return;
        form->txtEntry_KeyDown(key, 0);
    }
    frmCharge *form = nullptr;
};

void BM_ChargeItemEnter(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    prepareCharging(connection, hospital.stationID());
    ChargeForm charge(hospital, hospital.stationPatients().front());
    frmCharge &form = *charge.form;
    bool priced = true;
    bench::timeStatements(state, connection, [&] { charge.press(QStringLiteral("100234")); }, bench::Settle::Events,
                          {.before =
                               [&] {
                                   form.InitEntryGrid();
                                   charge.press(QStringLiteral("PH"));
                               },
                           .after = [&] { priced = priced && form.mshflexEntry->TextMatrix(1, 5) == QStringLiteral("385"); }});
    if (!priced)
        state.SkipWithError("the item was not priced");
    bench::tripsAtMost(state, 6);
}
BENCHMARK(BM_ChargeItemEnter)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_ListPostedCharges(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    prepareCharging(connection, hospital.stationID());
    const BenchHospital::Admission patient = hospital.stationPatients().front();
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES "
                                      "('NurseAllowOpenCloseTank', '1', '1'), ('NurseOXTankItemCode', 'OX-TANK', '1')"));
    db::Transaction fill(connection);
    for (int line = 0; line < 300; ++line) {
        const bool tank = line % 30 == 0;
        const QString slip = QStringLiteral("C%1N").arg(700000 + line);
        connection.execute(db::Sql(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (RefNum, IDNum, RevenueID, "
                                                  "ItemID, Quantity, Amount, TransDate, UserID) "
                                                  "VALUES (?, ?, ?, ?, 1, ?, '2026-12-10 08:00:00', '10457')"),
                                   {slip, patient.idNum, tank ? QStringLiteral("OX") : QStringLiteral("NS"),
                                    tank ? QStringLiteral("OX-TANK") : QStringLiteral("NS-NEB"), tank ? 1500.0 : 180.0}));
        if (tank)
            connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbOpenClosetank (IDNum, Refnum, ItemID, "
                                                      "OpenDate, Status) VALUES (?, ?, 'OX-TANK', "
                                                      "'2026-12-10 08:00:00', ?)"),
                                       {patient.idNum, slip, line % 60 == 0 ? 1 : 0}));
    }
    fill.commit();
    ChargeForm charge(hospital, patient);
    frmCharge &form = *charge.form;
    bool listed = true;
    bench::timeStatements(state, connection, [&] { form.ListPostedCharges(); }, bench::Settle::Events,
                          {.after = [&] { listed = listed && form.mshflexList->Rows() == 301; }});
    if (!listed)
        state.SkipWithError("the list did not hold the 300 charges");
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_ListPostedCharges)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_LoadAssessmentList(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const std::vector<BenchHospital::Admission> &patients = hospital.stationPatients();
    const BenchHospital::Admission &patient = patients.front();
    // The patient's 300 lines in 100 assessments, some paid or revoked, among
    // ten lines of each other patient of the ward.
    db::Transaction fill(connection);
    const auto line = [&connection](const QString &idNum, int number, int serial) {
        connection.execute(db::Sql(
            QStringLiteral("INSERT INTO BILLING..tbCashAssessment (RefNum, IDNum, RevenueID, ItemID, Quantity, Amount, "
                           "TransDate, ORNumber, RecordStatus, UserID, Description, PreparedBy) VALUES (?, ?, 'NS', "
                           "'NS-NEB', 1, 180, '2026-12-10 08:00:00', ?, ?, '10457', 'NEBULIZATION', 'HARPER, ELLEN')"),
            {QStringLiteral("NS%1").arg(number), idNum,
             serial % 7 == 0 ? QVariant(QStringLiteral("OR-%1").arg(number)) : QVariant(),
             serial % 11 == 0 ? QVariant(QStringLiteral("R")) : QVariant()}));
    };
    for (int serial = 0; serial < 300; ++serial)
        line(patient.idNum, 500000 + serial / 3, serial / 3);
    for (std::size_t other = 1; other < patients.size(); ++other) {
        for (int serial = 0; serial < 10; ++serial)
            line(patients[other].idNum, 600000 + int(other) * 10 + serial, serial);
    }
    fill.commit();
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    frmCashAssessment &form = ui::form<frmCashAssessment>();
    PatientInWork value;
    value.IdNum = patient.idNum;
    form.setPatient(value);
    form.load();
    bool listed = true;
    bench::timeStatements(state, connection, [&] { form.LoadAssessmentList(); }, bench::Settle::Events,
                          {.after = [&] { listed = listed && form.mshflexList->Rows() == 301; }});
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!listed)
        state.SkipWithError("the list did not hold the 300 assessment lines");
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_LoadAssessmentList)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_SaveCharges(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    prepareSlipSaves(connection, hospital.stationID());
    // The services charged are the hospital's, as Save's checks ask.
    for (int row = 1; row <= 20; ++row)
        connection.execute(db::Sql(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, "
                                                  "SectionID) VALUES (?, ?, 'NS')"),
                                   {QStringLiteral("NS-%1").arg(row), QStringLiteral("SERVICE %1").arg(row)}));
    ChargeForm charge(hospital, hospital.stationPatients().front());
    frmCharge &form = *charge.form;
    ui::FlexGrid &grid = *form.mshflexEntry;
    bool saved = true;
    modUserChecks::setSigning(signingAs(QStringLiteral("10457")));
    std::optional<ui::DialogScript> script;
    // Her click on Save whole: the lines' checks, her answer that they are
    // true and correct and her signature, the save, and what runs as the
    // click ends (the posted charges' list read again).
    bench::timeStatements(state, connection, [&] { form.Command1[0]->click(); }, bench::Settle::Events,
                          {.before =
                               [&] {
                                   form.InitEntryGrid();
                                   fillTwentyLines(form);
                                   script.emplace();
                                   script->answer(ui::vbYes);
                               },
                           .after =
                               [&] {
                                   saved = saved && grid.TextMatrix(1, frmCharge::colItem).isEmpty()
                                           && script->pending() == 0;
                                   script.reset();
                               }});
    modUserChecks::setSigning({});
    if (!saved)
        state.SkipWithError("the charges were not saved");
    // The account, the lines' checks and their departments' locations in
    // one trip; BEGIN; the counter's row, the clock and the locations'
    // kinds; the number; the lines; COMMIT; the list read again.
    bench::tripsAtMost(state, 8);
}
BENCHMARK(BM_SaveCharges)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// Post Charges' check of every line before its save, over 10 and 20
/// lines (half medicines of the ward's stock, half services), with the
/// stock checked: what the server is asked of the lines, not the lines'
/// count, sets its trips. Twenty lines also on the hospital of 200,000
/// admissions, whose stock card holds a million lines.
void BM_ChargeSaveChecks(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(1)));
    db::Connection &connection = hospital.connection();
    prepareCharging(connection, hospital.stationID());
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES "
                                      "('NurseAllowZeroOnHand', '1', '1')"));
    for (int row = 1; row <= 20; ++row)
        connection.execute(db::Sql(QStringLiteral("INSERT INTO BUILD_FILE..tbCoOtherRevenue (OtherRevenueID, OtherRevenue, "
                                                  "SectionID) VALUES (?, ?, 'NS')"),
                                   {QStringLiteral("NS-%1").arg(row), QStringLiteral("SERVICE %1").arg(row)}));
    // The stock rule is a hospital-wide switch: back as it was for the
    // benchmarks after this one.
    const bool stockChecked = modStart::AllowZeroOnHand;
    ChargeForm charge(hospital, hospital.stationPatients().front());
    const int count = int(state.range(0));
    std::vector<charges::ChargeLine> lines;
    for (int row = 1; row <= count; ++row)
        lines.push_back(charges::withNumbers(benchLine(row <= count / 2 ? row : 10 + row - count / 2)));
    lines.push_back({});
    charges::ChargeSaveRules rules;
    rules.departments = {QStringLiteral("NS"), QStringLiteral("PH"), QStringLiteral("CS"), QStringLiteral("OX")};
    bool passed = true;
    std::optional<charges::SaveRefusal> refusal;
    bench::timeStatements(state, connection, [&] { refusal = charges::chargeSaveRefusal(lines, rules); },
                          bench::Settle::No, {.after = [&] { passed = passed && !refusal; }});
    modStart::AllowZeroOnHand = stockChecked;
    if (!passed)
        state.SkipWithError(("the lines were refused: " + refusal->message.toStdString()).c_str());
    // The departments' locations, the items and the stock at the lines'
    // own location asked together.
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_ChargeSaveChecks)
    ->ArgNames({"lines", "admissions"})
    ->Args({10, 2000})
    ->Args({20, 2000})
    ->Args({20, 200000})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(bench::minTime(1.0));

void BM_SaveAssessment(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseChargeSlip (ChargeSlip, IChargeSlip, AssessNum) "
                                      "VALUES (1, 1, 1)"));
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    // Twenty lines of one patient, two of them oxygen read from a tank, as
    // the save reads them from the grid.
    charges::AssessmentToSave assessment;
    assessment.patient.IdNum = hospital.stationPatients().front().idNum;
    // Priced at the room on file: the save refuses lines priced at another.
    assessment.patient.RoomID = connection
                                    .query(db::Sql(QStringLiteral("SELECT RoomID FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"),
                                                     {assessment.patient.IdNum}))
                                    .text(QStringLiteral("RoomID"));
    assessment.patient.HospNum = QStringLiteral("00000001");
    assessment.patient.LastName = QStringLiteral("O'NEIL");
    assessment.when = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
    assessment.nurse = QStringLiteral("10457");
    assessment.statAnswer = QStringLiteral("N");
    for (int line = 1; line <= 20; ++line) {
        const bool oxygen = line > 18;
        charges::ChargeLine value;
        value.department = oxygen ? QStringLiteral("OX") : QStringLiteral("NS");
        value.item = oxygen ? QStringLiteral("OX-PIPE") : QStringLiteral("NS-%1").arg(line);
        value.quantity = QStringLiteral("1");
        value.amount = QStringLiteral("180");
        value.psiFlag = oxygen ? QStringLiteral("1") : QString();
        value.firstReading = QStringLiteral("2000");
        value.lastReading = QStringLiteral("1750");
        value.tank = QStringLiteral("1004");
        assessment.lines.push_back(charges::withNumbers(value));
    }
    bool saved = true;
    std::optional<charges::SavedAssessment> result;
    // The save alone, run as a window's own through a bare owner.
    QWidget window;
    ui::WindowWork work(&window);
    const ui::WindowWork::Save save = work.declareSave(charges::kWriteAssessment);
    const auto storedLines = [&] {
        return connection
            .query(db::Sql(QStringLiteral("SELECT COUNT(*) AS Lines FROM BILLING..tbCashAssessment WHERE IDNum = ?"),
                             {assessment.patient.IdNum}))
            .value(0, 0)
            .toInt();
    };
    const int before = storedLines();
    int iterations = 0;
    // A refusal is an answer too: only a save that stored its twenty lines
    // counts as timed.
    bench::timeStatements(state, connection, [&] { result = charges::WriteAssessment(save, connection, assessment); },
                          bench::Settle::No, {.after = [&] {
                              ++iterations;
                              saved = saved && result && !result->refusal && !result->number.isEmpty();
                          }});
    if (!saved)
        state.SkipWithError(("the assessment was not saved: " + result.value_or(charges::SavedAssessment{}).refusal
                                                                     .value_or(QString()).toStdString()).c_str());
    else if (storedLines() - before != 20 * iterations)
        state.SkipWithError("the assessment's lines were not all stored");
    bench::tripsAtMost(state, 5);
}
BENCHMARK(BM_SaveAssessment)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);
/// Twenty late charges (ten medicines of the ward's stock, ten services)
/// saved under one slip to a discharged stay from the receivable form.
void BM_SaveReceivableCharges(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    prepareSlipSaves(connection, hospital.stationID());
    const BenchHospital::Admission &stay = hospital.stationPatients().front();
    connection.execute(db::Sql(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 1 WHERE IDNum = ?"),
                               {stay.idNum}));
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    modStart::PatientSearch = std::make_shared<clsPatientSearch>();
    modStart::PatientSearch->InitConnection(connection, QString());
    modStart::Drug = std::make_shared<clsDrug>();
    modStart::Drug->InitConnect(connection);
    charges::ReceivableIDNum = stay.idNum;
    charges::ReceivableHospNum = stay.hospNum;
    frmRecievable &form = ui::form<frmRecievable>();
    form.load();
    ui::FlexGrid &grid = *form.mshflexEntry;
    modUserChecks::setSigning(signingAs(QStringLiteral("10457")));
    std::optional<ui::DialogScript> script;
    bool saved = true;
    // Her click on Save whole: the lines' checks, her answer that they are
    // true and correct and her signature, the save, and what runs as the
    // click ends (the entry reset, the charges' list read again).
    bench::timeStatements(
        state, connection, [&] { form.Command1[0]->click(); }, bench::Settle::Events,
        {.before =
             [&] {
                 // The account stays open for late charges from one slip to the next.
                 connection.execute(db::Sql(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET LateCharges = 1 WHERE IDNum = ?"),
                                            {stay.idNum}));
                 fillTwentyLines(form);
                 script.emplace();
                 script->answer(ui::vbYes);
             },
         .after =
             [&] {
                 saved = saved && grid.Rows() == 2 && grid.TextMatrix(1, frmRecievable::colItem).isEmpty()
                         && form.mshflexList->Rows() > 20 && script->pending() == 0;
                 script.reset();
             }});
    if (!saved)
        state.SkipWithError("the late charges were not saved and listed");
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modUserChecks::setSigning({});
    modStart::PatientSearch.reset();
    modStart::Drug.reset();
    charges::ReceivableIDNum.clear();
    charges::ReceivableHospNum.clear();
    bench::tripsAtMost(state, 6);
}
BENCHMARK(BM_SaveReceivableCharges)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The late-charge search of the ward's discharged patients: `rows` stays
/// discharged from the ward and not yet billed, each asked whether billing
/// keeps it on cash basis (every tenth is), listed and coloured as the
/// search's opening does.
void BM_ReceivableSearch(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int rows = int(state.range(0));
    const QString room = connection.query(db::Sql(QStringLiteral("SELECT RoomID FROM BUILD_FILE..tbCoRoom "
                                                                 "WHERE StationID = ? ORDER BY RoomID"),
                                                  {hospital.stationID()}))
                             .text(QStringLiteral("RoomID"));
    const std::vector<BenchHospital::Admission> &patients = hospital.stationPatients();
    db::Transaction fill(connection);
    for (int stay = 0; stay < rows; ++stay) {
        const QString idNum = QString::number(5100000 + stay);
        connection.execute(db::Sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, DcrDate, "
                                                  "RoomID, AccountNum, LateCharges) VALUES (?, ?, "
                                                  "'2026-10-01 08:00:00', '2026-10-05 10:00:00', ?, ?, 1)"),
                                   {idNum, patients[size_t(stay) % patients.size()].hospNum, room,
                                    patients[size_t(stay) % patients.size()].hospNum}));
        if (stay % 10 == 0)
            connection.execute(db::Sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatientCashBasis (IDNum, RevenueID, "
                                                      "CashBasis) VALUES (?, 'LB', 1)"),
                                       {idNum}));
    }
    fill.commit();
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    frmSearchRecievable &search = ui::form<frmSearchRecievable>();
    search.DischargeMode = false;
    search.resize(1000, 560);
    bool listed = true;
    bench::timeStatements(state, connection, [&] { search.cmdSearch_Click(); }, bench::Settle::Events,
                          {.after = [&] { listed = listed && search.mshflexList->Rows() >= rows + 1; }});
    if (!listed)
        state.SkipWithError("the list did not hold the discharged stays");
    ui::unload<frmSearchRecievable>();
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_ReceivableSearch)->ArgName("rows")->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

void BM_ComputeCDF(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission patient = hospital.stationPatients().front();
    const int lines = int(state.range(0));
    // The bill's lines spread over the codes and locations the summary
    // tells apart, with payments and fund already applied among them.
    const char *codes[] = {"PH", "CS", "LB", "XR", "RM", "MD", "SS", "PY", "CP", "ZZ", "NS", "OR"};
    const char *locations[] = {"114", "93", "22", "100", "41", "7"};
    db::Transaction fill(connection);
    for (int line = 0; line < lines; ++line) {
        const char *code = codes[line % std::size(codes)];
        const bool deduction = qstrcmp(code, "PY") == 0 || qstrcmp(code, "CP") == 0;
        connection.execute(db::Sql(QStringLiteral("INSERT INTO BILLING..tbBillDailyBill (RefNum, IDNum, RevenueID, ItemID, "
                                                  "LocationID, Quantity, Amount, TransDate, DrCr, LGRP, hemorequest) "
                                                  "VALUES (?, ?, ?, ?, ?, 1, ?, '2026-12-10 08:00:00', ?, ?, ?)"),
                                   {QStringLiteral("C%1N").arg(800000 + line), patient.idNum, QLatin1String(code),
                                    QStringLiteral("SS%1").arg(line % 5), QLatin1String(locations[line % std::size(locations)]),
                                    deduction ? -50.0 : 125.5, line % 7 == 0 ? QStringLiteral("P") : QStringLiteral("D"),
                                    line % 11 == 0 ? QStringLiteral("D") : QString(), line % 13 == 0 ? 1 : 0}));
    }
    for (int entry = 0; entry < 5; ++entry)
        connection.execute(db::Sql(QStringLiteral("INSERT INTO BILLING..tbParsCDFTransaction (HospNum, Amount, PaidAmount) "
                                                  "VALUES (?, 10000, 1500)"),
                                   {patient.hospNum}));
    fill.commit();
    bool offered = true;
    bench::timeStatements(
        state, connection, [&] { offered = modCDF::ComputeCDF(patient.idNum, patient.hospNum) && offered; },
        bench::Settle::No);
    if (!offered)
        state.SkipWithError("the fund's balance was not offered");
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_ComputeCDF)->ArgName("lines")->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

} // namespace

int main(int argc, char **argv)
{
    return runFormBenchmarks(argc, argv, "bench_charges");
}
