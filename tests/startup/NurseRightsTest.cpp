// Numbered nurse rights: how a rights text is read, and whose rights a test
// reads.

#include "startup/ValidationFixture.h"

#include "startup/modRights.h"

namespace {

TEST(RightsText, GrantsTheCodesAfterEachBar)
{
    struct Case
    {
        const char *rights;
        const char *code;
        bool granted;
    } cases[] = {
        {"|1|12", "1", true},
        {"|1|12", "12", true}, // the last piece counts too
        {"|1|12", "2", false},
        {"|12|", "1", false},  // whole pieces only
        {"|12|", "12", true},  // a trailing bar is tolerated
        {"1|4", "4", true},
        {"1|4", "1", false},   // before the first bar is never a code
        {"| 1 |", "1", true},  // pieces are trimmed
        {"|1|4|29", " 29 ", true},
        {"|01", "1", false},   // codes are text
        {"|A", "a", false},    // and compared with regard to case
        {"|", "1", false},
        {"", "1", false},
        {"|1", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(modStart::RightsTextGrants(QString::fromLatin1(c.rights), QString::fromLatin1(c.code)), c.granted)
            << c.rights << " / " << c.code;
}

using NurseRightsTest = ValidationTest;

TEST_F(NurseRightsTest, ABlankEmployeeMeansTheLoggedInNurse)
{
    // HARPER (10231) may discharge (4) but not enter receivables (13).
    EXPECT_TRUE(modStart::HasNurseRight(QStringLiteral("4"), QString()));
    EXPECT_TRUE(modStart::HasNurseRight(QStringLiteral("4"), QStringLiteral("   ")));
    EXPECT_FALSE(modStart::HasNurseRight(QStringLiteral("13"), QString()));
    // Another employee's rights, named by code.
    EXPECT_TRUE(modStart::HasNurseRight(QStringLiteral("13"), QStringLiteral(" 10019 ")));
    EXPECT_TRUE(modStart::HasNurseRight(modStart::SupervisoryRight, QStringLiteral("10005")));
    EXPECT_FALSE(modStart::HasNurseRight(modStart::SupervisoryRight, QStringLiteral("10019")));
}

TEST_F(NurseRightsTest, NoRowOrNoTextGrantsNothingAndAChangeCountsAtOnce)
{
    EXPECT_FALSE(modStart::HasNurseRight(QStringLiteral("1"), QStringLiteral("99999")));
    db.insert(QStringLiteral("STATION..tbNurseUserRights"),
              QVariantMap{{QStringLiteral("EmployeeID"), QStringLiteral("99999")},
                          {QStringLiteral("EmployeeRights"), QVariant()}});
    EXPECT_FALSE(modStart::HasNurseRight(QStringLiteral("1"), QStringLiteral("99999")));

    db.exec(QStringLiteral("UPDATE STATION..tbNurseUserRights SET EmployeeRights = '|1' WHERE EmployeeID = '99999'"));
    EXPECT_TRUE(modStart::HasNurseRight(QStringLiteral("1"), QStringLiteral("99999")));
}

TEST_F(NurseRightsTest, AFailingReadIsNeverAGrant)
{
    db.connection().runNative(QStringLiteral("DROP TABLE \"STATION.tbNurseUserRights\""));
    EXPECT_THROW(modStart::HasNurseRight(QStringLiteral("4"), QString()), db::DbError);
}

} // namespace
