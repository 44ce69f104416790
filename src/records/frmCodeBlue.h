#pragma once

// "Code Blue History": the code blue log of the patient in work, one row per
// code blue attended on the admission. Nurses add, correct, delete and print
// the rows; with the setting ShowRadioButtonCodeBlueLogs on, entries go
// through the outcome dialog frmAddCodeBlue instead of the form's own panel.
// Every write is preceded by the nurse's re-validation and leaves a line in
// the station log.

#include "platform/db/Recordset.h"
#include "platform/ui/Forms.h"
#include "platform/db/AsRead.h"
#include "platform/ui/WindowWork.h"
#include "records/RecordSave.h"
#include "startup/PatientInWork.h"
#include "startup/modUserChecks.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
namespace ui {
class DatePicker;
class NowBox;
class FlexGrid;
}

class frmCodeBlue : public ui::Form
{
    Q_OBJECT

public:
    explicit frmCodeBlue(QWidget *parent = nullptr);

    /// The admission whose log is shown; the opener sets it before the form
    /// loads. Its room decides the station written with new rows.
    void setPatient(const PatientInWork &patient);

    /// Rebuilds the log grid from the database, newest event first.
    void LoadLogs();

    /// The event's two saves, each named once here: the log's own panel and
    /// the outcome dialog (frmAddCodeBlue) each declare them, and hand their
    /// handle to addEvent() and updateEvent(), so that the save is the
    /// window's whose Save sent it.
    static inline const ui::SharedSave kAddEvent = ui::sharedSave(QStringLiteral("frmCodeBlue.addEvent"));
    static inline const ui::SharedSave kUpdateEvent = ui::sharedSave(QStringLiteral("frmCodeBlue.updateEvent"));
    /// The event `sequenceNo` as a correction holds it: the correction goes
    /// only over the event as Edit read it.
    static db::HeldRows heldEvent(const QString &sequenceNo);

    /// Writes a new event of the admission (station and room of the header)
    /// for the nurse who signed and answers the new row's number; with
    /// `logged`, the station log gets its line with that number in the same
    /// transaction. Raises the database's error, having written nothing.
    QString addEvent(const ui::WindowWork::Save &save, const QDateTime &attended, const QString &remarks, bool logged,
                     const modUserChecks::Signer &signer);
    /// Corrects the date and remarks of the event `sequenceNo` and logs it,
    /// in one transaction. False, having written nothing, when the event was
    /// deleted at another station since the log was read. Raises the
    /// database's error, having written nothing.
    bool updateEvent(const ui::WindowWork::Save &save, const QString &sequenceNo, const QDateTime &attended,
                     const QString &remarks, const modUserChecks::Signer &signer);

    // "PATIENT INFORMATION", filled once when the form loads.
    QLineEdit *txtPname = nullptr;
    QLineEdit *txtPhysician = nullptr;
    QLineEdit *txtStationID = nullptr;
    QLineEdit *txtRoomID = nullptr;
    QLineEdit *txtHospNo = nullptr;
    /// The admission number: the key of every statement of the form.
    QLineEdit *txtIDNo = nullptr;

    /// "LOGS": station, room, date/time, remarks, entered by, date entered
    /// and (hidden, column 7) the row's sequence number.
    ui::FlexGrid *grdCodeBlue = nullptr;

    /// The entry panel, hidden while the log is browsed.
    QGroupBox *pctEntry = nullptr;
    /// "NEW ENTRY" or "EDIT ENTRY".
    QLabel *lblCaption = nullptr;
    ui::DatePicker *dtpDate = nullptr;
    ui::DatePicker *dtpTime = nullptr;
    /// A new entry's date and time on the server's now, until the nurse
    /// sets them.
    ui::NowBox *nowAttended = nullptr;
    QPlainTextEdit *txtRemarks = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;

    QPushButton *cmdNew = nullptr;
    QPushButton *cmdEdit = nullptr;
    QPushButton *cmdDelete = nullptr;
    QPushButton *cmdPrint = nullptr;
    QPushButton *cmdClose = nullptr;

    void Form_Load();
    void cmdNew_Click();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdPrint_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

private:
    void InitLogGrid();
    void LoadRoomStation();
    /// Browsing: panel hidden, the log's buttons and grid enabled. Entry:
    /// panel shown, everything else disabled, Delete too, so the row being
    /// edited cannot go from under the panel.
    void setEntering(bool entering);
    /// The loaded log row under the grid's current row, or -1 when none.
    int chosenLog() const;

    PatientInWork m_patient;
    /// The rows the grid shows, as loaded (grid row r is row r - 1).
    db::Recordset m_logs;
    /// The row the panel edits, taken when the edit started.
    QString m_editSequence;

    ui::WindowWork m_work{this};
    /// The panel's Save: a new event, or the correction of the chosen one.
    const ui::WindowWork::Save m_addEvent = m_work.declareSave(frmCodeBlue::kAddEvent);
    const ui::WindowWork::Save m_updateEvent = m_work.declareSave(frmCodeBlue::kUpdateEvent);
    /// Delete: the event with its log line; the log is read again by the
    /// click itself.
    const ui::WindowWork::Save m_deleteEvent =
        m_work.declareSave(RecordSave::kDeleteLogged, ui::WindowWork::Doubt::Apart);
};
