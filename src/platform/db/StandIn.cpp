#include "platform/db/StandIn.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/SqliteBackend.h"

#include "BuildInfo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>

namespace db {

namespace {

const QString kStandInSource = QStringLiteral("stand-in");
/// PRAGMA application_id of a demo database built by this program ("NSDM").
constexpr int kDemoMark = 0x4E53444D;

struct Procedure
{
    QString database;
    QString name;
    StandInProcedure function;             ///< a C++ stand-in
    QList<TranslatedStatement> statements; ///< or SQLite text
    int parameterCount = 0;
    bool isSql = false;
    bool readOnly = false; ///< SQLite text that only reads
    /// The server's type of a result column that SQLite computes without a
    /// declared type, by lower-case name: a line "-- result "StartDate" date"
    /// of the file.
    QHash<QString, ResultValue> resultTypes;
};

struct Registry
{
    QMutex mutex;
    QHash<QString, std::shared_ptr<Procedure>> registered; ///< by key()
    QHash<QString, std::shared_ptr<Procedure>> files;      ///< loaded files, by key()
    QStringList folders;                                   ///< extra procedure folders
    /// Counts the changes of the procedures the stand-in offers (one
    /// registered or taken back, a folder added or removed): the catalogue's
    /// copy is rewritten only when it moved.
    quint64 generation = 1;
    /// The procedures as standInProcedures() last listed them, and for
    /// which generation.
    QList<StandInProcedureInfo> listed;
    quint64 listedGeneration = 0;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

QString key(const QString &normalized)
{
    return normalized.toUpper();
}

/// "STATION..X" -> "STATION.X"; raises for a text that is no procedure name.
QString procedureName(const QString &name, const QString &currentDatabase)
{
    const QString normalized = normalizeObjectName(name, currentDatabase);
    if (normalized.isEmpty())
        throw DbError(QStringLiteral("no stand-in for %1").arg(name), kStandInSource);
    return normalized;
}

/// A statement that reads and writes nothing: a SELECT (or WITH ... SELECT)
/// with no word of a writing statement anywhere in it.
bool onlyReads(const QString &sqliteText)
{
    const QList<SqlToken> tokens = significantTokens(sqliteText);
    if (tokens.isEmpty() || !(tokens.first().is("select") || tokens.first().is("with") || tokens.first().is("values")))
        return false;
    return std::none_of(tokens.cbegin(), tokens.cend(), [](const SqlToken &token) {
        for (const char *writing : {"insert", "update", "delete", "replace", "create", "drop", "alter", "pragma", "attach"}) {
            if (token.is(writing))
                return true;
        }
        return false;
    });
}

/// The "-- result "Column" type" lines of a procedure file. A date that the
/// file computes in SQLite's own SQL has no declared type and would come
/// back as its text where the server hands back a date.
QHash<QString, ResultValue> resultTypes(const QString &normalized, const QString &text)
{
    static const QRegularExpression line(QStringLiteral(R"re(^\s*--\s*result\s+"([^"]+)"\s+(\w+)\s*$)re"),
                                         QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
    QHash<QString, ResultValue> types;
    for (auto it = line.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString type = match.captured(2).toLower();
        ResultValue value = ResultValue::AsStored;
        if (type == QLatin1String("date"))
            value = ResultValue::Date;
        else if (type == QLatin1String("datetime"))
            value = ResultValue::DateTime;
        else if (type == QLatin1String("datetime2"))
            value = ResultValue::DateTime2;
        else
            throw DbError(QStringLiteral("stand-in procedure %1: result type %2 of %3 is not known (date, datetime, datetime2)")
                              .arg(normalized, match.captured(2), match.captured(1)),
                          kStandInSource);
        types.insert(match.captured(1).toLower(), value);
    }
    return types;
}

std::shared_ptr<Procedure> sqlProcedure(const QString &normalized, const QString &text)
{
    auto procedure = std::make_shared<Procedure>();
    procedure->resultTypes = resultTypes(normalized, text);
    const qsizetype dot = normalized.indexOf(u'.');
    procedure->database = normalized.left(dot);
    procedure->name = normalized.mid(dot + 1);
    procedure->statements = prepareSqlite(text);
    procedure->isSql = true;
    procedure->readOnly = true;
    for (const TranslatedStatement &statement : std::as_const(procedure->statements)) {
        for (int parameter : statement.parameters)
            procedure->parameterCount = std::max(procedure->parameterCount, parameter + 1);
        procedure->readOnly = procedure->readOnly && onlyReads(statement.text);
    }
    return procedure;
}

QString readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()), kStandInSource);
    return QString::fromUtf8(file.readAll());
}

/// The procedure folders, in the order they are searched.
QStringList procedureFolders()
{
    QStringList folders = registry().folders;
    folders << standInRoot() + QStringLiteral("/procedures");
    return folders;
}

/// The file of a procedure in a folder, names compared without regard to case.
QString findFile(const QString &folder, const QString &database, const QString &name)
{
    QDir root(folder);
    const QStringList databases = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &each : databases) {
        if (each.compare(database, Qt::CaseInsensitive) != 0)
            continue;
        QDir dir(root.filePath(each));
        for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
            if (QFileInfo(file).completeBaseName().compare(name, Qt::CaseInsensitive) == 0)
                return dir.filePath(file);
        }
    }
    return {};
}

/// Looks a procedure up: registered ones first, then the files. Callers hold
/// the registry's mutex.
std::shared_ptr<Procedure> lookup(const QString &normalized)
{
    Registry &r = registry();
    const QString k = key(normalized);
    if (auto found = r.registered.value(k))
        return found;
    if (auto found = r.files.value(k))
        return found;
    const qsizetype dot = normalized.indexOf(u'.');
    const QString database = normalized.left(dot);
    const QString name = normalized.mid(dot + 1);
    for (const QString &folder : procedureFolders()) {
        const QString path = findFile(folder, database, name);
        if (path.isEmpty())
            continue;
        auto procedure = sqlProcedure(normalized, readFile(path));
        procedure->name = QFileInfo(path).completeBaseName();
        r.files.insert(k, procedure);
        return procedure;
    }
    return {};
}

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
    const QString text = readFile(path);
    if (sqlite3 *handle = sqliteHandle(connection)) {
        char *message = nullptr;
        if (sqlite3_exec(handle, text.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            const QString error = QString::fromUtf8(message ? message : "error");
            sqlite3_free(message);
            throw DbError(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error), kStandInSource);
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
                  kStandInSource);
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

/// SQLite's own look at every page of the file.
bool passesQuickCheck(const QString &path)
{
    try {
        Connection connection;
        connection.open(ConnectionSettings::sqlite(path));
        const Recordset rows = connection.runNative(QStringLiteral("PRAGMA quick_check"));
        return rows.recordCount() == 1 && rows.value(0, 0).toString() == QLatin1String("ok");
    } catch (const DbError &) {
        // A file that cannot even be opened is not a sound database.
        return false;
    }
}

enum class DemoFileState { Missing, Empty, Current, Older, DamagedDemo, Foreign, DamagedForeign };

DemoFileState inspectDemoFile(const QString &path)
{
    const FileHeader header = readHeader(path);
    if (!header.exists)
        return DemoFileState::Missing;
    if (header.isFile && header.size == 0)
        return DemoFileState::Empty;
    if (!header.isSqlite || header.truncated)
        return header.demoMark ? DemoFileState::DamagedDemo : DemoFileState::DamagedForeign;
    // The hospital's own file is only looked at, never opened for a check.
    if (!header.demoMark)
        return DemoFileState::Foreign;
    if (header.userVersion != standInSchemaVersion())
        return DemoFileState::Older;
    return passesQuickCheck(path) ? DemoFileState::Current : DemoFileState::DamagedDemo;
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
                      kStandInSource);
    case DemoFileState::Empty:
        throw DbError(QStringLiteral("The database file %1 is empty. Correct DatabaseFile in the program's settings, "
                                     "or remove that setting to work with the demo hospital.")
                          .arg(nativePath(path)),
                      kStandInSource);
    default:
        throw DbError(QStringLiteral("The database file %1 is damaged or is not a database, and it is not the "
                                     "demo database this program builds, so it was left as it is. Restore it from "
                                     "a backup, or move it elsewhere and start the program again.")
                          .arg(nativePath(path)),
                      kStandInSource);
    }
}

