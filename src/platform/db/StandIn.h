#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/StandInFiles.h"
#include "platform/db/StandInSession.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace db {

/*
 * The embedded stand-in of the hospital's databases (SQLite).
 *
 * Its files travel inside the program as resources (":/db/standin/...";
 * when the program was built without them, the source tree's db/standin):
 *   schema/<DATABASE>.sql               tables, SQLite DDL (text columns COLLATE NOCASE)
 *   demo/<DATABASE>.sql                 the demo hospital's rows
 *   demo/<CLIENT>/<name>.sql            what makes the demo a client's own
 *                                       (its client code, its switches)
 *   procedures/<DATABASE>/<name>.sql    stand-in stored procedures
 *
 * A stand-in procedure file is SQLite SQL with positional parameters ?1, ?2,
 * ...; it may hold several statements separated by ";"; the rows of the last
 * statement that returns rows are its result. An argument the caller leaves
 * out is NULL; more arguments than the procedure has is an error, as on the
 * server. A procedure runs as a whole or not at all (a save point wraps it).
 * Names compare without regard to case. A procedure that needs logic SQL
 * cannot express is a C++ function registered by name; it runs its
 * statements on the stand-in's engine (StandInSession), inside its own save
 * point, as a procedure's statements run inside the hospital's server.
 *
 * Building the demo database from these files is StandInDatabase.h's.
 */

using StandInProcedure = std::function<Recordset(StandInSession &session, const QVariantList &arguments)>;

/// Registers a C++ stand-in for a procedure ("STATION..Nurse_X"); it takes
/// precedence over a file of the same name. Register from code that runs at
/// start (and in tests), not from a static object of a library: the linker
/// may drop those. `parameterCount` is what the catalogue reports.
void registerStandInProcedure(const QString &fullName, StandInProcedure procedure, int parameterCount = 0);
/// Registers a procedure from SQLite text, as if it were a file.
void registerStandInProcedureSql(const QString &fullName, const QString &sqliteText);
void unregisterStandInProcedure(const QString &fullName);
/// Adds a folder laid out as procedures/ (<DATABASE>/<name>.sql); searched
/// after the registered procedures and before the built-in files.
void addStandInProcedureFolder(const QString &folder);
void removeStandInProcedureFolder(const QString &folder);

/// True when a stand-in of that name exists ("STATION..X", "STATION.dbo.X",
/// or a bare name in `currentDatabase`).
bool hasStandInProcedure(const QString &name, const QString &currentDatabase = {});
/// Runs a stand-in procedure; raises DbError "no stand-in for X" when there
/// is none.
Recordset runStandInProcedure(StandInSession &session, const QString &name, const QVariantList &arguments,
                              const QString &currentDatabase = {});
/// The procedures of the stand-in, as "DATABASE.name", with their parameter
/// counts (the highest ?N of a file).
struct StandInProcedureInfo
{
    QString database;
    QString name;
    int parameterCount = 0;
};
QList<StandInProcedureInfo> standInProcedures();
/// Moves whenever the procedures standInProcedures() lists may have changed.
quint64 standInProceduresGeneration();

/// Fills the stand-in's answers to the server's catalogue views
/// (information_schema.parameters, sys.procedures, sys.tables) for the
/// database `database` (all databases when empty), on the stand-in's open
/// Qt connection `engine`. Its backend calls it before a statement that
/// reads them. It rewrites them only when the
/// procedures, the tables or the database differ from the last time, and
/// none of its work counts as a statement of the connection (the server
/// keeps its catalogue itself).
void refreshStandInCatalogue(const QSqlDatabase &engine, const QString &database);

} // namespace db
