// The Reports menu's station reports: the entries built from the station's
// report list, and what each report type asks, checks, stages and prints.

#include "PatientListFixture.h"

#include "patient_list/frmReport.h"
#include "patient_list/frmReportDate.h"
#include "patient_list/frmReportViewer.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/LeaveGuard.h"
#include "startup/frmSupervisorAccessCode.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"
#include "support/ReportFixture.h"
#include "support/SaveFaults.h"
#include "support/ServerClock.h"

#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

namespace {

const QDate periodStart(2026, 12, 1);

class StationReportsMenuTest : protected FixedServerClock, public PatientListTest
{
protected:
    /// The server's today: after the period's start, and never the real day.
    StationReportsMenuTest() : FixedServerClock(QDateTime(QDate(2026, 12, 20), QTime(10, 30))) {}

    void SetUp() override
    {
        PatientListTest::SetUp();
        // The start-up reads the server's clock once; the period dialog
        // offers that date.
        modStart::GetServerDate();
        modStart::CompanyName = QStringLiteral("San Rafael General Hospital");
        addPatient({.idNum = QStringLiteral("T0001"), .lastName = QStringLiteral("ABELLA"), .notice = QStringLiteral("P")});
        addPatient({.idNum = QStringLiteral("T0002"), .lastName = QStringLiteral("BALDOS")});
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{QStringLiteral("RequestNum"), QStringLiteral("LB26120901")},
                              {QStringLiteral("IDNum"), QStringLiteral("T0002")},
                              {QStringLiteral("RevenueID"), QStringLiteral("LB")},
                              {QStringLiteral("Description"), QStringLiteral("SERUM POTASSIUM")},
                              {QStringLiteral("Quantity"), 1},
                              {QStringLiteral("Amount"), 480.0},
                              {QStringLiteral("RequestDate"), QStringLiteral("2026-12-02 06:30:00")},
                              {QStringLiteral("StationID"), QStringLiteral("TST")},
                              {QStringLiteral("RecordStatus"), QStringLiteral("X")},
                              {QStringLiteral("ProcessDate"), QStringLiteral("2026-12-02 09:00:00")}});
    }

    /// Lists every report type in the station's report list, named "TYPE n".
    void listEveryType()
    {
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurse_ReportList"));
        for (int type = 0; type <= 36; ++type)
            db.insert(QStringLiteral("STATION..tbNurse_ReportList"),
                      QVariantMap{{QStringLiteral("ReportType"), type},
                                  {QStringLiteral("ReportName"), QStringLiteral("TYPE %1").arg(type, 2, 10, QLatin1Char('0'))},
                                  {QStringLiteral("RecordStatus"), 1}});
    }

    void grantRights(const QString &rights)
    {
        db.exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = ? WHERE EmployeeID = '10231'"),
                {rights});
    }

    static void choose(frmPatientList &window, int type)
    {
        for (int index = 0; index < window.mnuReports.size(); ++index) {
            if (window.mnuReports[index]->data().toInt() == type) {
                window.mnuReports_Click(index);
                return;
            }
        }
        ADD_FAILURE() << "no entry of type " << type;
    }

    /// Sweeps the staging of the report of `type` (its rows in `table`).
    void sweepStaging(frmPatientList &window, const QString &name, int type, const QString &table);

    /// Answers the date dialog the report asks ("P" the period, "RD" one
    /// date, "" none): the period from the first of December to the
    /// server's today; one date as offered.
    static void answerDates(ui::DialogScript &script, const QString &kind, QString *askedWith)
    {
        if (kind.startsWith(QLatin1String("P"))) {
            script.onModal(QStringLiteral("frmReport"), [askedWith](QDialog &form) {
                auto &dialog = static_cast<frmReport &>(form);
                *askedWith = QStringLiteral("P ") + form.windowTitle();
                dialog.dtpFrom->setDate(periodStart);
                dialog.cmdOption[0]->click();
            });
        } else if (kind.startsWith(QLatin1String("RD"))) {
            script.onModal(QStringLiteral("frmReportDate"), [askedWith](QDialog &form) {
                auto &dialog = static_cast<frmReportDate &>(form);
                *askedWith = QStringLiteral("RD ") + dialog.dtpDate->displayFormat();
                dialog.cmdOption[0]->click();
            });
        }
    }
};

