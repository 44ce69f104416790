// Records dated by the program for the nurse: the server's moment when she
// saves (or the one she set), never when the tab was opened; the night
// shift's hours after midnight are the night shift's; a correction goes
// only over the entry as it was read.

#include "records/RecordsFixture.h"
#include "support/StoredText.h"

#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/NowBox.h"
#include "records/NotesTab.h"
#include "records/VitalSignsTab.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QDateTime kBeforeMidnight(QDate(2026, 12, 12), QTime(23, 59, 0));

class RecordsAtMidnightTest : public RecordsTest
{
protected:
    RecordsAtMidnightTest()
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseVitalSigns"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes"));
        // The server's clock runs from a minute before midnight.
        serverClock.start(kBeforeMidnight);
        modStart::LoadHospitalSettings();
        vitals.setPatient(patient);
        notes.setPatient(patient);
        notes.SetNotesFormat(false);
    }

    void fillVitals()
    {
        vitals.txtBloodPressure[0]->setText(QStringLiteral("120"));
        vitals.txtBloodPressure[1]->setText(QStringLiteral("80"));
        vitals.txtTemperature->setText(QStringLiteral("37.1"));
        vitals.txtPulserate->setText(QStringLiteral("80"));
        vitals.txtRespiratoryrate->setText(QStringLiteral("18"));
        vitals.txtO2Sat->setText(QStringLiteral("98"));
        vitals.cmbProfile->setCurrentIndex(1);
    }

    QString storedVitalsMoment()
    {
        return testsupport::storedText(db.rows(QStringLiteral("STATION..tbNurseVitalSigns"),
                                               QStringLiteral("IDNUM = ? ORDER BY TransNum DESC"), {patient.IdNum})
                                           .field(QStringLiteral("TRANSDATE")));
    }

    db::Recordset storedNote()
    {
        return db.rows(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("IDNum = ? ORDER BY TransNum DESC"),
                       {patient.IdNum});
    }

    VitalSignsTab vitals;
    NotesTab notes;
};

