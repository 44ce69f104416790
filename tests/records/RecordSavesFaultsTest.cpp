// The nurse's notes and their correction, the level of care, the code blue
// log, the height and weight, the records replaced and deleted through their
// shared steps, the precautions and the compliance note saved while the
// database fails under them: the fault sweep of support/SaveFaults.h through
// each real window, the nurse signing in the real signature dialog.

#include "records/RecordsFixture.h"

#include "platform/ui/Controls.h"
#include "records/NotesTab.h"
#include "records/RecordSave.h"
#include "records/frmCodeBlue.h"
#include "records/frmDocCompliance.h"
#include "records/frmHAMA.h"
#include "records/frmHtWt.h"
#include "records/frmLevelCare.h"
#include "records/frmPrecautions.h"
#include "startup/modStartErrors.h"
#include "support/FaultAtStatement.h"
#include "support/LeaveWays.h"
#include "support/SaveFaults.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <optional>

namespace record_saves_faults {

class RecordSavesFaultsTest : public RecordsTest
{
protected:
    RecordSavesFaultsTest()
    {
        // The real signature dialog, with its own reads, signed by MORGAN
        // of the surgical ward.
        signature.reset();
        modUserChecks::setSigning({});
    }

    /// The patient's against-medical-advice record on file, saved by another
    /// nurse with `reason`, in place of any before it.
    void storeHamaRecord(const QString &reason)
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseHAMA WHERE IDNum = ?"), {patient.IdNum});
        db.insert(QStringLiteral("STATION..tbNurseHAMA"), QVariantMap{{QStringLiteral("IDNum"), patient.IdNum},
                                                                      {QStringLiteral("ReasonHAMA"), reason},
                                                                      {QStringLiteral("UserID"), QStringLiteral("10231")}});
    }

    /// A sweep step in the record opened as the patient list's menu opens
    /// it, `form` pointing at it meanwhile.
    std::function<void(const std::function<void()> &)> opensHama(frmHAMA *&form)
    {
        return testsupport::opensEachTime<frmHAMA>(script, form, [this](frmHAMA &record) {
            record.IdNum = patient.IdNum;
            record.txtPx->setText(QStringLiteral("DRUMMOND, ALASTAIR IAN"));
        });
    }

    static void sweep(db::Connection &connection, testsupport::SaveSweepKind &kind)
    {
        kind.form = testsupport::signsAs(QStringLiteral("10457"), QStringLiteral("735140"));
        for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(connection, kind))
            EXPECT_TRUE(counts.clean());
    }
};

TEST_F(RecordSavesFaultsTest, ANoteIsToldAsItsSaveEndedAndStoredOnce)
{
    NotesTab tab;
    tab.setPatient(patient);
    tab.SetNotesFormat(false);
    tab.LoadShifts();
    tab.LoadNurseNotes();
    const QString note = QStringLiteral("Slept well; no pain at 2 AM.");
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Nurse's notes");
    kind.fill = [&] { tab.txtNotesEntry->setPlainText(note); };
    // Save is clicked as it stands: a save that failed leaves it usable.
    kind.clickSave = [&] { tab.cmdSaveNotes[0]->click(); };
    kind.written = [&] { return db.count(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("IDNum = ?"), {patient.IdNum}); };
    kind.typingKept = [&] { return tab.txtNotesEntry->toPlainText() == note; };
    // The focus-data-action-response notes: the note with its focus, written
    // through the station's procedure for them.
    kind.extraChecksOn = [&] {
        setting(QStringLiteral("NursesNotes_FDARFormat"), QStringLiteral("1"));
        tab.SetNotesFormat(true);
        tab.txtFocus->setText(QStringLiteral("PAIN"));
    };
    sweep(db.connection(), kind);
}

