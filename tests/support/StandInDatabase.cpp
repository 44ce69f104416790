#include "StandInDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/StandInDatabase.h"
#include "support/ServerClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <tuple>

namespace testsupport {

namespace {

/// The minute of the stand-in's clock, local time ("202612171403"), as a
/// connection opened now reads it: the server's clock a test set, else the
/// machine's (libfaketime's in a clock run).
QString clockMinute()
{
    sqlite3 *handle = nullptr;
    QString minute;
    if (sqlite3_open(":memory:", &handle) == SQLITE_OK) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(handle, "SELECT strftime('%Y%m%d%H%M', 'now', 'localtime')", -1, &statement, nullptr) == SQLITE_OK
            && sqlite3_step(statement) == SQLITE_ROW)
            minute = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    sqlite3_close(handle);
    return minute;
}

/// Where the test programs of one run share the stand-ins they built
/// (STATION_TEST_STANDIN_CACHE, a folder the run owns, as scripts/test sets
/// it): each kind is built once a run instead of once a test program, which
/// was about a tenth of the suite's processor time. Empty when no folder is
/// set: the program then builds its own. The file's name holds everything
/// the database is made of: the version of the stand-in's files, the demo
/// hospital, and for the demo rows the minute they were built in. Those are dated from the
/// clock to the minute ("-3 hours" of now, 08:00 of today), so a copy made
/// in the same minute holds the very rows a build of its own would.
QString sharedTemplate(bool withDemoRows, const QString &demoHospital, const QString &minute)
{
    const QString folder = qEnvironmentVariable("STATION_TEST_STANDIN_CACHE");
    if (folder.isEmpty() || !QDir(folder).exists() || (withDemoRows && minute.isEmpty()))
        return {};
    const QString made = withDemoRows ? QStringLiteral("demo-%1-%2").arg(demoHospital.isEmpty() ? QStringLiteral("standard") : demoHospital, minute)
                                      : QStringLiteral("schema");
    return QDir(folder).filePath(QStringLiteral("standin-%1-%2.sqlite").arg(db::standInSchemaVersion()).arg(made));
}

/// Puts the built stand-in where the run's other programs find it: written
/// to a file of this process's own and moved into place whole, so that a
/// program never opens a half-written one. Another program that built the
/// same one at the same time replaces it with the same rows. Not sharing it
/// fails no test (the next program builds its own).
void shareTemplate(db::Connection &built, const QString &file)
{
    const QString writing = QStringLiteral("%1.%2.writing").arg(file).arg(QCoreApplication::applicationPid());
    try {
        {
            db::Connection copy;
            copy.open(db::ConnectionSettings::sqlite(writing));
            db::copySqliteDatabase(built, copy);
        }
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(QFile::encodeName(writing).toStdString()),
                                std::filesystem::path(QFile::encodeName(file).toStdString()), error);
    } catch (const db::DbError &) {
    }
    QFile::remove(writing);
}

/// The stand-in built once per test program (schema only, or with the demo
/// rows of a demo hospital), or copied from the one another program of the
/// run built; each test copies it, which is much faster than building it
/// again. The demo's rows are dated from the server's clock when they are
/// built, so a test that set the clock gets a copy built at its time.
using TemplateKey = std::tuple<bool, QString, qint64>;

std::map<TemplateKey, std::unique_ptr<db::Connection>> &templates()
{
    static std::map<TemplateKey, std::unique_ptr<db::Connection>> built;
    return built;
}

