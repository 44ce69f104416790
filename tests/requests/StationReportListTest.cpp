// The station report list of the workspace's activity tab: what each report
// type asks, checks, stages and prints, and the types it leaves alone.

#include "support/ReportFixture.h"
#include "workspace/WorkspaceFixture.h"

#include "patient_list/frmReport.h"
#include "patient_list/frmReportDate.h"
#include "patient_list/frmReportViewer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QTreeWidget>

namespace {

// The patient opened on the tab. The cases expect this number back as the IDNum parameter, and the
// extra billing line is stored under it.
const QString kReportPatient = QStringLiteral("2610439");

// Fixture for double-clicks on the report list. Its constructor fills the list table, opens one
// patient and loads the grid. A test then queues answers for the dialogs it expects and calls
// print, which runs the tab's own double-click handler. The queued callbacks run while their
// dialog is open, inside that call, so they must be registered before print. What they note is
// compared after print returns.
class StationReportListTest : public WorkspaceTest
{
protected:
    // The tab is a member, so it already exists when this body runs. The list rows are therefore
    // written first and loaded by the explicit LoadReportList at the end; rows inserted after that
    // call would need another load to reach the grid.
    StationReportListTest()
    {
        modStart::CompanyName = QStringLiteral("St. Catherine Demo Hospital");
        modStart::ClientName = QStringLiteral("DEMO");
        // Every type in the list, named "TYPE nn".
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurse_ReportList"));
        // Gives 33 rows, types 0 to 32. The name is padded to two digits but the type is stored as
        // a plain number: type 7 is named "TYPE 07" and has ReportType 7.
        for (int type = 0; type <= 32; ++type)
            db.insert(QStringLiteral("STATION..tbNurse_ReportList"),
                      QVariantMap{{QStringLiteral("ReportType"), type},
                                  {QStringLiteral("ReportName"), QStringLiteral("TYPE %1").arg(type, 2, 10, QLatin1Char('0'))},
                                  {QStringLiteral("RecordStatus"), 1}});
        // The name parts are kept apart here and come back joined in the PatientName parameter as
        // "SANTOS, MARIA LOPEZ".
        PatientInWork patient;
        patient.IdNum = kReportPatient;
        patient.LastName = QStringLiteral("SANTOS");
        patient.FirstName = QStringLiteral("MARIA");
        patient.MiddleName = QStringLiteral("LOPEZ");
        tab.setPatient(patient);
        tab.LoadReportList();
    }

    /// Double-clicks the row of the type.
    void print(int type)
    {
        // Row 0 is passed over as the heading, and column 1 holds the type. The type is compared
        // as unpadded text, so 7 looks for "7".
        ui::FlexGrid &list = *tab.mshflexReports;
        for (int row = 1; row < list.Rows(); ++row) {
            if (list.TextMatrix(row, 1) == QString::number(type)) {
                // The handler takes no argument, so the row has to be current before it is called.
                list.setRow(row);
                tab.mshflexReports_DblClick();
                return;
            }
        }
        // Records a failure without ending the test, so the caller carries on with its own checks
        // and any dialog answer queued for this type stays unused.
        ADD_FAILURE() << "no row of type " << type;
    }

    /// Answers the dialog the type asks ("P <caption>" the period from the
    /// first of December, "RD <format>" one date as offered) and notes what
    /// was asked.
    void answerDates(const QString &kind, QString *asked)
    {
        // An empty kind matches neither prefix: nothing is queued and *asked is left as it was,
        // which is how a case states that no date dialog comes. The asked pointer is kept in the
        // callback, so the string must outlive the print call.
        if (kind.startsWith(QLatin1String("P "))) {
            script.onModal(QStringLiteral("frmReport"), [asked](QDialog &form) {
                // The cast is unchecked and relies on the form name given to onModal, so the name
                // and the class must be changed together.
                auto &dialog = static_cast<frmReport &>(form);
                *asked = QStringLiteral("P ") + form.windowTitle();
                // Only the start is set. The end stays as the dialog offers it, which is why the
                // period cases expect DateTo to be 12/12/2026, the server date.
                dialog.dtpFrom->setDate(QDate(2026, 12, 1));
                dialog.cmdOption[0]->click();
            });
        } else if (kind.startsWith(QLatin1String("RD "))) {
            script.onModal(QStringLiteral("frmReportDate"), [asked](QDialog &form) {
                auto &dialog = static_cast<frmReportDate &>(form);
                *asked = QStringLiteral("RD ") + dialog.dtpDate->displayFormat();
                // The date is accepted untouched. Noting the display format tells apart dialogs
                // that ask for a day (MM/dd/yyyy), a month (MM/yyyy) or a year (yyyy).
                dialog.cmdOption[0]->click();
            });
        }
    }

