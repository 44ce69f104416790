// The nursing record on the 2,000-admission stand-in: the nurses'-notes tab
// chosen for an admission with 150, 300 or 600 notes (the shift lists and the
// past notes, as every time the nurse opens the tab), and the
// administered-medicines form opened for an admission with 40, 80 or 160
// medicine lines and its first line chosen, the station's doctors' orders
// listed with 150, 300 or 600 unanswered orders among as many answered ones,
// the level of care opened with 100 to 400 entries and the supervisor sheet
// loaded with 20 to 80 activities, and a discharged patient's clinical summary
// with 50 to 200 confinements listed and as many medicines and x-rays written
// for one of them. Twice the rows must cost at most 2.2 times
// as much. A corrected level-of-care entry is also saved on 200,000
// admissions, and so is a corrected vital-signs entry. Reports the time and
// the statements each gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"

#include "components/clsPatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/RichTextBox.h"
#include "records/ClinicalSummaryTab.h"
#include "records/NotesTab.h"
#include "records/VitalSignsTab.h"
#include "records/frmAdministeredMeds.h"
#include "records/frmDailyMonitoring.h"
#include "records/frmDocOrders.h"
#include "records/frmLevelCare.h"
#include "startup/modStart.h"
#include "startup/modStartDialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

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
    bench::timeStatements(
        state, connection,
        [&] {
            tab.LoadShifts();
            tab.LoadNurseNotes();
        },
        bench::Settle::Events);
    if (tab.mshflexPrevNotes->Rows() != notes + 1)
        state.SkipWithError("the notes were not all listed");
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_LoadNurseNotes)->ArgName("notes")->Arg(150)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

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
    bench::timeStatements(
        state, connection,
        [&] {
            form.Form_Load();
            form.mshFlexList->setRow(1);
            form.mshFlexList_Click();
        },
        bench::Settle::Events);
    if (form.mshFlexList->Rows() != lines + 1)
        state.SkipWithError("the medicine lines were not all listed");
    bench::tripsAtMost(state, 4);
}
BENCHMARK(BM_OpenAdministeredMeds)->ArgName("lines")->Arg(40)->Arg(80)->Arg(160)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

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
    bench::timeStatements(state, connection, [&] { form.Form_Load(); }, bench::Settle::Events);
    if (form.MSHOrderList->Rows() != orders + 1)
        state.SkipWithError("the open orders were not all listed");
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_LoadDoctorOrders)->ArgName("orders")->Arg(150)->Arg(300)->Arg(600)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

/// `entries` level-of-care entries of the admission, one per date and shift.
void fillLevelOfCare(db::Connection &connection, const QString &idNum, int entries)
{
    const char *const shifts[] = {"6AM-2PM", "2PM-10PM", "10PM-6AM"};
    db::Transaction fill(connection);
    for (int entry = 0; entry < entries; ++entry)
        connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..TBNURSELOC (IDNum, Transdate, Shift, LevelOfCare, NurseID, "
                                                  "StampDate, RoomID, StationID) VALUES (?, ?, ?, ?, '10231', ?, '301', '3MW')"),
                                   {idNum, QDateTime(QDate(2025, 1, 1).addDays(entry / 3), QTime(0, 0)),
                                    QLatin1String(shifts[entry % 3]), QString::number(1 + entry % 4),
                                    QDateTime(QDate(2025, 1, 1).addDays(entry / 3), QTime(8 + entry % 3, 0))}));
    fill.commit();
}

// The level of care opened for an admission with 100, 200 or 400 entries:
// the shifts and the coloured history, as every opening reads them.
void BM_OpenLevelOfCare(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    const int entries = int(state.range(0));
    fillLevelOfCare(connection, admission.idNum, entries);
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    frmLevelCare form;
    form.setPatient(patient);
    bench::timeStatements(state, connection, [&] { form.Form_Load(); }, bench::Settle::Events);
    if (form.grdLOC->Rows() != entries + 1)
        state.SkipWithError("the entries were not all listed");
    bench::tripsAtMost(state, 3);
}
BENCHMARK(BM_OpenLevelOfCare)->ArgName("entries")->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

