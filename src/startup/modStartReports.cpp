#include "startup/modStartReports.h"

#include "startup/StationWindows.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"

#include <QFileInfo>

#include <exception>

namespace modStart {

void OpenReport(const QString &reportPath, const QVariantList &values)
{
    auto opened = report::Report::open(reportPath);
    // The report reads through the program's own connection: no server
    // name, user or password is handed to it.
    if (!opened->definition().queries.isEmpty() && !db::hasShared())
        throw db::DbError(QStringLiteral("The report %1 cannot read its data: there is no database connection.")
                              .arg(reportPath),
                          reportPath);
    opened->setHeaderTexts(CompanyName, CompanyAddress);
    opened->setParameterValues(values);
    Report = std::move(opened);
}

void OpenSubreport(const QString &subreportName, const QVariantList &values)
{
    if (!Report)
        throw db::DbError(QStringLiteral("No report is open for the subreport %1.").arg(subreportName));
    Report->setSubreportParameterValues(subreportName, values);
}

void ShowReport(bool showGroupTree, const QString &caption, bool directPrint, bool disablePrintExport)
{
    try {
        if (!Report)
            throw db::DbError(QStringLiteral("There is no report to show."));
        if (directPrint) {
            auto printing = std::move(Report);
            Report.reset();
            report::printOnDefaultPrinter(*printing);
            return;
        }
        // Read the rows before the window opens, so that a failing query is
        // reported here and not as an empty viewer.
        Report->content();
        if (stationWindows().ShowReportViewer)
            stationWindows().ShowReportViewer(caption, showGroupTree, disablePrintExport);
    } catch (const std::exception &error) {
        // Reported here; the caller's steps after the viewer still run. The
        // slip of a save already kept says so, not that nothing was saved.
        ui::tellPrintFailure(error, [](const std::exception &own) { ShowError(own); });
    }
}

bool ExportOrViewReport(const QString &reportTitle)
{
    if (ui::MsgBox(QStringLiteral("Do you want to export the file into excel format? Click YES to export, NO to view report."),
                   ui::vbYesNo, QStringLiteral("Export report?")) == ui::vbNo)
        return false;
    // The spreadsheet written is an .xlsx workbook; the file name gets that
    // ending so that the spreadsheet program opens it without a warning.
    QString path = ui::GetSaveFileName(QStringLiteral("Microsof Excel (*.xlsx)|*.xlsx"));
    if (path.isEmpty())
        return false;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xls")
        path += u'x';
    else if (suffix != u"xlsx")
        path += QStringLiteral(".xlsx");
    if (!Report)
        throw db::DbError(QStringLiteral("There is no report to export."));
    report::writeSpreadsheet(*Report, path);
    ui::MsgBox(QStringLiteral("Successfully exported report: ") + reportTitle, ui::vbInformation,
               QStringLiteral("Notification"));
    Report.reset();
    return true;
}

void resetReportGlobalsForTests()
{
    MODSTART_REPORT_GLOBALS(MODSTART_RESET_GLOBAL)
}

} // namespace modStart
