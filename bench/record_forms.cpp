// The nursing record forms saved as the nurse saves them, each through its
// own form (its boxes filled, its Save pressed, the signature answered by the
// test stub, its messages by script): the pre-operative checklist, the
// pre-anesthetic evaluation, the against-medical-advice record, the surgical
// consent (saved and laid out for the viewer), a column of the fluid balance,
// a parenteral line of the medication record, a code blue event (its log
// read again), a glucose result and a compliance note on a doctor's order,
// and the supervisor's daily sheet. Each on a hospital of 2,000 and of
// 200,000 admissions whose discharged patients all left such a record
// behind, so a save that reads more than its own admission's rows grows with
// the hospital. Also the code blue log of an admission and its glucose tests
// listed with 100 and 200 rows (twice the rows must cost at most 2.2 times
// as much). Reports the time and the statements each gives the database.

#include "BenchHospital.h"
#include "BenchLoop.h"
#include "FormBench.h"

#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/frmCodeSearch.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "records/frmCBGResult.h"
#include "records/frmCodeBlue.h"
#include "records/frmDailyMonitoring.h"
#include "records/frmDocCompliance.h"
#include "records/frmFluid.h"
#include "records/frmHAMA.h"
#include "records/frmMedicationRecord.h"
#include "records/frmNursePreopChecklist.h"
#include "records/frmPreAnesthetic.h"
#include "records/frmSurgicalTreatment.h"
#include "results/ResultsTab.h"
#include "startup/modStart.h"
#include "startup/modStartComponents.h"
#include "startup/modStartReports.h"
#include "workspace/frmPostDiet.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <optional>

