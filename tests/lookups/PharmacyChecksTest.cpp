// Pharmacy and inventory checks: the staged credit-memo lines with their
// typed values, credit-memo numbers, stock on hand, regulated drugs and S2
// licences (with their error-log rows), antibiotics and the sixth day, the
// formulary, medicines not administered, the pharmacy credit limit, switch 89
// and doctor users. A check whose "no" lets the nurse go on refuses when it
// could not answer.

#include "LookupsFixture.h"
#include "ReportedFailures.h"

#include "lookups/ProcedureCommand.h"
#include "lookups/modStartPharmacyChecks.h"
#include "platform/db/DbError.h"
#include "platform/db/SaveRun.h"
#include "platform/db/StandIn.h"
#include "platform/ui/MsgBox.h"

using namespace modStart;

namespace {

class PharmacyChecksTest : public LookupsTest
{
protected:
    ~PharmacyChecksTest() override
    {
        for (const QString &name : m_replaced)
            db::unregisterStandInProcedure(name);
    }

    void item(const QString &itemID, const QVariantMap &more)
    {
        QVariantMap row{{QStringLiteral("ItemID"), itemID}};
        row.insert(more);
        db.insert(QStringLiteral("INVENTORY..tbInvMaster"), row);
    }

    /// Answers a procedure with fixed rows for one test, as a hospital
    /// database whose procedure gives them would.
    void replaceProcedure(const QString &name, const QString &sqliteText)
    {
        db::registerStandInProcedureSql(name, sqliteText);
        m_replaced << name;
    }

private:
    QStringList m_replaced;
};

TEST_F(PharmacyChecksTest, CreditMemoLinesAreStagedWithTheirDeclaredTypes)
{
    const QString description = QStringLiteral("CEFTRIAXONE 1 G VIAL ") + QString(79, u'X');
    ASSERT_EQ(description.size(), 100);
    // The credit memo's reprint and post stage its lines inside their saves.
    const auto inASave = [this](const std::function<void()> &step) {
        db::runSave(db.connection(), QStringLiteral("PharmacyChecksTest.staging"), step);
    };
    inASave([&] {
        AppendPharmacyCreditMemo(QStringLiteral("10231"), QStringLiteral("CM0000412"), description, 2.5, 1250.123456,
                                 QStringLiteral("PH0002211"), 3, QStringLiteral("2610467"));
        AppendPharmacyCreditMemo(QStringLiteral("10231"), QStringLiteral("CM0000412"), QStringLiteral("PARACETAMOL"), 4, 19,
                                 QStringLiteral("PH0002219"), 0, QStringLiteral("2610467"));
        AppendPharmacyCreditMemo(QStringLiteral("10457"), QStringLiteral("CM0000412"), QStringLiteral("OTHER USER"), 1, 1,
                                 QStringLiteral("PH0002219"), 0, QStringLiteral("2610467"));
    });

    const db::Recordset rows = db.rows(QStringLiteral("INVENTORY..tbInvCMPrint"), QStringLiteral("UserID = ?"), {QStringLiteral("10231")});
    ASSERT_EQ(rows.recordCount(), 2);
    EXPECT_EQ(rows.value(0, QStringLiteral("Description")).toString(), description.left(90));
    EXPECT_EQ(rows.value(0, QStringLiteral("Quantity")), QVariant(2.5));
    // Money keeps four decimals.
    EXPECT_EQ(rows.value(0, QStringLiteral("Amount")), QVariant(1250.1235));
    EXPECT_EQ(rows.value(0, QStringLiteral("QtyIssued")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rows.value(0, QStringLiteral("QtyIssued")).toInt(), 3);
    EXPECT_EQ(rows.value(0, QStringLiteral("ChargeSlip")).toString(), QStringLiteral("PH0002211"));
    EXPECT_EQ(rows.value(0, QStringLiteral("RefNum")).toString(), QStringLiteral("CM0000412"));
    EXPECT_EQ(rows.value(0, QStringLiteral("IDNum")).toString(), QStringLiteral("2610467"));

    // Erasing takes only the user's lines of that admission and memo.
    inASave([&] { ErasePharmacyCreditMemo(QStringLiteral("10231"), QStringLiteral("2610468"), QStringLiteral("CM0000412")); });
    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvCMPrint")), 3);
    inASave([&] { ErasePharmacyCreditMemo(QStringLiteral("10231"), QStringLiteral("2610467"), QStringLiteral("CM0000412")); });
    EXPECT_EQ(db.count(QStringLiteral("INVENTORY..tbInvCMPrint")), 1);

    breakTable(QStringLiteral("INVENTORY.tbInvCMPrint"));
    EXPECT_THROW(inASave([&] {
                     ErasePharmacyCreditMemo(QStringLiteral("10231"), QStringLiteral("2610467"), QStringLiteral("CM0000412"));
                 }),
                 db::DbError);
    EXPECT_THROW(inASave([&] {
                     AppendPharmacyCreditMemo(QStringLiteral("10231"), QStringLiteral("CM1"), QStringLiteral("X"), 1, 1,
                                              QStringLiteral("PH1"), 0, QStringLiteral("1"));
                 }),
                 db::DbError);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(PharmacyChecksTest, ParameterValuesTakeTheirDeclaredTypes)
{
    using lookups::ParameterType;
    struct Case
    {
        ParameterType type;
        QVariant value, sent;
    };
    for (const Case &c : {Case{ParameterType::VarChar, QStringLiteral("CM1"), QStringLiteral("CM1")},
                          Case{ParameterType::VarChar, 12, QStringLiteral("12")},
                          Case{ParameterType::Double, QStringLiteral("2.5"), 2.5},
                          Case{ParameterType::Currency, 0.00005, 0.0001},
                          Case{ParameterType::Currency, -19.99994, -19.9999},
                          Case{ParameterType::Integer, 2.5, 2},
                          Case{ParameterType::Integer, qint16(-7), -7}}) {
        SCOPED_TRACE(c.value.toString().toStdString());
        const QVariant sent = lookups::typedValue({QStringLiteral("@p"), c.type, 10, c.value});
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(sent.typeId(), c.sent.typeId());
    }
    EXPECT_TRUE(lookups::typedValue({QStringLiteral("@p"), ParameterType::VarChar, 10, QVariant()}).isNull());
    EXPECT_THROW(lookups::typedValue({QStringLiteral("@p"), ParameterType::Double, 0, QVariant()}), db::DbError);
    EXPECT_THROW(lookups::typedValue({QStringLiteral("@p"), ParameterType::Integer, 0, QStringLiteral("one")}), db::DbError);
}

TEST_F(PharmacyChecksTest, CreditMemoNumbersAndStockOnHand)
{
    const auto card = [&](const QString &ref, const QString &itemID, const QVariant &quantity, const QVariant &memo = QVariant()) {
        db.insert(QStringLiteral("INVENTORY..tbInvStockcard"),
                  QVariantMap{{QStringLiteral("RefNum"), ref}, {QStringLiteral("ItemID"), itemID},
                              {QStringLiteral("LocationID"), QStringLiteral("L01")}, {QStringLiteral("Quantity"), quantity},
                              {QStringLiteral("CreditMemoNum"), memo}});
    };
    card(QStringLiteral("RR1"), QStringLiteral("PH-A"), 120);
    card(QStringLiteral("PH1"), QStringLiteral("PH-A"), -8);
    card(QStringLiteral("CM1"), QStringLiteral("PH-A"), 2.5, QStringLiteral("CM1"));
    card(QStringLiteral("RR2"), QStringLiteral("PH-B"), 3.5);
    card(QStringLiteral("RR3"), QStringLiteral("PH-C"), QVariant());

    EXPECT_TRUE(CreditMemoExists(QStringLiteral(" CM1  ")));
    EXPECT_FALSE(CreditMemoExists(QStringLiteral("CM2")));

    struct Case
    {
        const char *location, *item;
        qint32 onHand;
    };
    // Fractions go to the nearest whole number, halves to the even one.
    for (const Case &c : {Case{"L01", "PH-A", 114}, Case{"L01", "PH-B", 4}, Case{"L02", "PH-A", 0}, Case{"L01", "PH-Z", 0}}) {
        SCOPED_TRACE(std::string(c.location) + "/" + c.item);
        EXPECT_EQ(GetDrugOnHand(QString::fromLatin1(c.location), QString::fromLatin1(c.item)), c.onHand);
    }
    // A quantity the stock card cannot give is the caller's error.
    EXPECT_THROW(GetDrugOnHand(QStringLiteral("L01"), QStringLiteral("PH-C")), db::DbError);
    breakTable(QStringLiteral("INVENTORY.tbInvStockcard"));
    EXPECT_THROW(CreditMemoExists(QStringLiteral("CM1")), db::DbError);
    EXPECT_THROW(GetDrugOnHand(QStringLiteral("L01"), QStringLiteral("PH-A")), db::DbError);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(PharmacyChecksTest, RegulatedDrugsAndTheDoctorsS2Licence)
{
    item(QStringLiteral("PH-MORP10"), {{QStringLiteral("ItemClassificationID"), QStringLiteral("REG")}});
    item(QStringLiteral("PH-PARA5"), {{QStringLiteral("ItemClassificationID"), QStringLiteral("ANALG")}});
    item(QStringLiteral("PH-X"), {{QStringLiteral("ItemClassificationID"), QVariant()}});
    db.insert(QStringLiteral("BUILD_FILE..tbCoDoctor"),
              QList<QVariantMap>{{{QStringLiteral("DoctorID"), QStringLiteral("D1")}, {QStringLiteral("S2Number"), QStringLiteral("S2-10411")}},
                                 {{QStringLiteral("DoctorID"), QStringLiteral("D2")}, {QStringLiteral("S2Number"), QStringLiteral("")}},
                                 {{QStringLiteral("DoctorID"), QStringLiteral("D3")}, {QStringLiteral("S2Number"), QVariant()}}});

    // While the setting names no class, no item is regulated.
    for (const char *itemID : {"PH-MORP10", "PH-PARA5", "PH-X"})
        EXPECT_FALSE(CheckRegulatedDrug(QString::fromLatin1(itemID))) << itemID;
    setting(QStringLiteral("RegulatedDrugsClassID"), QStringLiteral("REG"));
    EXPECT_TRUE(CheckRegulatedDrug(QStringLiteral("PH-MORP10")));
    EXPECT_FALSE(CheckRegulatedDrug(QStringLiteral("PH-PARA5")));
    EXPECT_FALSE(CheckRegulatedDrug(QStringLiteral("PH-X")));
    EXPECT_FALSE(CheckRegulatedDrug(QStringLiteral("PH-NONE")));

    EXPECT_TRUE(CheckS2License(QStringLiteral("D1")));
    EXPECT_FALSE(CheckS2License(QStringLiteral("D2")));
    EXPECT_FALSE(CheckS2License(QStringLiteral("D3")));
    EXPECT_FALSE(CheckS2License(QStringLiteral("D9")));
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_EQ(db.count(QStringLiteral("STATION..tbNurseErrLog")), 0);
}

TEST_F(PharmacyChecksTest, FailedRegulatedDrugChecksAreLoggedAndRaised)
{
    // SaveErrLog is off: only the checks' own rows are written.
    // Logged under the nurse at the keyboard: the checks run before anyone signs.
    logInNurse();
    breakTable(QStringLiteral("INVENTORY.tbInvMaster"));
    breakTable(QStringLiteral("BUILD_FILE.tbCoDoctor"));

    // Neither "regulated" nor a licence "not found" for a question nobody
    // answered: the request that asked ends where the fault is told.
    expectRaised(script, [] { CheckRegulatedDrug(QStringLiteral("PH-MORP10")); }, QStringLiteral("tbInvMaster"));
    expectRaised(script, [] { CheckS2License(QStringLiteral("D1")); }, QStringLiteral("tbCoDoctor"));

    const db::Recordset log = db.rows(QStringLiteral("STATION..tbNurseErrLog"));
    ASSERT_EQ(log.recordCount(), 2);
    EXPECT_EQ(log.value(0, QStringLiteral("ErrSource")).toString(), QStringLiteral("CheckRegulatedDrug (fn)"));
    EXPECT_EQ(log.value(1, QStringLiteral("ErrSource")).toString(), QStringLiteral("CheckS2License (fn)"));
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(log.value(row, QStringLiteral("ModuleName")).toString(), QStringLiteral("Corvella"));
        EXPECT_EQ(log.value(row, QStringLiteral("UserID")).toString(), QStringLiteral("10231"));
        EXPECT_FALSE(log.value(row, QStringLiteral("ErrMessage")).toString().isEmpty());
    }

    // The log row itself failing reaches the caller, with nothing shown.
    breakTable(QStringLiteral("STATION.tbNurseErrLog"));
    EXPECT_THROW(CheckS2License(QStringLiteral("D1")), db::DbError);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(PharmacyChecksTest, AntibioticReachesItsSixthDay)
{
    item(QStringLiteral("PH-CEFT1G"), {{QStringLiteral("GenericID"), QStringLiteral("G001")}, {QStringLiteral("IsAntibiotic"), 1}});
    item(QStringLiteral("PH-CEFT2G"), {{QStringLiteral("GenericID"), QStringLiteral("G001")}, {QStringLiteral("IsAntibiotic"), 1}});
    item(QStringLiteral("PH-PARA5"), {{QStringLiteral("GenericID"), QStringLiteral("G003")}});
    db.insert(QStringLiteral("INVENTORY..tbForGeneric"),
              QList<QVariantMap>{{{QStringLiteral("GenericID"), QStringLiteral("G001")}, {QStringLiteral("GenericName"), QStringLiteral("CEFTRIAXONE")}},
                                 {{QStringLiteral("GenericID"), QStringLiteral("G003")}, {QStringLiteral("GenericName"), QVariant()}}});
    const auto request = [&](const QString &num, const QString &idNum, const QString &itemID, const QString &when,
                             const QString &status = QStringLiteral("X")) {
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{QStringLiteral("RequestNum"), num}, {QStringLiteral("IDNum"), idNum},
                              {QStringLiteral("RevenueID"), QStringLiteral("PH")}, {QStringLiteral("ItemID"), itemID},
                              {QStringLiteral("RequestDate"), when}, {QStringLiteral("RecordStatus"), status}});
    };
    // The server's today is 12/12/2026: a course started on the 7th is on its
    // sixth day, one started on the 8th on its fifth; a revoked request does
    // not start a course.
    request(QStringLiteral("PH1"), QStringLiteral("1001"), QStringLiteral("PH-CEFT1G"), QStringLiteral("2026-12-07 20:00:00"));
    request(QStringLiteral("PH2"), QStringLiteral("1001"), QStringLiteral("PH-CEFT2G"), QStringLiteral("2026-12-12 09:00:00"), QString());
    request(QStringLiteral("PH3"), QStringLiteral("1002"), QStringLiteral("PH-CEFT1G"), QStringLiteral("2026-12-08 06:00:00"));
    request(QStringLiteral("PH4"), QStringLiteral("1002"), QStringLiteral("PH-CEFT1G"), QStringLiteral("2026-12-01 06:00:00"),
            QStringLiteral("R"));

    EXPECT_TRUE(IsAntibiotic(QStringLiteral("PH-CEFT2G")));
    EXPECT_FALSE(IsAntibiotic(QStringLiteral("PH-PARA5")));
    EXPECT_EQ(GetItemGenericID(QStringLiteral("PH-CEFT2G")), QStringLiteral("G001"));
    EXPECT_EQ(GetGenericName(QStringLiteral("G001")), QStringLiteral("CEFTRIAXONE"));
    EXPECT_EQ(GetGenericName(QStringLiteral("G003")), QString());
    EXPECT_EQ(GetGenericName(QStringLiteral("G999")), QString());
    EXPECT_EQ(GetItemGenericID(QStringLiteral("PH-NONE")), QString());

    const AntibioticSixthDay due =
        CheckAntibioticSixthDay(QStringLiteral("1001"), QStringLiteral("PH2"), QStringLiteral("PH-CEFT2G"), QStringLiteral("0"));
    EXPECT_TRUE(due.due);
    EXPECT_EQ(due.genericName, QStringLiteral("CEFTRIAXONE"));
    EXPECT_EQ(due.day1, QDateTime(QDate(2026, 12, 7), QTime(20, 0)));

    for (const auto &[idNum, itemID] : {std::pair{"1002", "PH-CEFT1G"}, std::pair{"1001", "PH-PARA5"}, std::pair{"1003", "PH-CEFT1G"}}) {
        SCOPED_TRACE(std::string(idNum) + "/" + itemID);
        const AntibioticSixthDay notDue = CheckAntibioticSixthDay(QString::fromLatin1(idNum), QStringLiteral("PH3"),
                                                                  QString::fromLatin1(itemID), QStringLiteral("0"));
        EXPECT_FALSE(notDue.due);
        EXPECT_EQ(notDue.genericName, QString());
        EXPECT_EQ(notDue.day1, serverNow());
        EXPECT_EQ(ServerDate, serverNow());
    }
    EXPECT_TRUE(script.shown().isEmpty());

    // A course whose first day the database cannot give is raised, never
    // answered with a first day of its own.
    replaceProcedure(QStringLiteral("STATION..CheckOn6thDay"),
                     QStringLiteral("SELECT 'CEFTRIAXONE' AS \"GenericName\", NULL AS \"Day1\" WHERE ?4 IS NOT NULL"));
    expectRaised(
        script,
        [] { CheckAntibioticSixthDay(QStringLiteral("1002"), QStringLiteral("PH3"), QStringLiteral("PH-CEFT1G"), QStringLiteral("0")); },
        QStringLiteral("Invalid use of Null"));

    breakTable(QStringLiteral("INVENTORY.tbInvMaster"));
    breakTable(QStringLiteral("INVENTORY.tbForGeneric"));
    expectRaised(script, [] { IsAntibiotic(QStringLiteral("PH-CEFT2G")); }, QStringLiteral("tbInvMaster"));
    expectRaised(script, [] { GetItemGenericID(QStringLiteral("PH-CEFT2G")); }, QStringLiteral("tbInvMaster"));
    expectRaised(script, [] { GetGenericName(QStringLiteral("G001")); }, QStringLiteral("tbForGeneric"));
}

// The courses of a save read together answer each course as its check
// alone does, in the order asked: a due course between two that are not
// due keeps its own name and first day. Four courses take the round trips
// of two.
TEST_F(PharmacyChecksTest, TheCoursesOfASaveAreReadTogetherAndEachAnsweredAsAlone)
{
    item(QStringLiteral("PH-CEFT1G"), {{QStringLiteral("GenericID"), QStringLiteral("G001")}, {QStringLiteral("IsAntibiotic"), 1}});
    item(QStringLiteral("PH-PIPT45"), {{QStringLiteral("GenericID"), QStringLiteral("G002")}, {QStringLiteral("IsAntibiotic"), 1}});
    db.insert(QStringLiteral("INVENTORY..tbForGeneric"),
              QList<QVariantMap>{{{QStringLiteral("GenericID"), QStringLiteral("G001")}, {QStringLiteral("GenericName"), QStringLiteral("CEFTRIAXONE")}},
                                 {{QStringLiteral("GenericID"), QStringLiteral("G002")}, {QStringLiteral("GenericName"), QStringLiteral("PIPERACILLIN")}}});
    const auto request = [&](const QString &num, const QString &itemID, const QString &when, const QString &status) {
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{QStringLiteral("RequestNum"), num}, {QStringLiteral("IDNum"), QStringLiteral("1001")},
                              {QStringLiteral("RevenueID"), QStringLiteral("PH")}, {QStringLiteral("ItemID"), itemID},
                              {QStringLiteral("RequestDate"), when}, {QStringLiteral("RecordStatus"), status}});
    };
    // Ceftriaxone began on the 7th (its sixth day today), piperacillin on
    // the 9th (its fourth).
    request(QStringLiteral("PH1"), QStringLiteral("PH-CEFT1G"), QStringLiteral("2026-12-07 20:00:00"), QStringLiteral("X"));
    request(QStringLiteral("PH2"), QStringLiteral("PH-PIPT45"), QStringLiteral("2026-12-09 08:00:00"), QStringLiteral("X"));
    for (const char *num : {"PH10", "PH11", "PH12", "PH13"})
        request(QLatin1String(num), QString::fromLatin1(num) == QLatin1String("PH11") ? QStringLiteral("PH-CEFT1G") : QStringLiteral("PH-PIPT45"),
                QStringLiteral("2026-12-12 09:00:00"), QString());

