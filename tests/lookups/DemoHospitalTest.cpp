// The demo hospital makes every answer of the shared checks reachable: an
// HMO patient, a closed account, company and cash-basis accounts, a patient
// without height and weight, pending and processed requests, a credit line
// near its limit.

#include "LookupsFixture.h"

#include "components/clsPatientSearch.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartExamChecks.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>

using namespace modStart;

namespace {

class DemoHospitalTest : public LookupsTest
{
protected:
    DemoHospitalTest() : LookupsTest(true) {}
};

TEST_F(DemoHospitalTest, AccountsAndInsurers)
{
    EXPECT_TRUE(IsHMOPatient(QStringLiteral("2610514")));
    EXPECT_FALSE(IsHMOPatient(QStringLiteral("2610439")));
    EXPECT_TRUE(IsCompanyAccount(QStringLiteral("2610439")));
    EXPECT_FALSE(IsCompanyAccount(QStringLiteral("2610430")));
    EXPECT_EQ(GetPatientAccount(QStringLiteral("2610536")),
              QStringLiteral("RIVERSIDE MANUFACTURING CO./NORTHFIELD MUTUAL HEALTH PLAN"));
    EXPECT_TRUE(IsNursingCashBasis(QStringLiteral("2610424")));
    EXPECT_FALSE(IsNursingCashBasis(QStringLiteral("2610430")));
    EXPECT_TRUE(IsValidPHICPatient(QStringLiteral("2610430")));
    EXPECT_TRUE(IsCF4Required(QStringLiteral("2610430")));
    EXPECT_EQ(GetNBBFlag(QStringLiteral("2610430")), QStringLiteral("Y"));
    EXPECT_TRUE(IsInternationalPatient(QStringLiteral("2610504")));
    EXPECT_EQ(GetPatientType(QStringLiteral("2610541"), QStringLiteral("I"), QStringLiteral("411")), QStringLiteral("F"));
    EXPECT_EQ(GetOldHospNum(QStringLiteral("00243095")), QStringLiteral("N-88-01446"));
    EXPECT_EQ(GetAdmittingOPDNo(QStringLiteral("2610447")), QStringLiteral("2600878B"));
    EXPECT_EQ(GetERAdmittingOPDNo(QStringLiteral("2610447")), QStringLiteral("2600878B"));
    EXPECT_TRUE(HasAdmissionPackage(QStringLiteral("2610525")));
    // The package follows the patient: asked by his hospital number.
    EXPECT_TRUE(IsZPackagePatient(QStringLiteral("00194478")).zPackage);
    EXPECT_TRUE(IsForReceivableUpdate(QStringLiteral("2610420")));
    EXPECT_TRUE(HasUnpaidAssessments(QStringLiteral("2610424"), QStringLiteral("NS")));
    EXPECT_FALSE(HasUnpaidAssessments(QStringLiteral("2610462"), QStringLiteral("NS")));
    EXPECT_TRUE(RefNumExists(QStringLiteral("CS0001008")));
    EXPECT_TRUE(CashAssessmentRefNumExists(QStringLiteral("CA0000501")));
    EXPECT_TRUE(script.shown().isEmpty());

    // Admitted at 03:48 today: the insurer's 24 hours have not passed.
    script.answer(ui::vbOK);
    EXPECT_FALSE(CheckStayedOneDay(QStringLiteral("2610594")));

    // Billing closed this admitted patient's account.
    PatientSearch = std::make_shared<clsPatientSearch>();
    PatientSearch->InitConnection(db.connection(), QString());
    ASSERT_TRUE(PatientSearch->ValidateAdmission(QStringLiteral("2610453")));
    script.answer(ui::vbOK);
    EXPECT_TRUE(IsAccountClosed());
    ASSERT_TRUE(PatientSearch->ValidateAdmission(QStringLiteral("2610430")));
    EXPECT_FALSE(IsAccountClosed());
    EXPECT_EQ(script.messages(),
              (QStringList{QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may not proceed until the "
                                          "time has expired."),
                           QStringLiteral("The patient's account has already been closed. \r\n\r\nIf you have "
                                          "transaction to make, please notify the Billing staff immediately for "
                                          "further instructions.")}));
}