QString today()
{
    return QStringLiteral("12/20/2026");
}

TEST_F(StationReportsMenuTest, EachTypeAsksItsDatesAndShowsItsReportWithItsValues)
{
    grantRights(QStringLiteral("|1|4|18|21"));
    listEveryType();
    setNamedSetting(QStringLiteral("NurseRestrictCensusAll"), QStringLiteral("0"));
    modStart::LoadHospitalSettings();
    frmPatientList &window = openWindow();
    const QString from = QStringLiteral("12/01/2026");
    const QString period = QStringLiteral("P ");
    struct Case
    {
        int type;
        QString asked;   ///< "" none, "P <caption>" the period, "RD <format>" one date
        QString caption; ///< of the viewer
        bool tree;
        QString file;
        /// Values by parameter name; "today" and "from" stand for the dates.
        std::vector<std::pair<const char *, QString>> values;
    };
    const QString todayText = QStringLiteral("today");
    const std::vector<Case> cases{
        {0, {}, QStringLiteral("Diet List"), false, QStringLiteral("Diet_List"),
         {{"StationID", QStringLiteral("TST")}, {"ReportTitle", QStringLiteral("TEST WARD - Diet List")}}},
        {1, QStringLiteral("RD MM/dd/yyyy"), QStringLiteral("Census Report by Station"), false, QStringLiteral("CensusByStation_ZUB"),
         {{"ReportDate", todayText}}},
        {2, {}, QStringLiteral("Discharged List"), false, QStringLiteral("NurseDischargeReport"),
         {{"StationName", QStringLiteral("TEST WARD")}}},
        {3, period + QStringLiteral("ENTER Report Date"), QStringLiteral("List of Request and Orders"), true,
         QStringLiteral("List_Of_Proccess_Request_AllPatient"),
         {{"DateFrom", from}, {"DateTo", todayText}, {"StationID", QStringLiteral("TST")}}},
        {6, {}, QStringLiteral("List of Processed Requests"), false, QStringLiteral("List_Of_Proccess_Request_New"),
         {{"IDNum", QStringLiteral("T0001")}, {"StationID", QStringLiteral("TST")}}},
        {7, {}, QStringLiteral("Patient Discharge Notice Status"), false, QStringLiteral("PatientDischargeNoticeStatus"),
         {{"StationID", QStringLiteral("TST")}}},
        {8, period + QStringLiteral("Enter Report Date for Income Report"), QStringLiteral("Income Report (Detailed)"), false,
         QStringLiteral("Nurse_Station_Income_Detailed"), {{"DateFrom", from}, {"StationID", QStringLiteral("TST")}}},
        {9, period + QStringLiteral("Enter Report Date for Income Report"), QStringLiteral("Income Report (Summary)"), false,
         QStringLiteral("Nurse_Station_Income_Summary"), {{"DateFrom", from}}},
        {10, {}, QStringLiteral("Level Of Care"), false, QStringLiteral("LevelOfCare"), {{"StationID", QStringLiteral("TST")}}},
        {13, QStringLiteral("RD MM/dd/yyyy"), QStringLiteral("Census Report (All Station)"), false,
         QStringLiteral("CensusAllPatient_ZUB"), {{"ReportDate", todayText}, {"StationID", QString()}}},
        {14, period + QStringLiteral("Enter Report Date for Room Transfer"), QStringLiteral("Room Transfer (By Date)"), false,
         QStringLiteral("DailySummaryOfRoomTransfer"), {{"DateFrom", from}, {"Mode", QStringLiteral("2")}}},
        {15, {}, QStringLiteral("Room Transfer (By Patient)"), false, QStringLiteral("SummaryOfRoomTransfer"),
         {{"IDNum", QStringLiteral("T0001")}, {"PatientName", QStringLiteral("ABELLA, ANN LEE")}}},
        {16, {}, QStringLiteral("Patient List (Group by doctor)"), true, QStringLiteral("DoctorPxList"),
         {{"ReportDate", todayText}}},
        {17, period + QStringLiteral("Enter Report Date for Monthly Census"), QStringLiteral("Income Report (Detailed)"), false,
         QStringLiteral("Nurse_Station_Income_Detailed"), {{"DateFrom", from}}},
        {18, QStringLiteral("RD MM/dd/yyyy"), QStringLiteral("24 Hour Census Report"), false, QStringLiteral("Nurse24HrCensus"),
         {{"ReportDate", todayText}, {"StationID", QStringLiteral("TST")}}},
        {19, period + QStringLiteral("Enter Report Date"), QStringLiteral("Summary of Trans In and Out Patient per Station"),
         false, QStringLiteral("SummaryTransInOutGraph"), {{"StationID", QStringLiteral("TST")}, {"DateFrom", from}}},
        {20, period + QStringLiteral("Enter Report Date"), QStringLiteral("Summary of Admission and Discharge per Station"),
         false, QStringLiteral("SummaryAdmissionDischargeGraph"), {{"DateTo", todayText}}},
        {21, period + QStringLiteral("Enter Report Date"), QStringLiteral("Ward Daily Census"), false,
         QStringLiteral("WardDailyCensus"), {{"DateFrom", from}}},
        {24, QStringLiteral("RD MM/yyyy"), QStringLiteral("Summary of Expired Patients"), false, QStringLiteral("ExpiredPatients"),
         {{"DateFrom", todayText}, {"DateTo", todayText}}},
        {25, QStringLiteral("RD MM/yyyy"), QStringLiteral("Summary of Code Blue Attended"), false, QStringLiteral("CodeBlue"),
         {{"StationID", QString()}, {"DateFrom", todayText}}},
        {26, QStringLiteral("RD MM/yyyy"), QStringLiteral("Summary of HAMA"), false, QStringLiteral("HAMAReport"),
         {{"StationID", QStringLiteral("TST")}, {"Mode", QStringLiteral("1")}}},
        {28, period + QStringLiteral("Enter Report Date for Code Blue History"), QStringLiteral("Code Blue History"), true,
         QStringLiteral("NurseCodeBlueReport"), {{"LogType", QStringLiteral("2")}}},
        {29, period + QStringLiteral("Enter Report Date for Code Blue History"), QStringLiteral("Department Summary Report"), true,
         QStringLiteral("DepartmentalSummaryReport"), {{"StationID", QStringLiteral("TST")}}},
        {30, period + QStringLiteral("ENTER Report Date"), QStringLiteral("List of Processed Requests"), false,
         QStringLiteral("List_Of_Proccess_Request"),
         {{"StationHeading", QStringLiteral("STATION ( TST )")}, {"PeriodHeading", QStringLiteral("AS OF 12/01/2026 - today")}}},
        {31, period + QStringLiteral("ENTER Report Date"), QStringLiteral("List of Laboratory AM Pick-up Requests"), false,
         QStringLiteral("ListAMPickUps"), {{"PreparedBy", QStringLiteral("HARPER, ELLEN GRACE")}}},
        {32, QStringLiteral("RD yyyy"), QStringLiteral("Monthly Hospital Statistics"), false,
         QStringLiteral("NurseMonthlyStatistics"), {{"ReportYear", QStringLiteral("year")}, {"StationName", QStringLiteral("TEST WARD")}}},
        {34, QStringLiteral("RD MM/dd/yyyy"), QStringLiteral("HOSPITAL DAILY CENSUS REPORT"), false,
         QStringLiteral("DailyAdmissionAndDischargeStation"), {{"ReportDate", todayText}}},
        {35, period + QStringLiteral("ENTER Report Date"), QStringLiteral("Census Report by Admission"), false,
         QStringLiteral("CensusReportbyAdmission"), {{"CensusType", QStringLiteral("A")}}},
        {36, period + QStringLiteral("ENTER Report Date"), QStringLiteral("Census Report by Discharge"), false,
         QStringLiteral("CensusReportbyDischarge"), {{"CensusType", QStringLiteral("D")}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        ui::DialogScript script;
        QString asked;
        answerDates(script, c.asked, &asked);
        QString caption;
        bool tree = false;
        QString file;
        QVariantMap values;
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
            auto &viewer = static_cast<frmReportViewer &>(form);
            caption = viewer.windowTitle();
            tree = viewer.CRViewer1->displayGroupTree();
            file = QFileInfo(modStart::Report->definition().filePath).completeBaseName();
            for (const auto &[name, value] : c.values)
                values.insert(QString::fromLatin1(name), modStart::Report->parameterValue(QString::fromLatin1(name)));
        });
        choose(window, c.type);
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(caption, c.caption);
        EXPECT_EQ(tree, c.tree);
        EXPECT_EQ(file, c.file);
        for (const auto &[name, value] : c.values) {
            QString expected = value;
            if (expected == todayText)
                expected = today();
            expected.replace(todayText, today());
            if (expected == QLatin1String("year"))
                expected = modStart::ServerDate.date().toString(QStringLiteral("yyyy"));
            const QVariant actual = values.value(QString::fromLatin1(name));
            const QString shown = actual.typeId() == QMetaType::QDate || actual.typeId() == QMetaType::QDateTime
                                      ? actual.toDate().toString(QStringLiteral("MM/dd/yyyy"))
                                      : actual.toString();
            EXPECT_EQ(shown, expected) << name;
        }
    }
    // Types the menu does not print do nothing.
    for (int type : {4, 5, 11, 12, 22, 23, 27}) {
        ui::DialogScript script;
        choose(window, type);
        EXPECT_TRUE(script.shown().isEmpty()) << type;
    }
}

