// Two nurses, one patient, two computers: every record window whose Save
// writes back over what it read goes only over what she saw. Another
// station's save between her opening and her Save refuses hers: nothing of
// hers is written or logged, she is told what changed (by whom and when,
// where the rows record it), her typing stays in the boxes, and the other
// station's rows stand. Where nobody else wrote, her Save goes through.

#include "records/RecordsFixture.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionSettings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "records/NotesTab.h"
#include "records/ProfileTab.h"
#include "records/frmDailyMonitoring.h"
#include "records/frmDocCompliance.h"
#include "records/frmDoctors.h"
#include "records/frmFluid.h"
#include "records/frmHAMA.h"
#include "records/frmHtWt.h"
#include "records/frmNursePreopChecklist.h"
#include "records/frmPreAnesthetic.h"
#include "records/frmPrecautions.h"
#include "records/frmSurgicalTreatment.h"
#include "startup/modStartSettings.h"
#include "support/FaultSeam.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace {

// These pieces are joined in the order subject, kChanged, the row's by, kNothingSaved, kStoredNow,
// the row's storedNow, kShowStored. The spacing and punctuation live in the pieces: kChanged and
// by start with a blank and kNothingSaved starts with the full stop, so an empty by still leaves a
// well-formed sentence.
const QString kChanged = QStringLiteral(" was changed at another station since this window read it");
const QString kNothingSaved = QStringLiteral(". Nothing was saved; your entries are still on the screen.");
const QString kStoredNow = QStringLiteral("\r\n\r\nStored now:\r\n");
// The question closes the same box as the refusal, so one answer settles both: Yes reloads the
// window from the stored rows, No keeps her typing.
const QString kShowStored =
    QStringLiteral("\r\n\r\nShow what is stored now? Your entries on the screen will be replaced by it.");
/// The other station's nurse, as every list names her, and her moment.
const QString kByHarper = QStringLiteral(" (by HARPER, ELLEN, 12/12/2026 9:15 AM)");

// The fixture holds both stations: the windows work on the inherited db connection, and the other
// nurse's writes go through a second connection to the same database. The using declarations are
// public because the row tables are built from free functions and lambdas, which reach the fixture
// only through a reference to it.
class TwoStationsTest : public RecordsTest
{
public:
    using RecordsTest::db;
    using RecordsTest::patient;
    using RecordsTest::script;

    TwoStationsTest() : RecordsTest(true)
    {
        // The second connection opens the very file the first one uses, so what it writes is what
        // her Save finds when it compares.
        other.open(db::ConnectionSettings::sqlite(db.filePath()));
        // Both tables start empty because the profile rows expect the other station's row to be
        // reported as new, for example "Added: AllergyID1: F2". A leftover row for this patient
        // would change that text and the first value storedValue reads.
        db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbMasterAllergies"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseProfile"));
    }
    // ClientName is program-wide state that outlives the fixture, so it is emptied here to keep
    // one test's value from reaching the next.
    ~TwoStationsTest() override { modStart::ClientName.clear(); }

    /// Opens `Form` modally as the patient list opens it: `prepare` sets what
    /// the list hands over, `act` works in it as the nurse.
    template <class Form>
    void openModal(const std::function<void(Form &)> &prepare, const std::function<void(Form &)> &act)
    {
        // The form comes by reference from ui::form and is not owned here. The callers' lambdas
        // capture their locals by reference, which works because showModal returns only after the
        // dialog has closed.
        Form &form = ui::form<Form>();
        // The handler is registered under the form's objectName before anything is shown, since it
        // has to be waiting when the dialog opens. The cast in it relies on that name belonging to
        // a dialog of type Form. Closing comes after act, so the boxes can still be read at the
        // end of act.
        script.onModal(form.objectName(), [&](QDialog &shown) {
            act(static_cast<Form &>(shown));
            closeUnasked(shown);
        });
        // The hand-over comes before showModal, so the patient is already set when the form loads
        // its rows.
        prepare(form);
        ui::showModal(form);
    }

    /// The values of the first row `question` answers on the nurse's own
    /// connection, joined by commas.
    QString storedValue(const db::Sql &question)
    {
        // The query runs on her connection, so it also shows what the other station has stored.
        const db::Recordset rows = db.connection().query(question);
        QStringList values;
        // Only the first row is read, and an empty result gives an empty string. A null column
        // adds an empty part, so F2 in the first of two columns and nothing in the second reads as
        // "F2,", with the comma kept.
        for (int i = 0; !rows.eof() && i < rows.fieldCount(); ++i)
            values << rows.value(0, i).toString();
        return values.join(u',');
    }

    // As a member of the derived fixture it is destroyed before the base class's db, so the second
    // connection is gone before the first one's owner is torn down.
    db::Connection other;
};

/// One window and the kind of rows its Save writes back.
struct Row
{
    // It serves as the trace text and, after blanks, apostrophes and hyphens are dealt with, as
    // part of the test's name. It must therefore be unique among the rows and otherwise hold only
    // letters and digits.
    const char *window;
    /// Opens the window as the nurse, types her entries, lets `meanwhile`
    /// run (the other station's save), presses Save, and answers her
    /// entries as the boxes hold them after it.
    std::function<QString(TwoStationsTest &, const std::function<void()> &meanwhile)> work;
    // This is compared after both outcomes, so the window must still hold her entry after a save
    // that went through as well as after a refused one.
    QString typed;
    /// The other station's save of the same rows, on its own connection.
    std::function<void(TwoStationsTest &)> otherStationSaves;
    /// What the table holds of the rows, as one value.
    std::function<db::Sql(TwoStationsTest &)> stored;
    // This must differ from what her own Save would store, or the check after a refusal could not
    // tell the two apart.
    QString othersValue;
    // It is compared only in the run where nobody else writes. Rows with an empty saved list have
    // no such run and leave it empty.
    QString hersValue;
    /// What is refused, in her words, and who changed it and when where the
    /// rows record it.
    QString subject;
    // It starts with a blank because it follows kChanged directly, and it is empty where the other
    // station's write records no user.
    QString by;
    /// The held columns that differ, as stored now.
    QString storedNow;
    /// The boxes before the save's own answer, and the save's own words.
    QStringList before;
    // An empty list also keeps cases() from making the run without the other station's save.
    // Otherwise it holds one text for each box she answers with OK.
    QStringList saved;
};

