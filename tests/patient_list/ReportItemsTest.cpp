#include "patient_list/PatientListFixture.h"

#include "components/clsListDrugs.h"
#include "components/frmCodeSearch.h"
#include "patient_list/frmLocation.h"
#include "patient_list/frmReport.h"
#include "patient_list/frmReportDate.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDefinition.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartGlobals.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "support/SaveFaults.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

namespace {

/// What the report viewer showed: its caption and the values of the
/// report's parameters, in order.
struct Viewed
{
    QString caption;
    QStringList values;
};

} // namespace

class ReportItemsTest : public PatientListTest
{
protected:
    void grantRights(const QString &rights)
    {
        db.exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = ? WHERE EmployeeID = '10231'"),
                {rights});
    }

    /// The period dialog answered with 12/01/2026 - 12/12/2026 (View), or
    /// closed.
    void answerPeriod(bool view, QString *caption = nullptr)
    {
        script.onModal(QStringLiteral("frmReport"), [view, caption](QDialog &form) {
            auto &dialog = static_cast<frmReport &>(form);
            if (caption)
                *caption = dialog.windowTitle();
            dialog.dtpFrom->setDate(QDate(2026, 12, 1));
            dialog.dtpTo->setDate(QDate(2026, 12, 12));
            dialog.cmdOption[view ? 0 : 1]->click();
        });
    }

    void expectViewer(Viewed &viewed)
    {
        script.onModal(QStringLiteral("frmReportViewer"), [&viewed](QDialog &form) {
            viewed.caption = form.windowTitle();
            const report::ReportDefinition &definition = modStart::Report->definition();
            for (const auto &parameter : definition.parameters)
                viewed.values << report::formatValue(modStart::Report->parameterValue(parameter.name), QString());
        });
    }
};

TEST_F(ReportItemsTest, EachItemOpensItsReportWithItsValuesInOrder)
{
    grantRights(QStringLiteral("|1|18|21|"));
    modStart::IsShowAmount = true;
    modStart::CompanyName = QStringLiteral("DEMO GENERAL HOSPITAL");
    modStart::CompanyAddress = QStringLiteral("1 RIZAL AVENUE");
    const QString from = QStringLiteral("12/01/2026");
    const QString to = QStringLiteral("12/12/2026");
    struct Case
    {
        QAction *frmPatientList::*item;
        bool period;
        QString caption;
        QStringList values;
    } cases[] = {
        {&frmPatientList::mnuGAXDetailedNew, true, QStringLiteral("Income Report (Detailed)"), {from, to, "TST"}},
        {&frmPatientList::mnuGAXDetailedOld, true, QStringLiteral("Income Report (Detailed)"), {from, to, "TST", "1"}},
        {&frmPatientList::mnuGAXSummaryNew, true, QStringLiteral("Income Report (Summary)"), {from, to, "TST"}},
        {&frmPatientList::mnuGAXSummaryOld, true, QStringLiteral("Income Report (Summary)"), {from, to, "TST", "1"}},
        {&frmPatientList::mnuActiveDoctors, false, QStringLiteral("List of Active Doctors"), {"A"}},
        {&frmPatientList::mnuInactive, false, QStringLiteral("List of Inactive Doctors"), {"I"}},
        {&frmPatientList::mnuProcedureSupplies, false, QStringLiteral("List of Clinical Procedures and Supplies/Drugs"),
         {"DEMO GENERAL HOSPITAL", "1 RIZAL AVENUE"}},
        {&frmPatientList::mnuPrecautionAll, true, QStringLiteral("Precaution Report (All Stations)"), {from, to, "", ""}},
        {&frmPatientList::mnuPrecautionCurrent, true, QStringLiteral("Precaution Report (Current Station)"),
         {from, to, "TST", "TEST WARD"}},
        {&frmPatientList::mnuInventoryStockMonitoring, false, QStringLiteral("Inventory Stock Monitoring Report"), {"TST"}},
        {&frmPatientList::mnuCodeBlueLogs, true, QStringLiteral("Code Blue Log Report"), {from, to, "", "", "2"}},
    };
    frmPatientList &window = openWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        script.clearShown();
        if (c.period)
            answerPeriod(true);
        Viewed viewed;
        expectViewer(viewed);
        (window.*c.item)->trigger();
        EXPECT_EQ(script.pending(), 0);
        EXPECT_EQ(viewed.caption, c.caption);
        EXPECT_EQ(viewed.values.mid(0, c.values.size()), c.values);
        EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'\n').toStdString();
    }
}

