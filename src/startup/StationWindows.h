#pragma once

// The station's windows as start-up and the forms below them reach them.
// Start-up decides which window opens (the patient list for the station, the
// patient list from the station menu, the report viewer, the control panel)
// and the idle lock starts and stops the list's idle timer, but those windows
// belong to the areas above start-up. The program wires them once at start
// (patient_list's wireStationWindows, called from main); a window that is not
// wired is simply not opened.

#include <QString>

#include <functional>
#include <optional>

/// The dates a report dialog answered ("MM/dd/yyyy"); the one-date dialog
/// answers its date as both.
struct ReportPeriod
{
    QString from;
    QString to;
};

struct StationWindows
{
    /// Shows the station's patient list as the main window (StationID chosen).
    std::function<void()> ShowPatientList;
    /// Shows the patient list modally over the station menu.
    std::function<void()> ShowPatientListFromMenu;
    /// Starts (true) or stops (false) the patient list's idle timer while it
    /// is loaded.
    std::function<void(bool)> IdleTimer;
    /// Unloads every window of the station, newest first: what was opened
    /// over the patient list, the patient's workspace and the patient list
    /// (leaving the station from the stand-by screen). A window that keeps
    /// its typing (its question answered No) stops it: false, and the
    /// windows still open stay.
    std::function<bool()> CloseStation;
    /// Shows the global report (modStart::Report) in the report viewer.
    std::function<void(const QString &caption, bool showGroupTree, bool disablePrintExport)> ShowReportViewer;
    /// Shows the global report in the report viewer as a request's
    /// antimicrobial stewardship form: each press of print stamps the
    /// request's logbook rows with the server's time and the user.
    std::function<void(const QString &caption, bool showGroupTree, bool disablePrintExport, const QString &requestNo,
                       const QString &userID)>
        ShowStampedReportViewer;
    /// Asks the period of a report under the caption, or the dialog's own
    /// caption when it is empty (the patient list's report date dialog); none
    /// when the nurse cancelled.
    std::function<std::optional<ReportPeriod>(const QString &caption)> AskReportPeriod;
    /// Asks the one date of a report (the patient list's report-date dialog
    /// in the given mode); none when the nurse cancelled.
    std::function<std::optional<ReportPeriod>(int mode)> AskReportDate;
    /// The administrator's screens behind the access code.
    std::function<void()> ShowControlPanel;
    std::function<void()> ShowDebug;
};

/// The one set of station windows of the program.
StationWindows &stationWindows();
