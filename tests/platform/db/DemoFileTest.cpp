// The demo database file at the demo path: built when missing, rebuilt when
// an older build or damage calls for it, never a file that is not the demo's
// own; and two first starts at the same moment end with one whole demo.

#include "platform/db/CallPolicy.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/LogOn.h"
#include "platform/db/StandInDatabase.h"
#include "support/HelperProcess.h"
#include "support/OtherProgramLock.h"
#include "support/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char *const kDemoFileVariable = "STATION_TEST_DEMO_FILE";

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeContents(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

/// A whole demo database: its mark, SQLite's own check, and the rows a login reads.
void expectSoundDemo(const QString &path)
{
    EXPECT_TRUE(db::isDemoDatabase(path));
    db::Connection connection;
    connection.open(db::ConnectionSettings::sqlite(path));
    EXPECT_EQ(connection.runNative(QStringLiteral("PRAGMA quick_check")).value(0, 0).toString(), QStringLiteral("ok"));
    EXPECT_GT(connection.query(QStringLiteral("select count(*) from PASSWORD..tbPassWordMain")).value(0, 0).toInt(), 0);
}

/// The file's identity on the disk: a file replaced under its name has another.
quint64 inodeOf(const QString &path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

/// Damaged demo files kept beside `path`, by name.
QStringList keptFiles(const QString &path)
{
    const QFileInfo info(path);
    return info.absoluteDir().entryList({info.fileName() + QStringLiteral(".damaged-*")}, QDir::Files, QDir::Name);
}

/// What the program log receives while this lives.
class LogLines
{
public:
    LogLines()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) { s_lines << text; });
    }
    ~LogLines() { qInstallMessageHandler(m_previous); }
    LogLines(const LogLines &) = delete;
    LogLines &operator=(const LogLines &) = delete;

    QString text() const { return s_lines.join(u'\n'); }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

/// Build files and lock files left in a folder.
QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.building"), QStringLiteral("*.lock"), QStringLiteral("*-journal")},
                                  QDir::Files, QDir::Name);
}

} // namespace

