#include "platform/sys/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QMutex>
#include <QPointer>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace sys {

namespace {

Q_LOGGING_CATEGORY(lcInstance, "station.instance")

// The open lock file. A POSIX record lock belongs to the process and is
// dropped when the process closes any descriptor of the file, so the file is
// opened once and kept open: every question about the lock goes through
// this one descriptor.
struct LockFile
{
    QMutex mutex;
    QString overridePath;
    QString openPath;
    int fd = -1;
    bool held = false;
};

LockFile &lockFile()
{
    static LockFile file;
    return file;
}

void closeLock(LockFile &file)
{
    if (file.fd >= 0)
        ::close(file.fd);
    file.fd = -1;
    file.held = false;
    file.openPath.clear();
}

int openLock(LockFile &file)
{
    const QString path = instanceLockPath();
    if (file.fd >= 0 && file.openPath == path)
        return file.fd;
    closeLock(file);
    QDir().mkpath(QFileInfo(path).absolutePath());
    file.fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file.fd >= 0)
        file.openPath = path;
    else
        qCWarning(lcInstance).noquote() << "The instance lock" << path << "cannot be opened:" << qt_error_string(errno);
    return file.fd;
}

struct flock wholeFile(short type)
{
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

// Milliseconds since the computer started (counting its sleep), the clock
// the system dates each process's start by.
qint64 sinceBootMs()
{
    // The kernel's own count (/proc/uptime, in hundredths of a second), as
    // the processes' start times are: a clock the process is given (a test
    // run at a set instant, a clock moved by hand) never enters the order
    // of two starts.
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (uptime.open(QIODevice::ReadOnly)) {
        bool number = false;
        const double seconds = uptime.readLine().split(' ').value(0).toDouble(&number);
        if (number)
            return qint64(seconds * 1000.0);
    }
    struct timespec now = {};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// When this process had surely started, on that clock: the end of the
// clock tick it started in (/proc/self/stat, field 22, counts whole ticks);
// -1 when the system does not tell.
qint64 startedAtMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which may hold anything but ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    bool number = false;
    const qint64 ticks = fields.size() > 19 ? fields.at(19).toLongLong(&number) : 0;
    const long perSecond = ::sysconf(_SC_CLK_TCK);
    return number && perSecond > 0 ? (ticks + 1) * 1000 / perSecond : -1;
}

// The file also names the holder's process id, for the IT staff, and when
// it took the lock. Only the time is read back, and only when the id beside
// it is the one the system names as the lock's owner.
void describeOwner(int fd)
{
    const QByteArray text =
        QByteArray::number(QCoreApplication::applicationPid()) + '\n' + QByteArray::number(sinceBootMs()) + '\n';
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, text.constData(), size_t(text.size()), 0);
}

// When `owner` took the lock (milliseconds since boot); -1 while the file
// does not say so yet (it has just taken it) or names another process.
qint64 takenAtMs(int fd, qint64 owner)
{
    char buffer[64] = {};
    const ssize_t read = ::pread(fd, buffer, sizeof buffer - 1, 0);
    const QList<QByteArray> lines = QByteArray(buffer, read > 0 ? int(read) : 0).split('\n');
    if (lines.size() < 2 || lines.at(0).toLongLong() != owner)
        return -1;
    bool number = false;
    const qint64 at = lines.at(1).toLongLong(&number);
    return number ? at : -1;
}

bool tryLock(LockFile &file)
{
    const int fd = openLock(file);
    if (fd < 0)
        return false;
    if (file.held)
        return true;
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_SETLK, &lock) != 0)
        return false;
    file.held = true;
    describeOwner(fd);
    return true;
}

// The process that holds the lock, as the system tells it; 0 when no one does.
qint64 lockOwner(LockFile &file)
{
    const int fd = openLock(file);
    if (fd < 0 || file.held)
        return 0;
    struct flock lock = wholeFile(F_WRLCK);
    if (::fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type == F_UNLCK)
        return 0;
    return lock.l_pid;
}

// The program file a process runs ("" when it cannot be told: another
// user's process, or one that has gone).
QString programFileOf(qint64 pid)
{
    const QString target = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // A program file replaced while it runs (a new build) reads "... (deleted)".
    return target.section(QStringLiteral(" (deleted)"), 0, 0);
}