    // Queues the approving answer for one supervisor dialog. It has to be called again for each
    // print that asks for a release.
    void approveAsSupervisor()
    {
        script.onModal(QStringLiteral("frmSupervisorAccessCode"), [](QDialog &form) {
            auto &supervisor = static_cast<frmSupervisorAccessCode &>(form);
            supervisor.txtUserID->setText(QStringLiteral("10005"));
            supervisor.txtAccessCode->setText(QStringLiteral("604592"));
            supervisor.cmdOption[0]->click();
        });
    }

    ActivityTab tab;
};

// Brings parameter values of different types to one text form for comparison. Dates and date-times
// both become MM/dd/yyyy, so 2026-12-12 10:00 gives "12/12/2026" and the time of day is not
// compared. Other values use QVariant's own text: a number 1 gives "1" but a bool would give
// "true", and an invalid value gives an empty string.
QString shown(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
        return value.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    return value.toString();
}

// Runs one print per table row and compares what was asked and what the viewer held. Types 3 and 6
// appear for two hospitals: type 3 differs between them, asking for a period at DEMO and taking
// the open patient without asking at ZORV, while type 6 is the same at both. The last part covers
// the five types that have no row in the table.
TEST_F(StationReportListTest, EachTypeAsksItsDatesAndShowsItsReportWithItsValuesInTheViewer)
{
    // Types 8, 9 and 17 are refused without these rights, and the refusal would come in place of
    // the period dialog.
    rights << QStringLiteral("18") << QStringLiteral("21");
    const QString ward = QStringLiteral("4SW");
    const QString from = QStringLiteral("12/01/2026");
    const QString today = QStringLiteral("12/12/2026");
    struct Case
    {
        int type;
        const char *client;
        QString asked;   ///< "" none, "P <caption>" the period, "RD <format>" one date
        QString caption; ///< of the viewer
        bool tree;
        QString file;
        // Only the parameters named here are read and compared; a report may have others that the
        // case does not mention.
        std::vector<std::pair<const char *, QString>> values;
    };
    // One row reads like this: type 24 asks with "RD MM/yyyy", the offered date is accepted, and
    // DateFrom is then 12/12/2026. The dialog shows only month and year, yet the full offered date
    // reaches the report.
    const std::vector<Case> cases{
        {0, "DEMO", {}, QStringLiteral("Diet List"), false, QStringLiteral("Diet_List"),
         {{"StationID", ward}, {"ReportTitle", QStringLiteral("SURGICAL WARD - 4TH FLOOR - Diet List")}}},
        {1, "DEMO", QStringLiteral("RD MM/dd/yyyy"), QStringLiteral("Census Report by Station"), false,
         QStringLiteral("CensusByStation_ZUB"), {{"ReportDate", today}}},
        {2, "DEMO", {}, QStringLiteral("Discharged List"), false, QStringLiteral("NurseDischargeReport"),
         {{"StationName", QStringLiteral("SURGICAL WARD - 4TH FLOOR")}}},
        {3, "DEMO", QStringLiteral("P ENTER Report Date"), QStringLiteral("List of Request and Orders"), true,
         QStringLiteral("List_Of_Proccess_Request_AllPatient"),
         {{"DateFrom", from}, {"DateTo", today}, {"StationID", ward}, {"StationName", QStringLiteral("SURGICAL WARD - 4TH FLOOR")}}},
        {3, "ZORV", {}, QStringLiteral("List of Request and Orders"), true, QStringLiteral("List_of_RequestOrders"),
         {{"IDNum", kReportPatient}, {"PatientName", QStringLiteral("SANTOS, MARIA LOPEZ")}}},
        {4, "DEMO", {}, QString(), false, QStringLiteral("Posted Medicines"), {{"IDNum", kReportPatient}, {"ShowAmount", "1"}}},
        {5, "DEMO", {}, QString(), false, QStringLiteral("Posted Supplies"), {{"IDNum", kReportPatient}, {"ShowAmount", "1"}}},
        {6, "DEMO", {}, QStringLiteral("List of Processed Requests"), false, QStringLiteral("List_Of_Proccess_Request_New"),
         {{"IDNum", kReportPatient}, {"StationID", ward}}},
        // Every hospital prints the open patient's processed requests.
        {6, "ZORV", {}, QStringLiteral("List of Processed Requests"), false, QStringLiteral("List_Of_Proccess_Request_New"),
         {{"IDNum", kReportPatient}, {"StationID", ward}}},
        {7, "DEMO", {}, QStringLiteral("Patient Discharge Notice Status"), false, QStringLiteral("PatientDischargeNoticeStatus"),
         {{"StationID", ward}}},
        {8, "DEMO", QStringLiteral("P Enter Report Date for Income Report"), QStringLiteral("Income Report (Detailed)"), false,
         QStringLiteral("Nurse_Station_Income_Detailed"), {{"DateFrom", from}, {"StationID", ward}, {"ShowAmount", "1"}}},
        {9, "DEMO", QStringLiteral("P Enter Report Date for Income Report"), QStringLiteral("Income Report (Summary)"), false,
         QStringLiteral("Nurse_Station_Income_Summary"), {{"DateTo", today}, {"StationID", ward}}},
        {10, "DEMO", {}, QStringLiteral("Level Of Care"), false, QStringLiteral("LevelOfCare"), {{"StationID", ward}}},
        // The census of every station takes the server date as last read.
        {13, "DEMO", QStringLiteral("RD MM/dd/yyyy"), QStringLiteral("Census Report (All Station)"), false,
         QStringLiteral("CensusAllPatient_ZUB"), {{"ReportDate", today}, {"StationID", QString()}}},
        {14, "DEMO", QStringLiteral("P Enter Report Date for Room Transfer"), QStringLiteral("Room Transfer (By Date)"), false,
         QStringLiteral("DailySummaryOfRoomTransfer"), {{"DateFrom", from}, {"Mode", QStringLiteral("2")}}},
        // The list of patients by doctor reads the server's date first.
        {15, "DEMO", {}, QStringLiteral("Room Transfer (By Patient)"), false, QStringLiteral("SummaryOfRoomTransfer"),
         {{"IDNum", kReportPatient}, {"PatientName", QStringLiteral("SANTOS, MARIA LOPEZ")}}},
        {16, "DEMO", {}, QStringLiteral("Patient List (Group by doctor)"), true, QStringLiteral("DoctorPxList"),
         {{"ReportDate", today}}},
        {17, "DEMO", QStringLiteral("P Enter Report Date for Monthly Census"), QStringLiteral("Income Report (Detailed)"), false,
         QStringLiteral("Nurse_Station_Income_Detailed"), {{"DateFrom", from}, {"StationID", ward}}},
        {18, "DEMO", QStringLiteral("RD MM/dd/yyyy"), QStringLiteral("24 Hour Census Report"), false,
         QStringLiteral("Nurse24HrCensus"), {{"ReportDate", today}, {"StationID", ward}}},
        {19, "DEMO", QStringLiteral("P Enter Report Date"), QStringLiteral("Summary of Trans In and Out Patient per Station"),
         false, QStringLiteral("SummaryTransInOutGraph"), {{"StationID", ward}, {"DateFrom", from}}},
        {20, "DEMO", QStringLiteral("P Enter Report Date"), QStringLiteral("Summary of Admission and Discharge per Station"),
         false, QStringLiteral("SummaryAdmissionDischargeGraph"), {{"DateTo", today}}},
        {21, "DEMO", QStringLiteral("P Enter Report Date"), QStringLiteral("Ward Daily Census"), false,
         QStringLiteral("WardDailyCensus"), {{"DateFrom", from}}},
        {24, "DEMO", QStringLiteral("RD MM/yyyy"), QStringLiteral("Summary of Expired Patients"), false,
         QStringLiteral("ExpiredPatients"), {{"StationID", ward}, {"DateFrom", today}}},
        {25, "DEMO", QStringLiteral("RD MM/yyyy"), QStringLiteral("Summary of Code Blue Attended"), false,
         QStringLiteral("CodeBlue"), {{"StationID", QString()}, {"DateTo", today}}},
        {26, "DEMO", QStringLiteral("RD MM/yyyy"), QStringLiteral("Summary of HAMA"), false, QStringLiteral("HAMAReport"),
         {{"StationID", ward}, {"Mode", QStringLiteral("1")}}},
        {28, "DEMO", QStringLiteral("P Enter Report Date for Code Blue History"), QStringLiteral("Code Blue History"), true,
         QStringLiteral("NurseCodeBlueReport"), {{"DateFrom", from}, {"LogType", QStringLiteral("2")}}},
        {29, "DEMO", QStringLiteral("P Enter Report Date for Code Blue History"), QStringLiteral("Department Summary Report"), true,
         QStringLiteral("DepartmentalSummaryReport"), {{"StationID", ward}}},
        {30, "DEMO", QStringLiteral("P ENTER Report Date"), QStringLiteral("List of Processed Requests"), false,
         QStringLiteral("List_Of_Proccess_Request"),
         {{"StationHeading", QStringLiteral("STATION ( 4SW )")}, {"PeriodHeading", QStringLiteral("AS OF 12/01/2026 - 12/12/2026")}}},
        {31, "DEMO", QStringLiteral("P ENTER Report Date"), QStringLiteral("List of Laboratory AM Pick-up Requests"), false,
         QStringLiteral("ListAMPickUps"), {{"StationID", ward}, {"DateFrom", from}}},
        {32, "DEMO", QStringLiteral("RD yyyy"), QStringLiteral("Monthly Hospital Statistics"), false,
         QStringLiteral("NurseMonthlyStatistics"), {{"ReportYear", QStringLiteral("2026")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " at " + c.client);
        // The hospital and the server date are globals that last from one case to the next, so
        // both are set anew before each print.
        modStart::ClientName = QLatin1String(c.client);
        // For the list by doctor, the server date as read two days back: it
        // reads it again.
        modStart::ServerDate = c.type == 16 ? QDateTime(QDate(2026, 12, 10), QTime(7, 0))
                                            : QDateTime(QDate(2026, 12, 12), QTime(10, 0));
        // Declared inside the loop so that a case without a date dialog compares against an empty
        // string and not against the previous case's answer.
        QString asked;
        // The demo hospital restricts the census of every station: a
        // supervisor releases it first.
        if (c.type == 13)
            approveAsSupervisor();
        answerDates(c.asked, &asked);
        QString caption, file;
        // Starts as true so that a false can only have come from the viewer callback.
        bool tree = true;
        QVariantMap values;
        // The report is read while the viewer is open because modStart::Report is shared by every
        // print. Capturing by reference is sound here since the callback runs before print
        // returns, within the same pass of the loop.
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
            auto &viewer = static_cast<frmReportViewer &>(form);
            caption = viewer.windowTitle();
            tree = viewer.CRViewer1->displayGroupTree();
            // Drops the folder and the last suffix, so the table names report files without
            // either.
            file = QFileInfo(modStart::Report->definition().filePath).completeBaseName();
            for (const auto &[name, value] : c.values)
                values.insert(QString::fromLatin1(name), modStart::Report->parameterValue(QString::fromLatin1(name)));
        });
        print(c.type);
        // Nothing left pending means each queued dialog really opened. Without this check, a
        // supervisor release that was never asked for would go unnoticed.
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(tree, c.tree);
        for (const auto &[name, value] : c.values)
            EXPECT_EQ(shown(values.value(QString::fromLatin1(name))), value) << name;
    }

    // Types the list does not print, and a type written otherwise, do
    // nothing and say nothing.
    script.clearShown();
    // No answers are queued for these types, and the log of shown dialogs was cleared just before,
    // so one dialog or message from the calls below is enough to fail the final check.
    for (int type : {11, 12, 22, 23, 27})
        print(type);
    // Type 7 prints the discharge notice status in the table above, but the same number written
    // "07" does nothing: the type is matched as text, not by its numeric value.
    tab.mshflexReports->setTextMatrix(1, 1, QStringLiteral("07"));
    tab.mshflexReports->setRow(1);
    tab.mshflexReports_DblClick();
    // An empty type cell is ignored as well. Row 1 is still the current row, so it is not set
    // again.
    tab.mshflexReports->setTextMatrix(1, 1, QString());
    tab.mshflexReports_DblClick();
    EXPECT_TRUE(script.shown().isEmpty());
}

// Each case grants an exact set of rights and expects either the refusal message or the period
// dialog, never both. Holding the other report's right does not help: type 8 with only "21" is
// refused, and so is type 9 with only "18".
TEST_F(StationReportListTest, TheIncomeReportsAndTheMonthlyCensusNeedTheRightToTheirReport)
{
    const QString detailed = QStringLiteral("Sorry, you don't have access right to view Detailed Income Report.");
    const QString summary = QStringLiteral("Sorry, you don't have access right to view Summary Income Report.");
    struct Case
    {
        QStringList granted;
        int type;
        QString refusal; ///< "" when the period dialog follows
    };
    const Case cases[] = {
        {{}, 8, detailed},
        {{QStringLiteral("21")}, 8, detailed},
        {{QStringLiteral("18")}, 8, {}},
        {{QStringLiteral("18")}, 9, summary},
        {{QStringLiteral("21")}, 9, {}},
        // The monthly census prints the detailed income report: it asks
        // that report's right.
        {{QStringLiteral("21")}, 17, detailed},
        {{QStringLiteral("18")}, 17, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // The set of rights carries over between cases, so both are taken out before the case's
        // own are added. Other rights are left alone.
        rights.remove(QStringLiteral("18"));
        rights.remove(QStringLiteral("21"));
        for (const QString &right : c.granted)
            rights << right;
        script.clearShown();
        bool asked = false;
        // Exactly one answer is queued, for the outcome the case expects. If the other outcome
        // came, the queued one would stay pending or asked would be wrong.
        if (c.refusal.isEmpty()) {
            // The period dialog closed without a period prints nothing.
            script.onModal(QStringLiteral("frmReport"), [&](QDialog &form) {
                asked = true;
                static_cast<frmReport &>(form).cmdOption[1]->click();
            });
        } else {
            // The refusal is a message box and needs its own answer for the handler to return.
            script.answer(ui::vbOK);
        }
        print(c.type);
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(asked, c.refusal.isEmpty());
        if (!c.refusal.isEmpty()) {
            // Compares the whole list, so a second message fails as well as a different wording.
            EXPECT_EQ(script.messages(), QStringList{c.refusal});
        }
        // No report: a viewer nobody expected would fail the script.
        for (const ui::ShownDialog &dialog : script.shown())
            EXPECT_NE(dialog.formName, QStringLiteral("frmReportViewer"));
    }
}

// The rows are counted from inside the viewer callback, which shows that staging was finished
// before the report opened. A count after print returns could not tell the order.
TEST_F(StationReportListTest, TheCensusByStationIsStagedForTheChosenDayBeforeItsReportOpens)
{
    // Starts from an empty table so that the rows counted later can only come from this print.
    db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbAdmCensusByStation"));
    QString asked;
    // The prefix alone picks the dialog; the format is not needed here because it is checked
    // separately below.
    answerDates(QStringLiteral("RD "), &asked);
    // A count cannot be negative, so -1 in the failure output means the viewer never opened, while
    // 0 means it opened with nothing staged.
    int stagedWhenShown = -1;
    script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
        // The staged date is the offered day at midnight, without the time of day. The condition
        // also names the ward, so rows of other stations do not count.
        stagedWhenShown = db.count(QStringLiteral("PATIENT_DATA..tbAdmCensusByStation"),
                                   QStringLiteral("StationID = '4SW' AND CensusDate = '2026-12-12 00:00:00'"));
    });
    print(1);
    // The ward's patients of the day were there for the report to read.
    EXPECT_EQ(asked, QStringLiteral("RD MM/dd/yyyy"));
    EXPECT_GT(stagedWhenShown, 0);
}