TEST(DemoDatabaseFile, BuiltWhenMissingRebuiltWhenOlderAndOtherFilesLeftAlone)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sub/demo.sqlite"));
    EXPECT_TRUE(db::ensureDemoDatabase(file));
    EXPECT_TRUE(db::isDemoDatabase(file));
    EXPECT_FALSE(db::ensureDemoDatabase(file)); // current: left as it is
    {
        db::Connection c;
        c.open(db::ConnectionSettings::sqlite(file));
        c.runNative(QStringLiteral("PRAGMA user_version = 1"));
        c.runNative(QStringLiteral("CREATE TABLE \"STATION.tbLeftover\" (a)"));
    }
    EXPECT_TRUE(db::ensureDemoDatabase(file)); // an older demo: rebuilt
    {
        db::Connection c;
        c.open(db::ConnectionSettings::sqlite(file));
        EXPECT_EQ(c.runNative(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'STATION.tbLeftover'")).value(0, 0).toInt(), 0);
    }

    // The hospital's own file (no demo mark) is never touched.
    const QString own = dir.filePath(QStringLiteral("own.sqlite"));
    {
        db::Connection c;
        c.open(db::ConnectionSettings::sqlite(own));
        c.runNative(QStringLiteral("CREATE TABLE keep (a)"));
    }
    EXPECT_FALSE(db::ensureDemoDatabase(own));
    EXPECT_FALSE(db::isDemoDatabase(own));
    db::Connection c;
    c.open(db::ConnectionSettings::sqlite(own));
    EXPECT_EQ(c.runNative(QStringLiteral("SELECT count(*) FROM sqlite_master")).value(0, 0).toInt(), 1);
}

// A demo file that is damaged is rebuilt when it is the demo's own (its mark
// is still readable, or nothing is left of it), the damaged one kept beside
// it; a damaged file that is not the demo's is refused with a message that
// names it and says what to do, and is left exactly as it was.
TEST(DemoDatabaseFile, DamagedDemoIsRebuiltDamagedForeignFileIsRefusedUnchanged)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_TRUE(db::ensureDemoDatabase(file));
    const QByteArray demo = contents(file);
    ASSERT_GT(demo.size(), 8192);

    // A file of the hospital's own (no demo mark) of several pages.
    const QString ownFile = dir.filePath(QStringLiteral("own.sqlite"));
    {
        db::Connection c;
        c.open(db::ConnectionSettings::sqlite(ownFile));
        c.runNative(QStringLiteral("CREATE TABLE keep (a)"));
        c.runNative(QStringLiteral("INSERT INTO keep SELECT randomblob(500) FROM "
                                   "(WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) SELECT i FROM n)"));
    }
    const QByteArray own = contents(ownFile);
    QFile::remove(ownFile);

    QByteArray malformed = demo;
    for (qsizetype i = 4096; i < malformed.size(); i += 7)
        malformed[i] = char(0xA5);

    QByteArray refusedHeader = demo;
    refusedHeader[21] = 0; // a payload fraction SQLite refuses: "file is not a database"

    const struct
    {
        const char *damage;
        QByteArray bytes;
        bool ours;
    } cases[] = {
        {"empty", QByteArray(), true},
        {"cut to half", demo.left(demo.size() / 2), true},
        {"cut inside the header", demo.left(80), true},
        {"malformed pages", malformed, true},
        {"a header SQLite refuses", refusedHeader, true},
        {"not a database", QByteArray("station notes\n"), false},
        {"another program's file cut to half", own.left(own.size() / 2), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.damage);
        writeContents(file, c.bytes);
        if (c.ours) {
            const LogLines log;
            EXPECT_TRUE(db::ensureDemoDatabase(file));
            expectSoundDemo(file);
            // Never silently: what was there is kept under a dated name
            // beside it, as it was, and the log says where.
            const QStringList kept = keptFiles(file);
            if (c.bytes.isEmpty()) {
                EXPECT_EQ(kept, QStringList());
            } else {
                ASSERT_EQ(kept.size(), 1) << kept.join(u' ').toStdString();
                EXPECT_TRUE(QRegularExpression(QStringLiteral("^demo\\.sqlite\\.damaged-\\d{8}-\\d{6}$")).match(kept[0]).hasMatch())
                    << kept[0].toStdString();
                EXPECT_EQ(contents(dir.filePath(kept[0])), c.bytes);
                EXPECT_TRUE(log.text().contains(QStringLiteral("was damaged"))) << log.text().toStdString();
                EXPECT_TRUE(log.text().contains(QDir::toNativeSeparators(dir.filePath(kept[0])))) << log.text().toStdString();
                QFile::remove(dir.filePath(kept[0]));
            }
        } else {
            try {
                db::ensureDemoDatabase(file);
                ADD_FAILURE() << "a damaged file that is not the demo's was taken";
            } catch (const db::DbError &error) {
                EXPECT_TRUE(error.description().contains(QDir::toNativeSeparators(file))) << error.description().toStdString();
                EXPECT_TRUE(error.description().contains(QLatin1String("Restore it from a backup"))) << error.description().toStdString();
            }
            EXPECT_EQ(contents(file), c.bytes);
        }
        EXPECT_EQ(leftovers(dir.path()), QStringList());
    }
}

// Only the default demo path gets a demo hospital on demand: a configured
// file that is missing (or empty) is an error that names it, and stays so.
TEST(DemoDatabaseFile, ConfiguredFileThatIsMissingIsNamedNeverBuilt)
{
    QTemporaryDir dir;
    const QString demo = dir.filePath(QStringLiteral("station-demo.sqlite"));
    const QString configured = dir.filePath(QStringLiteral("hospital.sqlite"));
    for (const QByteArray &bytes : {QByteArray("-"), QByteArray()}) {
        SCOPED_TRACE(bytes.isEmpty() ? "empty" : "missing");
        if (bytes.isEmpty())
            writeContents(configured, bytes);
        try {
            db::prepareDatabaseFile(db::ConnectionSettings::sqlite(configured), demo);
            ADD_FAILURE() << "a configured file that is not there was accepted";
        } catch (const db::DbError &error) {
            EXPECT_TRUE(error.description().contains(QDir::toNativeSeparators(configured))) << error.description().toStdString();
            EXPECT_TRUE(error.description().contains(QLatin1String("DatabaseFile"))) << error.description().toStdString();
        }
        EXPECT_EQ(QFileInfo(configured).exists(), bytes.isEmpty());
        EXPECT_EQ(QFileInfo(configured).size(), 0);
    }
    EXPECT_FALSE(QFileInfo::exists(demo));

    db::prepareDatabaseFile(db::ConnectionSettings::sqlite(demo), demo);
    expectSoundDemo(demo);
    // A server connection has no file to ready.
    db::prepareDatabaseFile(db::ConnectionSettings::odbc(QStringLiteral("DSN=hospital")), demo);
}

