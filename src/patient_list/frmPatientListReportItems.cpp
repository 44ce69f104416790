// The fixed station report items of the patient list's Reports menu: the
// income reports in their new and old formats, the lists of doctors and of
// procedures and supplies, the room occupancy, the precaution, code blue and
// stock reports. Each asks what its report needs, fills the report's staging
// rows where it has some, opens the report with its values in order and
// shows it in the report viewer.

#include "patient_list/frmPatientList.h"

#include "components/DrugListComponent.h"
#include "patient_list/frmLocation.h"
#include "patient_list/frmReport.h"
#include "patient_list/frmReportDate.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/MsgBox.h"
#include "startup/modRights.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartGlobals.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QAction>
#include <QDate>

#include <functional>
#include <optional>

namespace {

/// What an item asks of the report period before its report opens.
enum class Period {
    None,   ///< no period dialog
    Either, ///< the period dialog; goes on when either date was chosen
    Both,   ///< the period dialog; goes on only when both dates were chosen
};

/// One fixed report item, as its handler runs it.
struct ReportItem
{
    const char *right = nullptr; ///< the nurse's right it needs, or none
    const char *refusal = nullptr;
    Period period = Period::None;
    const char *periodCaption = nullptr; ///< none: the dialog's own
    const char *file = nullptr;
    std::function<QVariantList(const ReportPeriod &)> values;
    const char *caption = nullptr;
    bool groupTree = false;
    /// The old-format income reports may be saved as a spreadsheet under
    /// this name instead of being viewed; empty for the other items.
    std::function<QString(const ReportPeriod &)> exportName = {};
    /// Whether a failure is reported with the report's path as its source
    /// (the others report with an empty source).
    bool pathAsSource = true;
};

QString reportFile(const char *file)
{
    return QStringLiteral("\\Reports\\") + QLatin1String(file);
}

/// Asks for the report period: the period (empty for an item that asks
/// none), or none when the item does not go on.
std::optional<ReportPeriod> askPeriod(Period period, const char *caption)
{
    if (period == Period::None)
        return ReportPeriod{};
    const std::optional<ReportPeriod> chosen = frmReport::ask(caption ? QLatin1String(caption) : QString());
    if (!chosen)
        return std::nullopt;
    const bool from = !chosen->from.isEmpty();
    const bool to = !chosen->to.isEmpty();
    if (!(period == Period::Either ? (from || to) : (from && to)))
        return std::nullopt;
    return chosen;
}

void runReportItem(const ReportItem &item)
{
    const QString source = item.pathAsSource ? reportFile(item.file) : QString();
    try {
        if (item.right && !modStart::HasNurseRight(QLatin1String(item.right), QString())) {
            ui::MsgBox(QLatin1String(item.refusal), ui::vbInformation, QStringLiteral("Notification"));
            return;
        }
        const std::optional<ReportPeriod> period = askPeriod(item.period, item.periodCaption);
        if (!period)
            return;
        modStart::OpenReport(sys::programFolder() + reportFile(item.file), item.values(*period));
        if (item.exportName && modStart::OfferExcelExport && modStart::ExportOrViewReport(item.exportName(*period)))
            return;
        modStart::ShowReport(item.groupTree, QLatin1String(item.caption), false, false);
    } catch (const std::exception &error) {
        // A report that did not open is neither exported nor viewed.
        modStart::ShowError(error, source, QString());
    }
}

QVariantList periodAndStation(const ReportPeriod &period)
{
    return {period.from, period.to, modStart::StationID};
}

QVariantList periodStationAndAmounts(const ReportPeriod &period)
{
    return {period.from, period.to, modStart::StationID, modStart::IsShowAmount};
}

constexpr char incomeCaption[] = "Enter Report Date for Income Report";
constexpr char detailedRefusal[] = "Sorry, you don't have access right to view Detailed Income Report.";
constexpr char summaryRefusal[] = "Sorry, you don't have access right to view Summary Income Report.";

} // namespace

void frmPatientList::ApplyReportItemSettings()
{
    // The code blue summary is kept for the hospitals that print it from
    // their own menus; the list never shows it.
    mnuCodeBlueLogs->setVisible(false);
    const bool newIncome = modStart::Parameters().ShowNewFormatIncomeReport();
    mnuGAXIncomeDetailed->setVisible(newIncome);
    mnuGAXIncomeSummary->setVisible(newIncome);
    mnuOccupancyReport->setVisible(true);
}

void frmPatientList::mnuCodeBlueLogs_Click()
{
    runReportItem({nullptr, nullptr, Period::Either, "Enter Report Date for Code Blue History", "CodeBlueLog_Summary.RPT",
                   [](const ReportPeriod &period) {
                       return QVariantList{period.from, period.to, QString(), QString(),
                                           QStringLiteral("2")};
                   },
                   "Code Blue Log Report", true, {}, false});
}

void frmPatientList::mnuGAXDetailedNew_Click()
{
    runReportItem({"18", detailedRefusal, Period::Either, incomeCaption, "ProcedureCountFOSK.rpt", periodAndStation,
                   "Income Report (Detailed)"});
}

void frmPatientList::mnuGAXDetailedOld_Click()
{
    runReportItem({"18", detailedRefusal, Period::Either, incomeCaption, "Nurse_Station_Income_Detailed.RPT",
                   periodStationAndAmounts, "Income Report (Detailed)", false, [](const ReportPeriod &period) {
                       return QStringLiteral("Nurse Station Income Detailed - ") + period.from +
                              QStringLiteral(" - ") + period.to;
                   }});
}

