#include "platform/ui/ErrorBoundary.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBoundary, "station.errors")

namespace ui {

namespace {

ErrorReporter &reporterSlot()
{
    static ErrorReporter reporter;
    return reporter;
}

QString describe(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("an unknown error");
    }
}

} // namespace

void setErrorReporter(ErrorReporter reporter)
{
    reporterSlot() = std::move(reporter);
}

void reportException(const QString &where, std::exception_ptr error) noexcept
{
    try {
        if (reporterSlot()) {
            reporterSlot()(where, error);
            return;
        }
        qCWarning(lcBoundary).noquote() << "Unhandled error in" << where << ":" << describe(error);
    } catch (...) {
        // The reporter itself failed (a box that could not show, a log that
        // could not be written): the program still goes on.
        qCCritical(lcBoundary).noquote() << "The error of" << where << "could not be reported";
    }
}

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const char *name = receiver ? receiver->metaObject()->className() : "the program";
        reportException(QString::fromLatin1(name), std::current_exception());
        return false;
    }
}

} // namespace ui
