#pragma once

#include "platform/db/Recordset.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace db {

class Connection;
struct ConnectionSettings;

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
 * cannot express is a C++ function registered by name.
 */

using StandInProcedure = std::function<Recordset(Connection &connection, const QVariantList &arguments)>;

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
Recordset runStandInProcedure(Connection &connection, const QString &name, const QVariantList &arguments,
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

/// The folder the stand-in's files are read from.
QString standInRoot();
/// A version of the schema and demo rows the program carries (changes with
/// any of their files).
int standInSchemaVersion();

/// The client codes of the demo hospitals the program carries besides the
/// standard one (the folders of demo/), e.g. "JEQ".
QStringList demoHospitals();

/// Creates the stand-in's tables on an open SQLite connection, and the demo
/// rows when asked: the standard demo's, then those of the client's demo
/// hospital `demoHospital` when one is named (a DbError when the program
/// carries none of that name). Missing files are no error (there is
/// nothing to build).
void buildStandInDatabase(Connection &connection, bool withDemoRows, const QString &demoHospital = {});

/// Builds the demo database at `file`, the demo's own place: when the file
/// does not exist or is empty, when an older build made it (its schema
/// version differs), or when it is a demo database that is damaged (cut
/// short, malformed). A file that is not a demo database (no demo mark) is
/// never changed: a sound one is left as it is, a damaged one is refused
/// with a DbError that names it and says what to do. Two starts at the same
/// moment build one after the other (a lock file beside it), each into a
/// build file of its own that is moved in place when whole. Answers true
/// when it built the file. Raises DbError when building fails; the old file
/// is then left as it was. `demoHospital` names a client's demo hospital
/// (see buildStandInDatabase()); each has a file of its own.
bool ensureDemoDatabase(const QString &file, const QString &demoHospital = {});
/// Readies the SQLite file that `settings` name before the program opens it
/// (nothing to do for a server). The default demo path `demoFile` is built
/// on demand as ensureDemoDatabase() does; any other file must exist, else
/// a DbError names the path (a mistyped setting never silently becomes a
/// new demo hospital); an older or damaged demo database there is rebuilt.
/// The demo place is built as the demo hospital `demoHospital`.
void prepareDatabaseFile(const ConnectionSettings &settings, const QString &demoFile, const QString &demoHospital = {});
/// Whether the file is a demo database made by this program (its mark).
bool isDemoDatabase(const QString &file);

/// Copies the whole contents of one SQLite connection's database into
/// another's (the test fixture copies a built stand-in instead of building
/// it again for each test).
void copySqliteDatabase(Connection &from, Connection &to);

} // namespace db
