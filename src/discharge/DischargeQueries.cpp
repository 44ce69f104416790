/*
 * Answers from the database and the hospital's settings whether an open oxygen tank holds a
 * patient back and which doctor columns the discharge orders list.
 */
#include "discharge/DischargeQueries.h"

#include "platform/db/Connection.h"
#include "startup/clsParameters.h"
#include "startup/modStartSettings.h"

namespace discharge {

bool HasOpenOxygenTank(const QString &idNum)
{
    // The condition on B.Status also drops admissions without a tank row, despite the outer join,
    // so no row means no open tank.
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

QStringList attendingDoctorColumns()
{
    const clsParameters &settings = modStart::Parameters();
    const int count = settings.HBPSMoreThan5Dr() ? 15 : 5;
    QStringList columns{QStringLiteral("AttendingDr1"), QStringLiteral("AttendingDr2")};
    // Five columns without the setting give AttendingDr1, 2, 5, 6 and 7; fifteen end at
    // AttendingDr17.
    for (int n = settings.Has3rd4thDxFields() ? 3 : 5; columns.size() < count; ++n)
        columns << QStringLiteral("AttendingDr%1").arg(n);
    return columns;
}

} // namespace discharge
