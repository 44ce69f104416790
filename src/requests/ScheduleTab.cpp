// The workspace's "Schedule Operation" tab: the operating rooms' bookings of
// a day of the current month, and the nurse's request to the operating room
// for an operation schedule, with its clearance details (frmOthers). The
// request is the operating room's to confirm; nothing here touches the
// orders of the "&Send Requests" tab.

#include "requests/ScheduleTab.h"

#include "components/KeyPress.h"
#include "components/clsCodeSearch.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartExamChecks.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DayView.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeyHook.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmOthers.h"
#include "requests/frmScheduleRequestStatus.h"
#include "startup/modAutoLock.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QBoxLayout>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

using ui::kNotification;
using ui::keyEnter;

// The day as the operating room's procedures take it: "mm/dd/yyyy ".
QString scheduleDayText(const QDate &day)
{
    return QLocale::c().toString(day, QStringLiteral("MM/dd/yyyy "));
}

/// The starting times offered: the clock hours from 1 AM (the list has no
/// midnight hour), then the requests without a clock time.
QStringList startTimes()
{
    QStringList times;
    for (int hour = 1; hour <= 23; ++hour)
        times << QLocale::c().toString(QTime(hour, 0), QStringLiteral("h:mm:ss AP"));
    times << QStringLiteral("On Call AM") << QStringLiteral("On Call PM") << QStringLiteral("Emergency!");
    return times;
}

/// An on-call or emergency request, which has no clock time.
bool isNonClockTime(const QString &text)
{
    const QString upper = text.toUpper();
    return upper == QLatin1String("ON CALL AM") || upper == QLatin1String("ON CALL PM") ||
           upper == QLatin1String("EMERGENCY") || upper == QLatin1String("EMERGENCY!");
}

/// A starting time as the nurse picks or types it ("1:00:00 PM", "1:30 pm",
/// "13:30"); invalid when it is none.
QTime clockTime(const QString &text)
{
    const QString upper = text.trimmed().toUpper();
    for (const char *format : {"h:mm:ss AP", "h:mm AP", "h AP", "hAP", "h:mmAP", "H:mm:ss", "H:mm"}) {
        const QTime time = QLocale::c().toTime(upper, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return {};
}

QLineEdit *codeBox(QWidget *page, const QString &name)
{
    auto *box = ui::make<QLineEdit>(page, name);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("WWWWWW")) + 12);
    return box;
}

QPlainTextEdit *detailBox(QWidget *page, const QString &name, int lines)
{
    auto *box = ui::make<QPlainTextEdit>(page, name);
    box->setReadOnly(true);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * lines + 12);
    box->setVerticalScrollBarPolicy(lines > 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    return box;
}

} // namespace