/// Removes a SQLite file with the journal files SQLite keeps beside it.
void removeWithJournals(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
}

/// Builds the demo hospital into a file of this process's own and moves it
/// over `path`, so that a failure, or another start building at the same
/// time, never leaves a half-built file where the program opens it.
void buildDemoFile(const QString &path, const QString &demoHospital)
{
    const QString building = QStringLiteral("%1.%2-%3.building")
                                 .arg(path)
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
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
    // A journal left by the file being replaced would be played onto the new one.
    for (const QString &suffix : {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(path + suffix);
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(building).toStdString()),
                            std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (error) {
        removeWithJournals(building);
        throw DbError(QStringLiteral("Cannot move the demo database into %1: %2")
                          .arg(nativePath(path), QString::fromStdString(error.message())),
                      kStandInSource);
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
    if (!needsBuild(inspectDemoFile(path)))
        return false;

    const QFileInfo info(path);
    if (!info.absoluteDir().exists() && !QDir().mkpath(info.absolutePath()))
        throw DbError(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(info.absolutePath())), kStandInSource);
    // Two starts at the same moment build one after the other; the second
    // then finds the first one's database.
    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0); // stale only when its process is gone, however long a build takes
    if (!lock.tryLock(kBuildWaitMs)) {
        throw DbError(lock.error() == QLockFile::LockFailedError
                          ? QStringLiteral("Another start of the program is still building the demo database %1. "
                                           "Wait for it, then start again.").arg(nativePath(path))
                          : QStringLiteral("Cannot build the demo database %1: its folder cannot be written.").arg(nativePath(path)),
                      kStandInSource);
    }
    if (!needsBuild(inspectDemoFile(path)))
        return false;
    buildDemoFile(path, demoHospital);
    return true;
}

} // namespace

