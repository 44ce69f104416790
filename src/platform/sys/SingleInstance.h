#pragma once

// One running copy of the program per user: a second start ends the earlier
// instance and goes on.
//
// The running instance holds a lock on the instance lock file (a POSIX
// record lock, held for the life of the process and dropped by the system
// when the process ends, however it ends). The lock's owner is what the
// system says holds it, never a process id read back from the file, so a
// stale file names no one. The owner is ended only when it runs the very
// same program file as the starting copy (/proc/<id>/exe); an unrelated
// program, even one of the same name, is never ended. Taking the lock and
// finding its owner is one step, so two copies started at the same instant
// end with one running.

#include <QString>

namespace sys {

/// The process id of the earlier instance: the owner of the instance lock
/// when it runs this same program file, else 0.
qint64 PreviousInstanceId();
inline bool PreviousInstanceRunning() { return PreviousInstanceId() != 0; }

/// Takes the instance lock for this process. When an earlier instance of
/// this same program file (named `processName`; ".exe" of the old name is
/// ignored) holds it, ends that instance (SIGTERM, SIGKILL after 3 seconds),
/// waits until it is gone and then takes the lock. Never ends the calling
/// process nor a process of another program file: when one of those holds
/// the lock, this copy runs without it and says so in the program log.
/// Answers the id of the process ended, or 0.
qint64 KillPreviousInstance(const QString &processName);

/// Takes the instance lock for this process if no one holds it; answers
/// whether this process holds it now.
bool ClaimInstance();

/// The lock file; tests point it at a temporary folder (which also drops
/// the lock this process held on the previous file).
QString instanceLockPath();
void useInstanceLockForTests(const QString &path);

} // namespace sys