namespace recordFormsBench {

// The nurse who signs in these benchmarks. Most seeded rows carry a different user such as 10231,
// so the compliance check, which also compares NurseID with this value, can't take a seeded note
// for the one just saved.
const QString kNurse = QStringLiteral("10457");

/// The bench ward at 10:00 on the benchmark's day, the signature answered
/// by the nurse at once.
struct SignedWard : bench::SignedWard
{
    // The base does the signing as kNurse. Benchmarks declare the ward after the hospital, so it
    // is destroyed first, while the hospital it was built on still exists.
    explicit SignedWard(BenchHospital &hospital) : bench::SignedWard(hospital, kNurse)
    {
        // Set in the body, after the base constructor has run, so this time stands whatever the
        // base did. It is the same day as the supervisor sheet's `today`, and two hours after the
        // 08:00 order that BM_SaveComplianceNote writes.
        modStart::ServerDate = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
    }
};

using bench::fillDischarged;

// Reads the first column of the first row, so the statement has to be a single COUNT. The values
// are bound to the question marks in order, which lets a text with an apostrophe pass as it
// stands.
int count(db::Connection &connection, const QString &sql, const QVariantList &values)
{
    return connection.query(sql, values).value(0, 0).toInt();
}

// The fill, the form and the final check of a benchmark must all speak of the same admission.
// Taking the first of the station's patients in one place keeps them in step.
const BenchHospital::Admission &patientOf(BenchHospital &hospital)
{
    return hospital.stationPatients().front();
}

// The pattern for the save benchmarks below. The first lambda readies a form for the round, the
// second presses its Save, and the third asks the database whether that round's record arrived.
// The round number is written into a saved field, so a row left by an earlier round can't satisfy
// the check.
void BM_SavePreOpChecklist(benchmark::State &state)
{
    // The benchmark's argument is the number of admissions, 2,000 or 200,000. Everything else in
    // the run is the same for both, so a difference in time comes from the size of the hospital.
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    // The second text names the columns and the third gives an SQL expression for each, in the
    // same order, so both lists must stay equally long. Bare names such as IDNum and AdmDate come
    // from the admission, while quoted ones are constants. The seeded operation, APPENDECTOMY,
    // differs from the one typed below.
    fillDischarged(connection, QStringLiteral("STATION..tbNursePreOp"),
                   QStringLiteral("IDNum, Surgeon, Operation, YesNo, Remarks, UserID, Transdate"),
                   QStringLiteral("IDNum, 'DR. CRUZ', 'APPENDECTOMY', ':;Y:;N', ':;NONE', '10231', AdmDate"));
    SignedWard ward(hospital);
    const BenchHospital::Admission &admission = patientOf(hospital);
    // The lambdas capture by reference, so the connection, the ward and the admission have to live
    // until this call returns.
    bench::timeFormAction<frmNursePreopChecklist>(
        state, connection,
        [&](ui::DialogScript &script, int round) -> frmNursePreopChecklist & {
            // The answer is laid ready while the form is being prepared, because the message comes
            // up during the click, when the benchmark has no other chance to reply.
            script.answer(ui::vbOK);
            auto &form = ui::form<frmNursePreopChecklist>();
            // The admission number and boxes 0 and 3 are filled before load(), as the form's
            // opener would do. The remaining boxes are typed after it, so nothing load() puts in
            // them can replace the typed text.
            form.pstrIDNum = admission.idNum;
            form.txtPx[0]->setText(QStringLiteral("BENCH, PATIENT"));
            form.txtPx[3]->setText(QStringLiteral("B001"));
            form.load();
            form.txtPx[1]->setText(QStringLiteral("CRUZ, JUAN"));
            form.txtPx[2]->setText(QStringLiteral("REYES, ANA"));
            form.txtPx[4]->setText(QStringLiteral("8:00 AM"));
            form.txtPx[5]->setText(QStringLiteral("12/13/2026"));
            // Round 3 types CHOLECYSTECTOMY 3, and the check looks for exactly that text. A save
            // that did nothing would leave the count at 0, and one that wrote the row twice would
            // make it 2; both fail the round.
            form.txtOperation->setText(QStringLiteral("CHOLECYSTECTOMY %1").arg(round));
            // The buttons are taken in pairs, and indexes 0, 2, 4 and so on press the first of
            // each. click() is used rather than setting the state, so the handlers tied to the
            // button's click run as they do for the nurse.
            for (std::size_t b = 0; b < form.optYesNo.size(); b += 2)
                form.optYesNo[b]->click();
            for (QLineEdit *remark : form.txtRemarks)
                remark->setText(QStringLiteral("DONE"));
            return form;
        },
        [](frmNursePreopChecklist &form) { form.Command1[1]->click(); },
        [&](int round) {
            // The count must be exactly 1, for this admission and this round's operation together.
            // The admission alone would not do, since rows from earlier rounds may belong to it
            // too.
            return count(connection, QStringLiteral("SELECT COUNT(*) FROM STATION..tbNursePreOp WHERE IDNum = ? AND Operation = ?"),
                         {admission.idNum, QStringLiteral("CHOLECYSTECTOMY %1").arg(round)}) == 1;
        });
    // The bound holds for both sizes of hospital. An extra read slipped into the save breaks it
    // even when the time hardly changes.
    bench::tripsAtMost(state, 1);
}
// A fixed count of 20 gives both hospital sizes the same number of saves. Left to choose, the
// library would run the quicker one more often, and the tables would then have grown by different
// amounts.
BENCHMARK(BM_SavePreOpChecklist)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

// New Diet: the order and its log line in one batch, behind the check that
// the diet read is still on file; the server's clock read before it.
void BM_PostNewDiet(benchmark::State &state)
{
    // The same three-step pattern as the checklist above, here on the diet orders. The round
    // travels in the remarks, as these are free text the check can search for.
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    // The seeded remarks are NONE, so they differ from the SMALL FREQUENT FEEDINGS text that the
    // check counts.
    fillDischarged(connection, QStringLiteral("STATION..tbNurseDietOrder"),
                   QStringLiteral("IDNum, HospNum, DietID, OrderDate, Remarks, OrderedBy"),
                   QStringLiteral("IDNum, HospNum, 'D01', AdmDate, 'NONE', 'BENCH, NURSE'"));
    SignedWard ward(hospital);
    const BenchHospital::Admission &admission = patientOf(hospital);
    bench::timeFormAction<frmPostDiet>(
        state, connection,
        [&](ui::DialogScript &script, int round) -> frmPostDiet & {
            script.answer(ui::vbOK);
            auto &form = ui::form<frmPostDiet>();
            // The form takes its patient through the Patient member, and both numbers are in place
            // before load() runs.
            form.Patient.IdNum = admission.idNum;
            form.Patient.HospNum = admission.hospNum;
            form.load();
            // Typed after load(), so the text of this round is what the order carries; round 4
            // saves SMALL FREQUENT FEEDINGS 4.
            form.txtRemarks->setPlainText(QStringLiteral("SMALL FREQUENT FEEDINGS %1").arg(round));
            return form;
        },
        [](frmPostDiet &form) { form.Command1[0]->click(); },
        [&](int round) {
            return count(connection, QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseDietOrder WHERE IDNum = ? AND Remarks = ?"),
                         {admission.idNum, QStringLiteral("SMALL FREQUENT FEEDINGS %1").arg(round)}) == 1;
        });
    // One for reading the server's clock and one for the batch. Sending the order and its log line
    // separately would go over the bound.
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_PostNewDiet)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Follows the checklist's pattern with a longer form, where the answers, remarks and small boxes
// are filled by loops over the form's own arrays. A box added to one of those arrays is filled
// without a change here.
void BM_SavePreAnesthetic(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    fillDischarged(connection, QStringLiteral("STATION..tbNursePreAnesthetic"),
                   QStringLiteral("IDNum, Surgeon, Operation, PreOperative, YesNo, Remarks, UserID, Transdate"),
                   QStringLiteral("IDNum, 'DR. CRUZ', 'APPENDECTOMY', 'APPENDICITIS', ':;Y:;N', ':;NONE', '10231', AdmDate"));
    SignedWard ward(hospital);
    const BenchHospital::Admission &admission = patientOf(hospital);
    bench::timeFormAction<frmPreAnesthetic>(
        state, connection,
        [&](ui::DialogScript &script, int round) -> frmPreAnesthetic & {
            script.answer(ui::vbOK);
            auto &form = ui::form<frmPreAnesthetic>();
            // The admission goes in through a setter here, where the checklist form has a plain
            // member. As there, it comes before load().
            form.setIdNum(admission.idNum);
            form.txtPx[0]->setText(QStringLiteral("BENCH, PATIENT"));
            form.txtPx[3]->setText(QStringLiteral("B001"));
            form.load();
            form.txtPx[1]->setText(QStringLiteral("CRUZ, JUAN"));
            form.txtPx[2]->setText(QStringLiteral("REYES, ANA"));
            form.txtOperation->setText(QStringLiteral("CHOLECYSTECTOMY %1").arg(round));
            form.txtPreOperative->setText(QStringLiteral("CHOLELITHIASIS"));
            // Starting at 1 with steps of 2 presses the second button of each pair, the opposite
            // of the checklist's choice. Starting at 0 would still fill the form but would save
            // the other answers.
            for (std::size_t b = 1; b < form.optYesNo.size(); b += 2)
                form.optYesNo[b]->click();
            for (QLineEdit *remark : form.txtRemarks)
                remark->setText(QStringLiteral("NONE"));
            // Box 0 is left as load() made it. The others get their own index as text, so box 3
            // holds "3", and a value that lands in the wrong column can be told from the rest.
            for (std::size_t box = 1; box < form.txtSmall.size(); ++box)
                form.txtSmall[box]->setText(QString::number(box));
            return form;
        },
        [](frmPreAnesthetic &form) { form.Command1[1]->click(); },
        [&](int round) {
            // The operation holds the round number, so this finds the row of this round among
            // those saved for the same admission before it.
            return count(connection,
                         QStringLiteral("SELECT COUNT(*) FROM STATION..tbNursePreAnesthetic WHERE IDNum = ? AND Operation = ?"),
                         {admission.idNum, QStringLiteral("CHOLECYSTECTOMY %1").arg(round)}) == 1;
        });
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_SavePreAnesthetic)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_SaveHAMA(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    // Date and Time stand in brackets because they are also type names in SQL. The seeded
    // ReasonHAMA, FINANCIAL, can't match the reason typed in the rounds.
    fillDischarged(connection, QStringLiteral("STATION..tbNurseHAMA"),
                   QStringLiteral("IDNum, Reason, Relative, Relation, Witness, [Date], [Time], UserID, ReasonHAMA"),
                   QStringLiteral("IDNum, 'SEDATED', 'RELATIVE', 'WIFE', 'WITNESS', '01/06/2019', '10:00:00 AM', '10231', "
                                  "'FINANCIAL'"));
    SignedWard ward(hospital);
    const BenchHospital::Admission &admission = patientOf(hospital);
    bench::timeFormAction<frmHAMA>(
        state, connection,
        [&](ui::DialogScript &script, int round) -> frmHAMA & {
            script.answer(ui::vbOK);
            auto &form = ui::form<frmHAMA>();
            form.IdNum = admission.idNum;
            form.txtPx->setText(QStringLiteral("BENCH, PATIENT"));
            form.load();
            // The apostrophe is part of the test text, so the save has to carry a quote character
            // through to the table. The check binds the same text as a value, so it needs no
            // doubling there.
            form.txtReasonHAMA->setText(QStringLiteral("FAMILY'S DECISION %1").arg(round));
            form.txtReasonCantSign->setText(QStringLiteral("SEDATED"));
            form.txtRelative->setText(QStringLiteral("BENCH, RELATIVE"));
            form.txtRelation->setText(QStringLiteral("WIFE"));
            form.txtWitness->setText(QStringLiteral("HARPER, ELLEN"));
            return form;
        },
        [](frmHAMA &form) { form.cmdButton[0]->click(); },
        [&](int round) {
            // Two things must hold: the row is there once, and the form has been unloaded by its
            // own save. A form still open after the click fails the round even if the record was
            // written.
            return count(connection, QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseHAMA WHERE IDNum = ? AND ReasonHAMA = ?"),
                         {admission.idNum, QStringLiteral("FAMILY'S DECISION %1").arg(round)}) == 1
                   && !ui::isLoaded<frmHAMA>();
        });
    // Saving the record and closing the form must fit in one trip, so a read made while the form
    // closes would already break the bound.
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_SaveHAMA)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The consent saved and its paper printed (to a file).
void BM_SaveSurgicalConsent(benchmark::State &state)
{
    // Here the timed step covers both the save and the printing, so the figures can't be compared
    // directly with those of the forms that only save.
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    fillDischarged(connection, QStringLiteral("STATION..tbSurgicalAuthorization"),
                   QStringLiteral("IDNum, Surgeon, Exception, Witness, DateSigned, UserID, Operation"),
                   QStringLiteral("IDNum, 'DR. CRUZ', 'NONE', 'WITNESS', '01/02/2019', '10231', 'APPENDECTOMY'"));
    SignedWard ward(hospital);
    const BenchHospital::Admission &admission = patientOf(hospital);
    // The directory is removed with its contents when this object is destroyed, so it stands
    // outside the rounds and lives until the last check has read the file.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("consent.pdf"));
    bench::timeFormAction<frmSurgicalTreatment>(
        state, connection,
        [&](ui::DialogScript &, int round) -> frmSurgicalTreatment & {
            // The file of the round before is removed first. Otherwise its size would still be
            // above zero, and a round that printed nothing would pass the check.
            QFile::remove(pdf);
            auto &form = ui::form<frmSurgicalTreatment>();
            // No answer is scripted for this form, unlike the other saves; the script parameter is
            // left unnamed for that reason.
            form.IdNum = admission.idNum;
            form.Sex = QStringLiteral("F");
            form.txtPx->setText(QStringLiteral("BENCH, PATIENT"));
            form.load();
            form.txtSurgeon->setText(QStringLiteral("CRUZ, JUAN"));
            form.txtOperation->setText(QStringLiteral("CHOLECYSTECTOMY %1").arg(round));
            form.txtException->setText(QStringLiteral("NONE"));
            form.txtWitness->setText(QStringLiteral("HARPER, ELLEN"));
            return form;
        },
        [&](frmSurgicalTreatment &form) {
            // The order matters: the click has to leave the finished report in modStart::Report,
            // which the next line dereferences and prints to the file.
            form.cmdButton[0]->click();
            report::writePdf(*modStart::Report, pdf);
        },
        [&](int round) {
            // The size of a file that doesn't exist is 0, so a missing and an empty print fail
            // alike. With no print the && stops there, and the database isn't asked.
            return QFileInfo(pdf).size() > 0 && count(connection,
                         QStringLiteral("SELECT COUNT(*) FROM STATION..tbSurgicalAuthorization WHERE IDNum = ? AND Operation = ?"),
                         {admission.idNum, QStringLiteral("CHOLECYSTECTOMY %1").arg(round)}) == 1;
        });
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_SaveSurgicalConsent)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The first shift's column of today's fluid balance.
void BM_SaveFluidBalance(benchmark::State &state)
{
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    // The seeded sheets are dated 2019 and belong to other admissions, so they add to the size of
    // the table without touching today's column for the admission under test.
    fillDischarged(connection, QStringLiteral("STATION..tbNurseFluid"),
                   QStringLiteral("IDNum, DateEntered, Shift, Oral, Parenteral, InputTotal, Urine, OutputTotal, NurseID"),
                   QStringLiteral("IDNum, '01/02/2019', '0', '300', '500', '800', '600', '600', '10231'"));
    SignedWard ward(hospital);
    const BenchHospital::Admission &admission = patientOf(hospital);
    bench::timeFormAction<frmFluid>(
        state, connection,
        [&](ui::DialogScript &script, int round) -> frmFluid & {
            script.answer(ui::vbOK);
            auto &form = ui::form<frmFluid>();
            // The number is given twice, to the member and to the label, and both are set before
            // load().
            form.IdNum = admission.idNum;
            form.lblID->setText(admission.idNum);
            form.lblPatient->setText(QStringLiteral("BENCH, PATIENT"));
            form.load();
            // The amount itself marks the round, since these boxes take numbers: round 7 enters
            // 107. Index 0 in this and the next three boxes is the first shift, and all four must
            // use the same index to fill one column.
            form.txtOral[0]->setText(QString::number(100 + round));
            form.txtParenteral[0]->setText(QStringLiteral("500"));
            form.txtUrine[0]->setText(QStringLiteral("400"));
            form.txtDrainage[0]->setText(QStringLiteral("50"));
            return form;
        },
        [](frmFluid &form) { form.cmdSave[0]->click(); },
        [&](int round) {
            // Oral is compared with the number as text, in the form in which it was typed.
            return count(connection, QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseFluid WHERE IDNum = ? AND Oral = ?"),
                         {admission.idNum, QString::number(100 + round)}) == 1;
        });
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_SaveFluidBalance)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// A parenteral line: the drug picked from its search (untimed), the
/// question, the signature, the row and the form emptied.
void BM_SaveMedicationRecord(benchmark::State &state)
{
    // The only form here that needs another dialog before it can be saved: the preparation opens
    // the drug search, picks a line and returns, and after that the save itself is measured.
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    fillDischarged(connection, QStringLiteral("STATION..tbNurseMedicationRecord"),
                   QStringLiteral("Hospnum, IDNum, ItemID, ItemName, Dosage, TransDate, ProcessDate, ProcessTime, Category, "
                                  "Site, UserID"),
                   QStringLiteral("HospNum, IDNum, '200301', 'FUROSEMIDE', '20 MG', AdmDate, '01/02/2019', '08:00:00 AM', "
                                  "'1', 'LEFT ARM', '10231'"));
    SignedWard ward(hospital);
    // The drug objects are shared through modStart, so they are created and given this hospital's
    // connection before the form uses them.
    modStart::Drug = std::make_shared<clsDrug>();
    modStart::Drug->InitConnect(connection);
    modStart::DrugListCSR = std::make_shared<clsListDrugs>();
    modStart::DrugListCSR->InitConnection(connection);
    const BenchHospital::Admission &admission = patientOf(hospital);
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    patient.HospNum = admission.hospNum;
    bench::timeFormAction<frmMedicationRecord>(
        state, connection,
        [&](ui::DialogScript &script, int round) -> frmMedicationRecord & {
            auto &form = ui::form<frmMedicationRecord>();
            form.setPatient(patient);
            form.load();
            // The search starts from this text. It has to match the drug whose code, 200301, is
            // looked for in the list below.
            form.txtParDrugsDetails[0]->setText(QStringLiteral("FURO"));
            // The handler is registered before the search button is clicked, because the click
            // opens a modal dialog and does not return until that dialog has closed.
            script.onModal(QStringLiteral("frmCodeSearch"), [](QDialog &dialog) {
                // The cast is not checked at run time. It holds because the handler is registered
                // under the name frmCodeSearch, so the name and the type must be changed together.
                auto &list = static_cast<frmCodeSearch &>(dialog);
                for (int row = 0; row < list.Rows().recordCount(); ++row) {
                    // Column 1, the second one, is compared with the drug's code. Looking for the
                    // code rather than taking a fixed row keeps the choice right when the search
                    // lists other drugs as well.
                    if (list.Rows().value(row, 1).toString() == QLatin1String("200301")) {
                        // The grid has a heading in row 0, so record 0 stands in grid row 1 and
                        // record 4 in grid row 5.
                        list.grdList->setRow(row + 1);
                        list.cmdSelect->click();
                        // Leaves the handler as soon as the drug is selected, so the Cancel below
                        // is not pressed on a dialog already answered.
                        return;
                    }
                }
                // Reached when the drug is not in the list. The dialog is closed all the same, as
                // an open modal dialog would hold up the whole run.
                list.cmdCancel->click();
            });
            form.cmdSearchDrugs[0]->click();
            // The dosage carries the round, for instance 3 MG IV in round 3, and is half of what
            // the check searches for besides the admission; the item's code is the other half.
            form.txtParDrugsDetails[1]->setText(QStringLiteral("%1 MG IV").arg(round));
            form.cmbListSite->setCurrentIndex(0);
            form.txtParDrugs5CC->setText(QStringLiteral("1"));
            // The answers are given in the order they are asked for: Yes to the question, then OK
            // to the message. Swapped, the question would get the wrong reply.
            script.answer(ui::vbYes).answer(ui::vbOK);
            return form;
        },
        [](frmMedicationRecord &form) { form.cmdSaveParDrugs->click(); },
        [&](int round) {
            // The seeded rows hold the same item code, 200301, but their dosage is 20 MG and they
            // belong to other admissions, so they don't count here.
            return count(connection,
                         QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseMedicationRecord WHERE IDNum = ? AND ItemID = "
                                        "'200301' AND Dosage = ?"),
                         {admission.idNum, QStringLiteral("%1 MG IV").arg(round)}) == 1;
        });
    // These pointers outlive the function, whereas the connection given to the objects belongs to
    // the local hospital. They are released here, before the hospital is destroyed.
    modStart::Drug.reset();
    modStart::DrugListCSR.reset();
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_SaveMedicationRecord)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// `events` code blue events of the admission, a day apart.
void fillCodeBlue(db::Connection &connection, const QString &idNum, int events)
{
    // One transaction for the whole fill, so up to 200 rows are committed once. Event 0 is on 1
    // January 2026 at 03:00 and logged at 04:00; event 199 falls on 19 July, still before the
    // ward's day in December. The minutes in the remarks run from 5 to 24 and start again at event
    // 20.
    db::Transaction fill(connection);
    for (int e = 0; e < events; ++e)
        connection.execute(QStringLiteral("INSERT INTO STATION..tbNurseCodeBlue (IDNum, StationID, RoomID, EventDate, Remarks, "
                                          "UserID, DateLogged) VALUES (?, 'BMW', 'B001', ?, ?, '10231', ?)"),
                           {idNum, QDateTime(QDate(2026, 1, 1), QTime(3, 0)).addDays(e),
                            QStringLiteral("REVIVED; CPR FOR %1 MINUTES").arg(5 + e % 20),
                            QDateTime(QDate(2026, 1, 1), QTime(4, 0)).addDays(e)});
    fill.commit();
}

