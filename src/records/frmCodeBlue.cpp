#include "records/frmCodeBlue.h"

#include "lookups/LookupValues.h"
#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/NowBox.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "records/RecordSave.h"
#include "records/frmAddCodeBlue.h"
#include "startup/clsParameters.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

enum CodeBlueColumn : int { CodeBlueRemarks = 4, CodeBlueSequence = 7 };

} // namespace

frmCodeBlue::frmCodeBlue(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCodeBlue"));
    setWindowTitle(QStringLiteral("Code Blue History"));
    txtPname = ui::make<QLineEdit>(this, "txtPname");
    txtPhysician = ui::make<QLineEdit>(this, "txtPhysician");
    txtStationID = ui::make<QLineEdit>(this, "txtStationID");
    txtRoomID = ui::make<QLineEdit>(this, "txtRoomID");
    txtHospNo = ui::make<QLineEdit>(this, "txtHospNo");
    txtIDNo = ui::make<QLineEdit>(this, "txtIDNo");
    for (QLineEdit *box : {txtPname, txtPhysician, txtStationID, txtRoomID, txtHospNo, txtIDNo})
        box->setReadOnly(true);
    txtPname->setMinimumWidth(260);
    txtPhysician->setMinimumWidth(260);

    grdCodeBlue = ui::make<ui::FlexGrid>(this, "grdCodeBlue");
    grdCodeBlue->setRowSelection(true);
    grdCodeBlue->setMinimumSize(1000, 150);

    pctEntry = ui::make<QGroupBox>(this, "pctEntry");
    lblCaption = ui::make<QLabel>(pctEntry, "lblCaption", "NEW ENTRY");
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    dtpDate = ui::make<ui::DatePicker>(pctEntry, "dtpDate");
    dtpDate->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    dtpTime = ui::make<ui::DatePicker>(pctEntry, "dtpTime");
    dtpTime->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    nowAttended = new ui::NowBox(dtpDate, dtpTime);
    txtRemarks = ui::make<QPlainTextEdit>(pctEntry, "txtRemarks");
    txtRemarks->setMinimumHeight(70);
    cmdSave = ui::make<QPushButton>(pctEntry, "cmdSave", "&Save");
    cmdCancel = ui::make<QPushButton>(pctEntry, "cmdCancel", "Cancel");
    pctEntry->hide();

    cmdNew = ui::make<QPushButton>(this, "cmdNew", "&New");
    cmdEdit = ui::make<QPushButton>(this, "cmdEdit", "&Edit");
    cmdDelete = ui::make<QPushButton>(this, "cmdDelete", "&Delete");
    cmdPrint = ui::make<QPushButton>(this, "cmdPrint", "&Print");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");

    auto *fraPatient = ui::make<QGroupBox>(this, "fraPatient");
    fraPatient->setTitle(QStringLiteral("PATIENT INFORMATION"));
    auto *fraLogs = ui::make<QGroupBox>(this, "fraLogs");
    fraLogs->setTitle(QStringLiteral("LOGS"));
    using namespace ui::layout;
    Column {
        Group(fraPatient, Grid { "Patient Name:", txtPname, "Current Station:", txtStationID, br,
                                 "Attending Physician:", txtPhysician, "Current Room:", txtRoomID, br,
                                 "Hospital No:", txtHospNo, "Admission No:", txtIDNo }),
        grow(Group(fraLogs, Column { grow(grdCodeBlue) })),
        Group(pctEntry, Column { lblCaption,
                                 Row { "Date Attended:", dtpDate, "Time Attended:", dtpTime, st },
                                 "Remarks:", grow(txtRemarks),
                                 Row { st, cmdSave, cmdCancel } }),
        Row { cmdNew, cmdEdit, cmdDelete, cmdPrint, st, cmdClose },
    }.attachTo(this);
    setCancelButton(cmdClose);

    ui::connect(this, &ui::Form::Load, this, &frmCodeBlue::Form_Load);
    ui::connect(cmdNew, &QPushButton::clicked, this, &frmCodeBlue::cmdNew_Click);
    ui::connect(cmdEdit, &QPushButton::clicked, this, &frmCodeBlue::cmdEdit_Click);
    ui::connect(cmdDelete, &QPushButton::clicked, this, &frmCodeBlue::cmdDelete_Click);
    ui::connect(cmdPrint, &QPushButton::clicked, this, &frmCodeBlue::cmdPrint_Click);
    ui::connect(cmdSave, &QPushButton::clicked, this, &frmCodeBlue::cmdSave_Click);
    // Its saves are its own: a doubt asks at its own Save before the
    // signature; a doubt or a kept event reads the log again.
    // A correction refused over another station's change: Yes shows the
    // event as stored now, to correct again; one deleted meanwhile leaves
    // her typing as a new entry for her next Save.
    m_work.follow({.reread = [this] { LoadLogs(); },
                   .controls = {cmdSave},
                   .readAgain = [this] {
                       if (!m_editSequence.isEmpty()) {
                           const db::Recordset event =
                               m_work.readAsRead(m_updateEvent, db::AsRead(heldEvent(m_editSequence)));
                           if (event.eof()) {
                               m_work.forgetAsRead(m_updateEvent);
                               lblCaption->setText(QStringLiteral("NEW ENTRY"));
                               m_editSequence.clear();
                           } else {
                               txtRemarks->setPlainText(event.text(QStringLiteral("Remarks")));
                               nowAttended->hold(lookups::toDateTime(event.field(QStringLiteral("EventDate"))));
                               markClean();
                           }
                       }
                       LoadLogs();
                   }});
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmCodeBlue::cmdCancel_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, [this] { leave(); },
                QStringLiteral("frmCodeBlue.cmdClose"));
    // An entry open in the panel, typed and not saved, is asked about before
    // the panel's Cancel or the window's X drops it (Close and Escape wait
    // while the panel is open); the browsed log has nothing to lose.
    guardUnsavedWork({[this] {
                          if (!pctEntry->isVisibleTo(this))
                              return QVariant();
                          return QVariant(ui::typedValues({txtRemarks}) << nowAttended->typedValue() << lblCaption->text());
                      },
                      ui::unsavedEntryQuestion()});
}

