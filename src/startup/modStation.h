#pragma once

// The station choice of the start-up: which nursing station this run serves
// (the computer's default station, the nurse's own, or a pick in the
// station menu), and the two checks it rests on.

#include <QString>

namespace modStart {

/// True when the station exists in the station code table and is active
/// (STATUS "A"). The ID is compared as given, not trimmed. A failing query
/// raises: an access rule is never passed on a question nobody answered.
bool IsStationActive(const QString &stationId);

/// True when the employee may work at more than one station (exactly one
/// station is not multi-station access). Always false while the named
/// setting EnableNewMultiStationAccess is off. A failing query raises.
bool HasMultiStationAccess(const QString &employeeId);

/// Where the start-up goes once it knows who logged in.
enum class StationOutcome {
    PatientList,       ///< the station is chosen: its patient list opens
    StationMenu,       ///< the nurse picks a station in the station menu
    NoStationAssigned, ///< refused: the nurse's own station is not in the code table
    NoStationAccess,   ///< refused: the computer's default station is not the nurse's
};

struct StationDecision
{
    StationOutcome outcome = StationOutcome::StationMenu;
    QString stationId;     ///< the station chosen (PatientList)
    QString stationName;
    QString message;       ///< the refusal shown to the nurse
};

/// Decides the station for a nurse with `employeeCode` whose own station is
/// `ownStation` ("ALL" for every station), from the computer's default
/// station (settings "DefaultStationID" and "DefaultStation"), the station
/// code table and the nurse's station rights. Shows nothing and changes no
/// global. The lookup of the own station passes its errors to the caller.
StationDecision DecideStation(const QString &employeeCode, const QString &ownStation);

/// Runs the station choice for the logged-in nurse: sets StationSelected,
/// StationID and StationName, then opens the patient list or the station
/// menu without being modal, or shows the refusal (no window opens). Errors
/// of the own-station lookup pass to the caller.
StationOutcome ChooseStation();

} // namespace modStart
