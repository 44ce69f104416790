#pragma once

// The workspace's "Schedule Operation" tab: the operating rooms' bookings of
// a day of the current month, and the nurse's request to the operating room
// for an operation schedule, with its clearance details (frmOthers).

#include "requests/frmOthers.h"
#include "startup/PatientInWork.h"
#include "platform/ui/WindowWork.h"

#include <QDate>
#include <QMap>
#include <QWidget>

#include <array>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class DatePicker;
class DayView;
class LeaveGuard;
} // namespace ui

/// The operation-schedule tab. The workspace hands it the patient in work
/// after each patient load; the request is saved for that patient.
class ScheduleTab : public QWidget
{
    Q_OBJECT

public:
    explicit ScheduleTab(QWidget *parent = nullptr);

    void setPatient(const PatientInWork &patient) { m_patient = patient; }

    /// The hospital's settings for the tab, put in force at each load of the
    /// workspace: the server's day in the calendar, the procedure search and
    /// the clearance details where the hospital uses them.
    void ApplySettings();
    /// With NurseResolutionAutoResize on, the request panel ends level with
    /// the day view beside it instead of keeping its drawn height; nothing
    /// with the setting off.
    void LayoutScheduleTab();

    QCalendarWidget *MonthView1 = nullptr;
    /// The operating rooms' bookings of the day picked in MonthView1.
    ui::DayView *Schedule1 = nullptr;
    QGroupBox *fraSchedule = nullptr;
    QCheckBox *chkClearance = nullptr;
    QPushButton *cmdProcedure = nullptr;
    /// The booking picked in the day view ("Schedule Details"): (2) room;
    /// txtDuration (5) date, (2) starting time, (3) length, (4) details.
    QGroupBox *pictSchedule = nullptr;
    QMap<int, QLineEdit *> txtScheduleRoom;
    QMap<int, QPlainTextEdit *> txtDuration;
    QMap<int, ui::DatePicker *> dtpSchedule;
    /// The clock hours, then "On Call AM", "On Call PM" and "Emergency!";
    /// the nurse may also type.
    QComboBox *cboStartTime = nullptr;
    /// Each pair: (even) the code a search put there, (odd) the name. The
    /// procedure's code box is hidden. txtSurgeon: (0, 1) surgeon, (2, 3),
    /// (4, 5), (6, 7) co-surgeons 1 to 3.
    std::array<QLineEdit *, 2> txtOperation{};
    std::array<QLineEdit *, 8> txtSurgeon{};
    std::array<QLineEdit *, 2> txtAnesthesiologist{};
    QPushButton *cmdSurgeon = nullptr;
    QPushButton *cmdCoSurgeon1 = nullptr;
    QPushButton *cmdCoSurgeon2 = nullptr;
    QPushButton *cmdCoSurgeon3 = nullptr;
    QPushButton *cmdAnesthesiologist = nullptr;
    QPlainTextEdit *txtScheduleRemarks = nullptr;
    /// (0) "Save", (2) "Close" of the details, (3) "List of OR Schedule Requests".
    QMap<int, QPushButton *> cmdSaveSchedule;

    /// The tab brought to the front: the operating rooms and a new request,
    /// at its first showing after a patient was opened.
    void Shown();
    /// The operating rooms and the day's hours, once per workspace.
    void LoadORRooms();
    /// Loads the bookings of MonthView1's day into the day view.
    void LoadORSchedule();
    /// A new request from now: the day's bookings and an empty request.
    void ShowORSchedule();
    /// Called by the patient load: no clearance entered for the patient
    /// before goes with this patient's request.
    void ResetScheduleClearances();
    /// The same for a workspace whose schedule tab is not made yet: the
    /// clearances live with the tab, so there are none to forget.
    static void ResetSavedClearances();
    void MonthView1_DateClick(const QDate &dateClicked);
    void Schedule1_ItemClick(int slot, int room, bool booked);
    void Schedule1_MouseMove(int button, int shift, int x, int y);
    void cmdSurgeon_Click();
    void cmdCoSurgeon1_Click();
    void cmdCoSurgeon2_Click();
    void cmdCoSurgeon3_Click();
    void cmdAnesthesiologist_Click();
    void cmdProcedure_Click();
    void txtSurgeon_KeyPress(int index, int &keyAscii);
    void txtAnesthesiologist_KeyPress(int index, int &keyAscii);
    void txtOperation_KeyPress(int index, int &keyAscii);
    void chkClearance_Click();
    void cmdSaveSchedule_Click(int index);
    /// The clearance details given for the request in progress.
    const frmOthers::Clearances &GivenClearances() const { return m_clearances; }

    /// The request typed and not saved: the workspace asks it before it
    /// closes over the patient.
    ui::LeaveGuard *leaveGuard = nullptr;

private:
    PatientInWork m_patient;
    /// The clearance details given for the request in progress.
    frmOthers::Clearances m_clearances;
    /// The day whose bookings the day view shows and the request starts on.
    QDate m_shownDay;

    /// The tab's saves: its own, not the workspace's.
    ui::WindowWork m_work{this};
    const ui::WindowWork::Save m_saveRequest = m_work.declareSave(QStringLiteral("ScheduleTab.saveRequest"));
};
