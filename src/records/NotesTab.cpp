#include "records/NotesTab.h"

#include "lookups/ShiftOfMoment.h"
#include "platform/ui/NowBox.h"

#include "components/clscurrentuser.h"
#include "lookups/LookupValues.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveButton.h"
#include "platform/ui/SaveOutcome.h"
#include "records/RecordSave.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"
#include "startup/modUserChecks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextCursor>

#include <optional>
#include <utility>

namespace {

using ui::kNotification;

/// The notebook's pages: 0 "Notes Entry", 1 "Past Notes".
constexpr int kPastNotesPage = 1;

enum NoteColumn : int { ColDate = 1, ColShift = 2, ColAuthor = 3, ColUserId = 4, ColNoteTransNum = 5 };

/// Notes and their focus keep a backtick where the nurse typed a quote: the
/// stored notes and their printouts carry it so.
QString stored(const QString &text)
{
    QString copy = text;
    return copy.replace(u'\'', u'`');
}

/// Where a text holds half of a character: one of the two halves a symbol
/// beyond the common ones (an emoji) is made of, the other lost when a part
/// of the symbol was pasted. The database would keep it as another
/// character; -1 when the text is whole.
qsizetype brokenCharacterAt(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            return i;
    }
    return -1;
}

QString brokenCharacterMessage(const QString &what)
{
    return QStringLiteral("The ") + what +
           QStringLiteral(" holds half of a symbol (cut in two when it was pasted), which cannot be saved as typed. "
                          "Please delete it or paste the whole symbol again.");
}

/// Refuses a box holding half of a character with words naming it, the
/// nurse put on the broken character, selected; nothing of her text goes.
bool refusesBrokenText(QPlainTextEdit *box, const QString &what)
{
    const qsizetype at = brokenCharacterAt(box->toPlainText());
    if (at < 0)
        return false;
    ui::MsgBox(brokenCharacterMessage(what), ui::vbInformation, kNotification);
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(int(at));
    cursor.setPosition(int(at) + 1, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
    box->setFocus();
    return true;
}

bool refusesBrokenText(QLineEdit *box, const QString &what)
{
    const qsizetype at = brokenCharacterAt(box->text());
    if (at < 0)
        return false;
    ui::MsgBox(brokenCharacterMessage(what), ui::vbInformation, kNotification);
    box->setSelection(int(at), 1);
    box->setFocus();
    return true;
}

/// A note's date and time as one text: "12/12/2026 08:30:00 AM".
QString moment(const ui::DatePicker *date, const ui::DatePicker *time)
{
    const QLocale c = QLocale::c();
    return c.toString(date->Value().date(), QStringLiteral("MM/dd/yyyy")) +
           c.toString(time->Value().time(), QStringLiteral(" hh:mm:ss AP"));
}

} // namespace

const QStringList &NotesTab::defaultShifts()
{
    return lookups::builtInShifts();
}

void NotesTab::offerShift()
{
    if (m_shiftSetByNurse)
        return;
    QStringList shifts;
    for (int i = 0; i < cboShift[0]->count(); ++i)
        shifts << cboShift[0]->itemText(i);
    const QScopedValueRollback filling(m_fillingEntry, true);
    cboShift[0]->setCurrentText(lookups::shiftOfMoment(nowNote->shown(), shifts).shift);
}