/// A new event of an admission with 20 on its log: the signature, the row
/// with its station-log line, the message and the log read again.
void BM_SaveCodeBlue(benchmark::State &state)
{
    // Unlike the saves above, the check also looks at the form, because reading the log again is
    // part of what is measured.
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    fillDischarged(connection, QStringLiteral("STATION..tbNurseCodeBlue"),
                   QStringLiteral("IDNum, StationID, RoomID, EventDate, Remarks, UserID, DateLogged"),
                   QStringLiteral("IDNum, '3MW', RoomID, AdmDate, 'CPR STOPPED', '10231', AdmDate"));
    SignedWard ward(hospital);
    const BenchHospital::Admission &admission = patientOf(hospital);
    // Twenty older events give the log a fixed length. With the heading and the new event the grid
    // must show 20 + 1 + 1 = 22 rows, and the table must hold 21 for the admission.
    fillCodeBlue(connection, admission.idNum, 20);
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    patient.HospNum = admission.hospNum;
    patient.RoomID = QStringLiteral("B001");
    patient.StationID = hospital.stationID();
    // The same text in all rounds. It differs from the fill's remarks, which begin with REVIVED,
    // so the new event can be found and deleted by it.
    const QString remarks = QStringLiteral("BENCH EVENT");
    // The check receives the round but not the form, so the preparation leaves the form's address
    // here. It is read after the save, which therefore must leave the form loaded.
    frmCodeBlue *log = nullptr;
    bench::timeFormAction<frmCodeBlue>(
        state, connection,
        [&](ui::DialogScript &script, int) -> frmCodeBlue & {
            // Removes the event saved by the round before, so the log is back to twenty. Without
            // it the grid would have 23 rows in the second round and the check would fail. It runs
            // before load(), so the form doesn't list the old event either.
            connection.execute(QStringLiteral("DELETE FROM STATION..tbNurseCodeBlue WHERE IDNum = ? AND Remarks = ?"),
                               {admission.idNum, remarks});
            auto &form = ui::form<frmCodeBlue>();
            log = &form;
            form.setPatient(patient);
            form.load();
            // A new entry is started before the remarks are typed, so the text belongs to the new
            // event and not to one shown from the log.
            form.cmdNew_Click();
            form.txtRemarks->setPlainText(remarks);
            script.answer(ui::vbOK);
            return form;
        },
        [](frmCodeBlue &form) { form.cmdSave->click(); },
        [&](int) {
            // The new event is listed first, above the twenty.
            return log->grdCodeBlue->Rows() == 22 && log->grdCodeBlue->TextMatrix(1, 4) == remarks
                   && count(connection, QStringLiteral("SELECT COUNT(*) FROM STATION..tbNurseCodeBlue WHERE IDNum = ?"),
                            {admission.idNum}) == 21;
        });
    // One for writing the event with its station-log line and one for reading the log again.
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_SaveCodeBlue)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The code blue log of an admission with `events` events, read as the form
/// opens and after every save.
void BM_LoadCodeBlueLog(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int events = int(state.range(0));
    SignedWard ward(hospital);
    const BenchHospital::Admission &admission = patientOf(hospital);
    fillCodeBlue(connection, admission.idNum, events);
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    patient.HospNum = admission.hospNum;
    patient.RoomID = QStringLiteral("B001");
    // The form is opened and loaded once, outside the measurement, and LoadLogs() is then called
    // on it again and again. The figures show the reading and listing of the log without the cost
    // of building the form.
    auto &form = ui::form<frmCodeBlue>();
    form.setPatient(patient);
    form.load();
    bench::timeStatements(state, connection, [&] { form.LoadLogs(); }, bench::Settle::Events);
    // One row more than the events because of the heading: 100 events need 101 rows. The test
    // stands after the loop, so it costs no measured time, and a short list marks the run as
    // failed instead of reporting a flattering time.
    if (form.grdCodeBlue->Rows() != events + 1)
        state.SkipWithError("the events were not all listed");
    // The bound is the same for 100 and 200 events, so a query for each listed row would break it
    // at once.
    bench::tripsAtMost(state, 1);
}
// The two lengths are there to be compared with each other. The number of calls is left to the
// library, with a minimum running time, as repeated reads don't change the data.
BENCHMARK(BM_LoadCodeBlueLog)->ArgName("events")->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

