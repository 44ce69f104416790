// The account and insurer checks, the account text of the workspace header
// and the chart prerequisites read from the workspace.

#include "LookupsFixture.h"
#include "support/FaultAtStatement.h"

#include "components/clsPatientSearch.h"
#include "lookups/modStartAccountChecks.h"
#include "platform/db/DbError.h"
#include "platform/db/StandIn.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>
#include <QScopeGuard>

using namespace modStart;

namespace {

class AccountChecksTest : public LookupsTest
{
protected:
    void admission(const QString &idNum, const QVariantMap &patient = {}, const QVariantMap &patient2 = {})
    {
        QVariantMap row{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("HospNum"), QStringLiteral("H1")},
                        {QStringLiteral("AccountNum"), QStringLiteral("H1")}};
        row.insert(patient);
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient"), row);
        QVariantMap row2{{QStringLiteral("IDNum"), idNum}};
        row2.insert(patient2);
        db.insert(QStringLiteral("PATIENT_DATA..tbPatient2"), row2);
    }

    void company(const QString &account, const QString &name, int hmo = 0)
    {
        db.insert(QStringLiteral("BUILD_FILE..tbCoCompany"), QVariantMap{{QStringLiteral("AccountNum"), account},
                                                                         {QStringLiteral("Company"), name},
                                                                         {QStringLiteral("IsHMO"), hmo}});
    }

    void chart(const QString &diagnosis, const QString &height, const QString &weight)
    {
        patient.AdmittingDiagnosis = diagnosis;
        patient.Height = height;
        patient.Weight = weight;
    }

    /// The patient the chart checks ask about.
    PatientInWork patient;
};

TEST_F(AccountChecksTest, ClosedAccountIsSeenAfterTheAdmissionIsReadAgain)
{
    admission(QStringLiteral("1001"));
    PatientSearch = std::make_shared<clsPatientSearch>();
    ASSERT_TRUE(PatientSearch->InitConnection(db.connection(), QString()));
    ASSERT_TRUE(PatientSearch->ValidateAdmission(QStringLiteral("1001")));

    EXPECT_FALSE(IsAccountClosed());
    EXPECT_TRUE(script.shown().isEmpty());

    // Billing closes the account while the workspace is open.
    db.exec(QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-12 09:30:00' WHERE IDNum = '1001'"));
    script.answer(ui::vbOK);
    EXPECT_TRUE(IsAccountClosed());
    ASSERT_EQ(script.shown().size(), 1);
    const ui::ShownDialog &box = script.shown()[0];
    EXPECT_EQ(box.text, QStringLiteral("The patient's account has already been closed. \r\n\r\nIf you have transaction to make, "
                                       "please notify the Billing staff immediately for further instructions."));
    EXPECT_EQ(box.icon, ui::vbExclamation);
    EXPECT_EQ(box.buttons, ui::vbOKOnly);
    EXPECT_EQ(box.title, QStringLiteral("Notification"));
    EXPECT_EQ(PatientSearch->Admission().IDNumber(), QStringLiteral("1001"));

    // An admission that does not exist leaves the current one.
    EXPECT_FALSE(PatientSearch->ValidateAdmission(QStringLiteral("9999")));
    EXPECT_EQ(PatientSearch->Admission().IDNumber(), QStringLiteral("1001"));
}

// The checks before a request's save go to the server in one trip and are
// told in the nurse's order: a closed account (warned of, the others not
// reported), then the department's clearance, then the final discharge
// notice, which is asked only where the hospital refuses requests after it.
TEST_F(AccountChecksTest, ChecksBeforeASaveAreAskedInOneTripAndToldInOrder)
{
    admission(QStringLiteral("1001"));
    PatientSearch = std::make_shared<clsPatientSearch>();
    ASSERT_TRUE(PatientSearch->InitConnection(db.connection(), QString()));
    ASSERT_TRUE(PatientSearch->ValidateAdmission(QStringLiteral("1001")));
    const bool noticeRule = NoRequestingAfterFinalNotice;
    const auto restore = qScopeGuard([noticeRule] { NoRequestingAfterFinalNotice = noticeRule; });
    db.insert(QStringLiteral("STATION..tbNurseClearance"),
              QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("1001")}, {QStringLiteral("RevenueID"), QStringLiteral("PH")},
                          {QStringLiteral("ClearDate"), QStringLiteral("2026-12-12 09:00:00")}});
    db.insert(QStringLiteral("STATION..tbNurseDischargeNotice"),
              QVariantMap{{QStringLiteral("IDNum"), QStringLiteral("1001")}, {QStringLiteral("RecordStatus"), QStringLiteral("F")},
                          {QStringLiteral("NoticeDate"), QStringLiteral("2026-12-12 10:00:00")}});

    const struct
    {
        const char *name;
        bool billed;
        bool noticeRule;
        const char *department;
        bool closed, cleared, notice;
    } cases[] = {
        {"open account, clearance and notice asked", false, true, "PH", false, true, true},
        {"open account, notice not refused by the hospital", false, false, "PH", false, true, false},
        {"open account, another department", false, true, "LB", false, false, true},
        {"no department asked", false, true, "", false, false, true},
        {"closed account: nothing else reported", true, true, "PH", true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        script.clearShown();
        db.exec(c.billed ? QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = '2026-12-12 09:30:00' WHERE IDNum = '1001'")
                         : QStringLiteral("UPDATE PATIENT_DATA..tbPatient SET BillingDate = NULL WHERE IDNum = '1001'"));
        NoRequestingAfterFinalNotice = c.noticeRule;
        if (c.billed)
            script.answer(ui::vbOK);
        const quint64 trips = db.connection().roundTrips();
        const SaveGates gates = AskSaveGates(QStringLiteral("1001"), QString::fromLatin1(c.department));
        EXPECT_EQ(db.connection().roundTrips() - trips, 1u);
        EXPECT_EQ(gates.accountClosed, c.closed);
        EXPECT_EQ(gates.departmentCleared, c.cleared);
        EXPECT_EQ(gates.dischargeNoticeSent, c.notice);
        ASSERT_EQ(script.shown().size(), c.billed ? 1 : 0);
        if (c.billed)
            EXPECT_TRUE(script.shown()[0].text.startsWith(QLatin1String("The patient's account has already been closed.")));
    }
}