    const QList<AntibioticCourse> courses{{QStringLiteral("PH10"), QStringLiteral("PH-PIPT45")},
                                          {QStringLiteral("PH11"), QStringLiteral("PH-CEFT1G")},
                                          {QStringLiteral("PH12"), QStringLiteral("PH-PIPT45")},
                                          {QStringLiteral("PH13"), QStringLiteral("PH-PIPT45")}};
    QList<quint64> trips;
    for (qsizetype count : {2, 4}) {
        const QList<AntibioticCourse> asked = courses.first(count);
        const quint64 before = db.connection().roundTrips();
        const std::vector<AntibioticSixthDay> answers = CheckAntibioticsSixthDay(QStringLiteral("1001"), asked, QStringLiteral("0"));
        trips << db.connection().roundTrips() - before;
        ASSERT_EQ(answers.size(), std::size_t(count));
        for (qsizetype i = 0; i < count; ++i) {
            SCOPED_TRACE(asked[i].requestNum.toStdString());
            const AntibioticSixthDay alone =
                CheckAntibioticSixthDay(QStringLiteral("1001"), asked[i].requestNum, asked[i].itemID, QStringLiteral("0"));
            EXPECT_EQ(answers[std::size_t(i)].due, alone.due);
            EXPECT_EQ(answers[std::size_t(i)].genericName, alone.genericName);
            EXPECT_EQ(answers[std::size_t(i)].day1, alone.day1);
            EXPECT_EQ(answers[std::size_t(i)].due, asked[i].itemID == QStringLiteral("PH-CEFT1G"));
        }
    }
    EXPECT_EQ(trips[0], trips[1]);
    EXPECT_TRUE(script.shown().isEmpty());
    EXPECT_TRUE(CheckAntibioticsSixthDay(QStringLiteral("1001"), {}, QStringLiteral("0")).empty());
}

