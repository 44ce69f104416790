#pragma once

// Report printing for every form: open a report by the file name the forms
// use, give it its values in order, then print it at once, show it in the
// report viewer, or offer it as a spreadsheet file.
//
//     modStart::OpenReport(sys::programFolder() + "\\Reports\\Diet_List.Rpt",
//                          {StationID, CompanyName.trimmed(), ...});
//     modStart::ShowReport(false, "Diet List", false, false);

#include "platform/report/Report.h"
#include "startup/modStartGlobals.h"

#include <QString>
#include <QVariantList>

#include <memory>

#define MODSTART_REPORT_GLOBALS(X) \
    /* The one current report: set by OpenReport, released by a direct print, \
       an export, or when the report viewer closes. */ \
    X(std::shared_ptr<report::Report>, Report, nullptr) \
    /* Whether the next report viewer enables its print button. Screens lower \
       it for one report; the viewer's close puts it back to true. */ \
    X(bool, AllowReportPrint, true) \
    /* When true, the viewer's print button also writes the print log; the \
       viewer's close clears it. */ \
    X(bool, WatchReportPrinting, false) \
    /* No longer written: the report-date dialogs (frmReportDate, \
       frmReport) hand their answer back from ask(). */ \
    X(QString, ReportDateFrom, {}) \
    X(QString, ReportDateTo, {})

namespace modStart {

MODSTART_REPORT_GLOBALS(MODSTART_DECLARE_GLOBAL)

/// Opens the report that `reportPath` names (the program folder +
/// "\Reports\" + file name) as the current Report, with the hospital's name
/// and address for its heading and `values` for its parameters in order
/// (extra values ignored, missing ones left unset). The report reads the
/// program's own shared connection. Raises db::DbError (a missing report,
/// a value of the wrong type, no connection); the caller reports it.
void OpenReport(const QString &reportPath, const QVariantList &values = {});

/// Gives the values of the named subreport of the current Report. Raises
/// db::DbError when there is no current report or no such subreport.
void OpenSubreport(const QString &subreportName, const QVariantList &values = {});

/// Prints the current Report on the default printer at once (directPrint),
/// or shows it in a new modal report viewer with the caption given. Reports
/// its own failures through ShowError.
void ShowReport(bool showGroupTree, const QString &caption, bool directPrint, bool disablePrintExport);

/// Asks whether to save the current Report as a spreadsheet instead of
/// viewing it. Answers true when it was saved (the caller stops), false
/// when the nurse chose to view it or chose no file. Raises db::DbError
/// when the file cannot be written.
bool ExportOrViewReport(const QString &reportTitle);

/// Puts the report globals back to their start values (tests only).
void resetReportGlobalsForTests();

} // namespace modStart
