#include "platform/db/BackgroundThread.h"

#include "platform/db/BackgroundWork.h"
#include "platform/db/CallPolicy.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/OdbcConnectionString.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

namespace db {

namespace {

/// The program's connection as the window's thread last saw it: what the
/// background thread's own session joins.
struct Source
{
    ConnectionSettings settings;
    int commandTimeout = 30;
    quint64 session = 0;
};

struct Job
{
    QString what;
    /// Made and read on the window's thread only; the background thread
    /// just carries it.
    std::shared_ptr<QPointer<QObject>> context;
    const QObject *contextKey = nullptr; ///< for telling the same read twice, never dereferenced here
    BackgroundThread::Read read;
    std::function<void(std::exception_ptr)> failed;
    /// Whether the window still asks the question the read answers; window's
    /// thread only.
    std::function<bool()> stillAsked;
    /// A log row to write: the stand-in's file is taken for writing for it alone.
    bool writes = false;
};

/// On the window's thread: whether a read's answer (or its failure) is still
/// wanted: its window is there and still asks its question. The one check
/// before anything of a read reaches its window.
bool stillWanted(const std::shared_ptr<QPointer<QObject>> &context, const std::function<bool()> &stillAsked)
{
    return *context && (!stillAsked || stillAsked());
}

struct State
{
    std::mutex mutex;
    std::condition_variable changed;
    std::condition_variable idle;
    std::deque<Job> jobs;
    bool stopping = false;
    bool busy = false; ///< a read runs
    quint64 readsRun = 0;
    quint64 starts = 0;
    std::optional<Source> source;
    /// The session of the program's last log-on to the server, and its
    /// password, held in memory only for the thread's own session.
    std::optional<std::pair<quint64, QString>> logOn;
    std::unique_ptr<std::thread> thread;
    std::vector<std::function<void(bool)>> answerWatchers; ///< window's thread only
    /// The windows whose closing drops their reads still waiting.
    std::unordered_set<const QObject *> watched;
};

State &state()
{
    static State instance;
    return instance;
}

/// The calls handed to the window's thread, in order. They pass under a lock
/// of the standard library's, so that the hand-over of what a read answered
/// is one the program itself synchronises (and a race checker sees), not
/// only Qt's posted-event queue.
struct HandedOver
{
    std::mutex lock;
    std::deque<std::function<void()>> calls;
};

HandedOver &handedOver()
{
    static HandedOver instance;
    return instance;
}

/// On the window's thread: runs the calls handed over, one at a time, each
/// taken out under the lock and run outside it.
void runHandedOver()
{
    HandedOver &queue = handedOver();
    for (;;) {
        std::function<void()> call;
        {
            const std::lock_guard<std::mutex> guard(queue.lock);
            if (queue.calls.empty())
                return;
            call = std::move(queue.calls.front());
            queue.calls.pop_front();
        }
        if (call)
            call();
    }
}

/// Runs `paint` on the window's thread, at its next turn.
void onWindowsThread(std::function<void()> paint)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    {
        HandedOver &queue = handedOver();
        const std::lock_guard<std::mutex> guard(queue.lock);
        queue.calls.push_back(std::move(paint));
    }
    QMetaObject::invokeMethod(app, &runHandedOver, Qt::QueuedConnection);
}

void tellAnswered(bool answered)
{
    onWindowsThread([answered] { BackgroundThread::readEnded(answered); });
}

/// The background thread's side: its own connection, opened (again) for
/// the program's current log-on, and the reads.
class Worker
{
public:
    void run()
    {
        setThreadConnection(nullptr);
        State &s = state();
        for (;;) {
            Job job;
            std::optional<Source> source;
            {
                std::unique_lock<std::mutex> lock(s.mutex);
                s.changed.wait(lock, [&] { return s.stopping || !s.jobs.empty(); });
                if (s.stopping)
                    break;
                job = std::move(s.jobs.front());
                s.jobs.pop_front();
                s.busy = true;
                source = s.source;
            }
            runOne(job, source);
            {
                std::lock_guard<std::mutex> lock(s.mutex);
                s.busy = false;
                ++s.readsRun;
                if (s.jobs.empty())
                    s.idle.notify_all();
            }
        }
        m_connection.reset();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.jobs.clear();
        s.busy = false;
        s.idle.notify_all();
    }

private:
    void runOne(Job &job, const std::optional<Source> &source)
    {
        BackgroundThread::Paint paint;
        // Whether the database itself answered a read of this job.
        bool readAnswered = false;
        try {
            Connection &connection = joined(source);
            const quint64 readsBefore = backgroundFaults::readsAnswered(connection);
            const auto noteReads = qScopeGuard([&] { readAnswered = backgroundFaults::readsAnswered(connection) != readsBefore; });
            const BackgroundWork work(connection);
            setThreadConnection(&connection);
            const auto restore = qScopeGuard([] { setThreadConnection(nullptr); });
            if (job.writes && !source->settings.isOdbc()) {
                // The stand-in's file is opened to read only; a log row
                // takes it for writing for itself alone, within the same
                // bound and behind any other program's lock as a read.
                connection.runNative(QStringLiteral("PRAGMA query_only = 0"));
                const auto readOnlyAgain = qScopeGuard([this, &connection] {
                    try {
                        connection.runNative(QStringLiteral("PRAGMA query_only = 1"));
                    } catch (const std::exception &) {
                        // Never left writable: it opens again, to read only.
                        m_leftWritable = true;
                    }
                });
                paint = job.read();
            } else {
                paint = job.read();
            }
        } catch (const DbError &error) {
            if (error.fault() != DbError::Fault::None) {
                // Every read of the round hears of it (a list says its
                // rows are older), each in its own name; none of the
                // others runs.
                for (const Job &dropped : gaveWay(job.what, error))
                    handOverFailure(dropped, std::make_exception_ptr(DbError(
                                                 QStringLiteral("%1: the database did not answer (%2)")
                                                     .arg(dropped.what, error.description()),
                                                 dropped.what, error.number(), error.fault())));
                handOverFailure(job, std::current_exception());
                return;
            }
            // Refused, not unanswered: the database is there.
            handOverFailure(job, std::current_exception());
            tellAnswered(true);
            return;
        } catch (const std::exception &) {
            handOverFailure(job, std::current_exception());
            tellAnswered(true);
            return;
        }
        // A read that answered without the database (no table read) ends
        // no outage: another program's lock may hold still.
        if (readAnswered)
            backgroundFaults::answered();
        // Painted before the windows hear the database answers: one that
        // reads again on hearing it sees its own answer already painted.
        onWindowsThread([context = job.context, stillAsked = job.stillAsked, paint = std::move(paint)] {
            if (paint && stillWanted(context, stillAsked))
                paint();
        });
        tellAnswered(true);
    }

