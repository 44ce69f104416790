// Pricing and routing of a chargeable row: accounts-receivable codes,
// package rates by class, doctors' fees, the outpatient class, the inventory
// location of a revenue code, rates and HMO rates by room class (a failed
// rate is no price), the HMO price at a location, the additional mark-up, and
// the pharmacy and Z-package lists.

#include "LookupsFixture.h"
#include "ReportedFailures.h"

#include "lookups/modStartPriceLookups.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

using namespace modStart;

namespace {

class PriceLookupsTest : public LookupsTest
{
protected:
    void room(const QString &roomID, const QVariant &roomClass)
    {
        db.insert(QStringLiteral("BUILD_FILE..tbCoRoom"),
                  QVariantMap{{QStringLiteral("RoomID"), roomID}, {QStringLiteral("RoomClassID"), roomClass}});
    }

    void rate(const QString &item, const QString &roomClass, const QVariant &rate, const QVariant &hmoRate)
    {
        db.insert(QStringLiteral("BUILD_FILE..tbCoRateByClass"),
                  QVariantMap{{QStringLiteral("RevenueID"), QStringLiteral("LB")}, {QStringLiteral("ItemID"), item},
                              {QStringLiteral("RoomClassID"), roomClass}, {QStringLiteral("Rate"), rate},
                              {QStringLiteral("HMORate"), hmoRate}});
    }

    /// An admission whose account an HMO carries (or not).
    void patient(const QString &idNum, bool hmo)
    {
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
                  QVariantMap{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("HospNum"), QStringLiteral("H") + idNum},
                              {QStringLiteral("AccountNum"), hmo ? QStringLiteral("C0003") : QStringLiteral("H") + idNum}});
    }
};

TEST_F(PriceLookupsTest, AccountsReceivableCodeByRevenueDepartmentAndKind)
{
    db.insert(QStringLiteral("BUILD_FILE..tbCoARCode"),
              QList<QVariantMap>{{{QStringLiteral("RevenueID"), QStringLiteral("PH")}, {QStringLiteral("DepartmentID"), QStringLiteral("NS")},
                                  {QStringLiteral("TransType"), QStringLiteral("1")}, {QStringLiteral("ARCode"), QStringLiteral("1120-PH")}},
                                 {{QStringLiteral("RevenueID"), QStringLiteral("PH")}, {QStringLiteral("DepartmentID"), QStringLiteral("NS")},
                                  {QStringLiteral("TransType"), QStringLiteral("2")}, {QStringLiteral("ARCode"), QVariant()}}});
    EXPECT_EQ(GetARCode(QStringLiteral(" PH "), QStringLiteral("NS "), QStringLiteral(" 1")), QStringLiteral("1120-PH"));
    EXPECT_EQ(GetARCode(QStringLiteral("PH"), QStringLiteral("NS"), QStringLiteral("2")), QString());
    EXPECT_EQ(GetARCode(QStringLiteral("PH"), QStringLiteral("NS"), QStringLiteral("3")), QString());

    breakTable(QStringLiteral("BUILD_FILE.tbCoARCode"));
    EXPECT_THROW(GetARCode(QStringLiteral("PH"), QStringLiteral("NS"), QStringLiteral("1")), db::DbError);
}