/// `tests` glucose tests of the admission, one a charge slip, every other
/// one validated.
void fillGlucose(db::Connection &connection, const QString &idNum, int tests)
{
    // Tests are six hours apart, and the LL makes the seconds a 64-bit product. Test 10 gets slip
    // CBG-000010, is dated 3 November at 18:00 and has the result 90 + 10 = 100. Results run from
    // 90 to 149 and repeat after 60 tests. An odd test has a validator and a date; an even one has
    // null in both.
    db::Transaction fill(connection);
    for (int t = 0; t < tests; ++t)
        connection.execute(QStringLiteral("INSERT INTO STATION..tbglucoseResult (IDNo, RefNo, TestDate, ExamName, Result, Unit, "
                                          "NormalValues, PerformedBy, PerformedDate, ResultDate, ValidatedBy, ValidatedDate, "
                                          "EncodedBy) VALUES (?, ?, ?, 'CBG', ?, 'mg/dL', '70 - 110', 'HARPER, ELLEN', ?, ?, ?, "
                                          "?, '10457')"),
                           {idNum, QStringLiteral("CBG-%1").arg(t, 6, 10, QLatin1Char('0')),
                            QDateTime(QDate(2026, 11, 1), QTime(6, 0)).addSecs(3600LL * 6 * t), QString::number(90 + t % 60),
                            QDateTime(QDate(2026, 11, 1), QTime(6, 5)).addSecs(3600LL * 6 * t),
                            QDateTime(QDate(2026, 11, 1), QTime(6, 10)).addSecs(3600LL * 6 * t),
                            t % 2 ? QVariant(QStringLiteral("MORGAN, DAVID")) : QVariant(),
                            t % 2 ? QVariant(QDateTime(QDate(2026, 11, 1), QTime(7, 0)).addSecs(3600LL * 6 * t)) : QVariant()});
    fill.commit();
}

