#pragma once

#include <QApplication>
#include <QString>

#include <cstddef>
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
///
/// Qt's GUI libraries are built without exception support: an exception
/// that unwinds through their frames (out of a widget's key, mouse, paint
/// or close handler) skips their clean-ups, leaking a little and possibly
/// leaving the widget's state half-done. notify's catch keeps the program
/// alive; a form's own event overrides run their code inside ui::guard(),
/// and its handlers are connected with ui::connect(), so that the error is
/// caught before it reaches Qt.

/// Reports one escaped exception; `where` names the handler ("frmLogin.cmdOK").
using ErrorReporter = std::function<void(const QString &where, std::exception_ptr error)>;

/// Installs the program's reporter (nullptr restores the default, which
/// only logs). Every escaped error is also written to the program log.
void setErrorReporter(ErrorReporter reporter);

/// Hands an escaped exception to the reporter. Never throws: a reporter
/// that throws is itself logged.
void reportException(const QString &where, std::exception_ptr error) noexcept;

/// How many escaped exceptions the boundary has reported since the program
/// started: a form's load tells from it whether its handlers ran through.
std::size_t reportedErrorCount() noexcept;

/// Thrown to end the click under way quietly: what it was about to do is
/// declined (a save the nurse would not send again, or one the click may
/// not send after a database fault it has told). It is not an error,
/// so it derives from no std::exception and no handler's error catch takes
/// it: the boundary logs it in one line and tells the nurse nothing.
struct ClickDeclined
{
    QString what;
};

/// While one lives, `handler` is the object whose handler the nurse's click
/// (or key, or timer) runs; one made inside another click's handler stands
/// for the inner click and gives the outer one back as it ends.
class ClickUnderWay
{
public:
    explicit ClickUnderWay(const QObject *handler) noexcept;
    ~ClickUnderWay();
    ClickUnderWay(const ClickUnderWay &) = delete;
    ClickUnderWay &operator=(const ClickUnderWay &) = delete;

    /// The object whose handler the click under way runs; nullptr outside
    /// a click.
    static const QObject *handler();

private:
    const QObject *m_outer;
};

namespace detail {

void logDeclined(const QString &where, const ClickDeclined &declined) noexcept;

/// At the start of a handler run for a click on `sender`: the click's
/// follower (ClickMarks.h) asks first what it must (a save control's
/// question after a save in doubt); a No ends the click (ClickDeclined).
void askAtSaveControl(const QObject *sender);

/// At the end of a handler that ran through: the follower follows the saves
/// the click kept for a declared window, once per click and after the
/// window's own words.
void endOfHandler();

/// Runs `handler` inside the boundary: what escapes it is reported as the
/// error of `where()`. A save the database undid as a deadlock's victim is
/// not run again here: the save's own runner (db::runSave) has run it once
/// more already, and what reaches the boundary is its last word.
/// Answers false when an error escaped the handler (a declined click ran
/// through: it told nothing).
template <class Handler, class Where>
bool runGuarded(Handler &handler, const Where &where) noexcept
{
    try {
        handler();
    } catch (const ClickDeclined &declined) {
        // The nurse said No: nothing to report.
        logDeclined(where(), declined);
    } catch (...) {
        // The boundary itself: whatever the handler let through is reported here.
        reportException(where(), std::current_exception());
        return false;
    }
    return true;
}

/// Runs a click's handler inside the boundary: the question before a save
/// control's click first, the handler, then what follows the click's kept
/// saves, unless an error escaped (the boundary has told it).
template <class Handler, class Where>
void runClick(const QObject *sender, Handler &handler, const Where &where) noexcept
{
    auto click = [&] {
        askAtSaveControl(sender);
        handler();
    };
    if (runGuarded(click, where)) {
        auto after = [] { endOfHandler(); };
        runGuarded(after, where);
    }
}

} // namespace detail

/// Runs `handler`; an exception it throws is reported, not propagated.
template <class Handler>
void guard(const QString &where, Handler &&handler) noexcept
{
    detail::runGuarded(handler, [&where] { return where; });
}