TEST_F(PriceLookupsTest, PackageRateOfTheRateClassWithItsSignPlace)
{
    db.insert(QStringLiteral("INVENTORY..tbInvPackage"),
              QVariantMap{{QStringLiteral("PackageID"), QStringLiteral("PKG01")}, {QStringLiteral("RateA"), 150},
                          {QStringLiteral("RateB"), 1850.5}, {QStringLiteral("RateC"), 0}, {QStringLiteral("RateD"), -2.25},
                          {QStringLiteral("RateE"), QVariant()}, {QStringLiteral("RateH"), 1234567.125}});
    struct Case
    {
        const char *package, *rateClass, *price;
    };
    for (const Case &c : {Case{"PKG01", "A", " 150"}, Case{" PKG01 ", " B ", " 1850.5"}, Case{"PKG01", "C", " 0"},
                          Case{"PKG01", "D", "-2.25"}, Case{"PKG01", "E", "0"}, Case{"PKG01", "H", " 1234567.125"},
                          Case{"PKG01", "a", ""}, Case{"PKG01", "I", ""}, Case{"PKG01", "", ""}, Case{"PKG09", "A", ""}}) {
        SCOPED_TRACE(std::string(c.package) + "/" + c.rateClass);
        EXPECT_EQ(GetPackageRate(QString::fromLatin1(c.package), QString::fromLatin1(c.rateClass)), QString::fromLatin1(c.price));
    }
    breakTable(QStringLiteral("INVENTORY.tbInvPackage"));
    EXPECT_THROW(GetPackageRate(QStringLiteral("PKG01"), QStringLiteral("A")), db::DbError);
}

TEST_F(PriceLookupsTest, LocationsDoctorsAndOutpatientClass)
{
    db.insert(QStringLiteral("INVENTORY..tbInvLocation"),
              QList<QVariantMap>{{{QStringLiteral("LocationID"), QStringLiteral("L02")}, {QStringLiteral("InventoryType"), QStringLiteral("C")}},
                                 {{QStringLiteral("LocationID"), QStringLiteral("L03")}, {QStringLiteral("InventoryType"), QVariant()}}});
    EXPECT_EQ(GetInventoryType(QStringLiteral(" L02 ")), QStringLiteral("C"));
    EXPECT_EQ(GetInventoryType(QStringLiteral("L03")), QString());
    EXPECT_EQ(GetInventoryType(QStringLiteral("L09")), QString());

    db.insert(QStringLiteral("BUILD_FILE..tbCoDoctorRate"),
              QList<QVariantMap>{{{QStringLiteral("DoctorID"), QStringLiteral("D0101")}, {QStringLiteral("RoomClassID"), QStringLiteral("B")},
                                  {QStringLiteral("Amount"), 1200.5}},
                                 {{QStringLiteral("DoctorID"), QStringLiteral("D0101")}, {QStringLiteral("RoomClassID"), QStringLiteral("C")},
                                  {QStringLiteral("Amount"), QVariant()}}});
    EXPECT_EQ(GetDoctorRate(QStringLiteral(" D0101"), QStringLiteral("B ")), 1200.5);
    EXPECT_EQ(GetDoctorRate(QStringLiteral("D0101"), QStringLiteral("A")), 0.0);
    // An empty fee on file is no fee of 0: the form's handler hears of it.
    EXPECT_THROW(GetDoctorRate(QStringLiteral("D0101"), QStringLiteral("C")), db::DbError);

    db.insert(QStringLiteral("BUILD_FILE..tbCoDoctorBill"),
              QList<QVariantMap>{{{QStringLiteral("DoctorID"), QStringLiteral("D0101")}, {QStringLiteral("Amount"), 1800}, {QStringLiteral("Status"), 1}},
                                 {{QStringLiteral("DoctorID"), QStringLiteral("D0102")}, {QStringLiteral("Amount"), 0}, {QStringLiteral("Status"), 1}},
                                 {{QStringLiteral("DoctorID"), QStringLiteral("D0103")}, {QStringLiteral("Amount"), 900}, {QStringLiteral("Status"), 0}}});
    EXPECT_TRUE(HasDoctorBillRate(QStringLiteral("D0101 ")));
    EXPECT_FALSE(HasDoctorBillRate(QStringLiteral("D0102")));
    EXPECT_FALSE(HasDoctorBillRate(QStringLiteral("D0103")));
    EXPECT_FALSE(HasDoctorBillRate(QStringLiteral("D0104")));

    db.insert(QStringLiteral("PATIENT_DATA..tbOutPatient"),
              QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("2000B")}, {QStringLiteral("HospNum"), QStringLiteral("H1")},
                          {QStringLiteral("OPDClass"), QStringLiteral("B")}});
    EXPECT_EQ(GetOPDClassification(QStringLiteral(" 2000B ")), QStringLiteral("B"));
    EXPECT_EQ(GetOPDClassification(QStringLiteral("2001B")), QString());
    EXPECT_TRUE(script.shown().isEmpty());

    breakTable(QStringLiteral("INVENTORY.tbInvLocation"));
    breakTable(QStringLiteral("BUILD_FILE.tbCoDoctorRate"));
    breakTable(QStringLiteral("BUILD_FILE.tbCoDoctorBill"));
    breakTable(QStringLiteral("PATIENT_DATA.tbOutPatient"));
    EXPECT_THROW(GetInventoryType(QStringLiteral("L02")), db::DbError);
    EXPECT_THROW(GetDoctorRate(QStringLiteral("D0101"), QStringLiteral("B")), db::DbError);
    EXPECT_THROW(HasDoctorBillRate(QStringLiteral("D0101")), db::DbError);
    EXPECT_THROW(GetOPDClassification(QStringLiteral("2000B")), db::DbError);
}

TEST_F(PriceLookupsTest, TheRevenueLocationIsTheCodesOwnOrNone)
{
    db.insert(QStringLiteral("BUILD_FILE..tbCoRevenueCode"),
              QList<QVariantMap>{{{QStringLiteral("RevenueID"), QStringLiteral("PH")}, {QStringLiteral("LocationID"), QStringLiteral("L01")}},
                                 {{QStringLiteral("RevenueID"), QStringLiteral("MD")}, {QStringLiteral("LocationID"), QVariant()}},
                                 {{QStringLiteral("RevenueID"), QStringLiteral("AN")}, {QStringLiteral("LocationID"), QStringLiteral("")}}});
    struct Case
    {
        const char *revenue;
        const char *location;
    };
    // An unknown code after a stocked one answers none, not the last one.
    for (const Case &c : {Case{" PH ", "L01"}, Case{"ZZ", ""}, Case{"MD", ""}, Case{"PH", "L01"}, Case{"AN", ""}}) {
        SCOPED_TRACE(c.revenue);
        EXPECT_EQ(GetRevenueLocation(QString::fromLatin1(c.revenue)), QString::fromLatin1(c.location));
    }
    breakTable(QStringLiteral("BUILD_FILE.tbCoRevenueCode"));
    EXPECT_THROW(GetRevenueLocation(QStringLiteral("PH")), db::DbError);
}

