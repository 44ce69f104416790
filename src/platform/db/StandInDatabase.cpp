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
#include <QHash>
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
#include <mutex>
#include <optional>
#include <tuple>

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

quint32 bigEndian32(const QByteArray &bytes, int offset)
{
    return (quint32(quint8(bytes[offset])) << 24) | (quint32(quint8(bytes[offset + 1])) << 16)
           | (quint32(quint8(bytes[offset + 2])) << 8) | quint32(quint8(bytes[offset + 3]));
}

/// Whether the file's first bytes carry the demo build's mark (SQLite's
/// magic and application_id, bytes 68..71). Never a verdict on the file's
/// soundness: that is SQLite's alone (inspectDemoFile()). Asked only of a
/// file SQLite could not read, to tell whose file it was.
bool carriesDemoMark(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.read(72);
    static const QByteArray magic("SQLite format 3\0", 16);
    return bytes.size() >= 72 && bytes.startsWith(magic) && bigEndian32(bytes, 68) == quint32(kDemoMark);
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

/// The engine's primary result code of an error it raised.
int engineCode(const DbError &error)
{
    return error.number() & 0xff;
}

/// Whether an engine's error says that the file itself is damaged (not a
/// database, a malformed page): a database that did not answer (another
/// program's lock, the nurse's stop, the bound of the wait), or a file that
/// could not be read at all (its rights, its disk), is not damaged.
bool isDamage(const DbError &error)
{
    if (error.fault() != DbError::Fault::None)
        return false;
    return engineCode(error) == SQLITE_NOTADB || engineCode(error) == SQLITE_CORRUPT;
}

/// The demo file opened as it stands: never made anew when it went meanwhile.
ConnectionSettings existingFile(const QString &path)
{
    ConnectionSettings settings = ConnectionSettings::sqlite(path);
    settings.createIfMissing = false;
    return settings;
}

/// The table a demo database keeps the version of the build that made it
/// in: its schema version (PRAGMA user_version) tells only whether it is
/// this build's, this says whether another build's was older or newer.
const QString kMadeByTable = QStringLiteral("standin_demo_made_by");

enum class DemoFileState {
    Missing,
    Empty,
    Current,
    OtherBuild,     ///< a demo of another build's schema (older, newer)
    DamagedDemo,
    Foreign,        ///< a sound SQLite file without the demo mark
    DamagedForeign, ///< a file SQLite cannot read, without the demo mark
    ReadOnlyFile,   ///< SQLite may only read the file
    ReadOnlyFolder, ///< SQLite cannot keep its journal beside the file
    Unopenable,     ///< SQLite cannot open it at all (a folder, no right to read)
};

struct DemoFileLook
{
    DemoFileState state = DemoFileState::Missing;
    QString finding;   ///< SQLite's own words on the file, for the program log
    QString madeBy;    ///< OtherBuild: the version of the build that made it ("" before builds said)
    int order = 0;     ///< OtherBuild: <0 an older build, >0 a newer one, 0 another build of this version
};

/// One number or non-number part of a version in dpkg's order: "~" before
/// the end, the end before letters, letters before other signs.
int versionCharOrder(QChar c)
{
    if (c.isNull() || c.isDigit())
        return 0;
    if (c.isLetter())
        return c.unicode();
    if (c == u'~')
        return -1;
    return c.unicode() + 256;
}

/// Compares two versions part by part as the package manager orders them
/// (the order the roll-out uses between builds).
int compareVersionParts(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    const auto at = [](const QString &text, qsizetype k) { return k < text.size() ? text[k] : QChar(); };
    while (i < a.size() || j < b.size()) {
        while ((i < a.size() && !a[i].isDigit()) || (j < b.size() && !b[j].isDigit())) {
            const int ac = versionCharOrder(at(a, i));
            const int bc = versionCharOrder(at(b, j));
            if (ac != bc)
                return ac - bc;
            ++i;
            ++j;
        }
        while (at(a, i) == u'0')
            ++i;
        while (at(b, j) == u'0')
            ++j;
        int firstDifference = 0;
        while (at(a, i).isDigit() && at(b, j).isDigit()) {
            if (firstDifference == 0)
                firstDifference = at(a, i).unicode() - at(b, j).unicode();
            ++i;
            ++j;
        }
        if (at(a, i).isDigit())
            return 1;
        if (at(b, j).isDigit())
            return -1;
        if (firstDifference != 0)
            return firstDifference;
    }
    return 0;
}

int compareVersions(const QString &a, const QString &b)
{
    // [epoch:]upstream[-revision]
    const auto split = [](const QString &version) {
        const qsizetype colon = version.indexOf(u':');
        const int epoch = colon > 0 ? version.left(colon).toInt() : 0;
        const QString rest = colon > 0 ? version.mid(colon + 1) : version;
        const qsizetype dash = rest.lastIndexOf(u'-');
        return std::tuple(epoch, dash > 0 ? rest.left(dash) : rest, dash > 0 ? rest.mid(dash + 1) : QString());
    };
    const auto [epochA, upstreamA, revisionA] = split(a);
    const auto [epochB, upstreamB, revisionB] = split(b);
    if (epochA != epochB)
        return epochA < epochB ? -1 : 1;
    if (const int upstream = compareVersionParts(upstreamA, upstreamB))
        return upstream;
    return compareVersionParts(revisionA, revisionB);
}

/// The version of this build, as a demo database it builds records it.
QString thisBuildsVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("0") : version;
}