// Her text goes in first, then meanwhile runs, then Save is pressed. meanwhile both makes the
// other station's write and queues the answer to the box Save will bring up, so it cannot come
// after the click. The result is read before openModal closes the form; if the form never opened,
// it stays empty and the caller's comparison fails.
QString hamaWork(TwoStationsTest &t, const std::function<void()> &meanwhile)
{
    QString typed;
    t.openModal<frmHAMA>(
        [&](frmHAMA &form) {
            form.IdNum = t.patient.IdNum;
            form.txtPx->setText(t.patient.DisplayName());
        },
        [&](frmHAMA &form) {
            form.txtReasonHAMA->setText(QStringLiteral("WANTS TO GO HOME"));
            meanwhile();
            form.cmdButton[0]->click();
            typed = form.txtReasonHAMA->text();
        });
    return typed;
}

// The tab is no dialog, so it is built and loaded directly. cmdUpdate starts the editing, the tick
// is her entry, and meanwhile falls between the reading and the Save. The state of the box is
// turned into words so that it compares like the text of the other windows. Two rows share this
// function: one has the other station change the allergies, the other the examination.
QString profileWork(TwoStationsTest &t, const std::function<void()> &meanwhile)
{
    ProfileTab tab;
    tab.setPatient(t.patient);
    tab.LoadPatientProfile();
    tab.cmdUpdate->click();
    tab.chkAllergy[2]->click(); // Shrimps
    meanwhile();
    tab.cmdSaveprofile->click();
    return tab.chkAllergy[2]->isChecked() ? QStringLiteral("Shrimps ticked") : QStringLiteral("Shrimps not ticked");
}

// Column 0 is the shift stored as '0'. No date is set here, so the row depends on the form opening
// on 12/12/2026, the day kFluidOfShift asks for.
QString fluidWork(TwoStationsTest &t, const std::function<void()> &meanwhile)
{
    QString typed;
    t.openModal<frmFluid>(
        [&](frmFluid &form) {
            form.IdNum = t.patient.IdNum;
            form.lblID->setText(t.patient.IdNum);
            form.lblPatient->setText(t.patient.DisplayName());
        },
        [&](frmFluid &form) {
            form.txtOral[0]->setText(QStringLiteral("250"));
            meanwhile();
            form.cmdSave[0]->click();
            typed = form.txtOral[0]->text();
        });
    return typed;
}

/// DRUMMOND's order of tamsulosin, which no nurse has answered.
const QString kOpenOrder = QStringLiteral("9");

// Day and shift are fixed in the text and only the patient is bound. Both are compared as strings,
// in the form the other station's INSERT writes them.
const QString kFluidOfShift = QStringLiteral("SELECT Oral FROM STATION..tbNurseFluid WHERE IDNum = ? AND DateEntered = '12/12/2026' "
                                             "AND Shift = '0'");