TEST_F(DemoHospitalTest, ChartPrerequisitesOfThePatientWithoutHeightAndWeight)
{
    LoadHospitalSettings();
    ASSERT_TRUE(RequireHtWt);
    PatientInWork patient;
    patient.IdNum = QStringLiteral("2610462");
    patient.AdmittingDiagnosis = GetAdmittingDiagnosis(patient.IdNum);
    EXPECT_TRUE(HasAdmittingDiagnosis(patient));
    EXPECT_FALSE(HasHeightWeight(patient));
    script.answer(ui::vbOK);
    EXPECT_FALSE(CheckTransactionPrerequisites(patient));
    EXPECT_EQ(script.messages().value(0),
              QStringLiteral("Please provide patient's height and weight before making any transaction."));
}

TEST_F(DemoHospitalTest, RequestsAndExams)
{
    StationID = QStringLiteral("3MW");
    script.answer(ui::vbOK);
    EXPECT_TRUE(CheckExamPending(QStringLiteral("2610424"), QStringLiteral("L001"), QStringLiteral("LB")));
    script.answer(ui::vbOK);
    EXPECT_TRUE(CheckRevokeRequest(QStringLiteral("LB26120038"))); // revoked already
    EXPECT_FALSE(CheckRevokeRequest(QStringLiteral("LB26120045"))); // pending, made here
    EXPECT_TRUE(CheckClearedDepartment(QStringLiteral("2610453"), QStringLiteral("LB")));
    EXPECT_FALSE(CheckClearedDepartment(QStringLiteral("2610452"), QStringLiteral("LB")));
    EXPECT_TRUE(IsCommunicationToInclude(QStringLiteral("LB26120041")));
    QString specimen;
    EXPECT_EQ(GetLabExamSpecimen(QStringLiteral("L008"), specimen), QString());
    EXPECT_GT(LabExamSpecimens(QStringLiteral("L008")).recordCount(), 1);
    EXPECT_EQ(GetLabExamMaxQty(QStringLiteral("L006")), 3.0);
    EXPECT_EQ(GetXrayExamMaxQty(QStringLiteral("X003")), 4.0);
    EXPECT_EQ(GetUltrasoundExamMaxQty(QStringLiteral("U003")), 4.0);
    EXPECT_EQ(GetLabSectionID(QStringLiteral("L006")), QStringLiteral("MICRO"));
    EXPECT_EQ(GetHeartFormType(QStringLiteral("HS26120011")), QStringLiteral("A"));
    EXPECT_EQ(GetStressProtocol(QStringLiteral("HS26120014")), QStringLiteral("1"));
    EXPECT_EQ(GetRoomStation(QStringLiteral("411")), QStringLiteral("4SW"));
    const QStringList seen = script.messages();
    ASSERT_EQ(seen.size(), 2);
    EXPECT_TRUE(seen[0].startsWith(QStringLiteral("The same exam had been requested at "))
                && seen[0].endsWith(QStringLiteral(" and it is pending.")))
        << seen[0].toStdString();
    EXPECT_TRUE(seen[1].startsWith(
        QStringLiteral("Revoke transaction can not proceed. Items requested has been revoked by: ")))
        << seen[1].toStdString();
    script.clearShown();

    // The demo's processed request was processed on the day the demo was
    // built, by the real clock (which may have passed midnight since).
    ASSERT_TRUE(demoDay().isValid());
    clock.set(QDateTime(demoDay(), QTime(12, 0)));
    script.answer(ui::vbNo);
    EXPECT_TRUE(CheckExamPostedToday(QStringLiteral("2610424"), QStringLiteral("L004"), QStringLiteral("LB")));
    ASSERT_EQ(script.messages().size(), 1);
    EXPECT_TRUE(script.messages()[0].startsWith(QStringLiteral("A request for this item was processed today at ")))
        << script.messages()[0].toStdString();
}

TEST_F(DemoHospitalTest, CreditLineNearItsLimit)
{
    // 47,850.00 billed and 1,200.00 pending against a credit line of 50,000.
    EXPECT_EQ(GetOutstandingBalance(QStringLiteral("2610466")), QStringLiteral("47,850.00"));
    EXPECT_TRUE(IsWithinCreditLine(QStringLiteral("2610466"), {QStringLiteral("950")}));
    EXPECT_FALSE(IsWithinCreditLine(QStringLiteral("2610466"), {QStringLiteral("950.01")}));
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace
