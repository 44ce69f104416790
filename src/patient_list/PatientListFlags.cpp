#include "patient_list/PatientListFlags.h"

#include "lookups/StandInFunctions.h"
#include "platform/db/InList.h"

namespace patientList {

QString admissionKey(const QString &idNum)
{
    return idNum.trimmed().toUpper();
}

RowFlags ReadRowFlags(const QStringList &idNums, bool withSeparateClaim)
{
    lookups::registerStandInFunctions();
    QVariantList distinct;
    QSet<QString> seen;
    for (const QString &idNum : idNums) {
        const QString key = admissionKey(idNum);
        if (!key.isEmpty() && !seen.contains(key)) {
            seen.insert(key);
            distinct << idNum.trimmed();
        }
    }
    // The list's rows are admissions of tbPatient: each is asked once,
    // whatever the number of rows it has in the list.
    const QString separateClaim =
        withSeparateClaim ? QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM STATION..tbPatientProblem A "
                                           "INNER JOIN BUILD_FILE..tbPatientProblem B ON A.PPCode = B.PPCode "
                                           "WHERE A.IDNum = P.IDNum AND B.AllowSeparateClaim = '1') THEN 1 ELSE 0 END")
                          : QStringLiteral("0");
    const db::Recordset rows = db::queryInSlices(
        db::shared(),
        QStringLiteral("SELECT P.IDNum, Station.dbo.fn_NBBPatientFilter(P.IDNum) AS isNBB, %1 AS SeparateClaim "
                       "FROM PATIENT_DATA..tbPatient P WHERE P.IDNum IN ({in})")
            .arg(separateClaim),
        distinct);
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