// The table is built anew on each call, also by cases() and by the test names, where no fixture
// exists. That is why each function takes the fixture as a parameter and captures nothing. A test
// knows its row only by position, so the order must be the same on each call.
std::vector<Row> rows()
{
    return {
        {"the profile's allergies", profileWork, QStringLiteral("Shrimps ticked"),
         [](TwoStationsTest &t) {
             // The other station stores F2 (Eggs) while she ticks Shrimps, which is stored as F3.
             // The INSERT carries no user or time, so the expected message names nobody.
             t.other.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMasterAllergies (HospNum, AllergyID1) VALUES (?, 'F2')"),
                             {t.patient.HospNum});
         },
         [](TwoStationsTest &t) {
             return db::Sql(QStringLiteral("SELECT AllergyID1 FROM PATIENT_DATA..tbMasterAllergies WHERE HospNum = ?"),
                            {t.patient.HospNum});
         },
         QStringLiteral("F2"), QStringLiteral("F3"), QStringLiteral("The patient's allergy record"), QString(),
         QStringLiteral("Added: AllergyID1: F2"),
         {},
         {QStringLiteral("Patient profile successfully updated.")}},
        {"the profile's examination", profileWork, QStringLiteral("Shrimps ticked"),
         [](TwoStationsTest &t) {
             // She ticks an allergy, but the other station writes the examination, which is in
             // another table. The refusal expected here shows that one Save checks both tables and
             // not just the one she touched.
             t.other.execute(QStringLiteral("INSERT INTO STATION..tbNurseProfile (HospNum, IDNum, PEskin, UserID, TransDate) "
                                            "VALUES (?, ?, 'PALE', '10231', '2026-12-12 09:15:00')"),
                             {t.patient.HospNum, t.patient.IdNum});
         },
         [](TwoStationsTest &t) {
             return db::Sql(QStringLiteral("SELECT PEskin FROM STATION..tbNurseProfile WHERE IDNum = ?"), {t.patient.IdNum});
         },
         QStringLiteral("PALE"), QString(), QStringLiteral("The patient's profile"), kByHarper,
         QStringLiteral("Added: PEskin: PALE"),
         {}, {}},
        {"the record of leaving against advice", hamaWork, QStringLiteral("WANTS TO GO HOME"),
         [](TwoStationsTest &t) {
             // User 10231 and 09:15 on 12 December 2026 are what kByHarper spells out as a name
             // and "12/12/2026 9:15 AM". Changing either value here means changing that constant.
             t.other.execute(QStringLiteral("INSERT INTO STATION..tbNurseHAMA (IDNum, ReasonHAMA, UserID, Transdate) "
                                            "VALUES (?, 'FAMILY DECISION', '10231', '2026-12-12 09:15:00')"),
                             {t.patient.IdNum});
         },
         [](TwoStationsTest &t) {
             return db::Sql(QStringLiteral("SELECT ReasonHAMA FROM STATION..tbNurseHAMA WHERE IDNum = ?"), {t.patient.IdNum});
         },
         QStringLiteral("FAMILY DECISION"), QStringLiteral("WANTS TO GO HOME"),
         QStringLiteral("The record of leaving against medical advice"), kByHarper,
         QStringLiteral("Added: ReasonHAMA: FAMILY DECISION"),
         {},
         {QStringLiteral("HAMA details successfully recorded.")}},
        {"the surgical consent",
         [](TwoStationsTest &t, const std::function<void()> &meanwhile) {
             QString typed;
             // The outer lambda gives back typed only after openModal has returned, when the inner
             // one has filled it. The rows below that open a form work the same way.
             t.openModal<frmSurgicalTreatment>(
                 [&](frmSurgicalTreatment &form) {
                     form.IdNum = t.patient.IdNum;
                     form.Sex = t.patient.Sex;
                     form.txtPx->setText(t.patient.DisplayName());
                 },
                 [&](frmSurgicalTreatment &form) {
                     form.txtSurgeon->setText(QStringLiteral("CRUZ, JUAN"));
                     form.txtOperation->setText(QStringLiteral("APPENDECTOMY"));
                     meanwhile();
                     form.cmdButton[0]->click();
                     typed = form.txtOperation->text();
                 });
             return typed;
         },
         QStringLiteral("APPENDECTOMY"),
         [](TwoStationsTest &t) {
             // Two columns are written, so the message has to list both, joined by a semicolon:
             // "Surgeon: REYES, ANA; Operation: CHOLECYSTECTOMY". Columns left null are not
             // listed.
             t.other.execute(QStringLiteral("INSERT INTO STATION..tbSurgicalAuthorization (IDNum, Surgeon, Operation, UserID, "
                                            "Transdate) VALUES (?, 'REYES, ANA', 'CHOLECYSTECTOMY', '10231', "
                                            "'2026-12-12 09:15:00')"),
                             {t.patient.IdNum});
         },
         [](TwoStationsTest &t) {
             return db::Sql(QStringLiteral("SELECT Operation FROM STATION..tbSurgicalAuthorization WHERE IDNum = ?"),
                            {t.patient.IdNum});
         },
         QStringLiteral("CHOLECYSTECTOMY"), QString(), QStringLiteral("The authorization for surgical treatment"), kByHarper,
         QStringLiteral("Added: Surgeon: REYES, ANA; Operation: CHOLECYSTECTOMY"),
         {}, {}},
        {"the pre-operative checklist",
         [](TwoStationsTest &t, const std::function<void()> &meanwhile) {
             QString typed;
             t.openModal<frmNursePreopChecklist>(
                 [&](frmNursePreopChecklist &form) {
                     form.pstrIDNum = t.patient.IdNum;
                     form.txtPx[0]->setText(t.patient.DisplayName());
                 },
                 [&](frmNursePreopChecklist &form) {
                     form.txtOperation->setText(QStringLiteral("APPENDECTOMY"));
                     meanwhile();
                     form.Command1[1]->click();
                     typed = form.txtOperation->text();
                 });
             return typed;
         },
         QStringLiteral("APPENDECTOMY"),
         [](TwoStationsTest &t) {
             // No checklist is stored when she opens the form, so her window read no row at all.
             // The refusal must come from a row that has appeared since, which is why its columns
             // are told as "Added".
             t.other.execute(QStringLiteral("INSERT INTO STATION..tbNursePreOp (IDNum, Operation, UserID, Transdate) "
                                            "VALUES (?, 'CHOLECYSTECTOMY', '10231', '2026-12-12 09:15:00')"),
                             {t.patient.IdNum});
         },
         [](TwoStationsTest &t) {
             return db::Sql(QStringLiteral("SELECT Operation FROM STATION..tbNursePreOp WHERE IDNum = ?"), {t.patient.IdNum});
         },
         QStringLiteral("CHOLECYSTECTOMY"), QString(), QStringLiteral("The pre-operative checklist"), kByHarper,
         QStringLiteral("Added: Operation: CHOLECYSTECTOMY"),
         {}, {}},
        {"the pre-anesthetic evaluation",
         [](TwoStationsTest &t, const std::function<void()> &meanwhile) {
             QString typed;
             t.openModal<frmPreAnesthetic>(
                 [&](frmPreAnesthetic &form) {
                     form.setIdNum(t.patient.IdNum);
                     form.txtPx[0]->setText(t.patient.DisplayName());
                 },
                 [&](frmPreAnesthetic &form) {
                     form.txtOperation->setText(QStringLiteral("APPENDECTOMY"));
                     meanwhile();
                     form.Command1[1]->click();
                     typed = form.txtOperation->text();
                 });
             return typed;
         },
         QStringLiteral("APPENDECTOMY"),
         [](TwoStationsTest &t) {
             // As with the checklist, the conflict is a new row and not a changed one. Her
             // operation and the other station's differ, so the stored value shows whose row is
             // there.
             t.other.execute(QStringLiteral("INSERT INTO STATION..tbNursePreAnesthetic (IDNum, Operation, UserID, Transdate) "
                                            "VALUES (?, 'CHOLECYSTECTOMY', '10231', '2026-12-12 09:15:00')"),
                             {t.patient.IdNum});
         },
         [](TwoStationsTest &t) {
             return db::Sql(QStringLiteral("SELECT Operation FROM STATION..tbNursePreAnesthetic WHERE IDNum = ?"),
                            {t.patient.IdNum});
         },
         QStringLiteral("CHOLECYSTECTOMY"), QString(), QStringLiteral("The pre-anesthetic evaluation"), kByHarper,
         QStringLiteral("Added: Operation: CHOLECYSTECTOMY"),
         {}, {}},
        {"the fluid balance of a shift", fluidWork, QStringLiteral("250"),
         [](TwoStationsTest &t) {
             // This table names its writer in NurseID, where the others above use UserID, yet the
             // message must credit the nurse in the same way. Shift '0' is told as "the 1st
             // shift".
             t.other.execute(QStringLiteral("INSERT INTO STATION..tbNurseFluid (IDNum, DateEntered, Shift, Oral, NurseID, Transdate) "
                                            "VALUES (?, '12/12/2026', '0', '400', '10231', '2026-12-12 09:15:00')"),
                             {t.patient.IdNum});
         },
         [](TwoStationsTest &t) { return db::Sql(kFluidOfShift, {t.patient.IdNum}); }, QStringLiteral("400"),
         QStringLiteral("250"), QStringLiteral("The fluid balance of the 1st shift of 12/12/2026"),
         kByHarper,
         QStringLiteral("Added: Oral: 400"),
         {}, {QStringLiteral("Record updated.")}},
        {"the supervisor's daily monitoring sheet",
         [](TwoStationsTest &t, const std::function<void()> &meanwhile) {
             QString typed;
             // Nothing is handed over, because the sheet belongs to a date and not to a patient.
             t.openModal<frmDailyMonitoring>([](frmDailyMonitoring &) {},
                                            [&](frmDailyMonitoring &form) {
                                                form.txtSupervisor[0]->setText(QStringLiteral("PRESCOTT"));
                                                meanwhile();
                                                form.cmdSave->click();
                                                typed = form.txtSupervisor[0]->text();
                                            });
             return typed;
         },
         QStringLiteral("PRESCOTT"),
         [](TwoStationsTest &t) {
             // The date is bound as a QDateTime at midnight, and the query below binds it the same
             // way, so the two compare equal. The sheet must open on 12 December 2026 for the
             // writes to meet.
             t.other.execute(QStringLiteral("INSERT INTO STATION..tbSupervisorActivities (Value, Date, UserID, Transdate, "
                                            "SupervisorShift1) VALUES ('', ?, '10231', '2026-12-12 09:15:00', 'HALVORSEN')"),
                             {QDateTime(QDate(2026, 12, 12), QTime(0, 0))});
         },
         [](TwoStationsTest &) {
             return db::Sql(QStringLiteral("SELECT SupervisorShift1 FROM STATION..tbSupervisorActivities WHERE Date = ?"),
                            {QDateTime(QDate(2026, 12, 12), QTime(0, 0))});
         },
         QStringLiteral("HALVORSEN"), QString(), QStringLiteral("The supervisor's daily monitoring sheet of this date"), kByHarper,
         QStringLiteral("Added: SupervisorShift1: HALVORSEN"),
         {}, {}},
        {"the precautions",
         [](TwoStationsTest &t, const std::function<void()> &meanwhile) {
             QString typed;
             t.openModal<frmPrecautions>([&](frmPrecautions &form) { form.Patient = t.patient; },
                                        [&](frmPrecautions &form) {
                                            // The same button is pressed twice: the first click
                                            // starts the editing, the second saves. Text set
                                            // before the first click would not be an edit.
                                            form.cmdBtn[1]->click(); // Edit
                                            form.txtPrecautions->setPlainText(QStringLiteral("CONTACT PRECAUTIONS"));
                                            // This Yes answers the question listed in the row's
                                            // before texts. It is queued ahead of meanwhile, which
                                            // adds the answer to the refusal, because the
                                            // confirmation is the first of the two boxes to
                                            // appear.
                                            t.script.answer(ui::vbYes);
                                            meanwhile();
                                            form.cmdBtn[1]->click(); // Save
                                            typed = form.txtPrecautions->toPlainText();
                                        });
             return typed;
         },
         QStringLiteral("CONTACT PRECAUTIONS"),
         [](TwoStationsTest &t) {
             // The history row already exists, so this changes a column and the message gives
             // "Precautions: FALL RISK" without "Added". No user is written, so the row's by stays
             // empty.
             t.other.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET Precautions = 'FALL RISK' WHERE IDNum = ?"),
                             {t.patient.IdNum});
         },
         [](TwoStationsTest &t) {
             return db::Sql(QStringLiteral("SELECT Precautions FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"),
                            {t.patient.IdNum});
         },
         QStringLiteral("FALL RISK"), QString(), QStringLiteral("The patient's list of precautions"), QString(),
         QStringLiteral("Precautions: FALL RISK"),
         {QStringLiteral("You are about to save the changes made. Do you want to continue?")}, {}},
        {"the height and weight",
         [](TwoStationsTest &t, const std::function<void()> &meanwhile) {
             QString typed;
             t.openModal<frmHtWt>(
                 [&](frmHtWt &form) {
                     // The patient and the header's height and weight are handed over together, as
                     // the list does. The other station then moves the stored values to 161 and
                     // 54, away from this header's 160 and 55.
                     form.Patient = t.patient;
                     form.HeaderHeight = QStringLiteral("160");
                     form.HeaderWeight = QStringLiteral("55");
                 },
                 [&](frmHtWt &form) {
                     form.txtHeight[0]->setText(QStringLiteral("57"));
                     meanwhile();
                     form.cmdOption[0]->click();
                     typed = form.txtHeight[0]->text();
                 });
             return typed;
         },
         QStringLiteral("57"),
         [](TwoStationsTest &t) {
             t.other.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET Height = 161, Weight = 54 WHERE IDNum = ?"),
                             {t.patient.IdNum});
         },
         [](TwoStationsTest &t) {
             // Weight is checked although she types only a height. This catches a Save that would
             // put back the weight her window was opened with.
             return db::Sql(QStringLiteral("SELECT Weight FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"), {t.patient.IdNum});
         },
         QStringLiteral("54"), QString(), QStringLiteral("The patient's height and weight entry"), QString(),
         QStringLiteral("Height: 161; Weight: 54"), {}, {}},
        {"the nurse's note of a doctor's order",
         [](TwoStationsTest &t, const std::function<void()> &meanwhile) {
             QString typed;
             t.openModal<frmDocCompliance>(
                 [&](frmDocCompliance &form) {
                     // The form works as nurse 10457, the same one the other station's UPDATE
                     // writes. The refusal therefore has to rest on the note having changed, not
                     // on who changed it.
                     form.TransNum = kOpenOrder;
                     form.NurseID = QStringLiteral("10457");
                 },
                 [&](frmDocCompliance &form) {
                     form.txtNurseCompliance->setPlainText(QStringLiteral("GIVEN AT 9 PM"));
                     // The confirmation before saving takes this Yes. As with the precautions, it
                     // has to be queued before meanwhile adds the answer to the next box.
                     t.script.answer(ui::vbYes);
                     meanwhile();
                     form.cmdInput[1]->click();
                     typed = form.txtNurseCompliance->toPlainText();
                 });
             return typed;
         },
         QStringLiteral("GIVEN AT 9 PM"),
         [](TwoStationsTest &t) {
             // The same nurse, at another computer.
             t.other.execute(QStringLiteral("UPDATE DOCTORS..DOC_ORDERS SET NurseNote = 'GIVEN AT 8 PM', NurseID = '10457' "
                                            "WHERE TransNum = ?"),
                             {kOpenOrder});
         },
         [](TwoStationsTest &) {
             // The UPDATE above stores a nurse but no time, so the expected message has a name in
             // brackets and no date.
             return db::Sql(QStringLiteral("SELECT NurseNote FROM DOCTORS..DOC_ORDERS WHERE TransNum = ?"), {kOpenOrder});
         },
         QStringLiteral("GIVEN AT 8 PM"), QStringLiteral("GIVEN AT 9 PM"), QStringLiteral("The nurse's note of this order"),
         QStringLiteral(" (by MORGAN, DAVID)"), QStringLiteral("NurseNote: GIVEN AT 8 PM"),
         {QStringLiteral("Please verify that the text entered are true and correct. \n\r"
                         "Do you want to proceed in saving these text?")},
         {QStringLiteral("Nurse Notes Successfuly Saved!")}},
        {"the patient's doctors",
         [](TwoStationsTest &t, const std::function<void()> &meanwhile) {
             QString typed;
             // This call comes before the form is opened, because it works on an object outside
             // the form that preparing the form does not touch. The same row in tornRows() does
             // likewise.
             modStart::PatientSearch->ValidateAdmission(t.patient.IdNum);
             t.openModal<frmDoctors>(
                 [&](frmDoctors &form) {
                     form.IdNum = t.patient.IdNum;
                     form.PName = t.patient.DisplayName();
                 },
                 [&](frmDoctors &form) {
                     // The second attending doctor, as picked from the list.
                     form.txtDoctor[1]->setText(QStringLiteral("D0102"));
                     form.lblDoctorName[1]->setText(QStringLiteral("BRANDT, OLIVER K."));
                     meanwhile();
                     form.cmdOption[0]->click();
                     typed = form.txtDoctor[1]->text();
                 });
             return typed;
         },
         QStringLiteral("D0102"),
         [](TwoStationsTest &t) {
             // AttendingDr2 is the column of her second box, so both nurses fill the same field:
             // D0103 from the other station against her D0102.
             t.other.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr2 = 'D0103' WHERE IDNum = ?"),
                             {t.patient.IdNum});
         },
         [](TwoStationsTest &t) {
             return db::Sql(QStringLiteral("SELECT AttendingDr2 FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {t.patient.IdNum});
         },
         QStringLiteral("D0103"), QStringLiteral("D0102"), QStringLiteral("The patient's list of doctors"), QString(),
         QStringLiteral("AttendingDr2: D0103"), {},
         {QStringLiteral("Successfully updated patient's doctors.")}},
        {"a correction of a nurse's note",
         [](TwoStationsTest &t, const std::function<void()> &meanwhile) {
             // The table is emptied first so that the note inserted next is the only one. Both
             // setRow(1) below and the queries that go by IDNum alone depend on that.
             t.db.exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes"));
             t.db.insert(QStringLiteral("STATION..tbNurseNotes"),
                         QVariantMap{{QStringLiteral("IDNum"), t.patient.IdNum},
                                     {QStringLiteral("Transdate"), QStringLiteral("2026-12-11 21:15:00")},
                                     {QStringLiteral("Dayshift"), QStringLiteral("2PM-10PM")},
                                     {QStringLiteral("Notes"), QStringLiteral("Febrile at 9 PM.")},
                                     {QStringLiteral("UserID"), QStringLiteral("10457")}});
             NotesTab tab;
             tab.setPatient(t.patient);
             tab.SetNotesFormat(false);
             tab.LoadShifts();
             tab.LoadNurseNotes();
             // Setting the row and calling the click handler stand in for her click on the note.
             // The text box must be filled from the grid before Edit is pressed.
             tab.mshflexPrevNotes->setRow(1);
             tab.mshflexPrevNotes_Click();
             tab.cmdSaveNotes[1]->click(); // Edit
             tab.txtPrevNotes->setPlainText(QStringLiteral("Febrile at 9 PM; paracetamol given."));
             // The other station's correction comes after she has typed and before Update. Her
             // text is read from the box afterwards, so it must survive the refusal.
             meanwhile();
             tab.cmdSaveNotes[2]->click(); // Update
             return tab.txtPrevNotes->toPlainText();
         },
         QStringLiteral("Febrile at 9 PM; paracetamol given."),
         [](TwoStationsTest &t) {
             // The same nurse's correction at another computer.
             t.other.execute(QStringLiteral("UPDATE STATION..tbNurseNotes SET Notes = 'Febrile at 9 PM; seen by the doctor.' "
                                            "WHERE IDNum = ?"),
                             {t.patient.IdNum});
         },
         [](TwoStationsTest &t) {
             // The other nurse's text and hers both begin with "Febrile at 9 PM", so the whole
             // note is compared.
             return db::Sql(QStringLiteral("SELECT Notes FROM STATION..tbNurseNotes WHERE IDNum = ?"), {t.patient.IdNum});
         },
         QStringLiteral("Febrile at 9 PM; seen by the doctor."), QStringLiteral("Febrile at 9 PM; paracetamol given."),
         QStringLiteral("This nurse's note"), QString(),
         QStringLiteral("Notes: Febrile at 9 PM; seen by the doctor."), {},
         {QStringLiteral("Nurses notes successfully updated.")}},
    };
}


