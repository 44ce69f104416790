// The patient fund (CDF) at the hospital that keeps one: where each bill
// line counts, the five figures against the fund, and the button the
// charging windows offer.
#include "ChargesFixture.h"

#include "charges/frmCashAssessment.h"
#include "charges/frmCdfViewing.h"
#include "charges/modCDF.h"
#include "platform/db/DbError.h"
#include "startup/modStartSettings.h"

#include <QLineEdit>

namespace {

using modCDF::Bucket;

// Each test starts with the hospital named ZORV, the name under which the button is offered, with
// no bill lines for the two accounts and no fund entries for the hospital number. What a figure
// shows is thus the sum of the rows the test itself adds.
class PatientFundTest : public ChargesTest
{
protected:
    PatientFundTest()
    {
        // modCDF keeps the computed figures in LastFigures, outside the windows that show them, so
        // they would outlive a test; without this reset a case could read the figures of the one
        // before it.
        modCDF::resetForTests();
        hospitalInfo(QStringLiteral("Clientname"), QStringLiteral("ZORV"));
        db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum IN (?, ?)"), {kPatient, kOutpatient});
        db.exec(QStringLiteral("DELETE FROM BILLING..tbParsCDFTransaction WHERE HospNum = ?"), {kHospNum});
    }

    static inline const QString kOutpatient = QStringLiteral("OPD0102B");

    // The reference numbers run T1, T2 and on, so the lines of one test stay apart. The item and
    // the debit or credit mark are left out of the row, which leaves the revenue code and the
    // location to decide where the line counts.
    void bill(const QString &revenue, double amount, const QVariant &location = {}, const QString &idNum = kPatient)
    {
        db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
                  QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("T%1").arg(++m_lines)},
                              {QStringLiteral("IDNum"), idNum},
                              {QStringLiteral("RevenueID"), revenue},
                              {QStringLiteral("LocationID"), location},
                              {QStringLiteral("Amount"), amount}});
    }
    void fund(double amount, double applied)
    {
        // The fund hangs on the hospital number, not on an admission. Several entries add up:
        // 1,500.00 and 584.50 in the figures test show a total fund of 2,084.50.
        db.insert(QStringLiteral("BILLING..tbParsCDFTransaction"),
                  QVariantMap{{QStringLiteral("HospNum"), kHospNum},
                              {QStringLiteral("Amount"), amount},
                              {QStringLiteral("PaidAmount"), applied}});
    }
    /// The five boxes of the CDF window as it shows now.
    QStringList shownFigures()
    {
        QStringList figures;
        // The handler must be set before showModal, which returns once the dialog has closed. It
        // copies the texts while the window lives and then clicks Close; without that click the
        // test would hang.
        script.onModal(QStringLiteral("frmCdfViewing"), [&figures](QDialog &dialog) {
            auto &cdf = static_cast<frmCdfViewing &>(dialog);
            figures = {cdf.txtHospBill->text(), cdf.txtTotalCDF->text(), cdf.txtPaidCDF->text(),
                       cdf.txtCDFBalance->text(), cdf.txtNetHospBill->text()};
            cdf.cmdClose->click();
        });
        ui::showModal(ui::form<frmCdfViewing>());
        return figures;
    }
    /// The bill of the fixture: 1,250.00 of charges, a payment of 200.00.
    void chargesAndPayment(double payment = -200)
    {
        // 600 + 400 + 250 = 1,250.00, less 200.00 paid, gives the 1,050.00 the tests expect. The
        // code " lb " in small letters with blanks, and the medicine at location 114, show that
        // neither kind of line drops out of the bill.
        bill(QStringLiteral("RA"), 600);
        bill(QStringLiteral(" lb "), 400);
        bill(QStringLiteral("PH"), 250, QStringLiteral("114"));
        bill(QStringLiteral("PY"), payment);
    }

    int m_lines = 0;
};

