// The drug component (items, stock and prices at a location, the stock-card
// line of a charge), the drug lists, and the code search's listings of
// doctors, dosages, heart-station exams and services.

#include "support/StoredText.h"
#include "support/AppFixture.h"

#include "components/clsCodeSearch.h"
#include "components/clsDrug.h"
#include "components/clsListDrugs.h"
#include "components/frmCodeSearch.h"
#include "lookups/modStartPharmacyChecks.h"
#include "platform/db/Connection.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/FlexGrid.h"

#include <QPushButton>

namespace {

class DrugComponentsTest : public testsupport::AppTest
{
protected:
    DrugComponentsTest() : AppTest(testsupport::StandInDatabase::Options{true, false})
    {
        drug.InitConnect(db.connection());
    }

    /// The next pick list chooses the row whose code (second column) is
    /// `code`, or closes unchosen for an empty code; records what it listed.
    void choose(const QString &code)
    {
        script.onModal(QStringLiteral("frmCodeSearch"), [this, code](QDialog &dialog) {
            auto &list = static_cast<frmCodeSearch &>(dialog);
            listed.clear();
            for (int row = 0; row < list.Rows().recordCount(); ++row)
                listed << list.Rows().value(row, 1).toString();
            caption = list.windowTitle();
            const int row = listed.indexOf(code);
            if (row < 0) {
                list.cmdCancel->click();
                return;
            }
            list.grdList->setRow(row + 1);
            list.cmdSelect->click();
        });
    }

    double onHand(const QString &location, const QString &item)
    {
        return modStart::GetDrugOnHand(location, item);
    }

