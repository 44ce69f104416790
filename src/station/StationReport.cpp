#include "station/StationReport.h"

#include "startup/StationWindows.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QDate>

namespace stationReport {

const StationReport *reportOfType(const std::vector<StationReport> &table, int type)
{
    const StationReport *general = nullptr;
    for (const StationReport &report : table) {
        if (report.type != type)
            continue;
        if (!report.client)
            general = &report;
        else if (modStart::ClientName == QLatin1String(report.client))
            return &report;
    }
    return general;
}

bool askDates(const StationReport &report, Answer &answer)
{
    if (report.ask != Ask::OneDate && report.ask != Ask::Period)
        return true;
    // A dialog that is not there answers nothing, never the last period.
    modStart::ReportDateFrom.clear();
    modStart::ReportDateTo.clear();
    if (report.ask == Ask::OneDate) {
        if (stationWindows().AskReportDate)
            stationWindows().AskReportDate(report.dateMode);
    } else if (stationWindows().AskReportPeriod) {
        stationWindows().AskReportPeriod(report.dialogCaption ? QString::fromLatin1(report.dialogCaption) : QString());
    }
    if (modStart::ReportDateFrom.isEmpty() || modStart::ReportDateTo.isEmpty())
        return false;
    answer.from = modStart::ReportDateFrom;
    answer.to = modStart::ReportDateTo;
    return true;
}

QString reformat(const QString &date, const QString &format)
{
    return QDate::fromString(date, QStringLiteral("MM/dd/yyyy")).toString(format);
}

} // namespace stationReport
