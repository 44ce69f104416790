#include "records/RecordsFixture.h"
#include "support/FaultAfterCommit.h"
#include "support/FaultAtStatement.h"
#include "support/StoredText.h"

#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "records/NotesTab.h"
#include "startup/modStartReports.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class NotesTest : public RecordsTest
{
protected:
    NotesTest()
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes"));
        tab.setPatient(patient);
        tab.SetNotesFormat(false);
    }

    /// The tab chosen, as the workspace does it.
    void choose()
    {
        tab.LoadShifts();
        tab.LoadNurseNotes();
    }

    QStringList items(int box) const
    {
        QStringList list;
        for (int i = 0; i < tab.cboShift[size_t(box)]->count(); ++i)
            list << tab.cboShift[size_t(box)]->itemText(i);
        return list;
    }

    int storedNote(const QString &nurse, const QString &text)
    {
        db.insert(QStringLiteral("STATION..tbNurseNotes"),
                  QVariantMap{{QStringLiteral("IDNum"), patient.IdNum},
                              {QStringLiteral("Transdate"), QStringLiteral("2026-12-11 21:15:00")},
                              {QStringLiteral("Dayshift"), QStringLiteral("2PM-10PM")},
                              {QStringLiteral("Notes"), text},
                              {QStringLiteral("UserID"), nurse}});
        return db.rows(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("1 = 1 ORDER BY TransNum DESC"))
            .value(0, QStringLiteral("TransNum"))
            .toInt();
    }

    /// Chooses the past note in row 1, as a click does.
    void clickFirstNote()
    {
        tab.mshflexPrevNotes->setRow(1);
        tab.mshflexPrevNotes_Click();
    }

    int notes() { return db.count(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("IDNum = ?"), {patient.IdNum}); }

    NotesTab tab;
};

TEST_F(NotesTest, ShiftListsAndTheShiftOfTheHour)
{
    struct Case
    {
        QTime at;
        const char *shift;
    };
    const Case cases[] = {{QTime(5, 59), "10PM-6AM"},  {QTime(6, 0), "6AM-2PM"},   {QTime(14, 59), "6AM-2PM"},
                          {QTime(15, 0), "2PM-10PM"}, {QTime(22, 59), "2PM-10PM"}, {QTime(23, 0), "10PM-6AM"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shift);
        serverClock.set(QDateTime(QDate(2026, 12, 12), c.at));
        choose();
        EXPECT_EQ(tab.cboShift[0]->currentText(), QLatin1String(c.shift));
        EXPECT_EQ(items(0), NotesTab::defaultShifts());
    }

    // ZQ's own three shifts come after the built-in ones, once however often
    // the tab is chosen.
    modStart::ClientName = QStringLiteral("ZQ");
    choose();
    choose();
    const QStringList zq = NotesTab::defaultShifts() + QStringList{QStringLiteral("7AM-3PM"), QStringLiteral("3PM-11PM"),
                                                                   QStringLiteral("11PM-7PM")};
    EXPECT_EQ(items(0), zq);
    EXPECT_EQ(items(1), zq);
    EXPECT_EQ(tab.cboShift[0]->currentText(), QStringLiteral("10PM-6AM"));

    // The station's shifts in use replace the list, and the first is taken.
    db.insert(QStringLiteral("STATION..tbNurseShifts"),
              QList<QVariantMap>{{{QStringLiteral("Shift"), QStringLiteral("7-3")}, {QStringLiteral("Status"), QStringLiteral("1")}},
                                 {{QStringLiteral("Shift"), QStringLiteral("OLD")}, {QStringLiteral("Status"), QStringLiteral("0")}}});
    serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(16, 0)));
    choose();
    EXPECT_TRUE(tab.ShiftsFromTable);
    EXPECT_EQ(items(0), QStringList{QStringLiteral("7-3")});
    EXPECT_EQ(items(1), QStringList{QStringLiteral("7-3")});
    EXPECT_EQ(tab.cboShift[0]->currentText(), QStringLiteral("7-3"));

    // A database that does not answer is told, never answered by the
    // built-in shifts: a note would be filed under a shift nobody read.
    {
        testsupport::FaultAtStatement busy(db.connection(), QStringLiteral("tbNurseShifts"), db::FaultKind::LockTimeout, 100);
        EXPECT_THROW(tab.LoadShifts(), db::DbError);
    }
    EXPECT_EQ(items(0), QStringList{QStringLiteral("7-3")});
    modStart::ClientName.clear();
}