TEST_F(PharmacyChecksTest, FormularyListAndTheItemsOwnFlag)
{
    item(QStringLiteral("PH-1"), {{QStringLiteral("PNF"), 1}});
    item(QStringLiteral("PH-0"), {{QStringLiteral("PNF"), 0}});
    item(QStringLiteral("PH-T"), {{QStringLiteral("PNF"), QStringLiteral("True")}});
    item(QStringLiteral("PH-F"), {{QStringLiteral("PNF"), QStringLiteral("false")}});
    item(QStringLiteral("PH-N"), {{QStringLiteral("PNF"), QVariant()}});

    EXPECT_TRUE(IsPNFItem(QStringLiteral("PH-1")));
    EXPECT_FALSE(IsPNFItem(QStringLiteral("PH-0")));
    EXPECT_FALSE(IsPNFItem(QStringLiteral("PH-9")));

    struct Case
    {
        const char *item;
        bool pnf;
    };
    for (const Case &c : {Case{"PH-1", true}, Case{"PH-0", false}, Case{"PH-T", true}, Case{"PH-F", false}, Case{"PH-9", false}}) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(GetItemPNF(QString::fromLatin1(c.item)), c.pnf);
    }
    EXPECT_TRUE(script.shown().isEmpty());
    // An empty flag is no truth value.
    expectRaised(script, [] { GetItemPNF(QStringLiteral("PH-N")); }, QStringLiteral("Type mismatch"));

    breakTable(QStringLiteral("INVENTORY.tbInvMaster"));
    expectRaised(script, [] { IsPNFItem(QStringLiteral("PH-1")); }, QStringLiteral("tbInvMaster"));
}

