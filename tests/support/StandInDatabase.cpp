#include "StandInDatabase.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/StandInDatabase.h"
#include "support/ServerClock.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <map>
#include <tuple>

namespace testsupport {

namespace {

/// The stand-in built once per test program (schema only, or with the demo
/// rows of a demo hospital); each test copies it, which is much faster than
/// building it again. The demo's rows are dated from the server's clock when
/// they are built, so a test that set the clock gets a copy built at its time.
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
        auto connection = std::make_unique<db::Connection>();
        connection->open(db::ConnectionSettings::sqlite(QStringLiteral(":memory:")));
        db::buildStandInDatabase(*connection, withDemoRows, withDemoRows ? demoHospital : QString());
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
