#pragma once

// The charge-slip numbers of a station: how a counter value is written as a
// slip number under the hospital's numbering settings, which counter row the
// station's slips are drawn from, and drawing the next number nobody has
// used. Post Charges, the late charges of a discharged patient and the
// counter's own dialog number their slips alike.

#include "platform/db/Connection.h"
#include "platform/ui/WindowWork.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <type_traits>

namespace db {
class Batch;
}

namespace charges {

/// A numeric display pattern: "0" a digit padded with zero, "#" a digit
/// where there is one, any other character as written. Digits beyond the
/// pattern's positions go before it.
QString FormatSlipPattern(qint64 value, const QString &pattern);

/// The slip number of a counter value, as the numbering settings form it:
/// "C" + value + "N", "C" + the NewCSlipFormat pattern + "N", or the
/// CSPrefix and the BirCSlipFormat pattern.
QString ChargeSlipNumber(qint64 counter);

/// The counter the station's slips are numbered from: the hospital-wide row
/// of tbNurseChargeSlip, or the station's own row of the terminal table.
struct SlipCounter
{
    QString table;
    QString column;
    db::Sql where;
};
SlipCounter StationSlipCounter();

/// The counter row the station's slips are numbered from exists.
bool HasChargeSlipCounter(db::Connection &database);
/// HasChargeSlipCounter's question (a row when the counter's row exists),
/// for the reads a save sends together.
db::Sql ChargeSlipCounterQuestion();

/// The counter the late charges of a discharged patient are numbered from:
/// the hospital's one row of tbNurseChargeSlip, whatever the station's own
/// numbering, as billing reads those slips.
SlipCounter LateChargeSlipCounter();

/// A late-charge slip number: "C" + the counter (written by the
/// NewCSlipFormat pattern when that is set) + "N".
QString LateChargeSlipNumber(qint64 counter);

/// The counter row exists and holds a number.
bool HasSlipCounter(db::Connection &database, const SlipCounter &counter);

/// The refusal when the counter row is missing: "No chargeslip sequence
/// number set for Station " + the station + ".".
QString NoChargeSlipCounterText();

/// The refusal for station `stationID` when its counter row is missing.
QString NoChargeSlipCounterText(const QString &stationID);

/// The counter the charge-slip counter dialog shows and sets for station
/// `stationID`: the hospital-wide ChargeSlip of tbNurseChargeSlip while
/// UsetbNurseChargeSlip is on, else the station's own row of the terminal
/// table.
SlipCounter ChargeSlipCounterOf(const QString &stationID);

/// The counter's value; null when its row is missing.
QVariant ReadSlipCounter(db::Connection &database, const SlipCounter &counter);
/// ReadSlipCounter's question, and the value from its answer.
db::Sql SlipCounterQuestion(const SlipCounter &counter);
QVariant SlipCounterFrom(const db::Recordset &row);

/// Sets the counter to the first free number from `typed` on (its leading
/// number; blank reads 0): a number whose slip "C" + number + "N" is already
/// posted moves the counter one on, and the first free one is stored, in
/// one transaction. `advanced` hears each number passed to. Answers the
/// number stored, as typed (trimmed) or as the counter's plain number once
/// advanced; nothing, and nothing written, when the counter row is missing.
/// `save`: the counter dialog's declaration of the save.
std::optional<QString> StoreFreeChargeSlipNumber(const ui::WindowWork::Save &save, db::Connection &database,
                                                 const SlipCounter &counter,
                                                 const QString &typed,
                                                 const std::function<void(const QString &)> &advanced = {});

/// A save's draw of its number: the numbers its earlier runs drew and then
/// found on a posted slip, passed over by the next run.
struct NumberDraw
{
    QStringList passed;
    /// This run's number was found on a slip: the run wrote nothing.
    bool taken = false;
};

/// Advances the counter and returns the first number that is not blank and
/// not one of `passed`. Whether it is on a posted slip already the save's
/// writes ask, in their own trip (RecheckNumberFree). Runs inside the
/// caller's transaction.
QString TakeChargeSlipNumber(db::Connection &database, const QStringList &passed);

/// Advances the late-charge counter as TakeChargeSlipNumber does.
QString TakeLateChargeSlipNumber(db::Connection &database, const QStringList &passed);

/// Begins a save's writes with the re-check that its new number is on no
/// slip yet: `used` (a question that finds the number where it is used)
/// goes to the server in the writes' own trip, before them.
void RecheckNumberFree(db::Batch &writes, const db::Sql &used);

/// Raised inside a save by WriteUnlessNumberTaken(): the number drawn is on
/// a posted slip already. It ends the save's transaction, nothing written.
/// Not a std::exception: no error catch takes it for a fault.
struct NumberTaken
{
};

/// Sends the writes begun by RecheckNumberFree. When their re-check found
/// `number` on a slip, nothing of them is written: the number is noted in
/// `draw` to be passed over and NumberTaken ends the save.
void WriteUnlessNumberTaken(db::Batch &writes, const QString &number, NumberDraw &draw);

/// Runs `save` (a save run through its handle that draws its number past `draw.passed` and
/// writes through WriteUnlessNumberTaken) again while its number proves to
/// be on a slip already, each time past it: the number written is the
/// counter's first free one, as a draw that asks of each number alone
/// takes. Answers the last run's answer.
template <class Save>
decltype(auto) SaveUnderFreeNumber(Save &&save)
{
    NumberDraw draw;
    for (;;) {
        draw.taken = false;
        try {
            if constexpr (std::is_void_v<std::invoke_result_t<Save &, NumberDraw &>>) {
                save(draw);
                return;
            } else {
                return save(draw);
            }
        } catch (const NumberTaken &) {
            draw.taken = true;
        }
    }
}

} // namespace charges