TEST_F(PatientFundTest, EachBillLineCountsInOneBucketByItsCodeLocationAndItem)
{
    struct Line
    {
        const char *revenue;
        const char *location;
        const char *item;
        const char *drCr;
        const char *lgrp;
        // A variant, so that a row can carry no value as well as 0 or 1. The CS line at location
        // 22 with 1 counts as a blood-bank request; the NS line there with 0 follows its location.
        QVariant hemorequest;
        Bucket bucket;
    };
    const Line lines[] = {
        {"RA", nullptr, nullptr, nullptr, nullptr, {}, Bucket::X1},
        {" or ", nullptr, nullptr, nullptr, nullptr, {}, Bucket::X4},
        {"X5", nullptr, nullptr, nullptr, nullptr, {}, Bucket::X5},
        {"X6", nullptr, nullptr, nullptr, nullptr, {}, Bucket::X6},
        {"ks", nullptr, nullptr, nullptr, nullptr, {}, Bucket::X7},
        {"CT", nullptr, nullptr, nullptr, nullptr, {}, Bucket::X8},
        {"NU", nullptr, nullptr, nullptr, nullptr, {}, Bucket::X9},
        {"HS", nullptr, nullptr, nullptr, nullptr, {}, Bucket::Y4},
        {"PA", nullptr, nullptr, nullptr, nullptr, {}, Bucket::Y5},
        {"PN", nullptr, nullptr, nullptr, nullptr, {}, Bucket::Y6},
        {"MD", nullptr, nullptr, nullptr, nullptr, {}, Bucket::MD},
        {"CP", nullptr, nullptr, nullptr, nullptr, {}, Bucket::CP},
        {"PY", nullptr, nullptr, nullptr, nullptr, {}, Bucket::Z5},
        {"CD", nullptr, nullptr, nullptr, nullptr, {}, Bucket::Z6},
        {"QF", nullptr, nullptr, nullptr, nullptr, {}, Bucket::Z8},
        // Medicines by the pharmacy that issued them.
        {"PH", "114", nullptr, nullptr, nullptr, {}, Bucket::Other},
        {"PC", " 93", nullptr, nullptr, nullptr, {}, Bucket::X8},
        {"X2", "113", nullptr, nullptr, nullptr, {}, Bucket::Y5},
        {"PH", "103", nullptr, nullptr, nullptr, {}, Bucket::X4},
        {"PH", "200", nullptr, nullptr, nullptr, {}, Bucket::X2},
        {"PH", nullptr, nullptr, nullptr, nullptr, {}, Bucket::X2},
        // Supplies: a blood-bank request before the stockroom.
        {"CS", "22", nullptr, nullptr, nullptr, 1, Bucket::X7},
        {"NS", "22", nullptr, nullptr, nullptr, 0, Bucket::Other},
        {"CC", "36", nullptr, nullptr, nullptr, {}, Bucket::X4},
        {"X3", "43", nullptr, nullptr, nullptr, {}, Bucket::X8},
        {"CS", "41", nullptr, nullptr, nullptr, {}, Bucket::X7},
        {"CS", "31", nullptr, nullptr, nullptr, {}, Bucket::Y5},
        {"CS", "5", nullptr, nullptr, nullptr, {}, Bucket::X3},
        // Pay slips: only the four known deductions count.
        {"SS", nullptr, "ss2", nullptr, nullptr, {}, Bucket::Z2},
        {"SS", nullptr, "SS9", "P", "D", {}, Bucket::None},
        // Codes of no bucket: the item first, then debit or credit, then
        // the ledger group.
        {"ZZ", nullptr, "SS2", "P", "D", {}, Bucket::Z2},
        {"ZZ", nullptr, "SS4", nullptr, nullptr, {}, Bucket::Z4},
        {"ZZ", nullptr, nullptr, " p", "D", {}, Bucket::MD},
        {"ZZ", nullptr, nullptr, "C", "d", {}, Bucket::Z6},
        {"ZZ", nullptr, nullptr, nullptr, nullptr, {}, Bucket::Other},
        {nullptr, nullptr, nullptr, nullptr, nullptr, {}, Bucket::Other},
    };
    // A missing text must reach BucketOf as a null and not as an empty text. The last row of the
    // table has a null in every column and still lands in a bucket.
    const auto value = [](const char *text) { return text ? QVariant(QString::fromLatin1(text)) : QVariant(); };
    for (const Line &line : lines) {
        const modCDF::BillRow row{value(line.revenue), value(line.location), value(line.item), value(line.drCr),
                                  value(line.lgrp), line.hemorequest};
        EXPECT_EQ(modCDF::BucketOf(row), line.bucket)
            << (line.revenue ? line.revenue : "null") << " at " << (line.location ? line.location : "-") << " item "
            << (line.item ? line.item : "-");
    }
}