NotesTab::NotesTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("NotesTab"));
    SSNotebookNotes = ui::make<ui::TabControl>(this, "SSNotebookNotes");

    auto *entry = new QWidget(SSNotebookNotes);
    dtpNotes[0] = ui::make<ui::DatePicker>(entry, "dtpNotes(0)");
    dtpNotes[0]->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    dtpNotes[1] = ui::make<ui::DatePicker>(entry, "dtpNotes(1)");
    dtpNotes[1]->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    nowNote = new ui::NowBox(dtpNotes[0], dtpNotes[1]);
    nowNote->setLatestIsToday(true);
    cboShift[0] = ui::make<QComboBox>(entry, "cboShift(0)");
    txtFocus = ui::make<QLineEdit>(entry, "txtFocus");
    txtNotesEntry = ui::make<QPlainTextEdit>(entry, "txtNotesEntry");
    cmdSaveNotes[0] = ui::make<QPushButton>(entry, "cmdSaveNotes(0)", "Save");
    lblInfo[4] = ui::make<QLabel>(entry, "lblInfo(4)", "Date :");
    auto *timeCaption = ui::make<QLabel>(entry, "lblInfo(4)", "Time:");
    lblInfo[5] = ui::make<QLabel>(entry, "lblInfo(5)", "Focus :");
    lblInfo[6] = ui::make<QLabel>(entry, "lblInfo(6)", "Shift :");
    lblInfo[7] = ui::make<QLabel>(entry, "lblInfo(7)", "Notes :");

    auto *past = new QWidget(SSNotebookNotes);
    mshflexPrevNotes = ui::make<ui::FlexGrid>(past, "mshflexPrevNotes");
    dtpNotes[2] = ui::make<ui::DatePicker>(past, "dtpNotes(2)");
    dtpNotes[2]->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    dtpNotes[3] = ui::make<ui::DatePicker>(past, "dtpNotes(3)");
    dtpNotes[3]->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    cboShift[1] = ui::make<QComboBox>(past, "cboShift(1)");
    lblInfo[9] = ui::make<QLabel>(past, "lblInfo(9)", "Focus :");
    lblInfo[10] = ui::make<QLabel>(past, "lblInfo(10)");
    lblInfo[11] = ui::make<QLabel>(past, "lblInfo(11)");
    lblInfo[13] = ui::make<QLabel>(past, "lblInfo(13)");
    lblInfo[8] = ui::make<QLabel>(past, "lblInfo(8)", "Notes:");
    txtPrevNotes = ui::make<QPlainTextEdit>(past, "txtPrevNotes");
    cmdSaveNotes[1] = ui::make<QPushButton>(past, "cmdSaveNotes(1)", "&Edit");
    cmdSaveNotes[2] = ui::make<QPushButton>(past, "cmdSaveNotes(2)", "&Update");
    cmdDeleteNote = ui::make<QPushButton>(past, "cmdDeleteNote", "&Delete Selection");
    cmdNotesPrint = ui::make<QPushButton>(past, "cmdNotesPrint", "&Print Selection");
    cmdPrintAll = ui::make<QPushButton>(past, "cmdPrintAll", "Print &All Notes");

    for (QComboBox *box : cboShift) {
        box->setEditable(true);
        box->addItems(defaultShifts());
        box->setCurrentText(defaultShifts().first());
    }
    for (QPushButton *button : {cmdSaveNotes[0], cmdSaveNotes[1], cmdSaveNotes[2], cmdNotesPrint})
        button->setEnabled(false);
    cboShift[1]->setEnabled(false);
    dtpNotes[2]->setEnabled(false);
    dtpNotes[3]->setEnabled(false);
    txtPrevNotes->setReadOnly(true);

    using namespace ui::layout;
    Column {
        Row { lblInfo[4], dtpNotes[0], timeCaption, dtpNotes[1], lblInfo[6], cboShift[0], st },
        Row { lblInfo[5], grow(txtFocus) },
        lblInfo[7],
        grow(txtNotesEntry),
        Row { st, cmdSaveNotes[0] },
    }.attachTo(entry);
    Row {
        grow(mshflexPrevNotes),
        grow(Column {
            Row { lblInfo[11],
                  Column { Row { dtpNotes[2], dtpNotes[3], st }, cboShift[1], lblInfo[13] } },
            Row { lblInfo[9], grow(lblInfo[10]) },
            lblInfo[8],
            grow(txtPrevNotes),
            Row { cmdSaveNotes[1], cmdSaveNotes[2], cmdDeleteNote, cmdNotesPrint, cmdPrintAll },
        }),
    }.attachTo(past);
    SSNotebookNotes->addTab(entry, QStringLiteral("Notes Entry"));
    SSNotebookNotes->addTab(past, QStringLiteral("Past Notes"));
    Column { grow(SSNotebookNotes) }.attachTo(this);

    for (int i = 0; i < 3; ++i)
        ui::connect(cmdSaveNotes[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdSaveNotes_Click(i); },
                    QStringLiteral("frmFinal.cmdSaveNotes"));
    // Its saves are its own: a doubt asks only at its own Save or Update,
    // before the signature, and reads the past notes again; so does a kept
    // note or correction, a correction under way kept open either way.
    // A correction refused over another station's change: Yes shows the
    // note as stored, the correction closed.
    m_work.follow({.reread = [this] { ReadNotesAfterDoubt(); },
                   .controls = {cmdSaveNotes[0], cmdSaveNotes[2]},
                   .readAgain = [this] {
                       const QString transNum = chosenTransNum();
                       LoadNurseNotes();
                       if (const int row = rowOfNote(transNum); row > 0) {
                           mshflexPrevNotes->setRow(row);
                           mshflexPrevNotes_Click();
                       }
                       correctionGuard->markClean();
                   }});
    ui::connect(mshflexPrevNotes, &ui::FlexGrid::Click, this, [this] {
        // Another note chosen ends a correction: one not updated is asked
        // about first, and No keeps the note being corrected.
        if (mshflexPrevNotes->Row() != m_correctionRow && !correctionGuard->mayLeave()) {
            mshflexPrevNotes->setRow(m_correctionRow);
            return;
        }
        mshflexPrevNotes_Click();
    }, QStringLiteral("frmFinal.mshflexPrevNotes_Click"));
    ui::connect(SSNotebookNotes, &QTabWidget::currentChanged, this, [this] { showFirstNoteInSight(); },
                QStringLiteral("frmFinal.SSNotebookNotes_Click"));
    newNoteGuard = new ui::LeaveGuard(this, false);
    newNoteGuard->guardUnsavedWork({[this] { return QVariant(ui::typedValues({txtFocus, txtNotesEntry})); },
                                    ui::unsavedEntryQuestion()});
    correctionGuard = new ui::LeaveGuard(this, false);
    correctionGuard->guardUnsavedWork({[this] { return typedCorrection(); }, ui::unsavedEntryQuestion()});
    // A date, time or shift the nurse sets for her note is hers until the
    // note is saved: choosing the tab again leaves it alone. The shift
    // follows the note's moment (the clock's, or hers) until she sets it.
    ui::connect(nowNote, &ui::NowBox::momentChanged, this, [this] { offerShift(); },
                QStringLiteral("frmFinal.dtpNotes_Change"));
    ui::connect(cboShift[0], &QComboBox::currentTextChanged, this, [this] { m_shiftSetByNurse |= !m_fillingEntry; },
                QStringLiteral("frmFinal.cboShift_Change"));
    ui::connect(cmdDeleteNote, &QPushButton::clicked, this, &NotesTab::cmdDeleteNote_Click);
    ui::connect(cmdNotesPrint, &QPushButton::clicked, this, &NotesTab::cmdNotesPrint_Click);
    ui::connect(cmdPrintAll, &QPushButton::clicked, this, &NotesTab::cmdPrintAll_Click);
    ui::connect(txtNotesEntry, &QPlainTextEdit::textChanged, this, &NotesTab::txtNotesEntry_Change);
    // With the station's shifts locked, a shift is only picked from the list.
    for (QComboBox *box : cboShift) {
        for (QWidget *target : {static_cast<QWidget *>(box), static_cast<QWidget *>(box->lineEdit())}) {
            ui::connect(ui::KeyHook::on(target), &ui::KeyHook::KeyDown, this,
                        [](int &key, int) {
                            if (modStart::Parameters().LockNurseShifts())
                                key = 0;
                        },
                        QStringLiteral("frmFinal.cboShift_KeyDown"));
            ui::connect(ui::KeyHook::on(target), &ui::KeyHook::KeyPress, this,
                        [](int &key) {
                            if (modStart::Parameters().LockNurseShifts())
                                key = 0;
                        },
                        QStringLiteral("frmFinal.cboShift_KeyPress"));
        }
    }
}

