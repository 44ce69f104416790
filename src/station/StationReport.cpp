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
    std::optional<ReportPeriod> period;
    if (report.ask == Ask::OneDate) {
        if (stationWindows().AskReportDate)
            period = stationWindows().AskReportDate(report.dateMode);
    } else if (stationWindows().AskReportPeriod) {
        period = stationWindows().AskReportPeriod(report.dialogCaption ? QString::fromLatin1(report.dialogCaption)
                                                                        : QString());
    }
    if (!period || period->from.isEmpty() || period->to.isEmpty())
        return false;
    answer.from = period->from;
    answer.to = period->to;
    return true;
}

QString reformat(const QString &date, const QString &format)
{
    return QDate::fromString(date, QStringLiteral("MM/dd/yyyy")).toString(format);
}

} // namespace stationReport