// One first start, a helper process of the test below. Waits for the start
// file, then readies the demo database and says whether it built it.
STATION_TEST_HELPER(DemoDatabaseFirstStart)
{
    const QString file = qEnvironmentVariable(kDemoFileVariable);
    if (file.isEmpty())
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    while (!QFile::exists(file + QStringLiteral(".go")))
        QThread::msleep(1);
    try {
        std::printf(db::ensureDemoDatabase(file) ? "built\n" : "found\n");
    } catch (const db::DbError &error) {
        std::printf("error: %s\n", qPrintable(error.description()));
    }
    std::fflush(stdout);
    return 0;
}

// Three first starts at the same moment on one demo path: one builds, the
// others wait for it and find its database; a build file that is not theirs
// (another program's, or the name older builds used) is left alone.
TEST(DemoDatabaseFile, FirstStartsAtTheSameMomentEndWithOneWholeDemo)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.sqlite"));
    const QStringList othersBuildFiles = {file + QStringLiteral(".building"), file + QStringLiteral(".1-0badcafe.building")};
    for (const QString &path : othersBuildFiles)
        writeContents(path, QByteArray("someone else's build"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kDemoFileVariable), file);
    struct Start
    {
        std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
        QByteArray output;
    };
    std::vector<Start> starts(3);
    for (Start &start : starts) {
        start.process->setProcessEnvironment(environment);
        start.process->setProcessChannelMode(QProcess::MergedChannels);
        start.process->start(QCoreApplication::applicationFilePath(), testsupport::helperArguments("DemoDatabaseFirstStart"));
        ASSERT_TRUE(start.process->waitForStarted());
    }
    for (Start &start : starts) {
        while (!start.output.contains("ready\n") && start.process->waitForReadyRead(30000))
            start.output += start.process->readAll();
        ASSERT_TRUE(start.output.contains("ready\n")) << start.output.constData();
    }
    writeContents(file + QStringLiteral(".go"), QByteArray());
    int built = 0;
    for (Start &start : starts) {
        EXPECT_TRUE(start.process->waitForFinished(60000));
        start.output += start.process->readAll();
        EXPECT_EQ(start.process->exitCode(), 0) << start.output.constData();
        EXPECT_TRUE(start.output.contains("built\n") || start.output.contains("found\n")) << start.output.constData();
        built += start.output.contains("built\n") ? 1 : 0;
    }
    EXPECT_EQ(built, 1);
    expectSoundDemo(file);
    for (const QString &path : othersBuildFiles)
        EXPECT_EQ(contents(path), QByteArray("someone else's build")) << path.toStdString();
    QFile::remove(file + QStringLiteral(".go"));
    QStringList expected = {QFileInfo(othersBuildFiles[0]).fileName(), QFileInfo(othersBuildFiles[1]).fileName()};
    expected.sort();
    EXPECT_EQ(leftovers(dir.path()), expected);
}

// A first start killed while building leaves its build file and journal: a
// later start removes those of processes that no longer run, and keeps a
// running process's build and any file not named as this program names it.
TEST(DemoDatabaseFile, LaterStartRemovesBuildFilesOfStartsThatNoLongerRun)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.sqlite"));
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished(10000));
    const QString deadPid = QString::number(ended.processId() > 0 ? ended.processId() : 999999);
    ASSERT_GT(deadPid.toLongLong(), 1);
    const QStringList stray = {file + u'.' + deadPid + QStringLiteral("-0123abcd.building"),
                               file + u'.' + deadPid + QStringLiteral("-0123abcd.building-journal")};
    const QStringList kept = {file + QStringLiteral(".1-0badcafe.building"), file + QStringLiteral(".building"),
                              dir.filePath(QStringLiteral("other.sqlite.") + deadPid + QStringLiteral("-0123abcd.building"))};
    for (const QString &path : stray + kept)
        writeContents(path, QByteArray("left over"));

    EXPECT_TRUE(db::ensureDemoDatabase(file));
    expectSoundDemo(file);
    for (const QString &path : stray)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    for (const QString &path : kept)
        EXPECT_EQ(contents(path), QByteArray("left over")) << path.toStdString();

    // A start that finds the demo in place cleans up as well.
    writeContents(stray[0], QByteArray("left over"));
    EXPECT_FALSE(db::ensureDemoDatabase(file));
    EXPECT_FALSE(QFile::exists(stray[0]));
}