TEST_F(ReportItemsTest, IncomeItemsNeedTheirRightsAndAPeriod)
{
    struct Case
    {
        QAction *frmPatientList::*item;
        QString rights;
        QString refusal; ///< empty: the period is asked
    } cases[] = {
        {&frmPatientList::mnuGAXSummaryNew, QStringLiteral("|1|18|"),
         QStringLiteral("Sorry, you don't have access right to view Summary Income Report.")},
        {&frmPatientList::mnuGAXDetailedOld, QStringLiteral("|1|21|"),
         QStringLiteral("Sorry, you don't have access right to view Detailed Income Report.")},
        {&frmPatientList::mnuGAXSummaryOld, QStringLiteral("|21|"), {}},
    };
    frmPatientList &window = openWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rights.toStdString());
        grantRights(c.rights);
        script.clearShown();
        QString caption;
        if (c.refusal.isEmpty())
            answerPeriod(false, &caption);
        else
            script.answer(ui::vbOK);
        (window.*c.item)->trigger();
        EXPECT_EQ(script.pending(), 0);
        if (c.refusal.isEmpty()) {
            // The period dialog closed: no report.
            EXPECT_EQ(caption, QStringLiteral("Enter Report Date for Income Report"));
            EXPECT_EQ(script.shown().size(), 1);
        } else {
            EXPECT_EQ(script.messages(), QStringList{c.refusal});
        }
    }
}

TEST_F(ReportItemsTest, OldFormatIncomeOffersTheSpreadsheetAndAFailedOpeningGoesNoFurther)
{
    grantRights(QStringLiteral("|18|21|"));
    modStart::OfferExcelExport = true;
    frmPatientList &window = openWindow();

    // The nurse chooses to view: the export question, then the viewer.
    answerPeriod(true);
    script.answer(ui::vbNo);
    Viewed viewed;
    expectViewer(viewed);
    window.mnuGAXSummaryOld->trigger();
    EXPECT_EQ(viewed.caption, QStringLiteral("Income Report (Summary)"));
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral(
                  "Do you want to export the file into excel format? Click YES to export, NO to view report.")});

    // A report that cannot open (its definition is not there) is reported,
    // and neither the export question nor the viewer follows.
    report::useDefinitionFoldersForTests({dir.filePath(QStringLiteral("no-reports"))});
    for (QAction *item : {window.mnuGAXSummaryOld, window.mnuGAXDetailedOld}) {
        script.clearShown();
        script.onModal(QStringLiteral("frmReport"),
                       [](QDialog &form) { static_cast<frmReport &>(form).cmdOption[0]->click(); });
        script.answer(ui::vbOK);
        item->trigger();
        EXPECT_EQ(script.pending(), 0);
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_TRUE(script.messages()[0].endsWith(QStringLiteral("Please notify your IT department.")));
        EXPECT_EQ(script.shown().size(), 2) << "the period dialog and the error, nothing else";
    }
    report::useDefinitionFoldersForTests({});
}

TEST_F(ReportItemsTest, OccupancyStagesTheChosenMonthForTheReport)
{
    addPatient({.idNum = QStringLiteral("T001"), .lastName = QStringLiteral("REYES")});
    frmPatientList &window = openWindow();

    // Cancelled: nothing is staged, no report.
    script.onModal(QStringLiteral("frmReportDate"),
                   [](QDialog &form) { static_cast<frmReportDate &>(form).cmdOption[1]->click(); });
    window.mnuOccupancyReport->trigger();
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseRoomOccupancy")), 0);

    script.onModal(QStringLiteral("frmReportDate"), [](QDialog &form) {
        auto &dialog = static_cast<frmReportDate &>(form);
        dialog.dtpDate->setDate(QDate(2026, 12, 5));
        dialog.cmdOption[0]->click();
    });
    Viewed viewed;
    expectViewer(viewed);
    window.mnuOccupancyReport->trigger();
    EXPECT_EQ(viewed.caption, QStringLiteral("ROOM OCCUPANCY REPORT"));
    EXPECT_EQ(viewed.values, (QStringList{QStringLiteral("TST"), QStringLiteral("2026-12")}));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseRoomOccupancy"),
                       QStringLiteral("RoomID = 'T01' AND OccupancyMonth = '2026-12' AND Patients = 1")),
              1);
    EXPECT_EQ(script.pending(), 0);

    // A month that cannot be staged is reported through the program's error
    // boundary, and no report follows.
    modStart::InstallErrorReporter();
    db.connection().runNative(QStringLiteral("DROP TABLE \"STATION.tbNurseRoomOccupancy\""));
    script.clearShown();
    script.onModal(QStringLiteral("frmReportDate"),
                   [](QDialog &form) { static_cast<frmReportDate &>(form).cmdOption[0]->click(); });
    script.answer(ui::vbOK);
    window.mnuOccupancyReport->trigger();
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].endsWith(QStringLiteral("Please notify your IT department.")));
    EXPECT_EQ(script.shown().size(), 2) << "the date dialog and the error, nothing else";
}

