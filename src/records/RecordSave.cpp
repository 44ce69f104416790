#include "records/RecordSave.h"

#include "platform/db/Connection.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QMetaObject>

namespace RecordSave {

bool validateUntilSigned(const QString &question)
{
    for (;;) {
        modUserChecks::ShowUserValidation();
        if (!modStart::ValidatedUserID.trimmed().isEmpty())
            return true;
        if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion, ui::kConfirmation) != ui::vbYes)
            return false;
    }
}

void replace(const QString &deleteSql, const QVariantList &deleteValues, const QString &insertSql,
             const QVariantList &insertValues)
{
    db::Connection &connection = db::shared();
    db::Transaction transaction(connection);
    connection.execute(deleteSql, deleteValues);
    connection.execute(insertSql, insertValues);
    transaction.commit();
}

bool deleteLogged(const QString &question, const QString &deleteSql, const QString &idNum, const QString &logRemarks)
{
    if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion, ui::kConfirmation) != ui::vbYes)
        return false;
    // Every write of the station's records is preceded by the nurse's
    // re-validation and leaves a line in the station log.
    modUserChecks::ShowUserValidation();
    const QString nurse = modStart::ValidatedUserID.trimmed();
    if (nurse.isEmpty())
        return false;
    db::shared().execute(deleteSql, {idNum});
    modStart::WriteStationLog(idNum, logRemarks, nurse, modStart::StationID);
    return true;
}

void command(int index, const std::vector<std::function<void()>> &steps)
{
    if (index < 0 || index >= int(steps.size()))
        return;
    try {
        steps[std::size_t(index)]();
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
    }
}

void loadOrUnload(QWidget *form, const std::function<void()> &load)
{
    try {
        load();
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
        QMetaObject::invokeMethod(form, [form] { ui::Forms::Unload(form); }, Qt::QueuedConnection);
    }
}

} // namespace RecordSave