TEST_F(NotesTest, SaveWritesThePlainOrTheFocusNote)
{
    for (const bool focus : {false, true}) {
        SCOPED_TRACE(focus ? "focus" : "plain");
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes"));
        setting(QStringLiteral("NursesNotes_FDARFormat"), focus ? QStringLiteral("1") : QStringLiteral("0"));
        tab.SetNotesFormat(focus);
        choose();
        EXPECT_EQ(tab.dtpNotes[0]->MinDate(), QDate(2026, 11, 23));
        EXPECT_EQ(tab.dtpNotes[0]->MaxDate(), QDate(2026, 12, 12));
        EXPECT_FALSE(tab.mshflexPrevNotes->isEnabled());
        tab.dtpNotes[1]->setValue(QDateTime(tab.dtpNotes[1]->Value().date(), QTime(9, 40)));
        tab.txtFocus->setText(QStringLiteral("Patient's pain"));
        tab.txtNotesEntry->setPlainText(QStringLiteral("Complains of pain; gave the doctor's order."));
        ASSERT_TRUE(tab.cmdSaveNotes[0]->isEnabled());
        tab.cmdSaveNotes[0]->click();

        EXPECT_TRUE(script.messages().isEmpty());
        const db::Recordset row = db.rows(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("IDNum = ?"), {patient.IdNum});
        ASSERT_EQ(row.recordCount(), 1);
        EXPECT_EQ(row.text(QStringLiteral("Notes")), QStringLiteral("Complains of pain; gave the doctor`s order."));
        EXPECT_EQ(testsupport::storedText(row.field(QStringLiteral("Transdate"))), QStringLiteral("2026-12-12 09:40:00"));
        EXPECT_EQ(row.text(QStringLiteral("Dayshift")), QStringLiteral("6AM-2PM"));
        EXPECT_EQ(row.text(QStringLiteral("UserID")), QStringLiteral("10457"));
        if (focus) {
            EXPECT_EQ(row.text(QStringLiteral("Problem")), QStringLiteral("Patient`s pain"));
        } else {
            EXPECT_TRUE(row.field(QStringLiteral("Problem")).isNull());
        }
        // The grid shows the note; the note box is empty, the focus kept.
        EXPECT_TRUE(tab.mshflexPrevNotes->isEnabled());
        EXPECT_EQ(tab.mshflexPrevNotes->TextMatrix(1, 3), QStringLiteral("MORGAN, DAVID"));
        EXPECT_EQ(tab.mshflexPrevNotes->TextMatrix(1, 4), QStringLiteral("10457"));
        EXPECT_TRUE(tab.txtNotesEntry->toPlainText().isEmpty());
        EXPECT_EQ(tab.txtFocus->text(), QStringLiteral("Patient's pain"));
    }

    // Blanks only are no note.
    script.answer(ui::vbOK);
    tab.txtNotesEntry->setPlainText(QStringLiteral("   "));
    tab.cmdSaveNotes[0]->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Sorry, no data to save.")});
    EXPECT_FALSE(tab.cmdSaveNotes[0]->isEnabled());
    EXPECT_EQ(notes(), 1);
}

