#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <memory>

class QObject;

namespace db {

class Connection;
struct ConnectionSettings;

/// The thread that runs the reads the nurse did not ask for (the notice
/// polls, the list's read when she comes back to it, refresh timers), on a
/// connection of its own: a second session on the server, a second
/// connection to the stand-in's file that only reads. The window's thread
/// hands it a read and goes on at once; the read's answer, plain values,
/// comes back to the window's thread, which paints it. While background
/// work waits behind another program's lock, the nurse's keys and clicks
/// are handled at once, and none of hers ever queues behind a poll.
///
/// Inside a read, db::shared() answers the thread's own connection, so the
/// program's reading code runs there as it is; every call is bounded as
/// background work (BackgroundWork.h) and never shown. The nurse's writes
/// stay on her connection; the log rows she did not write come here
/// (postWrite).
///
/// One read at a time, in the order handed over. A read the database did
/// not answer ends its round: the reads handed over before it failed are
/// dropped (their timers ask again at their next turn), and the screen
/// keeps what it shows. An outage is logged once, with the count of reads
/// it took, when the database answers again (db::backgroundFaults).
class BackgroundThread
{
public:
    /// What the window's thread does with a read's answer; it runs there.
    using Paint = std::function<void()>;
    /// A read: runs on the background thread, touches no widget and no
    /// state of the window's thread, and answers how to paint what it read.
    using Read = std::function<Paint()>;

    /// Starts the thread (once per run; the program's main and the tests'
    /// main call it).
    static void start();
    /// Ends the read that runs (within its bound), drops the rest, closes
    /// the thread's connection and waits for the thread to end. The
    /// program's main calls it before the application goes.
    static void stop();
    static bool running();
    /// Whether post and postWrite take work now: the thread runs and the
    /// program's connection is one a second session can join.
    static bool takesWork();
    /// How many times the thread started: work handed over before the
    /// last start was dropped by the stop before it.
    static quint64 starts();

    /// Hands `read` to the thread on behalf of `context` (a window) and the
    /// question it answers. Its answer is wanted only while `context` is
    /// there and `stillAsked` (asked on the window's thread; none: always)
    /// answers true: else nothing is painted, nor its failure told. A read
    /// whose window closes before its turn is dropped before it runs. A read
    /// still waiting for the same `what` and `context` asked an older
    /// question: `read` takes its place in the queue and the older one is
    /// dropped, neither painted nor failed. Answers false, and does nothing,
    /// when the thread cannot take it: not started, or the program's
    /// connection is one no second session can join (a private in-memory
    /// database, a test's wire); the caller then runs the read itself.
    ///
    /// A read that failed (the database did not answer, or refused a
    /// statement of the program's) hands its error to `failed` on the
    /// window's thread, while its answer is wanted.
    static bool post(QObject *context, const QString &what, Read read,
                     std::function<void(std::exception_ptr)> failed = {}, std::function<bool()> stillAsked = {});

    /// As post, for a row that records what is already told (the error
    /// log's, the printouts' log): `write` runs on the thread's own session
    /// within background work's bound, never on the nurse's connection; on
    /// the stand-in's file, which the thread otherwise only reads, it takes
    /// the file for writing for that row alone, behind any other program's
    /// lock. The caller keeps the row until `write`'s answer is painted.
    static bool postWrite(QObject *context, const QString &what, Read write,
                          std::function<void(std::exception_ptr)> failed = {});

    /// The program's log-on to the server just opened `connection` with
    /// `settings` (their password included): the thread's own session logs
    /// on with the same password, held in memory only, never written or
    /// logged. Nothing is kept for the stand-in's file.
    static void rememberLogOn(const Connection &connection, const ConnectionSettings &settings);

    /// Adds a watcher, called on the window's thread with `true` after every
    /// read the database answered, `false` after one it did not (the log
    /// rows' queue writes its rows when the database answers again; the
    /// windows hear it through ui::DatabaseAnswers).
    static void addAnswerWatcher(std::function<void(bool answered)> watcher);
    /// A read of the thread's kind run at once on the window's thread (no
    /// thread to take it) ended: its watchers hear it as of the thread's.
    static void readEnded(bool answered);

    /// Waits at most `ms` until no read runs or waits; answers whether
    /// none does. For the tests and the benchmarks.
    static bool waitIdle(int ms);
    /// Reads the thread ran since it started, for the tests.
    static quint64 readsRun();

private:
    static bool enqueue(QObject *context, const QString &what, Read read,
                        std::function<void(std::exception_ptr)> failed, std::function<bool()> stillAsked, bool writes);
};

} // namespace db
