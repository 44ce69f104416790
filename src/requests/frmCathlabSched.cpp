#include "requests/frmCathlabSched.h"

#include "lookups/LookupValues.h"
#include "platform/db/AsRead.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmSearchCurrent.h"
#include "startup/modStart.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <optional>

namespace frmCathlabSched_detail {
constexpr int kIdNumCol = 3;
constexpr int kNameCol = 4;
constexpr int kDateCol = 5;
constexpr int kTimeCol = 6;
constexpr int kProcedureCol = 7;
constexpr int kRemarksCol = 8;
constexpr int kRequestedInCol = 9;
constexpr int kKeyCol = 11;
constexpr int kHospNumCol = 12;

/// A cell's date or time as the list gives it.
QDateTime cellMoment(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QDateTime moment = lookups::toDateTime(trimmed);
    if (moment.isValid())
        return moment;
    for (const char *format : {"HH:mm:ss", "h:mm:ss AP", "hh:mm:ss AP", "HH:mm"}) {
        const QTime time = QLocale::c().toTime(trimmed, QLatin1String(format));
        if (time.isValid())
            return QDateTime(QDate(1899, 12, 30), time);
    }
    return {};
}

/// Rewrites a cell in the given format; a cell that is no date stays.
void formatCell(ui::FlexGrid &grid, int row, int col, const QString &format)
{
    const QDateTime moment = cellMoment(grid.TextMatrix(row, col));
    if (moment.isValid())
        grid.setTextMatrix(row, col, QLocale::c().toString(moment, format));
}

/// The waiting request as her Update writes it back: its day, time,
/// procedure and remarks. Its status is the procedure's own check: a request
/// the cath lab confirmed meanwhile is "no longer pending".
db::AsRead requestAsRead(const QString &key)
{
    return db::AsRead(db::HeldRows{.subject = QStringLiteral("The schedule request"),
                                   .table = QStringLiteral("SCHEDULE..tbCLSchedule"),
                                   .columns = {QStringLiteral("ScheduleDate"), QStringLiteral("StartTime"),
                                               QStringLiteral("ProcedureName"), QStringLiteral("ProcedureID"),
                                               QStringLiteral("Remarks")},
                                   .where = QStringLiteral("ScheduleID = ?"),
                                   .values = {key}});
}

/// The number of requests the schedule's save answers it changed.
int rowsChanged(const db::Recordset &answer)
{
    return answer.isEmpty() ? 0 : answer.field(QStringLiteral("RowsChanged")).toInt();
}

const QString kPendingFormat = QStringLiteral(
    "|Station   |Room   |Adm. No.   | Patient Name                      |Schedule Date|Start Time  "
    "|Procedure                                 |Remarks                  |Requested In            | Requested By             ");
const QString kConfirmedFormat = kPendingFormat + QStringLiteral("| Confirmed In          | Confirmed By            ");
const QString kLeaveQuestion = QStringLiteral("Are you sure you want to leave Cathlab schedule entry?");
const QString kCancelQuestion =
    QStringLiteral("The changes made to this schedule request will not be saved. Do you want to cancel the update?");
} // namespace frmCathlabSched_detail