void registerStandInProcedure(const QString &fullName, StandInProcedure function, int parameterCount)
{
    const QString normalized = procedureName(fullName, {});
    auto procedure = std::make_shared<Procedure>();
    const qsizetype dot = normalized.indexOf(u'.');
    procedure->database = normalized.left(dot);
    procedure->name = normalized.mid(dot + 1);
    procedure->function = std::move(function);
    procedure->parameterCount = parameterCount;
    QMutexLocker lock(&registry().mutex);
    registry().registered.insert(key(normalized), procedure);
    ++registry().generation;
}

void registerStandInProcedureSql(const QString &fullName, const QString &sqliteText)
{
    const QString normalized = procedureName(fullName, {});
    auto procedure = sqlProcedure(normalized, sqliteText);
    QMutexLocker lock(&registry().mutex);
    registry().registered.insert(key(normalized), procedure);
    ++registry().generation;
}

void unregisterStandInProcedure(const QString &fullName)
{
    const QString normalized = procedureName(fullName, {});
    QMutexLocker lock(&registry().mutex);
    registry().registered.remove(key(normalized));
    ++registry().generation;
}

void addStandInProcedureFolder(const QString &folder)
{
    QMutexLocker lock(&registry().mutex);
    registry().folders.prepend(folder);
    registry().files.clear();
    ++registry().generation;
}

void removeStandInProcedureFolder(const QString &folder)
{
    QMutexLocker lock(&registry().mutex);
    registry().folders.removeAll(folder);
    registry().files.clear();
    ++registry().generation;
}

bool hasStandInProcedure(const QString &name, const QString &currentDatabase)
{
    const QString normalized = normalizeObjectName(name, currentDatabase);
    if (normalized.isEmpty())
        return false;
    QMutexLocker lock(&registry().mutex);
    return lookup(normalized) != nullptr;
}

Recordset runStandInProcedure(Connection &connection, const QString &name, const QVariantList &arguments,
                              const QString &currentDatabase)
{
    const QString normalized = procedureName(name, currentDatabase);
    std::shared_ptr<Procedure> procedure;
    {
        QMutexLocker lock(&registry().mutex);
        procedure = lookup(normalized);
    }
    if (!procedure)
        throw DbError(QStringLiteral("no stand-in for %1").arg(name), kStandInSource);

    // A procedure that only reads takes no write lock: a check before a
    // save goes on while another program writes. Any other is, outside a
    // save, a transaction of its own (which takes the write lock at once);
    // inside one, a save point.
    std::optional<Transaction> transaction;
    if (!procedure->readOnly)
        transaction.emplace(connection);
    Recordset result;
    if (!procedure->isSql) {
        result = procedure->function(connection, arguments);
    } else {
        if (arguments.size() > procedure->parameterCount)
            throw DbError(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(procedure->name),
                          name);
        bool haveRows = false;
        for (const TranslatedStatement &statement : std::as_const(procedure->statements)) {
            Recordset rows = connection.runNative(statement.text, statement.bind(arguments));
            if (statement.returnsRows || rows.fieldCount() > 0) {
                result = std::move(rows);
                haveRows = true;
            }
        }
        if (!haveRows)
            result = Recordset();
        if (!procedure->resultTypes.isEmpty()) {
            QList<ResultValue> values;
            for (const QString &field : result.fieldNames())
                values << procedure->resultTypes.value(field.toLower(), ResultValue::AsStored);
            answerAsServer(result, values);
        }
    }
    if (transaction)
        transaction->commit();
    return result;
}

