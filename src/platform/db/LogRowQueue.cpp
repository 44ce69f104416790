#include "platform/db/LogRowQueue.h"

#include "platform/db/BackgroundThread.h"
#include "platform/db/BackgroundWork.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QTimer>

#include <deque>
#include <optional>

namespace db {

namespace {

struct WaitingWrite
{
    QString what;
    std::function<void()> write;
    /// What the program log keeps of the row when it is never written.
    QString kept;
};

/// The row as the program log names it: what it is, and what it held.
QString described(const WaitingWrite &row)
{
    return row.kept.isEmpty() ? row.what : row.what + QStringLiteral(" (") + row.kept + u')';
}

/// How soon after the turn that queued it a row is tried first.
constexpr int kFirstTryMs = 100;
/// How often the database is asked again for a row that waits, when no
/// background read said it answers meanwhile.
constexpr int kRetryMs = 15000;

struct WriteQueue
{
    std::deque<WaitingWrite> rows;
    QTimer *retry = nullptr;
    bool trying = false;
    /// The first row is with the background thread, being written.
    bool handedOver = false;
    /// The thread's start it was handed to: a stop since dropped it.
    quint64 handedToStart = 0;
    /// The last row handed over was not answered by the database.
    bool lastUnanswered = false;
    /// The queue hears when a background read is answered.
    bool listening = false;
};

WriteQueue &writeQueue()
{
    static WriteQueue queue;
    return queue;
}

/// Whether `error` is the database not answering (as against a statement
/// it refused, which trying again would not mend).
bool unanswered(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DbError &dbError) {
        return dbError.fault() != DbError::Fault::None;
    } catch (...) {
        return false;
    }
}

/// Writes one row on the program's connection within background work's
/// bound: false when the database did not answer (logged as background work
/// that gave way); a statement it refused goes to the caller.
bool writtenWithinBound(const QString &what, const std::function<void()> &write)
{
    std::optional<BackgroundWork> work;
    if (hasShared())
        work.emplace(shared());
    try {
        write();
    } catch (const DbError &error) {
        if (error.fault() == DbError::Fault::None)
            throw;
        backgroundFaults::gaveWay(what, error);
        return false;
    }
    return true;
}

void writeNext();
bool stillHandedOver();

QTimer *retryTimer()
{
    WriteQueue &queue = writeQueue();
    if (!queue.retry) {
        queue.retry = new QTimer(QCoreApplication::instance());
        queue.retry->setSingleShot(true);
        QObject::connect(queue.retry, &QTimer::timeout, queue.retry, [] { writeNext(); });
    }
    return queue.retry;
}

void tryLater(int ms)
{
    QTimer *retry = retryTimer();
    if (!retry->isActive() || retry->remainingTime() > ms)
        retry->start(ms);
}

/// A row waiting for the database is tried once a background read says it
/// answers.
void listenForAnswers()
{
    WriteQueue &queue = writeQueue();
    if (queue.listening)
        return;
    queue.listening = true;
    BackgroundThread::addAnswerWatcher([](bool answered) {
        if (answered && !writeQueue().rows.empty() && !stillHandedOver())
            tryLater(0);
    });
}

/// The row with the thread was written: the next follows.
void rowWritten()
{
    WriteQueue &queue = writeQueue();
    queue.handedOver = false;
    queue.lastUnanswered = false;
    if (!queue.rows.empty())
        queue.rows.pop_front();
    writeNext();
}

/// The row with the thread was not written: one the database did not
/// answer stays first and waits for it; one it refused goes, said in the
/// program log, as trying again would be refused the same way.
void rowNotWritten(const std::exception_ptr &error)
{
    WriteQueue &queue = writeQueue();
    queue.handedOver = false;
    if (queue.rows.empty())
        return;
    queue.lastUnanswered = unanswered(error);
    if (queue.lastUnanswered) {
        tryLater(kRetryMs);
        return;
    }
    QString words;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &refused) {
        words = QString::fromUtf8(refused.what());
    } catch (...) {
    }
    qCWarning(lcBackground).noquote() << described(queue.rows.front()) << "not written:" << words;
    queue.rows.pop_front();
    writeNext();
}