frmCathlabSched::frmCathlabSched(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmCathlabSched"));
    setWindowTitle(QStringLiteral("Catheterization Laboratory - Schedule Entry"));
    setEscapeCloses(false);
    fraSchedule = ui::make<QGroupBox>(this, "fraSchedule", "Request for Operation Schedule");
    auto readOnly = [this](const char *name) {
        auto *box = ui::make<QLineEdit>(this, name);
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::ClickFocus);
        return box;
    };
    txtPxName = readOnly("txtPxName");
    txtHosp = readOnly("txtHosp");
    txtID = readOnly("txtID");
    cmdSearchPatient = ui::make<QToolButton>(this, "cmdSearchPatient");
    cmdSearchPatient->setText(QStringLiteral("..."));
    cmdSearchPatient->setToolTip(QStringLiteral("Choose another patient of the station"));
    dtpSchedule[0] = ui::make<ui::DatePicker>(this, "dtpSchedule(0)");
    dtpSchedule[0]->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    dtpSchedule[1] = ui::make<ui::DatePicker>(this, "dtpSchedule(1)");
    dtpSchedule[1]->setCustomFormat(QStringLiteral("hh:mm:ss tt"));
    txtOperation[1] = ui::make<QLineEdit>(this, "txtOperation(1)");
    txtOperation[0] = ui::make<QLineEdit>(this, "txtOperation(0)");
    txtOperation[0]->hide();
    txtRemarks = ui::make<QPlainTextEdit>(this, "txtRemarks");
    txtRemarks->setTabChangesFocus(true);
    txtRemarks->setMaximumHeight(70);
    cmdSaveReq = ui::make<QPushButton>(this, "cmdSaveReq", "&Save");
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", "&Cancel");
    cmdCancel->hide();

    fraPending = ui::make<QGroupBox>(this, "fraPending", "PENDING REQUESTS");
    grdPending = ui::make<ui::FlexGrid>(this, "grdPending");
    grdPending->setRowSelection(true);
    cmdEdit = ui::make<QPushButton>(this, "cmdEdit", "&Edit");
    cmdRevoke = ui::make<QPushButton>(this, "cmdRevoke", "&Revoke");

    fraConfirmed = ui::make<QGroupBox>(this, "fraConfirmed", "CONFIRMED SCHEDULES");
    optConfirmed[0] = ui::make<QRadioButton>(this, "optConfirmed(0)", "Currently Confined");
    optConfirmed[1] = ui::make<QRadioButton>(this, "optConfirmed(1)", "By Schedule Date");
    dtpDateConfirmed = ui::make<ui::DatePicker>(this, "dtpDateConfirmed");
    dtpDateConfirmed->setCustomFormat(QStringLiteral("MM/dd/yyyy"));
    grdConfirmed = ui::make<ui::FlexGrid>(this, "grdConfirmed");
    grdConfirmed->setRowSelection(true);
    cmdPrint = ui::make<QPushButton>(this, "cmdPrint", "&Print All");
    cmdClose = ui::make<QPushButton>(this, "cmdClose", "&Close");
    resize(1300, 720);

    using namespace ui::layout;
    Column {
        Group(fraSchedule,
              Grid { "Patient Name:", span(3, Row { grow(txtPxName), cmdSearchPatient }), br,
                     "Hospital No.:", txtHosp, "Admission No.:", txtID, br,
                     "Schedule Date:", dtpSchedule[0], "Starting Time :", dtpSchedule[1], br,
                     "Procedure:", span(3, txtOperation[1]), br,
                     "Remarks", span(3, txtRemarks), br,
                     st, st, st, Row { st, cmdSaveReq, cmdCancel } }),
        grow(Group(fraPending, Column { grdPending, Row { st, cmdEdit, cmdRevoke } })),
        grow(Group(fraConfirmed,
                   Column { Row { optConfirmed[0], optConfirmed[1], dtpDateConfirmed, st, cmdPrint }, grdConfirmed })),
        Row { st, cmdClose },
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmCathlabSched::Form_Load);
    // An Update refused because another station changed the request since
    // her Edit: Yes shows the request as stored now, still in edit.
    m_work.follow({.readAgain = [this] {
        ReloadLists();
        readRequestInEdit();
        markClean();
    }});
    // The schedule being entered (or edited): the window's X asks, as its
    // Close does, before it goes unsaved.
    guardUnsavedWork({[this] {
                          return QVariantList{txtID->text(), txtOperation[0]->text(), txtOperation[1]->text(),
                                              txtRemarks->toPlainText(), dtpSchedule[0]->Value(),
                                              dtpSchedule[1]->Value()};
                      },
                      frmCathlabSched_detail::kLeaveQuestion, QStringLiteral("Confirmation")});
    ui::connect(cmdSaveReq, &QPushButton::clicked, this, &frmCathlabSched::cmdSaveReq_Click);
    ui::connect(cmdEdit, &QPushButton::clicked, this, &frmCathlabSched::cmdEdit_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmCathlabSched::cmdCancel_Click);
    ui::connect(cmdRevoke, &QPushButton::clicked, this, &frmCathlabSched::cmdRevoke_Click);
    ui::connect(cmdPrint, &QPushButton::clicked, this, &frmCathlabSched::cmdPrint_Click);
    ui::connect(cmdSearchPatient, &QToolButton::clicked, this, &frmCathlabSched::cmdSearchPatient_Click);
    ui::connect(cmdClose, &QPushButton::clicked, this, &frmCathlabSched::cmdClose_Click);
    for (int index : {0, 1})
        ui::connect(optConfirmed[index], &QRadioButton::clicked, this, [this, index] { optConfirmed_Click(index); },
                    "frmCathlabSched.optConfirmed_Click");
    ui::connect(dtpDateConfirmed, &ui::DatePicker::Change, this, &frmCathlabSched::dtpDateConfirmed_Change);
}