QString withoutExe(QString name)
{
    name = QFileInfo(name).fileName();
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

bool runsThisProgram(qint64 pid, const QString &processName)
{
    if (pid <= 0 || pid == QCoreApplication::applicationPid())
        return false;
    const QString program = programFileOf(pid);
    const QString self = programFileOf(QCoreApplication::applicationPid());
    return !program.isEmpty() && program == self && QFileInfo(program).fileName() == withoutExe(processName);
}

// Whether `owner` took the lock after this process started, or in the
// moment before (kTogetherMs): another start of the program made with this
// one (a double-click), which got the lock first. The file says when it
// took the lock a moment after it did; it is given that moment.
bool tookLockAsThisStarted(LockFile &file, qint64 owner)
{
    static const qint64 started = startedAtMs();
    if (started < 0)
        return false;
    QDeadlineTimer deadline(500);
    for (;;) {
        const qint64 taken = takenAtMs(file.fd, owner);
        if (taken >= 0)
            return taken >= started - kTogetherMs;
        if (deadline.hasExpired() || lockOwner(file) != owner)
            return false;
        QThread::msleep(20);
    }
}

// Waits until the lock is free and takes it.
bool takeWithin(LockFile &file, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!tryLock(file)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

enum class Freed { Taken, TakenByAnother, StillHeld };

// Waits until `owner` lets go of the lock and takes it; another copy of this
// program that takes it first ends the wait at once (two starts waited for
// the same copy to close: the one that did not get the lock gives way to
// the one that did).
Freed takeFromWithin(LockFile &file, qint64 owner, const QString &processName, int milliseconds, qint64 *taker)
{
    QDeadlineTimer deadline(milliseconds);
    while (!tryLock(file)) {
        const qint64 now = lockOwner(file);
        if (now != 0 && now != owner && runsThisProgram(now, processName)) {
            *taker = now;
            return Freed::TakenByAnother;
        }
        if (deadline.hasExpired())
            return Freed::StillHeld;
        QThread::msleep(20);
    }
    return Freed::Taken;
}

} // namespace

QString instanceLockPath()
{
    if (!lockFile().overridePath.isEmpty())
        return lockFile().overridePath;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("station.instance"));
}

void useInstanceLockForTests(const QString &path)
{
    LockFile &file = lockFile();
    QMutexLocker lock(&file.mutex);
    closeLock(file);
    file.overridePath = path;
}

qint64 PreviousInstanceId()
{
    LockFile &file = lockFile();
    QMutexLocker lock(&file.mutex);
    const qint64 owner = lockOwner(file);
    const QString self = QFileInfo(programFileOf(QCoreApplication::applicationPid())).fileName();
    return runsThisProgram(owner, self) ? owner : 0;
}

bool ClaimInstance()
{
    LockFile &file = lockFile();
    QMutexLocker lock(&file.mutex);
    return tryLock(file);
}

