#include "records/frmLevelCare.h"

#include "lookups/LookupValues.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NowBox.h"
#include "records/NotesTab.h"
#include "records/RecordSave.h"
#include "records/frmNurseShift.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace frmLevelCare_detail {

enum HistoryColumn : int { HistoryDate = 1, HistoryShift = 2, HistoryLevel = 3 };

// The history shows and compares dates as the history procedure writes them.
const QString kDateText = QStringLiteral("MM/dd/yyyy");
// The refusals of a save's re-checks, told by what the caller does with them.
const QString kEntryTaken = QStringLiteral("This date and shift already have an entry.");
const QString kEntryGone = QStringLiteral("This entry is no longer on file.");

const QString kEditQuestion = QStringLiteral("The new entry's date, shift and level of care have not been saved and will "
                                             "be replaced by the entry from the history. Do you want to edit it?");
const QString kCancelEditQuestion = QStringLiteral("The level of care chosen for this entry has not been saved and will "
                                                   "be lost. Do you want to cancel the edit?");

QDate historyDate(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), kDateText);
    return date.isValid() ? date : lookups::toDateTime(text.trimmed()).date();
}

} // namespace frmLevelCare_detail

using namespace frmLevelCare_detail;

frmLevelCare::frmLevelCare(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmLevelCare"));
    setWindowTitle(QStringLiteral("Level of Care"));
    txtPatient = ui::make<QLineEdit>(this, "txtPatient");
    txtPatient->setReadOnly(true);
    txtPatient->setMinimumWidth(320);

    frmNewEntry = ui::make<QGroupBox>(this, "frmNewEntry");
    dtpTransdate = ui::make<ui::DatePicker>(frmNewEntry, "dtpTransdate");
    dtpTransdate->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    nowTransdate = new ui::NowBox(dtpTransdate);
    // Picked from the list only: a typed shift would be no shift of the
    // station's.
    cboShift = ui::make<QComboBox>(frmNewEntry, "cboShift");
    cboShift->setEditable(false);
    cboShift->setMinimumContentsLength(10);
    // The station's shifts replace these when the hospital keeps its own.
    cboShift->addItems(NotesTab::defaultShifts());
    for (int i = 0; i < 4; ++i) {
        optLevel[i] = ui::make<QRadioButton>(frmNewEntry, QStringLiteral("optLevel(%1)").arg(i),
                                             QStringLiteral("            Level %1").arg(i + 1));
        // The option carries its level's colour, as its rows in the history do.
        optLevel[i]->setStyleSheet(QStringLiteral("QRadioButton { background-color: %1; color: black; padding: 4px; }")
                                       .arg(levelColor(i + 1).name()));
        optLevel[i]->setMinimumWidth(160);
    }
    cmdSave = ui::make<QPushButton>(frmNewEntry, "cmdSave", "&Save");

    grdLOC = ui::make<ui::FlexGrid>(this, "grdLOC");
    grdLOC->setRowSelection(true);
    grdLOC->setMinimumSize(560, 200);
    cmdPrint = ui::make<QPushButton>(this, "cmdPrint", "&Print");
    cmdDelete = ui::make<QPushButton>(this, "cmdDelete", "&Delete");
    cmdEdit = ui::make<QPushButton>(this, "cmdEdit", "&Edit");
    Close = ui::make<QPushButton>(this, "Close", "&Close");

    auto *fraHistory = ui::make<QGroupBox>(this, "fraHistory");
    fraHistory->setTitle(QStringLiteral("History"));
    using namespace ui::layout;
    Column {
        Row { "Patient:", txtPatient, st },
        Row {
            Group(frmNewEntry, Column { Fields { "Date:", dtpTransdate, br, "Nurse Shift:", cboShift },
                                        optLevel[0], optLevel[1], optLevel[2], optLevel[3], st,
                                        Row { st, cmdSave } }),
            grow(Group(fraHistory, Column { grow(grdLOC), Row { cmdPrint, cmdDelete, cmdEdit, st } })),
        },
        Row { st, Close },
    }.attachTo(this);
    frmNewEntry->setTitle(QStringLiteral("New Entry"));
    setCancelButton(Close);
    InitHistoryGrid();

    ui::connect(this, &ui::Form::Load, this, &frmLevelCare::Form_Load);
    for (int i = 0; i < 4; ++i)
        ui::connect(optLevel[i], &QRadioButton::toggled, this,
                    [this, i](bool checked) {
                        if (checked)
                            optLevel_Click(i);
                    },
                    QStringLiteral("frmLevelCare.optLevel_Click"));
    ui::connect(cmdSave, &QPushButton::clicked, this, &frmLevelCare::cmdSave_Click);
    // Its saves are its own: a doubt asks at its Save before the signature
    // and reads the history again (the duplicate check reads it); a kept
    // level leaves the form clean and reads the history again.
    // A correction refused over another station's change: Yes shows the
    // entry's level as stored now, to correct again; one deleted meanwhile
    // leaves her date, shift and level as a new entry for her next Save.
    m_work.follow({.reread = [this] { LoadLevelOfCareHistory(); },
                   .controls = {cmdSave},
                   .clean = true,
                   .readAgain = [this] {
                       if (isEditing()) {
                           const db::Recordset entry = m_work.readAsRead(
                               m_saveEntry, db::AsRead(heldEntry(nowTransdate->shown().date(), cboShift->currentText())));
                           if (entry.eof()) {
                               m_work.forgetAsRead(m_saveEntry);
                               setEditing(false);
                           } else {
                               const int level = entry.text(QStringLiteral("LevelOfCare")).trimmed().toInt();
                               if (level >= 1 && level <= 4)
                                   optLevel[level - 1]->setChecked(true);
                               m_editedLevel = chosenLevel();
                               markClean();
                           }
                       }
                       LoadLevelOfCareHistory();
                   }});
    ui::connect(cmdEdit, &QPushButton::clicked, this, &frmLevelCare::cmdEdit_Click);
    ui::connect(cmdDelete, &QPushButton::clicked, this, &frmLevelCare::cmdDelete_Click);
    ui::connect(cmdPrint, &QPushButton::clicked, this, &frmLevelCare::cmdPrint_Click);
    ui::connect(Close, &QPushButton::clicked, this, &frmLevelCare::Close_Click);
    // A date, shift or level chosen and not saved, or an entry being edited,
    // is asked about before Close, Escape or the window's X drop it.
    guardUnsavedWork({[this] {
                          return QVariant(ui::typedValues({cboShift, optLevel[0], optLevel[1], optLevel[2], optLevel[3]})
                                          << nowTransdate->typedValue() << isEditing());
                      },
                      QStringLiteral("Unsaved changes will be lost.") + ui::kCrLf + ui::kCrLf
                          + QStringLiteral("Would you like to close this window?"),
                      ui::kConfirmation});
}