TEST_F(PharmacyChecksTest, MedicinesNotYetAdministered)
{
    const auto issued = [&](const QString &idNum, const QString &itemID, double quantity, double given) {
        db.insert(QStringLiteral("STATION..tbNursePatientMedicines"),
                  QVariantMap{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("ItemID"), itemID},
                              {QStringLiteral("Quantity"), quantity}, {QStringLiteral("Administered"), given}});
    };
    issued(QStringLiteral("1001"), QStringLiteral("PH-PARA5"), 20, 18);
    issued(QStringLiteral("1001"), QStringLiteral("PH-CEFT1G"), 8, 8);
    issued(QStringLiteral("1002"), QStringLiteral("PH-CEFT1G"), 8, 8);

    struct Case
    {
        const char *idNum, *item;
        qint16 mode;
        bool waiting;
    };
    for (const Case &c : {Case{"1001", "", 1, true}, Case{"1001", "PH-PARA5", 2, true}, Case{"1001", "PH-CEFT1G", 2, false},
                          Case{"1002", "", 1, false}, Case{"1003", "", 1, false}}) {
        SCOPED_TRACE(std::string(c.idNum) + "/" + c.item);
        EXPECT_EQ(HasNotAdministeredMeds(QString::fromLatin1(c.idNum), QString::fromLatin1(c.item), c.mode), c.waiting);
    }
    EXPECT_TRUE(script.shown().isEmpty());

    // A count the database leaves empty, or no row, is nothing waiting.
    replaceProcedure(QStringLiteral("STATION..Check_NotAdministeredMeds"),
                     QStringLiteral("SELECT NULL AS \"Unused\" WHERE ?1 = '1001' AND coalesce(?2, ?3) IS NOT NULL"));
    EXPECT_FALSE(HasNotAdministeredMeds(QStringLiteral("1001"), QString(), 1));
    EXPECT_FALSE(HasNotAdministeredMeds(QStringLiteral("1002"), QString(), 1));
    db::unregisterStandInProcedure(QStringLiteral("STATION..Check_NotAdministeredMeds"));

    // A check that could not count neither lets the discharge or the request
    // go on nor refuses them in its words: it raises.
    breakTable(QStringLiteral("STATION.tbNursePatientMedicines"));
    expectRaised(script, [] { HasNotAdministeredMeds(QStringLiteral("1002"), QString(), 1); },
                 QStringLiteral("tbNursePatientMedicines"));
}