    clsDrug drug;
    ui::DialogScript script;
    QStringList listed;
    QString caption;
};

TEST_F(DrugComponentsTest, SearchDrugFindsTheItemWithItsStockAndPriceAtTheLocation)
{
    struct Case
    {
        const char *name;
        QString code, location, admission;
        bool found;
        bool inactive;
        QString description, classCode;
        double onHand, price, cost;
    };
    const QList<Case> cases{
        {"anywhere: the item only", QStringLiteral("PH-CEFT1G"), {}, {}, true, false,
         QStringLiteral("CEFTRIAXONE 1 G VIAL"), QStringLiteral("20"), 0, 0, 0},
        {"at the pharmacy", QStringLiteral("ph-ceft1g"), QStringLiteral("L01"), {}, true, false,
         QStringLiteral("CEFTRIAXONE 1 G VIAL"), QStringLiteral("20"), 114, 1250.5, 820},
        {"priced for a class-B room", QStringLiteral("PH-CEFT1G"), QStringLiteral("L01"), QStringLiteral("2610439"),
         true, false, QStringLiteral("CEFTRIAXONE 1 G VIAL"), QStringLiteral("20"), 114, 1325, 820},
        {"no class price: the selling price", QStringLiteral("PH-PARA5"), QStringLiteral("L01"),
         QStringLiteral("2610439"), true, false, QStringLiteral("PARACETAMOL 500 MG TABLET"), QStringLiteral("20"), 980,
         5.5, 2.1},
        {"a supply short of stock", QStringLiteral("CS-FOLEY16"), QStringLiteral("L02"), {}, true, false,
         QStringLiteral("FOLEY CATHETER FR 16"), QStringLiteral("21"), 2, 180, 110},
        {"an inactive medicine", QStringLiteral("PH-RANI50"), QStringLiteral("L01"), {}, true, true,
         QStringLiteral("RANITIDINE 50 MG/2 ML AMPULE"), QStringLiteral("20"), 30, 45, 30},
        {"never stocked at the location", QStringLiteral("CS-GAUZE"), QStringLiteral("L01"), {}, true, false,
         QStringLiteral("GAUZE PAD 4 X 4, STERILE"), QStringLiteral("21"), 0, 0, 0},
        // Not found: the last item found stays the current one.
        {"unknown", QStringLiteral("XX-NONE"), QStringLiteral("L01"), {}, false, false,
         QStringLiteral("GAUZE PAD 4 X 4, STERILE"), QStringLiteral("21"), 0, 0, 0},
        {"a medicine among the supplies", QStringLiteral("PH-PARA5"), QStringLiteral("21"), {}, false, false,
         QStringLiteral("GAUZE PAD 4 X 4, STERILE"), QStringLiteral("21"), 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool found = c.admission.isEmpty()
                               ? (c.location.isEmpty() ? drug.SearchDrug(c.code) : drug.SearchDrug(c.code, c.location))
                               : drug.SearchDrug(c.code, c.location, QVariant(), c.admission);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(drug.Status(), c.inactive);
        EXPECT_EQ(drug.DrugName(), c.description);
        // The name holds the whole item: nothing is written twice beside it.
        EXPECT_TRUE(drug.Description().isEmpty());
        EXPECT_EQ(drug.ClassCode(), c.classCode);
        EXPECT_EQ(drug.Invent().StockOnHand, c.onHand);
        EXPECT_EQ(drug.Invent().SellingPriceIn, c.price);
        EXPECT_EQ(drug.Invent().averagecost, c.cost);
        EXPECT_EQ(drug.DrugCode(), c.found ? c.code.toUpper() : QStringLiteral("CS-GAUZE"));
    }
    // The outpatient price where the location keeps one, else the selling price.
    ASSERT_TRUE(drug.SearchDrug(QStringLiteral("CS-DRESSP"), QStringLiteral("L05")));
    EXPECT_EQ(drug.Invent().SellingPriceIn, 350);
    EXPECT_EQ(drug.Invent().SellingPriceOut, 420);
    ASSERT_TRUE(drug.SearchDrug(QStringLiteral("PH-MORP10"), QStringLiteral("L01")));
    EXPECT_EQ(drug.Invent().SellingPriceOut, 310);
    EXPECT_TRUE(drug.Generic().Search(QStringLiteral("PH-AMOX500")));
    EXPECT_EQ(drug.Generic().GenericName(), QStringLiteral("AMOXICILLIN"));
    EXPECT_EQ(drug.Generic().ClassificationName(), QStringLiteral("ANTI"));
    EXPECT_FALSE(drug.Generic().Search(QStringLiteral("CS-GAUZE")));
}

TEST_F(DrugComponentsTest, AStockCardLineMovesTheStockAndIsFoundByAdmissionItemAndSlip)
{
    const auto append = [this](const QString &slip, double quantity, double amount, const QString &type) {
        QString dosage = QStringLiteral("TID");
        QString kind = QStringLiteral("CS");
        QString revenue = QStringLiteral("CS");
        drug.AppendStockCard(QStringLiteral("00334801"), QStringLiteral("2610439"), QStringLiteral("CS-GAUZE"),
                             QStringLiteral("12/12/2026 10:05:30 AM"), slip, quantity, 0, amount, QStringLiteral("10457"),
                             dosage, QString(), QStringLiteral("L02"), QString(), QStringLiteral("409"), 1, kind, revenue,
                             QVariant(), type, QVariant(), QVariant(), QStringLiteral("I"));
    };
    // A save that rolls back leaves no line and the stock as it was.
    {
        db::Transaction save(db.connection());
        append(QStringLiteral("C000777N"), 3, 25.5, QString());
        EXPECT_EQ(onHand(QStringLiteral("L02"), QStringLiteral("CS-GAUZE")), 193);
    }
    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvStockcard"), QStringLiteral("RefNum = 'C000777N'")), 0);
    EXPECT_EQ(onHand(QStringLiteral("L02"), QStringLiteral("CS-GAUZE")), 196);

    {
        db::Transaction save(db.connection());
        append(QStringLiteral("C000778N"), 3, 25.5, QString());
        save.commit();
    }
    db::Recordset line = db.rows(QStringLiteral("INVENTORY..tbInvStockcard"),
                                 QStringLiteral("IDNum = ? AND ItemID = ? AND RefNum = ? AND isnull(PackageID, '') = ''"),
                                 {QStringLiteral("2610439"), QStringLiteral("CS-GAUZE"), QStringLiteral("C000778N")});
    ASSERT_EQ(line.recordCount(), 1);
    EXPECT_GT(line.field(QStringLiteral("SequenceNumber")).toInt(), 0);
    EXPECT_EQ(line.field(QStringLiteral("HospNum")).toString(), QStringLiteral("00334801"));
    EXPECT_EQ(line.field(QStringLiteral("Amount")).toDouble(), 25.5);
    EXPECT_EQ(line.field(QStringLiteral("DosageID")).toString(), QStringLiteral("TID"));
    EXPECT_EQ(line.field(QStringLiteral("Kind")).toString(), QStringLiteral("CS"));
    EXPECT_EQ(line.field(QStringLiteral("RoomID")).toString(), QStringLiteral("409"));
    EXPECT_EQ(line.field(QStringLiteral("PatientType")).toString(), QStringLiteral("I"));
    EXPECT_EQ(testsupport::storedText(line.field(QStringLiteral("TransDate"))), QStringLiteral("2026-12-12 10:05:30"));
    ASSERT_TRUE(drug.SearchDrug(QStringLiteral("CS-GAUZE"), QStringLiteral("L02")));
    EXPECT_EQ(drug.Invent().StockOnHand, 193);
    EXPECT_EQ(onHand(QStringLiteral("L02"), QStringLiteral("CS-GAUZE")), 193);

    // The revoke's counter-line gives the stock back (inside the revoke's save).
    {
        db::Transaction save(db.connection());
        append(QStringLiteral("C000778N"), -3, -25.5, QStringLiteral("D"));
        save.commit();
    }
    EXPECT_EQ(onHand(QStringLiteral("L02"), QStringLiteral("CS-GAUZE")), 196);
    ASSERT_TRUE(drug.SearchDrug(QStringLiteral("CS-GAUZE"), QStringLiteral("L02")));
    EXPECT_EQ(drug.Invent().StockOnHand, 196);
    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvStockcard"),
                       QStringLiteral("RefNum = 'C000778N' AND TransactionType = 'D' AND Amount = -25.5")),
              1);
}

