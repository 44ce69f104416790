// Charge-slip numbers, late charges, unpaid assessments, the outstanding
// balance and the credit line with its money rules.

#include "LookupsFixture.h"
#include "ReportedFailures.h"

#include "lookups/modStartBillingChecks.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

#include <limits>

using namespace modStart;

namespace {

class BillingChecksTest : public LookupsTest
{
protected:
    void bill(const QString &refNum, const QString &idNum, const QVariant &amount,
              const QString &when = QStringLiteral("2026-12-05 10:00:00"))
    {
        db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                  QVariantMap{{QStringLiteral("RefNum"), refNum}, {QStringLiteral("IDNum"), idNum},
                              {QStringLiteral("Amount"), amount}, {QStringLiteral("TransDate"), when}});
    }

    void pending(const QString &idNum, double amount, const QString &status = QStringLiteral(""))
    {
        db.insert(QStringLiteral("STATION..tbNurseLogBook"),
                  QVariantMap{{QStringLiteral("RequestNum"), QStringLiteral("R%1").arg(db.count(QStringLiteral("STATION..tbNurseLogBook")))},
                              {QStringLiteral("IDNum"), idNum}, {QStringLiteral("Amount"), amount},
                              {QStringLiteral("RecordStatus"), status}});
    }

    void creditLine(const QString &idNum, const QVariant &limit)
    {
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient2"),
                  QVariantMap{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("CreditLine"), limit}});
    }
};

