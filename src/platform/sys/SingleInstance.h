#pragma once

// One running copy of the program per user: a second start ends the earlier
// instance and goes on. The instance lock file names the running instance
// by its process id; only a process of the program's own name is ended, so
// a stale lock whose id now belongs to another program ends nothing.

#include <QString>

namespace sys {

/// The process id of the earlier instance that holds the lock and still
/// runs as this program, or 0.
qint64 PreviousInstanceId();
inline bool PreviousInstanceRunning() { return PreviousInstanceId() != 0; }

/// Ends the earlier instance named in the lock when its program file is
/// `processName` (".exe" of the old name is ignored), waits until it is
/// gone, and takes the lock for this process. Never ends the calling
/// process. Answers the id of the process ended, or 0.
qint64 KillPreviousInstance(const QString &processName);

/// Takes the lock for this process (written with its process id).
void ClaimInstance();

/// The lock file; tests point it at a temporary folder.
QString instanceLockPath();
void useInstanceLockForTests(const QString &path);

} // namespace sys
