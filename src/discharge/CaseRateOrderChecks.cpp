#include "discharge/CaseRateOrderChecks.h"

#include "platform/ui/NumberKind.h"
#include "platform/ui/Convert.h"

namespace dischargeOrder {

std::optional<QString> feeAmountRefusal(const std::vector<std::vector<FeeLine>> &lists)
{
    for (const std::vector<FeeLine> &lines : lists) {
        for (const FeeLine &line : lines) {
            // A stored fee the nurse left as loaded stands, centavos and all.
            if (!line.hasDoctor() || line.amount.trimmed().isEmpty() || line.amount == line.storedAmount)
                continue;
            // The same reading as the fee box's typing: whole pesos up to the
            // hospital's largest amount, told in the box's own words.
            if (!ui::numberOf(line.amount, ui::kinds::fee()))
                return ui::askFor(QStringLiteral("professional fee"), ui::kinds::fee());
        }
    }
    return std::nullopt;
}

std::optional<QString> feesMissingRefusal(const std::vector<std::vector<FeeLine>> &lists)
{
    qint64 total = 0;
    for (const std::vector<FeeLine> &lines : lists)
        total += ComputeTotalPF(lines);
    if (total != 0)
        return std::nullopt;
    return QStringLiteral("Professional fees must be entered before sending discharge order.");
}

std::optional<QString> caseRateMinimumRefusal(const std::vector<FeeLine> &lines, qint32 minimum, int caseRate,
                                              bool severalDoctors)
{
    if (ComputeTotalPF(lines) >= minimum)
        return std::nullopt;
    const QString doctors = severalDoctors ? QStringLiteral("Doctors") : QStringLiteral("Doctor");
    return QStringLiteral("The total amount for 'Case Rate %1 %2' must not be less than %3.")
        .arg(caseRate)
        .arg(doctors, ui::formatNumber(minimum, QStringLiteral("#,###")));
}

std::optional<QString> doctorWithoutFeeRefusal(const std::vector<FeeLine> &lines)
{
    for (const FeeLine &line : lines) {
        if (line.hasDoctor() && line.amount.trimmed().isEmpty())
            return QStringLiteral("Please provide professional fees for all doctors.");
    }
    return std::nullopt;
}

std::optional<QString> unknownICDRefusal(const std::vector<DiagnosisLine> &rows,
                                         const std::function<bool(const QString &)> &known)
{
    for (const DiagnosisLine &row : rows) {
        const QString code = row.icd.trimmed();
        if (!code.isEmpty() && !known(code))
            return code + QStringLiteral(" is an invalid ICD. Please double-check the code.");
    }
    return std::nullopt;
}

namespace {

bool anyICDCode(const std::vector<DiagnosisLine> &rows)
{
    for (const DiagnosisLine &row : rows) {
        if (!row.icd.trimmed().isEmpty())
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> diagnosisMissingRefusal(const std::vector<DiagnosisLine> &rows)
{
    if (anyICDCode(rows))
        return std::nullopt;
    return QStringLiteral("Patient's final diagnosis must be entered before sending discharge order.");
}

std::optional<QString> editedDiagnosisMissingRefusal(const std::vector<DiagnosisLine> &rows)
{
    if (anyICDCode(rows))
        return std::nullopt;
    return QStringLiteral("Patient's final diagnosis must be entered before discharging patient.");
}

std::optional<QString> firstCaseRateUntaggedRefusal(const std::vector<DiagnosisLine> &rows)
{
    bool hasCaseRate = false;
    for (const DiagnosisLine &row : rows) {
        if (row.tag == caseRateTag::Tag::First)
            return std::nullopt;
        const QString caseRate = row.caseRate.trimmed();
        if (!caseRate.isEmpty() && caseRate.toUpper() != QLatin1String("NO CASE RATE."))
            hasCaseRate = true;
    }
    if (!hasCaseRate)
        return std::nullopt;
    return QStringLiteral("Please tag PHIC First Case Rate.");
}

} // namespace dischargeOrder