void frmCathlabSched::Form_Load()
{
    optConfirmed[0]->setChecked(true);
    dtpDateConfirmed->setEnabled(false);
    setEditMode(false);
    ClearScheduleEntry();
    InitScheduleGrids();
    ReloadLists();
    EditRequestID.clear();
}

void frmCathlabSched::ClearScheduleEntry()
{
    // Emptied before the server's clock is read: after a saved request a
    // clock that cannot be read must not leave it typed for a second Save.
    txtOperation[1]->clear();
    txtRemarks->clear();
    EditRequestID.clear();
    modStart::GetServerDate();
    const QDateTime now = modStart::ServerDate;
    dtpSchedule[0]->setValue(now.date());
    dtpSchedule[1]->setTime(now.time());
    {
        const QSignalBlocker quiet(dtpDateConfirmed);
        dtpDateConfirmed->setValue(now);
    }
    txtPxName->setText(PxName);
    txtHosp->setText(HospNo);
    txtID->setText(IDNo);
    // An empty entry: nothing typed yet.
    markClean();
}

void frmCathlabSched::InitScheduleGrids()
{
    grdPending->Clear();
    grdPending->setCols(13);
    grdPending->setRows(2);
    grdPending->setFormatString(frmCathlabSched_detail::kPendingFormat);
    grdConfirmed->Clear();
    grdConfirmed->setCols(14);
    grdConfirmed->setRows(2);
    grdConfirmed->setFormatString(frmCathlabSched_detail::kConfirmedFormat);
}

void frmCathlabSched::LoadScheduleRequests(const QString &Kind, const QString &Station, const QVariant &ListDate,
                                           const QString &Mode)
{
    ui::FlexGrid *grid = Kind == QLatin1String("P") ? grdPending : grdConfirmed;
    // Read again (a save, a revoke), the pending list keeps the request she
    // chose by its key, wherever it now stands; the confirmed list is only
    // looked at and printed.
    std::optional<ui::KeptChoice> kept;
    if (grid == grdPending)
        kept.emplace(*grid, ui::FlexGrid::keyColumns({frmCathlabSched_detail::kKeyCol}));
    grid->Clear();
    grid->setCols(Kind == QLatin1String("P") ? 13 : 14);
    grid->setRows(2);
    grid->setFormatString(Kind == QLatin1String("P") ? frmCathlabSched_detail::kPendingFormat
                                                      : frmCathlabSched_detail::kConfirmedFormat);
    const db::Recordset requests = db::shared().callProcedure(QStringLiteral("SCHEDULE..LoadCLScheduleRequests"),
                                                              {Kind, Station, ListDate, Mode});
    if (!requests.isEmpty())
        grid->setDataSource(requests);
    if (grid == grdPending) {
        // The request's key and the hospital number stay out of sight.
        grid->setColWidth(frmCathlabSched_detail::kKeyCol, 0);
        grid->setColWidth(frmCathlabSched_detail::kHospNumCol, 0);
    }
    FormatScheduleGrids();
}