/// A glucose result entered for a charged test of an admission with 20
/// results: the signature, the hospital's procedure and the message.
void BM_SaveGlucoseResult(benchmark::State &state)
{
    // The admission has its own 20 results among those of the discharged patients, so finding the
    // one slip has work to do within the admission as well as in the whole table.
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    // The slip number is built from the admission's own number, so seeded slips differ from one
    // another.
    fillDischarged(connection, QStringLiteral("STATION..tbglucoseResult"),
                   QStringLiteral("IDNo, RefNo, TestDate, ExamName, Result, Unit, PerformedBy, ResultDate, EncodedBy"),
                   QStringLiteral("IDNum, 'CBG-' || IDNum, AdmDate, 'CBG', '98', 'mg/dL', 'HARPER, ELLEN', AdmDate, '10231'"));
    SignedWard ward(hospital);
    const BenchHospital::Admission &admission = patientOf(hospital);
    fillGlucose(connection, admission.idNum, 20);
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    patient.HospNum = admission.hospNum;
    patient.LastName = QStringLiteral("BENCH");
    patient.FirstName = QStringLiteral("PATIENT");
    // Slip 10 of the twenty made by fillGlucose. Ten is even, so this test has no validator yet.
    // The text must keep the six-digit padding used there, and the number must stay below 20.
    const QString slip = QStringLiteral("CBG-000010");
    bench::timeFormAction<frmCBGResult>(
        state, connection,
        [&](ui::DialogScript &script, int round) -> frmCBGResult & {
            auto &form = ui::form<frmCBGResult>();
            form.setCharge(patient, slip);
            form.load();
            // The remainder keeps the value between 100 and 199, and the check repeats the same
            // formula; change both together. Round 7 enters 107.
            form.txtResult->setText(QString::number(100 + round % 100));
            form.txtUnit->setText(QStringLiteral("mg/dL"));
            form.txtNormalValues->setText(QStringLiteral("70 - 110"));
            form.txtPerformedBy->setText(QStringLiteral("HARPER, ELLEN"));
            script.answer(ui::vbOK);
            return form;
        },
        [](frmCBGResult &form) { form.cmdSave->click(); },
        [&](int round) {
            // Admission, slip and result must all match in one row, and the form must have closed
            // itself after the save.
            return count(connection, QStringLiteral("SELECT COUNT(*) FROM STATION..tbglucoseResult WHERE IDNo = ? AND RefNo = ? "
                                                    "AND Result = ?"),
                         {admission.idNum, slip, QString::number(100 + round % 100)}) == 1
                   && !ui::isLoaded<frmCBGResult>();
        });
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_SaveGlucoseResult)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// The glucose tests of an admission with `tests` results, as the results
/// page lists them.
void BM_LoadGlucoseResults(benchmark::State &state)
{
    BenchHospital hospital;
    db::Connection &connection = hospital.connection();
    const int tests = int(state.range(0));
    SignedWard ward(hospital);
    const BenchHospital::Admission &admission = patientOf(hospital);
    fillGlucose(connection, admission.idNum, tests);
    // The page is created directly, not through ui::form, so it is a local object that goes before
    // the ward and the hospital do.
    ResultsTab tab;
    PatientInWork patient;
    patient.IdNum = admission.idNum;
    patient.HospNum = admission.hospNum;
    tab.setPatient(patient);
    // The patient is set once before this, and the timed part is the reading and listing alone.
    bench::timeStatements(state, connection, [&] { tab.LoadCBGResults(); }, bench::Settle::Events);
    // The heading adds one row, so 200 tests must give 201. A list cut short would look fast,
    // which is why the run is failed instead.
    if (tab.mshCBG->Rows() != tests + 1)
        state.SkipWithError("the tests were not all listed");
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_LoadGlucoseResults)->ArgName("tests")->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(1.0));

