#pragma once

#include <QString>
#include <QStringList>

namespace db {

class Connection;
struct ConnectionSettings;

/*
 * The stand-in's database as a whole: its tables and demo rows built from
 * the stand-in's files (StandIn.h) on a connection, the demo hospital's file
 * kept current, and a built database copied. These are clients of the
 * connection, as the program is; the engine itself never builds a database.
 */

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
/// does not exist or is empty, when another build made it (its schema
/// version differs: older or newer, as the version that build recorded in
/// the file says), or when it is a demo database that SQLite finds damaged.
/// The file is judged by SQLite alone, under its own lock and journal
/// (opened, a hot journal rolled back, its mark, version and quick check
/// read in one transaction): a database that does not answer (another
/// program's lock or commit, the nurse's stop, the bound of the wait) is
/// never damage: its DbError (busy, stopped) is raised and the file is left
/// as it is. A demo that is replaced is first kept beside it under a dated
/// name ("<file>.damaged-…", "<file>.older-build-…", "<file>.newer-build-…")
/// and is replaced only under SQLite's write lock. A file that is not a demo
/// database (no demo mark), one that can only be read, one in a folder that
/// cannot be written, or one SQLite cannot open is never changed: it is
/// refused with a DbError in the program's words that names it and says
/// what IT can do (SQLite's words in its detail and the program log). Each
/// call leaves one line in the program log: what the file was and what
/// became of it. Two starts at the same moment build one after the other
/// (a lock file beside it), each into a build file of its own that is moved
/// in place when whole. Answers true when it built the file. Raises DbError
/// when building fails; the old file is then left as it was. `demoHospital`
/// names a client's demo hospital (see buildStandInDatabase()); each has a
/// file of its own.
bool ensureDemoDatabase(const QString &file, const QString &demoHospital = {});
/// Readies the SQLite file that `settings` name before the program opens it
/// (nothing to do for a server). The default demo path `demoFile` is built
/// on demand as ensureDemoDatabase() does; any other file must exist, else
/// a DbError names the path (a mistyped setting never silently becomes a
/// new demo hospital); a demo database of another build, or a damaged one,
/// there is rebuilt (the old one kept); a file that is no demo is used as
/// it is.
/// The demo place is built as the demo hospital `demoHospital`.
void prepareDatabaseFile(const ConnectionSettings &settings, const QString &demoFile, const QString &demoHospital = {});
/// What the nurse is told, once, of the demo database at `file` that
/// ensureDemoDatabase() or prepareDatabaseFile() replaced and kept beside it
/// (damaged, or another build's): why, and the copy's path, since what was
/// entered in it is only there. Empty when none was replaced since the last
/// call for that file; the log-on that opens the file asks it.
QString takeReplacedDemoNotice(const QString &file);
/// Whether the file is a demo database made by this program (its mark).
bool isDemoDatabase(const QString &file);

/// Copies the whole contents of one SQLite connection's database into
/// another's (the test fixture copies a built stand-in instead of building
/// it again for each test).
void copySqliteDatabase(Connection &from, Connection &to);

} // namespace db
