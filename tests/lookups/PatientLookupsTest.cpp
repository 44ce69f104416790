// The patient and admission lookups: the workspace banner, rate classes,
// rooms, packages, diagnoses, the patient's classes and insurer marks.

#include "LookupsFixture.h"
#include "ReportedFailures.h"

#include "lookups/modStartPatientLookups.h"
#include "platform/db/DbError.h"
#include "platform/db/StandIn.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MsgBox.h"
#include "workspace/frmFinal.h"

#include <QLabel>
#include <QLayout>
#include <QProgressBar>

#include <functional>

using namespace modStart;

namespace {

class PatientLookupsTest : public LookupsTest
{
protected:
    void admission(const QString &idNum, const QVariantMap &patient2 = {}, const QVariantMap &patient = {})
    {
        QVariantMap row{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("HospNum"), QStringLiteral("H") + idNum},
                        {QStringLiteral("AdmDate"), QStringLiteral("2026-12-01 08:00:00")},
                        {QStringLiteral("AccountNum"), QStringLiteral("H") + idNum}};
        row.insert(patient);
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient"), row);
        QVariantMap row2{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("HospNum"), QStringLiteral("H") + idNum}};
        row2.insert(patient2);
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient2"), row2);
    }

    void phicMember(const QString &hospNum)
    {
        db.insert(QStringLiteral("PATIENT_DATA..tbMaster2"),
                  QVariantMap{{QStringLiteral("HospNum"), hospNum}, {QStringLiteral("Philhealth"), QStringLiteral("1")}});
    }

    /// The banner of an admission as the workspace shows it, and the request
    /// details' codes as the patient's load sets them (the banner read again
    /// on the background thread sets none).
    void banner(const QString &idNum)
    {
        frmFinal &form = workspace();
        form.OpenPatient(idNum, QString());
        GetPatientBannerInfo(idNum);
        form.LoadBanner();
    }

    frmFinal &workspace()
    {
        frmFinal &form = ui::form<frmFinal>();
        form.layout()->activate();
        return form;
    }
};