TEST_F(RecordSavesFaultsTest, ALevelOfCareIsToldAsItsSaveEndedAndStoredOnce)
{
    const auto entries = [&] {
        return db.count(QStringLiteral("STATION..TBNURSELOC"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    };
    frmLevelCare *care = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Level of care");
    // Each case opens the window on a history without today's morning
    // entry, so that the entry is no duplicate of the case before.
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("DELETE FROM STATION..TBNURSELOC WHERE IDNum = ?"), {patient.IdNum});
        script.onModal(QStringLiteral("frmLevelCare"), [&](QDialog &form) {
            care = &static_cast<frmLevelCare &>(form);
            step();
            testsupport::closeUnasked(form);
        });
        frmLevelCare &form = ui::form<frmLevelCare>();
        form.setPatient(patient);
        ui::showModal(form);
        ui::unload<frmLevelCare>();
        care = nullptr;
    };
    kind.fill = [&] {
        care->dtpTransdate->setValue(QDate(2026, 12, 12));
        care->cboShift->setCurrentText(QStringLiteral("6AM-2PM"));
        care->optLevel[1]->click();
    };
    kind.clickSave = [&] { care->cmdSave->click(); };
    // The entry and the admission's level it sets: one save writes one row
    // and changes the level from none to 2.
    kind.written = [&] {
        const QString level = db.rows(QStringLiteral("PATIENT_DATA..tbPatient2"), QStringLiteral("IDNum = ?"), {patient.IdNum})
                                  .text(QStringLiteral("LevelOfCare"));
        return entries() + (level == QLatin1String("2") ? 1 : 0);
    };
    kind.typingKept = [&] { return care && care->optLevel[1]->isChecked(); };
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient2 SET LevelOfCare = NULL WHERE IDNum = ?"), {patient.IdNum});
    sweep(db.connection(), kind);
}

TEST_F(RecordSavesFaultsTest, ACodeBlueEventIsToldAsItsSaveEndedAndStoredOnce)
{
    const QString remarks = QStringLiteral("PEA ARREST; REVIVED AFTER 2 CYCLES");
    frmCodeBlue *log = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Code blue");
    kind.inWindow = [&](const std::function<void()> &step) {
        script.onModal(QStringLiteral("frmCodeBlue"), [&](QDialog &form) {
            log = &static_cast<frmCodeBlue &>(form);
            step();
            testsupport::closeUnasked(form);
        });
        frmCodeBlue &form = ui::form<frmCodeBlue>();
        form.setPatient(patient);
        ui::showModal(form);
        ui::unload<frmCodeBlue>();
        log = nullptr;
    };
    kind.fill = [&] {
        if (!log->pctEntry->isVisible())
            log->cmdNew->click();
        log->txtRemarks->setPlainText(remarks);
    };
    kind.clickSave = [&] { log->cmdSave->click(); };
    // The event and its station-log line.
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbNurseCodeBlue"), QStringLiteral("IDNum = ?"), {patient.IdNum})
               + db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Idnum = ? AND Remarks LIKE 'NEW CODE BLUE:%'"),
                          {patient.IdNum});
    };
    kind.typingKept = [&] { return log && log->pctEntry->isVisible() && log->txtRemarks->toPlainText() == remarks; };
    sweep(db.connection(), kind);
}

// A note whose save failed is saved again as it stands: Save is not left
// greyed until the nurse changes a letter, and the second click stores the
// note once.
TEST_F(RecordSavesFaultsTest, AfterAFailedNoteSaveSaveIsUsableAsItStands)
{
    NotesTab tab;
    tab.setPatient(patient);
    tab.SetNotesFormat(false);
    tab.LoadShifts();
    tab.LoadNurseNotes();
    const auto notes = [&] { return db.count(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("IDNum = ?"), {patient.IdNum}); };
    const int before = notes();
    tab.txtNotesEntry->setPlainText(QStringLiteral("Slept well; no pain at 2 AM."));
    ui::DialogScript nurse;
    nurse.answerAsNurse({{}, testsupport::signsAs(QStringLiteral("10457"), QStringLiteral("735140"))});
    {
        testsupport::FaultAtStatement planted(db.connection(), QStringLiteral("INSERT INTO \"STATION.tbNurseNotes\""),
                                              db::FaultKind::LockTimeout);
        tab.cmdSaveNotes[0]->click();
        EXPECT_EQ(planted.met(), 1);
    }
    EXPECT_EQ(notes(), before);
    EXPECT_TRUE(nurse.messages().join(u'|').contains(QLatin1String("othing was"))) << nurse.messages().join(u'|').toStdString();
    EXPECT_EQ(tab.txtNotesEntry->toPlainText(), QStringLiteral("Slept well; no pain at 2 AM."));
    EXPECT_TRUE(tab.cmdSaveNotes[0]->isEnabled());
    tab.cmdSaveNotes[0]->click();
    EXPECT_EQ(notes(), before + 1);
    EXPECT_TRUE(tab.txtNotesEntry->toPlainText().isEmpty());
}

