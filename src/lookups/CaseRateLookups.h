#pragma once

// The insurer's case rates as the case-rate discharge order and the
// final-diagnosis editor ask for them: which package an ICD or RVS code
// carries, the package's name and amounts, the descriptions of codes (from
// the hospital's ICD master, the insurer's RVS tables, or as the nurse
// settled them for an admission), and the fixed lists of specific
// descriptions. Each lookup reads the first row of one query with its codes
// bound; none writes. A query without a row answers empty text or false;
// a failing query raises to the caller, whose own handling reports it.
//
// Names and descriptions come back in capitals unless the setting
// DisableAutoUCaseHBPS is on; codes, package ids, the RVS unit and the
// amounts are never changed.

#include <QString>
#include <QStringList>

#include <functional>

namespace ui {
class FlexGrid;
}

namespace modStart {

/// Case types of the insurer's case rates.
inline constexpr int kFirstCaseRate = 1;
inline constexpr int kSecondCaseRate = 2;

/// A case-rate package's money, as the package table holds it (a Null
/// column read as the default shown).
struct CaseRatePackage
{
    double Amount = 0;
    double PF = 0;
    double HCIPercentage = 100;
    double PFPercentage = 100;
    /// As text: the insurer discounts a second case rate only for packages
    /// whose percentage reads exactly "50".
    QString CaseRatePercentage = QStringLiteral("100");
};

/// The hospital's share of a package for a case type: Amount - PF, except
/// for a second case rate of a package at 50 percent, which is
/// Amount x HCIPercentage / 100.
double CaseRateHospitalShare(const CaseRatePackage &package, int caseType);
/// The doctors' share: PF, except for a second case rate of a package at
/// 50 percent, which is Amount x PFPercentage / 100.
double CaseRateProfessionalShare(const CaseRatePackage &package, int caseType);

/// The active case-rate package of an ICD code ("" when none).
QString GetCaseRatePackageByICD(const QString &icdCode);
/// Whether the hospital's ICD master knows the code, or else the insurer
/// has an active case rate for it.
bool IsKnownICDCode(const QString &icdCode);
/// IsKnownICDCode for the codes of a list, asked of the master once and of
/// the insurer once for the codes the master lacks: answers for any of
/// `icdCodes` whether it is known.
std::function<bool(const QString &)> KnownICDCodes(const QStringList &icdCodes);
/// Whether the package may be claimed as a second case rate.
bool IsSecondCaseRateAllowed(const QString &packageId);
QString GetPackageName(const QString &packageId);
/// The description of the ICD code's active case-rate row.
QString GetCaseRateICDDescription(const QString &icdCode);
/// The description in the hospital's ICD master.
QString GetICDDescription(const QString &icdCode);
/// The description of an RVS code: the insurer's active procedure row
/// where there is one, else the RVS table's.
QString GetRVSDescription(const QString &rvsCode);
/// The relative value unit of an RVS code, as text.
QString GetRVSUnit(const QString &rvsCode);
/// The name of the RVS code's active case-rate package.
QString GetRVSPackageName(const QString &rvsCode);
/// The active case-rate package of an RVS code ("" when none).
QString GetCaseRatePackageByRVS(const QString &rvsCode);
/// A package's shares for a case type as plain number text ("7000",
/// "3500.5"); "" for an unknown package.
QString GetCaseRateHospitalFee(const QString &packageId, int caseType);
QString GetCaseRateProfessionalFee(const QString &packageId, int caseType);
/// The descriptions the nurse settled for a code of the admission.
QString GetStoredICDDescription(const QString &icdCode, const QString &idNum);
QString GetStoredRVSDescription(const QString &rvsCode, const QString &idNum);
/// Whether billing has computed the insurer's benefits of the admission.
bool HasMedicareActual(const QString &idNum);

/// The longer message window ("Message"), modal; returns when the nurse
/// closes it.
void ShowCustomMessage(const QString &message);

/// Fills the specific-description choices of a code into `list` (one
/// column, header "Description"): the code's fixed sub-descriptions in their
/// order (true), else the non-blank pieces of the description split at ";"
/// (true when that gives at least two). Mode 34 only asks whether there is
/// anything to choose, and leaves the list empty for a description
/// without ";".
bool LoadSubDescriptions(const QString &description, const QString &code, int mode, ui::FlexGrid &list);
inline constexpr int kProbeSubDescriptions = 34;

/// Lets only digits, backspace and "no key" through a typed amount; any
/// other key code becomes 0 (discarded).
void FilterDigitKey(int &keyCode);

// The names the final-diagnosis editor and the description dialogs use.
inline QString GetICDCaseRatePackage(const QString &code) { return GetCaseRatePackageByICD(code); }
inline QString GetRVSCaseRatePackage(const QString &code) { return GetCaseRatePackageByRVS(code); }
inline QString GetCaseRateDescription(const QString &code) { return GetCaseRateICDDescription(code); }
inline bool IsValidICDCode(const QString &code) { return IsKnownICDCode(code); }
inline bool FillDiagnosisChoices(const QString &description, const QString &code, int mode, ui::FlexGrid &list)
{
    return LoadSubDescriptions(description, code, mode, list);
}

} // namespace modStart
