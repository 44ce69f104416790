#include "platform/sys/Log.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStandardPaths>

#include <cstdio>

namespace sys {

namespace {

constexpr int OlderFilesKept = 3;

struct LogState
{
    QMutex mutex;
    QFile file;
    qint64 maxBytes = 0;
    QtMessageHandler previous = nullptr;
    bool installed = false;
};

// Never destroyed: Qt may still report something while the program's
// static objects are being destroyed, after main has returned.
LogState &state()
{
    static auto *log = new LogState;
    return *log;
}

const char *levelName(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "debug";
    case QtInfoMsg:
        return "info";
    case QtWarningMsg:
        return "warning";
    case QtCriticalMsg:
        return "critical";
    case QtFatalMsg:
        return "fatal";
    }
    return "message";
}

QString olderFile(const QString &path, int number)
{
    return path + QLatin1Char('.') + QString::number(number);
}

bool openFile(LogState &log)
{
    if (!log.file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return false;
    // The log names patients' rows only by their codes, yet it stays the
    // user's own.
    log.file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

void rotate(LogState &log)
{
    const QString path = log.file.fileName();
    log.file.close();
    QFile::remove(olderFile(path, OlderFilesKept));
    for (int number = OlderFilesKept - 1; number >= 1; --number)
        QFile::rename(olderFile(path, number), olderFile(path, number + 1));
    QFile::rename(path, olderFile(path, 1));
    openFile(log);
}

void writeLine(LogState &log, const QString &line)
{
    if (!log.file.isOpen())
        return;
    log.file.write(line.toUtf8());
    log.file.flush();
    if (log.file.size() > log.maxBytes)
        rotate(log);
}

void toStderr(QtMessageHandler previous, QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (previous) {
        previous(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // A message raised while a line is being written (by the file itself)
    // goes to stderr only, so the handler never waits on its own lock.
    thread_local bool writing = false;
    LogState &log = state();
    QtMessageHandler previous = nullptr;
    if (writing) {
        toStderr(nullptr, type, context, maskedForLog(message, false));
        return;
    }
    {
        writing = true;
        QMutexLocker lock(&log.mutex);
        previous = log.previous;
        const QByteArray category = context.category ? QByteArray(context.category) : QByteArray("default");
        const bool ownLine = category.startsWith("station.");
        const QString line = QStringLiteral("%1 %2 %3: %4\n")
                                 .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")),
                                      QLatin1String(levelName(type)), QString::fromLatin1(category),
                                      maskedForLog(message, ownLine));
        writeLine(log, line);
        writing = false;
    }
    toStderr(previous, type, context, maskedForLog(message, false));
}

} // namespace

QString defaultLogFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.station");
    return QDir(folder).filePath(QStringLiteral("station.log"));
}

void startLog(const QString &file, qint64 maxBytes)
{
    LogState &log = state();
    QMutexLocker lock(&log.mutex);
    const QString path = file.isEmpty() ? defaultLogFile() : file;
    log.file.close();
    log.file.setFileName(path);
    log.maxBytes = maxBytes > 0 ? maxBytes : 1024 * 1024;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (QFileInfo(path).size() > log.maxBytes) {
        // A file left over the bound by an earlier run starts a new one.
        log.file.setFileName(path);
        if (openFile(log))
            rotate(log);
    } else {
        openFile(log);
    }
    if (!log.installed) {
        log.previous = qInstallMessageHandler(handleMessage);
        log.installed = true;
    }
}

void stopLog()
{
    LogState &log = state();
    QMutexLocker lock(&log.mutex);
    if (log.installed) {
        qInstallMessageHandler(log.previous);
        log.previous = nullptr;
        log.installed = false;
    }
    log.file.close();
}

QString logFile()
{
    LogState &log = state();
    QMutexLocker lock(&log.mutex);
    return log.file.isOpen() ? log.file.fileName() : QString();
}

QString maskedForLog(const QString &text, bool ownLine)
{
    static const QRegularExpression password(QStringLiteral("\\b(PWD|PASSWORD)\\s*=\\s*(\\{[^}]*\\}|[^;]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    // A quoted value opens after a space, a sign or a bracket (or SQL's N
    // prefix), never after a letter: the apostrophe of "the precautions'
    // poll" opens nothing.
    static const QRegularExpression quoted(QStringLiteral("(?:(?<![\\w'])|(?<=\\bN))'[^']*'|\"[^\"]*\""));
    // SQL Server repeats a duplicate key in brackets: "The duplicate key value is (10231)."
    static const QRegularExpression keyValue(QStringLiteral("(value is )\\([^)]*\\)"),
                                             QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(password, QStringLiteral("\\1=***"));
    if (ownLine) {
        masked.replace(quoted, QStringLiteral("'***'"));
        masked.replace(keyValue, QStringLiteral("\\1(***)"));
    }
    return masked;
}

} // namespace sys
