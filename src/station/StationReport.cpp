/*
 * Prints the nurse station's reports from one table, in which a row says what to ask first, which
 * checks apply, which report file to open and how to build its values. A caller finds the row with
 * reportOfType and passes it to print with an Answer holding the patient, if there is one. print
 * runs the checks, fills in the dates, runs the staging procedure where the row has one, and then
 * opens the report. The value builders read the station, user and server date from modStart's
 * globals as they stand at that moment, so whatever changes those has to come first.
 */
#include "station/StationReport.h"

#include "components/clscurrentuser.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/MsgBox.h"
#include "startup/StationWindows.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QDate>

namespace stationReport {

namespace {

QString station()
{
    return modStart::StationID;
}

// Empty when there is no current user, so a report can still be given its values.
QString employeeName()
{
    return modStart::CurrentUser ? modStart::CurrentUser->employeename() : QString();
}

/// The server date as last read, in a report's format.
QString serverDate(const char *format)
{
    // `format` is a Qt date pattern such as "MM/dd/yyyy". Nothing is read from the server here: a
    // row that needs today's date afresh sets freshServerDate.
    return modStart::ServerDate.toString(QLatin1String(format));
}

// Shared by types 8, 9 and 17, whose report files therefore have to take the same four values in
// this order.
QVariantList incomeValues(const Answer &a)
{
    return {a.from, a.to, station(), modStart::IsShowAmount};
}

// Used by types 8 and 17, which print the same report file and ask for the same right, "18".
const char *const noDetailedIncome = "Sorry, you don't have access right to view Detailed Income Report.";

} // namespace

// The rows are filled by position, so a new one must keep the order: type, client, what to ask,
// date mode, dialog caption, right and its refusal, file, caption, group tree, values, then the
// optional staging, export name, no-patient message, supervisor check, client without print and
// export, and fresh server date. Type 16 uses the full length of this list and shows where each of
// the last ones stands.
const std::vector<StationReport> &reports()
{
    using A = const Answer &;
    // Built once, on the first call, and never changed, so pointers to its rows stay good while
    // the program runs. The functions in it capture nothing: they read the station and the other
    // globals when a report is printed, not when the table is built.
    static const std::vector<StationReport> table{
        {0, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "Diet_List.Rpt", "Diet List", false,
         [](A) {
             // The values go to the report by position, here as in the other rows, so their order
             // and number belong to the report file. With the station name "WARD A " the last one
             // is "WARD A - Diet List".
             return QVariantList{station(), modStart::CompanyName.trimmed(), modStart::CompanyAddress.trimmed(),
                                 modStart::StationName.trimmed() + QStringLiteral(" - Diet List")};
         }},
        // The admitting office's procedure gathers the station's rows of the
        // chosen day that the report reads.
        {1, nullptr, Ask::OneDate, 0, nullptr, nullptr, nullptr, "CensusByStation_ZUB.rpt", "Census Report by Station",
         false, [](A a) { return QVariantList{reformat(a.from, QStringLiteral("MM/dd/yyyy"))}; },
         {&kCensusByStation, [](A a) { return QVariantList{reformat(a.from, QStringLiteral("yyyy/MM/dd")), station()}; }}},
        {2, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "NurseDischargeReport.rpt", "Discharged List", false,
         [](A) {
             // Only headings go to the report itself; the station and the date go to the staging
             // procedure below.
             return QVariantList{modStart::StationName.trimmed(), modStart::CompanyName.trimmed(),
                                 modStart::CompanyAddress.trimmed()};
         },
         {&kDischargedList, [](A) { return QVariantList{station(), serverDate("MM/dd/yyyy")}; }}},
        // At this hospital the list of requests and orders is the patient's
        // (whoever the patient list's current row is); elsewhere the
        // station's for a period.
        {3, "ZORV", Ask::Nothing, 0, nullptr, nullptr, nullptr, "List_of_RequestOrders.Rpt", "List of Request and Orders",
         true, [](A a) { return QVariantList{a.idNum, a.patientName}; }},
        {3, nullptr, Ask::Period, 0, nullptr, nullptr, nullptr, "List_Of_Proccess_Request_AllPatient.rpt",
         "List of Request and Orders", true, [](A a) { return QVariantList{a.from, a.to, station(), modStart::StationName}; }},
        {4, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "Posted Medicines.RPT", "", false,
         [](A a) { return QVariantList{a.idNum, modStart::IsShowAmount}; }},
        {5, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "Posted Supplies.RPT", "", false,
         [](A a) { return QVariantList{a.idNum, modStart::IsShowAmount}; }},
        {6, nullptr, Ask::Patient, 0, nullptr, nullptr, nullptr, "List_Of_Proccess_Request_New.rpt",
         "List of Processed Requests", false, [](A a) { return QVariantList{a.idNum, station()}; }, {}, nullptr,
         "Please select patient."},
        {7, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "PatientDischargeNoticeStatus.RPT",
         "Patient Discharge Notice Status", false, [](A) { return QVariantList{station()}; }},
        {8, nullptr, Ask::Period, 0, "Enter Report Date for Income Report", "18", noDetailedIncome,
         "Nurse_Station_Income_Detailed.RPT", "Income Report (Detailed)", false, incomeValues, {},
         "Nurse Station Income Detailed - "},
        {9, nullptr, Ask::Period, 0, "Enter Report Date for Income Report", "21",
         "Sorry, you don't have access right to view Summary Income Report.", "Nurse_Station_Income_Summary.RPT",
         "Income Report (Summary)", false, incomeValues, {}, "Nurse Station Income Summary - "},
        {10, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "LevelOfCare.RPT", "Level Of Care", false,
         [](A) { return QVariantList{station()}; }},
        {13, nullptr, Ask::OneDate, 0, nullptr, nullptr, nullptr, "CensusAllPatient_ZUB.rpt", "Census Report (All Station)",
         false, [](A a) { return QVariantList{reformat(a.from, QStringLiteral("MM/dd/yyyy")), QString()}; }, {}, nullptr,
         nullptr, true},
        {14, nullptr, Ask::Period, 0, "Enter Report Date for Room Transfer", nullptr, nullptr,
         "DailySummaryOfRoomTransfer.rpt", "Room Transfer (By Date)", false,
         [](A a) {
             // Both dates pass through reformat, so text that is not a MM/dd/yyyy date reaches the
             // report as an empty string.
             return QVariantList{reformat(a.from, QStringLiteral("MM/dd/yyyy")), reformat(a.to, QStringLiteral("MM/dd/yyyy")), 2};
         }},
        {15, nullptr, Ask::Patient, 0, nullptr, nullptr, nullptr, "SummaryOfRoomTransfer.rpt", "Room Transfer (By Patient)",
         false, [](A a) { return QVariantList{a.idNum, a.patientName}; },
         {&kRoomTransfersOfPatient, [](A a) { return QVariantList{a.idNum}; }},
         nullptr, "Please select patient from the list."},
        {16, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "DoctorPxList.rpt", "Patient List (Group by doctor)", true,
         [](A) { return QVariantList{serverDate("MM/dd/yyyy"), QString()}; }, {}, nullptr, nullptr, false, "ZORV", true},
        // The monthly census prints the detailed income report: it needs
        // that report's right as the report does.
        {17, nullptr, Ask::Period, 0, "Enter Report Date for Monthly Census", "18", noDetailedIncome,
         "Nurse_Station_Income_Detailed.RPT", "Income Report (Detailed)", false, incomeValues},
        {18, nullptr, Ask::OneDate, 0, nullptr, nullptr, nullptr, "Nurse24HrCensus.RPT", "24 Hour Census Report", false,
         [](A a) { return QVariantList{a.from, station(), QString()}; }},
        {19, nullptr, Ask::Period, 0, "Enter Report Date", nullptr, nullptr, "SummaryTransInOutGraph.RPT",
         "Summary of Trans In and Out Patient per Station", false, [](A a) { return QVariantList{station(), a.from, a.to}; }},
        {20, nullptr, Ask::Period, 0, "Enter Report Date", nullptr, nullptr, "SummaryAdmissionDischargeGraph.RPT",
         "Summary of Admission and Discharge per Station", false, [](A a) { return QVariantList{station(), a.from, a.to}; }},
        {21, nullptr, Ask::Period, 0, "Enter Report Date", nullptr, nullptr, "WardDailyCensus.RPT", "Ward Daily Census",
         false, [](A a) { return QVariantList{station(), a.from, a.to}; }},
        {24, nullptr, Ask::OneDate, 1, nullptr, nullptr, nullptr, "ExpiredPatients.RPT", "Summary of Expired Patients",
         false, [](A a) { return QVariantList{station(), a.from, a.to}; }},
        {25, nullptr, Ask::OneDate, 1, nullptr, nullptr, nullptr, "CodeBlue.RPT", "Summary of Code Blue Attended", false,
         [](A a) { return QVariantList{QString(), a.from, a.to}; }},
        {26, nullptr, Ask::OneDate, 1, nullptr, nullptr, nullptr, "HAMAReport.RPT", "Summary of HAMA", false,
         [](A a) { return QVariantList{a.from, a.to, station(), QStringLiteral("1")}; }},
        {28, nullptr, Ask::Period, 0, "Enter Report Date for Code Blue History", nullptr, nullptr,
         "NurseCodeBlueReport.RPT", "Code Blue History", true,
         [](A a) { return QVariantList{a.from, a.to, QString(), QString(), QStringLiteral("2")}; }},
        // Asked under the code blue history's caption, as that report is.
        {29, nullptr, Ask::Period, 0, "Enter Report Date for Code Blue History", nullptr, nullptr,
         "DepartmentalSummaryReport.RPT", "Department Summary Report", true,
         [](A a) { return QVariantList{a.from, a.to, station()}; }},
        {30, nullptr, Ask::Period, 0, nullptr, nullptr, nullptr, "List_Of_Proccess_Request.rpt",
         "List of Processed Requests", false,
         [](A a) {
             // For station 3A from 01/01/2024 to 01/31/2024 the two headings read "STATION ( 3A )"
             // and "AS OF 01/01/2024 - 01/31/2024".
             return QVariantList{a.from, a.to, station(), QStringLiteral("STATION ( ") + station() + QStringLiteral(" )"),
                                 QStringLiteral("AS OF ") + a.from.trimmed() + QStringLiteral(" - ") + a.to.trimmed()};
         }},
        {31, nullptr, Ask::Period, 0, nullptr, nullptr, nullptr, "ListAMPickUps.rpt",
         "List of Laboratory AM Pick-up Requests", false,
         [](A a) { return QVariantList{station(), a.from, a.to, employeeName()}; }},
        {32, nullptr, Ask::OneDate, 2, nullptr, nullptr, nullptr, "NurseMonthlyStatistics.RPT", "Monthly Hospital Statistics",
         false,
         [](A a) {
             // Only the year of the first date is sent: 05/01/2024 gives "2024".
             return QVariantList{station(), reformat(a.from, QStringLiteral("yyyy")), employeeName(), modStart::StationName};
         }},
        {34, nullptr, Ask::OneDate, 0, nullptr, nullptr, nullptr, "DailyAdmissionAndDischargeStation.RPT",
         "HOSPITAL DAILY CENSUS REPORT", false, [](A a) { return QVariantList{a.from, station()}; }},
        {35, nullptr, Ask::Period, 0, nullptr, nullptr, nullptr, "CensusReportbyAdmission.rpt", "Census Report by Admission",
         false, [](A a) { return QVariantList{a.from, a.to, QStringLiteral("A"), station(), employeeName()}; }},
        {36, nullptr, Ask::Period, 0, nullptr, nullptr, nullptr, "CensusReportbyDischarge.rpt", "Census Report by Discharge",
         false, [](A a) { return QVariantList{a.from, a.to, QStringLiteral("D"), station(), employeeName()}; }},
    };
    return table;
}

// Finds the row of `type` for the hospital in use. A row naming this client wins wherever it
// stands in the table, and one naming no client serves as the fallback. For type 3, ZORV gets the
// patient's list and any other client the station's list for a period. The pointer leads into
// `table`, which must outlive it.
const StationReport *reportOfType(const std::vector<StationReport> &table, int type)
{
    const StationReport *general = nullptr;
    for (const StationReport &report : table) {
        if (report.type != type)
            continue;
        // Only remembered, not returned, because a row for this very client may still follow.
        if (!report.client)
            general = &report;
        else if (modStart::ClientName == QLatin1String(report.client))
            return &report;
    }
    // Null when the type has no row for this client, as for type 11, so callers have to test it.
    return general;
}

// Searches the built-in table, so the pointer it answers stays good while the program runs.
const StationReport *reportOfType(int type)
{
    return reportOfType(reports(), type);
}

// Fills the dates of `answer` from the dialog the row calls for. False means that no complete
// period was given, and `answer` is then unchanged.
bool askDates(const StationReport &report, Answer &answer)
{
    // Reports that ask for nothing or only need a patient go on with the dates they came with.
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
    // Both ends are required even when one date is asked, so the one-date dialog has to fill `to`
    // as well. Types 24 to 26 send both ends to their reports.
    if (!period || period->from.isEmpty() || period->to.isEmpty())
        return false;
    answer.from = period->from;
    answer.to = period->to;
    return true;
}

// Picks the window's own save for a row's staging by the address of the shared save, so the table
// has to point at the shared object itself and not at a copy. Whatever is not one of the first two
// gets roomTransfers: a staging added to the table needs its own branch here.
const ui::WindowWork::Save &Stagings::of(const ui::SharedSave &shared) const
{
    if (&shared == &kCensusByStation)
        return census;
    if (&shared == &kDischargedList)
        return discharged;
    return roomTransfers;
}

namespace {

/// The report's checks, dates, staging (through `stage`) and viewer.
bool printStaged(const StationReport &report, Answer answer,
                 const std::function<void(const ui::SharedSave &, const QVariantList &)> &stage)
{
    // Answers false so that a failed check can tell the nurse and leave in one statement.
    const auto tell = [](const char *message) {
        ui::MsgBox(QString::fromLatin1(message), ui::vbInformation, QStringLiteral("Notification"));
        return false;
    };
    // The checks stand before the date dialog, so nobody is asked for a period only to be refused
    // afterwards. A row with Ask::Patient has to bring its noPatient message, as types 6 and 15
    // do.
    if (report.ask == Ask::Patient && answer.idNum.isEmpty())
        return tell(report.noPatient);
    // A row without a right skips this check; one with a right has to bring its noRight message
    // too.
    if (report.right && !modUserChecks::HasNurseRight(QString::fromLatin1(report.right), QString()))
        return tell(report.noRight);
    // The order matters: the supervisor's code is asked only for a row that wants it (type 13) and
    // only where the parameter restricts that census.
    if (report.supervisorWhereRestricted && modStart::Parameters().RestrictCensusAll() && !frmSupervisorAccessCode::ask())
        return false;
    if (!askDates(report, answer))
        return false;
    // Has to come before the staging arguments and the report's values are built, as both may use
    // serverDate.
    if (report.freshServerDate)
        modStart::GetServerDate();
    // Runs before the report is opened, because the report reads the rows this procedure gathers.
    // An error raised here leaves the function with no report opened.
    if (report.staging.save)
        stage(*report.staging.save, report.staging.arguments(answer));

    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\") + QString::fromLatin1(report.file),
                         report.values(answer));
    // The name carries the period, as in "Nurse Station Income Detailed - 01/01/2024 -
    // 01/31/2024". When the call answers true the work is done and the viewer below is skipped;
    // otherwise the report is shown as usual.
    if (report.exportName && modStart::OfferExcelExport
        && modStart::ExportOrViewReport(QString::fromLatin1(report.exportName) + answer.from + QStringLiteral(" - ")
                                        + answer.to))
        return true;
    // Set for type 16 at ZORV; the same report keeps printing and export at other clients.
    const bool disablePrintExport = report.noPrintExportAt && modStart::ClientName == QLatin1String(report.noPrintExportAt);
    modStart::ShowReport(report.groupTree, QString::fromLatin1(report.caption), false, disablePrintExport);
    return true;
}

} // namespace

// Takes `answer` by value because the dates are filled into it, so the caller's own stays as it
// was. False means that a check refused or that the dates or the supervisor's code were not given.
// Errors from the staging procedure pass through to the caller.
bool print(const StationReport &report, Answer answer, const Stagings &stagings)
{
    return printStaged(report, std::move(answer), [&stagings](const ui::SharedSave &save, const QVariantList &arguments) {
        // Called before printStaged returns, so holding `stagings` by reference is enough.
        stagings.of(save).callProcedure(arguments);
    });
}

// Turns a MM/dd/yyyy text into another pattern: "03/05/2024" becomes "2024/03/05" with
// "yyyy/MM/dd". Text that does not parse gives an invalid date and so an empty string, not an
// error.
QString reformat(const QString &date, const QString &format)
{
    return QDate::fromString(date, QStringLiteral("MM/dd/yyyy")).toString(format);
}

} // namespace stationReport
