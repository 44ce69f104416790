#include "platform/sys/EndSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <memory>

#include <sys/socket.h>
#include <unistd.h>

namespace sys {

namespace {

constexpr std::array<int, 2> kEndSignals{SIGTERM, SIGHUP};

/// The two ends of the pipe from the signal handler to the event loop.
int g_pipe[2] = {-1, -1};
std::unique_ptr<QSocketNotifier> g_notifier;
std::function<void(const QString &)> g_onSignal;

void restoreDefaults()
{
    for (int number : kEndSignals) {
        struct sigaction action = {};
        action.sa_handler = SIG_DFL;
        sigemptyset(&action.sa_mask);
        ::sigaction(number, &action, nullptr);
    }
}

/// Runs inside the signal: only writes the signal's number to the pipe,
/// which is all that is safe there.
void onEndSignal(int number)
{
    const int savedErrno = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
    errno = savedErrno;
}

QString signalName(int number)
{
    switch (number) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("signal %1").arg(number);
    }
}

/// On the interface thread: the signal that came, handed to the program.
void readSignal()
{
    unsigned char byte = 0;
    if (::read(g_pipe[1], &byte, 1) != 1)
        return;
    // Asked once; a second signal ends the process outright.
    restoreDefaults();
    if (g_onSignal)
        g_onSignal(signalName(byte));
}

} // namespace

void watchEndSignals(std::function<void(const QString &signalName)> onSignal)
{
    stopWatchingEndSignals();
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    g_onSignal = std::move(onSignal);
    g_notifier = std::make_unique<QSocketNotifier>(g_pipe[1], QSocketNotifier::Read);
    QObject::connect(g_notifier.get(), &QSocketNotifier::activated, g_notifier.get(), [] { readSignal(); });
    for (int number : kEndSignals) {
        struct sigaction action = {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, nullptr);
    }
}

void stopWatchingEndSignals()
{
    restoreDefaults();
    g_notifier.reset();
    g_onSignal = nullptr;
    for (int &end : g_pipe) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

} // namespace sys