void frmCathlabSched::FormatScheduleGrids()
{
    using namespace frmCathlabSched_detail;
    for (ui::FlexGrid *grid : {grdPending, grdConfirmed}) {
        for (int row = 1; row < grid->Rows(); ++row) {
            formatCell(*grid, row, kDateCol, QStringLiteral("MM/dd/yyyy"));
            formatCell(*grid, row, kTimeCol, QStringLiteral("hh:mm:ss AP"));
            formatCell(*grid, row, kRequestedInCol, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
            if (grid == grdConfirmed)
                formatCell(*grid, row, 11, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
        }
    }
}

QString frmCathlabSched::ConfirmedMode() const
{
    return optConfirmed[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
}

void frmCathlabSched::LoadConfirmed()
{
    LoadScheduleRequests(QStringLiteral("C"), modStart::StationID, dtpDateConfirmed->Value().date(), ConfirmedMode());
}

void frmCathlabSched::ReloadLists()
{
    LoadScheduleRequests(QStringLiteral("P"), modStart::StationID, QString(), QStringLiteral("0"));
    LoadConfirmed();
}

void frmCathlabSched::setEditMode(bool editing)
{
    // Out of edit, a save writes a new request or revokes one: it goes
    // over nothing the entry read.
    if (!editing)
        m_work.forgetAsRead(m_saveRequest);
    cmdSaveReq->setText(editing ? QStringLiteral("&Update") : QStringLiteral("&Save"));
    cmdCancel->setVisible(editing);
    for (QWidget *control : std::initializer_list<QWidget *>{cmdEdit, cmdRevoke, grdPending, cmdSearchPatient})
        control->setEnabled(!editing);
}

void frmCathlabSched::cmdSaveReq_Click()
{
    if (txtID->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select patient to schedule."), ui::vbInformation,
                   QStringLiteral("Required Data"));
        return;
    }
    if (txtOperation[1]->text().trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please enter procedure to schedule."), ui::vbInformation,
                   QStringLiteral("Required Data"));
        return;
    }
    const auto signer = modUserChecks::sign();
    if (!signer)
        return;
    const bool update = !EditRequestID.isEmpty();
    const QString status = update ? QStringLiteral("U") : QStringLiteral("P");
    // The day goes as a date and the time as 24-hour text, whatever the
    // workstation's own formats.
    // One batch: an Update's check of the request as her Edit read it rides
    // at its head, and the request as stored is read at its end, in the
    // save's one trip. The procedure's answer comes first.
    db::Batch save(db::shared());
    save.call(m_saveRequest.name(),
              {txtID->text(), signer->code, dtpSchedule[0]->Value().date(),
               QLocale::c().toString(dtpSchedule[1]->Value().time(), QStringLiteral("HH:mm:ss")), txtOperation[1]->text(),
               txtOperation[0]->text(), txtRemarks->toPlainText(), status, EditRequestID});
    const db::Recordset answer = m_saveRequest.run(db::shared(), save).results.value(0);
    if (update && frmCathlabSched_detail::rowsChanged(answer) == 0) {
        // The cath lab confirmed (or the station revoked) the request since
        // the list was read: it keeps what it is.
        ui::MsgBox(QStringLiteral("This request is no longer pending."), ui::vbInformation, ui::kNotification);
    } else {
        ui::MsgBox(update ? QStringLiteral("Successfully updated schedule request.")
                          : QStringLiteral("Successfully saved schedule request."),
                   ui::vbInformation, ui::kNotification);
    }
    if (update)
        setEditMode(false);
    ClearScheduleEntry();
    ReloadLists();
}

void frmCathlabSched::cmdEdit_Click()
{
    using namespace frmCathlabSched_detail;
    // Her request as she chose it, none when a reread took it from the list.
    const int row = grdPending->chosenRow();
    if (grdPending->TextMatrix(row, kKeyCol).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select request to edit."), ui::vbInformation, ui::kNotification);
        return;
    }
    // The request takes the entry's place: a schedule typed there goes
    // only when the nurse agrees.
    if (!mayLeave())
        return;
    txtID->setText(grdPending->TextMatrix(row, kIdNumCol));
    txtPxName->setText(grdPending->TextMatrix(row, kNameCol));
    const QDateTime day = cellMoment(grdPending->TextMatrix(row, kDateCol));
    if (day.isValid())
        dtpSchedule[0]->setValue(day.date());
    const QDateTime time = cellMoment(grdPending->TextMatrix(row, kTimeCol));
    if (time.isValid())
        dtpSchedule[1]->setTime(time.time());
    txtOperation[1]->setText(grdPending->TextMatrix(row, kProcedureCol));
    txtRemarks->setPlainText(grdPending->TextMatrix(row, kRemarksCol));
    txtHosp->setText(grdPending->TextMatrix(row, kHospNumCol));
    EditRequestID = grdPending->TextMatrix(row, kKeyCol).trimmed();
    readRequestInEdit();
    setEditMode(true);
    PxName.clear();
    HospNo.clear();
    IDNo.clear();
    // What the request holds is stored: only changes to it are typed work.
    markClean();
}

void frmCathlabSched::readRequestInEdit()
{
    using namespace frmCathlabSched_detail;
    // Her Update goes only over the request as read here: another station's
    // change since refuses it, her entries kept. The entry shows it as read,
    // the list being perhaps older.
    const db::Recordset stored = m_work.readAsRead(m_saveRequest, requestAsRead(EditRequestID));
    if (stored.eof())
        return;
    const QDateTime day = cellMoment(ui::displayText(stored.field(QStringLiteral("ScheduleDate"))));
    if (day.isValid())
        dtpSchedule[0]->setValue(day.date());
    const QDateTime time = cellMoment(ui::displayText(stored.field(QStringLiteral("StartTime"))));
    if (time.isValid())
        dtpSchedule[1]->setTime(time.time());
    txtOperation[1]->setText(stored.text(QStringLiteral("ProcedureName")));
    txtRemarks->setPlainText(stored.text(QStringLiteral("Remarks")));
}

void frmCathlabSched::cmdCancel_Click()
{
    // The changes made to the request go only once the nurse lets them go.
    if (!mayDrop(frmCathlabSched_detail::kCancelQuestion, QStringLiteral("Confirmation")))
        return;
    setEditMode(false);
    ClearScheduleEntry();
}

void frmCathlabSched::cmdRevoke_Click()
{
    using namespace frmCathlabSched_detail;
    // Her request as she chose it, none when a reread took it from the list.
    const int row = grdPending->chosenRow();
    const QString key = grdPending->TextMatrix(row, kKeyCol).trimmed();
    if (key.isEmpty()) {
        ui::MsgBox(QStringLiteral("Please select request to revoke."), ui::vbInformation, ui::kNotification);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure you want to revoke schedule request for patient ") +
                       grdPending->TextMatrix(row, kNameCol) + QStringLiteral("?"),
                   ui::vbQuestion | ui::vbYesNo, QStringLiteral("Confirmation")) != ui::vbYes)
        return;
    const auto signer = modUserChecks::sign({.cancellation = true});
    if (!signer)
        return;
    modStart::GetServerDate();
    const db::Recordset answer = m_saveRequest.callProcedure(
        {QString(), QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("R"), key,
         QString(), QString(), QString(), modStart::ServerDate, signer->code,
         signer->reason});
    if (rowsChanged(answer) == 0)
        ui::MsgBox(QStringLiteral("This request is no longer pending."), ui::vbInformation, ui::kNotification);
    else
        ui::MsgBox(QStringLiteral("Request successfully revoked."), ui::vbInformation, ui::kNotification);
    ReloadLists();
}