/// One window whose boxes and held rows an opening reads, and a write of
/// another station that may land between any two of its statements.
struct TornRow
{
    // It is used only as trace text here, next to the number k, so that a failure shows both the
    // window and the place in the opening where the write landed.
    const char *window;
    /// Opens the window as the nurse; with `save`, enters her own entry (not
    /// the value the other station writes) and presses Save.
    std::function<void(TwoStationsTest &, bool save)> work;
    /// The other station's `k`-th save, of a value of its own.
    std::function<void(TwoStationsTest &, int k)> otherSaves;
    // This must read the column otherSaves writes, not the one she fills in, since the check is
    // whether the other station's value is still there.
    std::function<db::Sql(TwoStationsTest &)> stored;
    // The value differs for each k. If the k-th write never happened, the table would still hold
    // an earlier value and the comparison would fail instead of passing by accident.
    std::function<QString(int k)> othersValue;
};

/// The profile tab read, and with `save` Shrimps ticked and saved.
void profileOpening(TwoStationsTest &t, bool save)
{
    // Without save it stops after the loading, which gives the number of statements an opening
    // sends. With save, the click on Shrimps toggles the box, so it is a change to store whether
    // or not an earlier round left the tick in the database.
    ProfileTab tab;
    tab.setPatient(t.patient);
    tab.LoadPatientProfile();
    if (!save)
        return;
    tab.cmdUpdate->click();
    tab.chkAllergy[2]->click(); // Shrimps
    tab.cmdSaveprofile->click();
}

