// The one rule of a typed quantity and a typed amount, as the entry steps and
// the saves of every pricing form apply it: what reads as a number, what is
// refused with which message, and the hospital's limits from its settings.

#include "LookupsFixture.h"

#include "lookups/EntryChecks.h"
#include "platform/ui/NumberKind.h"
#include "startup/modStartSettings.h"

namespace {

class EntryChecksTest : public LookupsTest
{
};

const QString kGreaterThanZero = QStringLiteral("Quantity should be greater than zero(0).");
const QString kWholeNumber = QStringLiteral("You are only allowed to enter whole number for quantity.");

TEST_F(EntryChecksTest, AQuantityIsAWholeNumberFromOneToTheLimit)
{
    modStart::LoadHospitalSettings();
    const struct
    {
        const char *typed;
        QString message;
    } cases[] = {
        {"1", {}},
        {"9999", {}},
        {"10000", QStringLiteral("Quantity should not be more than 9,999.")},
        {"99999999999999999999", QStringLiteral("Quantity should not be more than 9,999.")},
        {"9999999", QStringLiteral("Quantity should not be more than 9,999.")},
        {"abc", kGreaterThanZero},
        {"-3", kGreaterThanZero},
        {"0", kGreaterThanZero},
        {"1e12", kWholeNumber},
        {"2.5", kWholeNumber},
        {"1/2", kWholeNumber},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(lookups::checkQuantity(QString::fromLatin1(c.typed), true).message, c.message);
    }
}

TEST_F(EntryChecksTest, AnAmountIsANumberFromZeroToItsLimitWithTwoDecimals)
{
    modStart::LoadHospitalSettings();
    const QString invalid = QStringLiteral("Please enter a valid professional fee.");
    const QString beyond = QStringLiteral("The professional fee should not be more than 99,999,999.99.");
    const struct
    {
        const char *typed;
        QString asTyped;  ///< the entry's verdict
        QString asWorked; ///< the save's, on a cell the program may have worked out
    } cases[] = {
        {"0", {}, {}},
        {"1500", {}, {}},
        {"1,500.50", {}, {}},
        {"99999999.99", {}, {}},
        {"100000000", beyond, beyond},
        {"99999999999999999999", beyond, beyond},
        {"100,000,000,000,000,016,384", beyond, beyond},
        {"33.333", invalid, {}},
        {"abc", invalid, invalid},
        {"1e12", invalid, invalid},
        {"-3", invalid, invalid},
        {"", invalid, invalid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        EXPECT_EQ(lookups::checkAmount(typed, QStringLiteral("professional fee")).message, c.asTyped);
        EXPECT_EQ(lookups::checkAmount(typed, QStringLiteral("professional fee"), false).message, c.asWorked);
    }
}

// The hospital sets its own limits; one below one keeps the default.
TEST_F(EntryChecksTest, TheLimitsAreTheHospitalsSettings)
{
    setting(QStringLiteral("NurseMaxQuantity"), QStringLiteral("50"));
    setting(QStringLiteral("NurseMaxAmount"), QStringLiteral("20000"));
    modStart::LoadHospitalSettings();
    EXPECT_EQ(lookups::checkQuantity(QStringLiteral("50"), true).message, QString());
    EXPECT_EQ(lookups::checkQuantity(QStringLiteral("51"), true).message, QStringLiteral("Quantity should not be more than 50."));
    EXPECT_EQ(lookups::checkAmount(QStringLiteral("20000.99")).message, QString());
    EXPECT_EQ(lookups::checkAmount(QStringLiteral("20001")).message,
              QStringLiteral("The amount should not be more than 20,000.99."));

    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup WHERE Field = 'NurseMaxQuantity'"));
    setting(QStringLiteral("NurseMaxQuantity"), QStringLiteral("0"));
    modStart::LoadHospitalSettings();
    EXPECT_EQ(ui::hospitalLimits().quantity, 9999);
}

} // namespace