TEST_F(ReportItemsTest, ReportItemsShowByTheirSettings)
{
    setNamedSetting(QStringLiteral("ShowNewFormatIncomeReport"), QStringLiteral("1"));
    modStart::LoadHospitalSettings();
    frmPatientList &window = openWindow();
    EXPECT_TRUE(window.mnuGAXIncomeDetailed->isVisible());
    EXPECT_TRUE(window.mnuGAXIncomeSummary->isVisible());
    EXPECT_TRUE(window.mnuOccupancyReport->isVisible());
    EXPECT_FALSE(window.mnuCodeBlueLogs->isVisible());
    setNamedSetting(QStringLiteral("ShowNewFormatIncomeReport"), QStringLiteral("0"));
    modStart::LoadHospitalSettings();
    window.Reloadform();
    EXPECT_FALSE(window.mnuGAXIncomeDetailed->isVisible());
    EXPECT_FALSE(window.mnuGAXIncomeSummary->isVisible());
}

TEST_F(ReportItemsTest, InventoryMonitoringStagesTheChosenLocationEvenWithoutAPeriod)
{
    // The test ward's medicine cart, which received 24 bags on 12/02/2026.
    db.insert(QStringLiteral("BUILD_FILE..tbCoRevenueCode"),
              QVariantMap{{QStringLiteral("RevenueID"), QStringLiteral("EMTST")},
                          {QStringLiteral("LocationID"), QStringLiteral("L06")},
                          {QStringLiteral("StationID"), QStringLiteral("TST")},
                          {QStringLiteral("RecordStatus"), QStringLiteral("A")},
                          {QStringLiteral("NurseActive"), QStringLiteral("Y")}});
    frmPatientList &window = openWindow();
    const auto chooseLocation = [](bool select) {
        return [select](QDialog &form) {
            auto &picker = static_cast<frmLocation &>(form);
            picker.cboLocation->setCurrentIndex(0);
            picker.cmdCommand[select ? 1 : 0]->click();
        };
    };

    // No location: nothing staged, no period asked.
    script.onModal(QStringLiteral("frmLocation"), chooseLocation(false));
    window.mnuInventoryMonitoring->trigger();
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseInventoryMonitoring")), 0);
    EXPECT_EQ(script.shown().size(), 1);

    script.onModal(QStringLiteral("frmLocation"), chooseLocation(true));
    answerPeriod(false);
    Viewed viewed;
    expectViewer(viewed);
    window.mnuInventoryMonitoring->trigger();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(viewed.caption, QStringLiteral("Inventory Monitoring"));
    EXPECT_EQ(viewed.values,
              (QStringList{QStringLiteral("NURSING SERVICES SUPPLY ROOM"), QStringLiteral("-"), QStringLiteral("L06")}));
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseInventoryMonitoring"),
                       QStringLiteral("LocationID = 'L06' AND Beginning = 0 AND Received = 24 AND Issued = 0 AND Ending = 24")),
              1);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'\n').toStdString();
}

TEST_F(ReportItemsTest, DrugConsumptionAsksForALocationAndAnItemThenShowsTheItemsUse)
{
    db.insert(QStringLiteral("BUILD_FILE..tbCoRevenueCode"),
              QVariantMap{{QStringLiteral("RevenueID"), QStringLiteral("EMTST")},
                          {QStringLiteral("LocationID"), QStringLiteral("L06")},
                          {QStringLiteral("StationID"), QStringLiteral("TST")},
                          {QStringLiteral("RecordStatus"), QStringLiteral("A")},
                          {QStringLiteral("NurseActive"), QStringLiteral("Y")}});
    db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
              QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("CS0000900")},
                          {QStringLiteral("ItemID"), QStringLiteral("PH-PDS2L")},
                          {QStringLiteral("LocationID"), QStringLiteral("L06")},
                          {QStringLiteral("IDNum"), QStringLiteral("T001")},
                          {QStringLiteral("Quantity"), -2},
                          {QStringLiteral("TransDate"), QStringLiteral("2026-12-05 10:00:00")}});
    auto drugs = std::make_shared<clsListDrugs>();
    drugs->InitConnection(db.connection());
    modStart::DrugList = drugs;
    frmPatientList &window = openWindow();
    const auto chooseLocation = [](QDialog &form) {
        auto &picker = static_cast<frmLocation &>(form);
        picker.cboLocation->setCurrentIndex(0);
        picker.cmdCommand[1]->click();
    };
    const auto pickItem = [](bool pick) {
        return [pick](QDialog &form) {
            auto &list = static_cast<frmCodeSearch &>(form);
            if (pick)
                QTest::keyClick(list.txtSearch, Qt::Key_Return);
            else
                list.cmdCancel->click();
        };
    };

    // No item chosen: nothing further.
    script.onModal(QStringLiteral("frmLocation"), chooseLocation);
    script.onModal(QStringLiteral("frmCodeSearch"), pickItem(false));
    window.mnuDrugConsumption->trigger();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(script.shown().size(), 2);

    // The period closed: the report follows with an open period.
    script.clearShown();
    script.onModal(QStringLiteral("frmLocation"), chooseLocation);
    script.onModal(QStringLiteral("frmCodeSearch"), pickItem(true));
    answerPeriod(false);
    Viewed viewed;
    script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
        viewed.caption = form.windowTitle();
        for (const auto &parameter : modStart::Report->definition().parameters)
            viewed.values << report::formatValue(modStart::Report->parameterValue(parameter.name), QString());
    });
    window.mnuDrugConsumption->trigger();
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(viewed.caption, QStringLiteral("Drug Consumption Report"));
    EXPECT_EQ(viewed.values.mid(2), (QStringList{QStringLiteral("PH-PDS2L"), QString(), QString(), QStringLiteral("L06"),
                                                 QStringLiteral("TST")}));
    EXPECT_TRUE(script.messages().isEmpty()) << script.messages().join(u'\n').toStdString();
    modStart::DrugList.reset();
}