void NotesTab::SetNotesFormat(bool FDAR)
{
    for (QWidget *widget : {static_cast<QWidget *>(txtFocus), static_cast<QWidget *>(lblInfo[5]),
                            static_cast<QWidget *>(lblInfo[10]), static_cast<QWidget *>(lblInfo[9]),
                            static_cast<QWidget *>(lblInfo[13])})
        widget->setVisible(FDAR);
    lblInfo[11]->setText(FDAR ? QStringLiteral("Date :\nTime :\nShift :\nEntered By :")
                              : QStringLiteral("Date :\nTime :\nShift :"));
}

void NotesTab::LoadDefaultShifts()
{
    const QScopedValueRollback filling(m_fillingEntry, true);
    // The lists are filled from empty each time the tab is chosen, so the
    // hospital's extra shifts are there once.
    for (QComboBox *box : cboShift) {
        const QString text = box->currentText();
        box->clear();
        box->addItems(defaultShifts());
        if (modStart::ClientName == QLatin1String("ZQ"))
            box->addItems({QStringLiteral("7AM-3PM"), QStringLiteral("3PM-11PM"), QStringLiteral("11PM-7PM")});
        box->setCurrentText(text.isEmpty() ? defaultShifts().first() : text);
    }
}

void NotesTab::LoadShifts()
{
    ShiftsFromTable = false;
    m_serverTimeRead = false;
    // The server's clock comes with the shifts: choosing the tab then
    // costs the database two statements, the shifts and the notes. A
    // hospital's server without the shifts' table offers the usual ones; a
    // database that does not answer is told, never answered by them: a note
    // would be filed under a shift and a time nobody read.
    const std::optional<db::Recordset> rows = ui::exceptDatabaseFaults(
        [] {
            return std::optional<db::Recordset>(db::shared().query(QStringLiteral(
                "SELECT GETDATE() AS Tdate, s.Shift FROM (SELECT 1 AS One) d LEFT JOIN "
                "(SELECT distinct Shift FROM STATION..tbNurseShifts WHERE Status = '1') s ON 1 = 1")));
        },
        [](const std::exception &) { return std::optional<db::Recordset>(); });
    if (!rows) {
        LoadDefaultShifts();
        return;
    }
    const QDateTime now = lookups::toDateTime(rows->field(QStringLiteral("Tdate")));
    if (now.isValid()) {
        modStart::ServerDate = now;
        m_serverTimeRead = true;
    }
    QStringList shifts;
    for (int r = 0; r < rows->recordCount(); ++r) {
        const QVariant shift = rows->value(r, QStringLiteral("Shift"));
        if (!shift.isNull())
            shifts << shift.toString();
    }
    if (shifts.isEmpty()) {
        LoadDefaultShifts();
        return;
    }
    ShiftsFromTable = true;
    const QScopedValueRollback filling(m_fillingEntry, true);
    for (QComboBox *box : cboShift) {
        const QString chosen = box->currentText();
        box->clear();
        box->addItems(shifts);
        box->setCurrentText(box == cboShift[0] && m_shiftSetByNurse ? chosen : shifts.first());
    }
}