TEST_F(PriceLookupsTest, RatesByRoomClassAndNoPriceWhenTheRateCannotBeRead)
{
    db.insert(QStringLiteral("BUILD_FILE..tbCoCompany"),
              QVariantMap{{QStringLiteral("AccountNum"), QStringLiteral("C0003")}, {QStringLiteral("IsHMO"), 1}});
    patient(QStringLiteral("1001"), true);
    patient(QStringLiteral("1002"), false);
    room(QStringLiteral("310"), QStringLiteral("C"));
    room(QStringLiteral("311"), QVariant());
    rate(QStringLiteral("L001"), QStringLiteral("C"), 350.0, 320.5);
    rate(QStringLiteral("L009"), QStringLiteral("C"), QVariant(), QVariant());

    struct Case
    {
        const char *idNum, *room, *item;
        Price rate, hmoRate;
    };
    for (const Case &c : {Case{"1001", "310", "L001", 350.0, 320.5},
                          // Not an HMO patient: no HMO rate to charge.
                          Case{"1002", " 310 ", "L001", 350.0, 0.0},
                          // An item without rates on file.
                          Case{"1001", "310", "L777", 0.0, 0.0},
                          // A room without a class.
                          Case{"1001", "311", "L009", 0.0, 0.0}, Case{"1001", "399", "L009", 0.0, 0.0}}) {
        SCOPED_TRACE(std::string(c.idNum) + "/" + c.room + "/" + c.item);
        EXPECT_EQ(GetRateByClass(QString::fromLatin1(c.idNum), QString::fromLatin1(c.room), QStringLiteral("LB"),
                                 QString::fromLatin1(c.item)),
                  c.rate);
        EXPECT_EQ(GetHMORateByClass(QString::fromLatin1(c.idNum), QString::fromLatin1(c.room), QStringLiteral("LB"),
                                    QString::fromLatin1(c.item)),
                  c.hmoRate);
    }
    EXPECT_TRUE(script.shown().isEmpty());

    // An empty rate on file would post the item for nothing: it is raised,
    // naming the item and the class, and the row is never priced.
    expectRaised(script, [] { GetRateByClass(QStringLiteral("1001"), QStringLiteral("310"), QStringLiteral("LB"), QStringLiteral("L009")); },
                 QStringLiteral("The rate of item L009 in room class C is empty."));
    expectRaised(script,
                 [] { GetHMORateByClass(QStringLiteral("1001"), QStringLiteral("310"), QStringLiteral("LB"), QStringLiteral("L009")); },
                 QStringLiteral("The rate of item L009 in room class C is empty."));

    // A failed lookup alike; a patient who is not an HMO patient and a room
    // without a class ask no rate at all.
    breakTable(QStringLiteral("BUILD_FILE.tbCoRateByClass"));
    for (const char *idNum : {"1001", "1002"}) {
        SCOPED_TRACE(idNum);
        expectRaised(script,
                     [idNum] { GetRateByClass(QString::fromLatin1(idNum), QStringLiteral("310"), QStringLiteral("LB"), QStringLiteral("L001")); },
                     QStringLiteral("tbCoRateByClass"));
    }
    expectRaised(script,
                 [] { GetHMORateByClass(QStringLiteral("1001"), QStringLiteral("310"), QStringLiteral("LB"), QStringLiteral("L001")); },
                 QStringLiteral("tbCoRateByClass"));
    EXPECT_EQ(GetHMORateByClass(QStringLiteral("1002"), QStringLiteral("310"), QStringLiteral("LB"), QStringLiteral("L001")),
              Price(0.0));
    EXPECT_EQ(GetRateByClass(QStringLiteral("1001"), QStringLiteral("311"), QStringLiteral("LB"), QStringLiteral("L001")),
              Price(0.0));
    EXPECT_TRUE(script.shown().isEmpty());

    // The room class itself cannot be read.
    breakTable(QStringLiteral("BUILD_FILE.tbCoRoom"));
    expectRaised(script, [] { GetRateByClass(QStringLiteral("1001"), QStringLiteral("310"), QStringLiteral("LB"), QStringLiteral("L001")); },
                 QStringLiteral("tbCoRoom"));
}

TEST_F(PriceLookupsTest, HmoPriceAtALocationAsTheDatabaseWritesIt)
{
    const auto price = [&](const QString &item, const QVariant &markup) {
        db.insert(QStringLiteral("INVENTORY..tbInvHMOInvent"),
                  QVariantMap{{QStringLiteral("LocationID"), QStringLiteral("L01")}, {QStringLiteral("ItemID"), item},
                              {QStringLiteral("HMOMarkUp"), markup}});
    };
    price(QStringLiteral("PH-1"), 12.5);
    price(QStringLiteral("PH-2"), 1250.0);
    price(QStringLiteral("PH-3"), QVariant());
    price(QStringLiteral("PH-4"), QStringLiteral(""));
    struct Case
    {
        const char *item, *price;
    };
    for (const Case &c : {Case{"PH-1", "12.5"}, Case{"PH-2", "1250"}, Case{"PH-3", "0"}, Case{"PH-4", "0"}, Case{"PH-9", "0"}}) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(GetHMOMarkup(QString::fromLatin1(c.item), QStringLiteral("L01")), QString::fromLatin1(c.price));
    }
    // The location is the second argument.
    EXPECT_EQ(GetHMOMarkup(QStringLiteral("L01"), QStringLiteral("PH-1")), QStringLiteral("0"));
    EXPECT_TRUE(script.shown().isEmpty());

    // Never a mark-up of 0 for a price that could not be read.
    breakTable(QStringLiteral("INVENTORY.tbInvHMOInvent"));
    expectRaised(script, [] { GetHMOMarkup(QStringLiteral("PH-1"), QStringLiteral("L01")); }, QStringLiteral("tbInvHMOInvent"));
}

