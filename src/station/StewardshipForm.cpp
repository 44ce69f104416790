#include "station/StewardshipForm.h"

#include "platform/db/DbError.h"
#include "platform/sys/Settings.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/StationWindows.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"

#include <exception>

namespace stewardship {

namespace {

/// Tells why the form did not come. After a kept save (the form printed
/// inside ui::printAfterSave), a database that did not answer is told as the
/// save kept: its own words would say that nothing was saved.
void tellFailure(const std::exception &error)
{
    ui::tellPrintFailure(error, [](const std::exception &own) { modStart::ShowError(own, QString(), QString()); });
}

} // namespace

std::optional<QDateTime> Print(const QString &patient, const QString &antimicrobial, const QVariant &firstDay,
                               const QString &requestNum, const QString &userID)
{
    QDateTime expiry;
    try {
        modStart::GetServerDate();
        expiry = modStart::ServerDate.addDays(1);
        modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\AntimicrobialStewardship.RPT"),
                             {modStart::ServerDate, patient, expiry, antimicrobial, firstDay, userID});
    } catch (const std::exception &error) {
        // Answers "not printed": the request keeps no expiry.
        tellFailure(error);
        return std::nullopt;
    }
    try {
        if (!modStart::Report)
            throw db::DbError(QStringLiteral("There is no report to show."));
        // The rows are read before the viewer opens, so that a failing query
        // is told here and not as an empty viewer.
        modStart::Report->content();
        if (stationWindows().ShowStampedReportViewer)
            stationWindows().ShowStampedReportViewer(QStringLiteral("Antimicrobial Stewardship"), false, false,
                                                     requestNum, userID);
    } catch (const std::exception &error) {
        // The report was opened: the expiry it printed still answers.
        tellFailure(error);
    }
    return expiry;
}

} // namespace stewardship