TEST_F(PatientLookupsTest, BannerTitleFromPackageVipAndAdmissionType)
{
    StationName = QStringLiteral("MEDICAL WARD");
    db.insert(QStringLiteral("BUILD_FILE..tbCoAdmPackage"),
              QVariantMap{{QStringLiteral("PackageID"), QStringLiteral("PK01")}, {QStringLiteral("Package"), QStringLiteral(" CHOLE PACKAGE ")}});
    db.insert(QStringLiteral("BUILD_FILE..tbCoAdmissionType"),
              QVariantMap{{QStringLiteral("AdmissionTypeID"), QStringLiteral("3")}, {QStringLiteral("AdmissionType"), QStringLiteral("ELECTIVE SURGERY")}});
    admission(QStringLiteral("1001"), {{QStringLiteral("PackageID"), QStringLiteral("PK01")}, {QStringLiteral("VIP"), 1},
                                       {QStringLiteral("AdmissionTypeID"), QStringLiteral("3")},
                                       {QStringLiteral("TransplantID"), QStringLiteral("1")}, {QStringLiteral("DialysisID"), QStringLiteral("2")}});
    admission(QStringLiteral("1002"), {{QStringLiteral("VIP"), 0}, {QStringLiteral("TransplantID"), QVariant()},
                                       {QStringLiteral("DialysisID"), QStringLiteral("3")}});
    const QString packageTitle = QStringLiteral("Nursing Services ( MEDICAL WARD )") + QString(40, u' ')
                                 + QStringLiteral(" Executive Package Type : CHOLE PACKAGE") + QString(10, u' ')
                                 + QStringLiteral("( Patient is Tagged As VIP PATIENT )");

    banner(QStringLiteral("1001"));
    EXPECT_EQ(workspace().windowTitle(), packageTitle);
    EXPECT_EQ(RequestTransplant, QStringLiteral("1"));
    EXPECT_EQ(RequestDialysis, QStringLiteral("2"));
    EXPECT_EQ(LabFormTransplantText, QStringLiteral("Transplant"));
    EXPECT_EQ(LabFormDialysisText, QStringLiteral("Post-Dialysis"));

    // A dialysis code the laboratory form does not know keeps its last text.
    banner(QStringLiteral("1002"));
    EXPECT_EQ(workspace().windowTitle(), QStringLiteral("Nursing Services ( MEDICAL WARD )"));
    EXPECT_EQ(RequestTransplant, QStringLiteral("0"));
    EXPECT_EQ(RequestDialysis, QStringLiteral("3"));
    EXPECT_EQ(LabFormTransplantText, QStringLiteral("Non_Transplant"));
    EXPECT_EQ(LabFormDialysisText, QStringLiteral("Post-Dialysis"));

    setting(QStringLiteral("NurseShowAdmType"), QStringLiteral("1"));
    banner(QStringLiteral("1001"));
    EXPECT_EQ(workspace().windowTitle(), packageTitle + QStringLiteral(" Admission Type: ELECTIVE SURGERY"));
    banner(QStringLiteral("1002"));
    EXPECT_EQ(workspace().windowTitle(), QStringLiteral("Nursing Services ( MEDICAL WARD ) Admission Type: "));

    // No admission row: the start-up's record keeps what it had; the
    // workspace, handed another patient, shows nothing of the last one's
    // title.
    banner(QStringLiteral("9999"));
    EXPECT_EQ(workspace().windowTitle(), QStringLiteral("Nursing Services"));
    EXPECT_EQ(RequestDialysis, QStringLiteral("3"));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(PatientLookupsTest, OutstandingBalanceShownUnderTheTabsOnlyWhenAsked)
{
    admission(QStringLiteral("1001"));
    db.insert(QStringLiteral("BILLING..tbBillDailyBill"),
              QVariantMap{{QStringLiteral("RefNum"), QStringLiteral("CS1")}, {QStringLiteral("IDNum"), QStringLiteral("1001")},
                          {QStringLiteral("Amount"), 1234.5}, {QStringLiteral("TransDate"), QStringLiteral("2026-12-05 10:00:00")}});
    frmFinal &form = workspace();
    const QPoint designed = form.lblOutstanding->pos();

    banner(QStringLiteral("1001"));
    EXPECT_TRUE(form.lblOutstanding->isHidden());
    EXPECT_EQ(form.lblOutstanding->pos(), designed);

    setting(QStringLiteral("NurseShowOutstandingBalance"), QStringLiteral("1"));
    banner(QStringLiteral("1001"));
    EXPECT_FALSE(form.lblOutstanding->isHidden());
    EXPECT_EQ(form.lblOutstanding->y(), form.tabSSTab1->y() + form.tabSSTab1->height());
    EXPECT_EQ(form.lblOutstanding->text(), QStringLiteral("Outstanding Balance: Php 1,234.50"));
}

TEST_F(PatientLookupsTest, RateClassOfThePatient)
{
    db.insert(QStringLiteral("BUILD_FILE..tbCoRoom"),
              QVariantMap{{QStringLiteral("RoomID"), QStringLiteral("305")}, {QStringLiteral("StationID"), QStringLiteral("3MW")},
                          {QStringLiteral("RoomClassID"), QStringLiteral("B")}});
    admission(QStringLiteral("1000"), {{QStringLiteral("IsSpecial"), 0}});
    admission(QStringLiteral("1001"), {{QStringLiteral("IsSpecial"), 1}});
    admission(QStringLiteral("1009"), {{QStringLiteral("IsSpecial"), 9}});
    admission(QStringLiteral("1002"), {{QStringLiteral("IsSpecial"), 2}});
    admission(QStringLiteral("1003"), {{QStringLiteral("IsSpecial"), QVariant()}});
    db.insert(QStringLiteral("PATIENT_DATA..tbOutPatient"),
              QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("2000B")}, {QStringLiteral("HospNum"), QStringLiteral("H2")},
                          {QStringLiteral("IsSpecial"), 0}});

    struct Case
    {
        const char *idNum, *inOut, *expected;
    };
    for (const Case &c : {Case{"1000", "I", "B"}, Case{"2000B", "O", "A"}, Case{"2000B", "o", "B"},
                          Case{"1001", "I", "F"}, Case{"1009", "I", "F"}, Case{"1002", "I", "B"},
                          Case{"1003", "I", "B"}, Case{"9999", "I", "B"}}) {
        SCOPED_TRACE(std::string(c.idNum) + c.inOut);
        EXPECT_EQ(GetPatientType(QString::fromLatin1(c.idNum), QString::fromLatin1(c.inOut), QStringLiteral(" 305 ")),
                  QString::fromLatin1(c.expected));
    }

    // A special mark that comes back as digit text counts like the number.
    db::registerStandInProcedureSql(QStringLiteral("STATION..sp_Nurse_Get_PatientType"), QStringLiteral("SELECT '9' AS isSpecial WHERE ?1 || ?2 IS NOT NULL"));
    EXPECT_EQ(GetPatientType(QStringLiteral("1000"), QStringLiteral("I"), QStringLiteral("305")), QStringLiteral("F"));
    db::registerStandInProcedureSql(QStringLiteral("STATION..sp_Nurse_Get_PatientType"), QStringLiteral("SELECT '0' AS isSpecial WHERE ?1 || ?2 IS NOT NULL"));
    EXPECT_EQ(GetPatientType(QStringLiteral("1000"), QStringLiteral("O"), QStringLiteral("999")), QStringLiteral("A"));
    db::unregisterStandInProcedure(QStringLiteral("STATION..sp_Nurse_Get_PatientType"));

    EXPECT_EQ(GetRoomClassification(QStringLiteral("305 ")), QStringLiteral("B"));
    EXPECT_EQ(GetRoomClassification(QStringLiteral("999")), QString());
    EXPECT_EQ(GetRoomStation(QStringLiteral(" 305")), QStringLiteral("3MW"));
    EXPECT_EQ(GetRoomStation(QStringLiteral("999")), QString());
}

