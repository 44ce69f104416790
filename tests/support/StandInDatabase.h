#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/QtPrinters.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class QTemporaryDir;

namespace testsupport {

/// While one lives, the rows written on the program's connection are the
/// test's own (its fixture, another station's work it plays), not a save of
/// the program's: the check for a write outside a save passes over them.
/// StandInDatabase::insert() and exec() hold one.
class TestsOwnRows
{
public:
    TestsOwnRows();
    ~TestsOwnRows();
    TestsOwnRows(const TestsOwnRows &) = delete;
    TestsOwnRows &operator=(const TestsOwnRows &) = delete;
};

/// A fresh stand-in database for one test: built from db/standin/schema (and,
/// when asked, the demo rows), opened as a db::Connection and registered as
/// db::shared() for the test's lifetime.
class StandInDatabase
{
public:
    struct Options
    {
        bool withDemoRows = false;
        bool onDisk = false;
        /// With the demo rows: a client's demo hospital ("JEQ"), empty for
        /// the standard demo.
        QString demoHospital = {};
    };

    StandInDatabase(); // in memory, schema only
    explicit StandInDatabase(Options options);
    ~StandInDatabase(); // unregisters db::shared(), removes temp files
    StandInDatabase(const StandInDatabase &) = delete;
    StandInDatabase &operator=(const StandInDatabase &) = delete;

    db::Connection &connection();
    QString filePath() const; // the file when onDisk

    /// Inserts rows into a table named as in T-SQL ("STATION..tbNurseSetup").
    void insert(const QString &table, const QVariantMap &row);
    void insert(const QString &table, const QList<QVariantMap> &rows);

    /// Reads rows back for assertions; `where` is T-SQL with ? placeholders.
    db::Recordset rows(const QString &table, const QString &where = {}, const QVariantList &values = {});
    int count(const QString &table, const QString &where = {}, const QVariantList &values = {});
    void exec(const QString &tsql, const QVariantList &values = {});

    /// Whether a test is writing its own rows through insert() or exec()
    /// (from a box's script too, while the program's click is under way):
    /// they are the test's, not a save of the program's.
    static bool writingTestsOwnRows();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<db::Connection> m_connection;
    db::Connection *m_previousShared = nullptr;
    QString m_file;
};

} // namespace testsupport