    static void handOverFailure(const Job &job, std::exception_ptr error)
    {
        onWindowsThread([context = job.context, stillAsked = job.stillAsked, failed = job.failed, error] {
            if (failed && stillWanted(context, stillAsked))
                failed(error);
        });
    }

    /// The thread's own session of the program's log-on, opened when the
    /// log-on changed (or it was never opened): the stand-in's file is
    /// only read from it.
    Connection &joined(const std::optional<Source> &source)
    {
        if (!source)
            throw DbError(policy::notOpenWords(), QStringLiteral("background"));
        if (m_connection && m_session == source->session && m_connection->isOpen() && !m_leftWritable)
            return *m_connection;
        m_leftWritable = false;
        m_connection.reset();
        auto connection = std::make_unique<Connection>();
        connection->setConnectionTimeout(qMax(1, int(kBackgroundBoundMs / 1000)));
        connection->setCommandTimeout(source->commandTimeout);
        {
            const BackgroundWork work(*connection);
            connection->open(source->settings);
            if (!source->settings.isOdbc())
                connection->runNative(QStringLiteral("PRAGMA query_only = 1"));
        }
        m_connection = std::move(connection);
        m_session = source->session;
        return *m_connection;
    }

    /// The round this read belonged to ends: the reads handed over before
    /// it failed are dropped, and the outage is logged once however often
    /// and however it repeats.
    static std::deque<Job> gaveWay(const QString &what, const DbError &error)
    {
        State &s = state();
        std::deque<Job> dropped;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            dropped.swap(s.jobs);
        }
        backgroundFaults::gaveWay(what, error);
        tellAnswered(false);
        return dropped;
    }

    std::unique_ptr<Connection> m_connection;
    quint64 m_session = 0;
    /// The stand-in's file was not given back to reading only after a row.
    bool m_leftWritable = false;
};

} // namespace

void BackgroundThread::start()
{
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.thread)
        return;
    s.stopping = false;
    ++s.starts;
    // A plain thread, joined at the stop: the end of its reads is seen by
    // whoever stops it, its connection closed on it first.
    s.thread = std::make_unique<std::thread>([] {
        Worker worker;
        worker.run();
    });
}

