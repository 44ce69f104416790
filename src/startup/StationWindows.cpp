#include "startup/StationWindows.h"

StationWindows &stationWindows()
{
    static StationWindows windows;
    return windows;
}
