#include "lookups/RoomStatusStandIn.h"

#include "platform/db/StandInSession.h"
#include "platform/db/StandIn.h"

#include <mutex>

namespace roomStatus {

namespace standin_detail {

// Free beds: the room's beds less its patients not yet discharged.
constexpr auto kFreeBeds =
    "(R.\"Capacity\" - (SELECT count(*) FROM \"PATIENT_DATA.tbPatient\" P "
    "WHERE P.\"RoomID\" = R.\"RoomID\" AND P.\"DcrDate\" IS NULL))";

/// STATION..sp_Nurse_LoadRooms (station): the station's rooms in room order.
/// At hospital ZORV: room, housekeeping status in words, capacity, free beds,
/// accommodation, when and by whom the status last changed. Elsewhere: an
/// empty first column, room, station, capacity, free beds, rate, status in
/// words, accommodation, amenities and, last, the status number.
db::Recordset loadRooms(db::StandInSession &connection, const QVariantList &arguments)
{
    const QString station = arguments.value(0).toString().trimmed();
    const bool zorv = connection.runNative(QStringLiteral("SELECT 1 FROM \"PATIENT_DATA.tbHospitalInfo\" "
                                                          "WHERE trim(\"Clientname\") = 'ZORV' LIMIT 1"))
                          .recordCount() > 0;
    if (zorv)
        return connection.runNative(
            QStringLiteral("SELECT R.\"RoomID\" AS \"Room #\", "
                           "CASE trim(coalesce(H.\"Status\", '')) WHEN '' THEN 'For Cleaning' WHEN '0' THEN 'Closed' "
                           "WHEN '2' THEN 'Defective' WHEN '1' THEN 'Cleaned' ELSE H.\"Status\" END AS \"Status\", "
                           "R.\"Capacity\" AS \"Bed Capacity\", %1 AS \"Beds Left\", R.\"Accomodation\", "
                           "H.\"DateModi\" AS \"Date/Time Updated\", coalesce(H.\"UpdateBy\", '') AS \"Updated By\" "
                           "FROM \"BUILD_FILE.tbCoRoom\" R "
                           "LEFT JOIN \"HOUSEKEEPING.tbHouseKeeping\" H ON H.\"RoomID\" = R.\"RoomID\" "
                           "WHERE R.\"StationID\" = ? AND coalesce(R.\"Status\", 'A') = 'A' ORDER BY R.\"RoomID\"")
                .arg(QLatin1String(kFreeBeds)),
            {station});
    return connection.runNative(
        QStringLiteral("SELECT '' AS \" \", R.\"RoomID\" AS \"Room #\", coalesce(S.\"Station\", R.\"StationID\") AS \"Station\", "
                       "R.\"Capacity\", %1 AS \"Beds Left\", R.\"RoomRate\" AS \"Rm. Rate\", "
                       "coalesce(C.\"Description\", '') AS \"Status\", R.\"Accomodation\", R.\"Amenities\", "
                       "R.\"RoomStatusID\" "
                       "FROM \"BUILD_FILE.tbCoRoom\" R "
                       "LEFT JOIN \"BUILD_FILE.tbcoStation\" S ON S.\"StationID\" = R.\"StationID\" "
                       "LEFT JOIN \"BUILD_FILE.tbcoRoomStatus\" C ON C.\"StatusID\" = R.\"RoomStatusID\" "
                       "WHERE R.\"StationID\" = ? AND coalesce(R.\"Status\", 'A') = 'A' ORDER BY R.\"RoomID\"")
            .arg(QLatin1String(kFreeBeds)),
        {station});
}

} // namespace standin_detail

void registerStandInProcedures()
{
    static std::once_flag once;
    std::call_once(once, [] { db::registerStandInProcedure(QStringLiteral("STATION..sp_Nurse_LoadRooms"), &standin_detail::loadRooms, 1); });
}

} // namespace roomStatus