void NotesTab::LoadNurseNotes()
{
    // Right after LoadShifts the clock it read is the server's time now.
    if (!std::exchange(m_serverTimeRead, false))
        modStart::GetServerDate();
    const QDateTime now = modStart::ServerDate;
    {
        // The new note stands at the server's moment, moving on with it,
        // and the shift of that moment, but for what the nurse set herself.
        const QScopedValueRollback filling(m_fillingEntry, true);
        ui::DatePicker &date = *dtpNotes[0];
        if (m_patient.AdmissionDate.isValid() && m_patient.AdmissionDate.date() <= now.date())
            date.setMinDate(m_patient.AdmissionDate.date());
        nowNote->follow(now);
        offerShift();
    }
    cmdSaveNotes[1]->setEnabled(false);

    ui::FlexGrid &grid = *mshflexPrevNotes;
    const QString corrected = m_keepingCorrection ? chosenTransNum() : QString();
    grid.Clear();
    grid.setCols(6);
    grid.setRows(2);
    static constexpr ui::FlexGrid::Column kColumns[] = {{"", 1},           {"Date / Time", 1700}, {"Day Shift", 1000},
                                                        {"Entered By", 2500}, {"User ID", 1000},   {"", 0}};
    grid.setColumns(kColumns);
    const db::Recordset notes = db::shared().callProcedure(QStringLiteral("STATION..Nurse_GetNotes"), {m_patient.IdNum});
    m_firstNoteUnread = false;
    if (notes.eof()) {
        grid.setEnabled(false);
    } else {
        grid.setEnabled(true);
        grid.setDataSource(notes);
        grid.setColumns(kColumns);
        if (const int row = rowOfNote(corrected); row > 0) {
            // The correction stays on the note it was opened for: Update
            // writes that note, whatever row it now stands in.
            grid.setRow(row);
            m_correctionRow = row;
            txtNotesEntry->setFocus();
            return;
        }
        // The grid opens on its first note: the fields beside it show that
        // note, never the shift and text of one chosen before. The note is
        // read once Past Notes is before the nurse, so that choosing the tab
        // costs the database two statements, the shifts and the notes.
        grid.setRow(1);
        SetNotesEditMode(false);
        m_firstNoteUnread = true;
        showFirstNoteInSight();
    }
    txtNotesEntry->setFocus();
}