TEST_F(PharmacyChecksTest, PharmacyCreditLimit)
{
    for (const char *idNum : {"1001", "1002"})
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
                  QVariantMap{{QStringLiteral("IDNum"), QString::fromLatin1(idNum)}, {QStringLiteral("HospNum"), QStringLiteral("H")}});
    // 1001: 1,500.00 charged, 500.25 credited back, 250.25 requested and
    // pending; a processed request is on the bill already.
    db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
              QList<QVariantMap>{{{QStringLiteral("RefNum"), QStringLiteral("PH1")}, {QStringLiteral("IDNum"), QStringLiteral("1001")},
                                  {QStringLiteral("RevenueID"), QStringLiteral("PH")}, {QStringLiteral("Amount"), 1500.0}},
                                 {{QStringLiteral("RefNum"), QStringLiteral("CM1")}, {QStringLiteral("IDNum"), QStringLiteral("1001")},
                                  {QStringLiteral("RevenueID"), QStringLiteral("PH")}, {QStringLiteral("Amount"), -500.25}},
                                 {{QStringLiteral("RefNum"), QStringLiteral("LB1")}, {QStringLiteral("IDNum"), QStringLiteral("1001")},
                                  {QStringLiteral("RevenueID"), QStringLiteral("LB")}, {QStringLiteral("Amount"), 900.0}}});
    db.insert(QStringLiteral("STATION..tbNurseLogBook"),
              QList<QVariantMap>{{{QStringLiteral("RequestNum"), QStringLiteral("R1")}, {QStringLiteral("IDNum"), QStringLiteral("1001")},
                                  {QStringLiteral("RevenueID"), QStringLiteral("PH")}, {QStringLiteral("Amount"), 250.25},
                                  {QStringLiteral("RecordStatus"), QStringLiteral("")}},
                                 {{QStringLiteral("RequestNum"), QStringLiteral("R2")}, {QStringLiteral("IDNum"), QStringLiteral("1001")},
                                  {QStringLiteral("RevenueID"), QStringLiteral("PH")}, {QStringLiteral("Amount"), 1500.0},
                                  {QStringLiteral("RecordStatus"), QStringLiteral("X")}}});
    EXPECT_EQ(GetTotalPHCharges(QStringLiteral("1001")), 1250.0);
    EXPECT_EQ(GetTotalPHCharges(QStringLiteral("1002")), 0.0);
    EXPECT_EQ(GetTotalPHCharges(QStringLiteral("1009")), 0.0);

    struct Case
    {
        const char *limit, *idNum;
        bool exceeded;
    };
    // With the default limit 0 any pharmacy total is above it; a total equal
    // to the limit is not; an unknown admission has no total.
    for (const Case &c : {Case{nullptr, "1001", true}, Case{nullptr, "1002", false}, Case{nullptr, "1009", false},
                          Case{"1250", "1001", false}, Case{"1249", "1001", true}}) {
        SCOPED_TRACE(std::string(c.limit ? c.limit : "default") + "/" + c.idNum);
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup"));
        if (c.limit)
            setting(QStringLiteral("PHCreditLimit"), QString::fromLatin1(c.limit));
        else
            Parameters().LoadParameters();
        EXPECT_EQ(IsPharmacyCreditLimitExceeded(QString::fromLatin1(c.idNum)), c.exceeded);
    }
    EXPECT_TRUE(script.shown().isEmpty());

    // A total given as text is read as it stands: 1,500.75 is the whole of
    // it, never the 1 before its comma; a text that is no number is a
    // failure, raised, never the digits it begins with.
    replaceProcedure(QStringLiteral("Station..GetTotalPHCharges_Requests"),
                     QStringLiteral("SELECT CASE ?1 WHEN '1001' THEN '1,500.75' WHEN '1002' THEN '1,500.75 PHP' "
                                    "WHEN '1004' THEN 'n/a' END AS \"TotalPH\""));
    EXPECT_EQ(GetTotalPHCharges(QStringLiteral("1001")), 1500.75);
    EXPECT_TRUE(script.shown().isEmpty());
    for (const char *idNum : {"1002", "1004"}) {
        SCOPED_TRACE(idNum);
        expectRaised(script, [idNum] { GetTotalPHCharges(QString::fromLatin1(idNum)); }, QStringLiteral("Type mismatch"));
    }

    // An empty total is raised: no total to add to, and the limit neither
    // passed nor told as used up.
    expectRaised(script, [] { GetTotalPHCharges(QStringLiteral("1003")); }, QStringLiteral("Invalid use of Null"));
    expectRaised(script, [] { IsPharmacyCreditLimitExceeded(QStringLiteral("1003")); }, QStringLiteral("Invalid use of Null"));
}

