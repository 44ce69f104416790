// The case-rate lookups on the demo hospital's insurer tables: the amount
// rule, which table a code is known from, upper-casing, the specific
// descriptions, the digit filter and the longer message window.

#include "discharge/DischargeFixture.h"

#include "lookups/CaseRateLookups.h"
#include "platform/ui/FlexGrid.h"
#include "startup/frmCustomMessage.h"

#include <QPlainTextEdit>

namespace {

using namespace modStart;

// Checks the case-rate lookups in three ways: as arithmetic on a package value, as queries on the
// fixture's tables, and as helpers that work on a grid, a key code or a window. The empty subclass
// gives the tests that need the fixture's db and script a suite of their own; the amount rule and
// the digit filter need neither and run as plain tests. A test that wants a further row writes it
// with db.exec before it asks. The fee lookups answer in text, so an unknown package gives an
// empty string, not a zero.
class CaseRateLookupsTest : public DischargeTest
{
};

TEST(CaseRateAmountRule, SplitsAPackageByCaseTypeAndPercentage)
{
    struct Case
    {
        const char *name;
        CaseRatePackage package;
        int caseType;
        double hospital;
        double professional;
    };
    // The fields are the amount, the professional fee, the hospital's and the professional's
    // percentage, and the case-rate percentage as text. As a second case rate at 50 the shares are
    // 35 % and 15 % of 10000, so 3500 and 1500. Otherwise the professional gets the fixed 3000 and
    // the hospital the remaining 7000.
    const CaseRatePackage atFifty{10000, 3000, 35, 15, QStringLiteral("50")};
    // Case type 2 alone is not enough for the percentage split: at 100 or 50.5 it divides like a
    // first case rate. Two percentages of 100 give each side the whole 10000, so the shares need
    // not add up to the amount.
    const Case cases[] = {
        {"first case rate", atFifty, 1, 7000, 3000},
        {"second case rate at 50", atFifty, 2, 3500, 1500},
        {"second case rate at 100", {10000, 3000, 35, 15, QStringLiteral("100")}, 2, 7000, 3000},
        {"second case rate at 50.5", {10000, 3000, 35, 15, QStringLiteral("50.5")}, 2, 7000, 3000},
        {"second case rate, percentages Null", {10000, 3000, 100, 100, QStringLiteral("50")}, 2, 10000, 10000},
        {"another case type", atFifty, 3, 7000, 3000},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(CaseRateHospitalShare(c.package, c.caseType), c.hospital) << c.name;
        EXPECT_DOUBLE_EQ(CaseRateProfessionalShare(c.package, c.caseType), c.professional) << c.name;
    }
}

TEST_F(CaseRateLookupsTest, FeesComeFromThePackageRowWithItsNullsAsDefaults)
{
    // A Null CaseRatePercentage must lead case type 2 to the fixed split: 12000 less the PF of
    // 3600 leaves 8400 for the hospital.
    db.exec(QStringLiteral("INSERT INTO MEDICARE..tbMedPackage (PackageID, Package, Amount, PF, CaseRatePercentage) "
                           "VALUES ('T-NULLPCT', 'TEST', 12000, 3600, NULL)"));
    struct Case
    {
        const char *package;
        int caseType;
        QString hospital;
        QString professional;
    };
    // CR44950 as second case rate and T-NULLPCT both end at 8400 and 3600, but by different ways:
    // percentages of 24000 in the one, a subtraction from 12000 in the other.
    const Case cases[] = {
        {"CR44950", 1, "16800", "7200"},   // 24000 less its PF
        {"CR44950", 2, "8400", "3600"},    // 50 %: 35 % and 15 % of 24000
        {"CRJ189", 2, "15000", "15000"},   // 50 % with both percentages Null
        {"T-NULLPCT", 2, "8400", "3600"},  // no percentage: counts as 100
        {"NO-SUCH", 1, "", ""},
        {"", 2, "", ""},
    };
    for (const Case &c : cases) {
        // The label runs package and case type together: a failure of CR44950 with case type 2
        // reads CR449502.
        EXPECT_EQ(GetCaseRateHospitalFee(QLatin1String(c.package), c.caseType), c.hospital) << c.package << c.caseType;
        EXPECT_EQ(GetCaseRateProfessionalFee(QLatin1String(c.package), c.caseType), c.professional)
            << c.package << c.caseType;
    }
}

TEST_F(CaseRateLookupsTest, CodesAreKnownFromTheMasterBeforeTheCaseRateTable)
{
    db.exec(QStringLiteral("INSERT INTO MEDICARE..tbMed_MedicalCaseRates (ICDCode, PackageId, Description, Status) "
                           "VALUES ('U07.1', 'CRJ189', 'COVID-19, virus identified', '1')"));
    // I10: in the master, its case rate no longer in force.
    EXPECT_TRUE(IsKnownICDCode(QStringLiteral("I10")));
    // A known code need not have a package, so callers have to ask the two questions separately;
    // the missing package is an empty string.
    EXPECT_EQ(GetCaseRatePackageByICD(QStringLiteral("I10")), QString());
    EXPECT_EQ(GetCaseRateICDDescription(QStringLiteral("I10")), QString());
    // Only in the insurer's table, in force.
    EXPECT_TRUE(IsKnownICDCode(QStringLiteral("U07.1")));
    EXPECT_EQ(GetCaseRatePackageByICD(QStringLiteral("U07.1")), QStringLiteral("CRJ189"));
    EXPECT_FALSE(IsKnownICDCode(QStringLiteral("Z99.9")));
    // Codes go to the server as values, never as SQL.
    EXPECT_FALSE(IsKnownICDCode(QStringLiteral("Z99.9' OR '1'='1")));
    EXPECT_EQ(GetCaseRatePackageByICD(QStringLiteral("x' OR Status = '1")), QString());

    EXPECT_TRUE(IsSecondCaseRateAllowed(QStringLiteral("CR44950")));
    EXPECT_FALSE(IsSecondCaseRateAllowed(QStringLiteral("CR59514")));
    EXPECT_FALSE(IsSecondCaseRateAllowed(QString()));
    EXPECT_EQ(GetCaseRatePackageByRVS(QStringLiteral("44950")), QStringLiteral("CR44950"));
    // 44960 has no package here, yet the next test still reads a description for it from the RVS
    // table.
    EXPECT_EQ(GetCaseRatePackageByRVS(QStringLiteral("44960")), QString());
    EXPECT_EQ(GetRVSUnit(QStringLiteral("27345")), QStringLiteral("42.5"));
    EXPECT_TRUE(HasMedicareActual(QStringLiteral("2610420")));
    EXPECT_FALSE(HasMedicareActual(kIdNum));
    // The aliases the final-diagnosis editor uses are the same lookups.
    EXPECT_EQ(GetICDCaseRatePackage(QStringLiteral("J18.9")), QStringLiteral("CRJ189"));
    EXPECT_TRUE(IsValidICDCode(QStringLiteral("J18.9")));
}

TEST_F(CaseRateLookupsTest, NamesAndDescriptionsAreInCapitalsUnlessTheHospitalKeepsTheirSpelling)
{
    struct Case
    {
        bool keepSpelling;
        QString caseRateDescription;
        QString packageName;
        QString rvsDescription;
    };
    const Case cases[] = {
        {false, "PNEUMONIA, MODERATE RISK", "PNEUMONIA, MODERATE RISK", "INCISION AND DRAINAGE OF ABSCESS; SIMPLE OR SINGLE"},
        {true, "Pneumonia, moderate risk", "Pneumonia, moderate risk", "Incision and drainage of abscess; simple or single"},
    };
    for (const Case &c : cases) {
        // The lookups follow the setting at each call, so one test can switch it between two
        // rounds.
        setting(QStringLiteral("DisableAutoUCaseHBPS"), c.keepSpelling);
        EXPECT_EQ(GetCaseRateICDDescription(QStringLiteral("J18.9")), c.caseRateDescription);
        EXPECT_EQ(GetPackageName(QStringLiteral("CRJ189")), c.packageName);
        EXPECT_EQ(GetRVSDescription(QStringLiteral("10060")), c.rvsDescription);
        // Package ids and units stay as stored.
        EXPECT_EQ(GetCaseRatePackageByICD(QStringLiteral("J18.9")), QStringLiteral("CRJ189"));
    }
    // The last case leaves the setting on, and the checks below expect capitals.
    setting(QStringLiteral("DisableAutoUCaseHBPS"), false);
    // The insurer's procedure row wins over the RVS table's description;
    // without one in force, the RVS table's.
    EXPECT_EQ(GetRVSDescription(QStringLiteral("44950")), QStringLiteral("APPENDECTOMY"));
    // The text is stored in mixed case, so the expected capitals show that the fallback
    // description is upper-cased too.
    db.exec(QStringLiteral("UPDATE MEDICARE..tbMedRVS SET DESCRIPTION = 'Appendectomy, ruptured' WHERE NODE_KEY = '44960'"));
    EXPECT_EQ(GetRVSDescription(QStringLiteral("44960")), QStringLiteral("APPENDECTOMY, RUPTURED"));
    EXPECT_EQ(GetRVSPackageName(QStringLiteral("47562")), QStringLiteral("LAPAROSCOPIC CHOLECYSTECTOMY"));
    EXPECT_EQ(GetStoredICDDescription(QStringLiteral("K35.80"), QStringLiteral("2610561")),
              QStringLiteral("ACUTE APPENDICITIS"));
    EXPECT_EQ(GetStoredRVSDescription(QStringLiteral("44950"), QStringLiteral("2610561")), QStringLiteral("APPENDECTOMY"));
    // Stored descriptions belong to an admission: the code found above under 2610561 gives nothing
    // under the fixture's own patient.
    EXPECT_EQ(GetStoredICDDescription(QStringLiteral("K35.80"), kIdNum), QString());
}

TEST_F(CaseRateLookupsTest, SpecificDescriptionsComeFromTheListOrFromTheDescriptionsPieces)
{
    struct Case
    {
        const char *name;
        QString description;
        QString code;
        // In these cases the mode matters for a description without a semicolon: 34 leaves one
        // blank row, 0 writes the whole description into it. The result is true for the code's own
        // list or for two pieces, and false for a single one.
        int mode;
        bool result;
        QStringList listed;
    };
    const Case cases[] = {
        {"the code's own list", "ANYTHING", " J18.9 ", 0, true, {"PNEUMONIA, MODERATE RISK", "PNEUMONIA, HIGH RISK"}},
        {"two pieces", "ACUTE APPENDICITIS; PERITONITIS", "K35.80", 34, true, {"ACUTE APPENDICITIS", "PERITONITIS"}},
        {"one piece and empty ones", "ACUTE APPENDICITIS;;", "K35.80", 34, false, {"ACUTE APPENDICITIS"}},
        {"no semicolon, probed", "ACUTE APPENDICITIS", "K35.80", 34, false, {""}},
        {"no semicolon, filled", "ACUTE APPENDICITIS", "K35.80", 0, false, {"ACUTE APPENDICITIS"}},
        {"nothing at all", " ; ", "K35.80", 0, false, {""}},
    };
    for (const Case &c : cases) {
        // A new grid for each case keeps the rows of one case out of the next.
        ui::FlexGrid list;
        EXPECT_EQ(LoadSubDescriptions(c.description, c.code, c.mode, list), c.result) << c.name;
        EXPECT_EQ(list.TextMatrix(0, 0), QStringLiteral("Description")) << c.name;
        QStringList listed;
        // Row 0 holds the heading. An expected list of one empty string therefore means one blank
        // row below it, not a grid without rows.
        for (int r = 1; r < list.Rows(); ++r)
            listed << list.TextMatrix(r, 0);
        EXPECT_EQ(listed, c.listed) << c.name;
    }
}

TEST(CaseRateDigitFilter, KeepsDigitsAndBackspaceOnly)
{
    for (int key = 0; key < 128; ++key) {
        int filtered = key;
        FilterDigitKey(filtered);
        // The filter changes the key in place and turns a refused one into 0, so key 0 comes out
        // the same either way.
        const bool kept = key == 0 || key == 8 || (key >= '0' && key <= '9');
        EXPECT_EQ(filtered, kept ? key : 0) << key;
    }
}

TEST_F(CaseRateLookupsTest, TheLongerMessageShowsInItsOwnWindow)
{
    QString shown;
    // The handler is registered before the call because the window is modal: the text is copied
    // out while it is up and compared after the call returns.
    script.onModal(QStringLiteral("frmCustomMessage"),
                   [&](QDialog &form) { shown = static_cast<frmCustomMessage &>(form).txtMessage->toPlainText(); });
    ShowCustomMessage(QStringLiteral("Professional fees must be entered before sending discharge order."));
    EXPECT_EQ(shown, QStringLiteral("Professional fees must be entered before sending discharge order."));
}

} // namespace
