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
        // MIDDLENAME"; null for an empty or unknown code.
        db::registerStandInFunction(QStringLiteral("BUILD_FILE.dbo.fn_GetDoctorsName"), 1, [](const QVariantList &arguments) {
            return firstValue(QStringLiteral("SELECT trim(\"LastName\") || ', ' || trim(coalesce(\"FirstName\", '')) || "
                                             "' ' || trim(coalesce(\"MiddleName\", '')) "
                                             "FROM \"BUILD_FILE.tbCoDoctor\" WHERE \"DoctorID\" = ?"),
                              {arguments.value(0)});
        });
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
    });
}

} // namespace lookups
