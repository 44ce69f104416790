#pragma once

#include "platform/db/SchemaTypes.h"

#include <QHash>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

/// The declarations of the tables of one open SQLite stand-in, read from the
/// database itself (its tables and temporary tables alike) and kept until
/// its schema changes. A table that agrees with the shipped schema is
/// answered as that one, so that translations of statements on the shipped
/// tables stay shared between databases.
class SqliteDeclarations final : public TableDeclarations
{
public:
    explicit SqliteDeclarations(sqlite3 *handle);
    ~SqliteDeclarations() override;
    SqliteDeclarations(const SqliteDeclarations &) = delete;
    SqliteDeclarations &operator=(const SqliteDeclarations &) = delete;

    const SchemaTable *table(const QString &name) override;
    quint64 generation() override;

private:
    int schemaVersion(sqlite3_stmt *statement) const;

    quint64 m_serial;            ///< tells this database from every other opened in the run
    sqlite3_stmt *m_mainVersion = nullptr;
    sqlite3_stmt *m_tempVersion = nullptr;
    sqlite3_stmt *m_columns = nullptr;
    quint64 m_generation = 0;    ///< of the tables below
    /// By lower-case name, null for one the database lacks. Shared, so that a
    /// table answered stays where it is while others are read.
    QHash<QString, std::shared_ptr<const SchemaTable>> m_tables;
};

} // namespace db
