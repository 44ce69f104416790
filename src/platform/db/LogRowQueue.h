#pragma once

#include <QString>

#include <functional>

namespace db {

/// The queue of rows that record something already told (the error log's
/// row, the printouts' log): work the nurse did not ask for, written off her
/// thread and never waited on by her window.
///
/// A row is queued, and written off the nurse's thread, on the background
/// thread's own session within background work's bound
/// (BackgroundThread::postWrite), so that a row behind a lock never holds
/// her window. Without that thread it is written on the program's
/// connection within the same bound: at once, or, `afterDatabaseFault` (the
/// row records the database not answering), after the turn that queued it
/// (so a busy message's click ends at its box). Rows wait in order; one the
/// database does not answer stays first and is tried again when a
/// background read is answered; none is dropped unless the database refuses
/// its statement (said in the program log, with `kept`: what the row holds,
/// in words); rows still waiting when the run ends are tried once more and
/// the rest are named in the program log with `kept`. A statement the
/// database refuses at once (no thread) goes to the caller.
void writeWhenDatabaseAnswers(const QString &what, std::function<void()> write, const QString &kept = {},
                              bool afterDatabaseFault = false);
/// Rows waiting to be written, for the tests.
int writesWaiting();
/// Tries the waiting rows now (tests).
void writeWaitingNow();
/// The end of the run, while the program's connection is still open: the
/// waiting rows are tried once more, each within background work's bound
/// (the first the database does not answer ends the try), and those not
/// written go to the program log with what they hold.
void writeWaitingAtEnd();
/// Rows queued after the connection closed: named in the program log.
void logWritesNeverDone();

} // namespace db