// A level-of-care entry corrected (the entry, the log line and the current
// level in one transaction) on a hospital of 2,000 and of 200,000 admissions.
void BM_SaveLevelOfCare(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    fillLevelOfCare(connection, admission.idNum, 30);
    modStart::StationID = hospital.stationID();
    const modUserChecks::Signer nurse{QStringLiteral("10231"), {}, {}};
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    patient.RoomID = QStringLiteral("301");
    frmLevelCare form;
    form.setPatient(patient);
    int level = 0;
    bench::timeStatements(
        state, connection,
        [&] { form.SaveLevelOfCareEntry(QDate(2025, 1, 10), QStringLiteral("2PM-10PM"), 1 + level++ % 4, true, nurse); },
        bench::Settle::No);
    if (connection.query(QStringLiteral("SELECT count(*) FROM STATION..TBNURSELOC WHERE IDNum = ?"), {admission.idNum}).value(0, 0).toInt() != 30)
        state.SkipWithError("the entries changed in number");
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_SaveLevelOfCare)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

// A vital-signs entry corrected through its tab (the admission checked, the
// correction with its re-check of the entry and its log line in one trip, the
// list read again) on a hospital of 2,000 and of 200,000 admissions, the
// admission with 30 entries.
void BM_CorrectVitalSigns(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    {
        db::Transaction fill(connection);
        for (int i = 0; i < 30; ++i)
            connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseVitalSigns (IDNUM, TRANSDATE, BP, TEMPERATURE, "
                                                      "PULSERATE, RESPRATE, O2Sat, NInitial, Protocol, ProcItemID) VALUES "
                                                      "(?, ?, '120/80', '37.1', '82', '18', '98', '10231', 'Every 2 hours', '3')"),
                                       {admission.idNum, QDateTime(QDate(2026, 11, 1).addDays(i / 6), QTime(i % 6 * 4, 0))}));
        fill.commit();
    }
    connection.execute(QStringLiteral("UPDATE STATION..tbNursing_Settings SET AllowEditDeleteVitalSigns = 1, EditVSByAuthor = 0"));
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    modStart::PatientSearch = std::make_shared<clsPatientSearch>();
    modStart::PatientSearch->InitConnection(connection, QString());
    const Signs nurse(QStringLiteral("10231"));
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    patient.HospNum = admission.hospNum;
    VitalSignsTab tab;
    tab.setPatient(patient);
    tab.Get_VitalSigns();
    int round = 0;
    bool corrected = true;
    bench::timeStatements(
        state, connection, [&] { tab.cmdSaveVitalSign->click(); }, bench::Settle::Events,
        {.before =
             [&] {
                 tab.mshflexProcessed->setRow(1);
                 tab.cmdEditVitalSigns->click();
                 tab.txtTemperature->setText(QStringLiteral("38.%1").arg(++round % 9 + 1));
             },
         .after =
             [&] {
                 corrected = corrected && tab.EditVitalSignTransNum.isEmpty()
                             && tab.mshflexProcessed->TextMatrix(1, 3) == QStringLiteral("38.%1").arg(round % 9 + 1);
             }});
    modStart::PatientSearch.reset();
    if (!corrected
        || connection.query(QStringLiteral("SELECT count(*) FROM STATION..tbNurseVitalSigns WHERE IDNUM = ?"), {admission.idNum})
                   .value(0, 0)
                   .toInt()
               != 30)
        state.SkipWithError("the entry was not corrected, or the entries changed in number");
    bench::tripsAtMost(state, 4);
}
BENCHMARK(BM_CorrectVitalSigns)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

