#pragma once

// The write of a case-rate discharge order: the doctors' fee lists, the
// coded final diagnoses, their ICD/RVS rows with the case-rate tags, the
// Covid-only reset of the patient problems, the notice and the billing
// checklist, all in one transaction. It takes the patient in work and what
// the order's grids hold as data, so that the order is written the same way
// whichever window (or test) gathered it.

#include "discharge/CaseRateFeeList.h"
#include "discharge/CaseRateTag.h"
#include "startup/PatientInWork.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace dischargeOrder {

/// One row of the final-diagnosis grid, in the grid's order.
struct CaseRateDiagnosisRow
{
    QString icd;
    QString rvs;
    /// The ICD description kept apart on a row that carries an RVS code.
    QString keptDescription;
    /// "Description/Diagnosis": the ICD description of a diagnosis row, the
    /// RVS description of a procedure row (at ZORV always the ICD's).
    QString description;
    /// The RVS description at hospital ZORV.
    QString rvsDescription;
    /// "Case Rate/Subgroup": the package's name, or "No case rate.".
    QString caseRate;
    caseRateTag::Tag tag = caseRateTag::Tag::None;
};

struct CaseRateOrder
{
    /// A save keeps the order at the station ("S"); a send hands it to
    /// billing as final ("F").
    enum class Kind { Save, Send };
    Kind kind = Kind::Save;
    PatientInWork patient;
    /// The user who signed the validation.
    QString userId;

    /// The fee lists' lines, blank rows included: a doctor's row is his
    /// order number.
    std::vector<FeeLine> caseRate1Doctors;
    std::vector<FeeLine> caseRate2Doctors;
    std::vector<FeeLine> otherDoctors;
    std::vector<CaseRateDiagnosisRow> diagnoses;

    QDateTime ordered;
    QDateTime billUpTo;
    QDateTime operation;
    /// "With Operation?" answered Yes, and the operation box's text.
    bool withOperation = false;
    QString operationText;
    /// The final diagnosis already stored for the admission (the hidden
    /// free-text box); it outranks the text the grid gives.
    QString diagnosisBox;
    QString medicalFeesBox;
    QString remarks;
    /// "1" Covid-19 only, "0" not, empty when the nurse did not say.
    QString covidOnly;
    /// The checked/done items of the billing checklist, when the send
    /// stores the checklist (it is shown and open); none leaves the stored
    /// checklist as it is.
    std::optional<std::vector<int>> checkList;
};

/// The three texts the notice carries besides its dates and remarks.
struct CaseRateNoticeTexts
{
    QString finalDiagnosis;
    QString procedures;
    QString medicalFees;
};

/// What the order gives the notice, under the hospital's settings.
CaseRateNoticeTexts caseRateNoticeTexts(const CaseRateOrder &order);

/// Writes the order in one transaction (reading the server's clock for the
/// notice); any failure rolls everything back and passes to the caller.
void writeCaseRateOrder(const CaseRateOrder &order);

/// Takes the order back: unless the hospital keeps the data of a revoked
/// order (RetainDataRevokeDischarge), deletes its fee lists and coded
/// diagnoses, then has billing revoke it, in one transaction; a failing
/// billing call leaves everything in place.
void revokeCaseRateOrder(const QString &idNum, const QString &userId, const QString &reason);

} // namespace dischargeOrder