TEST_F(DrugComponentsTest, TheDrugListsListAClassOrWhatALocationStocks)
{
    clsListDrugs medicines;
    medicines.InitConnection(db.connection());
    clsListDrugs supplies;
    supplies.setDrugsOrCSR(false);

    // By class: the active items of the class, wherever they are stocked.
    QString pharmacyItems = QStringLiteral("20");
    choose(QStringLiteral("PH-AMOX500"));
    EXPECT_EQ(medicines.ShowList(QString(), false, pharmacyItems), QStringLiteral("PH-AMOX500"));
    EXPECT_EQ(caption, QStringLiteral("Medicines"));
    EXPECT_EQ(listed.size(), 11);
    EXPECT_FALSE(listed.contains(QStringLiteral("PH-RANI50")));
    // The pharmacy's items: the older catalogue's and the newer numbered ones
    // (the five-digit one is the take-home medicine).
    EXPECT_TRUE(std::all_of(listed.begin(), listed.end(), [](const QString &c) {
        return c.startsWith(u"PH-") || c.startsWith(u"2003") || c == u"20041";
    }));
    QString supplyItems = QStringLiteral("21");
    choose(QString());
    EXPECT_EQ(supplies.ShowList(QStringLiteral("FOLEY"), false, supplyItems), QString());
    EXPECT_EQ(listed, QStringList{QStringLiteral("CS-FOLEY16")});

    // By location: what its stock card has held, of any class.
    QString centralSupply = QStringLiteral("L02");
    choose(QStringLiteral("CS-IVSET"));
    EXPECT_EQ(supplies.ShowList(QString(), false, centralSupply), QStringLiteral("CS-IVSET"));
    EXPECT_EQ(caption, QStringLiteral("Drugs and Supplies"));
    EXPECT_EQ(listed.size(), 7);

    // Searched within a class, an item of the other class is not found, and
    // the item found last stays the current one.
    EXPECT_TRUE(drug.SearchDrug(QStringLiteral("PH-PARA5"), QStringLiteral("20")));
    EXPECT_FALSE(drug.SearchDrug(QStringLiteral("CS-GAUZE"), QStringLiteral("20")));
    EXPECT_EQ(drug.DrugCode(), QStringLiteral("PH-PARA5"));
    EXPECT_TRUE(drug.SearchDrug(QStringLiteral("CS-GAUZE"), QStringLiteral("21")));
}