/// A compliance note written on a doctor's order: the question, the
/// signature, the owner's check, the note and the message.
void BM_SaveComplianceNote(benchmark::State &state)
{
    // All rounds write on the same order, so the order is made once here and put back to its
    // unanswered state before each save.
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    fillDischarged(connection, QStringLiteral("DOCTORS..DOC_ORDERS"),
                   QStringLiteral("IDNUM, OrderDate, DoctorID, DocOrder, NurseNote, NurseID"),
                   QStringLiteral("IDNum, AdmDate, 'D0101', 'VITAL SIGNS EVERY 4 HOURS', 'CARRIED OUT', '10231'"));
    SignedWard ward(hospital);
    const BenchHospital::Admission &admission = patientOf(hospital);
    // This order is added after the seeded ones, and it must be: its number is read back next as
    // the highest in the table.
    connection.execute(QStringLiteral("INSERT INTO DOCTORS..DOC_ORDERS (IDNUM, OrderDate, DoctorID, DocOrder) "
                                      "VALUES (?, '2026-12-12 08:00:00', 'D0101', 'NPO AFTER MIDNIGHT')"),
                       {admission.idNum});
    // The number is given by the database, so it has to be asked for. The form and the check use
    // it as text.
    const QString transNum = connection.query(QStringLiteral("SELECT MAX(TransNum) FROM DOCTORS..DOC_ORDERS"))
                                 .value(0, 0)
                                 .toString();
    bench::timeFormAction<frmDocCompliance>(
        state, connection,
        [&](ui::DialogScript &script, int round) -> frmDocCompliance & {
            // Takes the note and its nurse off again, before the form loads. The next save then
            // meets an order nobody has answered, as in the first round, rather than one already
            // owned by a nurse.
            connection.execute(QStringLiteral("UPDATE DOCTORS..DOC_ORDERS SET NurseNote = NULL, NurseID = NULL "
                                              "WHERE TransNum = ?"),
                               {transNum});
            auto &form = ui::form<frmDocCompliance>();
            form.AdmNum = admission.idNum;
            form.HospNum = admission.hospNum;
            form.PatientName = QStringLiteral("BENCH, PATIENT");
            form.Doctor = QStringLiteral("ASHCROFT, MIRIAM");
            form.Room = QStringLiteral("B001");
            form.DocOrder = QStringLiteral("NPO AFTER MIDNIGHT");
            form.TransNum = transNum;
            form.load();
            form.txtNurseCompliance->setPlainText(QStringLiteral("NPO SIGN POSTED, ROUND %1").arg(round));
            // Yes for the question that comes before the save and OK for the message after it, in
            // that order.
            script.answer(ui::vbYes).answer(ui::vbOK);
            return form;
        },
        [](frmDocCompliance &form) { form.cmdInput[1]->click(); },
        [&](int round) {
            // The nurse is checked along with the note, so a note stored without its signer, or
            // under another one, fails the round.
            return count(connection, QStringLiteral("SELECT COUNT(*) FROM DOCTORS..DOC_ORDERS WHERE TransNum = ? AND NurseNote = ? "
                                                    "AND NurseID = ?"),
                         {transNum, QStringLiteral("NPO SIGN POSTED, ROUND %1").arg(round), kNurse}) == 1;
        });
    bench::tripsAtMost(state, 2);
}
BENCHMARK(BM_SaveComplianceNote)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

