#pragma once

// The discharge of an admission as the database records it, apart from any
// form: the discharge form writes it, and so may any window that discharges
// a patient it was given as a value. Also the reasons a discharge reads back
// for the nurse, and the insurer's 24-hour stay rule with the record of each
// use of its override.

#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QButtonGroup;

namespace discharge {

/// What the nurse chose for a discharge.
struct DischargeChoice
{
    /// The discharge date and time (taken at whole seconds).
    QDateTime date;
    /// "1" Recovered, "2" Improved, "3" Unimproved, "4" Died, "5" Diagnosis
    /// Only.
    QString resultCode;
    /// "1" Discharged, "2" Transferred, "3" Absconded, "4" Autopsied,
    /// "5" DAMA/HAMA, "6" HPR.
    QString dispositionCode;
    QString finalDiagnosis;
    /// The reason for a DAMA/HAMA discharge or for a transfer, and the
    /// hospital a transferred patient went to (its name).
    QString reason;
    QString transferredTo;
    /// The nurse who validated the discharge.
    QString nurse;
    /// The hospital closes the account at discharge: the billing date is
    /// set to the server's time unless billing set one already.
    bool closeAccount = false;
    /// The reason records follow the disposition; off, they stay as they
    /// are (a window that asks for no reasons).
    bool recordReasons = true;
    /// The room and the attending doctor's code the patient-search component
    /// is told of, where the window names them (a worklist passes its row's);
    /// otherwise the patient's room and the admission's first attending
    /// doctor.
    std::optional<QString> room;
    std::optional<QString> doctorCode;
};

/// The discharge's save: the discharge menu sends it, and the discharge
/// lists inside their own save; each window declares it.
inline const ui::SharedSave kRecordDischarge = ui::sharedSave(QStringLiteral("discharge.recordDischarge"));
/// The discharge information's save without a discharge, as the discharge
/// lists send it inside their own save.
inline const ui::SharedSave kRecordDischargeInformation =
    ui::sharedSave(QStringLiteral("discharge.recordDischargeInformation"));

/// What recordDischarge did.
enum class DischargeRecorded {
    Recorded,
    /// Nothing written: the admission was discharged already (by another
    /// click, window or station), as read again inside the save.
    AlreadyDischarged,
    /// Nothing written: the component did not record it (no such
    /// admission, a date it cannot read).
    NotRecorded,
};

/// Records the discharge of the patient's admission in one transaction: the
/// admission's discharge through the patient-search component (which frees
/// the room when nobody else lies in it), the final diagnosis, the billing
/// date where asked, and the reason records of the disposition (a DAMA/HAMA
/// reason or a transfer's reason and hospital; the other kind cleared, both
/// for any other disposition). Writes nothing when the component does not
/// record the discharge, and then says whether the admission was discharged
/// already. An admission other than the component's current one is
/// validated first and becomes its current one. Raises db::DbError, having
/// written nothing, when a statement fails. `save`: the window's declaration
/// of kRecordDischarge.
DischargeRecorded recordDischarge(const ui::WindowWork::Save &save, const PatientInWork &patient,
                                  const DischargeChoice &choice);

/// What the nurse is told when a discharge was not recorded.
QString notDischargedText(DischargeRecorded outcome);

/// Records the discharge information of the admission without discharging
/// the patient, in one transaction: the final diagnosis, the result and
/// disposition codes and, where asked, the reason records as a discharge
/// writes them. Raises db::DbError, having written nothing, when a
/// statement fails. `save`: the window's declaration of
/// kRecordDischargeInformation.
void recordDischargeInformation(const ui::WindowWork::Save &save, const PatientInWork &patient,
                                const DischargeChoice &choice);

/// The reasons stored for the admission, offered again when the nurse
/// chooses the disposition: its DAMA/HAMA reason, its reason for transfer
/// and the hospital it was transferred to (the hospital's name, or the text
/// typed where no listed hospital was chosen). Empty when none.
QString GetSavedHAMAReason(const QString &idNum);
/// The same read, as the workspace's discharge asks it.
inline QString GetHAMAReason(const QString &idNum)
{
    return GetSavedHAMAReason(idNum);
}
QString GetReasonReferredTo(const QString &idNum);
QString GetTransferredTo(const QString &idNum);
/// The code of the hospital of that name; empty when it is not listed.
QString GetHospitalID(const QString &hospitalName);

/// The insurer's 24-hour stay rule, where the hospital keeps it: false, the
/// nurse told, when an insured patient has stayed less than a day. It does
/// not hold a patient who died, was transferred, absconded or left against
/// advice (the codes of the choice, empty for none), nor a discharge the
/// override let through.
bool OneDayStayAllows(const PatientInWork &patient, const QString &resultCode, const QString &dispositionCode,
                      bool overridden);

/// Records one use of the override of the 24-hour rule, granted when a
/// nurse validated (`validatedNurse` not empty) or denied; answers whether
/// it was granted.
bool LogOneDayStayOverride(const PatientInWork &patient, const QString &validatedNurse);

/// The override of the 24-hour rule that a nurse asks for with F2: a nurse
/// validates, the attempt is logged granted or denied, and a granted one
/// warns what the insurer requires. True when a nurse validated and chose
/// to go on: the discharge then runs once without the rule.
bool AskOneDayStayOverride(const PatientInWork &patient);

/// A reason the hospital requires: given, and of eight letters at least
/// (trimmed); otherwise the nurse is told "Please provide <label>." or
/// "Length of <label> too short." and the answer is false.
bool ReasonGiven(const QString &reason, const QString &label);

/// A disposition chosen over the reason or the receiving hospital she typed
/// for the one before (a transfer's, a DAMA/HAMA's): they go only once she
/// agrees (No, the default, keeps them and the disposition before). What
/// the program put there (`filledReason`, `filledTransferTo`) goes without
/// a word. True = the new disposition may clear them.
bool mayClearReason(const QString &reason, const QString &transferTo, const QString &filledReason,
                    const QString &filledTransferTo);
/// Puts the group's choice back to the option `id` (-1: none chosen), as it
/// stood before a click the nurse took back.
void chooseAgain(QButtonGroup &group, int id);

} // namespace discharge