void frmPatientList::mnuGAXSummaryNew_Click()
{
    runReportItem({"21", summaryRefusal, Period::Either, incomeCaption, "IncomeReportFOSK.rpt", periodAndStation,
                   "Income Report (Summary)"});
}

void frmPatientList::mnuGAXSummaryOld_Click()
{
    runReportItem({"21", summaryRefusal, Period::Either, incomeCaption, "Nurse_Station_Income_Summary.RPT",
                   periodStationAndAmounts, "Income Report (Summary)", false, [](const ReportPeriod &period) {
                       return QStringLiteral("Nurse Station Income Summary - ") + period.from +
                              QStringLiteral(" - ") + period.to;
                   }});
}

void frmPatientList::mnuActiveDoctors_Click()
{
    runReportItem({nullptr, nullptr, Period::None, nullptr, "ListDoctors.RPT",
                   [](const ReportPeriod &) {
                       modStart::GetServerDate();
                       return QVariantList{QStringLiteral("A")};
                   },
                   "List of Active Doctors"});
}

void frmPatientList::mnuInactive_Click()
{
    runReportItem({nullptr, nullptr, Period::None, nullptr, "ListDoctors.RPT",
                   [](const ReportPeriod &) {
                       modStart::GetServerDate();
                       return QVariantList{QStringLiteral("I")};
                   },
                   "List of Inactive Doctors"});
}

void frmPatientList::mnuProcedureSupplies_Click()
{
    runReportItem({nullptr, nullptr, Period::None, nullptr, "ListProceduresMeds.RPT",
                   [](const ReportPeriod &) { return QVariantList{modStart::CompanyName, modStart::CompanyAddress}; },
                   "List of Clinical Procedures and Supplies/Drugs", true});
}

void frmPatientList::mnuOccupancyReport_Click()
{
    const std::optional<ReportPeriod> chosen = frmReportDate::ask(3);
    if (!chosen || chosen->from.isEmpty())
        return;
    const QString month = chosen->from;
    // The report reads the month's occupancy the procedure stages.
    m_stageRoomOccupancy.callProcedure({month});
    modStart::OpenReport(sys::programFolder() + reportFile("OccupancyReport.RPT"),
                         {modStart::StationID,
                          QDate::fromString(month, QStringLiteral("MM/dd/yyyy")).toString(QStringLiteral("yyyy-MM"))});
    modStart::ShowReport(true, QStringLiteral("ROOM OCCUPANCY REPORT"), false, false);
}

void frmPatientList::mnuPrecautionAll_Click()
{
    runReportItem({nullptr, nullptr, Period::Both, nullptr, "PrecautionReport.rpt",
                   [](const ReportPeriod &period) {
                       return QVariantList{period.from, period.to, QString(), QString()};
                   },
                   "Precaution Report (All Stations)", false, {}, false});
}

void frmPatientList::mnuPrecautionCurrent_Click()
{
    runReportItem({nullptr, nullptr, Period::Both, nullptr, "PrecautionReport.rpt",
                   [](const ReportPeriod &period) {
                       return QVariantList{period.from, period.to, modStart::StationID,
                                           modStart::StationName};
                   },
                   "Precaution Report (Current Station)", false, {}, false});
}

void frmPatientList::mnuInventoryStockMonitoring_Click()
{
    runReportItem({nullptr, nullptr, Period::None, nullptr, "InventoryStockMonitoring.rpt",
                   [](const ReportPeriod &) { return QVariantList{modStart::StationID}; }, "Inventory Stock Monitoring Report"});
}

void frmPatientList::mnuInventoryMonitoring_Click()
{
    const std::optional<frmLocation::Location> location = frmLocation::ask();
    if (!location || location->id.isEmpty())
        return;
    // The period is asked, but the location's movement is staged and
    // shown also when the nurse closes the dialog: the whole stock card.
    const ReportPeriod period =
        frmReport::ask(QStringLiteral("Enter Report Date for Drug Consumption Report")).value_or(ReportPeriod{});
    const QString from = period.from;
    const QString to = period.to;
    m_stageInventory.callProcedure({location->id, from, to});
    modStart::OpenReport(sys::programFolder() + reportFile("rptMonitor.rpt"),
                         {location->name, from + QStringLiteral("-") + to,
                          location->id});
    modStart::ShowReport(false, QStringLiteral("Inventory Monitoring"), false, false);
}

void frmPatientList::mnuDrugConsumption_Click()
{
    const std::optional<frmLocation::Location> location = frmLocation::ask();
    if (!location || location->id.isEmpty())
        return;
    if (!modStart::DrugList)
        return;
    // The component takes the location by reference; the report names
    // the location it hands back.
    QString locationId = location->id;
    const QString item = modStart::DrugList->ShowList(QString(), false, locationId);
    if (item.isEmpty())
        return;
    // The report follows whether or not the nurse chose a period.
    const ReportPeriod period =
        frmReport::ask(QStringLiteral("Enter report date for Consumption Report")).value_or(ReportPeriod{});
    modStart::OpenReport(sys::programFolder() + reportFile("ConsumptionReport.rpt"),
                         {modStart::CompanyName.trimmed(), modStart::CompanyAddress.trimmed(), item,
                          period.from, period.to, locationId,
                          modStart::StationID});
    modStart::ShowReport(false, QStringLiteral("Drug Consumption Report"), false, false);
}
