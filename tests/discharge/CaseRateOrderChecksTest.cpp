// The checks of the case-rate order's save and send on plain vectors of
// lines: every refusal with its message, and the lines that pass.

#include "discharge/CaseRateOrderChecks.h"
#include "platform/ui/NumberKind.h"

#include <gtest/gtest.h>

namespace {

using dischargeOrder::DiagnosisLine;
using dischargeOrder::FeeLine;
using caseRateTag::Tag;
using Lines = std::vector<FeeLine>;
using Diagnoses = std::vector<DiagnosisLine>;

// Feeds the checks behind the order's save and send with hand-built lines and compares their
// answers with the exact message. Each check returns an optional text, empty when the lines pass,
// and answer() turns that into a plain string so that one case table can hold both outcomes.
// diagnosis() and doctor() build the rows; doctor() also derives the fee's numbers from its text.
// No form or database takes part: the one check that must look up codes is handed a function for
// it.
DiagnosisLine diagnosis(const char *icd, const char *caseRate = "", Tag tag = Tag::None, const char *rvs = "")
{
    DiagnosisLine row;
    row.icd = QLatin1String(icd);
    row.rvs = QLatin1String(rvs);
    row.caseRate = QLatin1String(caseRate);
    row.tag = tag;
    return row;
}

/// A doctor's line with its fee, read as the lists read it.
FeeLine doctor(const char *id, const char *amount)
{
    // The amount goes in as text and readLineNumbers works out the numbers from it, following
    // feeNumbers(). A FeeLine written out directly in the cases below skips this step and carries
    // only its text.
    FeeLine line{QLatin1String(id), QStringLiteral("DOCTOR ") + QLatin1String(id), QLatin1String(amount), {}, {}, {}};
    ui::readLineNumbers(line, dischargeOrder::feeNumbers());
    return line;
}

QString answer(const std::optional<QString> &refusal)
{
    // The marker stands for no refusal. A refusal with an empty message would come out as an empty
    // string, so the two cannot be confused.
    return refusal.value_or(QStringLiteral("(passes)"));
}

TEST(CaseRateOrderChecks, FeesThatAreNoAmountsAreRefusedFirstToLast)
{
    // The limits are set outside the lines and would outlast a test, so they are put to their
    // empty state first; the bound of 99,999,999 in the message and the cases rests on that.
    ui::setHospitalLimits({});
    // The fee box's own words: a fee is read as the box types it, in whole
    // pesos (a fee of 0.50 or 1,500.50 is none).
    const QString invalid = QStringLiteral("Please enter the professional fee as an amount in whole pesos from 0 to 99,999,999.");
    // A fee over the limit and a fee that is no amount share one message; the second name only
    // shows in the table which reason a case is about.
    const QString tooMuch = invalid;
    // The bound itself passes: 99,999,999 is accepted and 100,000,000 is refused. A row with an
    // empty doctor id is skipped even when its fee is ABC, while the id 0 counts as a doctor, so
    // his fee ONE is refused.
    const struct Case
    {
        const char *name;
        // The check takes as many lists as it is given; the cases pass one, two or three.
        std::vector<Lines> lists;
        QString expected;
    } cases[] = {
        {"no lines", {{}, {}, {}}, QStringLiteral("(passes)")},
        {"amounts with separators", {{doctor("D1", "1,500"), doctor("D2", "0")}, {doctor("D3", "99,999,999")}},
         QStringLiteral("(passes)")},
        {"centavos", {{doctor("D1", "1,500.50")}}, invalid},
        {"a fee written with a point", {{doctor("D1", "0.50")}}, invalid},
        {"a blank amount and a row without doctor are not read",
         {{doctor("D1", "  "), FeeLine{{}, {}, QStringLiteral("ABC"), {}, {}, {}}}}, QStringLiteral("(passes)")},
        {"letters", {{doctor("D1", "1,500")}, {doctor("D2", "12A")}}, invalid},
        {"three decimals", {{doctor("D1", "1.505")}}, invalid},
        {"a sign", {{doctor("D1", "-5")}}, invalid},
        {"over the hospital's limit", {{}, {}, {doctor("D1", "100,000,000")}}, tooMuch},
        {"the first list's fault is told", {{doctor("D1", "X")}, {doctor("D2", "100,000,000")}}, invalid},
        {"a doctor without code still has his fee read", {{doctor("0", "ONE")}}, invalid},
    };
    for (const Case &c : cases)
        EXPECT_EQ(answer(dischargeOrder::feeAmountRefusal(c.lists)), c.expected) << c.name;
}

// Text that is no number counts as no fee here, so ABC leads to the missing-fee message; judging
// how a fee is written belongs to feeAmountRefusal.
TEST(CaseRateOrderChecks, FeesMustBeEnteredInOneListAtLeast)
{
    const QString missing = QStringLiteral("Professional fees must be entered before sending discharge order.");
    const struct Case
    {
        const char *name;
        std::vector<Lines> lists;
        QString expected;
    } cases[] = {
        {"no doctors", {{}, {}, {}}, missing},
        {"doctors without amounts", {{doctor("D1", "")}, {doctor("D2", "0")}, {doctor("D3", "ABC")}}, missing},
        {"one fee among the other doctors", {{}, {}, {doctor("D1", ""), doctor("D3", "1")}}, QStringLiteral("(passes)")},
        {"one fee of a case-rate doctor", {{doctor("D1", "2,000")}, {}, {}}, QStringLiteral("(passes)")},
        {"fees under half a peso round to none", {{doctor("D1", "0.4")}, {doctor("D2", "0.4")}}, missing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(answer(dischargeOrder::feesMissingRefusal(c.lists)), c.expected) << c.name;
}

TEST(CaseRateOrderChecks, CaseRateDoctorsReachTheCaseRatesFeeTogether)
{
    const struct Case
    {
        const char *name;
        Lines lines;
        // The least total in whole pesos, the total itself being allowed. 2,000 and 1,600 reach
        // 3600, while 2,000 and an empty fee stay at 2000 and are refused. A minimum of 0 passes
        // even without lines.
        qint32 minimum;
        int caseRate;
        // Chooses only between Doctor and Doctors in the message; the fees are added up the same
        // way for both.
        bool several;
        QString expected;
    } cases[] = {
        {"exactly the minimum", {doctor("D1", "4,500")}, 4500, 1, false, QStringLiteral("(passes)")},
        {"one peso short", {doctor("D1", "4,499")}, 4500, 1, false,
         QStringLiteral("The total amount for 'Case Rate 1 Doctor' must not be less than 4,500.")},
        {"several doctors together", {doctor("D1", "2,000"), doctor("D2", "1,600")}, 3600, 2, true, QStringLiteral("(passes)")},
        {"several doctors short", {doctor("D1", "2,000"), doctor("D2", "")}, 3600, 2, true,
         QStringLiteral("The total amount for 'Case Rate 2 Doctors' must not be less than 3,600.")},
        {"no minimum asks nothing", {}, 0, 1, false, QStringLiteral("(passes)")},
        {"half a peso rounds up", {doctor("D1", "4,499.5")}, 4500, 1, false, QStringLiteral("(passes)")},
        {"a thousand and more shows separated", {}, 1234567, 2, false,
         QStringLiteral("The total amount for 'Case Rate 2 Doctor' must not be less than 1,234,567.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(answer(dischargeOrder::caseRateMinimumRefusal(c.lines, c.minimum, c.caseRate, c.several)), c.expected)
            << c.name;
}

// This check asks whether a fee was written, not how much it is: a fee of 0 passes, blanks do not.
// Rows without a doctor are passed over.
TEST(CaseRateOrderChecks, EveryListedDoctorHasAFee)
{
    const QString missing = QStringLiteral("Please provide professional fees for all doctors.");
    const struct Case
    {
        const char *name;
        Lines lines;
        QString expected;
    } cases[] = {
        {"no doctors", {}, QStringLiteral("(passes)")},
        {"every doctor with a fee, blank rows between", {doctor("D1", "1,500"), FeeLine{}, doctor("0", "0")},
         QStringLiteral("(passes)")},
        {"a doctor with an empty fee", {doctor("D1", "1,500"), doctor("D2", "")}, missing},
        {"a fee of blanks is none", {doctor("D2", "  ")}, missing},
        {"an amount without doctor asks nothing", {FeeLine{{}, {}, {}, QStringLiteral("SURGEON"), {}, {}}}, QStringLiteral("(passes)")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(answer(dischargeOrder::doctorWithoutFeeRefusal(c.lines)), c.expected) << c.name;
}

TEST(CaseRateOrderChecks, EveryICDCodeMustBeKnown)
{
    // Takes the place of the code lookup and compares exactly. The case with blanks around J18.9
    // can thus pass only if the check trims the code before it asks.
    const auto known = [](const QString &code) { return code == QLatin1String("J18.9") || code == QLatin1String("N20.1"); };
    // The first unknown code ends the search, so X99.9 is named and Y00.0 below it is not. A row
    // that has only a procedure, like the one with 44950, is not looked up at all.
    const struct Case
    {
        const char *name;
        Diagnoses rows;
        QString expected;
    } cases[] = {
        {"no diagnoses", {}, QStringLiteral("(passes)")},
        {"known codes and blank rows", {diagnosis("J18.9"), diagnosis(""), diagnosis("", "", Tag::None, "44950"), diagnosis("N20.1")},
         QStringLiteral("(passes)")},
        {"blanks around a known code", {diagnosis(" J18.9 ")}, QStringLiteral("(passes)")},
        {"an unknown second code", {diagnosis("J18.9"), diagnosis("X99.9"), diagnosis("Y00.0")},
         QStringLiteral("X99.9 is an invalid ICD. Please double-check the code.")},
        {"the code is told without its blanks", {diagnosis("  Q12.3 ")},
         QStringLiteral("Q12.3 is an invalid ICD. Please double-check the code.")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(answer(dischargeOrder::unknownICDRefusal(c.rows, known)), c.expected) << c.name;
}

TEST(CaseRateOrderChecks, TheFinalDiagnosisNeedsOneICDCode)
{
    // The order's send and the final-diagnosis editor's save refuse the
    // same lines, each in its own words.
    const QString order = QStringLiteral("Patient's final diagnosis must be entered before sending discharge order.");
    const QString editor = QStringLiteral("Patient's final diagnosis must be entered before discharging patient.");
    const struct Case
    {
        const char *name;
        Diagnoses rows;
        // One flag serves both checks, as they must agree on the rows and differ only in wording.
        // An operation does not stand in for a diagnosis, even when it is tagged as first case
        // rate.
        bool refused;
    } cases[] = {
        {"no rows", {}, true},
        {"blank rows", {diagnosis(""), diagnosis("  ")}, true},
        {"an operation without diagnosis", {diagnosis("", "APPENDECTOMY", Tag::First, "44950")}, true},
        {"one code below a blank row", {diagnosis(""), diagnosis("N20.1")}, false},
    };
    const QString passes = QStringLiteral("(passes)");
    for (const Case &c : cases) {
        EXPECT_EQ(answer(dischargeOrder::diagnosisMissingRefusal(c.rows)), c.refused ? order : passes) << c.name;
        EXPECT_EQ(answer(dischargeOrder::editedDiagnosisMissingRefusal(c.rows)), c.refused ? editor : passes) << c.name;
    }
}

TEST(CaseRateOrderChecks, ADiagnosisWithACaseRateAsksForTheFirstCaseRateTag)
{
    // The words for no case rate are recognised in either case of letters. Once another row has a
    // case rate, a First tag is required somewhere in the rows, not necessarily on that row; a
    // Second tag alone does not do.
    const QString untagged = QStringLiteral("Please tag PHIC First Case Rate.");
    const struct Case
    {
        const char *name;
        Diagnoses rows;
        QString expected;
    } cases[] = {
        {"no rows", {}, QStringLiteral("(passes)")},
        {"no diagnosis has a case rate", {diagnosis("N20.1", "No case rate."), diagnosis("N40.0", "NO CASE RATE.")},
         QStringLiteral("(passes)")},
        {"a case rate untagged", {diagnosis("N20.1", "No case rate."), diagnosis("J18.9", "PNEUMONIA, MODERATE RISK")},
         untagged},
        {"tagged second only", {diagnosis("J18.9", "PNEUMONIA, MODERATE RISK", Tag::Second)}, untagged},
        {"tagged first", {diagnosis("J18.9", "PNEUMONIA, MODERATE RISK", Tag::First)}, QStringLiteral("(passes)")},
        {"the tag on a row without case rate counts", {diagnosis("J18.9", "PNEUMONIA"), diagnosis("N20.1", "", Tag::First)},
         QStringLiteral("(passes)")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(answer(dischargeOrder::firstCaseRateUntaggedRefusal(c.rows)), c.expected) << c.name;
}

} // namespace
