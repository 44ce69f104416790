// The station reports of the main window's Reports menu: one entry per row
// of STATION..tbNurse_ReportList, each carrying its report type, and what a
// chosen type prints: the date it asks for, the right or approval it needs,
// the rows it stages, the report file and the values it is given in order.

#include "patient_list/frmPatientList.h"

#include "components/clscurrentuser.h"
#include "patient_list/frmStockMonitoring.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modRights.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "station/StationReport.h"

#include <QAction>
#include <QMenu>

#include <exception>
#include <functional>
#include <optional>

namespace {

using stationReport::Answer;
using stationReport::Ask;
using stationReport::reformat;
using stationReport::StationReport;

QString station()
{
    return modStart::StationID;
}

QString employeeName()
{
    return modStart::CurrentUser ? modStart::CurrentUser->employeename() : QString();
}

const char *const noDetailedIncome = "Sorry, you don't have access right to view Detailed Income Report.";

const std::vector<StationReport> &stationReports()
{
    using A = const Answer &;
    static const std::vector<StationReport> reports{
        {0, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "Diet_List.Rpt", "Diet List", false,
         [](A) {
             return QVariantList{station(), modStart::CompanyName.trimmed(), modStart::CompanyAddress.trimmed(),
                                 modStart::StationName.trimmed() + QStringLiteral(" - Diet List")};
         }},
        {1, nullptr, Ask::OneDate, 0, nullptr, nullptr, nullptr, "CensusByStation_ZUB.rpt", "Census Report by Station",
         false, [](A a) { return QVariantList{reformat(a.from, QStringLiteral("MM/dd/yyyy"))}; },
         [](A a) {
             db::shared().callProcedure(QStringLiteral("PATIENT_DATA..sp_Adm_CensusByStation"),
                                        {reformat(a.from, QStringLiteral("yyyy/MM/dd")), station()});
         }},
        {2, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "NurseDischargeReport.rpt", "Discharged List", false,
         [](A) {
             return QVariantList{modStart::StationName.trimmed(), modStart::CompanyName.trimmed(),
                                 modStart::CompanyAddress.trimmed()};
         },
         [](A) {
             db::shared().callProcedure(QStringLiteral("STATION..Nurse_dischargeList"),
                                        {station(), modStart::ServerDate.toString(QStringLiteral("MM/dd/yyyy"))});
         }},
        // At this hospital the list is of the grid's current patient,
        // whoever the row is.
        {3, "ZORV", Ask::Nothing, 0, nullptr, nullptr, nullptr, "List_of_RequestOrders.Rpt", "List of Request and Orders",
         true, [](A a) { return QVariantList{a.idNum, a.patientName}; }},
        {3, nullptr, Ask::Period, 0, nullptr, nullptr, nullptr, "List_Of_Proccess_Request_AllPatient.rpt",
         "List of Request and Orders", true,
         [](A a) { return QVariantList{a.from, a.to, station(), modStart::StationName}; }},
        {6, nullptr, Ask::Patient, 0, nullptr, nullptr, nullptr, "List_Of_Proccess_Request_New.rpt",
         "List of Processed Requests", false, [](A a) { return QVariantList{a.idNum, station()}; }, {}, nullptr,
         "Please select patient."},
        {7, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "PatientDischargeNoticeStatus.RPT",
         "Patient Discharge Notice Status", false, [](A) { return QVariantList{station()}; }},
        {8, nullptr, Ask::Period, 0, "Enter Report Date for Income Report", "18", noDetailedIncome,
         "Nurse_Station_Income_Detailed.RPT", "Income Report (Detailed)", false,
         [](A a) { return QVariantList{a.from, a.to, station(), modStart::IsShowAmount}; }, {},
         "Nurse Station Income Detailed - "},
        {9, nullptr, Ask::Period, 0, "Enter Report Date for Income Report", "21",
         "Sorry, you don't have access right to view Summary Income Report.", "Nurse_Station_Income_Summary.RPT",
         "Income Report (Summary)", false,
         [](A a) { return QVariantList{a.from, a.to, station(), modStart::IsShowAmount}; }, {},
         "Nurse Station Income Summary - "},
        {10, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "LevelOfCare.RPT", "Level Of Care", false,
         [](A) { return QVariantList{station()}; }},
        {13, nullptr, Ask::OneDate, 0, nullptr, nullptr, nullptr, "CensusAllPatient_ZUB.rpt", "Census Report (All Station)",
         false, [](A a) { return QVariantList{reformat(a.from, QStringLiteral("MM/dd/yyyy")), QString()}; }},
        {14, nullptr, Ask::Period, 0, "Enter Report Date for Room Transfer", nullptr, nullptr,
         "DailySummaryOfRoomTransfer.rpt", "Room Transfer (By Date)", false,
         [](A a) {
             return QVariantList{reformat(a.from, QStringLiteral("MM/dd/yyyy")), reformat(a.to, QStringLiteral("MM/dd/yyyy")), 2};
         }},
        {15, nullptr, Ask::Patient, 0, nullptr, nullptr, nullptr, "SummaryOfRoomTransfer.rpt", "Room Transfer (By Patient)",
         false, [](A a) { return QVariantList{a.idNum, a.patientName}; },
         [](A a) { db::shared().callProcedure(QStringLiteral("PATIENT_DATA..sp_adm_SummaryOfRoomTransfer"), {a.idNum}); },
         nullptr, "Please select patient from the list."},
        {16, nullptr, Ask::Nothing, 0, nullptr, nullptr, nullptr, "DoctorPxList.rpt", "Patient List (Group by doctor)", true,
         [](A) { return QVariantList{modStart::ServerDate.toString(QStringLiteral("MM/dd/yyyy")), QString()}; }},
        // The monthly census reads the detailed income report; it needs the
        // detailed income report's right as that report does.
        {17, nullptr, Ask::Period, 0, "Enter Report Date for Monthly Census", "18", noDetailedIncome,
         "Nurse_Station_Income_Detailed.RPT", "Income Report (Detailed)", false,
         [](A a) { return QVariantList{a.from, a.to, station(), modStart::IsShowAmount}; }},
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
        {29, nullptr, Ask::Period, 0, "Enter Report Date for Code Blue History", nullptr, nullptr,
         "DepartmentalSummaryReport.RPT", "Department Summary Report", true,
         [](A a) { return QVariantList{a.from, a.to, station()}; }},
        {30, nullptr, Ask::Period, 0, nullptr, nullptr, nullptr, "List_Of_Proccess_Request.rpt",
         "List of Processed Requests", false,
         [](A a) {
             return QVariantList{a.from, a.to, station(), QStringLiteral("STATION ( ") + station() + QStringLiteral(" )"),
                                 QStringLiteral("AS OF ") + a.from.trimmed() + QStringLiteral(" - ") + a.to.trimmed()};
         }},
        {31, nullptr, Ask::Period, 0, nullptr, nullptr, nullptr, "ListAMPickUps.rpt",
         "List of Laboratory AM Pick-up Requests", false,
         [](A a) { return QVariantList{station(), a.from, a.to, employeeName()}; }},
        {32, nullptr, Ask::OneDate, 2, nullptr, nullptr, nullptr, "NurseMonthlyStatistics.RPT", "Monthly Hospital Statistics",
         false,
         [](A a) {
             return QVariantList{station(), reformat(a.from, QStringLiteral("yyyy")), employeeName(), modStart::StationName};
         }},
        {34, nullptr, Ask::OneDate, 0, nullptr, nullptr, nullptr, "DailyAdmissionAndDischargeStation.RPT",
         "HOSPITAL DAILY CENSUS REPORT", false, [](A a) { return QVariantList{a.from, station()}; }},
        {35, nullptr, Ask::Period, 0, nullptr, nullptr, nullptr, "CensusReportbyAdmission.rpt", "Census Report by Admission",
         false, [](A a) { return QVariantList{a.from, a.to, QStringLiteral("A"), station(), employeeName()}; }},
        {36, nullptr, Ask::Period, 0, nullptr, nullptr, nullptr, "CensusReportbyDischarge.rpt", "Census Report by Discharge",
         false, [](A a) { return QVariantList{a.from, a.to, QStringLiteral("D"), station(), employeeName()}; }},
    };
    return reports;
}

/// The report of a type at the hospital in use; none for a type the menu
/// does not print (4, 5, 11, 12, 22, 23, 27, 33's own dialog aside).
const StationReport *reportOfType(int type)
{
    return stationReport::reportOfType(stationReports(), type);
}

} // namespace

