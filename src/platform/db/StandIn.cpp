#include "platform/db/StandIn.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/ServerValues.h"
#include "platform/db/StandInFiles.h"


#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <map>
#include <optional>

namespace db {

namespace {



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
    /// Each folder's procedure files, by database and name in lower case,
    /// read once: a folder holds some hundreds of them.
    QHash<QString, QHash<QString, QString>> folderFiles;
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
        throw DbError(QStringLiteral("no stand-in for %1").arg(name), standInSource());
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
                          standInSource());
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

/// The procedure folders, in the order they are searched.
QStringList procedureFolders()
{
    QStringList folders = registry().folders;
    folders << standInRoot() + QStringLiteral("/procedures");
    return folders;
}

/// The file of a procedure in a folder, names compared without regard to
/// case. The folder's files are listed once; a name not among them has the
/// folder listed again, for a file written since. Callers hold the
/// registry's mutex.
QString findFile(const QString &folder, const QString &database, const QString &name)
{
    const QString wanted = database.toLower() + u'/' + name.toLower();
    auto known = registry().folderFiles.find(folder);
    if (known != registry().folderFiles.end() && known->contains(wanted))
        return known->value(wanted);
    QHash<QString, QString> files;
    QDir root(folder);
    for (const QString &each : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QDir dir(root.filePath(each));
        for (const QString &file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
            const QString byName = each.toLower() + u'/' + QFileInfo(file).completeBaseName().toLower();
            if (!files.contains(byName))
                files.insert(byName, dir.filePath(file));
        }
    }
    return registry().folderFiles.insert(folder, files)->value(wanted);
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
        auto procedure = sqlProcedure(normalized, readStandInFile(path));
        procedure->name = QFileInfo(path).completeBaseName();
        r.files.insert(k, procedure);
        return procedure;
    }
    return {};
}

/// A procedure's own transaction: undone unless the procedure ran whole.
class ProcedureTransaction
{
public:
    explicit ProcedureTransaction(StandInSession &session) : m_session(session) { m_session.beginProcedure(); }
    ~ProcedureTransaction()
    {
        if (m_done)
            return;
        try {
            m_session.rollbackProcedure();
        } catch (...) {
            // A destructor must not throw: the error that ended the
            // procedure is already on its way to the caller.
        }
    }
    ProcedureTransaction(const ProcedureTransaction &) = delete;
    ProcedureTransaction &operator=(const ProcedureTransaction &) = delete;

    void commit()
    {
        m_session.commitProcedure();
        m_done = true;
    }

private:
    StandInSession &m_session;
    bool m_done = false;
};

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
    registry().folderFiles.remove(folder);
    ++registry().generation;
}

void removeStandInProcedureFolder(const QString &folder)
{
    QMutexLocker lock(&registry().mutex);
    registry().folders.removeAll(folder);
    registry().files.clear();
    registry().folderFiles.remove(folder);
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

Recordset runStandInProcedure(StandInSession &session, const QString &name, const QVariantList &arguments,
                              const QString &currentDatabase)
{
    const QString normalized = procedureName(name, currentDatabase);
    std::shared_ptr<Procedure> procedure;
    {
        QMutexLocker lock(&registry().mutex);
        procedure = lookup(normalized);
    }
    if (!procedure)
        throw DbError(QStringLiteral("no stand-in for %1").arg(name), standInSource());

    // A procedure that only reads takes no write lock: a check before a
    // save goes on while another program writes. Any other is, outside a
    // save, a transaction of its own (which takes the write lock at once);
    // inside one, a save point.
    std::optional<ProcedureTransaction> transaction;
    if (!procedure->readOnly)
        transaction.emplace(session);
    Recordset result;
    if (!procedure->isSql) {
        result = procedure->function(session, arguments);
    } else {
        if (arguments.size() > procedure->parameterCount)
            throw DbError(QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(procedure->name),
                          name);
        bool haveRows = false;
        for (const TranslatedStatement &statement : std::as_const(procedure->statements)) {
            Recordset rows = session.runNative(statement.text, statement.bind(arguments));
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
        throw DbError(query.lastError().text(), standInSource());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw DbError(query.lastError().text(), standInSource());
}

/// Runs a statement once per row of `columns` (one list of values per column).
void runUpkeepBatch(QSqlQuery &query, const QString &text, const QList<QVariantList> &columns)
{
    if (columns.isEmpty() || columns.first().isEmpty())
        return;
    if (!query.prepare(text))
        throw DbError(query.lastError().text(), standInSource());
    for (const QVariantList &column : columns)
        query.addBindValue(column);
    if (!query.execBatch())
        throw DbError(query.lastError().text(), standInSource());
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

} // namespace db

