#pragma once

// The stand-in of STATION..sp_Nurse_LoadRooms: its columns depend on the
// hospital (the housekeeping status at ZORV), which one SQLite text cannot
// choose, so it is answered in code.

namespace roomStatus {

/// Registers the stand-in (once); harmless on the hospital's server, where
/// the procedure is the database's own.
void registerStandInProcedures();

} // namespace roomStatus
