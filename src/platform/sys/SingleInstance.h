#pragma once

// One running copy of the program per user. A new start takes the place of
// the copy already running, which it first asks to close as the nurse's Exit
// would; only a copy that does not answer is ended.
//
// The running instance holds a lock on the instance lock file (a POSIX
// record lock, held for the life of the process and dropped by the system
// when the process ends, however it ends). The lock's owner is what the
// system says holds it, never a process id read back from the file, so a
// stale file names no one. The owner is asked, or ended, only when it runs
// the very same program file as the starting copy (/proc/<id>/exe, also
// after an upgrade replaced that file); an unrelated program, even one of
// the same name, is never touched. Taking the lock and finding its owner is
// one step, so two copies started at the same instant end with one running.
//
// The request to close goes over a local socket beside the lock file, in
// the user's own runtime folder; the running copy takes it only from a
// process of its own user (the system's word on the peer, SO_PEERCRED), and
// the new start speaks only to the lock's owner. The running copy answers
// at once and again each time the new start asks whether it is still at it:
// a leave question waiting for the nurse is such an answer, and the new
// start waits for her. The copy that keeps her work says so and runs on;
// the new start then gives way. Two starts at once (a double-click) end
// with one copy: both ask the copy running, and when it closes, the one
// that takes the lock runs and the other gives way to it; a start that
// finds the lock taken as it began (the other start got there first) gives
// way at once. Neither asks the copy that took over. A copy that does not
// answer within kAnswerMs (its windows no longer take events: hung) is
// ended as before, SIGTERM and then SIGKILL, so that no copy left hanging
// blocks the ward.
//
// The file names the holder's process id, for the IT staff, and when it
// took the lock; the time is read only beside the id the system names as
// the owner.

#include <QString>

#include <functional>

namespace sys {

/// The process id of the earlier instance: the owner of the instance lock
/// when it runs this same program file, else 0.
qint64 PreviousInstanceId();
inline bool PreviousInstanceRunning() { return PreviousInstanceId() != 0; }

/// How long the new start waits for each answer of the running copy. A
/// program whose windows took no event for this long is hung: the waits for
/// the database and the nurse's questions keep taking them.
constexpr int kAnswerMs = 20000;
/// How long a copy that agreed to close may take to end (the end of its run
/// waits up to 30 s for database calls given up on) before it is ended.
constexpr int kEndingMs = 45000;

/// A lock taken this long before a start began, or later, was taken by a
/// start made with it (the two of a double-click): the later start gives
/// way to it.
constexpr int kTogetherMs = 500;

/// How a start that found the instance lock held went on.
enum class Takeover {
    Taken,       ///< this process holds the lock now (no copy ran, or it closed or was ended)
    EarlierKept, ///< the running copy's nurse kept her unsaved work: it runs on, this start gives way
    TakenByAnother, ///< another copy took the lock after this start asked the running one: this start gives way
    Beside,      ///< another program file holds the lock: this copy runs beside it, without it
};

/// Takes the instance lock for this process. A running copy of this same
/// program file (named `processName`; ".exe" of the old name is ignored)
/// is asked to close and waited for; one that does not answer is ended
/// (SIGTERM, SIGKILL after 3 seconds). A copy of this program that took the
/// lock as this start began (kTogetherMs), or takes it after this start
/// found the running copy holding it, is never asked: this start gives way
/// to it. `earlier` receives the id of the running copy
/// that was asked or ended, 0 when there was none.
Takeover TakeInstanceOver(const QString &processName, qint64 *earlier = nullptr);

/// Takes the instance lock for this process. When an earlier instance of
/// this same program file (named `processName`; ".exe" of the old name is
/// ignored) holds it, ends that instance (SIGTERM, SIGKILL after 3 seconds),
/// waits until it is gone and then takes the lock. Never ends the calling
/// process nor a process of another program file: when one of those holds
/// the lock, this copy runs without it and says so in the program log.
/// Answers the id of the process ended, or 0. Ends without asking: what
/// a program start uses is TakeInstanceOver.
qint64 KillPreviousInstance(const QString &processName);

/// The running copy's side: while this process holds the instance lock, a
/// request to close from a new start calls `onRequest` (once, until it is
/// answered by closeRequestKept() or the process ends; meanwhile each
/// question of the new start is answered "still closing"). Answers false
/// when this process does not hold the lock or the socket cannot be made.
bool answerCloseRequests(std::function<void()> onRequest);
/// The nurse kept her work: the new starts waiting are told so, and a
/// later request calls `onRequest` again.
void closeRequestKept();
/// Whether a request to close was taken and is not answered yet.
bool closeRequestWaiting();
/// How many new starts wait for the answer to their request to close.
int newStartsWaiting();
/// Stops answering (the end of the run): a new start waiting sees the
/// connection close and waits for the lock.
void stopAnsweringCloseRequests();
/// The local socket the requests come over (beside the lock file).
QString closeRequestSocketPath();

/// Takes the instance lock for this process if no one holds it; answers
/// whether this process holds it now.
bool ClaimInstance();

/// The lock file; tests point it at a temporary folder (which also drops
/// the lock this process held on the previous file).
QString instanceLockPath();
void useInstanceLockForTests(const QString &path);

} // namespace sys
