#include "platform/ui/InBackground.h"

#include "platform/db/BackgroundThread.h"
#include "platform/db/BackgroundWork.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/DatabaseFault.h"

#include <QCoreApplication>
#include <QLoggingCategory>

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

/// A read run at once ended: heard as one of the background thread's.
void tellReadEnded(bool answered)
{
    db::BackgroundThread::readEnded(answered);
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
        db::BackgroundThread::addAnswerWatcher([made](bool answered) { Q_EMIT made->readEnded(answered); });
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
    // there whenever this runs: the thread asks both, in one place, before
    // anything of the read reaches the window.
    const QVariant asked = question ? question() : QVariant();
    const auto stillAsked = [question, asked, what] {
        if (!question || question() == asked)
            return true;
        qCDebug(lcBackground).noquote() << what << "answered a question the window no longer asks: dropped";
        return false;
    };
    const auto tellFailure = [what, failed](std::exception_ptr error) {
        const bool fault = isDatabaseFault(error);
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
                throw db::DbError(QStringLiteral("The database did not answer a part of %1.").arg(what), what, 0,
                                  db::DbError::Fault::Busy);
            return [paint, what] {
                if (paint)
                    guard(what, paint);
            };
        },
        tellFailure, stillAsked);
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
            if (stillAsked())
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

} // namespace ui