TEST_F(BillingChecksTest, ChargeSlipNumberInUse)
{
    bill(QStringLiteral("CS1"), QStringLiteral("1001"), 100);
    db.insert(QStringLiteral("BILLING..tbCashAssessment"),
              QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("CA1")}, {QStringLiteral("IDNum"), QStringLiteral("1001")}});
    db.insert(QStringLiteral("INVENTORY..tbInvStockcard"), QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("SC1")}});

    struct Case
    {
        const char *number;
        bool fifteenSlips;
        bool exists;
    };
    for (const Case &c : {Case{" CS1 ", false, true}, Case{"CA1", false, false}, Case{" SC1", false, true},
                          Case{"NEW1", false, false}, Case{"CS1", true, true}, Case{"CA1 ", true, true},
                          Case{"SC1", true, true}, Case{"NEW1", true, false}}) {
        SCOPED_TRACE(std::string(c.number) + (c.fifteenSlips ? " fifteen" : ""));
        db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup"));
        setting(QStringLiteral("FifteenCSlipFormat"), c.fifteenSlips ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(RefNumExists(QString::fromLatin1(c.number)), c.exists);
    }

    EXPECT_TRUE(CashAssessmentRefNumExists(QStringLiteral(" CA1 ")));
    EXPECT_FALSE(CashAssessmentRefNumExists(QStringLiteral("CS1")));
    // A number is never taken on a question nobody answered.
    breakTable(QStringLiteral("BILLING.tbCashAssessment"));
    expectRaised(script, [] { CashAssessmentRefNumExists(QStringLiteral("CA1")); }, QStringLiteral("tbCashAssessment"));
    EXPECT_THROW(RefNumExists(QStringLiteral("NEW1")), db::DbError); // with FifteenCSlipFormat on
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(BillingChecksTest, LateChargesAndUnpaidAssessments)
{
    db.insert(QStringLiteral("PATIENT_DATA..tbPatient"),
              QList<QVariantMap>{{{QStringLiteral("IDNum"), QStringLiteral("1001")}, {QStringLiteral("HospNum"), QStringLiteral("H1")},
                                  {QStringLiteral("LateCharges"), 1}},
                                 {{QStringLiteral("IDNum"), QStringLiteral("1002")}, {QStringLiteral("HospNum"), QStringLiteral("H2")},
                                  {QStringLiteral("LateCharges"), 0}}});
    EXPECT_TRUE(IsForReceivableUpdate(QStringLiteral(" 1001 ")));
    EXPECT_FALSE(IsForReceivableUpdate(QStringLiteral("1002")));
    EXPECT_FALSE(IsForReceivableUpdate(QStringLiteral("9999")));

    auto assessment = [this](const QString &refNum, const QString &idNum, const QVariant &receipt) {
        db.insert(QStringLiteral("BILLING..tbCashAssessment"),
                  QVariantMap{{QStringLiteral("RefNum"), refNum}, {QStringLiteral("IDNum"), idNum},
                              {QStringLiteral("RevenueID"), QStringLiteral("NS")}, {QStringLiteral("ORNumber"), receipt}});
    };
    assessment(QStringLiteral("CA1"), QStringLiteral("1001"), QVariant());
    assessment(QStringLiteral("CA2"), QStringLiteral("1002"), QVariant());
    assessment(QStringLiteral("CA3"), QStringLiteral("1002"), QVariant());
    assessment(QStringLiteral("CA4"), QStringLiteral("1003"), QStringLiteral("OR-1"));
    EXPECT_TRUE(HasUnpaidAssessments(QStringLiteral("1001"), QStringLiteral("NS")));
    EXPECT_TRUE(HasUnpaidAssessments(QStringLiteral("1002"), QStringLiteral("NS")));
    EXPECT_FALSE(HasUnpaidAssessments(QStringLiteral("1003"), QStringLiteral("NS")));
    EXPECT_FALSE(HasUnpaidAssessments(QStringLiteral("1001"), QStringLiteral("LB")));
    EXPECT_TRUE(script.shown().isEmpty());

    breakTable(QStringLiteral("BILLING.tbCashAssessment"));
    expectRaised(script, [] { HasUnpaidAssessments(QStringLiteral("1001"), QStringLiteral("NS")); },
                 QStringLiteral("tbCashAssessment"));
    breakTable(QStringLiteral("PATIENT_DATA.tbPatient"));
    EXPECT_THROW(IsForReceivableUpdate(QStringLiteral("1001")), db::DbError);
}

TEST_F(BillingChecksTest, OutstandingBalanceText)
{
    struct Case
    {
        QVariantList amounts;
        const char *expected;
    };
    const QList<Case> cases{{{}, ".00"},
                            {{1000.0, 234.5}, "1,234.50"},
                            {{12345.678}, "12,345.68"},
                            {{0.5}, ".50"},
                            {{1234567.891}, "1,234,567.89"},
                            {{-1234.5}, "-1,234.50"},
                            {{100.0, -100.0}, ".00"}};
    int patient = 0;
    for (const Case &c : cases) {
        const QString idNum = QString::number(1000 + ++patient);
        for (const QVariant &amount : c.amounts)
            bill(QStringLiteral("CS%1").arg(db.count(QStringLiteral("BILLING..tbBillDailyBill"))), idNum, amount);
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(GetOutstandingBalance(idNum), QString::fromLatin1(c.expected));
    }
    // What is billed after the server's now does not count yet.
    bill(QStringLiteral("CS-LATE"), QStringLiteral("2001"), 500.0, QStringLiteral("2026-12-12 10:00:01"));
    EXPECT_EQ(GetOutstandingBalance(QStringLiteral("2001")), QStringLiteral(".00"));
    EXPECT_TRUE(script.shown().isEmpty());

    breakTable(QStringLiteral("BILLING.tbBillDailyBill"));
    script.answer(ui::vbOK);
    // Told, and shown as not read: never a zero balance she would take for paid.
    EXPECT_EQ(GetOutstandingBalance(QStringLiteral("1002")), QStringLiteral("(not read)"));
    expectReportedFailures(script, QStringLiteral("tbBillDailyBill"));
}

TEST_F(BillingChecksTest, CreditLineAndBillsAreWholeNumbersHalvesToEven)
{
    struct Case
    {
        QVariant amount;
        qint32 whole;
    };
    int patient = 0;
    for (const Case &c : {Case{1234.5, 1234}, Case{1235.5, 1236}, Case{1234.49, 1234}, Case{1234.51, 1235},
                          Case{-2.5, -2}, Case{2147483646.5, 2147483646}, Case{QVariant(), 0}}) {
        const QString idNum = QString::number(1000 + ++patient);
        SCOPED_TRACE(c.amount.toString().toStdString());
        if (!c.amount.isNull())
            bill(QStringLiteral("CS%1").arg(patient), idNum, c.amount);
        creditLine(idNum, c.amount.isNull() ? QVariant(0) : c.amount);
        EXPECT_EQ(GetTotalCurrentBill(idNum), c.whole);
        EXPECT_EQ(GetCreditLine(idNum), c.whole);
    }
    EXPECT_EQ(GetCreditLine(QStringLiteral("9999")), 0);

    pending(QStringLiteral("1001"), 100.25);
    pending(QStringLiteral("1001"), 0.5);
    pending(QStringLiteral("1001"), 999.0, QStringLiteral("X"));
    EXPECT_DOUBLE_EQ(GetTotalPendingBill(QStringLiteral("1001")), 100.75);
    EXPECT_DOUBLE_EQ(GetTotalPendingBill(QStringLiteral("9999")), 0);
    EXPECT_TRUE(script.shown().isEmpty());

    // A blank admission number asks nothing.
    const quint64 before = db.connection().statementCount();
    EXPECT_EQ(GetCreditLine(QStringLiteral("   ")), 0);
    EXPECT_EQ(GetTotalCurrentBill(QString()), 0);
    EXPECT_EQ(GetTotalPendingBill(QStringLiteral(" ")), 0);
    EXPECT_EQ(db.connection().statementCount(), before);

    // Beyond 32 bits, and a missing credit line, are failures, raised: never
    // a credit line or a bill of 0.
    creditLine(QStringLiteral("3001"), 2147483647.5);
    bill(QStringLiteral("CS-BIG"), QStringLiteral("3001"), 3.0e9);
    creditLine(QStringLiteral("3002"), QVariant());
    expectRaised(script, [] { GetCreditLine(QStringLiteral("3001")); }, QStringLiteral("Overflow"));
    expectRaised(script, [] { GetTotalCurrentBill(QStringLiteral("3001")); }, QStringLiteral("Overflow"));
    expectRaised(script, [] { GetCreditLine(QStringLiteral("3002")); }, QStringLiteral("Invalid use of Null"));
}

TEST_F(BillingChecksTest, EntryGridTotalOfTheAmountsBeingSaved)
{
    EXPECT_EQ(GetEntryGridTotal({}), 0.0);
    EXPECT_EQ(GetEntryGridTotal({QString()}), 0.0);
    EXPECT_DOUBLE_EQ(GetEntryGridTotal({QStringLiteral("100.50"), QString(), QStringLiteral("1,200"), QStringLiteral(" 3 ")}),
                     1303.5);
    EXPECT_DOUBLE_EQ(GetEntryGridTotal({QStringLiteral("350"), QStringLiteral("1450.25")}), 1800.25);
    EXPECT_TRUE(script.shown().isEmpty());

    // An amount of blanks is no amount: raised, never the sum before it.
    expectRaised(
        script,
        [] { GetEntryGridTotal({QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("  "), QStringLiteral("5")}); },
        QStringLiteral("Type mismatch"));
}

TEST_F(BillingChecksTest, WithinCreditLineWhenTheSumIsNotAboveIt)
{
    creditLine(QStringLiteral("1001"), 10000);
    bill(QStringLiteral("CS1"), QStringLiteral("1001"), 6000.0);
    pending(QStringLiteral("1001"), 1000.0);

    struct Case
    {
        const char *idNum;
        const char *gridAmount;
        bool within;
    };
    for (const Case &c : {Case{"1001", "3000", true}, Case{"1001", "3000.01", false}, Case{"1001", "", true},
                          Case{"9999", "", true}, Case{"9999", "0.01", false}}) {
        SCOPED_TRACE(std::string(c.idNum) + " + " + c.gridAmount);
        EXPECT_EQ(IsWithinCreditLine(QString::fromLatin1(c.idNum), {QString::fromLatin1(c.gridAmount)}), c.within);
    }
    // A patient without a credit-line row who owes something is beyond it.
    bill(QStringLiteral("CS2"), QStringLiteral("9998"), 1.0);
    EXPECT_FALSE(IsWithinCreditLine(QStringLiteral("9998"), {QString()}));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(BillingChecksTest, CreditLineRaisesWhenAnyPartFails)
{
    // Each failing part alone would have answered 0 and let the save
    // through; answered "not within" it would read as a credit line used up.
    creditLine(QStringLiteral("1001"), 10000);
    bill(QStringLiteral("CS1"), QStringLiteral("1001"), 6000.0);

    struct Case
    {
        const char *what;
        QStringList amounts;
        std::function<void()> breakIt;
        QString failure; ///< what the raised failure names
    };
    const QList<Case> cases{
        {"an amount", {QStringLiteral("10"), QStringLiteral("ten")}, [] {}, QStringLiteral("Type mismatch")},
        {"pending bill", {QStringLiteral("10")}, [&] { breakTable(QStringLiteral("STATION.tbNurseLogBook")); },
         QStringLiteral("tbNurseLogBook")},
        {"current bill", {QStringLiteral("10")}, [&] { breakTable(QStringLiteral("BILLING.tbBillDailyBill")); },
         QStringLiteral("tbBillDailyBill")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        expectRaised(script, [&] { IsWithinCreditLine(QStringLiteral("1001"), c.amounts); }, c.failure);
    }
}

} // namespace
