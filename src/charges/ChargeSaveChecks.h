#pragma once

// The checks that Post Charges' save makes of its lines before anything is
// written, on the lines as values: each line again as the entry steps
// would take it, whatever put it in the grid (a step, the package picker,
// a line restored after a failed lookup).

#include "charges/ChargeLineSteps.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace charges {

/// Why a save does not go on: what the nurse is told (with its icon), the
/// line the cursor goes to (an index into the lines; -1: none) and whether
/// the entry box hides.
struct SaveRefusal
{
    QString message;
    int icon = 0;
    int line = -1;
    bool hideBox = false;

    bool operator==(const SaveRefusal &) const = default;
};

/// What Post Charges' save checks need beyond its lines.
struct ChargeSaveRules
{
    /// The department codes the station charges.
    QStringList departments;
    /// The quantity rule of a line (ChargeLineSteps::quantityCheck());
    /// empty: standardQuantityCheck().
    std::function<lookups::QuantityCheck(const ChargeLine &line, const QString &quantity)> quantityCheck;
    /// Medicines need a dosage (the hospital's ShowDosagePostMedicines).
    bool dosageRequired = false;
};

/// Any field of the line holds something besides blanks.
bool hasData(const ChargeLine &line);
/// A line Post Charges posts: department, item and quantity, with an
/// amount and a price above zero (a doctor's fee at zero where the
/// hospital allows one).
bool isPostable(const ChargeLine &line);
/// Two lines with the same department, item and description.
bool hasDuplicates(const std::vector<ChargeLine> &lines);
/// The item of a line is one of its department's: a stock item, a doctor,
/// a heart-station exam or a service of the department.
bool isKnownItem(const ChargeLine &line);
/// The save's check of a line's numbers: the quantity as `quantity` judged
/// it, the unit price and the amount each a number from 0 to the
/// hospital's limit. The refusal the entry gives, empty when it passes.
QString numbersRefusal(const ChargeLine &line, const lookups::QuantityCheck &quantity);
/// Why Save refuses a complete line, in the entry steps' words; empty when
/// the line is as the entry steps accept one.
QString chargeLineRefusal(const ChargeLine &line, const ChargeSaveRules &rules);
/// Post Charges' checks of the grid's lines (the blank last line
/// included) in the order the nurse meets them: a blank grid, a line
/// without its quantity, duplicates, incomplete lines, each complete line
/// (chargeLineRefusal()) and the dosages. Nothing when the save may ask.
std::optional<SaveRefusal> chargeSaveRefusal(const std::vector<ChargeLine> &lines, const ChargeSaveRules &rules);

} // namespace charges