TEST_F(PatientLookupsTest, OneQueryLookups)
{
    admission(QStringLiteral("1001"), {{QStringLiteral("PackageID"), QStringLiteral("PK02")}, {QStringLiteral("PatientClass"), QStringLiteral("S")}},
              {{QStringLiteral("OPDIDNUM"), QStringLiteral("2000B")}});
    admission(QStringLiteral("1002"), {{QStringLiteral("PackageID"), QString()}}, {{QStringLiteral("OPDIDNUM"), QStringLiteral("2001B")}});
    db.insert(QStringLiteral("PATIENT_DATA..tbOutPatient"),
              QList<QVariantMap>{{{QStringLiteral("IDNum"), QStringLiteral("2000B")}, {QStringLiteral("HospNum"), QStringLiteral("H1001")},
                                  {QStringLiteral("ERNUM"), QStringLiteral("ER-1")}},
                                 {{QStringLiteral("IDNum"), QStringLiteral("2001B")}, {QStringLiteral("HospNum"), QStringLiteral("H1002")}}});
    db.insert(QStringLiteral("PATIENT_DATA..tbER_Admitting_Communication"),
              QList<QVariantMap>{{{QStringLiteral("IDNum"), QStringLiteral("1001")}, {QStringLiteral("OPDIDNum"), QStringLiteral("2000B")},
                                  {QStringLiteral("RecordStatus"), QStringLiteral("S")}},
                                 {{QStringLiteral("IDNum"), QStringLiteral("1002")}, {QStringLiteral("OPDIDNum"), QStringLiteral("2001B")},
                                  {QStringLiteral("RecordStatus"), QStringLiteral("P")}}});
    db.insert(QStringLiteral("PATIENT_DATA..tbPatientHistory"),
              QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("1001")}, {QStringLiteral("ADMDiagnosis"), QStringLiteral("PNEUMONIA")},
                          {QStringLiteral("FinalDiagnosis"), QStringLiteral("PNEUMONIA, RESOLVED")}});
    db.insert(QStringLiteral("PATIENT_DATA..tbMaster"),
              QList<QVariantMap>{{{QStringLiteral("HospNum"), QStringLiteral("H1001")}, {QStringLiteral("OldHospNum"), QStringLiteral("N-88-1")},
                                  {QStringLiteral("Nationality"), QStringLiteral("CANADIAN")}},
                                 {{QStringLiteral("HospNum"), QStringLiteral("H1002")}, {QStringLiteral("Nationality"), QStringLiteral("LOCAL")}}});
    db.insert(QStringLiteral("STATION..tbRoomTransferRequest"),
              QList<QVariantMap>{{{QStringLiteral("IDNum"), QStringLiteral("1001")}, {QStringLiteral("RecordStatus"), QStringLiteral("P")}},
                                 {{QStringLiteral("IDNum"), QStringLiteral("1002")}, {QStringLiteral("RecordStatus"), QStringLiteral("C")}}});
    phicMember(QStringLiteral("H1001"));

    EXPECT_TRUE(HasPendingRoomTransfer(QStringLiteral("1001")));
    EXPECT_FALSE(HasPendingRoomTransfer(QStringLiteral("1002")));
    EXPECT_TRUE(HasAdmissionPackage(QStringLiteral(" 1001 ")));
    EXPECT_FALSE(HasAdmissionPackage(QStringLiteral("1002")));
    EXPECT_EQ(GetOldHospNum(QStringLiteral(" H1001 ")), QStringLiteral("N-88-1"));
    EXPECT_EQ(GetOldHospNum(QStringLiteral("H1002")), QString());
    EXPECT_EQ(GetAdmittingOPDNo(QStringLiteral("1001")), QStringLiteral("2000B"));
    EXPECT_EQ(GetAdmittingOPDNo(QStringLiteral("1002")), QString()); // its visit was no emergency-room visit
    EXPECT_EQ(GetERAdmittingOPDNo(QStringLiteral("1001")), QStringLiteral("2000B"));
    EXPECT_EQ(GetERAdmittingOPDNo(QStringLiteral("1002")), QString());
    EXPECT_EQ(GetAdmittingDiagnosis(QStringLiteral("1001")), QStringLiteral("PNEUMONIA"));
    EXPECT_EQ(GetFinalDiagnosis(QStringLiteral("1001")), QStringLiteral("PNEUMONIA, RESOLVED"));
    EXPECT_EQ(GetFinalDiagnosis(QStringLiteral("1002")), QString());
    EXPECT_EQ(GetPatientClass(QStringLiteral("1001")), QStringLiteral("S"));
    EXPECT_EQ(GetPatientClass(QStringLiteral("9999")), QString());
    EXPECT_TRUE(IsInternationalPatient(QStringLiteral("1001")));
    EXPECT_FALSE(IsInternationalPatient(QStringLiteral("1002")));
    EXPECT_FALSE(IsInternationalPatient(QStringLiteral("9999")));
    EXPECT_EQ(GetNBBFlag(QStringLiteral("1001")), QStringLiteral("Y")); // a PhilHealth member in the service ward
    EXPECT_EQ(GetNBBFlag(QStringLiteral("1002")), QStringLiteral("N"));
    EXPECT_TRUE(script.shown().isEmpty());

    // Only the exact "Y" marks an international patient; a missing answer of
    // the filter function reads as "N".
    db::registerStandInProcedureSql(QStringLiteral("STATION..CheckIfInternational"), QStringLiteral("SELECT 'y' AS isInternational WHERE ?1 IS NOT NULL"));
    EXPECT_FALSE(IsInternationalPatient(QStringLiteral("1001")));
    db::unregisterStandInProcedure(QStringLiteral("STATION..CheckIfInternational"));
}