QList<StandInProcedureInfo> standInProcedures()
{
    QMutexLocker lock(&registry().mutex);
    // The files of the folders do not change while the program runs; what
    // is registered does, and counts as a new generation.
    if (registry().listedGeneration == registry().generation)
        return registry().listed;
    std::map<QString, StandInProcedureInfo> byKey;
    // Files first; the registered ones take their place.
    for (const QString &folder : procedureFolders()) {
        QDirIterator it(folder, {QStringLiteral("*.sql")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo file(it.next());
            const QString normalized = file.dir().dirName().toUpper() + u'.' + file.completeBaseName();
            if (byKey.count(key(normalized)))
                continue;
            if (auto procedure = lookup(normalized))
                byKey[key(normalized)] = {procedure->database, procedure->name, procedure->parameterCount};
        }
    }
    for (const auto &procedure : std::as_const(registry().registered)) {
        byKey[key(procedure->database + u'.' + procedure->name)] = {procedure->database, procedure->name,
                                                                   procedure->parameterCount};
    }
    QList<StandInProcedureInfo> list;
    for (const auto &[k, info] : byKey)
        list << info;
    registry().listed = list;
    registry().listedGeneration = registry().generation;
    return list;
}

quint64 standInProceduresGeneration()
{
    QMutexLocker lock(&registry().mutex);
    return registry().generation;
}

namespace {

/// Runs one statement of the catalogue's upkeep; raises on failure.
void runUpkeep(QSqlQuery &query, const QString &text, const QVariantList &values = {})
{
    if (!query.prepare(text))
        throw DbError(query.lastError().text(), kStandInSource);
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError(query.lastError().text(), kStandInSource);
}

/// Runs a statement once per row of `columns` (one list of values per column).
void runUpkeepBatch(QSqlQuery &query, const QString &text, const QList<QVariantList> &columns)
{
    if (columns.isEmpty() || columns.first().isEmpty())
        return;
    if (!query.prepare(text))
        throw DbError(query.lastError().text(), kStandInSource);
    for (const QVariantList &column : columns)
        query.addBindValue(column);
    if (!query.execBatch())
        throw DbError(query.lastError().text(), kStandInSource);
}

} // namespace

void refreshStandInCatalogue(const QSqlDatabase &engine, const QString &database)
{
    // The server keeps its catalogue itself; the stand-in keeps a copy in
    // temporary tables. Their upkeep is no statement the program sends, so
    // it runs beside the counted path, and it rewrites the copy only when
    // the procedures, the tables or the database asked for differ from what
    // the copy was written for. What it was written for is kept in a table
    // of its own in the same temporary schema, so a rolled-back transaction
    // takes the copy and its mark back together.
    QSqlQuery query(engine);
    runUpkeep(query, QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS \"information_schema.parameters\" (SPECIFIC_CATALOG TEXT COLLATE NOCASE, "
        "SPECIFIC_SCHEMA TEXT COLLATE NOCASE, SPECIFIC_NAME TEXT COLLATE NOCASE, ORDINAL_POSITION INTEGER, "
        "PARAMETER_MODE TEXT, PARAMETER_NAME TEXT COLLATE NOCASE, DATA_TYPE TEXT)"));
    runUpkeep(query, QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS \"sys.procedures\" (name TEXT COLLATE NOCASE, object_id INTEGER, "
        "schema_id INTEGER, type TEXT, type_desc TEXT)"));
    runUpkeep(query, QStringLiteral(
        "CREATE TEMP TABLE IF NOT EXISTS \"sys.tables\" (name TEXT COLLATE NOCASE, object_id INTEGER, "
        "schema_id INTEGER, type TEXT, type_desc TEXT)"));
    runUpkeep(query, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS standin_catalogue_mark (mark TEXT)"));

    // What the copy is written for: the database asked for, the generation
    // of the procedures and the version of the database's schema (which
    // SQLite moves at every table made or dropped). Two reads, whatever the
    // number of procedures: a lookup costs the same at the first save of a
    // shift and at the thousandth.
    runUpkeep(query, QStringLiteral("PRAGMA main.schema_version"));
    const qint64 schemaVersion = query.next() ? query.value(0).toLongLong() : -1;
    query.finish();
    const QString mark = QStringLiteral("%1 %2 %3").arg(database.toUpper()).arg(standInProceduresGeneration()).arg(schemaVersion);
    runUpkeep(query, QStringLiteral("SELECT mark FROM temp.standin_catalogue_mark"));
    const bool current = query.next() && query.value(0).toString() == mark;
    query.finish();
    if (current)
        return;

    QList<StandInProcedureInfo> procedures;
    for (const StandInProcedureInfo &procedure : standInProcedures()) {
        if (database.isEmpty() || procedure.database.compare(database, Qt::CaseInsensitive) == 0)
            procedures << procedure;
    }
    QStringList tables;
    runUpkeep(query, QStringLiteral(
        "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name LIKE '%.%' ORDER BY name"));
    while (query.next()) {
        const QString full = query.value(0).toString();
        if (database.isEmpty() || full.left(full.indexOf(u'.')).compare(database, Qt::CaseInsensitive) == 0)
            tables << full.mid(full.indexOf(u'.') + 1);
    }
    query.finish();

    runUpkeep(query, QStringLiteral("DELETE FROM temp.\"information_schema.parameters\""));
    runUpkeep(query, QStringLiteral("DELETE FROM temp.\"sys.procedures\""));
    runUpkeep(query, QStringLiteral("DELETE FROM temp.\"sys.tables\""));
    runUpkeep(query, QStringLiteral("DELETE FROM temp.standin_catalogue_mark"));

    QVariantList procedureNames, procedureIds;
    QVariantList parameterDatabases, parameterProcedures, parameterOrdinals, parameterNames;
    int objectId = 0;
    for (const StandInProcedureInfo &procedure : std::as_const(procedures)) {
        procedureNames << procedure.name;
        procedureIds << ++objectId;
        for (int i = 1; i <= procedure.parameterCount; ++i) {
            parameterDatabases << procedure.database;
            parameterProcedures << procedure.name;
            parameterOrdinals << i;
            parameterNames << QStringLiteral("@p%1").arg(i);
        }
    }
    QVariantList tableNames, tableIds;
    for (const QString &table : std::as_const(tables)) {
        tableNames << table;
        tableIds << ++objectId;
    }
    runUpkeepBatch(query, QStringLiteral("INSERT INTO temp.\"sys.procedures\" VALUES (?, ?, 1, 'P', 'SQL_STORED_PROCEDURE')"),
                   {procedureNames, procedureIds});
    runUpkeepBatch(query, QStringLiteral("INSERT INTO temp.\"information_schema.parameters\" "
                                         "VALUES (?, 'dbo', ?, ?, 'IN', ?, 'varchar')"),
                   {parameterDatabases, parameterProcedures, parameterOrdinals, parameterNames});
    runUpkeepBatch(query, QStringLiteral("INSERT INTO temp.\"sys.tables\" VALUES (?, ?, 1, 'U', 'USER_TABLE')"),
                   {tableNames, tableIds});
    runUpkeep(query, QStringLiteral("INSERT INTO temp.standin_catalogue_mark VALUES (?)"), {mark});
}

QString standInRoot()
{
    static const QString root = [] {
        if (QFileInfo(QStringLiteral(":/db/standin")).isDir())
            return QStringLiteral(":/db/standin");
        QString source = qEnvironmentVariable("STATION_SOURCE_DIR");
        if (source.isEmpty())
            source = QStringLiteral(STATION_SOURCE_DIR);
        return source + QStringLiteral("/db/standin");
    }();
    return root;
}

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
        throw DbError(QStringLiteral("Only SQLite databases can be copied."), kStandInSource);
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(target)), kStandInSource);
    sqlite3_backup_step(backup, -1);
    if (sqlite3_backup_finish(backup) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(target)), kStandInSource);
}

} // namespace db