TEST_F(PharmacyChecksTest, InventorySwitch89AndDoctorUsers)
{
    EXPECT_FALSE(GetInventorySwitch89());
    struct Case
    {
        QVariant value;
        bool on;
    };
    for (const Case &c : {Case{1, true}, Case{0, false}, Case{QVariant(), false}, Case{-1, true}}) {
        SCOPED_TRACE(c.value.toString().toStdString());
        db.exec(QStringLiteral("DELETE FROM INVENTORY..tbInvSwitch"));
        db.insert(QStringLiteral("INVENTORY..tbInvSwitch"), QVariantMap{{QStringLiteral("IDKey"), QStringLiteral("89")},
                                                                         {QStringLiteral("KeyValue"), c.value}});
        EXPECT_EQ(GetInventorySwitch89(), c.on);
    }

    db.insert(QStringLiteral("PASSWORD..tbPassWordMain"),
              QList<QVariantMap>{{{QStringLiteral("EmployeeID"), QStringLiteral("20011")}, {QStringLiteral("DepartmentID"), QStringLiteral("16")},
                                  {QStringLiteral("DoctorID"), QStringLiteral("D0112")}},
                                 {{QStringLiteral("EmployeeID"), QStringLiteral("10231")}, {QStringLiteral("DepartmentID"), QStringLiteral("16")},
                                  {QStringLiteral("DoctorID"), QStringLiteral("")}}});
    EXPECT_TRUE(IsDoctorUser(QStringLiteral("20011")));
    EXPECT_FALSE(IsDoctorUser(QStringLiteral("10231")));
    EXPECT_FALSE(IsDoctorUser(QStringLiteral("99999")));
    EXPECT_TRUE(script.shown().isEmpty());

    breakTable(QStringLiteral("INVENTORY.tbInvSwitch"));
    EXPECT_THROW(GetInventorySwitch89(), db::DbError);
    breakTable(QStringLiteral("PASSWORD.tbPassWordMain"));
    expectRaised(script, [] { IsDoctorUser(QStringLiteral("20011")); }, QStringLiteral("tbPassWordMain"));
}

} // namespace
