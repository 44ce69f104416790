// Sending a patient's orders as the nurse presses "&Save": the checks, the
// requesting doctor and the validation (answered at once), the transaction
// of twenty orders (ten laboratory exams, four x-rays, three ultrasounds,
// three heart-station exams) with the laboratory and the x-ray charged
// directly, the laboratory request form's lines, and the reload of the exam
// lists after the commit. The form is not shown (the hospital prints it
// from the viewer, which waits for the nurse). Reports the time per send
// and the statements each send gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "components/clsPatientSearch.h"
#include "pharmacy/frmCSREntry.h"
#include "pharmacy/frmHomeMeds.h"
#include "pharmacy/frmPHEntrywithDosage.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "requests/frmRequestingDoctor.h"
#include "requests/modLabRequestForm.h"
#include "startup/modStart.h"
#include "workspace/frmFinal.h"
#include "startup/modUserChecks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <type_traits>

namespace {

struct BenchOrder
{
    const char *dept;
    const char *code;
    const char *description;
    const char *amount;
    const char *section;
};

const BenchOrder kOrders[] = {
    {"LB", "L001", "COMPLETE BLOOD COUNT", "350", "HEM"},
    {"LB", "L002", "BLOOD TYPING WITH RH", "250", "BB"},
    {"LB", "L003", "TROPONIN I", "1450", "CHEM"},
    {"LB", "L004", "FASTING BLOOD SUGAR", "180", "CHEM"},
    {"LB", "L005", "URINALYSIS", "120", "CM"},
    {"LB", "L006", "BLOOD CULTURE AND SENSITIVITY", "1800", "MICRO"},
    {"LB", "L007", "CAPILLARY BLOOD GLUCOSE", "90", "CHEM"},
    {"LB", "L008", "SERUM ELECTROLYTES", "1200", "CHEM"},
    {"LB", "L009", "CHEMISTRY PANEL", "2100", "CHEM"},
    {"LB", "L010", "SERUM CREATININE", "220", "CHEM"},
    {"XR", "X001", "CHEST PA", "650", ""},
    {"XR", "X002", "ABDOMEN SUPINE AND UPRIGHT", "900", ""},
    {"XR", "X003", "SERIAL CHEST X-RAY, PORTABLE", "1100", ""},
    {"XR", "X004", "PELVIS AP", "700", ""},
    {"US", "U001", "WHOLE ABDOMEN ULTRASOUND", "2500", ""},
    {"US", "U002", "KIDNEYS, URETERS AND BLADDER ULTRASOUND", "1800", ""},
    {"US", "U003", "DOPPLER STUDY, PER EXTREMITY", "3200", ""},
    {"HS", "H001", "ECG 12 LEADS", "450", ""},
    {"HS", "H002", "2D ECHO", "3500", ""},
    {"HS", "H003", "HOLTER MONITORING", "4200", ""},
};

void fillOrders(frmFinal &workspace)
{
    for (const BenchOrder &entry : kOrders) {
        Order order;
        order.Department = QLatin1String(entry.dept);
        order.Code = QLatin1String(entry.code);
        order.Description = QLatin1String(entry.description);
        order.Quantity = QStringLiteral("1");
        order.Amount = QLatin1String(entry.amount);
        order.Section = QLatin1String(entry.section);
        order.Stat = QStringLiteral("N");
        order.Remarks = QStringLiteral("PLEASE COORDINATE WITH THE WARD");
        order.Specimen = order.Transplant = order.Dialysis = order.MorningPickUp = order.Portable = QStringLiteral("0");
        order.ToInclude = QStringLiteral("0");
        workspace.Orders.add(order);
    }
}

/// Twenty items of the inventory's catalogue, `prefix` then 001 to 020, of
/// the item class given ("20" medicines, "21" supplies): the save checks that
/// each line's code is one.
void addCatalogueItems(db::Connection &connection, const QString &prefix, const QString &itemClass)
{
    for (int row = 1; row <= 20; ++row)
        connection.execute(db::Sql(QStringLiteral("INSERT INTO INVENTORY..tbInvMaster (ItemID, Description, Status, "
                                                  "ItemClassCode) VALUES (?, ?, 'A', ?)"),
                                   {prefix + QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0')),
                                    QStringLiteral("BENCH ITEM %1").arg(row), itemClass}));
}

/// Sends the workspace's orders of one patient after another, as the nurse
/// presses "Save" (the requesting doctor answered at once): `orders` puts
/// them in the workspace before each send, outside the timing; where the
/// hospital prints the laboratory request form, its question is answered.
/// The step is the button's whole click, with what runs as it ends (the new
/// batch's lists read again).
void timeWorkspaceSends(benchmark::State &state, BenchHospital &hospital, const std::function<void(frmFinal &)> &orders,
                        bool asksRequestForm, double tripBound)
{
    db::Connection &connection = hospital.connection();
    modStart::StationID = hospital.stationID();
    modStart::StationName = hospital.stationName();
    modStart::LoadHospitalSettings();
    // The sends start as a fresh program's do, whichever benchmark ran
    // before in this one: no reference number nor laboratory batch of
    // another hospital's send, which would find none of this hospital's
    // requests and leave the laboratory request form unwritten, a trip
    // fewer than the nurse's click sends.
    modStart::RequestReferenceNum.clear();
    modLabRequestForm::LabBatchRequestNum.clear();
    modStart::PatientSearch = std::make_shared<clsPatientSearch>();
    modStart::PatientSearch->InitConnection(connection, QString());
    modUserChecks::setSigning(signingAs(QStringLiteral("10457")));

    // Exams the hospital's history left pending are served: a send of one
    // still pending is refused inside it.
    connection.execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE isnull(RecordStatus, '') = ''"));
    frmFinal &workspace = ui::form<frmFinal>();
    // The report list and the exam catalogues are read once a log-on, at the
    // workspace's first showing, as in the program.
    workspace.LoadExams();
    const auto &patients = hospital.stationPatients();
    std::size_t next = 0;
    bench::StepTally tally(connection);
    bool sent = true;
    for (auto _ : state) {
        state.PauseTiming();
        const BenchHospital::Admission &patient = patients[next++ % patients.size()];
        modStart::PatientSearch->ValidateAdmission(patient.idNum);
        workspace.OpenPatient(patient.idNum, patient.hospNum);
        PatientInWork inWork = workspace.patient();
        inWork.RoomID = modStart::PatientSearch->Admission().Room().RoomID;
        workspace.ShowPatient(inWork);
        modStart::AttendingDoctorCode = modStart::PatientSearch->Admission().AttendingDoctor1().Code;
        orders(workspace);
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmRequestingDoctor"),
                       [](QDialog &form) { static_cast<frmRequestingDoctor &>(form).cmdOK->click(); });
        if (asksRequestForm)
            script.onModal(QStringLiteral("frmPrintRequestForm"));
        tally.begin();
        state.ResumeTiming();

        workspace.requestTab->cmdSave->click();

        state.PauseTiming();
        tally.end();
        sent = sent && workspace.RequestsSent();
        // The ward serves what was sent before the same patient's next turn:
        // an exam still pending is refused inside the send.
        connection.execute(QStringLiteral("UPDATE STATION..tbNurseLogBook SET RecordStatus = 'X' WHERE IDNum = ? "
                                          "AND isnull(RecordStatus, '') = ''"),
                           {patient.idNum});
        settleEvents();
        state.ResumeTiming();
    }
    if (!sent)
        state.SkipWithError("a send did not commit");
    tally.report(state);
    bench::tripsAtMost(state, tripBound);

