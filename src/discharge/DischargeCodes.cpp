#include "discharge/DischargeCodes.h"

#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"

#include <exception>

namespace discharge {

namespace DischargeCodes_detail {

QString firstText(const QString &sql, const QString &value)
{
    const db::Recordset row = db::shared().query(sql, {value});
    return row.eof() ? QString() : row.field(0).toString();
}

/// The code of a name; a name the table does not hold is refused with
/// `refusal` (none when empty) and gives an empty code.
QString codeOfName(const QString &sql, const QString &name, const QString &refusal)
{
    const db::Recordset row = db::shared().query(sql, {name});
    if (!row.eof())
        return row.field(0).toString();
    if (!refusal.isEmpty())
        ui::tell(refusal, ui::vbCritical);
    return QString();
}

QStringList names(const QString &sql)
{
    const db::Recordset rows = db::shared().query(sql);
    QStringList list;
    for (int r = 0; r < rows.recordCount(); ++r)
        list << rows.value(r, 0).toString();
    return list;
}

} // namespace DischargeCodes_detail

bool GetShowNewResultSetting()
{
    // A station without the setting keeps the fixed options; a database
    // that does not answer is told, never read as the setting off.
    return ui::exceptDatabaseFaults(
        [] {
            const db::Recordset row = db::shared().query(
                QStringLiteral("SELECT isnull(isAllowShowNewResult,0) as isAllowShowNewResult FROM STATION..TBNURSING_SETTINGS"));
            return !row.eof() && row.field(0).toInt() != 0;
        },
        [](const std::exception &) { return false; });
}

QString GetSavedResultID(const QString &idNum)
{
    return DischargeCodes_detail::firstText(QStringLiteral("SELECT ISNULL(ResultID,'') AS ResultID FROM PATIENT_DATA..TBPATIENT WHERE IDNUM = ?"),
                     idNum.trimmed());
}

QString GetSavedDispositionID(const QString &idNum)
{
    return DischargeCodes_detail::firstText(
        QStringLiteral("SELECT ISNULL(DispositionID,'') AS DispositionID FROM PATIENT_DATA..TBPATIENT WHERE IDNUM = ?"),
        idNum.trimmed());
}

QString GetResultName(const QString &code)
{
    return DischargeCodes_detail::firstText(QStringLiteral("SELECT ISNULL(Result,'') AS Result FROM PATIENT_DATA..tbadmresult WHERE resultid = ?"),
                     code.trimmed());
}

QString GetDispositionName(const QString &code)
{
    return DischargeCodes_detail::firstText(
        QStringLiteral("SELECT ISNULL(Disposition,'') AS Disposition FROM PATIENT_DATA..tbadmdisposition WHERE dispositionid = ?"),
        code.trimmed());
}

QString GetResultIDByName(const QString &name, bool tellWhenUnknown)
{
    return DischargeCodes_detail::codeOfName(
        QStringLiteral("SELECT ResultID FROM PATIENT_DATA..tbAdmResult WHERE Result = ?"), name,
        tellWhenUnknown ? QStringLiteral("Invalid selection for RESULT.") : QString());
}

QString GetDispositionIDByName(const QString &name, bool tellWhenUnknown)
{
    return DischargeCodes_detail::codeOfName(
        QStringLiteral("SELECT DispositionID FROM PATIENT_DATA..tbAdmDisposition WHERE Disposition = ?"), name,
        tellWhenUnknown ? QStringLiteral("Invalid selection for DISPOSITION.") : QString());
}

QStringList ActiveResults()
{
    return DischargeCodes_detail::names(QStringLiteral("SELECT Result FROM PATIENT_DATA..tbAdmResult WHERE Status = 1"));
}

QStringList ActiveDispositions()
{
    return DischargeCodes_detail::names(
        QStringLiteral("SELECT Disposition FROM PATIENT_DATA..tbAdmDisposition WHERE Status = 1"));
}

} // namespace discharge