ScheduleTab::ScheduleTab(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ScheduleTab"));
    QWidget *page = this;
    MonthView1 = ui::make<QCalendarWidget>(page, "MonthView1");
    Schedule1 = ui::make<ui::DayView>(page, "Schedule1");
    cmdSaveSchedule[3] = ui::make<QPushButton>(page, "cmdSaveSchedule(3)", "List of OR Schedule Requests");

    fraSchedule = ui::make<QGroupBox>(page, "fraSchedule", "Request for Operation Schedule");
    dtpSchedule[0] = ui::make<ui::DatePicker>(page, "dtpSchedule(0)");
    cboStartTime = ui::make<QComboBox>(page, "cboStartTime");
    cboStartTime->setEditable(true);
    cboStartTime->setInsertPolicy(QComboBox::NoInsert);
    cboStartTime->addItems(startTimes());
    txtOperation[1] = ui::make<QLineEdit>(page, "txtOperation(1)");
    txtOperation[0] = ui::make<QLineEdit>(page, "txtOperation(0)");
    txtOperation[0]->setReadOnly(true);
    txtOperation[0]->hide();
    cmdProcedure = ui::make<QPushButton>(page, "cmdProcedure", "...");
    for (int pair = 0; pair < 4; ++pair) {
        txtSurgeon[2 * pair] = codeBox(page, QStringLiteral("txtSurgeon(%1)").arg(2 * pair));
        txtSurgeon[2 * pair + 1] = ui::make<QLineEdit>(page, QStringLiteral("txtSurgeon(%1)").arg(2 * pair + 1));
    }
    txtAnesthesiologist[0] = codeBox(page, QStringLiteral("txtAnesthesiologist(0)"));
    txtAnesthesiologist[1] = ui::make<QLineEdit>(page, "txtAnesthesiologist(1)");
    cmdSurgeon = ui::make<QPushButton>(page, "cmdSurgeon", "...");
    cmdCoSurgeon1 = ui::make<QPushButton>(page, "cmdCoSurgeon1", "...");
    cmdCoSurgeon2 = ui::make<QPushButton>(page, "cmdCoSurgeon2", "...");
    cmdCoSurgeon3 = ui::make<QPushButton>(page, "cmdCoSurgeon3", "...");
    cmdAnesthesiologist = ui::make<QPushButton>(page, "cmdAnesthesiologist", "...");
    txtScheduleRemarks = ui::make<QPlainTextEdit>(page, "txtScheduleRemarks");
    txtScheduleRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtScheduleRemarks->setFixedHeight(txtScheduleRemarks->fontMetrics().lineSpacing() * 3 + 12);
    chkClearance = ui::make<QCheckBox>(page, "chkClearance", "Clearance Details");
    cmdSaveSchedule[0] = ui::make<QPushButton>(page, "cmdSaveSchedule(0)", "Save");

    pictSchedule = ui::make<QGroupBox>(page, "pictSchedule", "Schedule Details");
    txtScheduleRoom[2] = ui::make<QLineEdit>(page, "txtScheduleRoom(2)");
    txtScheduleRoom[2]->setReadOnly(true);
    txtDuration[5] = detailBox(page, QStringLiteral("txtDuration(5)"), 1);
    txtDuration[2] = detailBox(page, QStringLiteral("txtDuration(2)"), 1);
    txtDuration[3] = detailBox(page, QStringLiteral("txtDuration(3)"), 1);
    txtDuration[4] = detailBox(page, QStringLiteral("txtDuration(4)"), 4);
    cmdSaveSchedule[2] = ui::make<QPushButton>(page, "cmdSaveSchedule(2)", "Close");
    // The day view keeps the room the details leave.
    pictSchedule->setMaximumWidth(pictSchedule->fontMetrics().horizontalAdvance(QStringLiteral("W")) * 24);
    pictSchedule->hide();

    using namespace ui::layout;
    const auto pair = [](QLineEdit *name, QLineEdit *code, QPushButton *search) {
        return Row { grow(name), code, search };
    };
    // The month sits over the day view, beside the requests' list: the
    // request's boxes, Remarks and Save then stand whole in the tab on the
    // wards' 1366x768 screens.
    Row {
        Column {
            grow(Group(fraSchedule,
                  Fields { "Schedule Date:", dtpSchedule[0], br,
                           "Starting Time :", cboStartTime, br,
                           "Procedure:", Row { grow(txtOperation[1]), txtOperation[0], cmdProcedure }, br,
                           "Surgeon", pair(txtSurgeon[1], txtSurgeon[0], cmdSurgeon), br,
                           "Co - Surgeon", pair(txtSurgeon[3], txtSurgeon[2], cmdCoSurgeon1), br,
                           "Co - Surgeon", pair(txtSurgeon[5], txtSurgeon[4], cmdCoSurgeon2), br,
                           "Co - Surgeon", pair(txtSurgeon[7], txtSurgeon[6], cmdCoSurgeon3), br,
                           "Anesthesiologist", pair(txtAnesthesiologist[1], txtAnesthesiologist[0], cmdAnesthesiologist),
                           br,
                           "Remarks", txtScheduleRemarks, br,
                           chkClearance, Row { st, cmdSaveSchedule[0] } })),
        },
        grow(Column { Row { MonthView1, st, Column { cmdSaveSchedule[3], st } }, grow(Schedule1) }),
        Group(pictSchedule,
              Column { Fields { "Room", txtScheduleRoom[2], br,
                                "Schedule Date", txtDuration[5], br,
                                "Starting Time", txtDuration[2], br,
                                "Length/Duration", txtDuration[3], br,
                                "Details", txtDuration[4] },
                       Row { st, cmdSaveSchedule[2] }, st }),
    }.attachTo(page);

    ui::connect(MonthView1, &QCalendarWidget::clicked, this, &ScheduleTab::MonthView1_DateClick);
    ui::connect(Schedule1, &ui::DayView::ItemClick, this, &ScheduleTab::Schedule1_ItemClick);
    ui::connect(Schedule1, &ui::DayView::MouseMove, this, &ScheduleTab::Schedule1_MouseMove);
    ui::connect(cmdSurgeon, &QPushButton::clicked, this, &ScheduleTab::cmdSurgeon_Click);
    ui::connect(cmdCoSurgeon1, &QPushButton::clicked, this, &ScheduleTab::cmdCoSurgeon1_Click);
    ui::connect(cmdCoSurgeon2, &QPushButton::clicked, this, &ScheduleTab::cmdCoSurgeon2_Click);
    ui::connect(cmdCoSurgeon3, &QPushButton::clicked, this, &ScheduleTab::cmdCoSurgeon3_Click);
    ui::connect(cmdAnesthesiologist, &QPushButton::clicked, this, &ScheduleTab::cmdAnesthesiologist_Click);
    ui::connect(cmdProcedure, &QPushButton::clicked, this, &ScheduleTab::cmdProcedure_Click);
    ui::connect(chkClearance, &QCheckBox::clicked, this, &ScheduleTab::chkClearance_Click);
    for (int index = 0; index < 8; ++index)
        ui::connect(ui::KeyHook::on(txtSurgeon[index]), &ui::KeyHook::KeyPress, this,
                    [this, index](int &keyAscii) { txtSurgeon_KeyPress(index, keyAscii); },
                    QStringLiteral("frmFinal.txtSurgeon"));
    for (int index : {0, 1}) {
        ui::connect(ui::KeyHook::on(txtAnesthesiologist[index]), &ui::KeyHook::KeyPress, this,
                    [this, index](int &keyAscii) { txtAnesthesiologist_KeyPress(index, keyAscii); },
                    QStringLiteral("frmFinal.txtAnesthesiologist"));
        ui::connect(ui::KeyHook::on(txtOperation[index]), &ui::KeyHook::KeyPress, this,
                    [this, index](int &keyAscii) { txtOperation_KeyPress(index, keyAscii); },
                    QStringLiteral("frmFinal.txtOperation"));
    }
    for (int index : {0, 2, 3})
        ui::connect(cmdSaveSchedule[index], &QPushButton::clicked, this, [this, index] { cmdSaveSchedule_Click(index); },
                    QStringLiteral("frmFinal.cmdSaveSchedule"));
    // A request typed and not saved is asked about before the workspace
    // closes over it or another day starts a new one.
    leaveGuard = new ui::LeaveGuard(this, false);
    leaveGuard->guardUnsavedWork(
        {[this] {
             std::vector<QWidget *> request{dtpSchedule[0], cboStartTime, txtScheduleRemarks, chkClearance};
             request.insert(request.end(), txtOperation.begin(), txtOperation.end());
             request.insert(request.end(), txtSurgeon.begin(), txtSurgeon.end());
             request.insert(request.end(), txtAnesthesiologist.begin(), txtAnesthesiologist.end());
             return QVariant(ui::typedValues(request));
         },
         ui::unsavedEntryQuestion(), ui::kConfirmation});
}