    modUserChecks::setSigning({});
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modStart::PatientSearch.reset();
}

void BM_SendRequests(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    connection.execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsLBDirectCharging = 1, IsXRDirectCharging = 1"));
    connection.execute(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'NurseDontPrintLabRequestForm'"));
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) "
                                      "VALUES ('NurseDontPrintLabRequestForm', '1', '1')"));
    timeWorkspaceSends(state, hospital, fillOrders, false, 8);
}
BENCHMARK(BM_SendRequests)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

// Saves twenty lines of one patient after another from an entry form, as
// the nurse presses "&Save": its checks, the requesting doctor and the
// validation (answered at once), and its transaction. The lines are put in
// the grid directly (their look-ups are the entry's, not the save's):
// `line` gives the line of row `row`. Counts the statements of
// each save; a save that did not store its lines (in the take-home list, or
// the logbook), or where a save `closes` its form left it open, is an error.
template <class Form>
void benchTwentyLineSave(benchmark::State &state, BenchHospital &hospital, const QString &itemPrefix,
                         const QString &itemClass, double tripBound,
                         const std::function<pharmacyEntry::Line(int row)> &line, bool closes = true, int lineCount = 20)
{
    db::Connection &connection = hospital.connection();
    addCatalogueItems(connection, itemPrefix, itemClass);
    modStart::StationID = hospital.stationID();
    modStart::StationName = hospital.stationName();
    modStart::LoadHospitalSettings();
    modStart::PrintPHCSRequest = false;
    modStart::PatientSearch = std::make_shared<clsPatientSearch>();
    modStart::PatientSearch->InitConnection(connection, QString());
    modUserChecks::setSigning(signingAs(QStringLiteral("10457")));

    const auto &patients = hospital.stationPatients();
    std::size_t next = 0;
    bench::StepTally tally(connection);
    bool saved = true;
    for (auto _ : state) {
        state.PauseTiming();
        const BenchHospital::Admission &patient = patients[next++ % patients.size()];
        modStart::PatientSearch->ValidateAdmission(patient.idNum);
        // The requesting doctor offers the attending doctor, whom the
        // workspace's patient load names.
        modStart::AttendingDoctorCode = modStart::PatientSearch->Admission().AttendingDoctor1().Code;
        Form &entry = ui::form<Form>();
        entry.Patient.IdNum = patient.idNum;
        entry.Patient.HospNum = patient.hospNum;
        if constexpr (std::is_base_of_v<PharmacyEntryForm, Form>) {
            entry.setIdNum(patient.idNum);
            entry.setHospNum(patient.hospNum);
        }
        entry.load();
        // What the patient's list holds of these items before the save.
        const QString storedIn = std::is_same_v<Form, frmHomeMeds> ? QStringLiteral("STATION..tbNurseHomeMeds")
                                                                   : QStringLiteral("STATION..tbNurseLogBook");
        const auto storedLines = [&] {
            return connection
                .query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDNum = ? AND ItemID LIKE ?").arg(storedIn),
                       {patient.idNum, itemPrefix + u'%'})
                .value(0, 0)
                .toInt();
        };
        const int before = storedLines();
        entry.mshflexEntry->setRows(lineCount + 2);
        for (int row = 1; row <= lineCount; ++row)
            entry.lines().put(row, line(row));
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmRequestingDoctor"),
                       [](QDialog &form) { static_cast<frmRequestingDoctor &>(form).cmdOK->click(); });
        tally.begin();
        state.ResumeTiming();

        entry.cmdMedOption_Click(0);

        state.PauseTiming();
        tally.end();
        saved = saved && !(closes && ui::isLoaded<Form>()) && storedLines() == before + lineCount;
        // The ward serves what was requested before the same patient's next
        // turn: an item still pending is refused inside the save.
        connection.execute(QStringLiteral("UPDATE %1 SET RecordStatus = 'X' WHERE IDNum = ? AND isnull(RecordStatus, '') = ''")
                               .arg(storedIn),
                           {patient.idNum});
        ui::unload<Form>();
        settleEvents();
        state.ResumeTiming();
    }
    if (!saved)
        state.SkipWithError("a save did not store its lines, or left its form open");
    tally.report(state);
    bench::tripsAtMost(state, tripBound);

    modUserChecks::setSigning({});
    ui::Forms::unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    modStart::PatientSearch.reset();
}

