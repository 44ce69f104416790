#pragma once

// How the entry forms price and route a chargeable row before it is saved:
// the accounts-receivable code of a charge, a package's price in a rate
// class, a doctor's fee and whether the doctor has a bill rate on file, an
// outpatient's rate class, the inventory location serving a revenue code and
// its kind, an item's rate and HMO rate in the room class of the patient's
// room, the HMO price of an item at a location, whether the additional
// mark-up is on, whether a revenue code posts to the pharmacy stock card and
// whether an item is on the Z-package and case-rate list. None writes to the
// database and none shows a message of its own.
//
// A rate class is one capital letter naming a rate column ("A" to "H" for
// RateA to RateH).
//
// Failures: every lookup raises to the caller, whose step ends where the
// fault is told; none answers a price, a mark-up or a flag the database
// did not give. An empty rate on file raises as well, naming the item and
// the room class: a row charged at 0 would post a free item.

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"

namespace db {
class Batch;
}

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace modStart {

/// A price looked up for an entry row; empty ("no price") when there is
/// none to charge, and the row must then be refused rather than charged at 0.
using Price = std::optional<double>;

/// The accounts-receivable code of a charge of a revenue code, posted from a
/// department; `kind` "1" posts, "2" revokes or cancels, "3" enters a late
/// charge. Empty when none is on file.
QString GetARCode(const QString &revenueCode, const QString &deptCode, const QString &kind);
/// GetARCode's call, for a caller's batch, and the code from its answer.
void AskARCode(db::Batch &batch, const QString &revenueCode, const QString &deptCode, const QString &kind);
QString ARCodeFrom(const db::Recordset &rows);

/// The package's price in the rate class, as number text with a blank in
/// place of a plus sign (" 150"); "0" when the class has no price, empty for
/// an unknown package or a class other than "A" to "H".
QString GetPackageRate(const QString &packageID, const QString &rateClass);

/// The kind of an inventory location ("C", ...); empty when unknown.
QString GetInventoryType(const QString &locationID);
/// GetInventoryType's question, for a caller's batch, and the kind from
/// its answer.
db::Sql InventoryTypeQuestion(const QString &locationID);
QString InventoryTypeFrom(const db::Recordset &rows);

/// A doctor's fee in a rate class; 0 when none is on file.
double GetDoctorRate(const QString &doctorCode, const QString &rateClass);

/// True when the doctor has a bill rate on file (active, above 0).
bool HasDoctorBillRate(const QString &doctorCode);

/// The rate class of an outpatient visit; empty when unknown.
QString GetOPDClassification(const QString &IDNum);

/// The inventory location whose stock items the revenue code's items are;
/// empty for a code without a location and for an unknown code.
QString GetRevenueLocation(const QString &revenueCode);
/// GetRevenueLocation for several revenue codes in one batch: each code's
/// location by its codeKey() (lookups/LookupValues.h).
QHash<QString, QString> GetRevenueLocations(const QStringList &revenueCodes);
/// GetRevenueLocations asked in a caller's batch: AskRevenueLocations adds
/// one question per code (each asked once) and answers the codes' keys in
/// the order asked; RevenueLocationsFrom reads their answers, one per key,
/// among the batch's results.
QStringList AskRevenueLocations(db::Batch &batch, const QStringList &revenueCodes);
QHash<QString, QString> RevenueLocationsFrom(const QStringList &keys, const QList<db::Recordset> &answers);

/// The HMO rate of an item in the room class of the patient's room: 0 for a
/// patient who is not an HMO patient, a room without a class, or an item
/// without an HMO rate on file. A failed lookup or an empty rate on file
/// raises.
Price GetHMORateByClass(const QString &IDNum, const QString &roomID, const QString &revenueCode,
                        const QString &itemCode);

/// The rate of an item in the room class of the patient's room: 0 for a room
/// without a class or an item without a rate on file. A failed lookup or an
/// empty rate on file raises. The admission number is not read.
Price GetRateByClass(const QString &IDNum, const QString &roomID, const QString &revenueCode,
                     const QString &itemCode);

/// The HMO price of an item at a location, as the database's text of it;
/// "0" when none is on file.
QString GetHMOMarkup(const QString &itemCode, const QString &locationID);

/// True when the hospital has switched the additional mark-up on (exactly
/// "1").
bool IsAdditionalMarkupOn();

/// True when charges of the revenue code post to the pharmacy stock card.
bool IsPharmacyRevenue(const QString &revenueCode);
/// IsPharmacyRevenue for several revenue codes in one batch: the codes
/// (by their codeKey()) that post to the pharmacy stock card.
QSet<QString> PharmacyRevenues(const QStringList &revenueCodes);

/// True when the item is on the Z-package and case-rate list.
bool IsZPackageItem(const QString &itemCode);

} // namespace modStart
