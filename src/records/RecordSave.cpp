#include "records/RecordSave.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/SaveRun.h"
#include "platform/ui/Convert.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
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

db::HeldRows heldRecord(const QString &subject, const QString &table, const QString &columns, const QString &where,
                        const QVariantList &values, const QString &whoColumn)
{
    const QString when = QStringLiteral("Transdate");
    return db::HeldRows{.subject = subject,
                        .table = table,
                        .columns = {columns, whoColumn, when},
                        .where = where,
                        .values = values,
                        .who = whoColumn,
                        .when = when};
}

db::HeldRows admissionHistory(const QString &idNum)
{
    const QString admission = idNum.trimmed();
    // Out-patient visits keep their history in a table of their own; the
    // final diagnosis goes to the admission's history only.
    const bool outPatient = admission.endsWith(u'B', Qt::CaseInsensitive);
    QStringList columns{QStringLiteral("ADMDiagnosis"), QStringLiteral("ChiefComplaint")};
    if (modStart::Parameters().NurseMoveFinalDiagnosisMenu() && !outPatient)
        columns << QStringLiteral("FinalDiagnosis");
    return db::HeldRows{.subject = QStringLiteral("The patient's admission history"),
                        .table = outPatient ? QStringLiteral("PATIENT_DATA..tbOutPatientHistory")
                                            : QStringLiteral("PATIENT_DATA..tbPatientHistory"),
                        .columns = columns,
                        .where = QStringLiteral("IDNum = ?"),
                        .values = {admission}};
}

db::Recordset readHeld(const ui::WindowWork::Save &save, const QString &subject, const QString &table,
                       const QString &columns, const QString &where, const QVariantList &values, const QString &whoColumn)
{
    return save.owner().readAsRead(save, db::AsRead(heldRecord(subject, table, columns, where, values, whoColumn)));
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
    // back): a delete that finds nothing writes no log line either. A
    // record's delete stands only with its log line, in one trip.
    db::Batch batch(connection);
    const db::Sql deletion(deleteSql, deleteValues);
    if (nothingFound == WhenNothingFound::Refused)
        batch.addOrRefuse(deletion, alreadyDeletedText());
    else
        batch.add(deletion);
    batch.add(modStart::StationLogRow(idNum, logRemarks, signer.code, modStart::StationID));
    if (save.run(connection, batch).refusal) {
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
