#include "platform/db/SqliteDeclarations.h"

#include "platform/db/DbError.h"

#include <QHashFunctions>

#include <sqlite3.h>

#include <atomic>

namespace db {

namespace {

sqlite3_stmt *prepare(sqlite3 *handle, const char *text)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(handle, text, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

std::atomic<quint64> g_serial{0};

} // namespace

SqliteDeclarations::SqliteDeclarations(sqlite3 *handle)
    : m_serial(++g_serial),
      m_mainVersion(prepare(handle, "PRAGMA main.schema_version")),
      m_tempVersion(prepare(handle, "PRAGMA temp.schema_version")),
      m_columns(prepare(handle, "SELECT name, type FROM pragma_table_info(?1) ORDER BY cid"))
{
}

SqliteDeclarations::~SqliteDeclarations()
{
    sqlite3_finalize(m_mainVersion);
    sqlite3_finalize(m_tempVersion);
    sqlite3_finalize(m_columns);
}

int SqliteDeclarations::schemaVersion(sqlite3_stmt *statement) const
{
    if (!statement)
        return 0;
    const int step = sqlite3_step(statement);
    const int version = step == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
    sqlite3_reset(statement);
    // A database another program keeps locked has no version to read: the
    // statement that asked fails as busy (its wait already spent), rather
    // than reading the tables as if none had changed and waiting again.
    if ((step & 0xff) == SQLITE_BUSY || (step & 0xff) == SQLITE_LOCKED)
        throw DbError::busy(QString::fromUtf8(sqlite3_sql(statement)), step);
    if (step != SQLITE_ROW && step != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errstr(step)), QString::fromUtf8(sqlite3_sql(statement)), step);
    return version;
}

quint64 SqliteDeclarations::generation()
{
    // Any CREATE, ALTER or DROP moves the schema version of its database.
    const quint64 generation = qHashMulti(0, m_serial, schemaVersion(m_mainVersion), schemaVersion(m_tempVersion));
    return generation == 0 ? 1 : generation;
}

const SchemaTable *SqliteDeclarations::table(const QString &name)
{
    const quint64 now = generation();
    if (now != m_generation) {
        m_tables.clear();
        m_generation = now;
    }
    const QString key = name.toLower();
    auto found = m_tables.find(key);
    if (found == m_tables.end()) {
        std::shared_ptr<SchemaTable> declared;
        if (m_columns) {
            const QByteArray utf8 = name.toUtf8();
            sqlite3_bind_text(m_columns, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            int step = SQLITE_ROW;
            while ((step = sqlite3_step(m_columns)) == SQLITE_ROW) {
                if (!declared) {
                    declared = std::make_shared<SchemaTable>();
                    declared->name = name;
                }
                auto text = [&](int column) {
                    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_columns, column)),
                                             sqlite3_column_bytes(m_columns, column));
                };
                declared->addColumn(text(0), text(1));
            }
            sqlite3_reset(m_columns);
            sqlite3_clear_bindings(m_columns);
            // A table whose columns could not be read is not taken for one
            // the database lacks.
            if ((step & 0xff) == SQLITE_BUSY || (step & 0xff) == SQLITE_LOCKED)
                throw DbError::busy(QString::fromUtf8(sqlite3_sql(m_columns)), step);
            if (step != SQLITE_DONE)
                throw DbError(QString::fromUtf8(sqlite3_errstr(step)), QString::fromUtf8(sqlite3_sql(m_columns)), step);
        }
        found = m_tables.insert(key, declared);
    }
    const SchemaTable *table = found->get();
    if (!table)
        return nullptr;
    // The shipped table itself where the database declares it so.
    const SchemaTable *shipped = schemaTable(name);
    if (shipped && shipped->columns == table->columns && shipped->types == table->types && shipped->lengths == table->lengths
        && shipped->padded == table->padded)
        return shipped;
    return table;
}

} // namespace db