// A note is stored as typed, a whole emoji too; half of one (the other half
// lost in a paste) would be stored as another character: the save refuses it
// naming the box, puts her on it, and keeps her text.
TEST_F(NotesTest, HalfOfAPastedSymbolIsRefusedAndAWholeOneStoredAsTyped)
{
    const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // one symbol, two halves in a QString
    setting(QStringLiteral("NursesNotes_FDARFormat"), QStringLiteral("1"));
    tab.SetNotesFormat(true);
    struct Case
    {
        const char *name;
        QString note;
        QString focus;
        const char *refused; // the box named, or nullptr: stored as typed
    };
    const Case cases[] = {
        {"half in the note", QStringLiteral("Smiled ") + smile.left(1) + QStringLiteral(" today"), QStringLiteral("Mood"),
         "note"},
        {"half in the focus", QStringLiteral("Smiled"), QStringLiteral("Mood ") + smile.right(1), "focus"},
        {"whole", QStringLiteral("Smiled ") + smile + QStringLiteral(" today"), QStringLiteral("Mood ") + smile, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes"));
        script.clearShown();
        choose();
        tab.txtFocus->setText(c.focus);
        tab.txtNotesEntry->setPlainText(c.note);
        if (c.refused)
            script.answer(ui::vbOK);
        tab.cmdSaveNotes[0]->click();
        const db::Recordset row =
            db.rows(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("IDNum = ?"), {patient.IdNum});
        if (c.refused) {
            EXPECT_EQ(script.messages(),
                      QStringList{QStringLiteral("The ") + QLatin1String(c.refused) +
                                  QStringLiteral(" holds half of a symbol (cut in two when it was pasted), which cannot "
                                                 "be saved as typed. Please delete it or paste the whole symbol again.")});
            EXPECT_EQ(row.recordCount(), 0);
            EXPECT_EQ(tab.txtNotesEntry->toPlainText(), c.note);
            EXPECT_EQ(tab.txtFocus->text(), c.focus);
            continue;
        }
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'|').toStdString();
        ASSERT_EQ(row.recordCount(), 1);
        EXPECT_EQ(row.text(QStringLiteral("Notes")), c.note);
        EXPECT_EQ(row.text(QStringLiteral("Problem")), c.focus);
    }
}

// The date, time and shift the nurse sets for her note stay when she visits
// another tab and comes back, with the station's shifts or the built-in
// ones, and the note is saved with them; once saved, the next note starts
// at the server's moment and shift again.
TEST_F(NotesTest, TheDateTimeAndShiftTheNurseSetStayAcrossTabsUntilSaved)
{
    struct Case
    {
        const char *name;
        bool stationShifts;
        const char *chosen;
        const char *startShift;
    };
    const Case cases[] = {{"built-in shifts", false, "2PM-10PM", "6AM-2PM"}, {"station's shifts", true, "3-11", "11-7"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes"));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseShifts"));
        if (c.stationShifts)
            db.insert(QStringLiteral("STATION..tbNurseShifts"),
                      QList<QVariantMap>{{{QStringLiteral("Shift"), QStringLiteral("11-7")}, {QStringLiteral("Status"), QStringLiteral("1")}},
                                         {{QStringLiteral("Shift"), QStringLiteral("3-11")}, {QStringLiteral("Status"), QStringLiteral("1")}}});
        serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        choose();
        tab.dtpNotes[0]->setValue(QDate(2026, 12, 10));
        tab.dtpNotes[1]->setValue(QDateTime(tab.dtpNotes[1]->Value().date(), QTime(21, 40)));
        tab.cboShift[0]->setCurrentText(QLatin1String(c.chosen));
        tab.txtNotesEntry->setPlainText(QStringLiteral("Slept through the night."));

        // Another tab and back, half an hour later.
        serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(10, 30)));
        choose();
        EXPECT_EQ(tab.dtpNotes[0]->Value().date(), QDate(2026, 12, 10));
        EXPECT_EQ(tab.dtpNotes[1]->Value().time(), QTime(21, 40));
        EXPECT_EQ(tab.cboShift[0]->currentText(), QLatin1String(c.chosen));
        EXPECT_EQ(tab.txtNotesEntry->toPlainText(), QStringLiteral("Slept through the night."));

        tab.cmdSaveNotes[0]->click();
        EXPECT_TRUE(script.messages().isEmpty());
        const db::Recordset row = db.rows(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("IDNum = ?"), {patient.IdNum});
        ASSERT_EQ(row.recordCount(), 1);
        EXPECT_EQ(testsupport::storedText(row.field(QStringLiteral("Transdate"))), QStringLiteral("2026-12-10 21:40:00"));
        EXPECT_EQ(row.text(QStringLiteral("Dayshift")), QLatin1String(c.chosen));

        // Saved: the next note starts at the server's moment and shift.
        serverClock.set(QDateTime(QDate(2026, 12, 12), QTime(11, 0)));
        choose();
        EXPECT_EQ(tab.dtpNotes[0]->Value().date(), QDate(2026, 12, 12));
        EXPECT_EQ(tab.dtpNotes[1]->Value().time(), QTime(11, 0));
        EXPECT_EQ(tab.cboShift[0]->currentText(), QLatin1String(c.startShift));
    }
}

