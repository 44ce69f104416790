// The two pickers of the station reports: the inventory location of the
// station (and the shared rooms some wards draw on), and the stock report of
// the station's medicines or supplies.

#include "support/ReportFixture.h"

#include "patient_list/frmLocation.h"
#include "patient_list/frmReportViewer.h"
#include "patient_list/frmStockMonitoring.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Forms.h"
#include "startup/modStartUser.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

class StationPickersTest : public ReportTest
{
protected:
    StationPickersTest()
    {
        db.insert(QStringLiteral("INVENTORY..tbInvLocation"),
                  QList<QVariantMap>{{{QStringLiteral("LocationID"), QStringLiteral("W1")}, {QStringLiteral("Location"), QStringLiteral("4N MEDICINE CART")}},
                                     {{QStringLiteral("LocationID"), QStringLiteral("W2")}, {QStringLiteral("Location"), QStringLiteral("4N SUPPLY CABINET")}},
                                     {{QStringLiteral("LocationID"), QStringLiteral("P1")}, {QStringLiteral("Location"), QStringLiteral("PAVILION PHARMACY")}},
                                     {{QStringLiteral("LocationID"), QStringLiteral("P3")}, {QStringLiteral("Location"), QStringLiteral("PAVILION SUPPLY ROOM")}}});
        const auto code = [this](const char *revenue, const char *location, const QVariant &station, const char *status,
                                 const char *nurseActive) {
            db.insert(QStringLiteral("BUILD_FILE..tbCoRevenueCode"),
                      QVariantMap{{QStringLiteral("RevenueID"), QString::fromLatin1(revenue)},
                                  {QStringLiteral("LocationID"), QString::fromLatin1(location)},
                                  {QStringLiteral("StationID"), station},
                                  {QStringLiteral("RecordStatus"), QString::fromLatin1(status)},
                                  {QStringLiteral("NurseActive"), QString::fromLatin1(nurseActive)}});
        };
        code("EM4N", "W1", QStringLiteral("4N"), "A", "Y");
        code("RS4N", "W2", QStringLiteral("4N"), "A", "Y");
        code("XX4N", "W2", QStringLiteral("4N"), "I", "Y");  // no longer in use
        code("YY4N", "W1", QStringLiteral("4N"), "A", "N");  // not the nurses'
        code("L1", "P1", QVariant(), "I", "N");              // shared rooms: any status
        code("M3", "P3", QStringLiteral("5N"), "A", "N");
        code("EM", "W1", QVariant(), "A", "N");
        db.insert(QStringLiteral("INVENTORY..tbInvMaster"),
                  QVariantMap{{QStringLiteral("ItemID"), QStringLiteral("PARA5")},
                              {QStringLiteral("Description"), QStringLiteral("PARACETAMOL 500 MG TABLET")}});
        db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                  QList<QVariantMap>{{{QStringLiteral("RefNum"), QStringLiteral("WS1")}, {QStringLiteral("ItemID"), QStringLiteral("PARA5")},
                                      {QStringLiteral("LocationID"), QStringLiteral("W1")}, {QStringLiteral("Quantity"), 100},
                                      {QStringLiteral("TransDate"), QStringLiteral("2024-03-01 08:00:00")}},
                                     {{QStringLiteral("RefNum"), QStringLiteral("CS1")}, {QStringLiteral("ItemID"), QStringLiteral("PARA5")},
                                      {QStringLiteral("LocationID"), QStringLiteral("W1")}, {QStringLiteral("Quantity"), -8},
                                      {QStringLiteral("TransDate"), QStringLiteral("2024-03-02 08:00:00")}}});
    }
    ~StationPickersTest() override
    {
        ui::Forms::unloadAll();
    }

    /// Shows the location picker for `station` and lets `choose` act on it;
    /// answers the entries it listed.
    QStringList pickLocation(const QString &station, const std::function<void(frmLocation &)> &choose)
    {
        modStart::StationID = station;
        QStringList listed;
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmLocation"), [&](QDialog &form) {
            auto &picker = static_cast<frmLocation &>(form);
            for (int i = 0; i < picker.cboLocation->count(); ++i)
                listed << picker.cboLocation->itemText(i) + QStringLiteral("=") + picker.locationIDs().at(i);
            choose(picker);
        });
        picked = frmLocation::ask();
        EXPECT_EQ(script.pending(), 0);
        return listed;
    }

    /// What the last showing of the picker answered.
    std::optional<frmLocation::Location> picked;
};