// ---- The day view

void ScheduleTab::LoadORRooms()
{
    try {
        db::Connection &database = db::shared();
        db::Recordset rooms = database.callProcedure(QStringLiteral("SCHEDULE..sp_List_ORRooms"));
        Schedule1->ClearRooms();
        for (rooms.moveFirst(); !rooms.eof(); rooms.moveNext())
            Schedule1->AddRoom(rooms.text(QStringLiteral("Room Name")));

        const db::Recordset day = database.query(QStringLiteral("Select * from SCHEDULE..tbORApplication"));
        if (!day.eof()) {
            Schedule1->setDayStart(lookups::dateValue(day.field(QStringLiteral("StartTime"))));
            Schedule1->setDayLength(lookups::toLong(day.field(QStringLiteral("DayLength"))));
            Schedule1->setTimeIncrement(lookups::toLong(day.field(QStringLiteral("ScheduleIncrement"))));
        }
    } catch (const std::exception &error) {
        // What was loaded stays; the nurse can still ask for a schedule.
        modStart::ShowError(error, QString(), QString());
    }
}

void ScheduleTab::LoadORSchedule()
{
    Schedule1->ClearBookings();
    const QDate day = MonthView1->selectedDate();
    db::Recordset rows =
        db::shared().callProcedure(QStringLiteral("SCHEDULE..sp_Get_ORSCHEDULE"), {scheduleDayText(day)});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // A booking without a starting time or a length has no place in the
        // day; it is left out rather than stopping the others.
        const QVariant start = rows.field(QStringLiteral("StartTime"));
        const QVariant length = rows.field(QStringLiteral("Length"));
        if (start.isNull() || length.isNull())
            continue;
        Schedule1->AddBooking(QString(), day, rows.text(QStringLiteral("RoomName")), lookups::dateValue(start),
                              lookups::toLong(length), rows.text(QStringLiteral("Description")),
                              rows.text(QStringLiteral("CategoryName")));
    }
}

