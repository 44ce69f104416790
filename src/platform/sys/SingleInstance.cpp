#include "platform/sys/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace sys {

namespace {

QString &lockOverride()
{
    static QString path;
    return path;
}

QString withoutExe(QString name)
{
    name = QFileInfo(name).fileName();
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

// A process that has ended but not yet been collected by its parent (a
// zombie) counts as gone.
bool isAlive(qint64 pid)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno != EPERM))
        return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.size() < close + 3 || line.at(close + 2) != 'Z';
}

// The program file of a running process ("" when it cannot be told).
QString programOf(qint64 pid)
{
    const QFileInfo exe(QStringLiteral("/proc/%1/exe").arg(pid));
    const QString target = exe.symLinkTarget();
    if (!target.isEmpty())
        return QFileInfo(target.section(QStringLiteral(" (deleted)"), 0, 0)).fileName();
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (comm.open(QIODevice::ReadOnly))
        return QString::fromUtf8(comm.readAll()).trimmed();
    return {};
}

qint64 lockedId()
{
    QFile file(instanceLockPath());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 pid = QString::fromLatin1(file.readLine()).trimmed().toLongLong(&ok);
    return ok ? pid : 0;
}

bool sameProgram(qint64 pid, const QString &processName)
{
    const QString program = programOf(pid);
    if (program.isEmpty())
        return false;
    const QString wanted = withoutExe(processName);
    // /proc/<pid>/comm keeps only the first 15 characters of the name.
    return program == wanted || (program.size() == 15 && wanted.startsWith(program));
}

} // namespace

QString instanceLockPath()
{
    if (!lockOverride().isEmpty())
        return lockOverride();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("station.instance"));
}

void useInstanceLockForTests(const QString &path)
{
    lockOverride() = path;
}

qint64 PreviousInstanceId()
{
    const qint64 pid = lockedId();
    if (pid <= 0 || pid == QCoreApplication::applicationPid() || !isAlive(pid))
        return 0;
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return sameProgram(pid, self) ? pid : 0;
}

qint64 KillPreviousInstance(const QString &processName)
{
    const qint64 pid = lockedId();
    qint64 ended = 0;
    if (pid > 0 && pid != QCoreApplication::applicationPid() && isAlive(pid) && sameProgram(pid, processName)) {
        ::kill(pid_t(pid), SIGTERM);
        // Give it a moment to go; one that does not is stopped outright.
        QDeadlineTimer deadline(3000);
        while (isAlive(pid) && !deadline.hasExpired())
            QThread::msleep(20);
        if (isAlive(pid)) {
            ::kill(pid_t(pid), SIGKILL);
            QDeadlineTimer hard(2000);
            while (isAlive(pid) && !hard.hasExpired())
                QThread::msleep(20);
        }
        ended = pid;
    }
    ClaimInstance();
    return ended;
}

void ClaimInstance()
{
    const QString path = instanceLockPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
        file.commit();
    }
}

} // namespace sys
