#pragma once

// The list of an admission's posted charges and the revoke of one of its
// lines, as Post Charges and the late charges of a discharged patient both
// show and revoke them: the list's columns and mark boxes, its layout and
// rows, the charge's current total, the nurse's signature and the
// supervisor's approval, and the counter-entries of a revoke.

#include "platform/db/Recordset.h"
#include "platform/ui/WindowWork.h"
#include "startup/modUserChecks.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace db {
class Batch;
class Connection;
class Recordset;
}
namespace ui {
class FlexGrid;
}
namespace charges {
struct ChargeLine;
}

namespace postedChargeList {

// The mark column's boxes.
inline const QString kUnmarked = QStringLiteral("\u2610");
inline const QString kMarked = QStringLiteral("\u2611");

/// A posted line's Reprint: the slip's lines staged again for the printout,
/// a save of its own (the station's old staging goes with the new one, or
/// neither does). Post Charges and the late charges both send it; Post
/// Charges' posting calls the procedure in its own batch too.
inline const ui::SharedSave kReprintChargeSlip = ui::sharedSave(QStringLiteral("STATION..sp_Nurse_ReprintChargeSlip"));

enum ListColumn { lcMark = 0, lcDept = 1, lcItem = 2, lcDescription = 3, lcQuantity = 4, lcAmount = 5, lcSlip = 6,
                  lcDate = 7, lcPostedBy = 8, lcLocation = 9, lcPackage = 10, lcDosage = 11 };

/// Lays the list out for its width (the mark column `markWidth` wide) and
/// fills it with the admission's posted charges seen from the station. An
/// admission without any shows `noCharges` over a disabled list of two
/// rows. Returns whether there were charges.
bool Load(ui::FlexGrid &list, QWidget &noCharges, const QString &hospNum, const QString &idNum, int markWidth);
/// Load's read in a caller's batch (one result), and the list laid out and
/// filled from its answer as Load fills it.
void AskPostedCharges(db::Batch &batch, const QString &hospNum, const QString &idNum);
bool LoadFrom(ui::FlexGrid &list, QWidget &noCharges, const db::Recordset &rows, int markWidth);

/// One posted charge as the list showed it, taken before any dialog of a
/// revoke reloads the list. Cells the list does not have are empty.
struct PostedLine
{
    QString department, item, description, quantity, amount, slip, date, postedBy, location, package, dosage;
};
PostedLine LineAt(const ui::FlexGrid &list, int row);

/// The "Posted by" and "Received by" of a charge slip for the nurse whose
/// code the list shows, as the original copy printed them: "(10019) BENNETT,
/// CLAIRE ANN" and "BENNETT, CLAIRE ANN". A code that names no one on the
/// staff (or "AUTO") prints as it stands in both.
struct SlipPoster
{
    QString postedBy, receivedBy;
};
SlipPoster PosterOnSlip(const QString &code);

/// The charge's total so far, its counter-entries included; none when
/// nothing was posted under it.
std::optional<double> PostedTotal(const QString &idNum, const QString &item, const QString &slip,
                                  const QString &department);

/// Told when a charge chosen for a revoke stands at zero already.
inline const QString kAlreadyZeroText = QStringLiteral("Can't revoke this charge. The Total Amount is already zero(0).");

/// Whether the charge stands at zero already, as read inside a revoke's
/// transaction: a line revoked meanwhile (at another station, or here by a
/// revoke whose list could not be read again) is not revoked twice. A
/// doctor's fee may stand at zero where `zeroDoctorsFeeRevoked` (the
/// hospital's setting) lets it be revoked so.
bool NothingLeftToRevoke(const QString &idNum, const PostedLine &line, bool zeroDoctorsFeeRevoked);
/// NothingLeftToRevoke's read in a revoke's batch of reads, and its
/// answer from the read's result.
void AskPostedTotal(db::Batch &batch, const QString &idNum, const PostedLine &line);
bool NothingLeftToRevokeFrom(const db::Recordset &total, const PostedLine &line, bool zeroDoctorsFeeRevoked);

/// Who a revoke is written under: the nurse who signed it, the supervisor
/// who approved it ("" where no approval is asked) and the reason recorded
/// (the approving supervisor's, else the nurse's).
struct Revoker
{
    QString user, supervisor, reason;
};

/// The supervisor's approval of the revoke `signer` signed, where every
/// revoke needs one, asked `notApproved` (with `icon`) until given or given
/// up; without the setting no supervisor is named. None when given up.
std::optional<Revoker> ApproveCancellation(const modUserChecks::Signer &signer, const QString &notApproved, int icon);

/// Who a revoke writes for and how its counter-entries are stamped.
struct Reversal
{
    QString hospNum, idNum;
    /// "I" an admission, "O" an out-patient visit.
    QString patientClass;
    /// The room on the stock card and on the cancelled charge.
    QString stockRoom, chargeRoom;
    /// The time of the stock-card line, and the date the cancelled charge
    /// is written with.
    QString stockWhen, chargeWhen;
    /// The receivable code of the cancellation.
    QString arCode;
    /// The kind of the line's location where the revoke read it with its
    /// other reads; read by WriteReversal otherwise.
    std::optional<QString> inventoryType;
};

/// Writes the counter-entries of one posted line, inside the caller's
/// transaction: a medicine or supply goes back to its location's stock
/// card with a billing adjustment (and its package, where it had one); any
/// other charge is cancelled through the charging procedure.
void WriteReversal(db::Connection &database, const Reversal &reversal, const PostedLine &line, const Revoker &by);
/// WriteReversal with `along` (the window's list read again) added after
/// the last of its writes, in their trip: answers what `along` read (the
/// batch's last result), or nothing where the counter-entries take more
/// than one trip (a package's line) and `along` was not asked, to be read
/// after the COMMIT as before.
std::optional<db::Recordset> WriteReversalAnd(db::Connection &database, const Reversal &reversal, const PostedLine &line,
                                              const Revoker &by, const std::function<void(db::Batch &)> &along);

/// Records the tank readings of an oxygen line charged by PSI (its flag
/// "1") posted under `slip` by `user`, the tank number as typed, in the
/// save's batch; any other line records nothing. Inside the caller's transaction.
void RecordOxygenReadings(db::Batch &batch, const charges::ChargeLine &line, const QString &idNum, const QString &slip,
                          const QString &user);

/// The inventory type of each location the lines are charged from (by its
/// trimmed code), each read once for a save rather than once per line.
QHash<QString, QString> InventoryTypesOf(const std::vector<charges::ChargeLine> &lines);
/// InventoryTypesOf asked in a save's batch of reads: a question per
/// location (the locations answered, in order), and the types from their
/// answers.
QStringList AskInventoryTypes(db::Batch &batch, const std::vector<charges::ChargeLine> &lines);
QHash<QString, QString> InventoryTypesFrom(const QStringList &locations, const QList<db::Recordset> &answers);

} // namespace postedChargeList