db::Connection &templateDatabase(bool withDemoRows, const QString &demoHospital)
{
    auto &slot = templates()[TemplateKey{withDemoRows, withDemoRows ? demoHospital : QString(), fixedServerTime()}];
    if (!slot) {
        // Closed while the application still runs: Qt's SQL drivers are gone
        // by the time static objects die.
        static const bool cleanup = [] {
            qAddPostRoutine([] { templates().clear(); });
            return true;
        }();
        Q_UNUSED(cleanup);
        const QString hospital = withDemoRows ? demoHospital : QString();
        auto connection = std::make_unique<db::Connection>();
        connection->open(db::ConnectionSettings::sqlite(QStringLiteral(":memory:")));
        const QString minute = clockMinute();
        const QString shared = sharedTemplate(withDemoRows, hospital, minute);
        if (!shared.isEmpty() && QFileInfo::exists(shared)) {
            db::Connection file;
            file.open(db::ConnectionSettings::sqlite(shared));
            db::copySqliteDatabase(file, *connection);
        } else {
            db::buildStandInDatabase(*connection, withDemoRows, hospital);
            // Built across a minute's turn, its rows are dated partly in the
            // next minute: this program keeps them, no other is given them.
            if (!shared.isEmpty() && (!withDemoRows || clockMinute() == minute))
                shareTemplate(*connection, shared);
        }
        slot = std::move(connection);
    }
    return *slot;
}

/// How deep the test's own writes (insert, exec) go.
int g_testsOwnRows = 0;

} // namespace

TestsOwnRows::TestsOwnRows()
{
    ++g_testsOwnRows;
}

TestsOwnRows::~TestsOwnRows()
{
    --g_testsOwnRows;
}

bool StandInDatabase::writingTestsOwnRows()
{
    return g_testsOwnRows > 0;
}

StandInDatabase::StandInDatabase() : StandInDatabase(Options{}) {}

StandInDatabase::StandInDatabase(Options options)
    : m_connection(std::make_unique<db::Connection>())
{
    if (options.onDisk) {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            throw db::DbError(QStringLiteral("Cannot create a temporary folder for the test database"));
        m_file = m_dir->filePath(QStringLiteral("standin.sqlite"));
    }
    m_connection->open(db::ConnectionSettings::sqlite(options.onDisk ? m_file : QStringLiteral(":memory:")));
    db::copySqliteDatabase(templateDatabase(options.withDemoRows, options.demoHospital), *m_connection);
    m_previousShared = db::hasShared() ? &db::shared() : nullptr;
    db::setShared(m_connection.get());
}

StandInDatabase::~StandInDatabase()
{
    if (db::hasShared() && &db::shared() == m_connection.get())
        db::setShared(m_previousShared);
    m_connection.reset();
}

db::Connection &StandInDatabase::connection()
{
    return *m_connection;
}

QString StandInDatabase::filePath() const
{
    return m_file;
}

void StandInDatabase::insert(const QString &table, const QVariantMap &row)
{
    TestsOwnRows own;
    QStringList columns;
    QStringList marks;
    QVariantList values;
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        columns << db::quoteSqlName(it.key());
        marks << QStringLiteral("?");
        values << it.value();
    }
    m_connection->execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(db::sqliteTableName(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                          values);
}

void StandInDatabase::insert(const QString &table, const QList<QVariantMap> &rows)
{
    TestsOwnRows own;
    db::Transaction transaction(*m_connection);
    for (const QVariantMap &row : rows)
        insert(table, row);
    transaction.commit();
}

db::Recordset StandInDatabase::rows(const QString &table, const QString &where, const QVariantList &values)
{
    QString text = QStringLiteral("SELECT * FROM %1").arg(db::sqliteTableName(table));
    if (!where.trimmed().isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    return m_connection->query(text, values);
}

int StandInDatabase::count(const QString &table, const QString &where, const QVariantList &values)
{
    QString text = QStringLiteral("SELECT COUNT(*) FROM %1").arg(db::sqliteTableName(table));
    if (!where.trimmed().isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    return m_connection->query(text, values).value(0, 0).toInt();
}

void StandInDatabase::exec(const QString &tsql, const QVariantList &values)
{
    TestsOwnRows own;
    m_connection->execute(tsql, values);
}

} // namespace testsupport
