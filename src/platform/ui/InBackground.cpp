#include "platform/ui/InBackground.h"

#include "platform/db/BackgroundThread.h"
#include "platform/db/BackgroundWork.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/SaveOutcome.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTimer>

#include <deque>
#include <optional>

namespace ui {

namespace {

using db::lcBackground;

/// Faults a handler inside background work reported quietly: the work then
/// gave way although nothing reached inBackground itself. Per thread: the
/// background thread's reads count their own.
thread_local int quietedFaults = 0;

/// The database did not answer (as against a statement of the program's
/// that it refused, which IT must hear of wherever it runs).
const db::DbError *databaseFault(const std::exception &error)
{
    return isDatabaseFault(error) ? static_cast<const db::DbError *>(&error) : nullptr;
}

void logGaveWay(const QString &what, const db::DbError &error)
{
    db::backgroundFaults::gaveWay(what, error);
}

// ------------------------------------------------------ rows written later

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
};

WriteQueue &writeQueue()
{
    static WriteQueue queue;
    return queue;
}

void writeNext();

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
    queue.lastUnanswered = isDatabaseFault(error);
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
    queue.handedToStart = db::BackgroundThread::starts();
    queue.handedOver = db::BackgroundThread::postWrite(
        retryTimer(), first.what,
        [write = first.write]() -> db::BackgroundThread::Paint {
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
    if (queue.handedOver && (!db::BackgroundThread::running() || queue.handedToStart != db::BackgroundThread::starts()))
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

void tellReadEnded(bool answered)
{
    Q_EMIT DatabaseAnswers::instance().readEnded(answered);
}

} // namespace

bool inBackground(const QString &what, const std::function<void()> &body)
{
    std::optional<db::BackgroundWork> work;
    if (db::hasShared())
        work.emplace(db::shared());
    const int quietedBefore = quietedFaults;
    try {
        body();
    } catch (const db::DbError &error) {
        if (!databaseFault(error))
            throw;
        logGaveWay(what, error);
        return false;
    }
    return quietedFaults == quietedBefore;
}

std::exception_ptr failureOf(const std::function<void()> &part)
{
    try {
        part();
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

bool isDatabaseFault(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &caught) {
        return isDatabaseFault(caught);
    } catch (...) {
        return false;
    }
}

bool quietInBackground(const std::exception &error, const QString &what)
{
    if (!db::inBackgroundWork())
        return false;
    const db::DbError *fault = databaseFault(error);
    if (!fault)
        return false;
    logGaveWay(what, *fault);
    ++quietedFaults;
    return true;
}

DatabaseAnswers &DatabaseAnswers::instance()
{
    static DatabaseAnswers *answers = [] {
        auto *made = new DatabaseAnswers;
        if (QCoreApplication *app = QCoreApplication::instance())
            made->setParent(app);
        db::BackgroundThread::setAnswerWatcher([](bool answered) { tellReadEnded(answered); });
        // A row waiting for the database is tried once it answers.
        QObject::connect(made, &DatabaseAnswers::readEnded, made, [](bool answered) {
            if (answered && !writeQueue().rows.empty() && !stillHandedOver())
                tryLater(0);
        });
        return made;
    }();
    return *answers;
}

namespace detail {

void readInBackground(QObject *window, const QString &what, const Question &question,
                      std::function<std::function<void()>()> read, std::function<void(const BackgroundFailure &)> failed)
{
    DatabaseAnswers::instance();
    // The question as the window asks it now; its answer is painted, or its
    // failure told, only while the window still asks it. The window is
    // there whenever this runs: the thread drops what a window gone asked.
    const QVariant asked = question ? question() : QVariant();
    const auto stillAsked = [question, asked, what] {
        if (!question || question() == asked)
            return true;
        qCDebug(lcBackground).noquote() << what << "answered a question the window no longer asks: dropped";
        return false;
    };
    const auto tellFailure = [what, failed, stillAsked](std::exception_ptr error) {
        if (!stillAsked())
            return;
        const bool fault = isDatabaseFault(error);
        if (failed)
            failed(BackgroundFailure{error, fault});
        else if (!fault)
            reportException(what, error);
    };
    const bool posted = db::BackgroundThread::post(
        window, what,
        [read, what, stillAsked]() -> db::BackgroundThread::Paint {
            const int quietedBefore = quietedFaults;
            std::function<void()> paint = read();
            // A handler inside the read caught the database not answering
            // and answered a default: that is not what the database holds.
            if (quietedFaults != quietedBefore)
                throw db::DbError(QStringLiteral("The database did not answer a part of %1.").arg(what), what, 0,
                                  db::DbError::Fault::Busy);
            return [paint, what, stillAsked] {
                if (paint && stillAsked())
                    guard(what, paint);
            };
        },
        tellFailure);
    if (posted)
        return;

    // No thread to hand it to: read here, bounded and unseen as before.
    std::function<void()> paint;
    const int quietedBefore = quietedFaults;
    bool readAnswered = false;
    {
        std::optional<db::BackgroundWork> work;
        if (db::hasShared())
            work.emplace(db::shared());
        const quint64 readsBefore = db::hasShared() ? db::backgroundFaults::readsAnswered(db::shared()) : 0;
        try {
            paint = read();
        } catch (const std::exception &error) {
            if (const db::DbError *fault = databaseFault(error)) {
                logGaveWay(what, *fault);
                tellReadEnded(false);
            }
            work.reset();
            tellFailure(std::current_exception());
            return;
        }
        readAnswered = db::hasShared() && db::backgroundFaults::readsAnswered(db::shared()) != readsBefore;
    }
    if (quietedFaults != quietedBefore) {
        tellReadEnded(false);
        return;
    }
    if (readAnswered)
        db::backgroundFaults::answered();
    // Painted before the others hear the database answers: a window that
    // reads again on hearing it sees its own answer already painted.
    if (paint)
        guard(what, paint);
    tellReadEnded(true);
}

} // namespace detail

void writeWhenDatabaseAnswers(const QString &what, std::function<void()> write, const QString &kept,
                              bool afterDatabaseFault)
{
    DatabaseAnswers::instance();
    WriteQueue &queue = writeQueue();
    if (db::BackgroundThread::takesWork()) {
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
    if (!afterDatabaseFault && inBackground(what, write))
        return;
    queue.rows.push_back(WaitingWrite{what, std::move(write), kept});
    tryLater(kFirstTryMs);
}

int writesWaiting()
{
    return int(writeQueue().rows.size());
}

namespace {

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
            written = inBackground(row.what, row.write);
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
    bool unanswered = false;
    if (stillHandedOver()) {
        queue.trying = true; // none is handed over again meanwhile
        // The thread's call gives up at background work's bound: waited for a
        // moment past it, so that its answer is surely in (a wait of the bound
        // alone could end a hair before it, and the row be tried again here).
        constexpr int kAnswerMarginMs = 500;
        db::BackgroundThread::waitIdle(int(db::kBackgroundBoundMs) + kAnswerMarginMs);
        QCoreApplication::sendPostedEvents(QCoreApplication::instance(), QEvent::MetaCall);
        queue.trying = false;
        // Its bound was the end's one try: what it did not write (the
        // database did not answer, or its answer is not in yet) is not tried
        // again here, so the end never waits twice.
        unanswered = true;
        queue.handedOver = false;
    }
    // One more try on the program's connection, as the run ends: what the
    // database takes within background work's bound is written; a database
    // that still does not answer is not waited for.
    if (!queue.rows.empty() && !queue.trying && !unanswered)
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

} // namespace ui
