#include "support/LoginFixture.h"

#include <functional>

using modStart::Parameters;

namespace {

using NamedSettingsTest = LoginTest;

TEST_F(NamedSettingsTest, EmptyTableGivesTheDefaults)
{
    // Before its first load the object holds nothing but zeros.
    EXPECT_FALSE(Parameters().CheckRemoteCharges());
    EXPECT_EQ(Parameters().SystolicMax(), 0);

    setting(QStringLiteral("NurseAutoLock"), QStringLiteral("1"), {}, QStringLiteral("0")); // inactive row
    Parameters().LoadParameters();

    const clsParameters &p = Parameters();
    EXPECT_TRUE(p.CheckRemoteCharges());
    EXPECT_FALSE(p.NurseAutoLock());
    EXPECT_FALSE(p.SaveErrLog());
    EXPECT_EQ(p.PortableAmount(), 100);
    EXPECT_EQ(p.SystolicMax(), 300);
    EXPECT_EQ(p.MaxRespiratoryRate(), 200);
    EXPECT_EQ(p.DiastolicMin(), 0);
    EXPECT_EQ(p.PHCreditLimit(), 0);
    EXPECT_EQ(p.NurseMaintenanceMsg(), QStringLiteral("Sorry, Corvella is under maintenance."));
    EXPECT_EQ(p.LimitReasonChars(), QStringLiteral("False"));
    EXPECT_EQ(p.DefaultDosage(), QString());
}

struct Row
{
    QString key;
    QVariant value;
    QVariant description = {};
};

struct RuleCase
{
    const char *name;
    QList<Row> rows;
    std::function<void(const clsParameters &)> check;
    bool noRequestingBefore = false;
    bool allowZeroBefore = false;
};

TEST_F(NamedSettingsTest, EachKindOfKeyFollowsItsRule)
{
    const auto one = QStringLiteral("1");
    const RuleCase cases[] = {
        {"flag on only with exactly 1",
         {{"NurseAutoLock", one}, {"NurseSaveErrLog", "0"}, {"CheckCredLim", "Y"}, {"CheckPNF", "true"},
          {"MultiCancel", "01"}, {"EnableCLSched", " 1"}},
         [](const clsParameters &p) {
             EXPECT_TRUE(p.NurseAutoLock());
             EXPECT_FALSE(p.SaveErrLog());
             EXPECT_FALSE(p.CheckCredLim());
             EXPECT_FALSE(p.CheckPNF());
             EXPECT_FALSE(p.MultiCancel());
             EXPECT_FALSE(p.EnableCLSched());
         }},
        {"keys compare exactly, letter case and blanks included",
         {{"nurseautolock", one}, {" NurseSaveErrLog", one}, {"CheckCredLim ", one}, {"NURSEShowCovidPatients", one}},
         [](const clsParameters &p) {
             EXPECT_FALSE(p.NurseAutoLock());
             EXPECT_FALSE(p.SaveErrLog());
             EXPECT_FALSE(p.CheckCredLim());
             EXPECT_TRUE(p.ShowCovidPatients());
         }},
        {"a flag is on when any of its rows says 1",
         {{"NurseAutoLock", one}, {"NurseAutoLock", "0"}, {"CheckCredLim", "0"}, {"CheckCredLim", one}},
         [](const clsParameters &p) {
             EXPECT_TRUE(p.NurseAutoLock());
             EXPECT_TRUE(p.CheckCredLim());
         }},
        {"default-on flag turns off only with 0",
         {{"NurseCheckRemoteCharges", "0"}},
         [](const clsParameters &p) { EXPECT_FALSE(p.CheckRemoteCharges()); }},
        {"default-on flag stays on with anything else",
         {{"NurseCheckRemoteCharges", one}, {"NurseCheckRemoteCharges", "N"}},
         [](const clsParameters &p) { EXPECT_TRUE(p.CheckRemoteCharges()); }},
        {"maintenance takes its message from Description",
         {{"NurseOnMaintenance", one, "Back at six."}},
         [](const clsParameters &p) {
             EXPECT_TRUE(p.NurseOnMaintenance());
             EXPECT_EQ(p.NurseMaintenanceMsg(), QStringLiteral("Back at six."));
         }},
        {"maintenance with a null Description empties the message",
         {{"NurseOnMaintenance", one, QVariant()}},
         [](const clsParameters &p) {
             EXPECT_TRUE(p.NurseOnMaintenance());
             EXPECT_EQ(p.NurseMaintenanceMsg(), QString());
         }},
        {"maintenance off keeps the default message",
         {{"NurseOnMaintenance", "0", "ignored"}},
         [](const clsParameters &p) {
             EXPECT_FALSE(p.NurseOnMaintenance());
             EXPECT_EQ(p.NurseMaintenanceMsg(), QStringLiteral("Sorry, Corvella is under maintenance."));
         }},
        {"no charges after the discharge order also stops requesting",
         {{"NoChargesAfterDOrder", one}},
         [](const clsParameters &p) {
             EXPECT_TRUE(p.NoChargesAfterDOrder());
             EXPECT_TRUE(modStart::NoRequestingAfterFinalNotice);
         }},
        {"no charges after the discharge order at 0 leaves the hospital's choice",
         {{"NoChargesAfterDOrder", "0"}},
         [](const clsParameters &p) {
             EXPECT_FALSE(p.NoChargesAfterDOrder());
             EXPECT_TRUE(modStart::NoRequestingAfterFinalNotice);
         },
         true},
        {"zero on hand 0 overrides the hospital's yes",
         {{"NurseAllowZeroOnHand", "0"}},
         [](const clsParameters &) { EXPECT_FALSE(modStart::AllowZeroOnHand); }, false, true},
        {"zero on hand 2 leaves the hospital's yes",
         {{"NurseAllowZeroOnHand", "2"}},
         [](const clsParameters &) { EXPECT_TRUE(modStart::AllowZeroOnHand); }, false, true},
        {"zero on hand 1 turns it on",
         {{"NurseAllowZeroOnHand", one}},
         [](const clsParameters &) { EXPECT_TRUE(modStart::AllowZeroOnHand); }},
        {"revoked-request note comes from Description",
         {{"NurseNotifyRevokedNote", one, "Call the ward clerk."}},
         [](const clsParameters &p) { EXPECT_EQ(p.NurseNotifyRevokedNote(), QStringLiteral("Call the ward clerk.")); }},
        {"reason limit becomes the word True",
         {{"MinLimitReasonChars", one}},
         [](const clsParameters &p) { EXPECT_EQ(p.LimitReasonChars(), QStringLiteral("True")); }},
        {"numbers are stored when not empty",
         {{"SystolicMax", "250"}, {"RadioPortableAmount", "150"}, {"PHCreditLimit", "50000"},
          {"MaxRespiratoryRate", ""}, {"DiastolicMin", QVariant()}},
         [](const clsParameters &p) {
             EXPECT_EQ(p.SystolicMax(), 250);
             EXPECT_EQ(p.PortableAmount(), 150);
             EXPECT_EQ(p.PHCreditLimit(), 50000);
             EXPECT_EQ(p.MaxRespiratoryRate(), 200);
             EXPECT_EQ(p.DiastolicMin(), 0);
         }},
        {"a number that does not fit skips its row only",
         {{"SystolicMax", "abc"}, {"MaxRespiratoryRate", "40000"}, {"NurseAutoLock", one}, {"DiastolicMin", "40"}},
         [](const clsParameters &p) {
             EXPECT_EQ(p.SystolicMax(), 300);
             EXPECT_EQ(p.MaxRespiratoryRate(), 200);
             EXPECT_TRUE(p.NurseAutoLock());
             EXPECT_EQ(p.DiastolicMin(), 40);
         }},
        {"texts: an empty value changes nothing, the later row wins",
         {{"DefaultDosage", "1 tab"}, {"DefaultDosage", ""}, {"NurseCSPrefix", "CS"}, {"NurseCSPrefix", "CX"}},
         [](const clsParameters &p) {
             EXPECT_EQ(p.DefaultDosage(), QStringLiteral("1 tab"));
             EXPECT_EQ(p.CSPrefix(), QStringLiteral("CX"));
         }},
        {"texts stored always take an empty value too",
         {{"RegulatedDrugsClassID", "S2"}, {"RegulatedDrugsClassID", ""}, {"NurseHideColumnsPatientListGrid", QVariant()}},
         [](const clsParameters &p) {
             EXPECT_EQ(p.RegulatedDrugsClassID(), QString());
             EXPECT_EQ(p.HideColumnsPatientListGrid(), QString());
         }},
    };

    for (const RuleCase &c : cases) {
        SCOPED_TRACE(c.name);
        db.exec(QStringLiteral("delete from STATION..tbNurseSetup"));
        for (const Row &row : c.rows)
            setting(row.key, row.value, row.description);
        modStart::NoRequestingAfterFinalNotice = c.noRequestingBefore;
        modStart::AllowZeroOnHand = c.allowZeroBefore;
        Parameters().LoadParameters();
        c.check(Parameters());
    }
}

TEST_F(NamedSettingsTest, ReloadResetsAllButTheMarkUps)
{
    setting(QStringLiteral("NurseAutoLock"), QStringLiteral("1"));
    setting(QStringLiteral("SystolicMax"), QStringLiteral("180"));
    setting(QStringLiteral("NurseRequestPHMarkUp"), QStringLiteral("12"));
    setting(QStringLiteral("NurseRequestCSMarkUp"), QStringLiteral("7"));
    Parameters().LoadParameters();
    EXPECT_EQ(Parameters().NurseRequestPHMarkUp(), 12);

    db.exec(QStringLiteral("delete from STATION..tbNurseSetup"));
    Parameters().LoadParameters();
    EXPECT_FALSE(Parameters().NurseAutoLock());
    EXPECT_EQ(Parameters().SystolicMax(), 300);
    EXPECT_EQ(Parameters().NurseRequestPHMarkUp(), 12);
    EXPECT_EQ(Parameters().NurseRequestCSMarkUp(), 7);
}

} // namespace
