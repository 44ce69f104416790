#include "pharmacy/PharmacyStandIns.h"

#include "platform/db/StandInSession.h"
#include "platform/db/StandIn.h"

#include <mutex>

namespace pharmacy {

namespace {

// A request transaction is the rows one save wrote: one patient, one
// department, one nurse and one request time (a save stamps its rows with
// the same server time). Its reference is its first request number.
constexpr auto kTransactions =
    "SELECT L.\"RequestDate\" AS \"Date/Time Requested\", "
    "       coalesce(trim(E.\"LastName\") || ', ' || trim(coalesce(E.\"FirstName\", '')), L.\"UserID\") AS \"Requesting Nurse\", "
    "       count(*) AS \"No. of Items\", min(L.\"RequestNum\") AS \"Reference\" "
    "FROM \"STATION.tbNurseLogBook\" L "
    "LEFT JOIN \"PASSWORD.tbPasswordMaster\" E ON E.\"EmployeeID\" = L.\"UserID\" "
    "WHERE L.\"RevenueID\" = ? AND L.\"IDNum\" = ? "
    "GROUP BY L.\"RequestDate\", L.\"UserID\" "
    "ORDER BY L.\"RequestDate\" DESC";

constexpr auto kItems =
    "SELECT L.\"ItemID\" AS \"Code\", L.\"Description\", coalesce(L.\"DosageID\", '') AS \"Frequency\", "
    "       L.\"Quantity\", coalesce(C.\"Remarks\", '') AS \"Remarks\" "
    "FROM \"STATION.tbNurseLogBook\" L "
    "JOIN \"STATION.tbNurseLogBook\" T ON T.\"RequestNum\" = ? AND T.\"IDNum\" = L.\"IDNum\" "
    "     AND T.\"RevenueID\" = L.\"RevenueID\" AND T.\"RequestDate\" = L.\"RequestDate\" AND T.\"UserID\" = L.\"UserID\" "
    "LEFT JOIN \"STATION.tbNurseCommunicationFile\" C ON C.\"RequestNum\" = L.\"RequestNum\" "
    "WHERE L.\"RevenueID\" = ? AND L.\"IDNum\" = ? "
    "ORDER BY L.\"RequestNum\"";

/// STATION..GetRequestByRevenueID (department, admission, mode, reference):
/// mode 1 lists the admission's request transactions of the department,
/// newest first; mode 0 lists the items of the transaction of the reference.
db::Recordset getRequestByRevenueID(db::StandInSession &connection, const QVariantList &arguments)
{
    const QString revenue = arguments.value(0).toString().trimmed();
    const QString idNum = arguments.value(1).toString().trimmed();
    const bool listMode = arguments.value(2).toString().trimmed() == QLatin1String("1");
    // The request time, a datetime column, comes back as a date and time.
    if (listMode)
        return connection.runNative(QString::fromLatin1(kTransactions), {revenue, idNum});
    return connection.runNative(QString::fromLatin1(kItems),
                                {arguments.value(3).toString().trimmed(), revenue, idNum});
}

} // namespace

void registerStandInProcedures()
{
    static std::once_flag once;
    std::call_once(once, [] {
        db::registerStandInProcedure(QStringLiteral("STATION..GetRequestByRevenueID"), &getRequestByRevenueID, 4);
    });
}

} // namespace pharmacy