// The height and weight, saved with Enter in the weight box, the nurse
// signing for it.
TEST_F(RecordSavesFaultsTest, AHeightAndWeightIsToldAsItsSaveEndedAndStoredOnce)
{
    frmHtWt *form = nullptr;
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Height and weight");
    // The entry closes after a save that went through: each step opens it
    // as the side menu does.
    kind.inWindow = testsupport::opensEachTime<frmHtWt>(script, form, [this](frmHtWt &dialog) {
        dialog.Patient = patient;
        dialog.HeaderHeight = QStringLiteral("160");
        dialog.HeaderWeight = QStringLiteral("55");
    });
    kind.fill = [&] {
        if (!form || !ui::isLoaded<frmHtWt>())
            return;
        form->txtHeight[1]->setText(QStringLiteral("161"));
        form->txtHeight[0]->setText(QStringLiteral("54.5"));
    };
    kind.clickSave = [&] {
        if (!form || !ui::isLoaded<frmHtWt>())
            return;
        form->txtHeight[0]->setFocus();
        QTest::keyClick(form->txtHeight[0], Qt::Key_Return);
    };
    kind.written = [&] { return int(logLines().size()); };
    kind.typingKept = [&] { return form && ui::isLoaded<frmHtWt>() && form->txtHeight[0]->text() == QLatin1String("54.5"); };
    sweep(db.connection(), kind);
}

// The against-medical-advice record saved over the one on file: the old
// row gives way to the new one in the same save, or stays. Each case opens
// the record as the patient list's menu does, over the old record.
TEST_F(RecordSavesFaultsTest, ARecordReplacedIsToldAsItsSaveEndedAndStoredOnce)
{
    const QString oldReason = QStringLiteral("FINANCIAL");
    const QString newReason = QStringLiteral("FAMILY DECISION");
    const auto records = [&](const QString &reason) {
        return db.count(QStringLiteral("STATION..tbNurseHAMA"), QStringLiteral("IDNum = ? AND ReasonHAMA = ?"),
                        {patient.IdNum, reason});
    };
    frmHAMA *form = nullptr;
    const auto opens = opensHama(form);
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Record replaced");
    kind.inWindow = [&](const std::function<void()> &step) {
        storeHamaRecord(oldReason);
        opens(step);
    };
    const auto open = [&] { return form && ui::isLoaded<frmHAMA>(); };
    kind.fill = [&] {
        if (open())
            form->txtReasonHAMA->setText(newReason);
    };
    kind.clickSave = [&] {
        if (open())
            form->cmdButton[0]->click();
    };
    // The new record in and the old one gone: a save is both or neither.
    kind.written = [&] { return records(newReason) + (records(oldReason) == 0 ? 1 : 0); };
    kind.typingKept = [&] { return open() && form->txtReasonHAMA->text() == newReason; };
    sweep(db.connection(), kind);
}

// The record's delete with its station-log line, from the record's Delete
// button: both or neither, and a record already gone is told so with
// nothing written.
TEST_F(RecordSavesFaultsTest, ARecordDeletedWithItsLogLineIsToldAsItEndedAndMadeOnce)
{
    const auto records = [&] {
        return db.count(QStringLiteral("STATION..tbNurseHAMA"), QStringLiteral("IDNum = ?"), {patient.IdNum});
    };
    const auto deleteLines = [&] {
        return int(logLines().filter(QRegularExpression(QStringLiteral("^DELETE HAMA: "))).size());
    };
    const auto storeRecord = [&] { storeHamaRecord(QStringLiteral("FINANCIAL")); };
    frmHAMA *form = nullptr;
    const auto opens = opensHama(form);
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Record deleted");
    kind.inWindow = [&](const std::function<void()> &step) {
        storeRecord();
        opens(step);
    };
    const auto open = [&] { return form && ui::isLoaded<frmHAMA>(); };
    kind.fill = [] {};
    kind.clickSave = [&] {
        if (open())
            form->cmdButton[2]->click();
    };
    kind.answer = [](const ui::ShownDialog &box) { return box.text.startsWith(QLatin1String("Are you sure")) ? int(ui::vbYes) : 0; };
    kind.written = [&] { return deleteLines() + (records() == 0 ? 1 : 0); };
    // The record is still shown to be deleted.
    kind.typingKept = [&] { return open(); };
    sweep(db.connection(), kind);

    // Deleted meanwhile (another station, or a kept delete whose answer was
    // lost): the form still shows it; Delete writes no log line and says so.
    storeRecord();
    const int linesBefore = deleteLines();
    opens([&] {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseHAMA WHERE IDNum = ?"), {patient.IdNum});
        ui::DialogScript nurse;
        nurse.answerAsNurse({kind.answer, kind.form});
        form->cmdButton[2]->click();
        EXPECT_EQ(nurse.messages().last(), RecordSave::alreadyDeletedText());
        EXPECT_FALSE(nurse.messages().join(u'|').contains(QLatin1String("record deleted")));
    });
    EXPECT_EQ(deleteLines(), linesBefore);
}