void ScheduleTab::ShowORSchedule()
{
    // The server's clock as last read: the request starts from now.
    const QDateTime now = modStart::ServerDate;
    dtpSchedule[0]->setMinDateTime(now);
    dtpSchedule[0]->setValue(now);
    cboStartTime->setEditText(QLocale::c().toString(QTime(now.time().hour(), 0), QStringLiteral("h:mm:ss AP")));
    // The request frame is emptied before the day is read: after a saved
    // request a day view that cannot be read must not leave the request
    // typed for a second Save.
    for (QLineEdit *box : txtOperation)
        box->clear();
    for (QLineEdit *box : txtSurgeon)
        box->clear();
    for (QLineEdit *box : txtAnesthesiologist)
        box->clear();
    txtScheduleRemarks->clear();
    if (chkClearance->isChecked()) {
        chkClearance->setChecked(false);
        chkClearance_Click();
    }
    leaveGuard->markClean();
    LoadORSchedule();
    m_shownDay = MonthView1->selectedDate();
}

void ScheduleTab::ApplySettings()
{
    clsParameters &settings = modStart::Parameters();
    MonthView1->setSelectedDate(modStart::ServerDate.date());
    if (settings.ORScheduleProcedureFreeTyping())
        cmdProcedure->setVisible(false);
    chkClearance->setVisible(!settings.HideORSchedClearanceDetails());
}

void ScheduleTab::ResetScheduleClearances()
{
    m_clearances = {};
    chkClearance->setChecked(false);
}

void ScheduleTab::ResetSavedClearances()
{
}

void ScheduleTab::MonthView1_DateClick(const QDate &dateClicked)
{
    Q_UNUSED(dateClicked);
    // Only the days of the server's month may be shown.
    const QDate today = modStart::ServerDate.date();
    const QDate picked = MonthView1->selectedDate();
    const int months = (picked.year() - today.year()) * 12 + picked.month() - today.month();
    if (months != 0) {
        ui::MsgBox(months < 0 ? QStringLiteral("Can't view last month's schedule.")
                              : QStringLiteral("Can't view next month's schedule."),
                   ui::vbInformation, kNotification);
        MonthView1->setSelectedDate(today);
        return;
    }
    // Another day starts a new request: one typed is asked about first, and
    // kept with its day.
    if (!leaveGuard->mayLeave()) {
        MonthView1->setSelectedDate(m_shownDay);
        return;
    }
    ShowORSchedule();
}

void ScheduleTab::Schedule1_ItemClick(int slot, int room, bool booked)
{
    Q_UNUSED(slot);
    Q_UNUSED(room);
    Q_UNUSED(booked);
    const ui::DayBooking booking = Schedule1->PickedBooking();
    // A free slot opens nothing.
    if (booking.text.isEmpty())
        return;
    txtScheduleRoom[2]->setText(booking.room);
    txtDuration[5]->setPlainText(lookups::dateText(booking.day.startOfDay()));
    txtDuration[2]->setPlainText(lookups::dateText(booking.start));
    txtDuration[3]->setPlainText(QString::number(booking.length));
    txtDuration[4]->setPlainText(booking.text);
    pictSchedule->show();
}

void ScheduleTab::Schedule1_MouseMove(int button, int shift, int x, int y)
{
    Q_UNUSED(button);
    Q_UNUSED(shift);
    Q_UNUSED(x);
    Q_UNUSED(y);
    modStart::TouchAutoLock();
}

// ---- The searches

namespace {

/// Fills a doctor pair from the code search: the code, and the name as
/// "LAST, FIRST". Answers false, changing nothing, when the nurse chose none.
bool searchDoctor(QLineEdit *code, QLineEdit *name)
{
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "ScheduleTab");
    if (!search.SearchListing(name->text(), clsCodeSearch::ListDoctors))
        return false;
    code->setText(search.DoctorRecord().ResultCode);
    name->setText(search.DoctorRecord().LastName.trimmed() + QStringLiteral(", ") +
                  search.DoctorRecord().FirstName.trimmed());
    return true;
}

} // namespace

