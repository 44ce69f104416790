#include "startup/modValidation.h"

#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "startup/modEncryption.h"
#include "startup/modStart.h"

namespace modStart {

namespace {
const QString kUserDepartmentAccess = QStringLiteral("STATION..sp_Check_User_Department_Access");
} // namespace

bool ValidateUserForStation(const QString &userCode, const QString &accessCode, QString &userName)
{
    return UserForStationFrom(
        db::shared().callProcedure(kUserDepartmentAccess,
                                   {userCode.trimmed(), modEncryption::EncipherAccessCode(accessCode), StationID}),
        userName);
}

void AskUserForStation(db::Batch &batch, const QString &userCode, const QString &accessCode)
{
    batch.call(kUserDepartmentAccess, {userCode.trimmed(), modEncryption::EncipherAccessCode(accessCode), StationID});
}

bool UserForStationFrom(const db::Recordset &rows, QString &userName)
{
    if (rows.eof())
        return false;
    userName = rows.text(QStringLiteral("LastName")) + QStringLiteral(", ") + rows.text(QStringLiteral("FirstName"))
        + QLatin1Char(' ') + rows.text(QStringLiteral("MiddleName"));
    return true;
}

QString LettersOnly(const QString &text)
{
    // Letters of any script count, whole characters beyond the basic plane
    // included: a reason written in Cyrillic, Thai or Chinese is as long as
    // it reads.
    QString letters;
    for (const char32_t code : text.toUcs4()) {
        if (QChar::isLetter(code))
            letters += QString::fromUcs4(&code, 1);
    }
    return letters;
}

bool IsReasonLongEnough(const QString &reason)
{
    if (reason.trimmed().isEmpty())
        return false;
    return LettersOnly(reason).toUcs4().size() >= 6;
}

QString ReasonAsRecorded(const QString &typed)
{
    // A text box here ends a line with a line feed alone; the reasons the
    // stations recorded carry a carriage return and a line feed there.
    QString text = typed;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.trimmed();
}

} // namespace modStart