TEST_F(PatientLookupsTest, ZPackageKeepsTheLastDialysisTransaction)
{
    db.insert(QStringLiteral("STATION..tbNurseZPackagePatient"),
              QVariantMap{{QStringLiteral("HospNum"), QStringLiteral("1001")}, {QStringLiteral("LastPDTransaction"), QStringLiteral("PD-7")}});
    const ZPackageCheck zPackage = IsZPackagePatient(QStringLiteral("1001"));
    EXPECT_TRUE(zPackage.zPackage);
    EXPECT_EQ(zPackage.lastPDTransaction, QStringLiteral("PD-7"));
    const ZPackageCheck other = IsZPackagePatient(QStringLiteral("1002"));
    EXPECT_FALSE(other.zPackage);
    EXPECT_EQ(other.lastPDTransaction, QString());
}

TEST_F(PatientLookupsTest, ClaimFormFourFromTheStartDateAndPhilHealth)
{
    admission(QStringLiteral("1001"), {}, {{QStringLiteral("AdmDate"), QStringLiteral("2026-12-01 08:00:00")}});
    admission(QStringLiteral("1002"), {}, {{QStringLiteral("AdmDate"), QStringLiteral("2026-12-01 08:00:00")}});
    db.insert(QStringLiteral("PATIENT_DATA..tbOutPatient"),
              QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("2000B")}, {QStringLiteral("HospNum"), QStringLiteral("H1001")},
                          {QStringLiteral("AdmDate"), QStringLiteral("2026-12-10 08:00:00")}});
    phicMember(QStringLiteral("H1001"));

    // No start date: every PhilHealth patient.
    EXPECT_TRUE(IsCF4Required(QStringLiteral("1001")));
    EXPECT_FALSE(IsCF4Required(QStringLiteral("1002")));

    setting(QStringLiteral("CF4RequireStart"), QStringLiteral("2026-12-01"));
    EXPECT_TRUE(IsCF4Required(QStringLiteral("1001"))); // admitted on the start day
    db.exec(QStringLiteral("DELETE FROM STATION..tbNurseSetup"));
    setting(QStringLiteral("CF4RequireStart"), QStringLiteral("2026-12-05"));
    EXPECT_FALSE(IsCF4Required(QStringLiteral("1001")));
    // An out-patient visit is read from the out-patient table.
    EXPECT_TRUE(IsCF4Required(QStringLiteral("2000B")));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(PatientLookupsTest, FailuresArePassedOnByEveryLookup)
{
    breakTable(QStringLiteral("PATIENT_DATA.tbPatientHistory"));
    breakTable(QStringLiteral("PATIENT_DATA.tbPatient2"));
    breakTable(QStringLiteral("STATION.tbRoomTransferRequest"));
    breakTable(QStringLiteral("STATION.tbNurseZPackagePatient"));
    breakTable(QStringLiteral("BUILD_FILE.tbCoRoom"));

    // None answers "none" in the database's place: each names the table it
    // could not read, and tells nothing itself.
    struct Case
    {
        const char *lookup;
        std::function<void()> read;
        QString broken;
    };
    const QList<Case> cases{
        {"final diagnosis", [] { GetFinalDiagnosis(QStringLiteral("1001")); }, QStringLiteral("tbPatientHistory")},
        {"admitting diagnosis", [] { GetAdmittingDiagnosis(QStringLiteral("1001")); }, QStringLiteral("tbPatientHistory")},
        {"patient class", [] { GetPatientClass(QStringLiteral("1001")); }, QStringLiteral("tbPatient2")},
        {"pending room transfer", [] { HasPendingRoomTransfer(QStringLiteral("1001")); }, QStringLiteral("tbRoomTransferRequest")},
        {"Z package", [] { IsZPackagePatient(QStringLiteral("1001")); }, QStringLiteral("tbNurseZPackagePatient")},
        {"admission package", [] { HasAdmissionPackage(QStringLiteral("1001")); }, QStringLiteral("tbPatient2")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lookup);
        expectRaised(script, c.read, c.broken);
    }

    // Passed on to the calling form.
    EXPECT_THROW(GetPatientBannerInfo(QStringLiteral("1001")), db::DbError);
    EXPECT_THROW(GetRoomStation(QStringLiteral("305")), db::DbError);
    EXPECT_THROW(GetRoomClassification(QStringLiteral("305")), db::DbError);
    EXPECT_THROW(GetPatientType(QStringLiteral("1001"), QStringLiteral("I"), QStringLiteral("305")), db::DbError);
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(PatientLookupsTest, ProgressBarRange)
{
    QProgressBar bar;
    bar.setRange(5, 7);
    SetProgressBarRange(&bar, 1, 0);
    EXPECT_EQ(bar.minimum(), 5);
    EXPECT_EQ(bar.maximum(), 7);
    SetProgressBarRange(&bar, 1, 10);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 10);
    EXPECT_THROW(SetProgressBarRange(&bar, -32768, 32767), db::DbError);
}

} // namespace