void frmCodeBlue::setPatient(const PatientInWork &patient)
{
    m_patient = patient;
}

void frmCodeBlue::Form_Load()
{
    txtHospNo->setText(m_patient.HospNum);
    txtIDNo->setText(m_patient.IdNum);
    txtPname->setText(m_patient.DisplayName());
    txtPhysician->setText(m_patient.AttendingDoctor);
    txtRoomID->setText(m_patient.RoomID);
    txtStationID->clear();
    m_editSequence.clear();
    setEntering(false);
    LoadRoomStation();
    LoadLogs();
}

void frmCodeBlue::LoadRoomStation()
{
    const db::Recordset room = db::shared().query(
        QStringLiteral("SELECT STATIONID FROM BUILD_FILE..TBCOROOM WHERE ROOMID = ?"), {txtRoomID->text().trimmed()});
    // A room the building file does not know leaves the station empty.
    if (!room.eof())
        txtStationID->setText(room.text(QStringLiteral("STATIONID")));
}

void frmCodeBlue::InitLogGrid()
{
    ui::FlexGrid &grid = *grdCodeBlue;
    grid.Clear();
    grid.setRows(2);
    grid.setCols(8);
    grid.setFormatString(QStringLiteral("|STATION|ROOM       |DATE/TIME       |REMARKS                       |ENTERED BY  "
                                        "                 |DATE ENTERED"));
    grid.setColWidth(CodeBlueSequence, 0);
}