// A save that failed leaves the note and Save as they stood: the nurse
// saves again without changing a letter.
TEST_F(NotesTest, AFailedSaveIsRolledBackAndSaveStaysUsable)
{
    choose();
    failInsertsInto(QStringLiteral("STATION..tbNurseNotes"));
    tab.txtNotesEntry->setPlainText(QStringLiteral("Slept well."));
    script.answer(ui::vbOK);
    tab.cmdSaveNotes[0]->click();
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_EQ(notes(), 0);
    EXPECT_FALSE(db.connection().inTransaction());
    EXPECT_TRUE(tab.cmdSaveNotes[0]->isEnabled());
    EXPECT_EQ(tab.txtNotesEntry->toPlainText(), QStringLiteral("Slept well."));
}

TEST_F(NotesTest, ChoosingEditingAndUpdatingAnOwnNote)
{
    const int transNum = storedNote(QStringLiteral("10457"), QStringLiteral("Febrile at 9 PM."));
    choose();
    clickFirstNote();
    EXPECT_TRUE(tab.cmdSaveNotes[1]->isEnabled());
    EXPECT_TRUE(tab.cmdNotesPrint->isEnabled());
    EXPECT_EQ(tab.txtPrevNotes->toPlainText(), QStringLiteral("Febrile at 9 PM."));
    EXPECT_EQ(tab.cboShift[1]->currentText(), QStringLiteral("2PM-10PM"));
    EXPECT_EQ(tab.dtpNotes[3]->Value().time(), QTime(21, 15));
    EXPECT_TRUE(tab.txtPrevNotes->isReadOnly());

    tab.cmdSaveNotes[1]->click();
    EXPECT_FALSE(tab.txtPrevNotes->isReadOnly());
    EXPECT_TRUE(tab.cmdSaveNotes[2]->isEnabled());
    EXPECT_FALSE(tab.cmdSaveNotes[1]->isEnabled());
    tab.txtPrevNotes->setPlainText(QStringLiteral("Febrile at 9 PM; paracetamol given."));
    script.answer(ui::vbOK);
    tab.cmdSaveNotes[2]->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Nurses notes successfully updated.")});
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("TransNum = ?"), {transNum}).text(QStringLiteral("Notes")),
              QStringLiteral("Febrile at 9 PM; paracetamol given."));
    EXPECT_TRUE(tab.txtPrevNotes->isReadOnly());
}