QString benchItem(const QString &prefix, int row)
{
    return prefix + QStringLiteral("%1").arg(row, 3, 10, QLatin1Char('0'));
}

// Twenty supply lines from Central Supply Request Entry: the transaction of
// twenty logbook calls.
void BM_SaveSupplyRequests(benchmark::State &state)
{
    BenchHospital hospital;
    benchTwentyLineSave<frmCSREntry>(state, hospital, QStringLiteral("S"), QStringLiteral("21"), 4, [](int row) {
        return pharmacyEntry::Line{.code = benchItem(QStringLiteral("S"), row),
                                   .description = QStringLiteral("SUPPLY %1").arg(row),
                                   .quantity = QStringLiteral("2"),
                                   .amount = QStringLiteral("50"),
                                   .remarks = QStringLiteral("FOR THE WARD"),
                                   .stat = QStringLiteral("N"),
                                   .generic = QStringLiteral("0"),
                                   .unitPrice = QStringLiteral("25")};
    });
}
BENCHMARK(BM_SaveSupplyRequests)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

/// A medicine line of the twenty-line saves: 21 tablets three times a day.
pharmacyEntry::Line medicineLine(const QString &prefix, int row)
{
    return pharmacyEntry::Line{.code = benchItem(prefix, row),
                               .description = QStringLiteral("MEDICINE %1").arg(row),
                               .frequency = QStringLiteral("TID"),
                               .quantity = QStringLiteral("21"),
                               .amount = QStringLiteral("262.5"),
                               .remarks = QStringLiteral("AFTER MEALS"),
                               .stat = QStringLiteral("N"),
                               .generic = QStringLiteral("0"),
                               .unitPrice = QStringLiteral("12.5")};
}