namespace {

/// A nurse who stops every wait as soon as it shows.
class StopsAtOnce final : public db::WaitObserver
{
public:
    StopsAtOnce() { db::setWaitObserver(this); }
    ~StopsAtOnce() override { db::setWaitObserver(nullptr); }
    StopsAtOnce(const StopsAtOnce &) = delete;
    StopsAtOnce &operator=(const StopsAtOnce &) = delete;

    void waiting(qint64, int) override {}
    void waitEnded() override {}
    bool stopAsked() const override { return true; }
};

} // namespace

// A demo file that another program holds locked did not answer: whether it
// is current, of an older build or damaged, it is never rebuilt, replaced or
// deleted for that. The log-on's bound ends the wait as busy, or the nurse's
// stop ends it at once; the file keeps its rows and its place on the disk.
TEST(DemoDatabaseFile, AFileThatDoesNotAnswerIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_TRUE(db::ensureDemoDatabase(file));
    {
        db::Connection c;
        c.open(db::ConnectionSettings::sqlite(file));
        c.runNative(QStringLiteral("INSERT INTO \"STATION.tbNurseSetup\" (Field, value, status) VALUES ('KeptRow', '1', '1')"));
    }
    const QByteArray current = contents(file);
    QByteArray older = current;
    older[63] = char(older[63] ^ 0x02); // the schema version of another build
    QByteArray malformed = current;
    for (qsizetype i = 4096; i < malformed.size(); i += 7)
        malformed[i] = char(0xA5);

    constexpr int kBoundSeconds = 2;
    const struct
    {
        const char *file;
        QByteArray bytes;
        bool stopped; ///< the nurse stops the wait
    } cases[] = {
        {"a current demo", current, false},
        {"a demo of an older build", older, false},
        {"a damaged demo", malformed, false},
        {"a current demo, the wait stopped", current, true},
        {"a demo of an older build, the wait stopped", older, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        writeContents(file, c.bytes);
        const quint64 inode = inodeOf(file);
        ASSERT_NE(inode, 0u);
        {
            testsupport::OtherProgramLock other(file);
            ASSERT_TRUE(other.holds());
            std::optional<StopsAtOnce> nurse;
            if (c.stopped)
                nurse.emplace();
            const db::LogOn logOn(kBoundSeconds);
            QElapsedTimer clock;
            clock.start();
            try {
                db::ensureDemoDatabase(file);
                ADD_FAILURE() << "a file held by another program was taken as ready";
            } catch (const db::DbError &error) {
                EXPECT_EQ(error.fault(), c.stopped ? db::DbError::Fault::Stopped : db::DbError::Fault::Busy)
                    << error.description().toStdString();
                EXPECT_EQ(error.description(), c.stopped ? db::policy::stoppedWords() : db::policy::busyWords());
            }
            // Within the log-on's one bound (and a machine's slowness).
            if (!c.stopped)
                EXPECT_GE(clock.elapsed(), kBoundSeconds * 1000 - 50);
            EXPECT_LT(clock.elapsed(), kBoundSeconds * 1000 + 8000);
        }
        EXPECT_EQ(inodeOf(file), inode);
        EXPECT_TRUE(contents(file) == c.bytes) << "the file was changed";
        EXPECT_EQ(keptFiles(file), QStringList());
        EXPECT_EQ(leftovers(dir.path()), QStringList());
    }
    // Let go, the current demo is found as it was, its rows in it.
    writeContents(file, current);
    EXPECT_FALSE(db::ensureDemoDatabase(file));
    db::Connection c;
    c.open(db::ConnectionSettings::sqlite(file));
    EXPECT_EQ(c.runNative(QStringLiteral("SELECT count(*) FROM \"STATION.tbNurseSetup\" WHERE Field = 'KeptRow'")).value(0, 0).toInt(), 1);
}