void ScheduleTab::cmdSurgeon_Click()
{
    searchDoctor(txtSurgeon[0], txtSurgeon[1]);
}

void ScheduleTab::cmdCoSurgeon1_Click()
{
    searchDoctor(txtSurgeon[2], txtSurgeon[3]);
}

void ScheduleTab::cmdCoSurgeon2_Click()
{
    searchDoctor(txtSurgeon[4], txtSurgeon[5]);
}

void ScheduleTab::cmdCoSurgeon3_Click()
{
    searchDoctor(txtSurgeon[6], txtSurgeon[7]);
}

void ScheduleTab::cmdAnesthesiologist_Click()
{
    searchDoctor(txtAnesthesiologist[0], txtAnesthesiologist[1]);
}

void ScheduleTab::cmdProcedure_Click()
{
    clsCodeSearch &search = modStart::requiredComponent(modStart::CodeSearch, "code-search", "ScheduleTab");
    search.setOtherSectionID(QStringLiteral("OR"));
    if (!search.SearchListing(txtOperation[1]->text(), clsCodeSearch::ListOtherRevenue))
        return;
    txtOperation[0]->setText(search.OtherRevenueRecord().ResultCode);
    txtOperation[1]->setText(search.OtherRevenueRecord().OtherRevenue);
}

void ScheduleTab::txtSurgeon_KeyPress(int index, int &keyAscii)
{
    // The odd boxes hold the names; the code boxes take keys as typed.
    if (index % 2 == 0)
        return;
    if (keyAscii == keyEnter) {
        if (searchDoctor(txtSurgeon[index - 1], txtSurgeon[index])) {
            keyAscii = 0;
            focusNextChild();
        }
        return;
    }
    keyAscii = KeyPress().AllUppers(keyAscii);
}

void ScheduleTab::txtAnesthesiologist_KeyPress(int index, int &keyAscii)
{
    if (keyAscii == keyEnter) {
        // Enter in the code box starts no search.
        if (index == 1 && searchDoctor(txtAnesthesiologist[0], txtAnesthesiologist[1])) {
            keyAscii = 0;
            focusNextChild();
        }
        return;
    }
    keyAscii = KeyPress().AllUppers(keyAscii);
}

void ScheduleTab::txtOperation_KeyPress(int index, int &keyAscii)
{
    if (index == 1 && keyAscii == keyEnter && !modStart::Parameters().ORScheduleProcedureFreeTyping())
        cmdProcedure_Click();
}

// ---- Clearance details and the request

void ScheduleTab::chkClearance_Click()
{
    if (chkClearance->isChecked()) {
        // The box stays ticked whatever the nurse does in the dialog.
        m_clearances = frmOthers::ask(m_clearances);
        return;
    }
    // Unticked: the clearances go, the clearance surgeon stays.
    m_clearances = frmOthers::Clearances{.surgeon = m_clearances.surgeon};
}