void frmPatientList::LoadReportsMenu()
{
    // A second build replaces the entries of the first.
    qDeleteAll(mnuReports);
    mnuReports.clear();
    const bool newFormatIncome = modStart::Parameters().ShowNewFormatIncomeReport();
    try {
        db::Recordset rows = db::shared().query(QStringLiteral(
            "Select ReportType,ReportName [Report Name] From STATION..tbNurse_ReportList Where RecordStatus=1 Order By ReportName"));
        mnuMainReports->menuAction()->setVisible(false);
        // The station reports come before the fixed report items.
        QAction *firstFixedItem = mnuMainReports->actions().value(0);
        for (int index = 0; !rows.eof(); rows.moveNext(), ++index) {
            mnuMainReports->menuAction()->setVisible(true);
            const int type = rows.field(QStringLiteral("ReportType")).toInt();
            auto *entry = ui::make<QAction>(this, QStringLiteral("mnuReports(%1)").arg(index),
                                            rows.text(QStringLiteral("Report Name")));
            entry->setData(type);
            if (type == 4 || type == 5)
                entry->setVisible(false);
            // The new-format income items take the place of these two.
            if (type == 8 || type == 9)
                entry->setVisible(!newFormatIncome);
            mnuMainReports->insertAction(firstFixedItem, entry);
            mnuReports << entry;
            ui::connect(entry, &QAction::triggered, this, [this, index] { mnuReports_Click(index); },
                        QStringLiteral("frmPatientList.mnuReports"));
        }
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
}

void frmPatientList::mnuReports_Click(int Index)
{
    QAction *entry = mnuReports.value(Index);
    if (!entry)
        return;
    const int type = entry->data().toInt();
    if (type == 33) {
        ui::showModal(ui::form<frmStockMonitoring>());
        return;
    }
    const StationReport *report = reportOfType(type);
    if (!report)
        return;
    const QString path = sys::programFolder() + QStringLiteral("\\Reports\\") + QString::fromLatin1(report->file);
    try {
        // The grid's current row, taken before any dialog reloads the grid.
        Answer answer;
        const int row = mshPxList->Row();
        answer.idNum = mshPxList->TextMatrix(row, 1);
        answer.patientName = mshPxList->TextMatrix(row, 2) + QStringLiteral(", ") + mshPxList->TextMatrix(row, 3) + u' '
                             + mshPxList->TextMatrix(row, 4);

        if (report->ask == Ask::Patient && answer.idNum.isEmpty()) {
            ui::MsgBox(QString::fromLatin1(report->noPatient), ui::vbInformation, QStringLiteral("Notification"));
            return;
        }
        if (report->right && !modStart::HasNurseRight(QString::fromLatin1(report->right), QString())) {
            ui::MsgBox(QString::fromLatin1(report->noRight), ui::vbInformation, QStringLiteral("Notification"));
            return;
        }
        // The census of every station is a supervisor's to release where the
        // hospital restricts it.
        if (type == 13 && modStart::Parameters().RestrictCensusAll()) {
            if (!frmSupervisorAccessCode::ask())
                return;
        }
        if (!stationReport::askDates(*report, answer))
            return;
        if (type == 16)
            modStart::GetServerDate();
        if (report->staging)
            report->staging(answer);

        modStart::OpenReport(path, report->values(answer));
        if (report->exportName && modStart::OfferExcelExport
            && modStart::ExportOrViewReport(QString::fromLatin1(report->exportName) + answer.from + QStringLiteral(" - ")
                                            + answer.to))
            return;
        const bool disablePrintExport = type == 16 && modStart::ClientName == QLatin1String("ZORV");
        modStart::ShowReport(report->groupTree, QString::fromLatin1(report->caption), false, disablePrintExport);
    } catch (const std::exception &error) {
        modStart::ShowError(error, path, QString());
    }
}