TEST_F(PriceLookupsTest, AdditionalMarkupOnlyForExactlyOne)
{
    EXPECT_FALSE(IsAdditionalMarkupOn());
    struct Case
    {
        QVariant value;
        bool on;
    };
    for (const Case &c : {Case{QStringLiteral("1"), true}, Case{QStringLiteral(" 1"), false}, Case{QStringLiteral("true"), false},
                          Case{QStringLiteral("0"), false}, Case{QVariant(), false}}) {
        SCOPED_TRACE(c.value.toString().toStdString());
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseMarkupSettings"));
        db.insert(QStringLiteral("STATION..tbNurseMarkupSettings"), QVariantMap{{QStringLiteral("AddMarkUp"), c.value}});
        EXPECT_EQ(IsAdditionalMarkupOn(), c.on);
    }
    breakTable(QStringLiteral("STATION.tbNurseMarkupSettings"));
    EXPECT_THROW(IsAdditionalMarkupOn(), db::DbError);
}

TEST_F(PriceLookupsTest, PharmacyRevenueAndZPackageItems)
{
    db.insert(QStringLiteral("BUILD_FILE..tbCoRevenueCode"),
              QList<QVariantMap>{{{QStringLiteral("RevenueID"), QStringLiteral("PH")}, {QStringLiteral("StockCardRevenueID"), QStringLiteral("PH")}},
                                 {{QStringLiteral("RevenueID"), QStringLiteral("EC")}, {QStringLiteral("StockCardRevenueID"), QStringLiteral("PH")}},
                                 {{QStringLiteral("RevenueID"), QStringLiteral("CS")}, {QStringLiteral("StockCardRevenueID"), QVariant()}}});
    db.insert(QStringLiteral("CAPD..tbcapdware_Invent"),
              QList<QVariantMap>{{{QStringLiteral("ItemID"), QStringLiteral("PH-PDS2L")}, {QStringLiteral("TransType"), QStringLiteral("ZPACKAGE AND CASERATE")}},
                                 {{QStringLiteral("ItemID"), QStringLiteral("PH-GAUZE")}, {QStringLiteral("TransType"), QStringLiteral("SUPPLIES")}},
                                 {{QStringLiteral("ItemID"), QStringLiteral("O'NEIL SET")}, {QStringLiteral("TransType"), QStringLiteral("ZPACKAGE AND CASERATE")}}});
    EXPECT_TRUE(IsPharmacyRevenue(QStringLiteral("PH")));
    EXPECT_TRUE(IsPharmacyRevenue(QStringLiteral("EC")));
    EXPECT_FALSE(IsPharmacyRevenue(QStringLiteral("CS")));
    EXPECT_FALSE(IsPharmacyRevenue(QStringLiteral("ZZ")));
    EXPECT_TRUE(IsZPackageItem(QStringLiteral("PH-PDS2L")));
    EXPECT_FALSE(IsZPackageItem(QStringLiteral("PH-GAUZE")));
    // A quote in a code is a value like any other, never part of the statement.
    EXPECT_TRUE(IsZPackageItem(QStringLiteral("O'NEIL SET")));
    EXPECT_TRUE(script.shown().isEmpty());

    breakTable(QStringLiteral("BUILD_FILE.tbCoRevenueCode"));
    breakTable(QStringLiteral("CAPD.tbcapdware_Invent"));
    expectRaised(script, [] { IsPharmacyRevenue(QStringLiteral("PH")); }, QStringLiteral("tbCoRevenueCode"));
    expectRaised(script, [] { PharmacyRevenues({QStringLiteral("PH")}); }, QStringLiteral("tbCoRevenueCode"));
    expectRaised(script, [] { IsZPackageItem(QStringLiteral("PH-PDS2L")); }, QStringLiteral("tbcapdware_Invent"));
}

} // namespace