// Each row can be run many times over the same database, which is not reset between rounds. The
// other station's writes are therefore written so that they work whatever the round before has
// left.
std::vector<TornRow> tornRows()
{
    return {
        {"the height and weight",
         [](TwoStationsTest &t, bool save) {
             t.openModal<frmHtWt>(
                 [&](frmHtWt &form) {
                     form.Patient = t.patient;
                     // The header read hours ago.
                     form.HeaderHeight = QStringLiteral("160");
                     form.HeaderWeight = QStringLiteral("55");
                 },
                 [&](frmHtWt &form) {
                     // The early return leaves a plain opening and closing for the counting run.
                     // Her typing and Save belong to the runs in which the write lands.
                     if (!save)
                         return;
                     form.txtHeight[0]->setText(QStringLiteral("57"));
                     form.cmdOption[0]->click();
                 });
         },
         [](TwoStationsTest &t, int k) {
             // The height is 150 + k, so a write at the third statement stores 153 and the check
             // expects "153".
             t.other.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET Height = ? WHERE IDNum = ?"),
                             {150 + k, t.patient.IdNum});
         },
         [](TwoStationsTest &t) {
             return db::Sql(QStringLiteral("SELECT Height FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"), {t.patient.IdNum});
         },
         [](int k) { return QString::number(150 + k); }},
        {"the profile's allergies",
         profileOpening,
         [](TwoStationsTest &t, int k) {
             // Any row left by an earlier round, the other station's or hers, is removed first.
             // The patient then has exactly one allergy row and the query's first row is the new
             // one. Both statements go over the other connection, so they do not count among hers.
             t.other.execute(QStringLiteral("DELETE FROM PATIENT_DATA..tbMasterAllergies WHERE HospNum = ?"), {t.patient.HospNum});
             t.other.execute(QStringLiteral("INSERT INTO PATIENT_DATA..tbMasterAllergies (HospNum, Others) VALUES (?, ?)"),
                             {t.patient.HospNum, QStringLiteral("LATEX %1").arg(k)});
         },
         [](TwoStationsTest &t) {
             return db::Sql(QStringLiteral("SELECT Others FROM PATIENT_DATA..tbMasterAllergies WHERE HospNum = ?"),
                            {t.patient.HospNum});
         },
         [](int k) { return QStringLiteral("LATEX %1").arg(k); }},
        {"the profile's admitting diagnosis",
         profileOpening,
         [](TwoStationsTest &t, int k) {
             // The diagnosis is in the history table, not in the allergy or profile tables. This
             // row covers a write that falls between the tab's reading of one table and of
             // another.
             t.other.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatientHistory SET ADMDiagnosis = ? WHERE IDNum = ?"),
                             {QStringLiteral("PNEUMONIA %1").arg(k), t.patient.IdNum});
         },
         [](TwoStationsTest &t) {
             return db::Sql(QStringLiteral("SELECT ADMDiagnosis FROM PATIENT_DATA..tbPatientHistory WHERE IDNum = ?"),
                            {t.patient.IdNum});
         },
         [](int k) { return QStringLiteral("PNEUMONIA %1").arg(k); }},
        {"the patient's doctors",
         [](TwoStationsTest &t, bool save) {
             // The call is part of the measured work, so any statement it sends on her connection
             // is also a place where the other station's write may land.
             modStart::PatientSearch->ValidateAdmission(t.patient.IdNum);
             t.openModal<frmDoctors>(
                 [&](frmDoctors &form) {
                     form.IdNum = t.patient.IdNum;
                     form.PName = t.patient.DisplayName();
                 },
                 [&](frmDoctors &form) {
                     if (!save)
                         return;
                     // The fifth attending doctor, as picked from the list.
                     form.txtDoctor[4]->setText(QStringLiteral("D0102"));
                     // Code and name are set together because the list that would fill both is not
                     // opened here.
                     form.lblDoctorName[4]->setText(QStringLiteral("BRANDT, OLIVER K."));
                     form.cmdOption[0]->click();
                 });
         },
         [](TwoStationsTest &t, int k) {
             // She fills the fifth box while the other station changes the second doctor. Her Save
             // must not put back the second doctor as she first read him; for k = 2 the column has
             // to read DX2.
             t.other.execute(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET AttendingDr2 = ? WHERE IDNum = ?"),
                             {QStringLiteral("DX%1").arg(k), t.patient.IdNum});
         },
         [](TwoStationsTest &t) {
             return db::Sql(QStringLiteral("SELECT AttendingDr2 FROM PATIENT_DATA..tbPatient WHERE IDNum = ?"), {t.patient.IdNum});
         },
         [](int k) { return QStringLiteral("DX%1").arg(k); }},
        {"the supervisor's daily monitoring sheet",
         [](TwoStationsTest &t, bool save) {
             t.openModal<frmDailyMonitoring>([](frmDailyMonitoring &) {},
                                            [&](frmDailyMonitoring &form) {
                                                if (!save)
                                                    return;
                                                form.txtSupervisor[1]->setText(QStringLiteral("PRESCOTT"));
                                                form.cmdSave->click();
                                            });
         },
         [](TwoStationsTest &t, int k) {
             // One midnight value is used for both the DELETE and the INSERT, so the row removed
             // and the row added are of the same sheet.
             const QDateTime date(QDate(2026, 12, 12), QTime(0, 0));
             // Her Save in an earlier round may have stored a sheet for this date. Deleting it
             // first leaves a single row, so the query cannot pick up an older one.
             t.other.execute(QStringLiteral("DELETE FROM STATION..tbSupervisorActivities WHERE Date = ?"), {date});
             t.other.execute(QStringLiteral("INSERT INTO STATION..tbSupervisorActivities (Value, Date, UserID, Transdate, "
                                            "SupervisorShift1) VALUES ('', ?, '10232', '2026-12-12 09:15:00', ?)"),
                             {date, QStringLiteral("HALVORSEN %1").arg(k)});
         },
         [](TwoStationsTest &) {
             return db::Sql(QStringLiteral("SELECT SupervisorShift1 FROM STATION..tbSupervisorActivities WHERE Date = ?"),
                            {QDateTime(QDate(2026, 12, 12), QTime(0, 0))});
         },
         [](int k) { return QStringLiteral("HALVORSEN %1").arg(k); }},
    };
}