// A correction the database kept is told as kept when the list cannot be
// read again after it: never "Nothing was saved" over a stored note.
TEST_F(NotesTest, AKeptCorrectionWhoseListCannotBeReadAgainIsToldAsSaved)
{
    const int transNum = storedNote(QStringLiteral("10457"), QStringLiteral("Febrile at 9 PM."));
    choose();
    clickFirstNote();
    tab.cmdSaveNotes[1]->click();
    tab.txtPrevNotes->setPlainText(QStringLiteral("Febrile at 9 PM; paracetamol given."));
    script.answer(ui::vbOK);
    script.answer(ui::vbOK);
    {
        testsupport::FaultAfterCommit fault(db.connection(), db::FaultKind::LockTimeout);
        tab.cmdSaveNotes[2]->click();
        EXPECT_FALSE(fault.faulted().isEmpty());
    }
    EXPECT_EQ(script.messages(),
              (QStringList{QStringLiteral("Nurses notes successfully updated."), ui::savedButNotReadText()}));
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("TransNum = ?"), {transNum}).text(QStringLiteral("Notes")),
              QStringLiteral("Febrile at 9 PM; paracetamol given."));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseErrLog")), 0);
}

// A correction whose COMMIT went unanswered is told in doubt: the past notes
// are read again at once, so the list shows what the database holds, while
// the correction stays open in its box on its own note; Update asks first.
TEST_F(NotesTest, ACorrectionToldInDoubtReadsTheNotesAgainAndKeepsItOpen)
{
    storedNote(QStringLiteral("10457"), QStringLiteral("Afebrile."));
    const int transNum = storedNote(QStringLiteral("10457"), QStringLiteral("Febrile at 9 PM."));
    choose();
    // The note corrected is the one in its own row, whichever that is.
    const auto rowOf = [&] {
        for (int row = 1; row < tab.mshflexPrevNotes->Rows(); ++row) {
            if (tab.mshflexPrevNotes->TextMatrix(row, 5).trimmed() == QString::number(transNum))
                return row;
        }
        return 0;
    };
    ASSERT_GT(rowOf(), 0);
    tab.mshflexPrevNotes->setRow(rowOf());
    tab.mshflexPrevNotes_Click();
    tab.cmdSaveNotes[1]->click();
    QString otherShift;
    for (const QString &shift : items(1)) {
        if (shift != QLatin1String("2PM-10PM") && !shift.isEmpty())
            otherShift = shift;
    }
    ASSERT_FALSE(otherShift.isEmpty());
    tab.cboShift[1]->setCurrentText(otherShift);
    const QString corrected = QStringLiteral("Febrile at 9 PM; paracetamol given.");
    tab.txtPrevNotes->setPlainText(corrected);
    script.answer(ui::vbOK);
    {
        testsupport::FaultAtStatement lost(db.connection(), QStringLiteral("COMMIT"), db::FaultKind::AnswerLost);
        tab.cmdSaveNotes[2]->click();
        EXPECT_EQ(lost.met(), 1);
    }
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].contains(QLatin1String("may or may not"))) << script.messages()[0].toStdString();
    // The list was read again: it shows the shift the database kept.
    ASSERT_GT(rowOf(), 0);
    EXPECT_EQ(tab.mshflexPrevNotes->TextMatrix(rowOf(), 2).trimmed(), otherShift);
    // Her correction is still open, on its own note.
    EXPECT_EQ(tab.txtPrevNotes->toPlainText(), corrected);
    EXPECT_FALSE(tab.txtPrevNotes->isReadOnly());
    EXPECT_TRUE(tab.cmdSaveNotes[2]->isEnabled());
    EXPECT_EQ(tab.mshflexPrevNotes->TextMatrix(tab.mshflexPrevNotes->Row(), 5).trimmed(), QString::number(transNum));

    // Update again asks first; No (the default) writes nothing more.
    script.clearShown();
    script.pressOnBox(Qt::Key_Return);
    tab.cmdSaveNotes[2]->click();
    EXPECT_EQ(script.messages(), QStringList{ui::saveAgainAfterDoubtText()});
    EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("TransNum = ?"), {transNum}).text(QStringLiteral("Notes")),
              corrected);
}