TEST_F(AccountChecksTest, CashBasisCompanyAndPatientsMedicine)
{
    admission(QStringLiteral("1001"), {}, {{QStringLiteral("OkeyNS"), 0}, {QStringLiteral("PatientsMed"), 2}});
    admission(QStringLiteral("1002"), {{QStringLiteral("AccountNum"), QString()}}, {{QStringLiteral("OkeyNS"), 1}});
    admission(QStringLiteral("1003"), {{QStringLiteral("AccountNum"), QStringLiteral("h1")}},
              {{QStringLiteral("OkeyNS"), QVariant()}, {QStringLiteral("PatientsMed"), QVariant()}});

    EXPECT_TRUE(IsNursingCashBasis(QStringLiteral(" 1001 ")));
    EXPECT_FALSE(IsNursingCashBasis(QStringLiteral("1002")));
    EXPECT_FALSE(IsNursingCashBasis(QStringLiteral("1003")));
    EXPECT_FALSE(IsNursingCashBasis(QStringLiteral("9999")));

    EXPECT_FALSE(IsCompanyAccount(QStringLiteral("1001")));
    EXPECT_TRUE(IsCompanyAccount(QStringLiteral("1002")));  // no account number at all
    EXPECT_FALSE(IsCompanyAccount(QStringLiteral("1003"))); // "h1" is "H1", as the server compares them
    EXPECT_FALSE(IsCompanyAccount(QStringLiteral("9999")));

    EXPECT_TRUE(IsPatientsMed(QStringLiteral("1001 ")));
    EXPECT_FALSE(IsPatientsMed(QStringLiteral("1003")));
    EXPECT_FALSE(IsPatientsMed(QStringLiteral("9999")));
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(AccountChecksTest, InsurerChecks)
{
    company(QStringLiteral("C1"), QStringLiteral("HARBORLINE HMO"), 1);
    company(QStringLiteral("C2"), QStringLiteral("RIVERSIDE MANUFACTURING"));
    admission(QStringLiteral("1001"), {{QStringLiteral("AccountNum"), QStringLiteral("C1")},
                                       {QStringLiteral("AdmDate"), QStringLiteral("2026-12-11 09:59:59")}});
    admission(QStringLiteral("1002"), {{QStringLiteral("AccountNum"), QStringLiteral("C2")},
                                       {QStringLiteral("HospNum"), QStringLiteral("H2")},
                                       {QStringLiteral("AdmDate"), QStringLiteral("2026-12-11 10:00:01")}});
    db.insert(QStringLiteral("PATIENT_DATA..tbMaster2"),
              QList<QVariantMap>{{{QStringLiteral("HospNum"), QStringLiteral("H1")}, {QStringLiteral("Philhealth"), QStringLiteral("1")}},
                                 {{QStringLiteral("HospNum"), QStringLiteral("H2")}, {QStringLiteral("Philhealth"), QStringLiteral("0")}}});

    EXPECT_TRUE(IsHMOPatient(QStringLiteral(" 1001 ")));
    EXPECT_TRUE(CheckIfHMO(QStringLiteral("1001")));
    EXPECT_FALSE(IsHMOPatient(QStringLiteral("1002")));
    EXPECT_FALSE(CheckIfHMO(QStringLiteral("9999")));
    EXPECT_TRUE(IsValidPHICPatient(QStringLiteral("1001")));
    EXPECT_FALSE(IsValidPHICPatient(QStringLiteral("1002")));
    EXPECT_TRUE(script.shown().isEmpty());

    // 24 hours by the server's clock (10:00 on the 12th).
    EXPECT_TRUE(CheckStayedOneDay(QStringLiteral("1001")));
    EXPECT_TRUE(script.shown().isEmpty());
    script.answer(ui::vbOK);
    EXPECT_FALSE(CheckStayedOneDay(QStringLiteral("1002")));
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text,
              QStringLiteral("PhilHealth requires a 24 hour hospital stay: you may not proceed until the time has expired."));
    EXPECT_EQ(script.shown()[0].icon, ui::vbInformation);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));

    // The class letter is compared as the server compares it: "p " is "P".
    db::registerStandInProcedureSql(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"), QStringLiteral("SELECT 'p ' AS Class WHERE ?1 IS NOT NULL"));
    EXPECT_TRUE(IsHMOPatient(QStringLiteral("1001")));
    db::unregisterStandInProcedure(QStringLiteral("RADIOLOGY..Radiology_CheckIfHMO"));
}