// Another station's save landing between any two statements of her
// opening is never saved over: the boxes show the very rows her Save goes
// over, so her save either carries the other station's value as she saw
// it, or is refused and tells her.
TEST_F(TwoStationsTest, AWriteLandingAnywhereInHerOpeningIsNeverSavedOver)
{
    // Whether a round ends in a success box or a refusal depends on where the write lands, so the
    // answers cannot be queued one by one as in the other tests.
    script.answerAsNurse({});
    for (const TornRow &row : tornRows()) {
        SCOPED_TRACE(row.window);
        int statements = 0;
        {
            // The recorder lives in its own block, so it is gone before the tap is set on the same
            // connection. The count is taken while it still exists.
            db::SentStatements sent(db.connection());
            row.work(*this, false);
            statements = int(sent.texts().size());
        }
        // With no statements the loop below would not run at all and the test would pass without
        // having checked anything.
        ASSERT_GT(statements, 0);
        // An opening that sent five statements is repeated five times, with the write landing at
        // the first, then the second, and so on.
        for (int k = 1; k <= statements; ++k) {
            SCOPED_TRACE(k);
            int seen = 0;
            // seen goes on counting through the statements of her Save, but it equals k only once,
            // so the other station writes once in a round. That write uses the other connection
            // and does not come back through this tap.
            db::setStatementTap(db.connection(), [&](const QString &) {
                if (++seen == k)
                    row.otherSaves(*this, k);
            });
            row.work(*this, true);
            // The tap refers to seen, which ends with this round, so it must be taken off here. It
            // also has to be gone before storedValue sends its own query on the same connection.
            db::setStatementTap(db.connection(), nullptr);
            // A refused Save must end its transaction too; one left open would carry over into the
            // next round.
            EXPECT_FALSE(db.connection().inTransaction());
            // The check is the same whether her Save went through or was refused: in both cases
            // the other station's value must be in the table.
            EXPECT_EQ(storedValue(row.stored(*this)), row.othersValue(k)) << "the other station's value stands";
        }
    }
}