// Choosing the tab asks the database two questions, the shifts (with the
// server's clock) and the notes; the note the grid opens on is read once
// Past Notes is before the nurse, at once when it already is.
TEST_F(NotesTest, PastNotesOpenOnTheFirstNoteShown)
{
    storedNote(QStringLiteral("10457"), QStringLiteral("Febrile at 9 PM."));
    db.insert(QStringLiteral("STATION..tbNurseNotes"),
              QVariantMap{{QStringLiteral("IDNum"), patient.IdNum},
                          {QStringLiteral("Transdate"), QStringLiteral("2026-12-12 03:40:00")},
                          {QStringLiteral("Dayshift"), QStringLiteral("10PM-6AM")},
                          {QStringLiteral("Notes"), QStringLiteral("Slept well.")},
                          {QStringLiteral("UserID"), QStringLiteral("10457")}});
    for (const bool pastNotesInFront : {false, true}) {
        SCOPED_TRACE(pastNotesInFront ? "Past Notes in front" : "Notes Entry in front");
        tab.SSNotebookNotes->setCurrentIndex(pastNotesInFront ? 1 : 0);
        // What another patient's note left in the fields.
        tab.cboShift[1]->setCurrentText(QStringLiteral("6AM-2PM"));
        tab.txtPrevNotes->setPlainText(QStringLiteral("Someone else's note."));
        tab.cmdNotesPrint->setEnabled(false);
        const quint64 before = db.connection().statementCount();
        choose();
        EXPECT_EQ(db.connection().statementCount() - before, pastNotesInFront ? 3u : 2u);
        const ui::FlexGrid &grid = *tab.mshflexPrevNotes;
        ASSERT_EQ(grid.Rows(), 3);
        EXPECT_EQ(grid.Row(), 1);
        if (!pastNotesInFront) {
            EXPECT_FALSE(tab.cmdNotesPrint->isEnabled());
            tab.SSNotebookNotes->setCurrentIndex(1);
        }
        const QString transNum = grid.TextMatrix(1, 5);
        const db::Recordset first = db.rows(QStringLiteral("STATION..tbNurseNotes"), QStringLiteral("TransNum = ?"), {transNum});
        ASSERT_FALSE(first.eof());
        EXPECT_EQ(tab.cboShift[1]->currentText(), first.text(QStringLiteral("Dayshift")));
        EXPECT_EQ(grid.TextMatrix(1, 2), first.text(QStringLiteral("Dayshift")));
        EXPECT_EQ(tab.txtPrevNotes->toPlainText(), first.text(QStringLiteral("Notes")));
        EXPECT_TRUE(tab.cmdNotesPrint->isEnabled());
        EXPECT_TRUE(tab.txtPrevNotes->isReadOnly());
        // Turning the pages again reads nothing more.
        const quint64 shown = db.connection().statementCount();
        tab.SSNotebookNotes->setCurrentIndex(0);
        tab.SSNotebookNotes->setCurrentIndex(1);
        EXPECT_EQ(db.connection().statementCount(), shown);
    }
}