/// The items that stage their report's rows before it opens, each fault at
/// each statement: the nurse's print is done once the printout is shown,
/// until then she asks for it again, and the rows are staged once for it.
class ReportStagingFaultsTest : public ReportItemsTest
{
protected:
    testsupport::SaveSweepKind stagingKind(const char *name, QAction *frmPatientList::*item, const QString &staging)
    {
        addPatient({.idNum = QStringLiteral("T001"), .lastName = QStringLiteral("REYES")});
        db.insert(QStringLiteral("BUILD_FILE..tbCoRevenueCode"),
                  QVariantMap{{QStringLiteral("RevenueID"), QStringLiteral("EMTST")},
                              {QStringLiteral("LocationID"), QStringLiteral("L06")},
                              {QStringLiteral("StationID"), QStringLiteral("TST")},
                              {QStringLiteral("RecordStatus"), QStringLiteral("A")},
                              {QStringLiteral("NurseActive"), QStringLiteral("Y")}});
        modStart::InstallErrorReporter();
        frmPatientList &window = openWindow();
        testsupport::SaveSweepKind kind;
        kind.name = QLatin1String(name);
        // A report asked for again stages its rows anew: each step starts
        // from none staged.
        kind.inWindow = [this, staging](const std::function<void()> &step) {
            db.exec(QStringLiteral("DELETE FROM ") + staging);
            step();
        };
        kind.form = [this](QDialog &form) {
            if (auto *month = qobject_cast<frmReportDate *>(&form)) {
                month->dtpDate->setDate(QDate(2026, 12, 5));
                month->cmdOption[0]->click();
            } else if (auto *location = qobject_cast<frmLocation *>(&form)) {
                location->cboLocation->setCurrentIndex(0);
                location->cmdCommand[1]->click();
            } else if (auto *period = qobject_cast<frmReport *>(&form)) {
                period->cmdOption[1]->click();
            } else {
                printoutShown = printoutShown || form.objectName() == QLatin1String("frmReportViewer");
                const ui::LeaveGuard::Unasked unasked;
                form.close();
            }
        };
        kind.fill = [] {};
        kind.clickSave = [this, &window, item] {
            printoutShown = false;
            (window.*item)->trigger();
        };
        kind.written = [this, staging] { return db.count(staging); };
        kind.typingKept = [this] { return !printoutShown; };
        return kind;
    }

    bool printoutShown = false;
};

TEST_F(ReportStagingFaultsTest, EachFaultAtEachStatementOfAStockMovementIsToldAsItEndedAndStagedOnce)
{
    testsupport::SaveSweepKind kind = stagingKind("Stock movement staged for its report", &frmPatientList::mnuInventoryMonitoring,
                                                  QStringLiteral("STATION..tbNurseInventoryMonitoring"));
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}

// The month dialog reads the server's date before it opens: a fault there
// ends the click, and nothing is staged.
TEST_F(ReportStagingFaultsTest, EachFaultAtEachStatementOfARoomOccupancyIsToldAsItEndedAndStagedOnce)
{
    testsupport::SaveSweepKind kind = stagingKind("Room occupancy staged for its report", &frmPatientList::mnuOccupancyReport,
                                                  QStringLiteral("STATION..tbNurseRoomOccupancy"));
    for (const testsupport::SweepCounts &counts : testsupport::runFaultSweep(db.connection(), kind))
        EXPECT_TRUE(counts.clean());
}
