#pragma once

// The workspace's "&Nurses Notes" tab: a new note with its date, time and
// shift (and, in the focus format, its focus), and the admission's past
// notes, which the nurse who wrote one may correct or delete; one note or all
// of them print.

#include "platform/db/AsRead.h"
#include "platform/ui/WindowWork.h"
#include "records/RecordSave.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

#include <QMap>
#include <QVariant>
#include <QWidget>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class DatePicker;
class FlexGrid;
class LeaveGuard;
class NowBox;
class TabControl;
} // namespace ui

/// The nurses'-notes tab. The workspace lays it out once for the hospital's
/// note format (`SetNotesFormat`), hands it the patient value after each
/// patient load, and runs `LoadShifts` then `LoadNurseNotes` every time the
/// tab is chosen.
class NotesTab : public QWidget
{
    Q_OBJECT

public:
    explicit NotesTab(QWidget *parent = nullptr);

    void setPatient(const PatientInWork &patient) { m_patient = patient; }
    const PatientInWork &patient() const { return m_patient; }

    /// True: focus, data, action and response (a focus line above the note).
    void SetNotesFormat(bool FDAR);
    /// Fills both shift lists from the station's shifts, or the built-in list.
    void LoadShifts();
    /// Prepares the entry page and reloads the past notes.
    void LoadNurseNotes();

    /// The built-in shifts, in their order.
    static const QStringList &defaultShifts();

    /// Whether the last LoadShifts found the station's own shifts.
    bool ShiftsFromTable = false;

    /// The new note typed and not saved, and a past note being corrected
    /// and not updated: the workspace asks them before it lets the patient
    /// go. Two guards, because choosing the tab again reloads only the past
    /// notes: mayReload() asks about a correction, the new note stays.
    ui::LeaveGuard *newNoteGuard = nullptr;
    ui::LeaveGuard *correctionGuard = nullptr;
    /// Before LoadShifts and LoadNurseNotes reload the tab: true = go on.
    bool mayReload();

    /// Page 0 "Notes Entry", page 1 "Past Notes".
    ui::TabControl *SSNotebookNotes = nullptr;
    /// 0, 1 the new note's date and time; 2, 3 the chosen note's.
    QMap<int, ui::DatePicker *> dtpNotes;
    /// The new note's date and time on the server's now, until the nurse
    /// sets them; never after the server's today.
    ui::NowBox *nowNote = nullptr;
    /// 0 the new note's shift, 1 the chosen note's.
    std::array<QComboBox *, 2> cboShift{};
    QLineEdit *txtFocus = nullptr;
    QPlainTextEdit *txtNotesEntry = nullptr;
    ui::FlexGrid *mshflexPrevNotes = nullptr;
    QPlainTextEdit *txtPrevNotes = nullptr;
    /// 0 "Save", 1 "&Edit", 2 "&Update".
    std::array<QPushButton *, 3> cmdSaveNotes{};
    QPushButton *cmdDeleteNote = nullptr;
    QPushButton *cmdNotesPrint = nullptr;
    QPushButton *cmdPrintAll = nullptr;
    /// Captions and the chosen note's fields: 4 date and time, 5 "Focus :",
    /// 6 shift, 7 "Notes :", 8 "Notes:", 9 "Focus :", 10 the chosen note's
    /// focus, 11 the chosen note's captions, 13 its author's name.
    QMap<int, QLabel *> lblInfo;

    // Handlers.
    void cmdSaveNotes_Click(int index);
    void mshflexPrevNotes_Click();
    void cmdDeleteNote_Click();
    void cmdNotesPrint_Click();
    void cmdPrintAll_Click();
    void txtNotesEntry_Change();

private:
    void LoadDefaultShifts();
    void SetNotesEditMode(bool editing);
    /// Shows the note the grid opened on, once Past Notes is in sight.
    void showFirstNoteInSight();
    void SaveNote();
    void EditNote();
    void UpdateNote();
    /// The chosen note as its correction holds it.
    db::HeldRows heldNote() const;
    /// Tells the nurse the chosen note was deleted at another station (and
    /// reads the notes again); false while it is there.
    bool tellIfNoteGone();
    /// True when the validated nurse wrote the chosen note.
    bool OwnsChosenNote(const modUserChecks::Signer &signer) const;
    QString chosenTransNum() const;
    /// Reads the past notes again after a save told in doubt; a correction
    /// open in its box stays open, with her note still chosen in the list.
    void ReadNotesAfterDoubt();
    /// The list's row of the note `transNum`; 0 when it is not there.
    int rowOfNote(const QString &transNum) const;
    /// LoadNurseNotes keeps an open correction and its note chosen.
    bool m_keepingCorrection = false;
    QString chosenAuthor() const;

    PatientInWork m_patient;
    /// LoadShifts read the server's clock with the shifts; the next
    /// LoadNurseNotes uses it instead of asking again.
    bool m_serverTimeRead = false;
    /// The grid opened on its first note, whose fields are not read yet.
    bool m_firstNoteUnread = false;
    /// The nurse who signed at Edit: she alone saves the corrected note.
    std::optional<modUserChecks::Signer> m_editor;
    /// The chosen note as Edit opened it for correction, and its row.
    QVariantList m_correctionStart;
    int m_correctionRow = 0;
    /// The correction as it stands: null outside edit mode or unchanged.
    QVariant typedCorrection() const;
    /// The new note's shift as the nurse set it: choosing the tab again
    /// keeps it, until the note is saved (her date and time the now box
    /// keeps).
    bool m_shiftSetByNurse = false;
    /// The new note's shift follows its moment, unless she chose one.
    void offerShift();
    /// The tab itself fills the new note's date, time or shift.
    bool m_fillingEntry = false;

    /// The tab's saves are its own, not the workspace's.
    ui::WindowWork m_work{this};
    /// Save: the new note.
    const ui::WindowWork::Save m_saveNote = m_work.declareSave(QStringLiteral("NotesTab.SaveNote"));
    /// Update: the chosen note corrected.
    const ui::WindowWork::Save m_updateNote =
        m_work.declareSave(QStringLiteral("STATION..sp_Nurse_Update_NurseNotes_New"));
    /// Delete: the chosen note with its log line; the tab reads its notes
    /// again itself.
    const ui::WindowWork::Save m_deleteNote =
        m_work.declareSave(RecordSave::kDeleteLogged, ui::WindowWork::Doubt::Apart);
};