TEST_F(StationPickersTest, LocationPickerListsTheStationsActiveNurseLocationsAndTheWardsSharedRooms)
{
    struct Case
    {
        const char *station;
        QStringList listed;
    } cases[] = {
        {"4N", {QStringLiteral("4N MEDICINE CART=W1"), QStringLiteral("4N SUPPLY CABINET=W2")}},
        {"PVT", {QStringLiteral("PAVILION PHARMACY=P1"), QStringLiteral("PAVILION SUPPLY ROOM=P3")}},
        {"ISO", {QStringLiteral("PAVILION SUPPLY ROOM=P3")}},
        {"2B", {QStringLiteral("PAVILION PHARMACY=P1")}},
        {"5N", {}},
    };
    for (const Case &c : cases) {
        const QStringList listed = pickLocation(QString::fromLatin1(c.station), [](frmLocation &picker) {
            picker.cmdCommand[0]->click();
        });
        EXPECT_EQ(listed, c.listed) << c.station;
    }
}

TEST_F(StationPickersTest, LocationPickerHandsBackTheChoiceAndEmptyOnCancelOrNoChoice)
{
    pickLocation(QStringLiteral("4N"), [](frmLocation &picker) {
        picker.cboLocation->setCurrentIndex(1);
        picker.cmdCommand[1]->click();
    });
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(picked->id, QStringLiteral("W2"));
    EXPECT_EQ(picked->name, QStringLiteral("4N SUPPLY CABINET"));

    pickLocation(QStringLiteral("4N"), [](frmLocation &picker) {
        picker.cboLocation->setCurrentIndex(0);
        picker.cmdCommand[0]->click();
    });
    EXPECT_FALSE(picked.has_value()) << "Cancel chooses nothing";

    pickLocation(QStringLiteral("4N"), [](frmLocation &picker) { picker.cmdCommand[1]->click(); });
    EXPECT_FALSE(picked.has_value()) << "Select with no entry chosen";
}

TEST_F(StationPickersTest, StockMonitoringAsksForARevenueThenShowsTheStockWithoutPrintOrExport)
{
    ui::DialogScript script;
    bool printEnabled = true;
    bool exportEnabled = true;
    QString caption;
    QString text;
    script.onModal(QStringLiteral("frmStockMonitoring"), [&](QDialog &form) {
        auto &picker = static_cast<frmStockMonitoring &>(form);
        picker.cmdBtn[0]->click();
        EXPECT_TRUE(form.isVisible()) << "no revenue chosen: the dialog stays";
        picker.optLocations[0]->setChecked(true);
        picker.cmdBtn[0]->click();
    });
    script.answer(ui::vbOK);
    script.onModal(QStringLiteral("frmReportViewer"), [&](QDialog &form) {
        auto &viewer = static_cast<frmReportViewer &>(form);
        caption = viewer.windowTitle();
        printEnabled = viewer.CRViewer1->btnPrint->isEnabled();
        exportEnabled = viewer.CRViewer1->btnExport->isEnabled();
        report::writePdf(*modStart::Report, dir.filePath(QStringLiteral("stock.pdf")));
    });
    ui::showModal(ui::form<frmStockMonitoring>());
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(script.messages(), QStringList{QStringLiteral("Please select revenue to view stock monitoring.")});
    EXPECT_EQ(caption, QStringLiteral("Stocks Monitoring"));
    EXPECT_FALSE(printEnabled);
    EXPECT_FALSE(exportEnabled);
    text = pdfText(dir.filePath(QStringLiteral("stock.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("4N MEDICINE CART"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("PARACETAMOL 500 MG TABLET")));
    EXPECT_TRUE(text.contains(QStringLiteral("92"))) << "what came in less what went out";
    EXPECT_FALSE(ui::isLoaded<frmStockMonitoring>()) << "the dialog closes with the viewer";
}

} // namespace
