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

#include <cerrno>
#include <csignal>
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

// The file also names the holder's process id, for the IT staff. Nothing
// reads it back to decide anything.
void describeOwner(int fd)
{
    const QByteArray text = QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (::ftruncate(fd, 0) == 0)
        (void)!::pwrite(fd, text.constData(), size_t(text.size()), 0);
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

enum class Asked { Closed, Kept, NoAnswer };

// Asks the running copy `owner` to close, over its socket, and waits for
// what comes of it: it keeps its nurse's work (Kept), or it ends and the
// lock is free (Closed, the lock taken), or it does not answer in time, or
// serves no socket at all (an older program, or one hung before it made
// it): NoAnswer.
Asked askToClose(LockFile &file, qint64 owner)
{
    QLocalSocket socket;
    socket.connectToServer(closeRequestSocketPath());
    if (!socket.waitForConnected(3000))
        return Asked::NoAnswer;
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
    if (takeWithin(file, kEndingMs))
        return Asked::Closed;
    qCWarning(lcInstance).noquote() << "The running copy" << owner << "agreed to close and did not end within"
                                    << kEndingMs / 1000 << "s";
    return Asked::NoAnswer;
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
        if (!runsThisProgram(owner, processName)) {
            qCWarning(lcInstance).noquote() << "The instance lock is held by process" << owner
                                            << "of another program file; this copy runs beside it.";
            return answer(Takeover::Beside);
        }
        ended = owner;
        if (ask) {
            switch (askToClose(file, owner)) {
            case Asked::Closed:
                qCInfo(lcInstance).noquote() << "The running copy" << owner << "closed; this start takes its place";
                return answer(Takeover::Taken);
            case Asked::Kept:
                qCInfo(lcInstance).noquote() << "The running copy" << owner
                                             << "stays open (its nurse kept her unsaved work, or the station is "
                                                "locked); this start gives way to it";
                return answer(Takeover::EarlierKept);
            case Asked::NoAnswer:
                if (tryLock(file))
                    return answer(Takeover::Taken);
                break;
            }
            // Another start may have taken the lock meanwhile (two started
            // while the copy closed): the next round asks that one.
            if (lockOwner(file) != owner)
                continue;
            qCWarning(lcInstance).noquote() << "The running copy" << owner << "is ended";
        }
        ::kill(pid_t(owner), SIGTERM);
        // Give it a moment to go; one that does not is stopped outright.
        if (takeWithin(file, 3000))
            return answer(Takeover::Taken);
        if (lockOwner(file) != owner)
            continue;
        ::kill(pid_t(owner), SIGKILL);
        if (takeWithin(file, 2000))
            return answer(Takeover::Taken);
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