// The patient's precautions, edited from the workspace's Precautions
// button: each case opens them over the precautions on file.
TEST_F(RecordSavesFaultsTest, PrecautionsAreToldAsTheirSaveEndedAndStoredOnce)
{
    const QString table = QStringLiteral("PATIENT_DATA..tbPatientHistory");
    const QString typed = QStringLiteral("CONTACT PRECAUTIONS; GOWN AND GLOVES");
    frmPrecautions *form = nullptr;
    const auto opens =
        testsupport::opensEachTime<frmPrecautions>(script, form, [this](frmPrecautions &entry) { entry.Patient = patient; });
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Precautions");
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("UPDATE %1 SET Precautions = 'FALL RISK' WHERE IDNum = ?").arg(table), {patient.IdNum});
        opens(step);
    };
    const auto open = [&] { return form && ui::isLoaded<frmPrecautions>(); };
    kind.fill = [&] {
        if (!open())
            return;
        if (form->txtPrecautions->isReadOnly())
            form->cmdBtn[1]->click(); // Edit
        form->txtPrecautions->setPlainText(typed);
    };
    kind.clickSave = [&] {
        if (open())
            form->cmdBtn[1]->click();
    };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("You are about to save")) ? int(ui::vbYes) : 0;
    };
    kind.written = [&] {
        return db.rows(table, QStringLiteral("IDNum = ?"), {patient.IdNum}).text(QStringLiteral("Precautions")) == typed ? 1 : 0;
    };
    kind.typingKept = [&] {
        return open() && !form->txtPrecautions->isReadOnly() && form->txtPrecautions->toPlainText() == typed;
    };
    ASSERT_EQ(db.count(table, QStringLiteral("IDNum = ?"), {patient.IdNum}), 1);
    sweep(db.connection(), kind);
}

// Precautions the database did not give as the window opened leave Edit
// shut: nothing typed may go over what is on file unread.
TEST_F(RecordSavesFaultsTest, PrecautionsThatCannotBeReadLeaveEditShut)
{
    modStart::InstallErrorReporter();
    const QString table = QStringLiteral("PATIENT_DATA..tbPatientHistory");
    db.exec(QStringLiteral("UPDATE %1 SET Precautions = 'FALL RISK' WHERE IDNum = ?").arg(table), {patient.IdNum});
    std::optional<testsupport::FaultAtStatement> fault;
    fault.emplace(db.connection(), QStringLiteral("tbPatientHistory"), db::FaultKind::LockTimeout);
    frmPrecautions &form = ui::form<frmPrecautions>();
    form.Patient = patient;
    script.onModal(QStringLiteral("frmPrecautions"), [&](QDialog &dialog) {
        auto &entry = static_cast<frmPrecautions &>(dialog);
        EXPECT_EQ(fault->met(), 1);
        fault.reset();
        EXPECT_FALSE(entry.cmdBtn[1]->isEnabled());
        EXPECT_TRUE(entry.txtPrecautions->isReadOnly());
        EXPECT_TRUE(entry.txtPrecautions->toPlainText().isEmpty());
    });
    script.answer(ui::vbOK);
    ui::showModal(form);
    ASSERT_FALSE(script.messages().isEmpty());
    EXPECT_TRUE(script.messages().last().startsWith(QStringLiteral("The database is busy"))) << script.messages().last().toStdString();
    EXPECT_EQ(db.rows(table, QStringLiteral("IDNum = ?"), {patient.IdNum}).text(QStringLiteral("Precautions")),
              QStringLiteral("FALL RISK"));
}