namespace {

// The process at the other end of a local socket, as the system tells it.
bool peerOf(qintptr socket, pid_t &pid, uid_t &uid)
{
    struct ucred peer = {};
    socklen_t size = sizeof peer;
    if (socket < 0 || ::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    pid = peer.pid;
    uid = peer.uid;
    return true;
}

enum class Asked { Closed, Kept, TakenByAnother, NoAnswer };

// How long a new start tries to reach the running copy's socket: a copy
// that has just taken the lock makes it a moment later, and one whose run
// is ending has let go of it a moment before it lets go of the lock.
constexpr int kReachMs = 3000;

// Asks the running copy `owner` to close, over its socket, and waits for
// what comes of it: it keeps its nurse's work (Kept), or it ends and the
// lock is free (Closed, the lock taken), or another start asking with this
// one took the lock first (TakenByAnother, `taker` its id), or it does not
// answer in time, or serves no socket at all (an older program, or one
// hung before it made it): NoAnswer.
Asked askToClose(LockFile &file, qint64 owner, const QString &processName, qint64 *taker)
{
    const auto freed = [&](int milliseconds) {
        switch (takeFromWithin(file, owner, processName, milliseconds, taker)) {
        case Freed::Taken:
            return Asked::Closed;
        case Freed::TakenByAnother:
            return Asked::TakenByAnother;
        case Freed::StillHeld:
            break;
        }
        return Asked::NoAnswer;
    };
    QLocalSocket socket;
    QDeadlineTimer reachBy(kReachMs);
    for (;;) {
        socket.connectToServer(closeRequestSocketPath());
        if (socket.waitForConnected(int(qMax<qint64>(reachBy.remainingTime(), 0))))
            break;
        socket.abort();
        // The copy may be ending (its socket gone first), or another start
        // may have taken its place meanwhile.
        if (const Asked asked = freed(0); asked != Asked::NoAnswer || reachBy.hasExpired())
            return asked;
        QThread::msleep(50);
    }
    pid_t pid = 0;
    uid_t uid = 0;
    if (!peerOf(socket.socketDescriptor(), pid, uid) || uid != ::geteuid() || pid != pid_t(owner)) {
        qCWarning(lcInstance).noquote() << "The close request's socket is not served by the running copy" << owner;
        return Asked::NoAnswer;
    }
    socket.write("close\n");
    qCInfo(lcInstance).noquote() << "The running copy" << owner << "is asked to close as the nurse's Exit would";
    QDeadlineTimer answerBy(kAnswerMs);
    QDeadlineTimer askAgain(1000);
    while (socket.state() == QLocalSocket::ConnectedState) {
        if (askAgain.hasExpired()) {
            // Still at it? Each answer shows its windows take events.
            socket.write("still?\n");
            askAgain.setRemainingTime(1000);
        }
        socket.waitForBytesWritten(100);
        if (socket.waitForReadyRead(100)) {
            while (socket.canReadLine()) {
                const QByteArray answer = socket.readLine().trimmed();
                if (answer == "kept")
                    return Asked::Kept;
                answerBy.setRemainingTime(kAnswerMs);
            }
        } else if (answerBy.hasExpired()) {
            qCWarning(lcInstance).noquote() << "The running copy" << owner << "did not answer for"
                                            << kAnswerMs / 1000 << "s: it is hung";
            return Asked::NoAnswer;
        }
    }
    // The copy let go of the socket at the end of its run: it ends now.
    const Asked asked = freed(kEndingMs);
    if (asked == Asked::NoAnswer)
        qCWarning(lcInstance).noquote() << "The running copy" << owner << "agreed to close and did not end within"
                                        << kEndingMs / 1000 << "s";
    return asked;
}

Takeover takeOver(LockFile &file, const QString &processName, bool ask, qint64 *earlier)
{
    qint64 ended = 0;
    const auto answer = [&](Takeover how) {
        if (earlier)
            *earlier = ended;
        return how;
    };
    // A few rounds: the owner may let go, or change, between the questions.
    for (int round = 0; round < 3; ++round) {
        if (tryLock(file))
            return answer(Takeover::Taken);
        const qint64 owner = lockOwner(file);
        if (owner == 0)
            continue;
        if (!runsThisProgram(owner, processName) && programFileOf(owner).isEmpty()) {
            // A process whose program file cannot be told is ending (the
            // system lets go of its memory before its files): its lock goes
            // in a moment, to this start or to another made with it.
            qint64 taker = 0;
            const Freed freed = ask ? takeFromWithin(file, owner, processName, 3000, &taker)
                                    : takeWithin(file, 3000) ? Freed::Taken
                                                             : Freed::StillHeld;
            if (freed == Freed::Taken)
                return answer(Takeover::Taken);
            if (freed == Freed::TakenByAnother) {
                qCInfo(lcInstance).noquote() << "Copy" << taker << "took the place of the ending copy"
                                             << QStringLiteral("%1; this start gives way to it").arg(owner);
                return answer(Takeover::TakenByAnother);
            }
            if (round < 2)
                continue;
        }
        if (!runsThisProgram(owner, processName)) {
            qCWarning(lcInstance).noquote() << "The instance lock is held by process" << owner
                                            << "of another program file; this copy runs beside it.";
            return answer(Takeover::Beside);
        }
        // A copy that took the lock as this start began is another start
        // made with this one (a double-click), which got there first: this
        // start gives way to it rather than have its nurse asked to close
        // the copy she has just opened.
        if (ask && tookLockAsThisStarted(file, owner)) {
            qCInfo(lcInstance).noquote() << "Copy" << owner
                                         << "took the instance lock as this start began (two starts at once); this "
                                            "start gives way to it";
            return answer(Takeover::TakenByAnother);
        }
        ended = owner;
        // Likewise a copy of this program that takes the lock after this
        // start found `owner` holding it: it took its place later than this
        // start's request (two starts while it ran).
        qint64 taker = 0;
        const auto giveWay = [&] {
            qCInfo(lcInstance).noquote() << "Copy" << taker << "took the place of the running copy" << owner
                                         << "after this start asked it to close; this start gives way to it";
            return answer(Takeover::TakenByAnother);
        };
        if (ask) {
            switch (askToClose(file, owner, processName, &taker)) {
            case Asked::TakenByAnother:
                return giveWay();
            case Asked::Closed:
                qCInfo(lcInstance).noquote() << "The running copy" << owner << "closed; this start takes its place";
                return answer(Takeover::Taken);
            case Asked::Kept:
                qCInfo(lcInstance).noquote() << "The running copy" << owner
                                             << "stays open (its nurse kept her unsaved work or stays at the "
                                                "station, or the station is locked); this start gives way to it";
                return answer(Takeover::EarlierKept);
            case Asked::NoAnswer:
                break;
            }
            if (tryLock(file))
                return answer(Takeover::Taken);
            if (const qint64 now = lockOwner(file); now != owner) {
                if (now == 0 || !runsThisProgram(now, processName))
                    continue;
                taker = now;
                return giveWay();
            }
            qCWarning(lcInstance).noquote() << "The running copy" << owner << "is ended";
        }
        // Give it a moment to go; one that does not is stopped outright.
        for (const auto &[ending, milliseconds] : {std::pair{SIGTERM, 3000}, std::pair{SIGKILL, 2000}}) {
            if (lockOwner(file) != owner)
                break;
            ::kill(pid_t(owner), ending);
            const Freed freed = ask ? takeFromWithin(file, owner, processName, milliseconds, &taker)
                                    : takeWithin(file, milliseconds) ? Freed::Taken
                                                                     : Freed::StillHeld;
            if (freed == Freed::Taken)
                return answer(Takeover::Taken);
            if (freed == Freed::TakenByAnother)
                return giveWay();
        }
    }
    qCWarning(lcInstance).noquote() << "The instance lock could not be taken; this copy runs without it.";
    return answer(Takeover::Beside);
}

// The running copy's server of close requests, on the interface thread.
struct CloseServer
{
    std::unique_ptr<QLocalServer> server;
    std::vector<QPointer<QLocalSocket>> waiting;
    std::function<void()> onRequest;
    bool closing = false;
};

CloseServer &closeServer()
{
    static CloseServer state;
    return state;
}

void takeRequest(QLocalSocket *socket)
{
    CloseServer &state = closeServer();
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine().trimmed();
        if (line == "close") {
            state.waiting.emplace_back(socket);
            if (!state.closing) {
                qCInfo(lcInstance).noquote() << "A new start asks this copy to close";
                state.closing = true;
                if (state.onRequest)
                    state.onRequest();
            }
        }
        // Every line is answered while the copy is at it: its events run.
        if (state.closing)
            socket->write("closing\n");
    }
}

void acceptRequest()
{
    CloseServer &state = closeServer();
    while (QLocalSocket *socket = state.server->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        pid_t pid = 0;
        uid_t uid = 0;
        if (!peerOf(socket->socketDescriptor(), pid, uid) || uid != ::geteuid()) {
            qCWarning(lcInstance).noquote() << "A close request from another user (process" << pid << ") is refused";
            socket->abort();
            continue;
        }
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] { takeRequest(socket); });
        takeRequest(socket);
    }
}

} // namespace