void frmLevelCare::setPatient(const PatientInWork &patient)
{
    m_patient = patient;
}

QColor frmLevelCare::levelColor(int level)
{
    switch (level) {
    case 1: return QColor(0, 192, 192);
    case 2: return QColor(0, 192, 0);
    case 3: return QColor(255, 128, 0);
    case 4: return QColor(255, 0, 0);
    }
    return {};
}

void frmLevelCare::Form_Load()
{
    txtPatient->setText(m_patient.DisplayName() + QStringLiteral("  (") + m_patient.IdNum + u')');
    // Each opening logs only the levels chosen in it.
    m_selectionLog.clear();
    setEditing(false);
    ClearLevelChoice();
    modStart::GetServerDate();
    nowTransdate->restart(modStart::ServerDate);
    LoadShifts();
    LoadLevelOfCareHistory();
}

void frmLevelCare::LoadShifts()
{
    // A station without shifts keeps the ones the box has; a database that
    // does not answer goes on to the caller.
    records::fillStationShifts(cboShift);
}

void frmLevelCare::InitHistoryGrid()
{
    ui::FlexGrid &grid = *grdLOC;
    grid.Clear();
    grid.setRows(2);
    grid.setCols(6);
    grid.setColWidth(0, 300);
    grid.setColumns({{"Date", 1000}, {"Shift", 1000}, {"Level", 1000}, {"Nurse", 1000}, {"Transdate", 1800}}, 1);
}