// Opened at 23:59 and saved at 00:01, an entry is dated with the save's
// moment, the new day shown in its boxes first; after a four-hour idle the
// same; a moment the nurse set by hand is the one stored.
TEST_F(RecordsAtMidnightTest, AMomentFilledInIsTheSavesAndOneSetByHandStaysHers)
{
    struct Case
    {
        const char *name;
        qint64 idleSeconds;
        bool setByHand;
        const char *stored;
    };
    const Case cases[] = {
        {"saved past midnight", 120, false, "2026-12-13 00:01:00"},
        {"saved after a four-hour idle", 4 * 3600, false, "2026-12-13 03:59:00"},
        {"her own time", 120, true, "2026-12-12 23:30:00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        serverClock.start(kBeforeMidnight);
        modStart::LoadHospitalSettings();

        // Vital signs.
        vitals.Get_VitalSigns();
        EXPECT_EQ(vitals.dtpVitalSigns[0]->Value().date(), QDate(2026, 12, 12));
        EXPECT_EQ(vitals.dtpVitalSigns[0]->MaxDate(), QDate(2026, 12, 12));
        fillVitals();
        if (c.setByHand)
            vitals.dtpVitalSigns[1]->setValue(QDateTime(vitals.dtpVitalSigns[1]->Value().date(), QTime(23, 30)));
        serverClock.jump(c.idleSeconds);
        // The box's own clock: the date moves with the time, and today too.
        vitals.nowVitalSigns->tick();
        EXPECT_EQ(vitals.dtpVitalSigns[0]->MaxDate(), QDate(2026, 12, 13));
        signAs(QStringLiteral("10457"));
        vitals.cmdSaveVitalSign->click();
        EXPECT_EQ(storedVitalsMoment(), QLatin1String(c.stored));
        // The next entry follows the server's clock again.
        EXPECT_FALSE(vitals.nowVitalSigns->isHeld());

        // A nurse's note, with the shift of its moment.
        serverClock.start(kBeforeMidnight);
        notes.LoadShifts();
        notes.LoadNurseNotes();
        EXPECT_EQ(notes.cboShift[0]->currentText(), QStringLiteral("10PM-6AM"));
        notes.txtNotesEntry->setPlainText(QStringLiteral("Slept well."));
        if (c.setByHand)
            notes.dtpNotes[1]->setValue(QDateTime(notes.dtpNotes[1]->Value().date(), QTime(23, 30)));
        serverClock.jump(c.idleSeconds);
        signAs(QStringLiteral("10457"));
        notes.cmdSaveNotes[0]->click();
        const db::Recordset note = storedNote();
        EXPECT_EQ(testsupport::storedText(note.field(QStringLiteral("Transdate"))), QLatin1String(c.stored));
        EXPECT_EQ(note.text(QStringLiteral("Dayshift")), QStringLiteral("10PM-6AM"));
    }
    EXPECT_TRUE(script.messages().filter(QLatin1String("Please")).isEmpty()) << script.messages().join(u'|').toStdString();
}

// The station's own shifts: a note begun at 00:02 is offered the night
// shift, never the list's first; at ten in the morning the day shift.
TEST_F(RecordsAtMidnightTest, ANoteAfterMidnightIsOfferedTheNightShiftOfTheStationsOwnList)
{
    for (const char *shift : {"7AM-3PM", "3PM-11PM", "11PM-7AM"})
        db.insert(QStringLiteral("STATION..tbNurseShifts"),
                  QVariantMap{{QStringLiteral("Shift"), QLatin1String(shift)}, {QStringLiteral("Status"), QStringLiteral("1")}});
    serverClock.start(QDateTime(QDate(2026, 12, 13), QTime(0, 2)));
    notes.LoadShifts();
    notes.LoadNurseNotes();
    ASSERT_TRUE(notes.ShiftsFromTable);
    EXPECT_EQ(notes.cboShift[0]->currentText(), QStringLiteral("11PM-7AM"));
    // Left open until the morning, the new note's shift follows its moment.
    serverClock.jump(10 * 3600);
    notes.nowNote->tick();
    EXPECT_EQ(notes.cboShift[0]->currentText(), QStringLiteral("7AM-3PM"));
    // A shift she chose stays hers.
    notes.cboShift[0]->setCurrentText(QStringLiteral("3PM-11PM"));
    serverClock.jump(60);
    notes.nowNote->tick();
    EXPECT_EQ(notes.cboShift[0]->currentText(), QStringLiteral("3PM-11PM"));
}

// Two nurses correct one set of vital signs: the second correction, over an
// entry changed since she opened it, is refused in the kit's words and
// writes nothing, her typing kept; Yes shows the entry as stored now.
TEST_F(RecordsAtMidnightTest, ACorrectionOverAnotherStationsCorrectionIsRefused)
{
    db.exec(QStringLiteral("UPDATE STATION..tbNursing_Settings SET AllowEditDeleteVitalSigns = 1, EditVSByAuthor = 0"));
    modStart::LoadHospitalSettings();
    db.insert(QStringLiteral("STATION..tbNurseVitalSigns"),
              QVariantMap{{QStringLiteral("IDNUM"), patient.IdNum},
                          {QStringLiteral("TRANSDATE"), QStringLiteral("2026-12-12 20:00:00")},
                          {QStringLiteral("BP"), QStringLiteral("120/80")},
                          {QStringLiteral("TEMPERATURE"), QStringLiteral("37.2")},
                          {QStringLiteral("RESPRATE"), QStringLiteral("18")},
                          {QStringLiteral("NInitial"), QStringLiteral("10005")},
                          {QStringLiteral("Protocol"), QStringLiteral("Every 2 hours")},
                          {QStringLiteral("ProcItemID"), QStringLiteral("3")}});
    vitals.Get_VitalSigns();
    vitals.mshflexProcessed->setRow(1);
    vitals.cmdEditVitalSigns->click();
    ASSERT_FALSE(vitals.EditVitalSignTransNum.isEmpty());
    vitals.txtTemperature->setText(QStringLiteral("38.4"));
    // The other station's correction, between her Edit and her Save.
    db.exec(QStringLiteral("UPDATE STATION..tbNurseVitalSigns SET TEMPERATURE = '39.0', NInitial = '10231'"));
    script.clearShown();
    script.answer(ui::vbNo);
    signAs(QStringLiteral("10457"));
    vitals.cmdSaveVitalSign->click();
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("This vital signs entry was changed at another station since this window read it "
                                         "(by HARPER, ELLEN). Nothing was saved; your entries are still on the screen.\r\n\r\n"
                                         "Stored now:\r\nTEMPERATURE: 39.0\r\n\r\n"
                                         "Show what is stored now? Your entries on the screen will be replaced by it.")});
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseVitalSigns")).text(QStringLiteral("TEMPERATURE")), QStringLiteral("39.0"));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbStationLogs"), QStringLiteral("Remarks LIKE 'UPDATE VITAL SIGNS%'")), 0);
    EXPECT_EQ(vitals.txtTemperature->text(), QStringLiteral("38.4"));
    // Yes at her next try shows the entry as stored, to correct again.
    script.clearShown();
    script.answer(ui::vbYes);
    vitals.cmdSaveVitalSign->click();
    EXPECT_EQ(vitals.txtTemperature->text(), QStringLiteral("39.0"));
    script.clearShown();
    vitals.txtTemperature->setText(QStringLiteral("38.6"));
    vitals.cmdSaveVitalSign->click();
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseVitalSigns")).text(QStringLiteral("TEMPERATURE")), QStringLiteral("38.6"));
}

// A note deleted at another station is told to its own author as deleted,
// never as another nurse's note.
TEST_F(RecordsAtMidnightTest, ANoteDeletedAtAnotherStationIsToldAsDeleted)
{
    for (const bool atUpdate : {false, true}) {
        SCOPED_TRACE(atUpdate ? "deleted before her Update" : "deleted before her Edit");
        // Her own note, shown in her list.
        db.insert(QStringLiteral("STATION..tbNurseNotes"),
                  QVariantMap{{QStringLiteral("IDNum"), patient.IdNum},
                              {QStringLiteral("Transdate"), QStringLiteral("2026-12-12 21:15:00")},
                              {QStringLiteral("Dayshift"), QStringLiteral("2PM-10PM")},
                              {QStringLiteral("Notes"), QStringLiteral("Vomited twice.")},
                              {QStringLiteral("UserID"), QStringLiteral("10457")}});
        notes.LoadShifts();
        notes.LoadNurseNotes();
        notes.mshflexPrevNotes->setRow(1);
        notes.mshflexPrevNotes_Click();
        signAs(QStringLiteral("10457"));
        if (atUpdate) {
            notes.cmdSaveNotes[1]->click();
            ASSERT_TRUE(notes.cmdSaveNotes[2]->isEnabled());
            notes.txtPrevNotes->setPlainText(QStringLiteral("Vomited three times."));
        }
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes"));
        script.clearShown();
        script.answer(ui::vbOK);
        notes.cmdSaveNotes[atUpdate ? 2 : 1]->click();
        EXPECT_EQ(script.messages(),
                  QStringList{QStringLiteral("This entry was deleted at another station since the list was shown. "
                                             "There is nothing to edit.")});
        EXPECT_TRUE(storedNote().eof());
    }
}

} // namespace
