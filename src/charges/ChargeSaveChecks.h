#pragma once

// The checks that the saves of Post Charges and the assessments make of
// their lines before anything is written, on the lines as values: each line
// again as the entry steps would take it, whatever put it in the grid (a
// step, the package picker, a line restored after a failed lookup).

#include "charges/ChargeLineSteps.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Batch;
class Recordset;
} // namespace db

namespace charges {

/// Why a save does not go on: what the nurse is told (with its icon), the
/// line the cursor goes to (an index into the lines; -1: none), whether the
/// entry box hides, and whether the grid takes the keyboard (a blank grid).
struct SaveRefusal
{
    QString message = {};
    int icon = 0;
    int line = -1;
    bool hideBox = false;
    bool focusGrid = false;
    /// Told already, by the check that refused (ChargeSaveRules::leading):
    /// nothing more to tell.
    bool told = false;

    bool operator==(const SaveRefusal &) const = default;
};

/// Raised inside a save's transaction when a check there refused it: the
/// transaction ends with nothing written, and the click tells why once it
/// is over. Not a std::exception: no error catch takes it for a fault.
struct SaveEndsUnwritten
{
};

/// The refusal of a save whose lines were priced at `pricedRoom` when the
/// patient's room on file is another (`onFile`; empty: not named): another
/// computer moved the patient since the window read him.
QString roomMovedRefusal(const QString &pricedRoom, const QString &onFile = {});

/// Tells the nurse the refusal ("Notification") and leaves the entry as it
/// says: the box hidden and emptied, the cursor on the refused line, or the
/// keyboard with the grid.
void tellRefusal(const SaveRefusal &refusal, ui::EntryGrid &entry);

/// A check of the save's own that comes before its lines' (the patient's
/// account still open): its question goes to the server in the trip that
/// reads what the lines' checks need, and its answer is judged before any
/// line is.
struct LeadingCheck
{
    /// Adds its one question to the batch; false when it has none to ask.
    std::function<bool(db::Batch &batch)> ask;
    /// Judges the answer (null when none was asked), telling the nurse
    /// itself; true when the save stops there.
    std::function<bool(const db::Recordset *answer)> stops;
};

/// What Post Charges' save checks need beyond its lines.
struct ChargeSaveRules
{
    /// The department codes the station charges.
    QStringList departments;
    /// Medicines need a dosage (the hospital's ShowDosagePostMedicines).
    bool dosageRequired = false;
    /// Judged first, before the lines (none when empty).
    LeadingCheck leading;
};

/// Any field of the line holds something besides blanks.
bool hasData(const ChargeLine &line);
/// A line Post Charges posts: department, item and quantity, with an
/// amount and a price above zero (a doctor's fee at zero where the
/// hospital allows one).
bool isPostable(const ChargeLine &line);
/// Two lines with the same department, item and description.
bool HasDuplicateEntries(const std::vector<ChargeLine> &lines);
/// Post Charges' checks of the grid's lines (the blank last line
/// included) in the order the nurse meets them: a blank grid, a line
/// without its quantity, duplicates, incomplete lines, each complete line
/// as the entry steps check it (its department, its item, its quantity
/// within the stock, its numbers) and the dosages, all after the rules'
/// leading check. Nothing when the save may ask.
std::optional<SaveRefusal> chargeSaveRefusal(const std::vector<ChargeLine> &lines, const ChargeSaveRules &rules);

/// A line an assessment saves: department, item and quantity, with a unit
/// price and an amount (each above zero where `positiveAmounts`: the cash
/// form).
bool isAssessable(const ChargeLine &line, bool positiveAmounts);

/// What an assessment's save checks need beyond its lines.
struct AssessmentSaveRules
{
    /// Told for a grid of one line without a description.
    QString blankCharge;
    /// The cash form's lines need a price and an amount above zero.
    bool positiveAmounts = true;
    /// The refusal of a complete line's numbers
    /// (ChargeLineSteps::numbersRefusal()); empty: Post Charges' quantity
    /// rule (standardQuantityCheck()) and the amount rule.
    std::function<QString(const ChargeLine &line)> numbersRefusal;
};

/// An assessment's checks of the grid's lines (the blank last line
/// included), in the order the nurse meets them: a blank charge, a line
/// without its quantity, no description at all, incomplete lines, and each
/// complete line's numbers. Nothing when the save may ask.
std::optional<SaveRefusal> assessmentSaveRefusal(const std::vector<ChargeLine> &lines, const AssessmentSaveRules &rules);

/// The check of the credit line before her signature, where the hospital
/// checks it (CheckCredLim): the words she is told when `amounts` go beyond
/// what was left of it before these lines; none when they fit.
std::optional<QString> creditLineRefusal(const QString &idNum, const QStringList &amounts);

/// The limits a charge save asks again inside its transaction, after her
/// signature: another station may have charged the same stock or the same
/// credit line, or moved the patient, since her checks.
struct SaveLimits
{
    /// The admission charged.
    QString idNum;
    /// The room her lines were priced at, checked against the room on
    /// file; none for a late charge to a discharged stay, which has no
    /// transfer to meet.
    std::optional<QString> pricedRoom = {};
    /// The credit line is checked (the hospital's CheckCredLim).
    bool creditLine = false;
};

/// Where the save's reads hold the limits asked again inside it: the room
/// on file (-1: not asked), the stock of each stock line, by its index
/// among the save's lines, and the credit line (-1: not asked), each an
/// index among the answers from the first limit's on.
struct LimitsAsked
{
    qsizetype room = -1;
    std::vector<std::pair<std::size_t, qsizetype>> stock;
    qsizetype credit = -1;
};

/// Adds to the save's reads the limits its lines passed before her
/// signature, each read under an update lock held to the end of the save's
/// transaction: the patient's room on file, the stock on hand of each line
/// charged from a location where the hospital's stock rule is on, and the
/// credit line where it is checked.
LimitsAsked askLimitsInSave(db::Batch &reads, const SaveLimits &limits, const std::vector<ChargeLine> &lines);

/// The first limit crossed since her signature, in the words its check
/// before the signature says (the room in plain words of its own):
/// `gridLines` gives each line's place in the grid, `creditAmounts` the
/// amounts the credit line is judged with.
std::optional<SaveRefusal> limitCrossed(const SaveLimits &limits, const LimitsAsked &asked,
                                        const QList<db::Recordset> &answers, const std::vector<ChargeLine> &lines,
                                        const std::vector<int> &gridLines, const QStringList &creditAmounts);

/// The late charges' checks of the grid's lines (the blank last line
/// included): a blank grid, a line without its quantity, no description or
/// no complete line, and each complete line's numbers as `numbersRefusal`
/// (ChargeLineSteps::numbersRefusal()) judges them (empty: Post Charges'
/// quantity rule, the stock of all the lines read at once, and the amount
/// rule). Nothing when the save may ask.
std::optional<SaveRefusal> receivableSaveRefusal(const std::vector<ChargeLine> &lines,
                                                 const std::function<QString(const ChargeLine &line)> &numbersRefusal);

} // namespace charges
