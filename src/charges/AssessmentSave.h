#pragma once

// Saving an assessment: the complete lines of the entry grid are written
// under one new assessment number drawn from the hospital's counters, with
// the oxygen readings of the lines charged by PSI, all in one transaction.
// Nothing here reads a window: the window hands in its save's handle, so
// the save runs and is measured without a form.

#include "charges/ChargeLineSteps.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace db {
class Connection;
class Sql;
}

namespace charges {

/// The assessment's save, as the cash and the clinical assessment both send
/// it (WriteAssessment).
inline const ui::SharedSave kWriteAssessment = ui::sharedSave(QStringLiteral("charges.WriteAssessment"));
/// Replaces a number's staged slip lines with its lines as written: inside
/// the assessment's save where the hospital prints the slip, a save of its
/// own for a reprint.
inline const ui::SharedSave kStageAssessmentSlip = ui::sharedSave(QStringLiteral("STATION..sp_Nurse_PrintAssessment"));

/// An oxygen line read from a tank ("1" in its PSI flag): its readings are
/// recorded too.
bool isPSIOxygen(const ChargeLine &line);

/// An assessment ready to be written.
struct AssessmentToSave
{
    /// Written by the clinical form: remarks and specimen in every line, no
    /// parameter count asked, used numbers looked for among assessments only.
    bool clinical = false;
    /// Clinical: every line is a pharmacy line and the hospital numbers such
    /// assessments apart ("PH").
    bool pharmacyNumbering = false;
    PatientInWork patient;
    /// The complete lines: department, item, quantity, amount, the oxygen
    /// readings and, clinical, the specimen and remarks are written.
    std::vector<ChargeLine> lines;
    /// The server's time that stamps every line and the slip; read by the
    /// save, with its counter, when not given.
    QDateTime when;
    /// The code of the nurse who validated the save.
    QString nurse;
    /// Cash: the last Stat/Holiday answer ("Y", "N" or empty).
    QString statAnswer;
    QString doctorCode;
    QString doctorName;
    /// The hospital prints the slip: its lines are staged for the printout
    /// by the save's own writes, after the lines.
    bool stageSlip = false;
};

struct SavedAssessment
{
    QString number;
    /// Clinical: "FOR LB: FASTING, FOR XR: ", the slip's remarks.
    QString remarks;
    /// The time the lines and the slip carry.
    QDateTime when;
    /// The slip's lines were staged by the save.
    bool slipStaged = false;
    /// Refused by the save's own check of the room on file, in its words:
    /// nothing written, no number taken.
    std::optional<QString> refusal;
};

/// The assessment's time as its lines and its slip carry it: "MM/dd/yyyy hh:mm:ss AM".
QString AssessmentTimeText(const QDateTime &when);

/// Adds a line's remarks to a slip's remarks summary: "FOR " + department +
/// ": " + remarks, after ", " once the summary holds something.
void AppendAssessmentRemarks(QString &summary, const QString &department, const QString &remarks);

/// Draws the next assessment number that no slip uses yet, advancing the
/// counter past every used one: "NS" + the serial (in the NewCSlipFormat
/// picture), the cash form's CSPrefix + the BirCSlipFormat picture of the
/// IChargeSlip serial under the fifteen-character numbering, or the clinical
/// form's "PH" + serial for a pharmacy-only assessment. Nothing when the
/// counter has no row, or no value where the form cannot start one (the
/// cash form starts an empty AssessNum at 1). Runs inside the caller's
/// transaction.
/// Whether the number is on a slip already is the save's writes' re-check
/// (AssessmentNumberUsedQuestion); a number in `passed` (found there by an
/// earlier run of the save) is passed over.
/// `firstRead`, where given, is the first counter's value as the save read
/// it with its other reads (none: no row).
std::optional<QString> TakeAssessmentNumber(db::Connection &database, bool clinical, bool pharmacyNumbering,
                                            const QStringList &passed,
                                            std::optional<std::optional<QVariant>> firstRead = std::nullopt);

/// The question that finds an assessment number where it is used: among
/// the assessments (clinical), or as a charge slip's number.
db::Sql AssessmentNumberUsedQuestion(bool clinical, const QString &number);

/// Writes the assessment under a new number in one transaction: the counter,
/// the slip's staging of that number, each line and each oxygen reading,
/// and, with stageSlip, the slip's lines staged for the printout.
/// Nothing (and nothing written) when no number can be drawn; a failing
/// statement raises and leaves nothing behind. `save`: the window's
/// declaration of kWriteAssessment.
std::optional<SavedAssessment> WriteAssessment(const ui::WindowWork::Save &save, db::Connection &database,
                                               const AssessmentToSave &assessment);

} // namespace charges