// The supervisor's sheet of a date with 20, 40 or 80 activities saved, as the
// date is picked: the stored record unpacked into the grid with its totals.
void BM_LoadSupervisorSheet(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int activities = int(state.range(0));
    QString value;
    for (int activity = 0; activity < activities; ++activity)
        value += QStringLiteral("ACTIVITY %1:%2:%3:1.5:|").arg(activity).arg(activity % 7).arg(activity % 3);
    connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbSupervisorActivities (Value, Date, UserID, Transdate, "
                                              "SupervisorShift1) VALUES (?, ?, '10005', GETDATE(), 'PRESCOTT')"),
                               {value, QDateTime(QDate(2026, 12, 12), QTime(0, 0))}));
    frmDailyMonitoring form;
    form.dtpDate->setValue(QDateTime(QDate(2026, 12, 12), QTime(0, 0)));
    bench::timeStatements(state, connection, [&] { form.LoadDailyActivities(); }, bench::Settle::Events);
    if (form.grdActivities->Rows() != activities + 2)
        state.SkipWithError("the activities were not all listed");
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_LoadSupervisorSheet)->ArgName("activities")->Arg(20)->Arg(40)->Arg(80)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

// A discharged patient's clinical-summary page as the viewer of a past
// admission opens it: the patient's confinements listed, then the summary of
// the newest with its medicines and x-ray examinations written.
void BM_PastAdmissionClinicalSummary(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const BenchHospital::Admission admission = hospital.stationPatients().front();
    const int rows = int(state.range(0));
    const QString newest = QStringLiteral("S9000000");
    QDateTime newestAdmitted;
    {
        db::Transaction fill(connection);
        for (int stay = 0; stay < rows; ++stay) {
            const QString when = QStringLiteral("%1-%2-10 08:00:00")
                                     .arg(1990 + stay / 12)
                                     .arg(1 + stay % 12, 2, 10, QLatin1Char('0'));
            connection.execute(db::Sql(QStringLiteral("INSERT INTO PATIENT_DATA..tbPatient (IDNum, HospNum, AdmDate, DcrDate, "
                                                      "RoomID) VALUES (?, ?, ?, ?, '301')"),
                                       {stay == rows - 1 ? newest : QStringLiteral("S8%1").arg(stay, 6, 10, QLatin1Char('0')),
                                        admission.hospNum, when, when}));
            newestAdmitted = QDateTime::fromString(when, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            connection.execute(db::Sql(QStringLiteral("INSERT INTO INVENTORY..tbInvStockcard (RefNum, ItemID, LocationID, IDNum, "
                                                      "Quantity, TransDate, UserID) VALUES (?, 'PH-PARA5', 'L01', ?, -2, ?, '10231')"),
                                       {QStringLiteral("PB%1").arg(stay), newest, when}));
            connection.execute(db::Sql(QStringLiteral("INSERT INTO STATION..tbNurseLogBook (RequestNum, IDNum, HospNum, RevenueID, "
                                                      "ItemID, Description, Quantity, RecordStatus, ProcessDate) "
                                                      "VALUES (?, ?, ?, 'XR', 'X001', 'CHEST PA', 1, 'X', ?)"),
                                       {QStringLiteral("XB%1").arg(stay), newest, admission.hospNum, when}));
        }
        fill.commit();
    }
    modStart::StationID = hospital.stationID();
    modStart::LoadHospitalSettings();
    ClinicalSummaryTab tab;
    tab.KeepOwnReloadFlag();
    tab.AddressOnItsOwnLine = true;
    PatientInWork patient;
    patient.IdNum = newest;
    patient.HospNum = admission.hospNum;
    // The confinements up to the one in view: the patient's present stay,
    // admitted later, is not among them.
    patient.AdmissionDate = newestAdmitted;
    tab.setPatient(patient);
    bench::timeStatements(
        state, connection,
        [&] {
            tab.LoadConfinements();
            tab.cmdClinical_Click(0);
        },
        bench::Settle::Events);
    if (tab.mshflexClin->Rows() != rows + 1 || tab.mshflexClin->TextMatrix(1, 1) != newest
        || tab.rtbClinical->toPlainText().count(QStringLiteral("CHEST PA")) != rows)
        state.SkipWithError("the confinements or the summary were not all written");
    bench::tripsAtMost(state, 4);
}
BENCHMARK(BM_PastAdmissionClinicalSummary)->ArgName("rows")->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

} // namespace

int main(int argc, char **argv)
{
    return runFormBenchmarks(argc, argv, "bench_records");
}
