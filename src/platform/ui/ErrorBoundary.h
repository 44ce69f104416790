#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace ui {

/// The program's one error boundary. An exception that escapes an event
/// handler, a slot or a timer (a db::DbError above all) must not end the
/// program: it is handed to the reporter the program installs (the common
/// error handler, which shows it and writes the error log), and the event
/// loop goes on.
///
/// Handlers reach it in two ways:
/// - slots connected with ui::connect() (or wrapped in ui::guard()) are
///   guarded where they are called, so Qt's own frames never see a throw;
/// - everything else that Qt delivers as an event (key and mouse handlers,
///   timers, close events) passes ui::Application::notify, which catches.
/// main() keeps a last-resort catch around the event loop.

/// Reports one escaped exception; `where` names the handler ("frmLogin.cmdOK_Click").
using ErrorReporter = std::function<void(const QString &where, std::exception_ptr error)>;

/// Installs the program's reporter (nullptr restores the default, which
/// writes the error to the log).
void setErrorReporter(ErrorReporter reporter);

/// Hands an escaped exception to the reporter. Never throws: a reporter
/// that throws is itself logged.
void reportException(const QString &where, std::exception_ptr error) noexcept;

/// Runs `handler`; an exception it throws is reported, not propagated.
template <class Handler>
void guard(const QString &where, Handler &&handler) noexcept
{
    try {
        std::forward<Handler>(handler)();
    } catch (...) {
        reportException(where, std::current_exception());
    }
}

namespace detail {
/// A functor taking exactly the handler's own arguments, so that Qt drops a
/// signal's extra arguments as it does for a plain slot.
template <class Receiver, class Result, class Class, class... Args>
auto guardedSlot(const QString &where, Receiver *receiver, Result (Class::*slot)(Args...))
{
    return [where, receiver, slot](Args... args) { guard(where, [&] { (receiver->*slot)(args...); }); };
}
template <class Receiver, class Result, class Class, class... Args>
auto guardedSlot(const QString &where, Receiver *receiver, Result (Class::*slot)(Args...) const)
{
    return [where, receiver, slot](Args... args) { guard(where, [&] { (receiver->*slot)(args...); }); };
}
} // namespace detail

/// connect() for event handlers: the handler runs inside the error boundary.
///
///     ui::connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection connect(Sender *sender, Signal signal, Receiver *receiver, Slot slot)
{
    const QString where = QString::fromLatin1(Receiver::staticMetaObject.className());
    return QObject::connect(sender, signal, receiver, detail::guardedSlot(where, receiver, slot));
}

/// connect() of a lambda handler, inside the error boundary; `context` ends
/// the connection when it is destroyed.
///
///     ui::connect(timer, &QTimer::timeout, this, [this] { tmrPoll_Timer(); }, "frmPatientList.tmrPoll");
template <class Sender, class Signal, class Handler>
QMetaObject::Connection connect(Sender *sender, Signal signal, QObject *context, Handler handler, const char *where)
{
    return QObject::connect(sender, signal, context,
                            [handler, name = QString::fromLatin1(where)]() mutable { guard(name, handler); });
}

/// The program's QApplication: an exception that escapes an event handler
/// is reported through the boundary instead of ending the program.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace ui
