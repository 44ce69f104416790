#include "support/FaultAtStatement.h"
#include "support/LoginFixture.h"

using namespace modStart;

namespace {

using HospitalSettingsTest = LoginTest;

TEST_F(HospitalSettingsTest, EmptyTablesResetFlagsAndKeepTexts)
{
    CompanyName = QStringLiteral("Earlier Hospital");
    ClientName = QStringLiteral("DEMO");
    IsShowAmount = true;
    ShowPrecautions = true;
    Bygeneric = true;
    RateForClinicalAssessment = QStringLiteral("C");
    AssessmentMaxItems = 9;

    LoadHospitalSettings();

    EXPECT_FALSE(IsShowAmount);
    EXPECT_FALSE(ShowPrecautions);
    EXPECT_TRUE(Bygeneric); // kept, as the text settings are
    EXPECT_EQ(RateForClinicalAssessment, QStringLiteral("A"));
    EXPECT_EQ(AssessmentMaxItems, 0);
    EXPECT_EQ(CompanyName, QStringLiteral("Earlier Hospital"));
    EXPECT_EQ(ClientName, QStringLiteral("DEMO"));
    // The named settings were loaded after the hospital settings.
    EXPECT_EQ(Parameters().SystolicMax(), 300);
}

TEST_F(HospitalSettingsTest, ReadsBothTablesByColumn)
{
    db.insert(QStringLiteral("PATIENT_DATA..tbHospitalInfo"),
              QVariantMap{{QStringLiteral("Company"), QStringLiteral("St. Brigid Demo Hospital")},
                          {QStringLiteral("Address1"), QStringLiteral("12 Harbor Road")},
                          {QStringLiteral("Clientname"), QStringLiteral("halcret")},
                          {QStringLiteral("MTSServerName"), QVariant()},
                          {QStringLiteral("IsShowAmount"), 1},
                          {QStringLiteral("IsPrintChargeSlip"), 0},
                          {QStringLiteral("IsListCost"), QVariant()},
                          {QStringLiteral("AllowZeroOnHand"), 1},
                          {QStringLiteral("RateForClinicalAssessment"), QVariant()},
                          {QStringLiteral("PSIOxygenComputationType"), 2},
                          {QStringLiteral("CashStatRate"), 1.5},
                          {QStringLiteral("CutoffClearanceTime"), QStringLiteral("2026-12-01 17:30:00")}});
    db.insert(QStringLiteral("STATION..tbNursing_Settings"),
              QVariantMap{{QStringLiteral("ShowPrecautions"), 1},
                          {QStringLiteral("NoRoomTransfer"), 1},
                          {QStringLiteral("ResultsOnePlace"), 0},
                          {QStringLiteral("NoRequestingAfterFinalNotice"), 0},
                          {QStringLiteral("AssessmentMaxItems"), 12}});
    setting(QStringLiteral("NurseAllowZeroOnHand"), QStringLiteral("0"));
    setting(QStringLiteral("NoChargesAfterDOrder"), QStringLiteral("1"));
    MTSServerName = QStringLiteral("kept?");

    LoadHospitalSettings();

    EXPECT_EQ(CompanyName, QStringLiteral("St. Brigid Demo Hospital"));
    EXPECT_EQ(CompanyAddress, QStringLiteral("12 Harbor Road"));
    EXPECT_EQ(ClientName, QStringLiteral("HALCRET"));
    EXPECT_TRUE(HalcretClient);
    EXPECT_EQ(MTSServerName, QString()); // a null reads as empty text
    EXPECT_TRUE(IsShowAmount);
    EXPECT_FALSE(IsPrintChargeSlip);
    EXPECT_FALSE(IsListCost);
    EXPECT_EQ(RateForClinicalAssessment, QStringLiteral("A"));
    EXPECT_EQ(PSIOxygenComputationType, 2);
    EXPECT_DOUBLE_EQ(CashStatRate, 1.5);
    EXPECT_EQ(CutoffClearanceTime, QDateTime(QDate(2026, 12, 1), QTime(17, 30)));
    EXPECT_TRUE(ShowPrecautions);
    EXPECT_TRUE(NoRoomTransfer);
    EXPECT_FALSE(ResultsOnePlace);
    EXPECT_EQ(AssessmentMaxItems, 12);
    // The named settings have the last word on these two.
    EXPECT_FALSE(AllowZeroOnHand);
    EXPECT_TRUE(NoRequestingAfterFinalNotice);
}

TEST_F(HospitalSettingsTest, MissingTableOrColumnIsPassedOverSilently)
{
    db.exec(QStringLiteral("drop table STATION..tbNursing_Settings"));
    db.exec(QStringLiteral("alter table PATIENT_DATA..tbHospitalInfo drop column IsShowAmount"));
    db.insert(QStringLiteral("PATIENT_DATA..tbHospitalInfo"), QVariantMap{{QStringLiteral("Company"), QStringLiteral("Demo")},
                                                                         {QStringLiteral("IsListCost"), 1}});
    setting(QStringLiteral("NurseAutoLock"), QStringLiteral("1"));
    IsShowAmount = true;
    ShowPrecautions = true;

    ui::DialogScript script; // nothing may be shown
    EXPECT_NO_THROW(LoadHospitalSettings());
    EXPECT_FALSE(IsShowAmount);
    EXPECT_TRUE(IsListCost);
    EXPECT_FALSE(ShowPrecautions);
    EXPECT_TRUE(Parameters().NurseAutoLock()); // the named settings still load
    EXPECT_TRUE(script.shown().isEmpty());
}

// A settings read the database does not answer is no table the hospital
// lacks: the settings it would have switched off stay as they were, and the
// fault goes on to the caller, whose click or opening ends where it is told.
// (A revoke from another station read "You can't revoke items requested from
// station" after a busy database switched the room-transfer setting off.)
TEST_F(HospitalSettingsTest, AReadTheDatabaseDoesNotAnswerRaisesAndChangesNoSetting)
{
    db.insert(QStringLiteral("PATIENT_DATA..tbHospitalInfo"),
              QVariantMap{{QStringLiteral("Company"), QStringLiteral("St. Brigid Demo Hospital")},
                          {QStringLiteral("Clientname"), QStringLiteral("JEQ")},
                          {QStringLiteral("IsShowAmount"), 1}});
    db.insert(QStringLiteral("STATION..tbNursing_Settings"), QVariantMap{{QStringLiteral("ShowPrecautions"), 1},
                                                                       {QStringLiteral("AssessmentMaxItems"), 12}});
    setting(QStringLiteral("NoChargesAfterDOrder"), QStringLiteral("1"));
    setting(QStringLiteral("NurseAutoLock"), QStringLiteral("1"));
    LoadHospitalSettings();
    ASSERT_TRUE(IsShowAmount && ShowPrecautions && NoRequestingAfterFinalNotice && Parameters().NurseAutoLock());

    const struct
    {
        const char *table;
        db::FaultKind fault;
    } cases[] = {
        {"tbHospitalInfo", db::FaultKind::LockTimeout}, {"tbNursing_Settings", db::FaultKind::LockTimeout},
        {"tbNurseSetup", db::FaultKind::LockTimeout},   {"tbHospitalInfo", db::FaultKind::Deadlock},
        {"tbNursing_Settings", db::FaultKind::Deadlock}, {"tbNurseSetup", db::FaultKind::Deadlock},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        ui::DialogScript script; // the caller tells the fault, not the loader
        {
            testsupport::FaultAtStatement fault(db.connection(), QString::fromLatin1(c.table), c.fault, 100);
            EXPECT_THROW(LoadHospitalSettings(), db::DbError);
            EXPECT_GE(fault.met(), 1);
        }
        EXPECT_TRUE(IsShowAmount);
        EXPECT_TRUE(ShowPrecautions);
        EXPECT_EQ(AssessmentMaxItems, 12);
        EXPECT_EQ(ClientName, QStringLiteral("JEQ"));
        EXPECT_TRUE(NoRequestingAfterFinalNotice);
        EXPECT_TRUE(Parameters().NurseAutoLock());
        EXPECT_TRUE(script.shown().isEmpty());
    }
    // Once the database answers, the settings are read as before.
    LoadHospitalSettings();
    EXPECT_TRUE(IsShowAmount && ShowPrecautions && Parameters().NurseAutoLock());
}

TEST_F(HospitalSettingsTest, OnlyTheExactCodeMakesAHalcretClient)
{
    for (const auto &[stored, halcret] : {std::pair{QStringLiteral("HALCRET"), true},
                                          std::pair{QStringLiteral("HALCRET2"), false},
                                          std::pair{QStringLiteral(" HALCRET"), false}}) {
        db.exec(QStringLiteral("delete from PATIENT_DATA..tbHospitalInfo"));
        db.insert(QStringLiteral("PATIENT_DATA..tbHospitalInfo"), QVariantMap{{QStringLiteral("Clientname"), stored}});
        LoadHospitalSettings();
        EXPECT_EQ(HalcretClient, halcret) << stored.toStdString();
    }
}

TEST_F(HospitalSettingsTest, ServerDateIsTheServersClock)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    GetServerDate();
    EXPECT_TRUE(ServerDate.isValid());
    EXPECT_GE(ServerDate, before);
    EXPECT_LE(ServerDate, QDateTime::currentDateTime().addSecs(2));
}

} // namespace
