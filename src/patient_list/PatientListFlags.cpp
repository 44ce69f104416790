#include "patient_list/PatientListFlags.h"

#include "lookups/StandInFunctions.h"
#include "platform/db/Connection.h"

namespace patientList {

QString admissionKey(const QString &idNum)
{
    return idNum.trimmed().toUpper();
}

RowFlags ReadRowFlags(const QString &stationID, bool withSeparateClaim)
{
    lookups::registerStandInFunctions();
    // The list's rows are the station's admitted patients: the flags are read
    // for the same admissions by the same join of rooms and stays, so a ward
    // of any size is asked in one statement, each admission once.
    const QString separateClaim =
        withSeparateClaim ? QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM STATION..tbPatientProblem A "
                                           "INNER JOIN BUILD_FILE..tbPatientProblem B ON A.PPCode = B.PPCode "
                                           "WHERE A.IDNum = P.IDNum AND B.AllowSeparateClaim = '1') THEN 1 ELSE 0 END")
                          : QStringLiteral("0");
    const db::Recordset rows = db::shared().query(
        QStringLiteral("SELECT P.IDNum, Station.dbo.fn_NBBPatientFilter(P.IDNum) AS isNBB, %1 AS SeparateClaim "
                       "FROM BUILD_FILE..tbCoRoom R INNER JOIN PATIENT_DATA..tbPatient P ON P.RoomID = R.RoomID "
                       "WHERE R.StationID = LTRIM(RTRIM(?)) AND P.DcrDate IS NULL")
            .arg(separateClaim),
        {stationID});
    RowFlags flags;
    for (int row = 0; row < rows.recordCount(); ++row) {
        const QString key = admissionKey(rows.value(row, 0).toString());
        if (rows.value(row, 1).toString() == QLatin1String("Y"))
            flags.noBalanceBilling.insert(key);
        if (rows.value(row, 2).toInt() == 1)
            flags.separateClaim.insert(key);
    }
    return flags;
}

} // namespace patientList
