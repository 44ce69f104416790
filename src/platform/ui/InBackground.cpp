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

Q_LOGGING_CATEGORY(lcBackground, "station.background")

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

/// The fault that repeats on the window's thread: logged when it begins,
/// and with its count when the database answers again, so that an outage
/// writes two lines, not one per poll per turn.
struct RepeatedFault
{
    QString description;
    int count = 0;
} repeated;

void logGaveWay(const QString &what, const db::DbError &error)
{
    if (repeated.count > 0 && repeated.description == error.description()) {
        ++repeated.count;
        return;
    }
    repeated = {error.description(), 1};
    qCInfo(lcBackground).noquote() << what << "gave way to the database, tried again at its next turn:"
                                   << error.description();
}

void logAnswered()
{
    if (repeated.count == 0)
        return;
    if (repeated.count > 1)
        qCInfo(lcBackground).noquote() << "The same fault made" << repeated.count
                                       << "background calls give way:" << repeated.description;
    qCInfo(lcBackground).noquote() << "The database answers background work again";
    repeated = {};
}

// ------------------------------------------------------ rows written later

struct WaitingWrite
{
    QString what;
    std::function<void()> write;
    std::function<void()> probe;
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
    bool probing = false;
};

WriteQueue &writeQueue()
{
    static WriteQueue queue;
    return queue;
}

void probeAndWrite();

void tryLater(int ms)
{
    WriteQueue &queue = writeQueue();
    if (!queue.retry) {
        queue.retry = new QTimer(QCoreApplication::instance());
        queue.retry->setSingleShot(true);
        QObject::connect(queue.retry, &QTimer::timeout, queue.retry, [] { probeAndWrite(); });
    }
    if (!queue.retry->isActive() || queue.retry->remainingTime() > ms)
        queue.retry->start(ms);
}

/// Asks, off the window's thread, whether the database answers the first
/// waiting row's table; when it does, the rows are written on the
/// program's connection.
void probeAndWrite()
{
    WriteQueue &queue = writeQueue();
    if (queue.rows.empty() || queue.probing)
        return;
    queue.probing = true;
    const WaitingWrite &first = queue.rows.front();
    readInBackground<bool>(
        queue.retry, first.what,
        [probe = first.probe] {
            if (probe)
                probe();
            return true;
        },
        [](const bool &) {
            writeQueue().probing = false;
            writeWaitingNow();
        },
        [](const std::exception &error) {
            writeQueue().probing = false;
            if (!isDatabaseFault(error))
                qCWarning(lcBackground).noquote() << "The database refused the question whether it answers:"
                                                  << QString::fromUtf8(error.what());
            tryLater(kRetryMs);
        });
    // A probe the database refused outright: the rows are tried as they are.
    if (queue.probing && !db::BackgroundThread::running()) {
        queue.probing = false;
        writeWaitingNow();
    }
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
    if (quietedFaults != quietedBefore)
        return false;
    logAnswered();
    return true;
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
            if (answered && !writeQueue().rows.empty() && !writeQueue().probing)
                tryLater(0);
        });
        return made;
    }();
    return *answers;
}

namespace detail {

void readInBackground(QObject *window, const QString &what, std::function<std::function<void()>()> read,
                      std::function<void(const BackgroundFailure &)> failed)
{
    DatabaseAnswers::instance();
    const auto tellFailure = [what, failed](std::exception_ptr error) {
        bool fault = false;
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &caught) {
            fault = isDatabaseFault(caught);
        } catch (...) {
        }
        if (failed)
            failed(BackgroundFailure{error, fault});
        else if (!fault)
            reportException(what, error);
    };
    const bool posted = db::BackgroundThread::post(
        window, what,
        [read, what]() -> db::BackgroundThread::Paint {
            const int quietedBefore = quietedFaults;
            std::function<void()> paint = read();
            // A handler inside the read caught the database not answering
            // and answered a default: that is not what the database holds.
            if (quietedFaults != quietedBefore)
                throw db::DbError(QStringLiteral("The database did not answer a read inside %1.").arg(what), what, 0,
                                  db::DbError::Fault::Busy);
            return [paint, what] {
                if (paint)
                    guard(what, paint);
            };
        },
        tellFailure);
    if (posted)
        return;

    // No thread to hand it to: read here, bounded and unseen as before.
    std::function<void()> paint;
    const int quietedBefore = quietedFaults;
    {
        std::optional<db::BackgroundWork> work;
        if (db::hasShared())
            work.emplace(db::shared());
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
    }
    if (quietedFaults != quietedBefore) {
        tellReadEnded(false);
        return;
    }
    logAnswered();
    tellReadEnded(true);
    if (paint)
        guard(what, paint);
}

} // namespace detail

void writeWhenDatabaseAnswers(const QString &what, std::function<void()> write, std::function<void()> probe,
                              const QString &kept)
{
    DatabaseAnswers::instance();
    writeQueue().rows.push_back(WaitingWrite{what, std::move(write), std::move(probe), kept});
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
    // One more try on the program's connection, as the run ends: what the
    // database takes within background work's bound is written; a database
    // that still does not answer is not waited for.
    if (!queue.rows.empty() && !queue.trying)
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
}

} // namespace ui
