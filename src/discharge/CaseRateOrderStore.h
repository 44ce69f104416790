#pragma once

// The write of a case-rate discharge order: the doctors' fee lists, the
// coded final diagnoses, their ICD/RVS rows with the case-rate tags, the
// Covid-only reset of the patient problems, the notice and the billing
// checklist, all in one transaction. It takes the patient in work and what
// the order's grids hold as data, so that the order is written the same way
// whichever window (or test) gathered it.

#include "discharge/CaseRateFeeList.h"
#include "discharge/CaseRateTag.h"
#include "platform/db/AsRead.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace dischargeOrder {

/// One line of the final-diagnosis grid ("Final Diagnosis (ICD)"), in the
/// grid's order: what its columns show, the ICD description kept apart and
/// the case-rate tag. The order and the final-diagnosis editor enter, check
/// and store these lines.
struct DiagnosisLine
{
    QString icd;
    QString rvs;
    /// "Description/Diagnosis": the ICD description of a diagnosis line, the
    /// RVS description of a procedure line (at hospital ZORV always the ICD's).
    QString description;
    /// "RUV Pts."; at hospital ZORV, whose layout captions the column "RVS
    /// Description", the RVS description.
    QString ruv;
    /// "Case Rate/Subgroup": the package's name, or "No case rate.".
    QString caseRate;
    /// "Hosp. Fee" and "Prof. Fee", as the grid shows them ("#,###").
    QString hospitalFee;
    QString professionalFee;
    QString operationDate;
    /// The ICD description of a line whose description is its operation's:
    /// the final diagnosis and the stored pair take it from here.
    QString keptDescription;
    caseRateTag::Tag tag = caseRateTag::Tag::None;

    bool operator==(const DiagnosisLine &) const = default;
};

/// An operation posted to the admission, as the posted-operations
/// procedure lists it (its columns in this order).
struct PostedOperation
{
    QString rvs;
    QString description;
    QString ruv;
    QString operationDate;
    QString hospitalFee;
    QString professionalFee;
    QString caseRate;

    bool operator==(const PostedOperation &) const = default;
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
    std::vector<DiagnosisLine> diagnoses;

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
    /// The checked/done items of the billing checklist, when the save or
    /// the send stores the checklist (it is shown and open); none leaves the
    /// stored checklist as it is.
    std::optional<std::vector<int>> checkList;
    /// The notice's status letter as her window read it (trimmed; empty
    /// for none): the order moves to "S" or "F" only from there.
    QString seenStatus;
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

/// The words a save or send of an order billing already has (sent as final
/// or printed) is refused in.
QString noticeProcessedWords();

/// The coded final diagnoses and their ICD/RVS rows, as a window that
/// writes them back reads them.
QList<db::HeldRows> finalDiagnosesRows(const QString &idNum);

/// The doctors' fee lists as the order's write stores over them.
db::HeldRows feeListRows(const QString &idNum);

/// What the order's write stores over, as its window reads it: the notice
/// (its status with it), the doctors' fee lists, with `diagnoses` the coded
/// final diagnoses, with `checkList` the billing checklist. The window asks
/// them in its opening's own batch and holds them for the write.
QList<db::HeldRows> caseRateOrderRows(const QString &idNum, bool diagnoses, bool checkList);

/// Writes the order in one transaction (reading the server's clock for the
/// notice); any failure rolls everything back and passes to the caller.
/// `save`: the order window's declaration of the write. An order billing
/// took (sent or printed) or revoked since her window read it is left as it
/// stands: answers the refusal (noticeProcessedWords, noticeRevokedWords),
/// nothing written.
[[nodiscard]] std::optional<QString> writeCaseRateOrder(const ui::WindowWork::Save &save, const CaseRateOrder &order);

/// Takes the order back: unless the hospital keeps the data of a revoked
/// order (RetainDataRevokeDischarge), deletes its fee lists and coded
/// diagnoses, then has billing revoke it, in one transaction; a failing
/// billing call leaves everything in place. An order revoked or printed
/// meanwhile (checkRevokable) is left as it stands: answers the refusal, or
/// empty when revoked. `save`: the order window's declaration of the revoke.
QString revokeCaseRateOrder(const ui::WindowWork::Save &save, const QString &idNum, const QString &userId,
                            const QString &reason);

} // namespace dischargeOrder
