#pragma once

// The signals with which the system ends the program from outside: SIGTERM,
// which the desktop sends to the programs of a session the nurse logs out of
// (and a second start sends to the earlier instance), and SIGHUP, which a
// session that goes away sends. Their default effect would end the process
// at once, without the end of the run being logged and without the
// database and the windows being let go in order. Watched, each is turned
// into a call on the interface thread, from the event loop, where the
// program ends its run as it ends any other.

#include <QString>

#include <functional>

namespace sys {

/// From now on SIGTERM and SIGHUP call `onSignal` with the signal's name
/// ("SIGTERM", "SIGHUP") from the event loop of the interface thread. After
/// the first, both have their default effect again, so a run that does not
/// end when asked is ended by the next one.
void watchEndSignals(std::function<void(const QString &signalName)> onSignal);

/// Stops watching: both signals have their default effect again.
void stopWatchingEndSignals();

} // namespace sys