Takeover TakeInstanceOver(const QString &processName, qint64 *earlier)
{
    LockFile &file = lockFile();
    QMutexLocker lock(&file.mutex);
    return takeOver(file, processName, true, earlier);
}

qint64 KillPreviousInstance(const QString &processName)
{
    LockFile &file = lockFile();
    QMutexLocker lock(&file.mutex);
    qint64 ended = 0;
    takeOver(file, processName, false, &ended);
    return ended;
}

QString closeRequestSocketPath()
{
    return instanceLockPath() + QStringLiteral(".socket");
}

bool answerCloseRequests(std::function<void()> onRequest)
{
    {
        LockFile &file = lockFile();
        QMutexLocker lock(&file.mutex);
        if (!file.held)
            return false;
    }
    stopAnsweringCloseRequests();
    CloseServer &state = closeServer();
    state.onRequest = std::move(onRequest);
    state.server = std::make_unique<QLocalServer>();
    // Owner only, in the user's own runtime folder: no other user reaches it.
    state.server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString path = closeRequestSocketPath();
    // A socket file left by a copy that was ended is this lock holder's to
    // replace.
    QLocalServer::removeServer(path);
    if (!state.server->listen(path)) {
        qCWarning(lcInstance).noquote() << "Close requests cannot be taken at" << path << ":"
                                        << state.server->errorString();
        state.server.reset();
        return false;
    }
    QObject::connect(state.server.get(), &QLocalServer::newConnection, state.server.get(), [] { acceptRequest(); });
    return true;
}

void closeRequestKept()
{
    CloseServer &state = closeServer();
    state.closing = false;
    for (const QPointer<QLocalSocket> &socket : std::exchange(state.waiting, {})) {
        if (socket) {
            socket->write("kept\n");
            socket->flush();
            socket->disconnectFromServer();
        }
    }
}

bool closeRequestWaiting()
{
    return closeServer().closing;
}

int newStartsWaiting()
{
    const std::vector<QPointer<QLocalSocket>> &waiting = closeServer().waiting;
    return int(std::count_if(waiting.begin(), waiting.end(), [](const QPointer<QLocalSocket> &socket) {
        return socket && socket->state() == QLocalSocket::ConnectedState;
    }));
}

void stopAnsweringCloseRequests()
{
    CloseServer &state = closeServer();
    state.waiting.clear();
    state.closing = false;
    state.onRequest = nullptr;
    // The server's connections are its children: they close with it.
    state.server.reset();
}

} // namespace sys
