// The demo hospital answers the pharmacy, price, discharge, profile and
// precaution checks: stock on hand, a regulated drug and licensed doctors,
// an antibiotic on its sixth day, package, room-class and HMO rates, a
// laboratory profile, precautions with colours, a patient's problems and the
// prerequisites of a discharge order.

#include "LookupsFixture.h"

#include "lookups/modStartDischargeChecks.h"
#include "lookups/modStartLabProfiles.h"
#include "lookups/modStartPatientProblems.h"
#include "lookups/modStartPharmacyChecks.h"
#include "lookups/modStartPriceLookups.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "workspace/frmFinal.h"

#include <QLineEdit>

using namespace modStart;

namespace {

class DemoPharmacyAndPricesTest : public LookupsTest
{
protected:
    DemoPharmacyAndPricesTest() : LookupsTest(true) { Parameters().LoadParameters(); }
};

TEST_F(DemoPharmacyAndPricesTest, PharmacyAndInventory)
{
    EXPECT_EQ(GetDrugOnHand(QStringLiteral("L01"), QStringLiteral("PH-CEFT1G")), 114);
    EXPECT_EQ(GetDrugOnHand(QStringLiteral("L01"), QStringLiteral("PH-PIPT45")), 0);
    EXPECT_TRUE(CheckRegulatedDrug(QStringLiteral("PH-MORP10")));
    EXPECT_FALSE(CheckRegulatedDrug(QStringLiteral("PH-PARA5")));
    EXPECT_TRUE(Parameters().CheckS2LicenseForRegulatedDrugs());
    EXPECT_TRUE(CheckS2License(QStringLiteral("D0101")));
    EXPECT_FALSE(CheckS2License(QStringLiteral("D0103")));
    EXPECT_TRUE(IsPNFItem(QStringLiteral("PH-PARA5")));
    EXPECT_FALSE(GetItemPNF(QStringLiteral("PH-OMEP40")));
    EXPECT_TRUE(CreditMemoExists(QStringLiteral("CM0000412")));
    EXPECT_FALSE(GetInventorySwitch89());
    EXPECT_TRUE(IsDoctorUser(QStringLiteral("20011")));
    EXPECT_TRUE(HasNotAdministeredMeds(QStringLiteral("2610424"), QString(), 1));
    EXPECT_FALSE(HasNotAdministeredMeds(QStringLiteral("2610467"), QStringLiteral("PH-CEFT1G"), 2));
    // 10,004.00 charged, 2,501.00 credited, 47.50 requested.
    EXPECT_EQ(GetTotalPHCharges(QStringLiteral("2610467")), 7550.5);
    EXPECT_TRUE(IsPharmacyCreditLimitExceeded(QStringLiteral("2610467")));
    EXPECT_TRUE(IsZPackageItem(QStringLiteral("PH-PDS2L")));

    // The ceftriaxone course started five days before the demo was built,
    // by the real clock (which may have passed midnight since).
    ASSERT_TRUE(demoDay().isValid());
    clock.set(QDateTime(demoDay(), QTime(12, 0)));
    EXPECT_TRUE(IsAntibiotic(QStringLiteral("PH-CEFT2G")));
    const AntibioticSixthDay course = CheckAntibioticSixthDay(QStringLiteral("2610467"), QStringLiteral("PH26120040"),
                                                              QStringLiteral("PH-CEFT2G"), QStringLiteral("0"));
    EXPECT_TRUE(course.due);
    EXPECT_EQ(course.genericName, QStringLiteral("CEFTRIAXONE"));
    EXPECT_EQ(course.day1.date().daysTo(ServerDate.date()), 5);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(DemoPharmacyAndPricesTest, PricesAndRates)
{
    EXPECT_EQ(GetPackageRate(QStringLiteral("PKG01"), QStringLiteral("A")), QStringLiteral(" 2500"));
    EXPECT_EQ(GetPackageRate(QStringLiteral("PKG02"), QStringLiteral("E")), QStringLiteral("0"));
    // The HMO patient in a ward room (class C), and a patient of a private room.
    EXPECT_EQ(GetRateByClass(QStringLiteral("2610514"), QStringLiteral("310"), QStringLiteral("LB"), QStringLiteral("L001")),
              Price(350.0));
    EXPECT_EQ(GetHMORateByClass(QStringLiteral("2610514"), QStringLiteral("310"), QStringLiteral("LB"), QStringLiteral("L001")),
              Price(320.0));
    EXPECT_EQ(GetHMORateByClass(QStringLiteral("2610508"), QStringLiteral("305"), QStringLiteral("LB"), QStringLiteral("L009")),
              Price(0.0));
    EXPECT_EQ(GetRateByClass(QStringLiteral("2610508"), QStringLiteral("305"), QStringLiteral("LB"), QStringLiteral("L009")),
              Price(1650.0));
    EXPECT_EQ(GetHMOMarkup(QStringLiteral("PH-CEFT1G"), QStringLiteral("L01")), QStringLiteral("1250.5"));
    EXPECT_EQ(GetDoctorRate(QStringLiteral("D0104"), QStringLiteral("C")), 750.0);
    EXPECT_TRUE(HasDoctorBillRate(QStringLiteral("D0101")));
    EXPECT_EQ(GetOPDClassification(QStringLiteral("2600887B")), QStringLiteral("A"));
    EXPECT_EQ(GetRevenueLocation(QStringLiteral("PH")), QStringLiteral("L01"));
    EXPECT_EQ(GetInventoryType(QStringLiteral("L02")), QStringLiteral("C"));
    EXPECT_EQ(GetARCode(QStringLiteral("PH"), QStringLiteral("NS"), QStringLiteral("2")), QStringLiteral("1120-PH-CR"));
    EXPECT_FALSE(IsAdditionalMarkupOn());
    EXPECT_TRUE(IsPharmacyRevenue(QStringLiteral("EC")));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(DemoPharmacyAndPricesTest, ProfilesPrecautionsAndProblems)
{
    frmFinal &workspace = ui::form<frmFinal>();
    ASSERT_TRUE(LoadProfileExams(QStringLiteral("L009"), *workspace.mshflexProfileList));
    EXPECT_EQ(workspace.mshflexProfileList->Rows(), 5);
    EXPECT_EQ(workspace.mshflexProfileList->TextMatrix(4, 2), QStringLiteral("BLOOD UREA NITROGEN"));
    script.answer(ui::vbOK);
    EXPECT_TRUE(IsExamInProfile(QStringLiteral("L004"), *workspace.mshflexProfileList));

    EXPECT_EQ(GetPatientPrecautions(QStringLiteral("2610424")), QStringLiteral("CONTACT PRECAUTION: GOWN AND GLOVES ON ENTRY"));
    EXPECT_EQ(GetPatientPrecautions(QStringLiteral("2600887B")), QStringLiteral("HAND HYGIENE; USE OWN COMFORT ROOM"));
    EXPECT_EQ(GetPrecautionColor(QStringLiteral("3")), 0x00C000);
    EXPECT_EQ(GetPrecautionText(QStringLiteral("3")), QStringLiteral("CONTACT PRECAUTION"));
    EXPECT_EQ(GetLatestPatientProblem(QStringLiteral("2610424")), QStringLiteral("DIABETIC FOOT INFECTION"));
    EXPECT_TRUE(HasSeparateClaimProblem(QStringLiteral("2610424")));
    EXPECT_FALSE(HasSeparateClaimProblem(QStringLiteral("2610486")));
    EXPECT_EQ(script.messages(),
              QStringList{QStringLiteral("This Exam FASTING BLOOD SUGAR is included in this Profile(CHEMISTRY PANEL)")});
}

TEST_F(DemoPharmacyAndPricesTest, DischargeOrderPrerequisites)
{
    EXPECT_TRUE(HasDischargeNotice(QStringLiteral("2610453")));
    EXPECT_FALSE(HasDischargeNotice(QStringLiteral("2610554")));
    EXPECT_TRUE(Parameters().CheckRemoteCharges());

    script.answer(ui::vbOK);
    EXPECT_TRUE(HasRemoteControlCharges(QStringLiteral("2610452")));
    EXPECT_FALSE(HasRemoteControlCharges(QStringLiteral("2610424")));
    script.answer(ui::vbOK);
    EXPECT_TRUE(HasPendingResults(QStringLiteral("2610424")));
    EXPECT_TRUE(script.messages().last().endsWith(QStringLiteral("\r\n\r\nLABORATORY")));
    EXPECT_FALSE(HasPendingReturns(QStringLiteral("2610424")));
    script.answer(ui::vbOK);
    EXPECT_TRUE(HasPendingReturns(QStringLiteral("2610439")));
    EXPECT_EQ(script.messages(),
              (QStringList{QStringLiteral("Records indicate that the patient has Remote Control charges. \r\nPlease credit "
                                          "first the Remote Control charges before sending Discharge Order."),
                           QStringLiteral("You can't send discharge order at this time. There are still pending results."
                                          "\r\n\r\nPlease notify the following departments: \r\n\r\nLABORATORY"),
                           QStringLiteral("You can't send discharge order at this time. There are still pending requests "
                                          "for returned items.")}));
}

} // namespace
