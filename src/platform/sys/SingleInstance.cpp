#include "platform/sys/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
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

qint64 KillPreviousInstance(const QString &processName)
{
    LockFile &file = lockFile();
    QMutexLocker lock(&file.mutex);
    qint64 ended = 0;
    // A few rounds: the owner may let go, or change, between the questions.
    for (int round = 0; round < 3; ++round) {
        if (tryLock(file))
            return ended;
        const qint64 owner = lockOwner(file);
        if (owner == 0)
            continue;
        if (!runsThisProgram(owner, processName)) {
            qCWarning(lcInstance).noquote() << "The instance lock is held by process" << owner
                                            << "of another program file; this copy runs beside it.";
            return ended;
        }
        ::kill(pid_t(owner), SIGTERM);
        ended = owner;
        // Give it a moment to go; one that does not is stopped outright.
        if (takeWithin(file, 3000))
            return ended;
        ::kill(pid_t(owner), SIGKILL);
        if (takeWithin(file, 2000))
            return ended;
    }
    qCWarning(lcInstance).noquote() << "The instance lock could not be taken; this copy runs without it.";
    return ended;
}

} // namespace sys