namespace detail {

/// "<receiver class>.<sender's object name>", the handler as the error
/// log names it ("frmLogin.cmdOK"); asked only when an error is reported,
/// so a name set after the connection counts.
QString handlerName(const char *receiverClass, const QObject *sender);

template <class Receiver>
const QObject *handlerObject(const Receiver *receiver)
{
    if constexpr (std::is_base_of_v<QObject, Receiver>)
        return receiver;
    else
        return nullptr;
}

/// A functor taking exactly the handler's own arguments, so that Qt drops a
/// signal's extra arguments as it does for a plain slot.
template <class Receiver, class Method, class... Args>
auto guardedMember(const QObject *sender, Receiver *receiver, Method slot)
{
    return [sender, receiver, slot](Args... args) {
        ClickUnderWay click(handlerObject(receiver));
        auto handler = [&] { (receiver->*slot)(args...); };
        runClick(sender, handler, [sender] { return handlerName(Receiver::staticMetaObject.className(), sender); });
    };
}
template <class Receiver, class Result, class Class, class... Args>
auto guardedSlot(const QObject *sender, Receiver *receiver, Result (Class::*slot)(Args...))
{
    return guardedMember<Receiver, decltype(slot), Args...>(sender, receiver, slot);
}
template <class Receiver, class Result, class Class, class... Args>
auto guardedSlot(const QObject *sender, Receiver *receiver, Result (Class::*slot)(Args...) const)
{
    return guardedMember<Receiver, decltype(slot), Args...>(sender, receiver, slot);
}

/// The same for a lambda or function handler: its call operator's own
/// arguments (a generic lambda has none to take, so it is refused).
template <class Call>
struct GuardedCall;
template <class Class, class Result, class... Args>
struct GuardedCall<Result (Class::*)(Args...) const>
{
    template <class Handler>
    static auto wrap(const QObject *sender, const QObject *context, QString where, Handler handler)
    {
        return [sender, context, where, handler](Args... args) {
            ClickUnderWay click(context);
            auto run = [&] { handler(args...); };
            runClick(sender, run, [&where] { return where; });
        };
    }
};
template <class Class, class Result, class... Args>
struct GuardedCall<Result (Class::*)(Args...)>
{
    template <class Handler>
    static auto wrap(const QObject *sender, const QObject *context, QString where, Handler handler)
    {
        return [sender, context, where, handler](Args... args) mutable {
            ClickUnderWay click(context);
            auto run = [&] { handler(args...); };
            runClick(sender, run, [&where] { return where; });
        };
    }
};

template <class Handler>
auto guardedCall(const QObject *sender, const QObject *context, QString where, Handler handler)
{
    return GuardedCall<decltype(&Handler::operator())>::wrap(sender, context, std::move(where), std::move(handler));
}

} // namespace detail

/// connect() for event handlers: the handler runs inside the error boundary
/// and an error it raises is reported as the error of "<form>.<control>".
///
///     ui::connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
template <class Sender, class Signal, class Receiver, class Slot>
QMetaObject::Connection connect(Sender *sender, Signal signal, Receiver *receiver, Slot slot)
    requires std::is_member_function_pointer_v<Slot>
{
    return QObject::connect(sender, signal, receiver, detail::guardedSlot(sender, receiver, slot));
}

/// connect() of a lambda handler, inside the error boundary; `context` ends
/// the connection when it is destroyed; `where` names the handler for the
/// error report. The lambda takes the signal's arguments it needs.
///
///     ui::connect(timer, &QTimer::timeout, this, [this] { tmrPoll_Timer(); }, "frmPatientList.tmrPoll");
template <class Sender, class Signal, class Handler>
QMetaObject::Connection connect(Sender *sender, Signal signal, const QObject *context, Handler handler,
                                const QString &where)
{
    return QObject::connect(sender, signal, context, detail::guardedCall(sender, context, where, std::move(handler)));
}

/// The program's QApplication: an exception that escapes an event handler
/// is reported through the boundary instead of ending the program.
class Application : public QApplication
{
    Q_OBJECT

public:
    Application(int &argc, char **argv);
    /// Delivers the event; an exception that escapes its handler is
    /// reported as the error of "<window>.<receiver>" and the event counts
    /// as not handled.
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace ui