void frmLevelCare::LoadLevelOfCareHistory()
{
    // Read again after a save, the history keeps the line she chose by its
    // date, shift and stamp, wherever it now stands.
    ui::KeptChoice kept(*grdLOC, ui::FlexGrid::keyColumns({1, 2, 5}));
    InitHistoryGrid();
    const db::Recordset history = db::shared().callProcedure(QStringLiteral("Station..LoadPxLOC"), {m_patient.IdNum});
    if (!history.eof()) {
        grdLOC->setDataSource(history);
        // The stamp reads as the nurse's clock shows it.
        for (int r = 0; r < history.recordCount(); ++r) {
            const QDateTime stamp = lookups::toDateTime(history.value(r, 4));
            if (stamp.isValid())
                grdLOC->setTextMatrix(r + 1, 5, QLocale::c().toString(stamp, QStringLiteral("MM/dd/yyyy hh:mm AP")));
        }
    }
    ColorHistoryRows();
}

void frmLevelCare::ColorHistoryRows()
{
    ui::FlexGrid &grid = *grdLOC;
    for (int r = 1; r < grid.Rows(); ++r) {
        const QColor color = levelColor(grid.TextMatrix(r, HistoryLevel).trimmed().toInt());
        if (color.isValid())
            grid.setCellBackColor(r, 0, color);
    }
}

void frmLevelCare::optLevel_Click(int index)
{
    m_selectionLog += QStringLiteral(";Click Level ") + QString::number(index + 1);
}

int frmLevelCare::chosenLevel() const
{
    for (int i = 0; i < 4; ++i)
        if (optLevel[i]->isChecked())
            return i + 1;
    return 0;
}

void frmLevelCare::ClearLevelChoice()
{
    // Radio buttons of one frame keep one of them on; switched off one by
    // one, none is.
    for (QRadioButton *option : optLevel) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
}

void frmLevelCare::setEditing(bool editing)
{
    frmNewEntry->setTitle(editing ? QStringLiteral("Edit Entry") : QStringLiteral("New Entry"));
    cmdEdit->setText(editing ? QStringLiteral("Cancel") : QStringLiteral("&Edit"));
    for (QWidget *widget : {static_cast<QWidget *>(grdLOC), static_cast<QWidget *>(cboShift),
                            static_cast<QWidget *>(dtpTransdate), static_cast<QWidget *>(cmdDelete),
                            static_cast<QWidget *>(cmdPrint)})
        widget->setEnabled(!editing);
}

bool frmLevelCare::IsEntryDuplicate()
{
    const QDate picked = dtpTransdate->Value().date();
    const QString shift = cboShift->currentText().toUpper();
    const ui::FlexGrid &grid = *grdLOC;
    for (int r = 1; r < grid.Rows(); ++r) {
        if (historyDate(grid.TextMatrix(r, HistoryDate)) == picked && grid.TextMatrix(r, HistoryShift).toUpper() == shift) {
            TellEntryDuplicate();
            return true;
        }
    }
    return false;
}

void frmLevelCare::TellEntryDuplicate()
{
    ui::MsgBox(QStringLiteral("Level of care for this date and shift was previously entered.") + ui::kCrLf + ui::kCrLf
                   + QStringLiteral("Please refer to history and use the Edit function to make changes."),
               ui::vbInformation, ui::kNotification);
}

