// A patient's precautions (free text, and the colour and name of a coded
// precaution) and problems (the latest one, a description's code, problems
// claimed separately).

#include "LookupsFixture.h"
#include "ReportedFailures.h"

#include "lookups/modStartPatientProblems.h"
#include "platform/db/DbError.h"
#include "platform/ui/MsgBox.h"

using namespace modStart;

namespace {

class PatientProblemsTest : public LookupsTest
{
protected:
    void history(const QString &table, const QString &idNum, const QVariant &precautions)
    {
        db.insert(table, QVariantMap{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("Precautions"), precautions}});
    }

    void precaution(const QString &id, const QString &name, const QVariant &color)
    {
        db.insert(QStringLiteral("BUILD_FILE..tbCoPrecautions"),
                  QVariantMap{{QStringLiteral("PrecautionID"), id}, {QStringLiteral("Precaution"), name},
                              {QStringLiteral("Color"), color}});
    }

    void problemCode(const QString &code, const QVariant &description, const QVariant &separate)
    {
        db.insert(QStringLiteral("BUILD_FILE..tbPatientProblem"),
                  QVariantMap{{QStringLiteral("PPCODE"), code}, {QStringLiteral("DESCRIPTION"), description},
                              {QStringLiteral("AllowSeparateClaim"), separate}});
    }

    void problem(const QString &idNum, const QString &code, const QString &start)
    {
        db.insert(QStringLiteral("STATION..tbPatientProblem"),
                  QVariantMap{{QStringLiteral("IDNum"), idNum}, {QStringLiteral("PPCODE"), code},
                              {QStringLiteral("StartDate"), start}});
    }
};

TEST_F(PatientProblemsTest, PrecautionsOfTheAdmissionOrOfTheOutpatientVisit)
{
    const QString admissions = QStringLiteral("PATIENT_DATA..tbPatientHistory");
    const QString visits = QStringLiteral("PATIENT_DATA..tbOutPatientHistory");
    history(admissions, QStringLiteral("1001"), QStringLiteral("CONTACT PRECAUTION: GOWN AND GLOVES"));
    history(admissions, QStringLiteral("1002"), QStringLiteral("NA"));
    history(admissions, QStringLiteral("1003"), QStringLiteral("ISO"));
    history(admissions, QStringLiteral("1004"), QVariant());
    history(admissions, QStringLiteral("1005"), QStringLiteral("NA   "));
    history(admissions, QStringLiteral("2000B"), QStringLiteral("FROM THE ADMISSIONS TABLE"));
    history(visits, QStringLiteral("2000B"), QStringLiteral("HAND HYGIENE"));

    struct Case
    {
        const char *idNum, *precautions;
    };
    for (const Case &c : {Case{" 1001 ", "CONTACT PRECAUTION: GOWN AND GLOVES"}, Case{"1002", ""}, Case{"1003", "ISO"},
                          Case{"1004", ""}, Case{"1005", ""}, Case{"1009", ""}, Case{"2000B", "HAND HYGIENE"},
                          // The visit is known by its last character as passed.
                          Case{"2000B ", "FROM THE ADMISSIONS TABLE"}}) {
        SCOPED_TRACE(c.idNum);
        EXPECT_EQ(GetPatientPrecautions(QString::fromLatin1(c.idNum)), QString::fromLatin1(c.precautions));
    }
    EXPECT_TRUE(script.shown().isEmpty());

    // Never "no precautions" for a history that could not be read.
    breakTable(QStringLiteral("PATIENT_DATA.tbOutPatientHistory"));
    expectRaised(script, [] { GetPatientPrecautions(QStringLiteral("2000B")); }, QStringLiteral("tbOutPatientHistory"));
}

