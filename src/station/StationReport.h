#pragma once

// A station report of the report list (STATION..tbNurse_ReportList) as one
// row: what its type asks before it prints, the right it needs, the rows it
// stages, the report file, the values it is given in order and how the
// viewer shows it. The main window's Reports menu and the workspace's report
// list both print from the one table of these rows, so a report prints the
// same from either; the menu gives the patient (its grid's current row) and
// the list gives the patient open in the workspace.

#include "platform/ui/WindowWork.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

namespace stationReport {

/// What a report asks the nurse for before it prints.
enum class Ask {
    Nothing,
    OneDate, ///< the report-date dialog in `dateMode`: From and To are that date
    Period,  ///< the period dialog
    Patient, ///< a patient chosen in the list, who must be there
};

/// The stagings' saves: the main window's Reports menu and the workspace's
/// report list each send them for their window.
inline const ui::SharedSave kCensusByStation = ui::sharedSave(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"));
inline const ui::SharedSave kDischargedList = ui::sharedSave(QStringLiteral("STATION..Nurse_dischargeList"));
inline const ui::SharedSave kRoomTransfersOfPatient =
    ui::sharedSave(QStringLiteral("PATIENT_DATA..sp_adm_SummaryOfRoomTransfer"));

/// The stagings' saves of a window that prints the station reports, declared
/// by its owner as the window is made.
struct Stagings
{
    explicit Stagings(ui::WindowWork &work)
        : census(work.declareSave(stationReport::kCensusByStation)),
          discharged(work.declareSave(stationReport::kDischargedList)),
          roomTransfers(work.declareSave(stationReport::kRoomTransfersOfPatient))
    {
    }
    /// The window's save of a staging's shared save.
    const ui::WindowWork::Save &of(const ui::SharedSave &shared) const;

    ui::WindowWork::Save census;
    ui::WindowWork::Save discharged;
    ui::WindowWork::Save roomTransfers;
};

struct Answer;

/// The procedure that fills a report's rows, run before it opens: its save
/// (none: the report stages nothing) and what it is given.
struct Staging
{
    const ui::SharedSave *save = nullptr;
    std::function<QVariantList(const Answer &)> arguments = {};
};

/// What a report is given: the dates the dialog answered ("MM/dd/yyyy") and
/// the patient it is about.
struct Answer
{
    QString from;
    QString to;
    QString idNum;
    QString patientName;
};

struct StationReport
{
    int type;
    /// Only at this hospital (null: at the others).
    const char *client;
    Ask ask;
    int dateMode;
    /// The period dialog's caption (null: its own).
    const char *dialogCaption;
    /// The right the nurse needs, and what she is told without it.
    const char *right;
    const char *noRight;
    const char *file;
    const char *caption;
    bool groupTree;
    std::function<QVariantList(const Answer &)> values;
    /// The procedure that fills the report's rows, run before it opens as
    /// the printing window's save.
    Staging staging = {};
    /// The income reports may be written to a spreadsheet instead; the
    /// file is named this, the period after it.
    const char *exportName = nullptr;
    /// Told when the report is about a patient and none is chosen.
    const char *noPatient = nullptr;
    /// The census of every station: a supervisor releases it where the
    /// hospital restricts it (the setting RestrictCensusAll).
    bool supervisorWhereRestricted = false;
    /// The hospital at which the viewer may neither print nor export it.
    const char *noPrintExportAt = nullptr;
    /// The server's date is read again just before it prints.
    bool freshServerDate = false;
};

/// The station reports, one row per type (a hospital's own row beside the
/// others' one).
const std::vector<StationReport> &reports();

/// The row of a type at the hospital in use: the hospital's own row before
/// the others' one; null for a type the table does not print.
const StationReport *reportOfType(const std::vector<StationReport> &table, int type);
const StationReport *reportOfType(int type);

/// Prints a report of the table about `patient` (idNum and patientName of
/// the answer; the dates are asked here): the patient check, the right, the
/// supervisor's release, the dates, the staging, then the report in the
/// viewer (or in a spreadsheet where offered). Answers false when it ended
/// before the report opened (a message told why, or a dialog was left).
/// Raises what a statement or the report engine raises. The staging runs as
/// the window's save of `stagings`.
bool print(const StationReport &report, Answer patient, const Stagings &stagings);

/// Asks the date or period the report needs through the station's report
/// dialogs; answers false when the nurse closed the dialog without one.
bool askDates(const StationReport &report, Answer &answer);

/// `date` ("MM/dd/yyyy") written in another format.
QString reformat(const QString &date, const QString &format);

} // namespace stationReport
