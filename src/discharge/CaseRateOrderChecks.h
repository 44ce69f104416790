#pragma once

// The checks of the case-rate order's save and send, and of the final-
// diagnosis editor's save, that read their lines:
// each takes the fee lines or the diagnosis lines as values and answers the
// message that refuses them, none when they pass. The order's form decides
// whether a check applies (the hospital's settings) and how its message is
// shown.

#include "discharge/CaseRateFeeList.h"
#include "discharge/CaseRateOrderStore.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace dischargeOrder {

/// The first fee of the lists, in their order, that is no amount within the
/// hospital's limit: a doctor's fee goes to billing's numeric column as it
/// stands, however it reached its line (a stored order, a paste).
std::optional<QString> feeAmountRefusal(const std::vector<std::vector<FeeLine>> &lists);

/// No fee in any of the lists.
std::optional<QString> feesMissingRefusal(const std::vector<std::vector<FeeLine>> &lists);

/// The case-rate doctors of one case rate together get less than the case
/// rate's professional fee. The save names its "Doctors" where the hospital
/// allows several; the entry of one amount always names the "Doctor".
std::optional<QString> caseRateMinimumRefusal(const std::vector<FeeLine> &lines, qint32 minimum, int caseRate,
                                              bool severalDoctors);

/// A doctor of the list without an amount.
std::optional<QString> doctorWithoutFeeRefusal(const std::vector<FeeLine> &lines);

/// The first ICD code of the diagnoses that `known` does not know (the
/// hospital's lists): billing must get no unknown code, first or later.
std::optional<QString> unknownICDRefusal(const std::vector<DiagnosisLine> &rows,
                                         const std::function<bool(const QString &)> &known);

/// No diagnosis carries an ICD code (the order's send).
std::optional<QString> diagnosisMissingRefusal(const std::vector<DiagnosisLine> &rows);

/// No diagnosis carries an ICD code (the final-diagnosis editor's save,
/// which tells of the discharge rather than of the order).
std::optional<QString> editedDiagnosisMissingRefusal(const std::vector<DiagnosisLine> &rows);

/// A diagnosis with a case rate, and none tagged first case rate.
std::optional<QString> firstCaseRateUntaggedRefusal(const std::vector<DiagnosisLine> &rows);

} // namespace dischargeOrder