TEST_F(PatientProblemsTest, PrecautionColourAndName)
{
    precaution(QStringLiteral("1"), QStringLiteral("DROPLET PRECAUTION"), QStringLiteral("255"));
    precaution(QStringLiteral("2"), QStringLiteral("AIRBORNE PRECAUTION"), QStringLiteral("&HFF"));
    precaution(QStringLiteral("3"), QStringLiteral("CONTACT PRECAUTION"), QStringLiteral("&H00C000"));
    precaution(QStringLiteral("4"), QStringLiteral("FALL RISK"), QStringLiteral("green"));
    precaution(QStringLiteral("5"), QStringLiteral("NEUTROPENIC"), QStringLiteral(" 12.5 "));
    precaution(QStringLiteral("6"), QStringLiteral("PROTECTIVE"), QStringLiteral("13.5 (teal)"));
    precaution(QStringLiteral("7"), QStringLiteral("STANDARD"), QVariant());
    precaution(QStringLiteral("8"), QStringLiteral("TOO BRIGHT"), QStringLiteral("99999999999"));

    struct Case
    {
        const char *id;
        qint32 color;
    };
    for (const Case &c : {Case{"1", 255}, Case{"2", 255}, Case{"3", 0x00C000}, Case{"4", 0}, Case{"5", 12}, Case{"6", 14},
                          Case{"7", 0}, Case{"9", DefaultPrecautionColor}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetPrecautionColor(QString::fromLatin1(c.id)), c.color);
    }
    EXPECT_EQ(DefaultPrecautionColor, 0x808000);
    EXPECT_EQ(GetPrecautionText(QStringLiteral("3")), QStringLiteral("CONTACT PRECAUTION"));
    EXPECT_EQ(GetPrecautionText(QStringLiteral("9")), QString());
    EXPECT_TRUE(script.shown().isEmpty());

    // A colour beyond any colour number is raised, never shown as the default.
    expectRaised(script, [] { GetPrecautionColor(QStringLiteral("8")); }, QStringLiteral("Overflow"));

    breakTable(QStringLiteral("BUILD_FILE.tbCoPrecautions"));
    expectRaised(script, [] { GetPrecautionColor(QStringLiteral("1")); }, QStringLiteral("tbCoPrecautions"));
    expectRaised(script, [] { GetPrecautionText(QStringLiteral("1")); }, QStringLiteral("tbCoPrecautions"));
}

TEST_F(PatientProblemsTest, LatestProblemCodesAndSeparateClaims)
{
    problemCode(QStringLiteral("PP01"), QStringLiteral("DIABETIC FOOT INFECTION"), QStringLiteral("1"));
    problemCode(QStringLiteral("PP02"), QStringLiteral("ESSENTIAL HYPERTENSION"), QStringLiteral("0"));
    problemCode(QStringLiteral("PP03"), QVariant(), QVariant());
    problem(QStringLiteral("1001"), QStringLiteral("PP02"), QStringLiteral("2026-11-21 14:30:00"));
    problem(QStringLiteral("1001"), QStringLiteral("PP01"), QStringLiteral("2026-11-22 08:00:00"));
    problem(QStringLiteral("1002"), QStringLiteral("PP02"), QStringLiteral("2026-11-20 08:00:00"));
    problem(QStringLiteral("1002"), QStringLiteral("PP03"), QStringLiteral("2026-11-21 08:00:00"));
    problem(QStringLiteral("1003"), QStringLiteral("PP09"), QStringLiteral("2026-11-21 08:00:00"));

    struct Case
    {
        const char *idNum, *latest;
        bool separate;
    };
    for (const Case &c : {Case{"1001", "DIABETIC FOOT INFECTION", true}, Case{"1002", "", false}, Case{"1003", "", false},
                          Case{"1004", "", false}}) {
        SCOPED_TRACE(c.idNum);
        EXPECT_EQ(GetLatestPatientProblem(QString::fromLatin1(c.idNum)), QString::fromLatin1(c.latest));
        EXPECT_EQ(HasSeparateClaimProblem(QString::fromLatin1(c.idNum)), c.separate);
    }

    EXPECT_EQ(GetPatientProblemCode(QStringLiteral("ESSENTIAL HYPERTENSION")), QStringLiteral("PP02"));
    EXPECT_TRUE(script.shown().isEmpty());
    script.answer(ui::vbOK);
    EXPECT_EQ(GetPatientProblemCode(QStringLiteral("HYPERTENSION")), QString());
    ASSERT_EQ(script.shown().size(), 1);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Invalid selection for Patient Problem."));
    EXPECT_EQ(script.shown()[0].icon, ui::vbCritical);
    EXPECT_EQ(script.shown()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Notification"));
    script.clearShown();

    // A failed query is raised, never taken for an invalid selection or
    // for no problem to claim separately.
    breakTable(QStringLiteral("BUILD_FILE.tbPatientProblem"));
    expectRaised(script, [] { GetPatientProblemCode(QStringLiteral("ESSENTIAL HYPERTENSION")); },
                 QStringLiteral("tbPatientProblem"));
    expectRaised(script, [] { HasSeparateClaimProblem(QStringLiteral("1001")); }, QStringLiteral("tbPatientProblem"));
    expectRaised(script, [] { GetLatestPatientProblem(QStringLiteral("1001")); }, QStringLiteral("tbPatientProblem"));
}

} // namespace