void frmCathlabSched::optConfirmed_Click(int Index)
{
    if (Index == 0) {
        dtpDateConfirmed->setEnabled(false);
        LoadConfirmed();
    } else {
        dtpDateConfirmed->setEnabled(true);
        dtpDateConfirmed_Change();
    }
}

void frmCathlabSched::dtpDateConfirmed_Change()
{
    if (optConfirmed[1]->isChecked())
        LoadConfirmed();
}

void frmCathlabSched::cmdPrint_Click()
{
    const QString day = QLocale::c().toString(dtpDateConfirmed->Value().date(), QStringLiteral("MM/dd/yyyy"));
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\ConfirmedCathlabScheds.rpt"),
                         {QStringLiteral("C"), modStart::StationID, day, ConfirmedMode(), day});
    modStart::ShowReport(false, QStringLiteral("Confirmed Cathlab Schedules"), false, false);
}

void frmCathlabSched::cmdSearchPatient_Click()
{
    // Nobody chosen empties the patient's boxes.
    const frmSearchCurrent::Choice chosen = frmSearchCurrent::ask().value_or(frmSearchCurrent::Choice{});
    txtPxName->setText(chosen.name);
    txtHosp->setText(chosen.hospNum);
    txtID->setText(chosen.idNum);
    PxName.clear();
    HospNo.clear();
    IDNo.clear();
}

void frmCathlabSched::cmdClose_Click()
{
    leaveConfirmed(frmCathlabSched_detail::kLeaveQuestion, QStringLiteral("Confirmation"));
}
