#include "discharge/DischargeQueries.h"

#include "platform/db/Connection.h"

namespace discharge {

bool HasOpenOxygenTank(const QString &idNum)
{
    const db::Recordset tanks = db::shared().query(
        QStringLiteral("SELECT Status FROM PATIENT_DATA..tbPatient2 AS A LEFT OUTER JOIN STATION..tbOpenCloseTank AS B "
                       "ON A.IDNum = B.IDNum WHERE A.IDNum = ? AND B.Status = 1"),
        {idNum});
    return !tanks.eof() && tanks.text(QStringLiteral("Status")).trimmed() == QLatin1String("1");
}

QString OpenOxygenTankMessage()
{
    return QStringLiteral("You can't send discharge order right now.\r\n\r\n Please turn-off oxygen tanks first.");
}

bool HasPendingRequests(const QString &idNum)
{
    return !db::shared().callProcedure(QStringLiteral("STATION..List_PendingRequest"), {idNum.trimmed()}).eof();
}

} // namespace discharge
