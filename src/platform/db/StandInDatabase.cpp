#include "platform/db/StandInDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/LogOn.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/db/StandIn.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

#include <cerrno>
#include <filesystem>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcSql)

namespace db {

namespace {

const QString kDemoFilesSource = QStringLiteral("stand-in");
/// PRAGMA application_id of a demo database built by this program ("NSDM").
constexpr int kDemoMark = 0x4E53444D;

sqlite3 *sqliteHandle(Connection &connection)
{
    const QVariant handle = connection.database().driver() ? connection.database().driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.data());
    return nullptr;
}

/// Runs a whole file of SQLite statements.
void runScript(Connection &connection, const QString &path)
{
    const QString text = readStandInFile(path);
    if (sqlite3 *handle = sqliteHandle(connection)) {
        char *message = nullptr;
        if (sqlite3_exec(handle, text.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            const QString error = QString::fromUtf8(message ? message : "error");
            sqlite3_free(message);
            throw DbError(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error), kDemoFilesSource);
        }
        return;
    }
    for (const QString &statement : splitSqlStatements(text))
        connection.runNative(statement);
}

QStringList scriptFiles(const QString &folder)
{
    QStringList paths;
    QDir dir(standInRoot() + u'/' + folder);
    for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        paths << dir.filePath(file);
    return paths;
}

/// The rows of a client's demo hospital: run after the standard demo rows,
/// they change only what makes it that client's.
QString demoHospitalFolder(const QString &clientCode)
{
    return QStringLiteral("demo/") + clientCode;
}

/// Refuses a demo hospital the program does not carry; the code names a
/// folder, so nothing else ever reaches a path.
void checkDemoHospital(const QString &clientCode)
{
    if (clientCode.isEmpty() || demoHospitals().contains(clientCode))
        return;
    const QStringList known = demoHospitals();
    throw DbError(QStringLiteral("There is no demo hospital \"%1\". %2")
                      .arg(clientCode, known.isEmpty() ? QStringLiteral("This program carries only the standard demo.")
                                                       : QStringLiteral("The demo hospitals are: %1, or none for the "
                                                                        "standard demo.").arg(known.join(QStringLiteral(", ")))),
                  kDemoFilesSource);
}

/// What the first 100 bytes of a SQLite file tell without opening it.
struct FileHeader
{
    bool exists = false;
    bool isFile = false;
    qint64 size = 0;
    bool isSqlite = false;   ///< the SQLite magic and a whole header
    bool demoMark = false;   ///< application_id: made by the demo build
    bool truncated = false;  ///< shorter than the pages its header counts
    int userVersion = 0;
};

quint32 bigEndian32(const QByteArray &bytes, int offset)
{
    return (quint32(quint8(bytes[offset])) << 24) | (quint32(quint8(bytes[offset + 1])) << 16)
           | (quint32(quint8(bytes[offset + 2])) << 8) | quint32(quint8(bytes[offset + 3]));
}

FileHeader readHeader(const QString &path)
{
    FileHeader header;
    const QFileInfo info(path);
    header.exists = info.exists();
    header.isFile = info.isFile();
    header.size = info.size();
    QFile file(path);
    if (!header.isFile || !file.open(QIODevice::ReadOnly))
        return header;
    const QByteArray bytes = file.read(100);
    static const QByteArray magic("SQLite format 3\0", 16);
    if (!bytes.startsWith(magic))
        return header;
    // A cut file may still show the mark (bytes 68..71) of the demo build.
    header.demoMark = bytes.size() >= 72 && bigEndian32(bytes, 68) == quint32(kDemoMark);
    if (bytes.size() < 100)
        return header;
    header.isSqlite = true;
    header.userVersion = int(bigEndian32(bytes, 60));
    const quint32 pageSize = (quint32(quint8(bytes[16])) << 8 | quint8(bytes[17])) == 1
                                 ? 65536
                                 : (quint32(quint8(bytes[16])) << 8 | quint8(bytes[17]));
    const quint32 pages = bigEndian32(bytes, 28);
    // The page count is valid when its change counter matches (bytes 24, 92).
    if (bigEndian32(bytes, 24) == bigEndian32(bytes, 92) && pages > 0)
        header.truncated = qint64(pages) * pageSize > header.size;
    return header;
}

/// Whether an engine's error says that the file itself is damaged (not a
/// database, a malformed page): a database that did not answer (another
/// program's lock, the nurse's stop, the bound of the wait), or a file that
/// could not be read at all (its rights, its disk), is not damaged.
bool isDamage(const DbError &error)
{
    if (error.fault() != DbError::Fault::None)
        return false;
    const int code = error.number() & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

/// The demo file opened as it stands: never made anew when it went meanwhile.
ConnectionSettings existingFile(const QString &path)
{
    ConnectionSettings settings = ConnectionSettings::sqlite(path);
    settings.createIfMissing = false;
    return settings;
}

/// SQLite's own look at every page of the file: empty when it is sound, else
/// what it found. A database that did not answer is no finding: its DbError
/// goes to the caller, and the file is left as it is.
QString quickCheckFinding(const QString &path)
{
    try {
        Connection connection;
        connection.open(existingFile(path));
        const Recordset rows = connection.runNative(QStringLiteral("PRAGMA quick_check"));
        if (rows.recordCount() == 1 && rows.value(0, 0).toString() == QLatin1String("ok"))
            return {};
        return QStringLiteral("SQLite's quick check found: %1")
            .arg(rows.recordCount() > 0 ? rows.value(0, 0).toString() : QStringLiteral("no answer"));
    } catch (const DbError &error) {
        if (!isDamage(error))
            throw;
        return QStringLiteral("SQLite answered: %1").arg(error.description());
    }
}

enum class DemoFileState { Missing, Empty, Current, Older, DamagedDemo, Foreign, DamagedForeign };

struct DemoFileLook
{
    DemoFileState state;
    QString damage; ///< what was found damaged, for the program log
};

/// What the file at `path` is. Raises the DbError of a database that did
/// not answer the look (busy, stopped, past the bound): that is never damage.
DemoFileLook inspectDemoFile(const QString &path)
{
    const FileHeader header = readHeader(path);
    if (!header.exists)
        return {DemoFileState::Missing, {}};
    if (header.isFile && header.size == 0)
        return {DemoFileState::Empty, {}};
    if (!header.isSqlite || header.truncated) {
        const QString damage = header.isSqlite ? QStringLiteral("shorter than the pages its header counts")
                                               : QStringLiteral("its header is cut short");
        return {header.demoMark ? DemoFileState::DamagedDemo : DemoFileState::DamagedForeign, damage};
    }
    // The hospital's own file is only looked at, never opened for a check.
    if (!header.demoMark)
        return {DemoFileState::Foreign, {}};
    if (header.userVersion != standInSchemaVersion())
        return {DemoFileState::Older, {}};
    const QString finding = quickCheckFinding(path);
    return {finding.isEmpty() ? DemoFileState::Current : DemoFileState::DamagedDemo, finding};
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

[[noreturn]] void refuseFile(const QString &path, DemoFileState state)
{
    switch (state) {
    case DemoFileState::Missing:
        throw DbError(QStringLiteral("The database file %1 does not exist. Correct DatabaseFile in the program's "
                                     "settings, or remove that setting to work with the demo hospital.")
                          .arg(nativePath(path)),
                      kDemoFilesSource);
    case DemoFileState::Empty:
        throw DbError(QStringLiteral("The database file %1 is empty. Correct DatabaseFile in the program's settings, "
                                     "or remove that setting to work with the demo hospital.")
                          .arg(nativePath(path)),
                      kDemoFilesSource);
    default:
        throw DbError(QStringLiteral("The database file %1 is damaged or is not a database, and it is not the "
                                     "demo database this program builds, so it was left as it is. Restore it from "
                                     "a backup, or move it elsewhere and start the program again.")
                          .arg(nativePath(path)),
                      kDemoFilesSource);
    }
}

/// Removes a SQLite file with the journal files SQLite keeps beside it.
void removeWithJournals(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

/// SQLite's write lock on a file that is about to be replaced, taken as any
/// call of the program waits for a lock (the nurse sees the wait and may
/// stop it) and kept until the file is replaced: a file that another
/// program holds, or that does not answer, is never replaced under it. A
/// file SQLite cannot read as a database answers that before it would be
/// kept waiting: no program holds it.
class ReplaceHold
{
public:
    explicit ReplaceHold(const QString &path)
    {
        try {
            m_connection.open(existingFile(path));
            m_connection.runNative(QStringLiteral("BEGIN EXCLUSIVE"));
        } catch (const DbError &error) {
            if (!isDamage(error))
                throw;
        }
    }

private:
    Connection m_connection; ///< closing it lets the lock go
};

/// Builds the demo hospital into a file of this process's own beside
/// `path`, so that a failure, or another start building at the same time,
/// never leaves a half-built file where the program opens it. Answers the
/// built file's path.
QString buildBeside(const QString &path, const QString &demoHospital)
{
    const QString building = QStringLiteral("%1.%2-%3.building")
                                 .arg(path)
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // Building is the program's own work, no wait for the database: it does
    // not use up the bound of the log-on that asked for it.
    const LogOn::Pause buildingIsNoWait;
    try {
        Connection connection;
        connection.setCommandTimeout(0);
        connection.open(ConnectionSettings::sqlite(building));
        buildStandInDatabase(connection, true, demoHospital);
        connection.runNative(QStringLiteral("PRAGMA application_id = %1").arg(kDemoMark));
        connection.runNative(QStringLiteral("PRAGMA user_version = %1").arg(standInSchemaVersion()));
    } catch (...) {
        // A half-built file is removed, never left to be opened.
        removeWithJournals(building);
        throw;
    }
    return building;
}

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

/// The name a damaged demo file is kept under beside its place: its own
/// name, "damaged" and when ("station-demo.sqlite.damaged-20261216-070512").
QString keptName(const QString &path)
{
    const QString stem = QStringLiteral("%1.damaged-%2").arg(path, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString name = stem;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-journal")); ++n)
        name = QStringLiteral("%1-%2").arg(stem).arg(n);
    return name;
}

/// Keeps the file at `path` as it is under `keptAs` too (a second name of
/// the same file where the disk allows, else a copy). Raises DbError when
/// it cannot: a file that cannot be kept is not replaced.
void keepBeside(const QString &path, const QString &keptAs)
{
    std::error_code error;
    std::filesystem::create_hard_link(fsPath(path), fsPath(keptAs), error);
    if (error) {
        error.clear();
        std::filesystem::copy_file(fsPath(path), fsPath(keptAs), error);
    }
    if (error) {
        QFile::remove(keptAs);
        throw DbError(QStringLiteral("The demo database %1 is damaged, and it cannot be kept as %2 (%3), so it was left as it "
                                     "is. Move it elsewhere and start the program again.")
                          .arg(nativePath(path), nativePath(keptAs), QString::fromStdString(error.message())),
                      kDemoFilesSource);
    }
}

/// The journal files SQLite keeps beside a database file that are there now
/// (their suffixes).
QStringList journalsOf(const QString &path)
{
    QStringList found;
    for (const QString &suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFileInfo::exists(path + suffix))
            found << suffix;
    }
    return found;
}

/// Moves the built file over `path`. With `keptAs`, the file it replaces
/// stays under that name with its `journals`, as it was; without, they go.
/// A journal of the hold on the old file is the hold's own: it goes as the
/// hold ends.
void moveInPlace(const QString &building, const QString &path, const QString &keptAs, const QStringList &journals)
{
    if (!keptAs.isEmpty()) {
        try {
            keepBeside(path, keptAs);
        } catch (...) {
            removeWithJournals(building);
            throw;
        }
    }
    // A journal left by the file being replaced would be played onto the
    // new one: it goes with the file it belongs to, or away with it.
    for (const QString &suffix : journals) {
        if (keptAs.isEmpty() || !QFile::rename(path + suffix, keptAs + suffix))
            QFile::remove(path + suffix);
    }
    std::error_code error;
    std::filesystem::rename(fsPath(building), fsPath(path), error);
    if (error) {
        removeWithJournals(building);
        if (!keptAs.isEmpty())
            QFile::remove(keptAs);
        throw DbError(QStringLiteral("Cannot move the demo database into %1: %2")
                          .arg(nativePath(path), QString::fromStdString(error.message())),
                      kDemoFilesSource);
    }
}

/// Whether a process of that id runs (or runs under another user).
bool processRuns(qint64 pid)
{
#ifdef Q_OS_UNIX
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    Q_UNUSED(pid);
    return true; // unknown: the file is left alone
#endif
}

/// Removes the build files (and their journals) that starts killed while
/// building left beside `path`: "<file>.<pid>-<hex>.building" of processes
/// that no longer run. A running process's file is its build in progress.
void removeStrayBuildFiles(const QString &path)
{
    const QFileInfo info(path);
    static const QRegularExpression buildFile(QStringLiteral("^\\.(\\d+)-[0-9a-f]{8}\\.building(?:-journal|-wal|-shm)?$"));
    const QDir folder = info.absoluteDir();
    const QStringList candidates = folder.entryList({info.fileName() + QStringLiteral(".*.building*")}, QDir::Files | QDir::Hidden);
    for (const QString &name : candidates) {
        const QRegularExpressionMatch match = buildFile.match(name.mid(info.fileName().size()));
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        if (pid != QCoreApplication::applicationPid() && !processRuns(pid))
            QFile::remove(folder.filePath(name));
    }
}

/// How long a start waits for another that is building the demo database.
constexpr int kBuildWaitMs = 120000;

bool ensureDemoFile(const QString &path, bool isDemoPlace, const QString &demoHospital)
{
    checkDemoHospital(demoHospital);
    auto needsBuild = [&](DemoFileState state) {
        switch (state) {
        case DemoFileState::Current:
        case DemoFileState::Foreign:
            return false; // a current demo, or the hospital's own file: left as it is
        case DemoFileState::Older:
        case DemoFileState::DamagedDemo:
            return true;
        case DemoFileState::Missing:
        case DemoFileState::Empty:
            // Only the demo's own place gets a new demo hospital.
            if (!isDemoPlace)
                refuseFile(path, state);
            return true;
        case DemoFileState::DamagedForeign:
            refuseFile(path, state);
        }
        return false;
    };
    removeStrayBuildFiles(path);
    if (!needsBuild(inspectDemoFile(path).state))
        return false;

    const QFileInfo info(path);
    if (!info.absoluteDir().exists() && !QDir().mkpath(info.absolutePath()))
        throw DbError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(info.absolutePath())), kDemoFilesSource);
    // Two starts at the same moment build one after the other; the second
    // then finds the first one's database.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // stale only when its process is gone, however long a build takes
    if (!lock.tryLock(kBuildWaitMs)) {
        throw DbError(lock.error() == QLockFile::LockFailedError
                          ? QStringLiteral("Another start of the program is still building the demo database %1. "
                                           "Wait for it, then start again.").arg(nativePath(path))
                          : QStringLiteral("Cannot build the demo database %1: its folder cannot be written.").arg(nativePath(path)),
                      kDemoFilesSource);
    }
    const DemoFileLook look = inspectDemoFile(path);
    if (!needsBuild(look.state))
        return false;
    // A file in place is held from here until it is replaced; one that
    // another program holds, or that does not answer, stays as it is.
    const QStringList journals = journalsOf(path);
    std::optional<ReplaceHold> hold;
    if (look.state != DemoFileState::Missing)
        hold.emplace(path);
    const QString building = buildBeside(path, demoHospital);
    // A damaged demo may still hold rows someone wants: it is kept, and
    // the log says where.
    const bool damaged = look.state == DemoFileState::DamagedDemo;
    const QString keptAs = damaged ? keptName(path) : QString();
    moveInPlace(building, path, keptAs, journals);
    if (damaged) {
        qCWarning(lcSql).noquote() << QStringLiteral("The demo database %1 was damaged (%2). It was kept as %3, and the demo "
                                                     "hospital was built anew in its place.")
                                          .arg(nativePath(path), look.damage, nativePath(keptAs));
    } else if (look.state == DemoFileState::Older) {
        qCWarning(lcSql).noquote() << QStringLiteral("The demo database %1 was made by an older build of the program; the "
                                                     "demo hospital was built anew in its place.")
                                          .arg(nativePath(path));
    }
    return true;
}

} // namespace

int standInSchemaVersion()
{
    static const int version = [] {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        QStringList folders = {QStringLiteral("schema"), QStringLiteral("demo")};
        for (const QString &client : demoHospitals())
            folders << demoHospitalFolder(client);
        for (const QString &folder : std::as_const(folders)) {
            for (const QString &path : scriptFiles(folder)) {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                hash.addData((folder + u'/' + QFileInfo(path).fileName()).toUtf8());
                hash.addData(file.readAll());
            }
        }
        const QByteArray digest = hash.result();
        // A positive 31-bit number: PRAGMA user_version holds it.
        const quint32 value = (quint32(quint8(digest[0])) << 24) | (quint32(quint8(digest[1])) << 16)
                              | (quint32(quint8(digest[2])) << 8) | quint32(quint8(digest[3]));
        return int(value & 0x7fffffff) | 1;
    }();
    return version;
}

QStringList demoHospitals()
{
    static const QStringList codes = [] {
        QStringList found;
        const QDir demo(standInRoot() + QStringLiteral("/demo"));
        for (const QString &folder : demo.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (!QDir(demo.filePath(folder)).entryList({QStringLiteral("*.sql")}, QDir::Files).isEmpty())
                found << folder;
        }
        return found;
    }();
    return codes;
}

void buildStandInDatabase(Connection &connection, bool withDemoRows, const QString &demoHospital)
{
    checkDemoHospital(demoHospital);
    Transaction transaction(connection);
    for (const QString &path : scriptFiles(QStringLiteral("schema")))
        runScript(connection, path);
    if (withDemoRows) {
        for (const QString &path : scriptFiles(QStringLiteral("demo")))
            runScript(connection, path);
        if (!demoHospital.isEmpty()) {
            for (const QString &path : scriptFiles(demoHospitalFolder(demoHospital)))
                runScript(connection, path);
        }
    }
    transaction.commit();
}

bool isDemoDatabase(const QString &file)
{
    return readHeader(file).demoMark;
}

bool ensureDemoDatabase(const QString &file, const QString &demoHospital)
{
    return ensureDemoFile(file, true, demoHospital);
}

void prepareDatabaseFile(const ConnectionSettings &settings, const QString &demoFile, const QString &demoHospital)
{
    if (settings.isOdbc() || settings.sqliteFile == QLatin1String(":memory:"))
        return;
    const bool isDemoPlace = !demoFile.isEmpty()
        && QFileInfo(settings.sqliteFile).absoluteFilePath() == QFileInfo(demoFile).absoluteFilePath();
    ensureDemoFile(settings.sqliteFile, isDemoPlace, isDemoPlace ? demoHospital : QString());
}

void copySqliteDatabase(Connection &from, Connection &to)
{
    sqlite3 *source = sqliteHandle(from);
    sqlite3 *target = sqliteHandle(to);
    if (!source || !target)
        throw DbError(QStringLiteral("Only SQLite databases can be copied."), kDemoFilesSource);
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(target)), kDemoFilesSource);
    sqlite3_backup_step(backup, -1);
    if (sqlite3_backup_finish(backup) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(target)), kDemoFilesSource);
}
} // namespace db