/// Hands the first waiting row to the background thread, which writes it
/// on its own session, off the nurse's thread and connection. Without the
/// thread (a private database, a run that started none) the rows are
/// written here, each within background work's bound, as before.
bool handOver()
{
    WriteQueue &queue = writeQueue();
    const WaitingWrite &first = queue.rows.front();
    queue.handedToStart = BackgroundThread::starts();
    queue.handedOver = BackgroundThread::postWrite(
        retryTimer(), first.what,
        [write = first.write]() -> BackgroundThread::Paint {
            write();
            return [] { rowWritten(); };
        },
        [](std::exception_ptr error) { rowNotWritten(error); });
    return queue.handedOver;
}

/// Whether the first row is with the thread still: a stop of the thread
/// drops what it was handed, and the row is then handed over again.
bool stillHandedOver()
{
    WriteQueue &queue = writeQueue();
    if (queue.handedOver && (!BackgroundThread::running() || queue.handedToStart != BackgroundThread::starts()))
        queue.handedOver = false;
    return queue.handedOver;
}

void writeNext()
{
    WriteQueue &queue = writeQueue();
    if (queue.rows.empty() || stillHandedOver() || queue.trying)
        return;
    if (!handOver())
        writeWaitingNow();
}

/// Writes the waiting rows in order, each within background work's bound;
/// the first the database does not answer stops the round.
void writeRows()
{
    WriteQueue &queue = writeQueue();
    queue.trying = true;
    while (!queue.rows.empty()) {
        const WaitingWrite row = queue.rows.front();
        bool written = false;
        try {
            written = writtenWithinBound(row.what, row.write);
        } catch (const std::exception &error) {
            // The database refused the row's statement: trying again would
            // be refused the same way.
            qCWarning(lcBackground).noquote() << described(row) << "not written:" << QString::fromUtf8(error.what());
            written = true;
        }
        if (!written)
            break;
        queue.rows.pop_front();
    }
    queue.trying = false;
}

} // namespace

void writeWhenDatabaseAnswers(const QString &what, std::function<void()> write, const QString &kept,
                              bool afterDatabaseFault)
{
    listenForAnswers();
    WriteQueue &queue = writeQueue();
    if (BackgroundThread::takesWork()) {
        // Off her thread, in order behind the rows already waiting.
        queue.rows.push_back(WaitingWrite{what, std::move(write), kept});
        if (queue.rows.size() == 1 && !stillHandedOver() && !queue.trying && handOver())
            return;
        tryLater(kFirstTryMs);
        return;
    }
    // No thread to hand it to: written here at once, within background
    // work's bound, unless the database just did not answer (tried now, it
    // would hold her window once more behind the same lock). A statement
    // the database refuses goes to the caller, as before.
    if (!afterDatabaseFault && writtenWithinBound(what, write))
        return;
    queue.rows.push_back(WaitingWrite{what, std::move(write), kept});
    tryLater(kFirstTryMs);
}

int writesWaiting()
{
    return int(writeQueue().rows.size());
}

void writeWaitingNow()
{
    WriteQueue &queue = writeQueue();
    if (queue.trying)
        return;
    writeRows();
    if (!queue.rows.empty())
        tryLater(kRetryMs);
}

void writeWaitingAtEnd()
{
    WriteQueue &queue = writeQueue();
    if (queue.retry)
        queue.retry->stop();
    // A row with the thread is waited for within background work's bound,
    // and its answer taken before the rest are tried here, so that a row is
    // written once; a thread still busy past it ends at the stop.
    bool unansweredAtEnd = false;
    if (stillHandedOver()) {
        queue.trying = true; // none is handed over again meanwhile
        // The thread's call gives up at background work's bound: waited for a
        // moment past it, so that its answer is surely in (a wait of the bound
        // alone could end a hair before it, and the row be tried again here).
        constexpr int kAnswerMarginMs = 500;
        BackgroundThread::waitIdle(int(kBackgroundBoundMs) + kAnswerMarginMs);
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        queue.trying = false;
        // Its bound was the end's one try: what it did not write (the
        // database did not answer, or its answer is not in yet) is not tried
        // again here, so the end never waits twice.
        unansweredAtEnd = true;
        queue.handedOver = false;
    }
    // One more try on the program's connection, as the run ends: what the
    // database takes within background work's bound is written; a database
    // that still does not answer is not waited for.
    if (!queue.rows.empty() && !queue.trying && !unansweredAtEnd)
        writeRows();
    logWritesNeverDone();
}

void logWritesNeverDone()
{
    WriteQueue &queue = writeQueue();
    for (const WaitingWrite &row : queue.rows)
        qCWarning(lcBackground).noquote() << described(row)
                                          << "was never written: the database did not answer before the end of the run";
    queue.rows.clear();
    queue.handedOver = false;
}

} // namespace db