void frmCodeBlue::LoadLogs()
{
    // Read again after a save, the logs keep the one she chose by its
    // sequence number, wherever it now stands.
    ui::KeptChoice kept(*grdCodeBlue, ui::FlexGrid::keyColumns({CodeBlueSequence}));
    InitLogGrid();
    m_logs = db::shared().callProcedure(QStringLiteral("STATION..LoadCodeBlueLogs"), {txtIDNo->text()});
    ui::FlexGrid &grid = *grdCodeBlue;
    if (m_logs.eof())
        return;
    grid.setRows(m_logs.recordCount() + 1);
    for (int r = 0; r < m_logs.recordCount(); ++r) {
        for (int c = 0; c < 7; ++c) {
            const QVariant value = m_logs.value(r, c);
            QString text = value.toString();
            if (c == 2 || c == 5) {
                const QDateTime when = lookups::toDateTime(value);
                if (when.isValid())
                    text = QLocale::c().toString(when, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
            }
            grid.setTextMatrix(r + 1, c + 1, text);
        }
    }
}

int frmCodeBlue::chosenLog() const
{
    const int row = grdCodeBlue->chosenRow();
    if (row < 1 || row > m_logs.recordCount() || grdCodeBlue->TextMatrix(row, CodeBlueSequence).trimmed().isEmpty())
        return -1;
    return row - 1;
}

void frmCodeBlue::setEntering(bool entering)
{
    pctEntry->setVisible(entering);
    // The panel as it opens (an empty new entry, or the row to correct), or
    // the log without it, is what nothing typed looks like.
    markClean();
    for (QWidget *widget : {static_cast<QWidget *>(cmdNew), static_cast<QWidget *>(cmdEdit),
                            static_cast<QWidget *>(cmdDelete), static_cast<QWidget *>(cmdPrint),
                            static_cast<QWidget *>(cmdClose), static_cast<QWidget *>(grdCodeBlue)})
        widget->setEnabled(!entering);
    if (entering)
        txtRemarks->setFocus();
}

void frmCodeBlue::cmdNew_Click()
{
    modStart::GetServerDate();
    if (modStart::Parameters().ShowRadioButtonCodeBlueLogs()) {
        frmAddCodeBlue::ask(*this, {{}, modStart::ServerDate, {}});
        return;
    }
    lblCaption->setText(QStringLiteral("NEW ENTRY"));
    txtRemarks->clear();
    nowAttended->restart(modStart::ServerDate);
    m_editSequence.clear();
    setEntering(true);
}

void frmCodeBlue::cmdEdit_Click()
{
    const int log = chosenLog();
    if (log < 0) {
        ui::tell(QStringLiteral("Sorry, no record selected for editing."));
        return;
    }
    // The row is taken by its number as it was loaded, never by what the
    // grid's current row says later.
    const QString sequenceNo = m_logs.value(log, CodeBlueSequence - 1).toString().trimmed();
    if (modStart::Parameters().ShowRadioButtonCodeBlueLogs()) {
        frmAddCodeBlue::ask(*this, {sequenceNo, lookups::toDateTime(m_logs.value(log, 2)),
                                    m_logs.value(log, CodeBlueRemarks - 1).toString()});
        return;
    }
    // The correction goes only over the event as read here, and the panel
    // shows that very answer.
    const db::Recordset event = m_work.readAsRead(m_updateEvent, db::AsRead(heldEvent(sequenceNo)));
    if (event.eof()) {
        m_work.forgetAsRead(m_updateEvent);
        ui::MsgBox(RecordSave::entryGoneAtEditText(), ui::vbInformation, ui::kNotification);
        LoadLogs();
        return;
    }
    const QDateTime attended = lookups::toDateTime(event.field(QStringLiteral("EventDate")));
    const QString remarks = event.text(QStringLiteral("Remarks"));
    lblCaption->setText(QStringLiteral("EDIT ENTRY"));
    txtRemarks->setPlainText(remarks);
    nowAttended->hold(attended);
    m_editSequence = sequenceNo;
    setEntering(true);
}

db::HeldRows frmCodeBlue::heldEvent(const QString &sequenceNo)
{
    return {.subject = QStringLiteral("This code blue entry"),
            .table = QStringLiteral("STATION..TBNURSECODEBLUE"),
            .columns = {QStringLiteral("EventDate"), QStringLiteral("Remarks"), QStringLiteral("UserID")},
            .where = QStringLiteral("SequenceNo = ?"),
            .values = {sequenceNo}};
}

QString frmCodeBlue::addEvent(const ui::WindowWork::Save &save, const QDateTime &attended, const QString &remarks,
                              bool logged, const modUserChecks::Signer &signer)
{
    db::Connection &connection = db::shared();
    // The event and its station-log line are written together or not at
    // all, as one save whose transaction goes inside the same trip.
    db::Batch batch(connection);
    batch.add(QStringLiteral("INSERT INTO STATION..TBNURSECODEBLUE (IDNum, StationID, RoomID, EventDate, Remarks, UserID, "
                             "DateLogged) VALUES (?,?,?,?,?,?, getdate())"),
              {txtIDNo->text(), txtStationID->text(), txtRoomID->text(), attended, remarks, signer.code});
    // The new row's number as the server gave it to this insert, so that a
    // trigger's own insert elsewhere cannot answer. The log line names it
    // as its insert gave it, asked before the log's own insert.
    batch.add(QStringLiteral("SELECT SCOPE_IDENTITY() AS SequenceNo"));
    if (logged)
        batch.add(QStringLiteral("Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) "
                                 "Values(?,GetDate(),? + CONVERT(varchar(20), SCOPE_IDENTITY()) + ?,?,Host_Name(),?)"),
                  {txtIDNo->text(), QStringLiteral("NEW CODE BLUE: "), QString(u':' + remarks), signer.code, modStart::StationID});
    const db::SaveAnswer answer = save.run(connection, batch);
    return answer.rows.text(QStringLiteral("SequenceNo"));
}

bool frmCodeBlue::updateEvent(const ui::WindowWork::Save &save, const QString &sequenceNo, const QDateTime &attended,
                              const QString &remarks, const modUserChecks::Signer &signer)
{
    db::Connection &connection = db::shared();
    // The change and its log line stand or fall together, as one save
    // whose transaction goes inside the same trip. The log on the screen
    // may be older than the table: an event deleted at another station
    // since refuses the save before its log line is written.
    db::Batch batch(connection);
    batch.addOrRefuse({QStringLiteral("UPDATE STATION..TBNURSECODEBLUE SET Remarks = ?, EventDate = ? WHERE SequenceNo = ?"),
                       {remarks, attended, sequenceNo}},
                      RecordSave::correctedEntryGoneText());
    batch.add(modStart::StationLogRow(txtIDNo->text(), QStringLiteral("UPDATE CODE BLUE: ") + sequenceNo + u':' + remarks,
                                      signer.code, modStart::StationID));
    return !save.run(connection, batch).refusal;
}

void frmCodeBlue::cmdSave_Click()
{
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    // Abandoned: the panel stays open with what was typed.
    if (!signer)
        return;
    // A moment she never set is the server's at the save, shown first.
    const QDateTime attended = nowAttended->momentAtSave();
    const QString remarks = txtRemarks->toPlainText();
    const bool adding = lblCaption->text().toUpper() == QLatin1String("NEW ENTRY");
    // A failing write is rolled back and leaves the panel open with what was
    // typed. One lost on its way back may have been kept: the history is read
    // again at once, and the next Save asks first.
    if (adding) {
        addEvent(m_addEvent, attended, remarks, true, *signer);
    } else if (!updateEvent(m_updateEvent, m_editSequence, attended, remarks, *signer)) {
        // The event she corrected was deleted at another station: nothing
        // was written, and what she typed stays in the panel as a new entry
        // for her next Save, over the log as the database holds it.
        ui::MsgBox(RecordSave::correctedEntryGoneText(), ui::vbInformation, ui::kNotification);
        lblCaption->setText(QStringLiteral("NEW ENTRY"));
        m_editSequence.clear();
        LoadLogs();
        return;
    }
    ui::tell(adding ? QStringLiteral("Successfully added new record.") : QStringLiteral("Successfully updated record."));
    m_editSequence.clear();
    setEntering(false);
}

void frmCodeBlue::cmdCancel_Click()
{
    // The entry typed in the panel goes only once the nurse lets it go.
    if (!mayLeave())
        return;
    m_editSequence.clear();
    setEntering(false);
}

void frmCodeBlue::cmdDelete_Click()
{
    const int log = chosenLog();
    if (log < 0) {
        ui::tell(QStringLiteral("Sorry, no record selected for deletion."));
        return;
    }
    const QString sequenceNo = m_logs.value(log, CodeBlueSequence - 1).toString().trimmed();
    const QString remarks = m_logs.value(log, CodeBlueRemarks - 1).toString();
    const RecordSave::DeleteOutcome outcome =
        RecordSave::deleteLogged(m_deleteEvent, QStringLiteral("Are you sure to delete this code blue history?"),
                                 QStringLiteral("DELETE STATION..TBNURSECODEBLUE WHERE SequenceNo = ?"), {sequenceNo},
                                 txtIDNo->text(), QStringLiteral("DELETE CODE BLUE: ") + sequenceNo + u':' + remarks);
    if (outcome == RecordSave::DeleteOutcome::Declined)
        return;
    if (outcome == RecordSave::DeleteOutcome::Deleted)
        ui::tell(QStringLiteral("Successfully deleted record."));
    // An event found gone leaves the log as the database holds it.
    setEntering(false);
    LoadLogs();
}

void frmCodeBlue::cmdPrint_Click()
{
    // No period and the log type "1": the one admission's events.
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\NurseCodeBlueReport.RPT"),
                         {QString(), QString(), QString(), txtIDNo->text(), QStringLiteral("1")});
    modStart::ShowReport(true, QStringLiteral("Code Blue History"), false, false);
}
