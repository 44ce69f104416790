#pragma once

// The charge-slip numbers of a station: how a counter value is written as a
// slip number under the hospital's numbering settings, which counter row the
// station's slips are drawn from, and drawing the next number nobody has
// used. Post Charges, the late charges of a discharged patient and the
// counter's own dialog number their slips alike.

#include "platform/db/Connection.h"

#include <QString>
#include <QVariant>

#include <functional>

#include <optional>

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

/// Sets the counter to the first free number from `typed` on (its leading
/// number; blank reads 0): a number whose slip "C" + number + "N" is already
/// posted moves the counter one on, and the first free one is stored, in
/// one transaction. `advanced` hears each number passed to. Answers the
/// number stored, as typed (trimmed) or as the counter's plain number once
/// advanced; nothing, and nothing written, when the counter row is missing.
std::optional<QString> StoreFreeChargeSlipNumber(db::Connection &database, const SlipCounter &counter,
                                                 const QString &typed,
                                                 const std::function<void(const QString &)> &advanced = {});

/// Advances the counter and returns the first number that is not blank and
/// not already on a posted slip. Runs inside the caller's transaction.
QString TakeChargeSlipNumber(db::Connection &database);

/// Advances the late-charge counter and returns the first number not
/// already on a posted slip. Runs inside the caller's transaction.
QString TakeLateChargeSlipNumber(db::Connection &database);

} // namespace charges
