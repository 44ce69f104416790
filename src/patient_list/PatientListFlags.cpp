/*
 * Gathers what the patient list needs to paint itself: the rows, the sets of admissions that carry
 * a colour, the precaution colours and, when asked, the new admissions. ReadList drives the other
 * functions. It reads the rows first, because flags and precautions are skipped when there are
 * none, and it stores the failure of a later read beside the result instead of raising it. Sets
 * and colours are filled under admissionKey, so a lookup must make its key with the same function.
 */
#include "patient_list/PatientListFlags.h"

#include "lookups/StandInFunctions.h"
#include "lookups/StationPatientRows.h"
#include "lookups/modStartPatientProblems.h"
#include "patient_list/modPrecautionTagging.h"
#include "platform/db/Connection.h"
#include "platform/db/InList.h"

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
    // The claim test is spliced in as text at %1, while the station travels as a bound value.
    // Without withSeparateClaim the column is the constant 0, so the problem tables are not read
    // and the separateClaim set stays empty.
    const db::Recordset rows = db::shared().query(
        QStringLiteral("SELECT P.IDNum, Station.dbo.fn_NBBPatientFilter(P.IDNum) AS isNBB, %1 AS SeparateClaim "
                       "FROM BUILD_FILE..tbCoRoom R INNER JOIN PATIENT_DATA..tbPatient P ON P.RoomID = R.RoomID "
                       "WHERE R.StationID = LTRIM(RTRIM(?)) AND P.DcrDate IS NULL")
            .arg(separateClaim),
        {stationID});
    RowFlags flags;
    for (int row = 0; row < rows.recordCount(); ++row) {
        const QString key = admissionKey(rows.value(row, 0).toString());
        // An exact capital Y sets the flag; any other answer, an empty one included, leaves the
        // patient without it.
        if (rows.value(row, 1).toString() == QLatin1String("Y"))
            flags.noBalanceBilling.insert(key);
        if (rows.value(row, 2).toInt() == 1)
            flags.separateClaim.insert(key);
    }
    return flags;
}

PrecautionColors ReadPrecautionColors(const QString &stationID, bool codeTableStyle, const QStringList &listed)
{
    // The list holds the station's admitted patients: their precautions are
    // read by the same join of rooms and stays, so a reload stays a few
    // statements however long the ward.
    const QString select = codeTableStyle ? QStringLiteral("SELECT P.IDNUM, isnull(P.PrecautionID,'1') as PrecautionID, C.Color ")
                                          : QStringLiteral("SELECT P.IDNUM, isnull(P.PrecautionID,'1') as PrecautionID ");
    // An outer join, so that a patient whose code has no row in the table still comes back and
    // gets an entry; an inner join would drop the patient here and again in the lookup by number.
    const QString codes = codeTableStyle ? QStringLiteral("LEFT OUTER JOIN Build_File..tbCoPrecautions C "
                                                          "ON C.PrecautionID = isnull(P.PrecautionID,'1') ")
                                         : QString();
    PrecautionColors colors;
    // Both statements select the same columns in the same order, so one reader serves them. Column
    // 2 exists in the code-table style alone.
    const auto take = [&](const db::Recordset &rows) {
        for (int k = 0; k < rows.recordCount(); ++k) {
            colors.insert(admissionKey(rows.value(k, 0).toString()),
                          codeTableStyle ? std::optional<qint32>(modStart::PrecautionColorFromText(rows.value(k, 2)))
                                         : modPrecautionTagging::PrecautionColor(rows.value(k, 1).toString(), false));
        }
    };
    take(db::shared().query(select + QStringLiteral("FROM Build_File..tbCoRoom R "
                                                    "INNER JOIN Patient_Data..tbPatient P ON P.RoomID = R.RoomID ") +
                                codes + QStringLiteral("WHERE R.StationID = LTRIM(RTRIM(?)) AND P.DcrDate IS NULL"),
                            {stationID}));
    // Compared by key but sent as trimmed: " a12 " is skipped when A12 has been read, otherwise
    // "a12" is asked for. A number the server does not know ends with no entry at all, unlike a
    // code without a colour.
    QVariantList others;
    for (const QString &idNum : listed) {
        const QString trimmed = idNum.trimmed();
        if (!trimmed.isEmpty() && !colors.contains(admissionKey(trimmed)))
            others << trimmed;
    }
    if (!others.isEmpty())
        take(db::queryInSlices(db::shared(),
                               select + QStringLiteral("FROM Patient_Data..tbPatient P ") + codes +
                                   QStringLiteral("WHERE P.IDNUM IN ({in})"),
                               others));
    return colors;
}

ListRead ReadList(const ListQuery &query)
{
    ListRead read;
    read.patients = stationPatients::readStationPatients(query.stationID, query.lastName, query.hospNum, query.idNum);
    // Stands before the test for an empty list, so a search that finds nobody still brings the
    // panel's admissions.
    if (query.newAdmissions) {
        read.newAdmissionsNotRead = ui::failureOf([&] {
            read.newAdmissions = db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_New_Admissions"),
                                                            {query.stationID});
        });
    }
    if (read.patients.recordCount() == 0)
        return read;
    read.flagsNotRead = ui::failureOf([&] { read.flags = ReadRowFlags(query.stationID, query.separateClaim); });
    if (query.precautions) {
        QStringList listed;
        for (int row = 0; row < read.patients.recordCount(); ++row)
            listed << read.patients.value(row, 0).toString();
        // The optional is filled by a successful read alone: still empty with no exception stored,
        // it means the precautions were not asked for or the list had no rows.
        read.precautionsNotRead = ui::failureOf(
            [&] { read.precautions = ReadPrecautionColors(query.stationID, query.codeTableStyle, listed); });
    }
    return read;
}

} // namespace patientList
