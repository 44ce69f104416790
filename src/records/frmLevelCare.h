#pragma once

// "Level of Care": the level of care of the patient in work per date and
// nurse shift, one entry per date and shift. Nurses add, correct and delete
// entries; every save sets the admission's current level from its latest
// entry and leaves a line in the station log. The side menu hands over the
// patient (whose room is stored with each new entry) and shows it modally.

#include "platform/db/AsRead.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WindowWork.h"
#include "records/RecordSave.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace ui {
class DatePicker;
class NowBox;
class FlexGrid;
}

class frmLevelCare : public ui::Form
{
    Q_OBJECT

public:
    explicit frmLevelCare(QWidget *parent = nullptr);

    /// The admission whose entries are shown and written; the opener sets
    /// it before the form loads.
    void setPatient(const PatientInWork &patient);
    const PatientInWork &patient() const { return m_patient; }

    /// The back colour of a level (1 to 4), also the colour of its rows in
    /// the history; invalid for any other level.
    static QColor levelColor(int level);

    /// Writes the entry of `date` and `shift` for the nurse who signed: the
    /// new row, or in `editing` the stored row's level, nurse and stamp;
    /// with it the station-log line and the admission's current level, taken
    /// from its latest entry. All in one transaction: a failure writes
    /// nothing and is raised. A new entry whose date and shift the admission
    /// holds already (stored by another station since the history was read),
    /// or an edited entry that is no longer stored (deleted at another
    /// station), writes nothing and answers why.
    enum class EntrySave { Saved, Duplicate, Gone };
    EntrySave SaveLevelOfCareEntry(const QDate &date, const QString &shift, int level, bool editing,
                              const modUserChecks::Signer &signer);

    /// What the patient is shown as.
    QLineEdit *txtPatient = nullptr;

    /// "New Entry" or "Edit Entry": the mode of the form.
    QGroupBox *frmNewEntry = nullptr;
    ui::DatePicker *dtpTransdate = nullptr;
    /// A new entry's date on the server's today, moving at midnight until
    /// the nurse sets it.
    ui::NowBox *nowTransdate = nullptr;
    /// The entry of the date and shift as a correction holds it.
    db::HeldRows heldEntry(const QDate &date, const QString &shift) const;
    QComboBox *cboShift = nullptr;
    /// Levels 1 to 4.
    std::array<QRadioButton *, 4> optLevel{};
    QPushButton *cmdSave = nullptr;

    /// "History": date, shift, level, nurse and when it was written; column
    /// 0 carries the colour of the row's level.
    ui::FlexGrid *grdLOC = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdDelete = nullptr;
    /// "&Edit", or "Cancel" while an entry is edited.
    QPushButton *cmdEdit = nullptr;
    QPushButton *Close = nullptr;

    void Form_Load();
    void optLevel_Click(int index);
    void cmdSave_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void Close_Click();

private:
    void InitHistoryGrid();
    void LoadShifts();
    void LoadLevelOfCareHistory();
    void ColorHistoryRows();
    /// An entry of the picked date and shift is in the history already; the
    /// nurse is told to edit it instead.
    bool IsEntryDuplicate();
    /// Tells the nurse the date and shift hold an entry already.
    void TellEntryDuplicate();
    void ClearLevelChoice();
    /// New Entry (grid, date, shift, Delete and Print enabled) or Edit
    /// Entry (all of them locked on the row being edited).
    void setEditing(bool editing);
    /// An entry of the history is being edited (Edit Entry).
    bool isEditing() const;
    /// The chosen level (1 to 4), 0 when none is chosen.
    int chosenLevel() const;

    PatientInWork m_patient;
    /// The levels chosen since the form opened or last saved, as the station
    /// log records them (";Click Level 2;Click Level 3").
    QString m_selectionLog;
    /// The level of the history's entry as Edit brought it in: another one
    /// chosen is the nurse's change, which Cancel asks about.
    int m_editedLevel = 0;

    ui::WindowWork m_work{this};
    /// Save: a new entry of a date and shift, or the correction of one.
    const ui::WindowWork::Save m_saveEntry = m_work.declareSave(QStringLiteral("frmLevelCare.SaveLevelOfCareEntry"));
    /// Delete: the entry with its log line; the click reads the history
    /// again itself.
    const ui::WindowWork::Save m_deleteEntry =
        m_work.declareSave(RecordSave::kDeleteLogged, ui::WindowWork::Doubt::Apart);
};