frmLevelCare::EntrySave frmLevelCare::SaveLevelOfCareEntry(const QDate &date, const QString &shift, int level, bool editing,
                                        const modUserChecks::Signer &signer)
{
    db::Connection &connection = db::shared();
    const QString levelText = QString::number(level);
    const QString &nurse = signer.code;
    // The station of the room is read before the transaction: a read that
    // fails then writes nothing either.
    const QString station = editing ? QString() : modStart::GetRoomStation(m_patient.RoomID);
    // The whole save is one batch, its transaction inside the same trip:
    // the re-check of the history on the screen, the entry, its log line
    // and the admission's level.
    db::Batch save(connection);
    // A new entry writes over nothing read.
    if (!editing)
        m_work.forgetAsRead(m_saveEntry);
    if (editing) {
        // Date and shift are those of the row edited: the level, the nurse
        // and the stamp change. An entry deleted at another station since
        // the history was read is not told as updated: nothing is written.
        save.addOrRefuse({QStringLiteral("UPDATE STATION..TBNURSELOC SET Transdate = ?, Shift = ?,LevelOfCare = ?, "
                                         "NurseID = ?, StampDate = getdate() WHERE IDNUM = ? "
                                         "and convert(varchar(10),Transdate,101) = ? and shift = ?"),
                          {QDateTime(date, QTime(0, 0)), shift, levelText, nurse, m_patient.IdNum, date.toString(kDateText),
                           shift}},
                         kEntryGone);
    } else {
        // The history on the screen may be older than the table: another
        // station with the patient open may have stored this date and shift
        // since. The admission's entries of the day and shift are read under
        // an update lock held to the end of the transaction, so that a second
        // station saving the same entry at the same moment reads it only once
        // this one has stored it, and is refused.
        save.refuseIfFound(db::HeldRows{.subject = QStringLiteral("The level of care of this date and shift"),
                                        .table = QStringLiteral("STATION..TBNURSELOC"),
                                        .columns = {QStringLiteral("1 AS Taken")},
                                        .where = QStringLiteral("IDNum = ? and convert(varchar(10),Transdate,101) = ? and Shift = ?"),
                                        .values = {m_patient.IdNum, date.toString(kDateText), shift}}
                               .lockedRead(),
                           kEntryTaken);
        save.add(QStringLiteral("INSERT INTO STATION..TBNURSELOC (IDNum, Transdate, Shift, LevelOfCare, NurseID, "
                                "StampDate, RoomID, StationID) VALUES (?,?,?,?,?,getdate(),?,?)"),
                 {m_patient.IdNum, QDateTime(date, QTime(0, 0)), shift, levelText, nurse, m_patient.RoomID, station});
    }
    // The level and its log line stand or fall together.
    save.add(modStart::StationLogRow(m_patient.IdNum, QStringLiteral("UPDATE LEVEL OF CARE: ") + m_selectionLog, nurse,
                                     modStart::StationID));
    // The admission's level is the one of its latest entry, whichever entry
    // was written: correcting an older entry leaves it as it stands.
    save.add(QStringLiteral("Update patient_data..tbpatient2 set LevelOfCare = ISNULL((SELECT TOP 1 LevelOfCare "
                            "FROM STATION..TBNURSELOC WHERE IDNum = ? ORDER BY Transdate DESC, StampDate DESC), ?) "
                            "Where IDNum = ?"),
             {m_patient.IdNum, levelText, m_patient.IdNum});
    const db::SaveAnswer answer = m_saveEntry.run(connection, save);
    if (answer.refusal)
        return editing ? EntrySave::Gone : EntrySave::Duplicate;
    return EntrySave::Saved;
}

void frmLevelCare::cmdSave_Click()
{
    const bool editing = frmNewEntry->title().toUpper() == QLatin1String("EDIT ENTRY");
    const int level = chosenLevel();
    if (level == 0) {
        ui::MsgBox(QStringLiteral("Please choose level of care."), ui::vbInformation, QStringLiteral("Incomplete Data"));
        return;
    }
    if (!editing && IsEntryDuplicate())
        return;
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    if (!signer)
        return;
    // A failing write leaves nothing written and the entry as the nurse made
    // it. One lost on its way back may have been kept: the history is read
    // again at once (the duplicate check reads it), and the next Save asks.
    // A date she never set is the server's today at the save, shown first.
    const EntrySave saved =
        SaveLevelOfCareEntry(nowTransdate->momentAtSave().date(), cboShift->currentText(), level, editing, *signer);
    if (saved == EntrySave::Duplicate) {
        // Another station stored this date and shift since the history was
        // read: nothing was written, the nurse's choice stays, and the history
        // shows the entry she is to edit instead.
        TellEntryDuplicate();
        LoadLevelOfCareHistory();
        return;
    }
    if (saved == EntrySave::Gone) {
        // Nothing was written; the date, shift and level stay, as a new
        // entry the nurse may save.
        ui::MsgBox(QStringLiteral("This entry was deleted at another station since the history was shown. "
                                  "Nothing was saved.")
                       + ui::kCrLf + ui::kCrLf + QStringLiteral("Save again to enter it as a new entry."),
                   ui::vbInformation, ui::kNotification);
        setEditing(false);
        LoadLevelOfCareHistory();
        return;
    }
    m_selectionLog.clear();
    ui::MsgBox(QStringLiteral("Level of care of updated."), ui::vbInformation, ui::kNotification);
    setEditing(false);
    ClearLevelChoice();
}