void NotesTab::showFirstNoteInSight()
{
    if (m_firstNoteUnread && SSNotebookNotes->currentIndex() == kPastNotesPage)
        mshflexPrevNotes_Click();
}

QVariant NotesTab::typedCorrection() const
{
    if (txtPrevNotes->isReadOnly())
        return {};
    const QVariantList now = ui::typedValues({txtPrevNotes, cboShift[1], dtpNotes[2], dtpNotes[3]});
    return now == m_correctionStart ? QVariant() : QVariant(now);
}

bool NotesTab::mayReload()
{
    return correctionGuard->mayLeave();
}

void NotesTab::SetNotesEditMode(bool editing)
{
    cmdSaveNotes[1]->setEnabled(editing);
    cmdSaveNotes[2]->setEnabled(editing);
    dtpNotes[2]->setEnabled(editing);
    dtpNotes[3]->setEnabled(editing);
    cboShift[1]->setEnabled(editing);
    txtPrevNotes->setReadOnly(!editing);
}

void NotesTab::txtNotesEntry_Change()
{
    cmdSaveNotes[0]->setEnabled(true);
}

void NotesTab::ReadNotesAfterDoubt()
{
    const QScopedValueRollback keeping(m_keepingCorrection, !txtPrevNotes->isReadOnly());
    LoadNurseNotes();
}

int NotesTab::rowOfNote(const QString &transNum) const
{
    if (transNum.isEmpty())
        return 0;
    for (int row = 1; row < mshflexPrevNotes->Rows(); ++row) {
        if (mshflexPrevNotes->TextMatrix(row, ColNoteTransNum).trimmed() == transNum)
            return row;
    }
    return 0;
}

QString NotesTab::chosenTransNum() const
{
    return mshflexPrevNotes->TextMatrix(mshflexPrevNotes->Row(), ColNoteTransNum).trimmed();
}

QString NotesTab::chosenAuthor() const
{
    return mshflexPrevNotes->TextMatrix(mshflexPrevNotes->Row(), ColAuthor).trimmed();
}

bool NotesTab::OwnsChosenNote(const modUserChecks::Signer &signer) const
{
    return !db::shared()
                .query(QStringLiteral("Select TOP 1 1 from STATION..tbNurseNotes Where TransNum = ? and UserID = ?"),
                       {chosenTransNum(), signer.code})
                .eof();
}

void NotesTab::cmdSaveNotes_Click(int index)
{
    switch (index) {
    case 0:
        SaveNote();
        break;
    case 1:
        EditNote();
        break;
    case 2:
        UpdateNote();
        break;
    default:
        break;
    }
}