/// SQLite's look at every page of the file on `connection`, inside the
/// transaction that holds it: empty when it is sound, else what it found.
QString quickCheckFinding(Connection &connection)
{
    try {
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

/// The version recorded by the build that made a demo of another schema;
/// empty when it was made before builds recorded theirs.
QString madeByOf(Connection &connection)
{
    const Recordset table = connection.runNative(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                                                 {kMadeByTable});
    if (table.value(0, 0).toInt() == 0)
        return {};
    const Recordset rows = connection.runNative(QStringLiteral("SELECT program_version FROM %1").arg(kMadeByTable));
    return rows.recordCount() > 0 ? rows.value(0, 0).toString() : QString();
}

/// What the file at `path` is, judged by SQLite alone under its own lock
/// and journal: the file is opened, a hot journal that a writer killed
/// mid-commit left is rolled back by SQLite as it takes its lock, and its
/// mark, schema version and (for this build's demo) quick check are read
/// in one transaction, so that no other program commits in between. A
/// database that does not answer (busy, stopped, past the bound) raises its
/// DbError: that is never damage. With `hold`, the transaction is SQLite's
/// write lock and stays open on `*hold` (the file is about to be replaced),
/// and the quick check is the `earlier` look's;
/// without, the look ends with a write SQLite is asked to make and undo
/// (the program writes to the file: a file or folder it cannot write is
/// found now, not at her first save).
DemoFileLook inspectDemoFile(const QString &path, std::optional<Connection> *hold = nullptr, const DemoFileLook *earlier = nullptr)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {DemoFileState::Missing, {}, {}, 0};
    if (info.isFile() && info.size() == 0 && journalsOf(path).isEmpty())
        return {DemoFileState::Empty, {}, {}, 0};
    std::optional<Connection> own;
    std::optional<Connection> &connection = hold ? *hold : own;
    DemoFileLook look;
    try {
        connection.emplace();
        connection->open(existingFile(path));
        sqlite3 *handle = sqliteHandle(*connection);
        // SQLite opens a file it may not write to read only.
        if (handle && sqlite3_db_readonly(handle, "main") == 1) {
            connection.reset();
            return {DemoFileState::ReadOnlyFile, QStringLiteral("SQLite opened it to read only"), {}, 0};
        }
        // Another writer's commit is waited for, never read mid-way. A
        // read lock only (no journal that a damaged file's failed read
        // would leave behind), but for the hold.
        connection->runNative(hold ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN"));
        const int mark = connection->runNative(QStringLiteral("PRAGMA application_id")).value(0, 0).toInt();
        const int version = connection->runNative(QStringLiteral("PRAGMA user_version")).value(0, 0).toInt();
        if (mark == kDemoMark && version != standInSchemaVersion()) {
            // Replaced whole, and kept as it is: its pages are not checked.
            look.state = DemoFileState::OtherBuild;
            look.madeBy = madeByOf(*connection);
            // A demo made before builds recorded theirs is older than this.
            look.order = look.madeBy.isEmpty() ? -1 : compareVersions(look.madeBy, thisBuildsVersion());
        } else {
            // Under the hold the pages are not read again (a damaged file's
            // failed read inside a write lock leaves a journal): the first
            // look's quick check, moments before, stands.
            look.finding = !hold ? quickCheckFinding(*connection) : earlier ? earlier->finding : QString();
            if (mark == kDemoMark)
                look.state = look.finding.isEmpty() ? DemoFileState::Current : DemoFileState::DamagedDemo;
            else
                look.state = look.finding.isEmpty() ? DemoFileState::Foreign : DemoFileState::DamagedForeign;
        }
        if (!hold)
            connection->runNative(QStringLiteral("ROLLBACK"));
        if (!hold && look.finding.isEmpty()) {
            try {
                // Its own transaction: a writer that waits for the look's
                // read lock to go is never waited for in turn.
                connection->runNative(QStringLiteral("BEGIN IMMEDIATE"));
                connection->runNative(QStringLiteral("PRAGMA user_version = %1").arg(version));
            } catch (const DbError &error) {
                if (error.fault() != DbError::Fault::None || isDamage(error))
                    throw;
                // The file itself was opened to write: a refusal to write
                // is its folder's, which takes no journal.
                const QString answered = QStringLiteral("SQLite answered: %1").arg(error.description());
                const bool folderWritable = QFileInfo(info.absolutePath()).isWritable();
                if (engineCode(error) == SQLITE_READONLY)
                    look = {folderWritable ? DemoFileState::ReadOnlyFile : DemoFileState::ReadOnlyFolder, answered, {}, 0};
                else if (engineCode(error) == SQLITE_CANTOPEN || engineCode(error) == SQLITE_PERM)
                    look = {DemoFileState::ReadOnlyFolder, answered, {}, 0};
                else
                    throw;
            }
        }
        if (!hold)
            connection.reset(); // ends the transaction: what it wrote is undone
        return look;
    } catch (const DbError &error) {
        connection.reset();
        const QString answered = QStringLiteral("SQLite answered: %1").arg(error.description());
        if (isDamage(error))
            return {carriesDemoMark(path) ? DemoFileState::DamagedDemo : DemoFileState::DamagedForeign, answered, {}, 0};
        if (error.fault() != DbError::Fault::None)
            throw;
        switch (engineCode(error)) {
        case SQLITE_READONLY: // a hot journal it may not roll back
            return {DemoFileState::ReadOnlyFile, answered, {}, 0};
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return {DemoFileState::Unopenable, answered, {}, 0};
        default:
            throw;
        }
    }
}

QString nativePath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

/// What IT reads (in the log-on's box) about a file the program does not
/// open, in the program's words: the engine's own are for the program log
/// (the DbError's detail).
[[noreturn]] void refuseFile(const QString &path, const DemoFileLook &look)
{
    const QString file = nativePath(path);
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    QString words;
    switch (look.state) {
    case DemoFileState::Missing:
        words = QStringLiteral("The database file %1 does not exist. Correct DatabaseFile in the program's "
                               "settings, or remove that setting to work with the demo hospital.")
                    .arg(file);
        break;
    case DemoFileState::Empty:
        words = QStringLiteral("The database file %1 is empty. Correct DatabaseFile in the program's settings, "
                               "or remove that setting to work with the demo hospital.")
                    .arg(file);
        break;
    case DemoFileState::Foreign:
        words = QStringLiteral("The file %1, where the program keeps its demo hospital, is not the demo database this "
                               "program builds, so it was left as it is. IT: move that file elsewhere (the program then "
                               "builds the demo hospital in its place), or name the database the program is to use as "
                               "DatabaseFile in the program's settings.")
                    .arg(file);
        break;
    case DemoFileState::ReadOnlyFile:
        words = QStringLiteral("The database file %1 can only be read, and the program writes to it (every save), so "
                               "it was not opened. IT: give the user who runs the program the right to write this file.")
                    .arg(file);
        break;
    case DemoFileState::ReadOnlyFolder:
        words = QStringLiteral("The folder %2 cannot be written, and the program keeps a journal beside the database "
                               "file %1 while it saves, so the file was not opened. IT: give the user who runs the "
                               "program the right to write this folder.")
                    .arg(file, folder);
        break;
    case DemoFileState::Unopenable:
        words = QStringLiteral("The database file %1 cannot be opened (it is not a file, or the user who runs the "
                               "program may not read it). IT: give that user the right to read and write it, or move "
                               "it elsewhere and start the program again.")
                    .arg(file);
        break;
    default:
        words = QStringLiteral("The database file %1 is damaged or is not a database, and it is not the demo database "
                               "this program builds, so it was left as it is. Restore it from a backup, or move it "
                               "elsewhere and start the program again.")
                    .arg(file);
        break;
    }
    DbError refusal(words, kDemoFilesSource);
    throw refusal.withDetail(look.finding);
}

/// Removes a SQLite file with the journal files SQLite keeps beside it.
void removeWithJournals(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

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
        // Which build made it: another build that finds it tells older from newer.
        connection.runNative(QStringLiteral("CREATE TABLE %1 (program_version TEXT NOT NULL)").arg(kMadeByTable));
        connection.runNative(QStringLiteral("INSERT INTO %1 (program_version) VALUES (?)").arg(kMadeByTable), {thisBuildsVersion()});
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

/// The name a demo file that is replaced is kept under beside its place:
/// its own name, why (`reason`: "damaged", "older-build", "newer-build",
/// "other-build") and when ("station-demo.sqlite.damaged-20261216-070512").
QString keptName(const QString &path, const QString &reason)
{
    const QString stem = QStringLiteral("%1.%2-%3").arg(path, reason, QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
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
        throw DbError(QStringLiteral("The demo database %1 cannot be kept as %2 (%3) before a new one is built, so it was "
                                     "left as it is. Move it elsewhere and start the program again.")
                          .arg(nativePath(path), nativePath(keptAs), QString::fromStdString(error.message())),
                      kDemoFilesSource);
    }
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

/// The line the program log gets for a file that was looked at and kept or
/// built: what it was and what became of it.
QString lookLine(const QString &path, const DemoFileLook &look, bool isDemoPlace, const QString &keptAs)
{
    const QString file = nativePath(path);
    switch (look.state) {
    case DemoFileState::Missing:
        return QStringLiteral("The demo database %1 was not there; the demo hospital was built in its place.").arg(file);
    case DemoFileState::Empty:
        return QStringLiteral("The demo database %1 was an empty file; the demo hospital was built in its place.").arg(file);
    case DemoFileState::Current:
        return QStringLiteral("The %1 %2 is this build's, and SQLite finds it sound: it is used as it is.")
            .arg(isDemoPlace ? QStringLiteral("demo database") : QStringLiteral("database file, a demo database,"), file);
    case DemoFileState::Foreign:
        return QStringLiteral("The database file %1 is not a demo database: it is used as it is, never changed.").arg(file);
    case DemoFileState::OtherBuild: {
        const QString build = look.madeBy.isEmpty()
                                  ? QStringLiteral("an older build of the program (one that did not record its version)")
                              : look.order < 0 ? QStringLiteral("an older build of the program (%1)").arg(look.madeBy)
                              : look.order > 0 ? QStringLiteral("a newer build of the program (%1)").arg(look.madeBy)
                                               : QStringLiteral("another build of this version (%1)").arg(look.madeBy);
        return QStringLiteral("The demo database %1 was made by %2, this build is %3. It was kept as %4, and the demo "
                              "hospital was built anew in its place.")
            .arg(file, build, thisBuildsVersion(), nativePath(keptAs));
    }
    case DemoFileState::DamagedDemo:
        return QStringLiteral("The demo database %1 was damaged (%2). It was kept as %3, and the demo hospital was built "
                              "anew in its place.")
            .arg(file, look.finding, nativePath(keptAs));
    default:
        return QStringLiteral("The database file %1: %2").arg(file, look.finding);
    }
}

/// What the nurse is told of a demo file replaced under her: why, and where
/// the copy is, since what she entered in it is only there now.
QString replacedWords(const DemoFileLook &look, const QString &keptAs)
{
    const QString why = look.state == DemoFileState::DamagedDemo ? QStringLiteral("was damaged")
                        : look.order < 0 ? QStringLiteral("was made by an older build of the program")
                        : look.order > 0 ? QStringLiteral("was made by a newer build of the program")
                                         : QStringLiteral("was made by another build of the program");
    return QStringLiteral("The demo hospital was built anew: its database file %1. What was entered in it before is "
                          "only in the copy kept as\r\n\r\n%2\r\n\r\nIT can open that copy; your work goes on in the new "
                          "demo hospital.")
        .arg(why, nativePath(keptAs));
}

/// The words of each demo file replaced (by its absolute path) that no
/// log-on to it has told yet.
struct ReplacedFiles
{
    std::mutex mutex;
    QHash<QString, QString> words;
};
ReplacedFiles &replacedFiles()
{
    static ReplacedFiles files;
    return files;
}

/// Readies the file; answers whether it built it and sets `line` to what
/// the program log says of it (`notice`: what the nurse is told of the file
/// it replaced and kept, empty when none was kept). Raises DbError (with a refusal's words, or
/// a database that did not answer).
bool readyDemoFile(const QString &path, bool isDemoPlace, const QString &demoHospital, QString &line, QString &notice)
{
    const auto needsBuild = [&](const DemoFileLook &look) {
        switch (look.state) {
        case DemoFileState::Current:
            return false;
        case DemoFileState::Foreign:
            // The hospital's own file is used as it is; at the demo's place
            // it is no demo, and the log-on would fail on its tables.
            if (isDemoPlace)
                refuseFile(path, look);
            return false;
        case DemoFileState::OtherBuild:
        case DemoFileState::DamagedDemo:
            return true;
        case DemoFileState::Missing:
        case DemoFileState::Empty:
            // Only the demo's own place gets a new demo hospital.
            if (!isDemoPlace)
                refuseFile(path, look);
            return true;
        case DemoFileState::DamagedForeign:
        case DemoFileState::ReadOnlyFile:
        case DemoFileState::ReadOnlyFolder:
        case DemoFileState::Unopenable:
            refuseFile(path, look);
        }
        return false;
    };
    removeStrayBuildFiles(path);
    DemoFileLook look = inspectDemoFile(path);
    if (!needsBuild(look)) {
        line = lookLine(path, look, isDemoPlace, {});
        return false;
    }

    const QFileInfo info(path);
    if (!info.absoluteDir().exists() && !QDir().mkpath(info.absolutePath()))
        throw DbError(QStringLiteral("Cannot create the folder %1 for the demo database. IT: give the user who runs the "
                                     "program the right to write its parent folder.")
                          .arg(QDir::toNativeSeparators(info.absolutePath())),
                      kDemoFilesSource);
    // Two starts at the same moment build one after the other; the second
    // then finds the first one's database.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // stale only when its process is gone, however long a build takes
    if (!lock.tryLock(kBuildWaitMs)) {
        throw DbError(lock.error() == QLockFile::LockFailedError
                          ? QStringLiteral("Another start of the program is still building the demo database %1. "
                                           "Wait for it, then start again.").arg(nativePath(path))
                          : QStringLiteral("Cannot build the demo database %1: its folder %2 cannot be written. IT: give "
                                           "the user who runs the program the right to write this folder.")
                                .arg(nativePath(path), QDir::toNativeSeparators(info.absolutePath())),
                      kDemoFilesSource);
    }
    // Looked at again under SQLite's write lock, held from here until the
    // file is replaced: one that another program holds, or that does not
    // answer, stays as it is, and none commits to it in between.
    std::optional<Connection> hold;
    const DemoFileLook first = look;
    // A file SQLite found damaged answers that before it would be kept
    // waiting: no program holds it, and SQLite's failed reads inside a
    // write lock would leave a journal beside it.
    look = inspectDemoFile(path, first.state == DemoFileState::DamagedDemo ? nullptr : &hold, &first);
    if (!needsBuild(look)) {
        line = lookLine(path, look, isDemoPlace, {});
        return false;
    }
    // A demo that is replaced may still hold rows someone wants (a newer
    // build's above all): it is kept beside it, and the log says where.
    QString reason;
    if (look.state == DemoFileState::DamagedDemo)
        reason = QStringLiteral("damaged");
    else if (look.state == DemoFileState::OtherBuild)
        reason = look.order < 0 ? QStringLiteral("older-build")
                 : look.order > 0 ? QStringLiteral("newer-build")
                                  : QStringLiteral("other-build");
    const QString keptAs = reason.isEmpty() ? QString() : keptName(path, reason);
    const QString building = buildBeside(path, demoHospital);
    // Journals SQLite did not play back (beside a file it could not read)
    // go with the file they belong to.
    moveInPlace(building, path, keptAs, journalsOf(path));
    hold.reset();
    line = lookLine(path, look, isDemoPlace, keptAs);
    if (!keptAs.isEmpty())
        notice = replacedWords(look, keptAs);
    return true;
}

/// Every start leaves one line in the program log on the database file:
/// what it was and what became of it, or why it was not opened (with
/// SQLite's own words, which the log-on's box does not show).
bool ensureDemoFile(const QString &path, bool isDemoPlace, const QString &demoHospital)
{
    try {
        checkDemoHospital(demoHospital);
        QString line;
        QString notice;
        const bool built = readyDemoFile(path, isDemoPlace, demoHospital, line, notice);
        if (!notice.isEmpty()) {
            qCWarning(lcSql).noquote() << line;
            // The nurse is told at the log-on that opens the file.
            ReplacedFiles &replaced = replacedFiles();
            const std::lock_guard<std::mutex> hold(replaced.mutex);
            replaced.words.insert(QFileInfo(path).absoluteFilePath(), notice);
        } else {
            qCInfo(lcSql).noquote() << line;
        }
        return built;
    } catch (const DbError &error) {
        // A database that did not answer (busy, stopped, lost, full) has its
        // line already: the connection logs each such fault with the file.
        if (error.fault() == DbError::Fault::None) {
            const QString detail = error.detail().isEmpty() ? QString() : QStringLiteral(" (%1)").arg(error.detail());
            qCWarning(lcSql).noquote() << QStringLiteral("The database file %1 was not opened: %2%3")
                                              .arg(nativePath(path), error.description(), detail);
        }
        throw;
    }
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

QString takeReplacedDemoNotice(const QString &file)
{
    ReplacedFiles &replaced = replacedFiles();
    const std::lock_guard<std::mutex> hold(replaced.mutex);
    return replaced.words.take(QFileInfo(file).absoluteFilePath());
}

bool isDemoDatabase(const QString &file)
{
    return carriesDemoMark(file);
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