// A report that stages its rows for the printout does so as a save of its
// own, each fault at each statement: the nurse's print is done once the
// printout is shown, until then she asks for it again, and the rows are
// staged once. Each step starts from none staged (a report asked for again
// stages its rows anew); the date a report asks is taken as offered.
void StationReportsMenuTest::sweepStaging(frmPatientList &window, const QString &name, int type, const QString &table)
{
    bool printoutShown = false;
    testsupport::SaveSweepKind kind;
    kind.name = name;
    kind.inWindow = [&, this](const std::function<void()> &step) {
        db.exec(QStringLiteral("DELETE FROM %1").arg(table));
        step();
    };
    kind.form = [&](QDialog &form) {
        if (auto *date = qobject_cast<frmReportDate *>(&form)) {
            date->cmdOption[0]->click();
            return;
        }
        printoutShown = printoutShown || form.objectName() == QLatin1String("frmReportViewer");
        const ui::LeaveGuard::Unasked unasked;
        form.close();
    };
    kind.fill = [] {};
    // The nurse picks the entry from the menu.
    kind.clickSave = [&] {
        printoutShown = false;
        for (QAction *entry : window.mnuReports)
            if (entry->data().toInt() == type)
                entry->trigger();
    };
    kind.written = [&, this] { return db.count(table); };
    kind.typingKept = [&] { return !printoutShown; };
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

TEST_F(StationReportsMenuTest, EachFaultAtEachStatementOfTheDischargedListsStagingIsToldAsItEndedAndStagedOnce)
{
    listEveryType();
    modStart::InstallErrorReporter();
    sweepStaging(openWindow(), QStringLiteral("Discharged list staged for its report"), 2,
                 QStringLiteral("STATION..tbNurseDischargeList"));
}

// The census of the station on the date she picks, staged by the admitting
// office's procedure.
TEST_F(StationReportsMenuTest, EachFaultAtEachStatementOfTheCensusStagingIsToldAsItEndedAndStagedOnce)
{
    listEveryType();
    modStart::InstallErrorReporter();
    sweepStaging(openWindow(), QStringLiteral("Census by station staged for its report"), 1,
                 QStringLiteral("PATIENT_DATA..tbAdmCensusByStation"));
}

// The rooms the chosen patient went through, staged for the room transfers'
// report.
TEST_F(StationReportsMenuTest, EachFaultAtEachStatementOfTheRoomTransfersStagingIsToldAsItEndedAndStagedOnce)
{
    listEveryType();
    modStart::InstallErrorReporter();
    sweepStaging(openWindow(), QStringLiteral("Room transfers by patient staged for its report"), 15,
                 QStringLiteral("PATIENT_DATA..tbAdmRoomTransferSummary"));
}

TEST_F(StationReportsMenuTest, TheIncomeReportsAndTheMonthlyCensusNeedTheirRights)
{
    listEveryType();
    frmPatientList &window = openWindow();
    const QString detailed = QStringLiteral("Sorry, you don't have access right to view Detailed Income Report.");
    const QString summary = QStringLiteral("Sorry, you don't have access right to view Summary Income Report.");
    struct Case
    {
        QString rights;
        int type;
        QString message; ///< "" when the period dialog follows
    } cases[] = {
        {QStringLiteral("|1|4"), 8, detailed},
        {QStringLiteral("|1|4|21"), 8, detailed},
        {QStringLiteral("|1|4|18"), 8, {}},
        {QStringLiteral("|1|4|18"), 9, summary},
        {QStringLiteral("|1|4|21"), 9, {}},
        // The monthly census opens the detailed income report: it asks the
        // same right.
        {QStringLiteral("|1|4|21"), 17, detailed},
        {QStringLiteral("|1|4|18"), 17, {}},
    };
    for (const Case &c : cases) {
        grantRights(c.rights);
        ui::DialogScript script;
        bool asked = false;
        if (c.message.isEmpty())
            script.onModal(QStringLiteral("frmReport"), [&](QDialog &) { asked = true; }); // closed: no report
        else
            script.answer(ui::vbOK);
        choose(window, c.type);
        EXPECT_EQ(asked, c.message.isEmpty()) << c.type << " " << c.rights.toStdString();
        EXPECT_EQ(script.messages(), c.message.isEmpty() ? QStringList{} : QStringList{c.message})
            << c.type << " " << c.rights.toStdString();
        EXPECT_EQ(script.pending(), 0);
    }
}

TEST_F(StationReportsMenuTest, NothingPrintsWithoutAPatientADateOrTheSupervisor)
{
    listEveryType();
    setNamedSetting(QStringLiteral("NurseRestrictCensusAll"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    frmPatientList &window = openWindow();

    // A closed date dialog stages nothing and opens nothing.
    {
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmReportDate"));
        choose(window, 1);
        EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbAdmCensusByStation")), 0);
        EXPECT_EQ(script.shown().size(), 1);
    }
    // The census of every station waits for the supervisor.
    {
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmSupervisorAccessCode"),
                       [](QDialog &form) { static_cast<frmSupervisorAccessCode &>(form).cmdOption[1]->click(); });
        choose(window, 13);
        EXPECT_EQ(script.shown().size(), 1) << "no date dialog, no report";
    }
    // The per-patient reports need a patient row.
    db.exec(QStringLiteral("DELETE FROM PATIENT_DATA..tbPatient WHERE RoomID = 'T01'"));
    window.LoadPatientList();
    for (const auto &[type, message] : {std::pair{6, "Please select patient."}, {15, "Please select patient from the list."}}) {
        ui::DialogScript script;
        script.answer(ui::vbOK);
        choose(window, type);
        EXPECT_EQ(script.messages(), QStringList{QString::fromLatin1(message)});
    }
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbAdmRoomTransferSummary")), 0);
}

TEST_F(StationReportsMenuTest, TheMenuListsTheReportsOnceWithTheIncomeEntriesByTheirSetting)
{
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurse_ReportList"));
    for (const auto &[type, name, status] : {std::tuple{4, "HIDDEN FOUR", 1}, {5, "HIDDEN FIVE", 1}, {8, "INCOME DETAILED", 1},
                                             {9, "INCOME SUMMARY", 1}, {0, "DIET LIST", 1}, {7, "NOT LISTED", 0}})
        db.insert(QStringLiteral("STATION..tbNurse_ReportList"),
                  QVariantMap{{QStringLiteral("ReportType"), type},
                              {QStringLiteral("ReportName"), QString::fromLatin1(name)},
                              {QStringLiteral("RecordStatus"), status}});
    const auto entries = [](const frmPatientList &window) {
        QStringList shown;
        for (QAction *entry : window.mnuReports)
            shown << entry->text() + (entry->isVisible() ? QString() : QStringLiteral(" (hidden)"));
        return shown;
    };
    frmPatientList &window = openWindow();
    EXPECT_EQ(entries(window), (QStringList{QStringLiteral("DIET LIST"), QStringLiteral("HIDDEN FIVE (hidden)"),
                                            QStringLiteral("HIDDEN FOUR (hidden)"), QStringLiteral("INCOME DETAILED"),
                                            QStringLiteral("INCOME SUMMARY")}));
    EXPECT_EQ(window.mnuMainReports->actions().first(), window.mnuReports.first()) << "before the fixed items";
    EXPECT_TRUE(window.mnuMainReports->menuAction()->isVisible());

    setNamedSetting(QStringLiteral("ShowNewFormatIncomeReport"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    window.Reloadform();
    EXPECT_EQ(entries(window), (QStringList{QStringLiteral("DIET LIST"), QStringLiteral("HIDDEN FIVE (hidden)"),
                                            QStringLiteral("HIDDEN FOUR (hidden)"), QStringLiteral("INCOME DETAILED (hidden)"),
                                            QStringLiteral("INCOME SUMMARY (hidden)")}))
        << "built again, not twice";

    db.exec(QStringLiteral("DELETE FROM STATION..tbNurse_ReportList"));
    window.Reloadform();
    EXPECT_TRUE(window.mnuReports.isEmpty());
    EXPECT_FALSE(window.mnuMainReports->menuAction()->isVisible()) << "no station report: no Reports menu";
}

TEST_F(StationReportsMenuTest, StagedAndPeriodReportsPrintTheWardsRows)
{
    grantRights(QStringLiteral("|1|4|18|21"));
    listEveryType();
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbHospitalInfo SET IsShowAmount = 1"));
    modStart::LoadHospitalSettings();
    frmPatientList &window = openWindow();
    struct Case
    {
        int type;
        QString dialog;
        QStringList shown;
    } cases[] = {
        {1, QStringLiteral("RD"), {QStringLiteral("CENSUS REPORT BY STATION"), QStringLiteral("ABELLA, ANN LEE"), QStringLiteral("BALDOS, ANN LEE"),
             QStringLiteral("ADMITTED"), QStringLiteral("ASHCROFT, MIRIAM")}},
        {2, {}, {QStringLiteral("DISCHARGED LIST"), QStringLiteral("TEST WARD"), QStringLiteral("FOR DISCHARGE"),
             QStringLiteral("ABELLA, ANN LEE")}},
        {8, QStringLiteral("P"), {QStringLiteral("LABORATORY"), QStringLiteral("SERUM POTASSIUM"), QStringLiteral("480.00"),
             QStringLiteral("BALDOS, ANN LEE")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const QString pdf = dir.filePath(QStringLiteral("type%1.pdf").arg(c.type));
        ui::DialogScript script;
        QString asked;
        answerDates(script, c.dialog, &asked);
        script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &) { report::writePdf(*modStart::Report, pdf); });
        choose(window, c.type);
        const QString text = pdfText(pdf);
        for (const QString &expected : c.shown)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    }
    EXPECT_EQ(db.count(QStringLiteral("PATIENT_DATA..tbAdmCensusByStation"), QStringLiteral("StationID = 'TST'")), 2);
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseDischargeList"), QStringLiteral("StationID = 'TST'")), 1);
}

} // namespace

namespace {

TEST_F(StationReportsMenuTest, WhereTheHospitalOffersItTheIncomeReportGoesToASpreadsheetOrTheViewer)
{
    grantRights(QStringLiteral("|1|4|18|21"));
    listEveryType();
    setHospitalInfo(QStringLiteral("Clientname"), QStringLiteral("BDN"));
    modStart::LoadHospitalSettings();
    frmPatientList &window = openWindow();
    ASSERT_TRUE(modStart::OfferExcelExport);
    const QString workbook = dir.filePath(QStringLiteral("income.xlsx"));
    {
        ui::DialogScript script;
        QString asked;
        answerDates(script, QStringLiteral("P"), &asked);
        script.answer(ui::vbYes).answerFile(workbook).answer(ui::vbOK);
        choose(window, 8);
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(script.messages().last(),
                  QStringLiteral("Successfully exported report: Nurse Station Income Detailed - 12/01/2026 - 12/20/2026"));
        EXPECT_TRUE(QFileInfo(workbook).size() > 0);
    }
    {
        ui::DialogScript script;
        QString asked;
        answerDates(script, QStringLiteral("P"), &asked);
        script.answer(ui::vbNo);
        script.onModal(QStringLiteral("frmReportViewer"));
        choose(window, 9);
        EXPECT_EQ(script.pending(), 0) << "answered no: the viewer";
    }
    // The monthly census never offers the spreadsheet.
    {
        ui::DialogScript script;
        QString asked;
        answerDates(script, QStringLiteral("P"), &asked);
        script.onModal(QStringLiteral("frmReportViewer"));
        choose(window, 17);
        EXPECT_EQ(script.pending(), 0);
    }
}

} // namespace