// The nurse's compliance note on a doctor's order, opened from the order
// list: each case opens it on the order not yet answered.
TEST_F(RecordSavesFaultsTest, AComplianceNoteIsToldAsItsSaveEndedAndStoredOnce)
{
    const QString order = QStringLiteral("9");
    const QString note = QStringLiteral("GIVEN AT 9 PM, PATIENT OWN SUPPLY");
    frmDocCompliance *form = nullptr;
    const auto opens = testsupport::opensEachTime<frmDocCompliance>(script, form, [&](frmDocCompliance &compliance) {
        compliance.TransNum = order;
        compliance.NurseID = QString();
    });
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Compliance note");
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("UPDATE DOCTORS..DOC_ORDERS SET NurseNote = NULL, NurseID = NULL WHERE TransNum = ?"), {order});
        opens(step);
    };
    const auto open = [&] { return form && ui::isLoaded<frmDocCompliance>(); };
    kind.fill = [&] {
        if (open())
            form->txtNurseCompliance->setPlainText(note);
    };
    kind.clickSave = [&] {
        if (open())
            form->cmdInput[1]->click();
    };
    kind.answer = [](const ui::ShownDialog &box) {
        return box.text.startsWith(QLatin1String("Please verify")) ? int(ui::vbYes) : 0;
    };
    kind.written = [&] {
        return db.rows(QStringLiteral("DOCTORS..DOC_ORDERS"), QStringLiteral("TransNum = ?"), {order}).text(QStringLiteral("NurseNote"))
                       == note
                   ? 1
                   : 0;
    };
    kind.typingKept = [&] { return open() && form->txtNurseCompliance->toPlainText() == note; };
    sweep(db.connection(), kind);
}

// A past note corrected by its own nurse (Edit, then Update): the
// correction is stored once, or the note stays as it was and the corrected
// text stays open for Update.
TEST_F(RecordSavesFaultsTest, ANoteCorrectionIsToldAsItsSaveEndedAndStoredOnce)
{
    // Edit signs with the validation; Update writes under that signature.
    signAs(QStringLiteral("10457"));
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes"));
    db.insert(QStringLiteral("STATION..tbNurseNotes"),
              QVariantMap{{QStringLiteral("IDNum"), patient.IdNum},
                          {QStringLiteral("Transdate"), QStringLiteral("2026-12-11 21:15:00")},
                          {QStringLiteral("Dayshift"), QStringLiteral("2PM-10PM")},
                          {QStringLiteral("Notes"), QStringLiteral("Febrile at 9 PM.")},
                          {QStringLiteral("UserID"), QStringLiteral("10457")}});
    const QVariant transNum = db.rows(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("1 = 1")).field(QStringLiteral("TransNum"));
    const QString corrected = QStringLiteral("Febrile at 9 PM; paracetamol given.");
    NotesTab tab;
    tab.setPatient(patient);
    tab.SetNotesFormat(false);
    tab.LoadShifts();
    tab.LoadNurseNotes();
    testsupport::SaveSweepKind kind;
    kind.name = QStringLiteral("Note corrected");
    kind.inWindow = [&](const std::function<void()> &step) {
        db.exec(QStringLiteral("UPDATE STATION..tbNurseNotes SET Notes = 'Febrile at 9 PM.' WHERE TransNum = ?"), {transNum});
        step();
    };
    kind.fill = [&] {
        if (tab.txtPrevNotes->isReadOnly()) {
            // A list that could not be read again after a kept correction
            // is read again as choosing the tab does.
            if (tab.mshflexPrevNotes->TextMatrix(1, 1).isEmpty())
                tab.LoadNurseNotes();
            tab.mshflexPrevNotes->setRow(1);
            tab.mshflexPrevNotes_Click();
            tab.cmdSaveNotes[1]->click(); // Edit
        }
        tab.txtPrevNotes->setPlainText(corrected);
    };
    kind.clickSave = [&] { tab.cmdSaveNotes[2]->click(); };
    kind.written = [&] {
        return db.count(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("TransNum = ? AND Notes = ?"), {transNum, corrected});
    };
    kind.typingKept = [&] {
        return !tab.txtPrevNotes->isReadOnly() && tab.cmdSaveNotes[2]->isEnabled() && tab.txtPrevNotes->toPlainText() == corrected;
    };
    sweep(db.connection(), kind);
}

} // namespace record_saves_faults
