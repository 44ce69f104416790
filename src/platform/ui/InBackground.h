#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>

namespace ui {

/// Runs `body`, work the nurse did not ask for, on the window's thread
/// inside db::BackgroundWork on the program's connection: each of its calls
/// gives up within a second or two, and no wait of it is shown. When the
/// database does not answer it (busy, gone, too slow), nothing is said to
/// the nurse: the program log gets one line naming `what`, the screen keeps
/// what it shows, and the answer is false (also when a handler inside
/// `body` caught the fault and reported it through quietInBackground); the
/// work's own timer tries again at its next turn. Any other error goes to
/// the caller, as before. For what must stay on the window's thread (a
/// write); a read goes to readInBackground.
bool inBackground(const QString &what, const std::function<void()> &body);

/// For a handler inside background work that reports what it catches:
/// true (after the log line) when `error` is the database not answering
/// that work, which the nurse is not told of.
bool quietInBackground(const std::exception &error, const QString &what);

/// Runs a part of a read that may fail on its own while the rest of the
/// read stands: its failure, kept for the window to tell as it paints;
/// none when the part ran.
std::exception_ptr failureOf(const std::function<void()> &part);
/// Whether `error` (when there is one) is the database not answering.
bool isDatabaseFault(const std::exception_ptr &error);

/// How a read in the background ended when it brought nothing to paint.
struct BackgroundFailure
{
    std::exception_ptr error;
    bool databaseFault = false; ///< the database did not answer (else: a statement it refused)
};

/// The question a background read answers, as the window asks it now: the
/// admission it shows, the search as typed, the station whose notices it
/// polls. Asked on the window's thread when the read is handed over and
/// again when its answer comes back.
using Question = std::function<QVariant()>;

/// For a read whose answer holds whatever the window shows (a clock, a
/// probe): its window asks the same question all the time.
inline Question sameQuestion()
{
    return [] { return QVariant(true); };
}

namespace detail {
void readInBackground(QObject *window, const QString &what, const Question &question,
                      std::function<std::function<void()>()> read, std::function<void(const BackgroundFailure &)> failed);
} // namespace detail

/// Reads `read` off the window's thread, on the background thread's own
/// connection (db/BackgroundThread.h), and hands its answer to `paint` on
/// the window's thread, unless `window` is gone by then. `read` touches no
/// widget: it takes what it needs by value and answers plain values.
///
/// The answer belongs to `question`: it is painted (or its failure told)
/// only while `question` still answers what it answered when the read was
/// handed over; one the window no longer asks is dropped (the program log
/// says so at debug level). A read handed over again for the same `window`
/// and `what` while the older one still waits takes its place in the
/// queue.
///
/// When the read fails nothing is painted. Without `failed`, a database
/// that does not answer is not told (the program log has it) and a
/// statement the database refused is reported through the error boundary
/// under `what`; with it, `failed` hears of every failure on the window's
/// thread (ui::isDatabaseFault tells which). Without the background thread
/// (a private in-memory database, a test that runs none) the read runs at
/// once inside db::BackgroundWork, and the paint right after it.
template <class Rows>
void readInBackground(QObject *window, const QString &what, const Question &question, std::function<Rows()> read,
                      std::function<void(const Rows &)> paint,
                      std::function<void(const std::exception &)> failed = {})
{
    std::function<void(const BackgroundFailure &)> told;
    if (failed) {
        told = [failed](const BackgroundFailure &failure) {
            try {
                std::rethrow_exception(failure.error);
            } catch (const std::exception &error) {
                failed(error);
            } catch (...) {
            }
        };
    }
    detail::readInBackground(
        window, what, question,
        [read = std::move(read), paint = std::move(paint)]() -> std::function<void()> {
            auto rows = std::make_shared<Rows>(read());
            return [paint, rows] { paint(*rows); };
        },
        std::move(told));
}

/// Tells when the database answers background reads again: the screens that
/// said their rows are older read again (the log rows' queue,
/// db/LogRowQueue.h, hears it from the background thread itself).
class DatabaseAnswers : public QObject
{
    Q_OBJECT
public:
    static DatabaseAnswers &instance();

signals:
    /// A read of the background thread (or one run at once) ended:
    /// `answered` false when the database did not answer it.
    void readEnded(bool answered);
};

} // namespace ui
