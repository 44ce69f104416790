#include "lookups/StandInFunctions.h"

#include "platform/db/Connection.h"
#include "platform/db/SqliteFunctions.h"
#include "platform/db/StandInSqlFunctions.h"

#include <mutex>

namespace lookups {

namespace {

// A function reads the shared connection, the one its statement runs on: the
// stand-in allows a read inside a running statement.
QVariant firstValue(const QString &sqliteText, const QVariantList &values)
{
    const db::Recordset rows = db::shared().runNative(sqliteText, values);
    return rows.isEmpty() ? QVariant() : rows.value(0, 0);
}

} // namespace

void registerStandInFunctions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // The balance of an admission at a date: its bill up to that moment
        // (credits are negative amounts); null when nothing was billed.
        db::registerStandInFunction(QStringLiteral("BILLING.dbo.FN_GETBALANCE"), 2, [](const QVariantList &arguments) {
            return firstValue(QStringLiteral("SELECT sum(\"Amount\") FROM \"BILLING.tbBillDailyBill\" "
                                             "WHERE \"IDNum\" = ? AND julianday(\"TransDate\") <= julianday(?)"),
                              {arguments.value(0), arguments.value(1)});
        });
        // The hospital number a patient had before the renumbering; null
        // when there was none.
        db::registerStandInFunction(QStringLiteral("PATIENT_DATA.dbo.fn_GetOldHospNum"), 1, [](const QVariantList &arguments) {
            return firstValue(QStringLiteral("SELECT \"OldHospNum\" FROM \"PATIENT_DATA.tbMaster\" WHERE \"HospNum\" = ?"),
                              {arguments.value(0)});
        });
        // A doctor's name from the doctor's code, "LASTNAME, FIRSTNAME
        // MIDDLENAME"; null for an empty or unknown code. Written into the
        // statement that asks, as the server's own function is part of it:
        // the names of an admission's doctors are one read, not one a name.
        db::registerStandInSqlFunction(
            QStringLiteral("BUILD_FILE.dbo.fn_GetDoctorsName"), 1,
            QStringLiteral("(SELECT trim(fn_dr.\"LastName\") || ', ' || trim(coalesce(fn_dr.\"FirstName\", '')) || "
                           "' ' || trim(coalesce(fn_dr.\"MiddleName\", '')) "
                           "FROM \"BUILD_FILE.tbCoDoctor\" fn_dr WHERE fn_dr.\"DoctorID\" = ?1)"));
        // No balance billing: a PhilHealth member admitted as a service
        // (ward) patient pays nothing beyond the insurer's case rate. Written
        // into the statement that asks, so that the patient list's one read
        // for a whole ward stays one statement.
        db::registerStandInSqlFunction(
            QStringLiteral("STATION.dbo.fn_NBBPatientFilter"), 1,
            QStringLiteral("coalesce((SELECT CASE WHEN p2.\"PatientClass\" = 'S' AND m2.\"Philhealth\" = '1' THEN 'Y' ELSE 'N' END "
                           "FROM \"PATIENT_DATA.tbPatient2\" p2 "
                           "LEFT JOIN \"PATIENT_DATA.tbMaster2\" m2 ON m2.\"HospNum\" = p2.\"HospNum\" "
                           "WHERE p2.\"IDNum\" = ?1 LIMIT 1), 'N')"));
        // The laboratory's age of a patient from the birth date ("mm/dd/yyyy")
        // at a reference date: whole days under a month ("12D"), whole months
        // under a year ("3M"), else whole years ("48"); null without a date.
        const QString months = QStringLiteral(
            "((CAST(strftime('%Y', ts_datetime(?2)) AS INTEGER) - CAST(strftime('%Y', ts_datetime(?1)) AS INTEGER)) * 12 "
            "+ CAST(strftime('%m', ts_datetime(?2)) AS INTEGER) - CAST(strftime('%m', ts_datetime(?1)) AS INTEGER) "
            "- CASE WHEN CAST(strftime('%d', ts_datetime(?2)) AS INTEGER) < CAST(strftime('%d', ts_datetime(?1)) AS INTEGER) "
            "THEN 1 ELSE 0 END)");
        db::registerStandInSqlFunction(
            QStringLiteral("STATION.dbo.fn_LabComputeAge"), 2,
            QStringLiteral("CASE WHEN ?1 IS NULL OR ?2 IS NULL THEN NULL "
                           "WHEN %1 < 1 THEN CAST(CAST(julianday(date(ts_datetime(?2))) - julianday(date(ts_datetime(?1))) "
                           "AS INTEGER) AS TEXT) || 'D' "
                           "WHEN %1 < 12 THEN CAST(%1 AS TEXT) || 'M' "
                           "ELSE CAST(%1 / 12 AS TEXT) END")
                .arg(months));
    });
}

} // namespace lookups