// Twenty take-home medicine lines: the transaction of twenty calls, and the
// reload of the admission's list of take-home requests.
void BM_SaveTakeHome(benchmark::State &state)
{
    BenchHospital hospital;
    benchTwentyLineSave<frmHomeMeds>(state, hospital, QStringLiteral("M"), QStringLiteral("20"), 5, [](int row) {
        return medicineLine(QStringLiteral("M"), row);
    }, false);
}
BENCHMARK(BM_SaveTakeHome)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

// Twenty medicine lines from the pharmacy request entry with dosages: the
// transaction of twenty logbook calls, each followed by the write of its
// dosage into the communication file and the logbook; on the benchmark
// hospital and on one of 200,000 admissions.
void BM_SavePharmacyRequestDosage(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    benchTwentyLineSave<frmPHEntrywithDosage>(state, hospital, QStringLiteral("D"), QStringLiteral("20"), 8, [](int row) {
        pharmacyEntry::Line line = medicineLine(QStringLiteral("D"), row);
        line.dosage = QStringLiteral("1 tab after meals");
        return line;
    });
}
BENCHMARK(BM_SavePharmacyRequestDosage)
    ->ArgName("admissions")
    ->Arg(2000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Ten (and twenty) antibiotics from the pharmacy request entry where the
// hospital asks for the sixth-day notice: each line's item checked as an
// antibiotic and each course read once its request is written. None of
// the courses is on its sixth day, so no stewardship form waits for the
// nurse.
void BM_SavePharmacyAntibiotics(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) "
                                      "VALUES ('NurseAntimicrobialNotice', '1', '1')"));
    const int count = int(state.range(0));
    benchTwentyLineSave<frmPHEntrywithDosage>(
        state, hospital, QStringLiteral("A"), QStringLiteral("20"), 8,
        [&connection](int row) {
            if (row == 1)
                connection.execute(QStringLiteral("UPDATE INVENTORY..tbInvMaster SET IsAntibiotic = 1 WHERE ItemID LIKE 'A%'"));
            pharmacyEntry::Line line = medicineLine(QStringLiteral("A"), row);
            line.dosage = QStringLiteral("1 g every 8 hours");
            return line;
        },
        true, count);
}
BENCHMARK(BM_SavePharmacyAntibiotics)->ArgName("lines")->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

// Ten (and twenty) laboratory requests sent where samples to include with
// a previous one stay off the nurse's list, every other one tagged: the
// tags read once the requests are written. The laboratory is not charged
// directly here, so each send also writes the laboratory request form of
// the requests it listed, in a trip of its own within the transaction.
void BM_SendLabRequestsToInclude(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    connection.execute(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET Clientname = 'ZORV'"));
    for (const char *field : {"NurseDontPrintLabRequestForm", "DontPrintToInclude"}) {
        connection.execute(db::Sql(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = ?"), {QLatin1String(field)}));
        connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseSetup (Field, value, status) VALUES (?, '1', '1')"),
                                   {QLatin1String(field)}));
    }
    const int count = int(state.range(0));
    timeWorkspaceSends(
        state, hospital,
        [count](frmFinal &workspace) {
            for (int row = 1; row <= count; ++row) {
                Order order;
                order.Department = QStringLiteral("LB");
                order.Code = QStringLiteral("L%1").arg(row, 3, 10, QLatin1Char('0'));
                order.Description = QStringLiteral("LABORATORY EXAM %1").arg(row);
                order.Quantity = QStringLiteral("1");
                order.Amount = QStringLiteral("250");
                order.Section = QStringLiteral("CHEM");
                order.Stat = QStringLiteral("N");
                order.Specimen = order.Transplant = order.Dialysis = order.MorningPickUp = order.Portable = QStringLiteral("0");
                order.ToInclude = row % 2 == 0 ? QStringLiteral("1") : QStringLiteral("0");
                workspace.Orders.add(order);
            }
        },
        true, 8);
}
BENCHMARK(BM_SendLabRequestsToInclude)->ArgName("orders")->Arg(10)->Arg(20)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(2.0));

} // namespace

int main(int argc, char **argv)
{
    return runFormBenchmarks(argc, argv, "bench_requests");
}