void NotesTab::SaveNote()
{
    if (txtNotesEntry->toPlainText().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Sorry, no data to save."), ui::vbInformation, kNotification);
        cmdSaveNotes[0]->setEnabled(false);
        return;
    }
    if (refusesBrokenText(txtNotesEntry, QStringLiteral("note"))
        || (modStart::Parameters().NursesNotes_FDARFormat() && refusesBrokenText(txtFocus, QStringLiteral("focus"))))
        return;
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    if (!signer)
        return;
    // Greyed while the note is written; a save that fails gives Save back
    // with her note as it stands.
    ui::SaveButtonHeld held(cmdSaveNotes[0]);
    // Not saved: the note stays in the box. One lost on its way back may have
    // been kept: the past notes are read again at once, and the next Save
    // asks first (the save path this tab declares).
    // A moment she never set is the server's at the save, shown in the
    // boxes (and its shift offered) before it goes.
    const QString noteMoment = QLocale::c().toString(nowNote->momentAtSave(), QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
    const QString noteShift = cboShift[0]->currentText();
    db::Connection &connection = db::shared();
    m_saveNote.run(connection, [&] {
        const QVariantList values{m_patient.IdNum,
                                  noteMoment,
                                  stored(txtNotesEntry->toPlainText()),
                                  noteShift,
                                  signer->code,
                                  modStart::StationID};
        if (modStart::Parameters().NursesNotes_FDARFormat())
            connection.callProcedure(QStringLiteral("STATION..Nurse_SaveNursingNotes_with_Focus"),
                                     QVariantList(values) << stored(txtFocus->text()));
        else
            connection.callProcedure(QStringLiteral("STATION..Nurse_SaveNursingNotes"), values);
    });
    held.kept();
    // Saved: the next note starts again at the server's moment and shift.
    m_shiftSetByNurse = false;
    {
        // Emptied after a save: no change of the nurse's, Save stays as it is.
        const QSignalBlocker blocker(txtNotesEntry);
        txtNotesEntry->clear();
    }
    // Saved: the focus line stays for the next note as it was.
    newNoteGuard->markClean();
    // The note is kept: a date that cannot be read again is told as such by
    // the boundary; the past notes are read again as the click ends.
    modStart::GetServerDate();
    nowNote->restart(modStart::ServerDate);
    offerShift();
}

void NotesTab::mshflexPrevNotes_Click()
{
    m_firstNoteUnread = false;
    SetNotesEditMode(false);
    ui::FlexGrid &grid = *mshflexPrevNotes;
    if (grid.Rows() == 2 && grid.TextMatrix(1, ColDate).isEmpty())
        return;
    lblInfo[13]->setText(QStringLiteral(" ") + chosenAuthor());
    cmdSaveNotes[1]->setEnabled(true);
    // Update corrects the note's shift, moment and text: it goes only over
    // the note read here (its problem comes with it, written by no
    // correction; its author too, whom no correction changes).
    const db::Recordset note = m_work.readAsRead(m_updateNote, db::AsRead(heldNote()));
    if (note.eof()) {
        cmdNotesPrint->setEnabled(false);
        return;
    }
    const QDateTime when = lookups::toDateTime(note.field(QStringLiteral("Transdate")));
    dtpNotes[2]->setValue(when);
    dtpNotes[3]->setValue(QDateTime(dtpNotes[3]->Value().date(), when.time()));
    cboShift[1]->setCurrentText(note.text(QStringLiteral("Dayshift")));
    txtPrevNotes->setPlainText(note.text(QStringLiteral("Notes")));
    lblInfo[10]->setText(note.text(QStringLiteral("Problem")));
    cmdNotesPrint->setEnabled(true);
}

db::HeldRows NotesTab::heldNote() const
{
    return {.subject = QStringLiteral("This nurse's note"),
            .table = QStringLiteral("STATION..tbNurseNotes"),
            .columns = {QStringLiteral("Transdate"), QStringLiteral("Dayshift"), QStringLiteral("Notes"),
                        QStringLiteral("Problem"), QStringLiteral("UserID")},
            .where = QStringLiteral("TransNum = ?"),
            .values = {chosenTransNum()}};
}

bool NotesTab::tellIfNoteGone()
{
    // A note deleted at another station since it was shown is told as
    // deleted, never as another nurse's: its own author is asking.
    if (!m_work.readAsRead(m_updateNote, db::AsRead(heldNote())).eof())
        return false;
    m_work.forgetAsRead(m_updateNote);
    ui::MsgBox(RecordSave::entryGoneAtEditText(), ui::vbInformation, kNotification);
    LoadNurseNotes();
    return true;
}

void NotesTab::EditNote()
{
    m_editor = modUserChecks::sign();
    if (!m_editor)
        return;
    if (OwnsChosenNote(*m_editor)) {
        SetNotesEditMode(true);
        cmdSaveNotes[1]->setEnabled(false);
        m_correctionStart = ui::typedValues({txtPrevNotes, cboShift[1], dtpNotes[2], dtpNotes[3]});
        m_correctionRow = mshflexPrevNotes->Row();
        return;
    }
    if (tellIfNoteGone())
        return;
    ui::MsgBox(QStringLiteral("You are not allowed to edit this notes entered by: ") + chosenAuthor(), ui::vbCritical,
               kNotification);
    cmdSaveNotes[1]->setEnabled(false);
}

void NotesTab::UpdateNote()
{
    // The nurse who signed at Edit corrects the note, still hers; one
    // deleted at another station since is told as deleted.
    if (!m_editor || !OwnsChosenNote(*m_editor)) {
        if (m_editor && tellIfNoteGone())
            return;
        ui::MsgBox(QStringLiteral("You are not allowed to edit this note entered by: ") + chosenAuthor(), ui::vbCritical,
                   kNotification);
        cmdSaveNotes[1]->setEnabled(false);
        return;
    }
    if (refusesBrokenText(txtPrevNotes, QStringLiteral("note")))
        return;
    // The correction stays open until it is written: a failed update leaves
    // the corrected text in the box with Update usable.
    // One batch, after the check of the note read.
    db::Batch save(db::shared());
    save.call(m_updateNote.name(), {cboShift[1]->currentText(), moment(dtpNotes[2], dtpNotes[3]),
                                    stored(txtPrevNotes->toPlainText()), chosenTransNum()});
    m_updateNote.run(db::shared(), save);
    SetNotesEditMode(false);
    ui::MsgBox(QStringLiteral("Nurses notes successfully updated."), ui::vbInformation, kNotification);
}

void NotesTab::cmdDeleteNote_Click()
{
    const QString transNum = chosenTransNum();
    if (transNum.isEmpty()) {
        ui::MsgBox(QStringLiteral("Sorry, no data to delete."), ui::vbInformation, kNotification);
        return;
    }
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    const QString author = mshflexPrevNotes->TextMatrix(mshflexPrevNotes->Row(), ColUserId).trimmed();
    if (!signer || author.compare(signer->code, Qt::CaseInsensitive) != 0) {
        ui::MsgBox(QStringLiteral("You are not allowed to delete this notes entered by: ") + chosenAuthor(),
                   ui::vbCritical, kNotification);
        return;
    }
    // No question is asked: the nurse's own signature is the confirmation.
    RecordSave::deleteLogged(m_deleteNote, *signer, QStringLiteral("DELETE Station..tbNurseNotes WHERE TransNum = ?"),
                             {qlonglong(lookups::storedNumber(transNum).value_or(0))}, m_patient.IdNum,
                             QStringLiteral("DELETED NURSE NOTES: ") + txtPrevNotes->toPlainText());
    LoadNurseNotes();
    SetNotesEditMode(false);
    txtPrevNotes->clear();
}

void NotesTab::cmdNotesPrint_Click()
{
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\NursesNotes.rpt"),
                         {m_patient.IdNum.trimmed(), qlonglong(lookups::storedNumber(chosenTransNum()).value_or(0)),
                          modStart::CompanyAddress});
    modStart::ShowReport(false, QStringLiteral("Nurses Notes"), false, false);
}

void NotesTab::cmdPrintAll_Click()
{
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\NursesNotes_PrintAll.rpt"),
                         {m_patient.IdNum.trimmed(),
                          modStart::CurrentUser ? modStart::CurrentUser->employeename() : QString()});
    modStart::ShowReport(false, QStringLiteral("Nurses Notes"), false, false);
}