// Here the supervisor dialog is closed with its second button, and the print must stop there. The
// approving path for type 13 is covered by the table test.
TEST_F(StationReportListTest, TheCensusOfEveryStationWaitsForTheSupervisorWhereTheHospitalRestrictsIt)
{
    // The old row is removed first so that the setting has a single value. LoadHospitalSettings
    // then has to run, because the new row takes effect only once the settings are read again.
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'NurseRestrictCensusAll'"));
    db.insert(QStringLiteral("STATION..tbNurseSetup"),
              QVariantMap{{QStringLiteral("Field"), QStringLiteral("NurseRestrictCensusAll")},
                          {QStringLiteral("value"), QStringLiteral("1")},
                          {QStringLiteral("status"), QStringLiteral("1")}});
    modStart::LoadHospitalSettings();
    script.onModal(QStringLiteral("frmSupervisorAccessCode"),
                   [](QDialog &form) { static_cast<frmSupervisorAccessCode &>(form).cmdOption[1]->click(); });
    print(13);
    EXPECT_EQ(script.pending(), 0);
    // The one dialog counted is the supervisor's own. A date dialog or a viewer would raise the
    // number to 2 or more.
    EXPECT_EQ(script.shown().size(), 1) << "no date dialog, no report";
}

// Reads the printed text itself by writing the open report to PDF and extracting its words, so it
// covers the rows the report selects and not just its parameters.
TEST_F(StationReportListTest, ThePostedMedicinesAndSuppliesListTheOpenPatientsChargesWithAmountsWhereShown)
{
    // Gives type 5 a supply with its own reference number and amount to print, and gives type 4
    // something it must leave out: "GAUZE" may not appear among the medicines.
    db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
              QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("CS0009001")},
                          {QStringLiteral("IDNum"), kReportPatient},
                          {QStringLiteral("RevenueID"), QStringLiteral("CS")},
                          {QStringLiteral("ItemID"), QStringLiteral("CS-GAUZE")},
                          {QStringLiteral("Quantity"), 6},
                          {QStringLiteral("Amount"), 123.45},
                          {QStringLiteral("TransDate"), QStringLiteral("2026-12-11 14:00:00")}});
    struct Case
    {
        int type;
        bool showAmount;
        QStringList printed;
        QStringList notPrinted;
    };
    // The first and last cases print the same medicines and differ only in showAmount. The item
    // name must stay in both, while 5,002.00 may appear only in the first.
    const Case cases[] = {
        {4, true, {QStringLiteral("POSTED MEDICINES"), QStringLiteral("CEFTRIAXONE 1 G VIAL"), QStringLiteral("5,002.00"),
                   QStringLiteral("DRUMMOND, ALASTAIR IAN")},
         {QStringLiteral("GAUZE")}},
        {5, true, {QStringLiteral("POSTED SUPPLIES"), QStringLiteral("CS0009001"), QStringLiteral("123.45")},
         {QStringLiteral("CEFTRIAXONE")}},
        {4, false, {QStringLiteral("CEFTRIAXONE 1 G VIAL")}, {QStringLiteral("5,002.00")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.showAmount ? " with amounts" : " without amounts"));
        // Set before print because the amounts are decided by this global, which reaches the
        // report as its ShowAmount parameter.
        modStart::IsShowAmount = c.showAmount;
        // Stays empty if the viewer does not open. The absence checks alone would then pass, so
        // each case also lists at least one text that must be printed.
        QString text;
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) {
            // The same file name serves every case; the text is taken out at once, before the next
            // case writes there.
            const QString pdf = dir.filePath(QStringLiteral("posted.pdf"));
            report::writePdf(*modStart::Report, pdf);
            text = pdfText(pdf);
        });
        print(c.type);
        for (const QString &expected : c.printed)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        for (const QString &absent : c.notPrinted)
            EXPECT_FALSE(text.contains(absent)) << absent.toStdString() << "\n" << text.toStdString();
    }
}

} // namespace