/// Today's supervisor sheet of 40 activities saved over the stored one,
/// among the sheets of ten years: the signature, the replacement in one
/// transaction and the message. The sheet is the hospital's, not an
/// admission's: the bigger hospital must not cost more.
void BM_SaveSupervisorSheet(benchmark::State &state)
{
    // No admission is chosen in this benchmark, as the sheet belongs to the day. The argument
    // changes only the size of the hospital around it.
    BenchHospital hospital(int(state.range(0)));
    db::Connection &connection = hospital.connection();
    // The counter runs from 0 to 3649 and adds that many days to 12 December 2016, giving one
    // sheet a day up to 9 December 2026, three days before the sheet being saved. One statement
    // builds them all, in the database's own dialect, so the table is named here in its quoted
    // form.
    connection.runNative(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < 3650) "
                                        "INSERT INTO \"STATION.tbSupervisorActivities\" (Value, Date, UserID, Transdate, "
                                        "SupervisorShift1) SELECT 'ROUNDS:1:1:1:|', datetime('2016-12-12', '+' || i || ' days'), "
                                        "'10005', datetime('2016-12-12', '+' || i || ' days'), 'PRESCOTT' FROM n"));
    {
        // The block ends the transaction before the ward and the form come into play. The old list
        // of activities is deleted first, so the form has exactly the 40 made here and the loops
        // over rows 1 to 40 fit it.
        db::Transaction fill(connection);
        connection.execute(QStringLiteral("DELETE FROM STATION..tbBuildSupervisorActivity"));
        for (int a = 1; a <= 40; ++a)
            connection.execute(QStringLiteral("INSERT INTO STATION..tbBuildSupervisorActivity (ActivityID, Activity, Status) "
                                              "VALUES (?, ?, 'A')"),
                               {a, QStringLiteral("ACTIVITY %1").arg(a)});
        fill.commit();
    }
    SignedWard ward(hospital);
    // Midnight, without the ward's 10:00, because the check compares the Date column with this
    // exact value.
    const QDateTime today(QDate(2026, 12, 12), QTime(0, 0));
    bench::timeFormAction<frmDailyMonitoring>(
        state, connection,
        [&](ui::DialogScript &script, int round) -> frmDailyMonitoring & {
            auto &form = ui::form<frmDailyMonitoring>();
            form.load();
            // The date is set first, then the activities are loaded for it, and the cells are
            // filled last. Loading after the cells were filled could replace what was typed.
            form.dtpDate->setValue(today);
            form.LoadDailyActivities();
            // Row 0 is the heading and the marks go into columns 2 to 4, 120 cells in all. Row 1,
            // column 2 in round 3 gets (1 + 2 + 3) % 5 = 1. Since the round is part of the sum, a
            // cell differs from its value in the round before, so there is a real change to save.
            for (int r = 1; r <= 40; ++r)
                for (int c = 2; c <= 4; ++c)
                    form.grdActivities->setTextMatrix(r, c, QString::number((r + c + round) % 5));
            // The seeded sheets have PRESCOTT without a number, so a name with the round in it can
            // come only from this benchmark's saves.
            form.txtSupervisor[0]->setText(QStringLiteral("PRESCOTT %1").arg(round));
            script.answer(ui::vbOK);
            return form;
        },
        [](frmDailyMonitoring &form) { form.cmdSave_Click(); },
        [&](int round) {
            // One sheet for the day with this round's supervisor. The name is what shows that the
            // sheet of the round before was not simply left in place.
            return count(connection, QStringLiteral("SELECT COUNT(*) FROM STATION..tbSupervisorActivities WHERE Date = ? "
                                                    "AND SupervisorShift1 = ?"),
                         {today, QStringLiteral("PRESCOTT %1").arg(round)}) == 1;
        });
    // The deletion and the new sheet must go to the database together; a trip for each of the 40
    // activities would be far over the bound.
    bench::tripsAtMost(state, 1);
}
BENCHMARK(BM_SaveSupervisorSheet)->ArgName("admissions")->Arg(2000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace recordFormsBench