db::HeldRows frmLevelCare::heldEntry(const QDate &date, const QString &shift) const
{
    return {.subject = QStringLiteral("This level of care entry"),
            .table = QStringLiteral("STATION..TBNURSELOC"),
            .columns = {QStringLiteral("LevelOfCare"), QStringLiteral("NurseID"), QStringLiteral("StampDate")},
            .where = QStringLiteral("IDNum = ? and convert(varchar(10),Transdate,101) = ? and Shift = ?"),
            .values = {m_patient.IdNum, date.toString(kDateText), shift},
            .who = QStringLiteral("NurseID"),
            .when = QStringLiteral("StampDate")};
}

void frmLevelCare::cmdEdit_Click()
{
    if (cmdEdit->text() != QLatin1String("&Edit")) {
        // Another level chosen for the entry goes only once the nurse lets it go.
        if (chosenLevel() != m_editedLevel && !mayDrop(kCancelEditQuestion, ui::kConfirmation))
            return;
        setEditing(false);
        ClearLevelChoice();
        modStart::GetServerDate();
        nowTransdate->restart(modStart::ServerDate);
        // The nurse gave the edit up: what the entry shows now is nothing to lose.
        markClean();
        return;
    }
    const int row = grdLOC->chosenRow();
    if (row < 1 || grdLOC->TextMatrix(row, HistoryDate).trimmed().isEmpty())
        return;
    // The history's entry takes the place of a new one being chosen.
    if (!mayDrop(kEditQuestion, ui::kConfirmation))
        return;
    const QString shift = grdLOC->TextMatrix(row, HistoryShift);
    const QDate date = historyDate(grdLOC->TextMatrix(row, HistoryDate));
    // The correction goes only over the entry as read here: another
    // station's correction since refuses it, and its level shows that very
    // answer.
    const db::Recordset entry = m_work.readAsRead(m_saveEntry, db::AsRead(heldEntry(date, shift)));
    if (entry.eof()) {
        m_work.forgetAsRead(m_saveEntry);
        ui::MsgBox(RecordSave::entryGoneAtEditText(), ui::vbInformation, ui::kNotification);
        LoadLevelOfCareHistory();
        return;
    }
    setEditing(true);
    nowTransdate->hold(QDateTime(date, QTime(0, 0)));
    // A shift the station no longer keeps still names the stored row.
    if (cboShift->findText(shift) < 0)
        cboShift->addItem(shift);
    cboShift->setCurrentText(shift);
    const int level = entry.text(QStringLiteral("LevelOfCare")).trimmed().toInt();
    if (level >= 1 && level <= 4)
        optLevel[level - 1]->setChecked(true);
    m_editedLevel = chosenLevel();
}

void frmLevelCare::cmdDelete_Click()
{
    const int row = grdLOC->chosenRow();
    if (row < 1 || grdLOC->TextMatrix(row, HistoryDate).trimmed().isEmpty())
        return;
    const QString date = grdLOC->TextMatrix(row, HistoryDate);
    const QString shift = grdLOC->TextMatrix(row, HistoryShift);
    // The admission's current level stays as it is.
    const RecordSave::DeleteOutcome outcome = RecordSave::deleteLogged(
        m_deleteEntry, QStringLiteral("Are you sure to delete record for ") + date + u' ' + shift + u'?',
        QStringLiteral("DELETE STATION..TBNURSELOC WHERE IDNUM = ? and "
                       "convert(varchar(10),Transdate,101) = ? and Shift = ?"),
        {m_patient.IdNum, historyDate(date).toString(kDateText), shift}, m_patient.IdNum,
        QStringLiteral("DELETE LOC: DATE - ") + date + QStringLiteral("; SHIFT - ") + shift);
    if (outcome == RecordSave::DeleteOutcome::Declined)
        return;
    if (outcome == RecordSave::DeleteOutcome::Deleted)
        ui::MsgBox(QStringLiteral("Record successfully deleted."), ui::vbInformation, ui::kNotification);
    // An entry found gone leaves the history as the database holds it.
    LoadLevelOfCareHistory();
}

void frmLevelCare::cmdPrint_Click()
{
    if (grdLOC->TextMatrix(1, HistoryDate).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No record to print."), ui::vbInformation, ui::kNotification);
        return;
    }
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\LevelOfCareHistory.RPT"), {m_patient.IdNum});
    modStart::ShowReport(false, QStringLiteral("Level of Care"), false, false);
}

bool frmLevelCare::isEditing() const
{
    return cmdEdit->text() == QLatin1String("Cancel");
}

void frmLevelCare::Close_Click()
{
    leave();
}