// The parameter is a position in rows() and whether the other station writes. The row itself is
// fetched again inside the test, as its functions need a live fixture to work on.
class TwoStationsRows : public TwoStationsTest, public ::testing::WithParamInterface<std::tuple<std::size_t, bool>>
{
};

/// Every row with the other station's save; the rows whose save does not
/// print, also without it.
std::vector<std::tuple<std::size_t, bool>> cases()
{
    // With the 13 rows above, 6 of which have saved texts, this makes 19 cases: 13 with the other
    // station's save and 6 without.
    std::vector<std::tuple<std::size_t, bool>> all;
    const std::vector<Row> table = rows();
    for (std::size_t i = 0; i < table.size(); ++i) {
        all.emplace_back(i, true);
        // Without saved texts there is nothing to compare her successful save with, so the row
        // gets only the refused case.
        if (!table[i].saved.isEmpty())
            all.emplace_back(i, false);
    }
    return all;
}

// One body serves both outcomes. The row's work opens the window and types; the lambda then makes
// the other station's write, if there is one, and queues the answers; the Save follows. Afterwards
// the messages and the stored value show whether her Save was refused or went through.
TEST_P(TwoStationsRows, HerSaveGoesOnlyOverWhatSheSaw)
{
    const std::size_t index = std::get<0>(GetParam());
    const bool otherWrites = std::get<1>(GetParam());
    // The row is copied because rows() returns a temporary vector; a reference into it would
    // dangle after this line.
    const Row row = rows().at(index);
    SCOPED_TRACE(row.window);
    // This is read before the window opens, so it is the value from before either nurse wrote.
    const QString before = storedValue(row.stored(*this));
    const QString typed = row.work(*this, [&] {
        if (otherWrites)
            row.otherStationSaves(*this);
        // A refusal is one box, answered by one key. A save that goes through needs one OK for
        // each text in saved. These answers come after the Yes that some rows queue themselves for
        // their confirmation.
        if (otherWrites)
            script.pressOnBox(Qt::Key_Return); // No, the default: her entries stay
        else
            for (qsizetype i = 0; i < row.saved.size(); ++i)
                script.answer(ui::vbOK);
    });
    EXPECT_FALSE(db.connection().inTransaction());
    EXPECT_EQ(typed, row.typed) << "her entries stay on the screen";
    if (otherWrites) {
        // For the HAMA row this gives one box that begins "The record of leaving against medical
        // advice was changed at another station", goes on with the nurse and time, and lists
        // "Added: ReasonHAMA: FAMILY DECISION" under "Stored now:". The exact list also proves
        // that no success box followed.
        EXPECT_EQ(script.messages(),
                  row.before + QStringList{row.subject + kChanged + row.by + kNothingSaved + kStoredNow + row.storedNow
                                           + kShowStored});
        EXPECT_EQ(storedValue(row.stored(*this)), row.othersValue) << "the other station's rows stand";
        EXPECT_TRUE(logLines().isEmpty()) << "nothing logged of a save refused";
        EXPECT_EQ(validations(), 1);
    } else {
        EXPECT_EQ(script.messages(), row.before + row.saved);
        // The value must have moved from where it began, so a table that already held her value
        // cannot make the next check pass.
        EXPECT_NE(storedValue(row.stored(*this)), before);
        EXPECT_EQ(storedValue(row.stored(*this)), row.hersValue);
    }
}

// The last argument names each case, because bare numbers would not show which window failed.
INSTANTIATE_TEST_SUITE_P(Windows, TwoStationsRows,
                         ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<std::tuple<std::size_t, bool>> &info) {
                             QString name = QString::fromLatin1(rows().at(std::get<0>(info.param)).window);
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must be unique. "the profile's allergies" becomes
                             // the_profiles_allergies_OtherStationSaved. A new row with other
                             // punctuation in its window text needs that handled here as well.
                             name = name.replace(u' ', u'_').remove(u'\'').remove(u'-');
                             return (name + (std::get<1>(info.param) ? QStringLiteral("_OtherStationSaved")
                                                                     : QStringLiteral("_NobodyElse")))
                                 .toStdString();
                         });