TEST_F(AccountChecksTest, AccountTextOfTheHeader)
{
    company(QStringLiteral("C1"), QStringLiteral("NORTHFIELD MUTUAL"));
    company(QStringLiteral("C2"), QStringLiteral("RIVERSIDE MANUFACTURING"));
    struct Case
    {
        const char *idNum;
        QVariant first, second;
        const char *expected;
    };
    const QVariant none;
    const QList<Case> cases{{"1", QStringLiteral("H1"), none, "PERSONAL"},
                            {"2", QStringLiteral("C1"), QStringLiteral("H1"), "NORTHFIELD MUTUAL/PERSONAL"},
                            {"3", QStringLiteral("H1"), QStringLiteral("C2"), "PERSONAL/RIVERSIDE MANUFACTURING"},
                            {"4", QStringLiteral("C9"), QStringLiteral("  "), ""},
                            {"5", QStringLiteral("C9"), QStringLiteral("C2"), "/RIVERSIDE MANUFACTURING"}};
    for (const Case &c : cases)
        admission(QString::fromLatin1(c.idNum), {{QStringLiteral("AccountNum"), c.first}, {QStringLiteral("AccountNumII"), c.second}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum);
        EXPECT_EQ(GetPatientAccount(QString::fromLatin1(c.idNum)), QString::fromLatin1(c.expected));
    }
    EXPECT_EQ(GetPatientAccount(QStringLiteral("9999")), QString());

    // The workspace's patient load takes the same text from the admission
    // it has just read, without asking again.
    clsPatientSearch search;
    search.InitConnection(db.connection(), QString());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.idNum);
        ASSERT_TRUE(search.ValidateAdmission(QString::fromLatin1(c.idNum)));
        const quint64 before = db.connection().statementCount();
        EXPECT_EQ(GetPatientAccount(QString::fromLatin1(c.idNum), search.Admission()), QString::fromLatin1(c.expected));
        EXPECT_EQ(db.connection().statementCount(), before);
    }
    // An admission read for another patient is not taken for this one.
    EXPECT_EQ(GetPatientAccount(QStringLiteral("3"), search.Admission()), QStringLiteral("PERSONAL/RIVERSIDE MANUFACTURING"));

    // A database that does not answer is no account: it goes on to the
    // caller, which tells it, where the slips would print none.
    {
        testsupport::FaultAtStatement busy(db.connection(), QStringLiteral("tbCoCompany"), db::FaultKind::LockTimeout, 100);
        EXPECT_THROW(GetPatientAccount(QStringLiteral("2")), db::DbError);
        EXPECT_GE(busy.met(), 1);
    }

    // A company table that cannot be read leaves the header empty, silently.
    breakTable(QStringLiteral("BUILD_FILE.tbCoCompany"));
    EXPECT_EQ(GetPatientAccount(QStringLiteral("2")), QString());
    EXPECT_TRUE(script.shown().isEmpty());
}

