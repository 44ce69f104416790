#include "patient_list/PatientListFlags.h"

#include "lookups/StandInFunctions.h"
#include "platform/db/Connection.h"

namespace patientList {

namespace {

// Admission numbers per statement: well under the server's limit of bound
// values and the stand-in's limit of united selects.
constexpr int admissionsPerStatement = 400;

/// Runs `statement(placeholders, values)` for each slice of the distinct,
/// non-blank admission numbers and collects the first column of the rows
/// whose second column `wanted` accepts (every row when null).
template <class MakeText, class Wanted>
QSet<QString> collect(const QStringList &idNums, MakeText makeText, Wanted wanted)
{
    QStringList distinct;
    QSet<QString> seen;
    for (const QString &idNum : idNums) {
        const QString key = admissionKey(idNum);
        if (!key.isEmpty() && !seen.contains(key)) {
            seen.insert(key);
            distinct << idNum.trimmed();
        }
    }
    QSet<QString> found;
    for (qsizetype first = 0; first < distinct.size(); first += admissionsPerStatement) {
        const QStringList slice = distinct.mid(first, admissionsPerStatement);
        QVariantList values;
        for (const QString &idNum : slice)
            values << idNum;
        const db::Recordset rows = db::shared().query(makeText(int(slice.size())), values);
        for (int row = 0; row < rows.recordCount(); ++row) {
            if (wanted(rows.value(row, 1)))
                found.insert(admissionKey(rows.value(row, 0).toString()));
        }
    }
    return found;
}

QString repeated(const QString &part, int count, const QString &separator)
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts << part;
    return parts.join(separator);
}

} // namespace

QString admissionKey(const QString &idNum)
{
    return idNum.trimmed().toUpper();
}

QSet<QString> NoBalanceBillingPatients(const QStringList &idNums)
{
    lookups::registerStandInFunctions();
    return collect(
        idNums,
        [](int count) {
            return QStringLiteral("Select X.IDNum, Station.dbo.fn_NBBPatientFilter(X.IDNum) as isNBB From (")
                   + repeated(QStringLiteral("Select ? as IDNum"), count, QStringLiteral(" Union All "))
                   + QStringLiteral(") X");
        },
        [](const QVariant &isNBB) { return isNBB.toString() == QLatin1String("Y"); });
}

QSet<QString> SeparateClaimPatients(const QStringList &idNums)
{
    return collect(
        idNums,
        [](int count) {
            return QStringLiteral("SELECT DISTINCT A.idnum, B.AllowSeparateClaim "
                                  "FROM STATION..tbpatientProblem A "
                                  "LEFT OUTER JOIN BUILD_FILE..tbpatientProblem B "
                                  "on A.PPcode = B.PPCode "
                                  "WHERE A.idnum IN (")
                   + repeated(QStringLiteral("?"), count, QStringLiteral(", "))
                   + QStringLiteral(") AND B.AllowSeparateClaim = '1'");
        },
        [](const QVariant &) { return true; });
}

} // namespace patientList