void BackgroundThread::stop()
{
    State &s = state();
    std::unique_ptr<std::thread> thread;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        thread = std::move(s.thread);
        s.stopping = true;
        s.jobs.clear();
        s.changed.notify_all();
    }
    if (!thread)
        return;
    thread->join();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.source.reset();
    s.logOn.reset();
    s.stopping = false;
}

void BackgroundThread::rememberLogOn(const Connection &connection, const ConnectionSettings &settings)
{
    if (!settings.isOdbc())
        return;
    const QString password = !settings.password.isEmpty()
                                 ? settings.password
                                 : odbcAttribute(settings.odbcConnectionString, {QStringLiteral("PWD"), QStringLiteral("Password")});
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.logOn = std::make_pair(connection.session(), password);
}

bool BackgroundThread::running()
{
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.thread != nullptr;
}

bool BackgroundThread::post(QObject *context, const QString &what, Read read, std::function<void(std::exception_ptr)> failed,
                            std::function<bool()> stillAsked)
{
    return enqueue(context, what, std::move(read), std::move(failed), std::move(stillAsked), false);
}

bool BackgroundThread::postWrite(QObject *context, const QString &what, Read write,
                                 std::function<void(std::exception_ptr)> failed)
{
    return enqueue(context, what, std::move(write), std::move(failed), {}, true);
}

quint64 BackgroundThread::starts()
{
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.starts;
}

bool BackgroundThread::takesWork()
{
    return running() && hasShared() && !threadConnection() && BackgroundWork::secondSession(shared()).has_value();
}

namespace {

/// On the window's thread: when `context` goes, its reads still waiting go
/// with it, before they run (a window closed asks nothing more). Its log
/// rows are written all the same.
void dropReadsWhenGone(QObject *context)
{
    State &s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.watched.insert(context).second)
            return;
    }
    QObject::connect(context, &QObject::destroyed, [context] {
        State &gone = state();
        std::deque<Job> dropped;
        {
            std::lock_guard<std::mutex> lock(gone.mutex);
            gone.watched.erase(context);
            for (auto at = gone.jobs.begin(); at != gone.jobs.end();) {
                if (!at->writes && at->contextKey == context) {
                    dropped.push_back(std::move(*at));
                    at = gone.jobs.erase(at);
                } else {
                    ++at;
                }
            }
            if (gone.jobs.empty() && !gone.busy)
                gone.idle.notify_all();
        }
        // Let go outside the lock: what a read holds is its own.
        for (const Job &job : dropped)
            qCDebug(lcBackground).noquote() << job.what << "dropped before it ran: its window closed";
    });
}

} // namespace

bool BackgroundThread::enqueue(QObject *context, const QString &what, Read read,
                               std::function<void(std::exception_ptr)> failed, std::function<bool()> stillAsked,
                               bool writes)
{
    if (!running() || !hasShared() || threadConnection())
        return false;
    const Connection &program = shared();
    std::optional<ConnectionSettings> settings = BackgroundWork::secondSession(program);
    if (!settings)
        return false;
    if (context && !writes)
        dropReadsWhenGone(context);
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.source || s.source->session != program.session()) {
        if (settings->isOdbc() && s.logOn && s.logOn->first == program.session())
            settings->password = s.logOn->second;
        s.source = Source{*settings, program.commandTimeout(), program.session()};
    }
    Job job{what,
            std::make_shared<QPointer<QObject>>(context),
            context,
            std::move(read),
            std::move(failed),
            std::move(stillAsked),
            writes};
    // The window asks again: its newer question takes the older one's turn,
    // which is dropped unanswered.
    for (Job &queued : s.jobs) {
        if (!writes && !queued.writes && queued.what == what && queued.contextKey == context) {
            qCDebug(lcBackground).noquote() << what << "asked again before its turn: the newer question takes it";
            queued = std::move(job);
            return true;
        }
    }
    s.jobs.push_back(std::move(job));
    s.changed.notify_all();
    return true;
}

void BackgroundThread::addAnswerWatcher(std::function<void(bool)> watcher)
{
    state().answerWatchers.push_back(std::move(watcher));
}

void BackgroundThread::readEnded(bool answered)
{
    // A copy: a watcher may add another.
    const std::vector<std::function<void(bool)>> watchers = state().answerWatchers;
    for (const auto &watcher : watchers)
        watcher(answered);
}

bool BackgroundThread::waitIdle(int ms)
{
    State &s = state();
    std::unique_lock<std::mutex> lock(s.mutex);
    return s.idle.wait_for(lock, std::chrono::milliseconds(ms), [&] { return s.jobs.empty() && !s.busy; });
}

quint64 BackgroundThread::readsRun()
{
    State &s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.readsRun;
}

} // namespace db
