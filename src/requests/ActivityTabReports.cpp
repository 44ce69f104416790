// The station report list of the activity tab: a double-click prints the
// chosen station report for the nurse's station, or for the patient open in
// the workspace where the report is about one patient. The list prints some
// types differently from the main window's Reports menu, so it keeps its
// own table.

#include "requests/ActivityTab.h"

#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modAutoLock.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"
#include "station/StationReport.h"

#include <exception>

namespace {

using stationReport::Answer;
using stationReport::Ask;
using stationReport::StationReport;

QString station()
{
    return modStart::StationID;
}

/// The server date as last read, in a report's format.
QString serverDate(const char *format)
{
    return modStart::ServerDate.toString(QLatin1String(format));
}

/// "STATION ( 4SW )" and "AS OF <from> - <to>": the headings of the list of
/// processed requests.
QVariantList processedRequestsValues(const Answer &a)
{
    return {a.from, a.to, station(), QStringLiteral("STATION ( ") + station() + QStringLiteral(" )"),
            QStringLiteral("AS OF ") + a.from.trimmed() + QStringLiteral(" - ") + a.to.trimmed()};
}

QVariantList incomeValues(const Answer &a)
{
    return {a.from, a.to, station(), modStart::IsShowAmount};
}

const char *const noDetailedIncome = "Sorry, you don't have access right to view Detailed Income Report.";

const std::vector<StationReport> &listReports()
{
    using A = const Answer &;
    static const std::vector<StationReport> reports{
        {0, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "Diet_List.Rpt", "Diet List", false,
         [](A) {
             return QVariantList{station(), modStart::CompanyName.trimmed(), modStart::CompanyAddress.trimmed(),
                                 modStart::StationName.trimmed() + QStringLiteral(" - Diet List")};
         }},
        // The census of today: the admitting office's procedure gathers the
        // station's rows the report reads.
        {1, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "CensusByStation_ZUB.rpt", "Census Report by Station",
         false, [](A) { return QVariantList{serverDate("MM/dd/yyyy")}; },
         [](A) {
             db::shared().callProcedure(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"),
                                        {serverDate("yyyy/MM/dd"), station()});
         }},
        {2, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "NurseDischargeReport.rpt", "Discharged List", false,
         [](A) {
             return QVariantList{modStart::StationName.trimmed(), modStart::CompanyName.trimmed(),
                                 modStart::CompanyAddress.trimmed()};
         },
         [](A) { db::shared().callProcedure(QStringLiteral("STATION..Nurse_dischargeList"), {station(), serverDate("MM/dd/yyyy")}); }},
        // At this hospital the list of requests and orders is the open
        // patient's; elsewhere the station's for a period.
        {3, "ZORV", Ask::Nothing, 0, nullptr, nullptr, nullptr, "List_of_RequestOrders.Rpt", "List of Request and Orders",
         true, [](A a) { return QVariantList{a.idNum, a.patientName}; }},
        {3, nullptr, Ask::Period, 0, nullptr, nullptr, nullptr, "List_Of_Proccess_Request_AllPatient.rpt",
         "List of Request and Orders", true, [](A a) { return QVariantList{a.from, a.to, station(), modStart::StationName}; }},
        {4, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "Posted Medicines.RPT", "", false,
         [](A a) { return QVariantList{a.idNum, modStart::IsShowAmount}; }},
        {5, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "Posted Supplies.RPT", "", false,
         [](A a) { return QVariantList{a.idNum, modStart::IsShowAmount}; }},
        // Elsewhere the open patient's processed requests; at this hospital
        // the station's for a period.
        {6, "ZORV", Ask::Period, 0, nullptr, nullptr, nullptr, "List_Of_Proccess_Request.rpt", "List of Processed Requests",
         false, processedRequestsValues},
        {6, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "List_Of_Proccess_Request_New.rpt",
         "List of Processed Request", false, [](A a) { return QVariantList{a.idNum, station()}; }},
        {7, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "PatientDischargeNoticeStatus.RPT",
         "Patient Discharge Notice Status", false, [](A) { return QVariantList{station()}; }},
        {8, nullptr, Ask::Period, 0, "Enter Report Date for Income Report", "18", noDetailedIncome,
         "Nurse_Station_Income_Detailed.RPT", "Income Report (Detailed)", false, incomeValues},
        {9, nullptr, Ask::Period, 0, "Enter report date for Income Report", "21",
         "Sorry, you don't have access right to view Summary Income Report.", "Nurse_Station_Income_Summary.RPT",
         "Income Report (Summary)", false, incomeValues},
        {10, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "LevelOfCare.RPT", "Level Of Care", false,
         [](A) { return QVariantList{station()}; }},
        {13, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "CensusAllPatient_ZUB.rpt", "Census Report (All Station)",
         false, [](A) { return QVariantList{serverDate("MM/dd/yyyy"), QString()}; }},
        {14, nullptr, Ask::Period, 0, "Enter Report Date for Room Transfer", nullptr, nullptr,
         "DailySummaryOfRoomTransfer.rpt", "Room Transfer (By Date)", false,
         [](A a) {
             return QVariantList{stationReport::reformat(a.from, QStringLiteral("MM/dd/yyyy")),
                                 stationReport::reformat(a.to, QStringLiteral("MM/dd/yyyy")), 2};
         }},
        // Printed with the server's date read just before.
        {16, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "DoctorPxList.rpt", "Patient List (Group by doctor)", true,
         [](A) { return QVariantList{serverDate("MM/dd/yyyy"), QString()}; }},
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
        {29, nullptr, Ask::Period, 0, "Enter Report Date", nullptr, nullptr, "DepartmentalSummaryReport.RPT",
         "Department Summary Report", true, [](A a) { return QVariantList{a.from, a.to, station()}; }},
        {30, nullptr, Ask::Period, 0, nullptr, nullptr, nullptr, "List_Of_Proccess_Request.rpt", "List of Processed Requests",
         false, processedRequestsValues},
    };
    return reports;
}

/// The type of a list row: its number as the list writes it ("7", never
/// "07"); -1 for anything else.
int reportType(const QString &cell)
{
    const QString text = cell.trimmed();
    bool number = false;
    const int type = text.toInt(&number);
    return number && QString::number(type) == text ? type : -1;
}

} // namespace

void ActivityTab::mshflexReports_DblClick()
{
    const ui::FlexGrid &grid = *mshflexReports;
    const StationReport *report = stationReport::reportOfType(listReports(), reportType(grid.TextMatrix(grid.Row(), 1)));
    if (!report)
        return;
    if (report->right && !modUserChecks::HasNurseRight(QString::fromLatin1(report->right), QString())) {
        ui::MsgBox(QString::fromLatin1(report->noRight), ui::vbInformation, QStringLiteral("Notification"));
        return;
    }
    Answer answer;
    answer.idNum = m_patient.IdNum;
    answer.patientName = m_patient.LastName.isEmpty() && m_patient.FirstName.isEmpty() ? QString()
                                                                                       : m_patient.DisplayName();
    if (!stationReport::askDates(*report, answer))
        return;
    if (report->type == 16)
        modStart::GetServerDate();
    if (report->staging)
        report->staging(answer);
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\") + QString::fromLatin1(report->file),
                         report->values(answer));
    modStart::ShowReport(report->groupTree, QString::fromLatin1(report->caption), false, false);
}

void ActivityTab::mshflexReports_MouseMove()
{
    modStart::TouchAutoLock();
}
