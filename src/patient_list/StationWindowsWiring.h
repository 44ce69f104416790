#pragma once

/// Wires start-up's station windows (startup/StationWindows.h) to the
/// windows of the station: the patient list, the patient's workspace, the
/// report viewer and the administrator's screens. The program calls it once
/// at start, before start-up runs.
void wireStationWindows();