TEST_F(AccountChecksTest, ChartPrerequisitesOfATransaction)
{
    struct Case
    {
        bool requireDiagnosis, requireMeasures;
        const char *diagnosis, *height, *weight;
        bool hasDiagnosis, hasMeasures;
        const char *message;
    };
    const char *noDiagnosis = "Please provide patient's admitting diagnosis first before making any transaction.";
    const char *noMeasures = "Please provide patient's height and weight before making any transaction.";
    for (const Case &c : {Case{false, false, "", "", "", true, true, nullptr},
                          Case{true, true, "  ", "", "", false, false, noDiagnosis},
                          Case{true, true, "PNEUMONIA", " 0 ", "60", true, false, noMeasures},
                          Case{true, true, "PNEUMONIA", "170", "", true, false, noMeasures},
                          Case{true, true, "PNEUMONIA", "00", "0.0", true, true, nullptr},
                          Case{false, true, "", "170", "60", true, true, nullptr},
                          Case{true, false, "PNEUMONIA", "0", "0", true, true, nullptr}}) {
        SCOPED_TRACE(std::string(c.diagnosis) + "|" + c.height + "|" + c.weight);
        isRequireAdmittingDiagnosis = c.requireDiagnosis;
        RequireHtWt = c.requireMeasures;
        chart(QString::fromLatin1(c.diagnosis), QString::fromLatin1(c.height), QString::fromLatin1(c.weight));
        EXPECT_EQ(HasAdmittingDiagnosis(patient), c.hasDiagnosis);
        EXPECT_EQ(HasHeightWeight(patient), c.hasMeasures);
        script.clearShown();
        if (c.message)
            script.answer(ui::vbOK);
        EXPECT_EQ(CheckTransactionPrerequisites(patient), c.message == nullptr);
        ASSERT_EQ(script.shown().size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_EQ(script.shown()[0].text, QString::fromLatin1(c.message));
            EXPECT_EQ(script.shown()[0].icon, ui::vbCritical);
            EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
        }
    }
}

TEST_F(AccountChecksTest, FailuresArePassedOnByEveryCheck)
{
    breakTable(QStringLiteral("PATIENT_DATA.tbPatient2"));
    breakTable(QStringLiteral("PATIENT_DATA.tbPatient"));
    // No check answers "no" for a question the database did not answer,
    // nor tells anything itself: the caller's click ends where it is told.
    EXPECT_THROW(IsNursingCashBasis(QStringLiteral("1001")), db::DbError);
    EXPECT_THROW(IsHMOPatient(QStringLiteral("1001")), db::DbError);
    EXPECT_THROW(CheckIfHMO(QStringLiteral("1001")), db::DbError);
    EXPECT_THROW(IsValidPHICPatient(QStringLiteral("1001")), db::DbError);
    EXPECT_TRUE(script.shown().isEmpty());

    script.clearShown();
    EXPECT_THROW(IsCompanyAccount(QStringLiteral("1001")), db::DbError);
    EXPECT_THROW(CheckStayedOneDay(QStringLiteral("1001")), db::DbError);
    EXPECT_THROW(IsPatientsMed(QStringLiteral("1001")), db::DbError);
    // Without the patient-search component the account cannot be asked.
    EXPECT_THROW(IsAccountClosed(), db::DbError);
    EXPECT_TRUE(script.shown().isEmpty());
}

} // namespace