void ScheduleTab::cmdSaveSchedule_Click(int index)
{
    if (modStart::CheckClearedDepartment(m_patient.IdNum, QStringLiteral("OR"))) {
        ui::MsgBox(QStringLiteral("Patient is already cleared by (Operating Room Department). "
                                  "If you have requests to make, please notify the Billing staff"
                                  " immediately for further instructions."),
                   ui::vbInformation, kNotification);
        return;
    }
    if (index == 3) {
        ui::showModal(ui::form<frmScheduleRequestStatus>());
        return;
    }
    if (index == 2) {
        pictSchedule->hide();
        return;
    }
    if (index != 0)
        return;

    // Each refusal names the first missing item and keeps what was entered.
    const auto refuse = [](const char *message) {
        ui::MsgBox(QLatin1String(message), ui::vbCritical, kNotification);
    };
    clsParameters &settings = modStart::Parameters();
    const bool procedureGiven = settings.ORScheduleProcedureFreeTyping()
                                    ? txtOperation[1]->text().trimmed().size() >= 6
                                    : !txtOperation[0]->text().trimmed().isEmpty();
    if (!procedureGiven)
        return refuse("Please enter operation procedure.");
    if (txtSurgeon[0]->text().isEmpty())
        return refuse("Please enter surgeon.");
    const bool clearanceSurgeonAsked = settings.NurseSchedClrSurgeon();
    if (clearanceSurgeonAsked && m_clearances.surgeon.trimmed().isEmpty())
        return refuse("Please enter clearance surgeon.");

    const QString startText = cboStartTime->currentText();
    const QString nonClockTime = isNonClockTime(startText) ? startText : QString();
    if (nonClockTime.isEmpty()) {
        // A clock start must be readable and not already past on the
        // server's clock.
        modStart::GetServerDate();
        const QTime time = clockTime(startText);
        if (!time.isValid() || QDateTime(dtpSchedule[0]->Value().date(), time) < modStart::ServerDate)
            return refuse("You have entered an invalid Starting Time for the operation.");
    }

    const auto signer = modUserChecks::sign(
        {.retryQuestion = QStringLiteral("Selected charge(s) will not be saved. \r\nAre you sure you want to request schedule?")});
    if (!signer)
        return;

    const QString summary = QStringLiteral("Patient Name :") + m_patient.DisplayName() + QStringLiteral(" Procedure :") +
                            txtOperation[1]->text() + QStringLiteral(" Surgeon:") + txtSurgeon[1]->text() +
                            QStringLiteral(" Anesthesiologist :") + txtAnesthesiologist[1]->text() + QStringLiteral(" ");
    const QString start = scheduleDayText(dtpSchedule[0]->Value().date()) +
                          (nonClockTime.isEmpty() ? startText : QStringLiteral("00:00:00"));
    // The clearances go only while the nurse keeps "Clearance Details"
    // ticked for this request.
    const bool clearances = chkClearance->isChecked();
    const auto clearance = [clearances](qint16 value) { return QString::number(clearances ? value : 0); };
    QVariantList arguments{
        start,
        summary,
        start,
        m_patient.IdNum,
        signer->code,
        txtOperation[0]->text(),
        txtSurgeon[0]->text(),
        txtAnesthesiologist[0]->text(),
        m_patient.HospNum,
        modStart::StationID,
        txtScheduleRemarks->toPlainText(),
        QString(),
        QString(),
        QString(),
        txtSurgeon[2]->text(),
        txtSurgeon[4]->text(),
        QString(),
        QString(),
        txtSurgeon[6]->text(),
        clearance(m_clearances.con),
        clearance(m_clearances.bo),
        clearance(m_clearances.blood),
        clearance(m_clearances.cpp),
        clearances ? m_clearances.bloodRemarks : QString(),
        clearances ? m_clearances.boRemarks : QString(),
        txtOperation[1]->text(),
        nonClockTime,
    };
    if (clearanceSurgeonAsked)
        arguments << QString() << m_clearances.surgeon;
    // In a transaction of its own: the hospital's procedure may write more
    // than one statement, and a deadlock's victim is then undone whole and
    // run once more, never repeated from half-way.
    db::Connection &connection = db::shared();
    m_saveRequest.run(connection, [&] {
        connection.callProcedure(QStringLiteral("SCHEDULE..sp_Save_RequestORSchedule"), arguments);
    });

    ui::MsgBox(QStringLiteral("Request for schedule of operation saved."), ui::vbInformation, kNotification);
    ShowORSchedule();
}

namespace {

/// The box layout under `layout` that holds `widget` itself.
QBoxLayout *boxHolding(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return nullptr;
    if (auto *box = qobject_cast<QBoxLayout *>(layout); box && box->indexOf(widget) >= 0)
        return box;
    for (int i = 0; i < layout->count(); ++i) {
        if (QBoxLayout *found = boxHolding(layout->itemAt(i)->layout(), widget))
            return found;
    }
    return nullptr;
}

} // namespace

void ScheduleTab::LayoutScheduleTab()
{
    if (!modStart::NurseResolutionAutoResize)
        return;
    // The day view takes the tab's width and height; the request panel
    // beside it ends level with it instead of keeping its drawn height.
    QBoxLayout *column = boxHolding(fraSchedule->parentWidget()->layout(), fraSchedule);
    if (!column)
        return;
    const int panel = column->indexOf(fraSchedule);
    for (int i = 0; i < column->count(); ++i)
        column->setStretch(i, i == panel ? 1 : 0);
    if (QLayoutItem *below = column->itemAt(panel + 1); below && below->spacerItem())
        below->spacerItem()->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->invalidate();
}

void ScheduleTab::Shown()
{
    if (!modStart::NeedLoadORSchedule)
        return;
    LoadORRooms();
    ShowORSchedule();
    modStart::NeedLoadORSchedule = false;
}