TEST_F(NotesTest, AnotherNursesNoteIsRefused)
{
    struct Case
    {
        const char *name;
        std::function<void()> act;
        const char *message;
        bool editClosed = true;
    };
    const Case cases[] = {
        {"edit", [this] { tab.cmdSaveNotes[1]->click(); }, "You are not allowed to edit this notes entered by: "},
        {"update after a change of owner",
         [this] {
             signAs(QStringLiteral("10005"));
             tab.cmdSaveNotes[1]->click(); // the author validates
             db.exec(QStringLiteral("UPDATE STATION..tbNurseNotes SET UserID = '10231'"));
             tab.cmdSaveNotes[2]->click();
         },
         "You are not allowed to edit this note entered by: "},
        {"delete with the validation abandoned",
         [this] {
             signAs({});
             tab.cmdDeleteNote->click();
         },
         "You are not allowed to delete this notes entered by: ", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseNotes"));
        storedNote(QStringLiteral("10005"), QStringLiteral("Vomited twice."));
        signAs(QStringLiteral("10457"));
        choose();
        clickFirstNote();
        const QString author = tab.mshflexPrevNotes->TextMatrix(1, 3).trimmed();
        script.clearShown();
        script.answer(ui::vbOK);
        c.act();
        EXPECT_EQ(script.messages(), QStringList{QLatin1String(c.message) + author});
        if (c.editClosed) {
            EXPECT_FALSE(tab.cmdSaveNotes[1]->isEnabled());
        }
        EXPECT_EQ(db.rows(QStringLiteral("STATION..tbNurseNotes")).text(QStringLiteral("Notes")), QStringLiteral("Vomited twice."));
    }
}

TEST_F(NotesTest, DeleteRemovesTheNoteAndLogsItsWholeText)
{
    storedNote(QStringLiteral("10457"), QStringLiteral("Line one.\nLine two."));
    choose();
    clickFirstNote();
    tab.cmdDeleteNote->click();
    EXPECT_TRUE(script.messages().isEmpty());
    EXPECT_EQ(notes(), 0);
    EXPECT_EQ(logLines(), QStringList{QStringLiteral("DELETED NURSE NOTES: Line one.\nLine two.")});
    EXPECT_TRUE(tab.txtPrevNotes->toPlainText().isEmpty());
    EXPECT_FALSE(tab.mshflexPrevNotes->isEnabled());

    // Nothing chosen: nothing to delete.
    script.answer(ui::vbOK);
    tab.cmdDeleteNote->click();
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Sorry, no data to delete.")});
}

// The delete and its log line are one: a log line that cannot be written
// keeps the note, and the nurse is told why.
TEST_F(NotesTest, ADeleteWhoseLogLineFailsKeepsTheNote)
{
    storedNote(QStringLiteral("10457"), QStringLiteral("Stable."));
    choose();
    clickFirstNote();
    failInsertsInto(QStringLiteral("STATION..tbStationLogs"));
    script.answer(ui::vbOK);
    tab.cmdDeleteNote->click();
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages().first().contains(QStringLiteral("the disk is full")));
    EXPECT_EQ(notes(), 1);
    EXPECT_FALSE(db::shared().inTransaction());
    EXPECT_EQ(tab.txtPrevNotes->toPlainText(), QStringLiteral("Stable.")) << "the chosen note stays shown";
}

TEST_F(NotesTest, PrintsOneNoteOrAll)
{
    modStart::CompanyAddress = QStringLiteral("12 Mabini Street");
    const int transNum = storedNote(QStringLiteral("10457"), QStringLiteral("Stable."));
    choose();
    clickFirstNote();
    const auto printed = [this](QPushButton *button) {
        QString file;
        QVariantList values;
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
            file = modStart::Report->requestedPath();
            for (const auto &parameter : modStart::Report->definition().parameters)
                values << modStart::Report->parameterValue(parameter.name);
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Nurses Notes"));
        });
        button->click();
        return std::make_pair(file, values);
    };
    const auto one = printed(tab.cmdNotesPrint);
    EXPECT_TRUE(one.first.endsWith(QStringLiteral("\\Reports\\NursesNotes.rpt")));
    ASSERT_EQ(one.second.size(), 3);
    EXPECT_EQ(one.second[0], QVariant(QStringLiteral("2610439")));
    EXPECT_EQ(one.second[1].toLongLong(), transNum);
    EXPECT_EQ(one.second[2], QVariant(QStringLiteral("12 Mabini Street")));
    const auto all = printed(tab.cmdPrintAll);
    EXPECT_TRUE(all.first.endsWith(QStringLiteral("\\Reports\\NursesNotes_PrintAll.rpt")));
    EXPECT_EQ(all.second.value(0), QVariant(QStringLiteral("2610439")));
}

} // namespace
