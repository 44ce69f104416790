#include "records/RecordSave.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/Convert.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QMetaObject>

namespace RecordSave {

void replace(const ui::WindowWork::Save &save, const QString &deleteSql, const QVariantList &deleteValues,
             const QString &insertSql, const QVariantList &insertValues)
{
    db::Connection &connection = db::shared();
    // The delete and the insert go to the server as one save, its
    // transaction inside the same trip.
    db::Batch batch(connection);
    batch.add(deleteSql, deleteValues).add(insertSql, insertValues);
    save.run(connection, batch);
}

db::AsRead heldRecord(const QString &subject, const QString &table, const QString &columns, const QString &where,
                      const QVariantList &values, const QString &whoColumn)
{
    const QString when = QStringLiteral("Transdate");
    return db::AsRead(subject, db::Sql(QStringLiteral("SELECT %1, %2, %3 FROM %4 WITH (UPDLOCK, HOLDLOCK) WHERE %5")
                                           .arg(columns, whoColumn, when, table, where),
                                       values))
        .stampedBy(whoColumn, when);
}

db::Recordset readHeld(const ui::WindowWork::Save &save, const QString &subject, const QString &table,
                       const QString &columns, const QString &where, const QVariantList &values, const QString &whoColumn)
{
    return save.owner().readAsRead(save, heldRecord(subject, table, columns, where, values, whoColumn));
}

DeleteOutcome deleteLogged(const ui::WindowWork::Save &save, const QString &question, const QString &deleteSql,
                           const QVariantList &deleteValues, const QString &idNum, const QString &logRemarks,
                           WhenNothingFound nothingFound)
{
    if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion, ui::kConfirmation) != ui::vbYes)
        return DeleteOutcome::Declined;
    // Every write of the station's records is preceded by the nurse's
    // re-validation and leaves a line in the station log.
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign();
    if (!signer)
        return DeleteOutcome::Declined;
    return deleteLogged(save, *signer, deleteSql, deleteValues, idNum, logRemarks, nothingFound);
}

DeleteOutcome deleteLogged(const ui::WindowWork::Save &save, const modUserChecks::Signer &signer,
                           const QString &deleteSql, const QVariantList &deleteValues, const QString &idNum,
                           const QString &logRemarks, WhenNothingFound nothingFound)
{
    db::Connection &connection = db::shared();
    // The form may show a record that is already gone (another station's
    // delete, or this one's kept delete whose answer was lost on its way
    // back): a delete that finds nothing writes no log line either.
    const bool deleted = save.run(connection, [&](db::Transaction &transaction) {
        if (connection.execute(deleteSql, deleteValues) == 0 && nothingFound == WhenNothingFound::Refused) {
            transaction.rollback();
            return false;
        }
        // A record's delete stands only with its log line.
        modStart::WriteStationLogWithSave(idNum, logRemarks, signer.code, modStart::StationID);
        return true;
    });
    if (!deleted) {
        ui::MsgBox(alreadyDeletedText(), ui::vbInformation, ui::kNotification);
        return DeleteOutcome::AlreadyGone;
    }
    return DeleteOutcome::Deleted;
}

QString alreadyDeletedText()
{
    return QStringLiteral("This record has already been deleted. Nothing was changed.");
}

QString correctedEntryGoneText()
{
    return QStringLiteral("This entry was deleted at another station since the history was shown. Nothing was saved.")
           + ui::kCrLf + ui::kCrLf + QStringLiteral("Save again to enter it as a new entry.");
}

QString entryGoneAtEditText()
{
    return QStringLiteral("This entry was deleted at another station since the list was shown. There is nothing to edit.");
}

void command(int index, const std::vector<std::function<void()>> &steps)
{
    if (index < 0 || index >= int(steps.size()))
        return;
    steps[std::size_t(index)]();
}

void loadOrUnload(QWidget *form, const std::function<void()> &load)
{
    try {
        load();
    } catch (const std::exception &error) {
        // Unloads the form, so no blank record can be saved over the stored one.
        modStart::ShowError(error, QString(), QString());
        QMetaObject::invokeMethod(form, [form] { ui::Forms::Unload(form); }, Qt::QueuedConnection);
    }
}

} // namespace RecordSave