// The profile of two nurses at two computers: A ticks Eggs and types a
// family history and saves; B, whose tab was read before, ticks Shrimps and
// saves. B is told and nothing of hers is written: A's allergy stands. B
// asks to see what is stored, ticks Shrimps again over it, and both stand.
TEST_F(TwoStationsTest, TheProfileNeverWipesTheOtherNursesAllergy)
{
    // B's tab is loaded before A's block runs, so B holds the state from before A's save. Loading
    // it later would leave nothing to refuse.
    ProfileTab tabB;
    tabB.setPatient(patient);
    tabB.LoadPatientProfile();
    tabB.cmdUpdate->click();

    {
        // A, at the other computer.
        db::setShared(&other);
        // The tab is built after setShared has pointed the program's shared connection at the
        // other station, so A reads and saves as the second computer.
        ProfileTab tabA;
        tabA.setPatient(patient);
        tabA.LoadPatientProfile();
        tabA.cmdUpdate->click();
        tabA.chkAllergy[1]->click(); // Eggs
        tabA.txtFMOthers->setPlainText(QStringLiteral("Diabetes on the mother's side"));
        script.answer(ui::vbOK);
        tabA.cmdSaveprofile->click();
        // Her own connection is put back before B goes on. Otherwise B's Save would go out over
        // A's connection and the test would no longer have two stations.
        db::setShared(&db.connection());
    }
    const auto allergies = [&] {
        return storedValue({QStringLiteral("SELECT AllergyID1, AllergyID2 FROM PATIENT_DATA..tbMasterAllergies WHERE HospNum = ?"),
                            {patient.HospNum}});
    };
    const auto familyHistory = [&] {
        return storedValue({QStringLiteral("SELECT Others FROM STATION..tbNurseProfile WHERE IDNum = ?"), {patient.IdNum}});
    };
    // The rest makes sense only if A's save is stored, so the test stops here if it is not. "F2,"
    // is Eggs in the first column and an empty second one.
    ASSERT_EQ(allergies(), QStringLiteral("F2,"));

    tabB.chkAllergy[2]->click(); // Shrimps
    // A's success box is dropped from the record, so the count of messages below covers B's Save
    // alone.
    script.clearShown();
    script.answer(ui::vbYes); // show what is stored now
    tabB.cmdSaveprofile->click();
    ASSERT_EQ(script.messages().size(), 1);
    // A changed both the allergies and the profile, yet B gets one box and it names the allergy
    // record. Only the start is compared; the list of what is stored now is left out.
    EXPECT_TRUE(script.messages().first().startsWith(QStringLiteral("The patient's allergy record") + kChanged))
        << script.messages().first().toStdString();
    // F3 must not appear beside F2: the refusal stores none of B's entries, not even a tick that
    // A's save did not touch.
    EXPECT_EQ(allergies(), QStringLiteral("F2,"));
    EXPECT_EQ(familyHistory(), QStringLiteral("Diabetes on the mother's side"));
    // Yes showed A's allergy and history, B's tick replaced by it.
    EXPECT_TRUE(tabB.chkAllergy[1]->isChecked());
    // B's own tick is gone because Yes loads the stored rows over the window. She has to enter it
    // again, now on top of what A saved.
    EXPECT_FALSE(tabB.chkAllergy[2]->isChecked());
    EXPECT_EQ(tabB.txtFMOthers->toPlainText(), QStringLiteral("Diabetes on the mother's side"));

    // B ticks Shrimps over what is stored: both allergies stand, A's history too.
    tabB.chkAllergy[2]->click();
    // cmdUpdate is not pressed again before this second tick. The tab has to be still open for
    // editing after the reload, as a click on a disabled box does nothing.
    script.clearShown();
    script.answer(ui::vbOK);
    tabB.cmdSaveprofile->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Patient profile successfully updated.")});
    // B's window now holds A's tick as well as her own, so the Save writes both codes, in the
    // order of the boxes.
    EXPECT_EQ(allergies(), QStringLiteral("F2,F3"));
    EXPECT_EQ(familyHistory(), QStringLiteral("Diabetes on the mother's side"));
}

} // namespace

namespace {

// Codes stored in another case or with trailing blanks, as the server
// compares them equal, are the boxes' own: they tick their boxes, and one
// nurse alone saves them once each, with no refusal.
TEST_F(TwoStationsTest, CodesStoredLooselyTickTheirBoxesAndAreSavedOnce)
{
    // "f3 " is in lower case with a trailing blank and comes before F7, so the row differs from
    // what the tab writes in spelling only, not in meaning.
    db.insert(QStringLiteral("PATIENT_DATA..tbMasterAllergies"),
              QVariantMap{{QStringLiteral("HospNum"), patient.HospNum},
                          {QStringLiteral("AllergyID1"), QStringLiteral("f3 ")},
                          {QStringLiteral("AllergyID2"), QStringLiteral("F7")}});
    // "2 " stands for the second box of that group, chkPH[1]: these codes count from 1, the boxes
    // from 0.
    db.insert(QStringLiteral("STATION..tbNurseProfile"),
              QVariantMap{{QStringLiteral("HospNum"), patient.HospNum},
                          {QStringLiteral("IDNum"), patient.IdNum},
                          {QStringLiteral("PH1"), QStringLiteral("2 ")}});
    ProfileTab tab;
    tab.setPatient(patient);
    tab.LoadPatientProfile();
    EXPECT_TRUE(tab.chkAllergy[2]->isChecked()) << "Shrimps";
    EXPECT_TRUE(tab.chkAllergy[6]->isChecked()) << "Salted Fish";
    EXPECT_TRUE(tab.chkPH[1]->isChecked()) << "Whooping Cough";
    tab.cmdUpdate->click();
    // This one change makes a Save necessary. Nobody else writes, so any refusal would come from
    // the tab taking the loose spelling for another station's change.
    tab.chkAllergy[1]->click(); // Eggs
    // A single OK is queued, for the success box; no answer to a refusal is provided.
    script.answer(ui::vbOK);
    tab.cmdSaveprofile->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Patient profile successfully updated.")});
    // Four columns are read to catch a code stored twice. "F2,F3,F7," shows each code once, in box
    // order, with "f3 " now written as F3 and the fourth column empty.
    EXPECT_EQ(storedValue({QStringLiteral("SELECT AllergyID1, AllergyID2, AllergyID3, AllergyID4 "
                                          "FROM PATIENT_DATA..tbMasterAllergies WHERE HospNum = ?"),
                           {patient.HospNum}}),
              QStringLiteral("F2,F3,F7,"));
    // She did not touch this group, yet its code comes back as "2" without the blank, and the
    // empty second column shows that it was not added again beside the old one.
    EXPECT_EQ(storedValue({QStringLiteral("SELECT PH1, PH2 FROM STATION..tbNurseProfile WHERE IDNum = ?"), {patient.IdNum}}),
              QStringLiteral("2,"));
}

} // namespace
