#pragma once

// The save and delete steps the per-admission nursing records share (the
// pre-operative checklist and evaluation, the against-medical-advice record,
// the surgical consent, the fluid balance): the nurse's re-validation before
// a write, the replacement of a stored row in one transaction, and the
// delete that asks, re-validates and leaves a line in the station log.
// A save signs with modUserChecks::sign and writes the returned signer.

#include "platform/db/AsRead.h"
#include "platform/db/Recordset.h"
#include "platform/ui/WindowWork.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <vector>

class QWidget;

namespace modUserChecks {
struct Signer;
}

namespace RecordSave {

/// The two saves the record forms share, each named once here: every form
/// that replaces its row or deletes it with its log line declares them by
/// these names and hands its handle to replace() and deleteLogged().
inline const ui::SharedSave kReplace = ui::sharedSave(QStringLiteral("RecordSave.replace"));
inline const ui::SharedSave kDeleteLogged = ui::sharedSave(QStringLiteral("RecordSave.deleteLogged"));

/// Replaces a stored row: the delete of the old one and the insert of the
/// new one run in one transaction, so a failing insert keeps the old row.
/// The row the window read and holds (readHeld) is checked first, in the
/// same batch, under the kit's lock of its key held to the end of the
/// transaction: changed at another station since, nothing is replaced and
/// she is told; a second station replacing the same record at the same
/// moment waits and then finds this one's row, rather than both finding
/// none and both inserting.
void replace(const ui::WindowWork::Save &save, const QString &deleteSql, const QVariantList &deleteValues,
             const QString &insertSql, const QVariantList &insertValues);

/// Reads the stored record a form shows and its `save` writes back over:
/// `columns` (those the save writes) of `table` where `where` holds, with the
/// stamp of who wrote them (`whoColumn`) and when (Transdate); and holds
/// what it read for `save`, so that her Save replaces only the record she
/// saw. `subject` names the record in her words. One round trip: it is the
/// form's own read of the record.
db::Recordset readHeld(const ui::WindowWork::Save &save, const QString &subject, const QString &table,
                       const QString &columns, const QString &where, const QVariantList &values,
                       const QString &whoColumn = QStringLiteral("UserID"));
/// The question readHeld asks, not asked yet: for a form that asks it in
/// the batch of its own reads and holds the answer (WindowWork::holdAsRead).
db::HeldRows heldRecord(const QString &subject, const QString &table, const QString &columns, const QString &where,
                        const QVariantList &values, const QString &whoColumn = QStringLiteral("UserID"));

/// The admission's history that the patient's profile and the missing
/// admission data (the side menu's admitting diagnosis) both write back
/// over: the admitting diagnosis and the chief complaint, and the final
/// diagnosis where the hospital moves it to the side menu; an out-patient
/// visit's from its own table. One question for both windows: a save of
/// one is what the other, open in the same workspace, then goes over.
db::HeldRows admissionHistory(const QString &idNum);

/// What a delete that finds no row does: refused, told and nothing written
/// (a record the form still shows that is gone meanwhile), or logged as
/// any delete (a reset of whatever a date holds, which may be nothing).
enum class WhenNothingFound { Refused, Logged };

/// How a delete ended: the nurse said No or abandoned her validation, the
/// record was deleted with its log line, or it was already gone (told with
/// alreadyDeletedText(), nothing written): a list that shows it is read
/// again.
enum class DeleteOutcome { Declined, Deleted, AlreadyGone };

/// Asks `question` (Yes/No, title "Confirmation") and re-validates the nurse
/// once; then runs `deleteSql` with `deleteValues` and writes the
/// station-log line `logRemarks` for the admission `idNum`, signed by that
/// nurse, in one transaction: a log line that cannot be written takes the
/// delete back and raises the database's error. Declined, with nothing
/// written, when the nurse says No or abandons the validation.
DeleteOutcome deleteLogged(const ui::WindowWork::Save &save, const QString &question, const QString &deleteSql,
                           const QVariantList &deleteValues, const QString &idNum, const QString &logRemarks,
                           WhenNothingFound nothingFound = WhenNothingFound::Refused);
/// The same delete and log line for a nurse the caller has already
/// re-validated (a form whose own rule decides who may delete). A record
/// already gone writes nothing, is told (alreadyDeletedText) and answers
/// AlreadyGone, unless `nothingFound` logs it.
DeleteOutcome deleteLogged(const ui::WindowWork::Save &save, const modUserChecks::Signer &signer,
                           const QString &deleteSql, const QVariantList &deleteValues, const QString &idNum,
                           const QString &logRemarks, WhenNothingFound nothingFound = WhenNothingFound::Refused);

/// What the nurse is told when the record she deletes is already gone.
QString alreadyDeletedText();
/// What the nurse is told when the entry she corrects was deleted at
/// another station since it was listed: nothing was written, and her typing
/// stays to be saved as a new entry.
QString correctedEntryGoneText();
/// What the nurse is told when the entry she opens for correction was
/// deleted at another station since the list showed it: nothing opens.
QString entryGoneAtEditText();

/// A form's command buttons by index (Close, Save, Print, Delete, ...):
/// runs the step of `index` (the button's handler runs inside the error
/// boundary, so a failure is reported and the form stays open); an index
/// without a step does nothing.
void command(int index, const std::vector<std::function<void()>> &steps);

/// Reads a record into its form as the form loads; a record that cannot be
/// read is reported and the form unloads, so it never shows a blank record
/// that a save would store over the real one.
void loadOrUnload(QWidget *form, const std::function<void()> &load);

} // namespace RecordSave