TEST_F(DrugComponentsTest, SearchListingFillsTheRecordOfEachKind)
{
    clsCodeSearch search;
    search.setConnection(&db.connection());

    choose(QStringLiteral("D0110"));
    ASSERT_TRUE(search.SearchListing(QStringLiteral("D0110"), clsCodeSearch::ListDoctors));
    EXPECT_EQ(search.DoctorRecord().ResultCode, QStringLiteral("D0110"));
    EXPECT_FALSE(search.DoctorRecord().LastName.isEmpty());

    // An empty text lists every active dosage.
    choose(QStringLiteral("TID"));
    ASSERT_TRUE(search.SearchListing(QString(), clsCodeSearch::ListDosages));
    EXPECT_EQ(listed.size(), 6);
    EXPECT_FALSE(listed.contains(QStringLiteral("Q6OLD")));
    EXPECT_EQ(search.DosageRecord().ResultCode, QStringLiteral("TID"));
    EXPECT_EQ(search.DosageRecord().Frequency, 3);

    choose(QStringLiteral("H002"));
    ASSERT_TRUE(search.SearchListing(QStringLiteral("H002"), clsCodeSearch::ListHSExams));
    const clsHSExamRecord &exam = search.HSExamRecord();
    EXPECT_EQ(exam.HSExam, QStringLiteral("2D ECHOCARDIOGRAPHY WITH DOPPLER"));
    EXPECT_EQ((QList<double>{exam.RateA, exam.RateC, exam.RateH, exam.RateI}), (QList<double>{3800, 3400, 3700, 4500}));
    EXPECT_EQ(exam.FixRate, QStringLiteral("N"));
    EXPECT_EQ(exam.rate(QStringLiteral("b")), 3600);
    EXPECT_EQ(exam.rate(QStringLiteral("J")), 0);

    // Services of one department only, by name or exact code.
    search.setOtherSectionID(QStringLiteral("NS"));
    choose(QStringLiteral("NS-NEB"));
    ASSERT_TRUE(search.SearchListing(QStringLiteral("NEB"), clsCodeSearch::ListOtherRevenue));
    EXPECT_EQ(listed, QStringList{QStringLiteral("NS-NEB")});
    const clsOtherRevenueRecord &service = search.OtherRevenueRecord();
    EXPECT_EQ(service.OtherRevenue, QStringLiteral("NEBULIZATION"));
    EXPECT_EQ((QList<double>{service.RateA, service.RateB, service.RateI}), (QList<double>{180, 160, 250}));
    EXPECT_EQ(service.FixRate, QStringLiteral("Y"));
    choose(QStringLiteral("NS-SPEC"));
    ASSERT_TRUE(search.SearchListing(QStringLiteral("NS-SPEC"), clsCodeSearch::ListOtherRevenue));
    EXPECT_EQ(search.OtherRevenueRecord().FixRate, QStringLiteral("N"));
    choose(QString());
    EXPECT_FALSE(search.SearchListing(QStringLiteral("OX-TANK"), clsCodeSearch::ListOtherRevenue));
    EXPECT_TRUE(listed.isEmpty());
    EXPECT_EQ(search.OtherRevenueRecord().ResultCode, QStringLiteral("NS-SPEC"));

    // The nurse stations, by name or code.
    choose(QStringLiteral("4SW"));
    ASSERT_TRUE(search.SearchListing(QStringLiteral("4SW"), clsCodeSearch::ListStations));
    EXPECT_EQ(search.StationRecord().ResultCode, QStringLiteral("4SW"));
    EXPECT_FALSE(search.StationRecord().Station.isEmpty());
}

} // namespace