TEST_F(PatientFundTest, TheFiguresSetTheBillAgainstTheFundAndShowNegativesInParentheses)
{
    // The figures worked out: bill 1,050.00; fund 1,500.00 + 584.50 = 2,084.50; used 200.00;
    // balance 2,084.50 - 200.00 = 1,884.50; net 1,050.00 - 2,084.50 - 200.00 = -1,234.50, which
    // the box writes in parentheses.
    chargesAndPayment();
    fund(1500, 200);
    fund(584.5, 0);
    EXPECT_TRUE(modCDF::ComputeCDF(kPatient, kHospNum));
    EXPECT_EQ(shownFigures(), (QStringList{QStringLiteral("1,050.00"), QStringLiteral("2,084.50"), QStringLiteral("200.00"),
                                           QStringLiteral("1,884.50"), QStringLiteral("(1,234.50)")}));
    // Shown again, the same figures: they change only with a computation.
    EXPECT_EQ(shownFigures().last(), QStringLiteral("(1,234.50)"));

    // A payment recorded with a plus sign still lowers the bill; fund
    // already applied on the bill (CP) takes the used fund on its sign.
    db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = ?"), {kPatient});
    chargesAndPayment(200);
    EXPECT_TRUE(modCDF::ComputeCDF(kPatient, kHospNum));
    EXPECT_EQ(modCDF::LastFigures.HospBill, 1050);
    bill(QStringLiteral("CP"), -500);
    // With the CP line the used fund is -500.00 - 200.00 = -700.00, so the balance grows to
    // 2,084.50 + 700.00 = 2,784.50 and the net bill is 950.00 - 2,084.50 + 700.00 = -434.50.
    EXPECT_TRUE(modCDF::ComputeCDF(kPatient, kHospNum));
    EXPECT_EQ(shownFigures(), (QStringList{QStringLiteral("950.00"), QStringLiteral("2,084.50"), QStringLiteral("(700.00)"),
                                           QStringLiteral("2,784.50"), QStringLiteral("(434.50)")}));

    // No bill yet: the fund figures still stand.
    db.exec(QStringLiteral("DELETE FROM BILLING..tbBillDailyBill WHERE IDNum = ?"), {kPatient});
    EXPECT_TRUE(modCDF::ComputeCDF(kPatient, kHospNum));
    EXPECT_EQ(shownFigures(), (QStringList{QStringLiteral("0.00"), QStringLiteral("2,084.50"), QStringLiteral("200.00"),
                                           QStringLiteral("1,884.50"), QStringLiteral("(2,284.50)")}));
}

TEST_F(PatientFundTest, AnOutpatientAccountReadsItsConsolidatedBill)
{
    bill(QStringLiteral("LB"), 900, {}, kOutpatient);
    bill(QStringLiteral("LB"), 400);
    fund(1000, 0);
    // The account goes to the bill as the window has it; the server pays no
    // heed to blanks after it.
    EXPECT_TRUE(modCDF::ComputeCDF(kOutpatient + QStringLiteral(" "), kHospNum));
    // The two accounts carry 900 and 400 under the same revenue code, so a read of the wrong
    // account, or of both together (1,300), would show here.
    EXPECT_EQ(modCDF::LastFigures.HospBill, 900);
    EXPECT_TRUE(modCDF::ComputeCDF(kPatient, kHospNum));
    EXPECT_EQ(modCDF::LastFigures.HospBill, 400);
}

TEST_F(PatientFundTest, TheChargingWindowsOfferTheButtonOnlyForAFundWithABalance)
{
    chargesAndPayment();
    const auto offered = [this] {
        frmCashAssessment &form = ui::form<frmCashAssessment>();
        // ValidateAdmission loads the admission into the shared PatientSearch, and patientFrom
        // builds the form's patient from it, so the two must run in this order and before the form
        // is shown.
        EXPECT_TRUE(modStart::PatientSearch->ValidateAdmission(kPatient));
        form.setPatient(frmCharge::patientFrom(*modStart::PatientSearch));
        form.show();
        QCoreApplication::processEvents();
        const bool cash = form.cmdCDF->isVisible() && form.cmdCDF->isEnabled();
        testsupport::unloadBetweenCases<frmCashAssessment>();
        const bool charges = openCharges().cmdCDF->isVisible();
        testsupport::unloadBetweenCases<frmCharge>();
        // Both windows are destroyed here rather than at some later turn of the event loop, so the
        // next call of offered builds new ones that look at the fund again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(cash, charges);
        return cash;
    };
    // No fund entry: no button, whatever the used fund says.
    EXPECT_FALSE(offered());
    fund(1000, 400);
    EXPECT_TRUE(offered());
    // The fund used up to the last cent: no balance, no button.
    db.exec(QStringLiteral("UPDATE BILLING..tbParsCDFTransaction SET PaidAmount = 1000 WHERE HospNum = ?"), {kHospNum});
    EXPECT_FALSE(offered());
    // Elsewhere the button is never offered.
    db.exec(QStringLiteral("UPDATE BILLING..tbParsCDFTransaction SET PaidAmount = 0 WHERE HospNum = ?"), {kHospNum});
    hospitalInfo(QStringLiteral("Clientname"), QStringLiteral("DEMO"));
    EXPECT_FALSE(offered());
}

TEST_F(PatientFundTest, AnAmountThatIsNotThereKeepsTheFiguresOfBefore)
{
    chargesAndPayment();
    fund(1500, 200);
    ASSERT_TRUE(modCDF::ComputeCDF(kPatient, kHospNum));
    db.exec(QStringLiteral("UPDATE BILLING..tbBillDailyBill SET Amount = NULL WHERE IDNum = ? AND RevenueID = 'RA'"),
            {kPatient});
    // The null amount makes ComputeCDF throw before it replaces LastFigures, so the 1,050 of the
    // last good computation stands instead of a bill that is short of the 600 charge.
    EXPECT_THROW(modCDF::ComputeCDF(kPatient, kHospNum), db::DbError);
    EXPECT_EQ(modCDF::LastFigures.HospBill, 1050);
}

} // namespace
