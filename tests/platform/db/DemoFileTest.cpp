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
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

namespace {

const char *const kDemoFileVariable = "STATION_TEST_DEMO_FILE";
/// The committing helper's input ended: the test lets it go.
std::atomic<bool> s_inputEnded{false};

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
    qsizetype count() const { return s_lines.size(); }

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

TEST(DemoDatabaseFile, BuiltWhenMissingAndOtherFilesLeftAlone)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sub/demo.sqlite"));
    {
        const LogLines log;
        EXPECT_TRUE(db::ensureDemoDatabase(file));
        EXPECT_EQ(log.count(), 1) << log.text().toStdString();
        EXPECT_TRUE(log.text().contains(QStringLiteral("was not there; the demo hospital was built"))) << log.text().toStdString();
    }
    EXPECT_TRUE(db::isDemoDatabase(file));
    {
        const LogLines log;
        EXPECT_FALSE(db::ensureDemoDatabase(file)); // current: left as it is
        EXPECT_EQ(log.count(), 1) << log.text().toStdString();
        EXPECT_TRUE(log.text().contains(QStringLiteral("is this build's, and SQLite finds it sound"))) << log.text().toStdString();
    }

    // The hospital's own file (no demo mark) named in the settings is used
    // as it is, never touched.
    const QString own = dir.filePath(QStringLiteral("own.sqlite"));
    {
        db::Connection c;
        c.open(db::ConnectionSettings::sqlite(own));
        c.runNative(QStringLiteral("CREATE TABLE keep (a)"));
    }
    const QByteArray ownBytes = contents(own);
    {
        const LogLines log;
        db::prepareDatabaseFile(db::ConnectionSettings::sqlite(own), file);
        EXPECT_EQ(log.count(), 1) << log.text().toStdString();
        EXPECT_TRUE(log.text().contains(QStringLiteral("is not a demo database: it is used as it is"))) << log.text().toStdString();
    }
    EXPECT_FALSE(db::isDemoDatabase(own));
    EXPECT_EQ(contents(own), ownBytes);
    EXPECT_EQ(leftovers(dir.path()), QStringList());
}

// A demo of another build's schema is never rebuilt without a copy: it is
// kept beside its place under a dated name that says whose it was (older or
// newer, by the version the build that made it recorded; a file of a build
// from before builds recorded theirs is older), the new demo is built, and
// the log says which it was and where it is kept.
TEST(DemoDatabaseFile, AnotherBuildsDemoIsKeptAsADatedCopy)
{
    const QString ours = QStringLiteral("0.2.0~git20261217.170318.1741.838f677");
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(ours);
    const auto restore = qScopeGuard([&before] { QCoreApplication::setApplicationVersion(before); });
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_TRUE(db::ensureDemoDatabase(file));

    const struct
    {
        const char *build;
        const char *recorded; ///< nullptr: no version recorded
        const char *keptAs;
        const char *told;
    } cases[] = {
        {"an older build of the same release", "0.2.0~git20261201.090000.1700.1234567", "older-build",
         "made by an older build of the program (0.2.0~git20261201.090000.1700.1234567)"},
        {"the release before", "0.1.0", "older-build", "made by an older build of the program (0.1.0)"},
        {"a build before builds recorded theirs", nullptr, "older-build",
         "made by an older build of the program (one that did not record its version)"},
        {"a newer build of the same release", "0.2.0~git20261218.080000.1760.abcdef0", "newer-build",
         "made by a newer build of the program (0.2.0~git20261218.080000.1760.abcdef0)"},
        {"the release itself", "0.2.0", "newer-build", "made by a newer build of the program (0.2.0)"},
        {"a later release's build", "0.2.0+git20270105.101010.1900.fedcba9", "newer-build",
         "made by a newer build of the program (0.2.0+git20270105.101010.1900.fedcba9)"},
        {"another build of this version", "0.2.0~git20261217.170318.1741.838f677", "other-build",
         "made by another build of this version"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.build);
        {
            db::Connection connection;
            connection.open(db::ConnectionSettings::sqlite(file));
            connection.runNative(QStringLiteral("PRAGMA user_version = 2"));
            if (c.recorded)
                connection.runNative(QStringLiteral("UPDATE standin_demo_made_by SET program_version = ?"), {QString::fromLatin1(c.recorded)});
            else
                connection.runNative(QStringLiteral("DROP TABLE standin_demo_made_by"));
            connection.runNative(QStringLiteral("INSERT INTO \"STATION.tbNurseSetup\" (Field, value, status) VALUES ('HerNote', '1', '1')"));
        }
        const QByteArray theirs = contents(file);
        const LogLines log;
        EXPECT_TRUE(db::ensureDemoDatabase(file));
        expectSoundDemo(file);
        const QFileInfo info(file);
        const QStringList kept = info.absoluteDir().entryList({info.fileName() + QStringLiteral(".*-build-*")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << kept.join(u' ').toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^demo\\.sqlite\\.%1-\\d{8}-\\d{6}$").arg(QLatin1String(c.keptAs)))
                        .match(kept[0]).hasMatch())
            << kept[0].toStdString();
        EXPECT_EQ(contents(dir.filePath(kept[0])), theirs) << "the other build's demo was not kept as it was";
        EXPECT_EQ(log.count(), 1) << log.text().toStdString();
        EXPECT_TRUE(log.text().contains(QLatin1String(c.told))) << log.text().toStdString();
        EXPECT_TRUE(log.text().contains(QDir::toNativeSeparators(dir.filePath(kept[0])))) << log.text().toStdString();
        QFile::remove(dir.filePath(kept[0]));
        EXPECT_EQ(leftovers(dir.path()), QStringList());
    }
    // The demo built is this build's, and says so to the next build.
    db::Connection connection;
    connection.open(db::ConnectionSettings::sqlite(file));
    EXPECT_EQ(connection.runNative(QStringLiteral("SELECT program_version FROM standin_demo_made_by")).value(0, 0).toString(), ours);
    EXPECT_EQ(connection.runNative(QStringLiteral("SELECT count(*) FROM \"STATION.tbNurseSetup\" WHERE Field = 'HerNote'")).value(0, 0).toInt(), 0);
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

    QByteArray overwrittenHeader = demo;
    overwrittenHeader.replace(0, 100, QByteArray(100, 'x')); // the mark goes with it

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
        {"the header overwritten", overwrittenHeader, false},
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
            const LogLines log;
            try {
                db::ensureDemoDatabase(file);
                ADD_FAILURE() << "a damaged file that is not the demo's was taken";
            } catch (const db::DbError &error) {
                EXPECT_TRUE(error.description().contains(QDir::toNativeSeparators(file))) << error.description().toStdString();
                EXPECT_TRUE(error.description().contains(QLatin1String("Restore it from a backup"))) << error.description().toStdString();
                EXPECT_FALSE(error.description().contains(QLatin1String("SQLite"))) << error.description().toStdString();
            }
            EXPECT_EQ(contents(file), c.bytes);
            // The log says it was refused, and what SQLite answered.
            EXPECT_EQ(log.count(), 1) << log.text().toStdString();
            EXPECT_TRUE(log.text().contains(QStringLiteral("was not opened"))) << log.text().toStdString();
            EXPECT_TRUE(log.text().contains(QStringLiteral("Restore it from a backup"))) << log.text().toStdString();
            EXPECT_TRUE(log.text().contains(QStringLiteral("SQLite answered: "))) << log.text().toStdString();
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

namespace {

const char *const kWriterModeVariable = "STATION_TEST_WRITER_MODE";

/// Starts this test program as the helper `name` on `file`, and waits for
/// its first line.
std::unique_ptr<QProcess> startOtherProgram(const char *name, const QString &file, const QString &mode, QByteArray &said)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kDemoFileVariable), file);
    environment.insert(QString::fromLatin1(kWriterModeVariable), mode);
    process->setProcessEnvironment(environment);
    process->start(QCoreApplication::applicationFilePath(), testsupport::helperArguments(name));
    if (!process->waitForStarted(30000))
        return process;
    while (!said.contains('\n') && process->waitForReadyRead(30000))
        said += process->readAllStandardOutput();
    return process;
}

int rowsOf(const QString &file, const QString &where)
{
    db::Connection connection;
    connection.open(db::ConnectionSettings::sqlite(file));
    return connection.runNative(QStringLiteral("SELECT count(*) FROM \"STATION.tbNurseSetup\" WHERE ") + where).value(0, 0).toInt();
}

} // namespace

// Another program writing the demo file, as the sqlite3 shell would. Mode
// "killed": a write transaction whose pages no longer fit its cache, so
// that SQLite writes changed pages into the file itself with the old ones
// in its journal; it says "written" and waits to be killed mid-commit.
// Mode "commits": commits one row after another until its input ends.
STATION_TEST_HELPER(OtherProgramWritesTheDemo)
{
    const QByteArray file = qgetenv(kDemoFileVariable);
    const QByteArray mode = qgetenv(kWriterModeVariable);
    sqlite3 *handle = nullptr;
    if (file.isEmpty() || sqlite3_open_v2(file.constData(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 2;
    sqlite3_busy_timeout(handle, 10000);
    if (mode == "killed") {
        const char *const write = "PRAGMA cache_size = 2; BEGIN IMMEDIATE;"
                                  "INSERT INTO \"STATION.tbNurseSetup\" (Field, value, status) "
                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                  "SELECT 'Killed' || i, hex(randomblob(200)), '1' FROM n;"
                                  "UPDATE \"STATION.tbNurseSetup\" SET value = value || 'x';";
        if (sqlite3_exec(handle, write, nullptr, nullptr, nullptr) != SQLITE_OK)
            return 3;
        std::printf("written\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    }
    std::printf("committing\n");
    std::fflush(stdout);
    std::thread input([] {
        while (std::getchar() != EOF) {
        }
        s_inputEnded = true;
    });
    int n = 0;
    while (!s_inputEnded) {
        const QByteArray commit = QStringLiteral("BEGIN IMMEDIATE; INSERT INTO \"STATION.tbNurseSetup\" (Field, value, status) "
                                                 "SELECT 'Committed%1', hex(randomblob(3000)), '1'; COMMIT;")
                                      .arg(++n)
                                      .toUtf8();
        if (sqlite3_exec(handle, commit.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
        QThread::msleep(2);
    }
    input.join();
    sqlite3_close_v2(handle);
    std::printf("%d\n", n);
    return 0;
}

// A demo file another program holds mid-commit is never set aside: a writer
// killed with its changed pages in the file and a hot journal beside it
// leaves a file that SQLite rolls back and opens whole (its rows as they
// were, none of the killed writer's); and while another program commits
// again and again, every start finds its demo current (or busy, never
// damaged), in its place, with every row committed.
TEST(DemoDatabaseFile, AFileAnotherProgramWritesIsNeverSetAside)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_TRUE(db::ensureDemoDatabase(file));
    const int rowsBefore = rowsOf(file, QStringLiteral("1 = 1"));
    const quint64 inode = inodeOf(file);

    {
        QByteArray said;
        std::unique_ptr<QProcess> writer = startOtherProgram("OtherProgramWritesTheDemo", file, QStringLiteral("killed"), said);
        ASSERT_EQ(said, QByteArray("written\n")) << writer->readAllStandardError().constData();
        ::kill(pid_t(writer->processId()), SIGKILL);
        ASSERT_TRUE(writer->waitForFinished(30000));
    }
    // What a killed writer leaves: its journal, hot, and its pages in the file.
    ASSERT_TRUE(QFileInfo(file + QStringLiteral("-journal")).size() > 0);
    const QByteArray leftByTheWriter = contents(file);
    {
        const LogLines log;
        EXPECT_FALSE(db::ensureDemoDatabase(file));
        EXPECT_TRUE(log.text().contains(QStringLiteral("SQLite finds it sound"))) << log.text().toStdString();
    }
    EXPECT_NE(contents(file), leftByTheWriter) << "SQLite did not roll the journal back";
    EXPECT_EQ(keptFiles(file), QStringList());
    EXPECT_EQ(inodeOf(file), inode);
    expectSoundDemo(file);
    EXPECT_EQ(rowsOf(file, QStringLiteral("1 = 1")), rowsBefore);
    EXPECT_FALSE(QFileInfo::exists(file + QStringLiteral("-journal")));

    QByteArray said;
    std::unique_ptr<QProcess> committer = startOtherProgram("OtherProgramWritesTheDemo", file, QStringLiteral("commits"), said);
    ASSERT_EQ(said, QByteArray("committing\n"));
    int current = 0;
    for (int start = 0; start < 20; ++start) {
        SCOPED_TRACE(start);
        const db::LogOn logOn(5);
        try {
            EXPECT_FALSE(db::ensureDemoDatabase(file));
            ++current;
        } catch (const db::DbError &error) {
            EXPECT_EQ(error.fault(), db::DbError::Fault::Busy) << error.description().toStdString();
        }
        EXPECT_EQ(keptFiles(file), QStringList());
        EXPECT_EQ(inodeOf(file), inode);
    }
    committer->closeWriteChannel();
    ASSERT_TRUE(committer->waitForFinished(90000));
    const int committed = committer->readAllStandardOutput().trimmed().toInt();
    EXPECT_GT(committed, 0);
    EXPECT_GT(current, 0);
    expectSoundDemo(file);
    EXPECT_EQ(rowsOf(file, QStringLiteral("Field LIKE 'Committed%'")), committed);
    EXPECT_EQ(leftovers(dir.path()), QStringList());
}

namespace {

const char *const kConfiguredVariable = "STATION_TEST_CONFIGURED_FILE";

} // namespace

// A start's readying of the database file, a helper of the test below (run
// as an ordinary user, whose rights the files' modes bind): prints the
// words the log-on would show and the program log's lines.
STATION_TEST_HELPER(DemoFileReadiedAsAUser)
{
    const QString demo = qEnvironmentVariable(kDemoFileVariable);
    const QString configured = qEnvironmentVariable(kConfiguredVariable);
    const LogLines log;
    try {
        db::prepareDatabaseFile(db::ConnectionSettings::sqlite(configured), demo);
        std::printf("readied\n");
    } catch (const db::DbError &error) {
        std::printf("refused: %s\n", qPrintable(error.description()));
    }
    std::printf("log: %s\n", qPrintable(log.text().replace(u'\n', QStringLiteral(" | "))));
    return 0;
}

// Three files at the database's place that the program cannot work with are
// told in its own words, with the path and what IT can do, the engine's
// words only in the log: a SQLite file that is not the demo at the demo's
// place, a file that can only be read, one in a folder that cannot be
// written. None of them is changed. The starts run as an ordinary user.
TEST(DemoDatabaseFile, FilesTheProgramCannotUseAreToldInItsOwnWords)
{
    QTemporaryDir dir;
    const bool asRoot = ::geteuid() == 0;
    if (asRoot && QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "run as root, and no setpriv to start as an ordinary user";
    constexpr uid_t kUser = 65534; // nobody: used only when the test runs as root
    const auto own = [&](const QString &path) {
        if (asRoot)
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kUser, kUser), 0) << path.toStdString();
    };
    own(dir.path());
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ExeOther | QFile::ReadOther));

    QTemporaryDir source;
    const QString built = source.filePath(QStringLiteral("demo.sqlite"));
    ASSERT_TRUE(db::ensureDemoDatabase(built));
    const QString foreignBuilt = source.filePath(QStringLiteral("foreign.sqlite"));
    {
        db::Connection c;
        c.open(db::ConnectionSettings::sqlite(foreignBuilt));
        c.runNative(QStringLiteral("CREATE TABLE notes (a)"));
    }

    const struct
    {
        const char *file;
        QString folder;   ///< under dir
        QString from;     ///< copied into place
        bool demoPlace;
        bool readOnlyFile;
        bool readOnlyFolder;
        const char *told;
        const char *engine; ///< SQLite's words, in the log only
    } cases[] = {
        {"a SQLite file that is not the demo, at the demo's place", QStringLiteral("foreign"), foreignBuilt, true, false, false,
         "where the program keeps its demo hospital, is not the demo database this program builds, so it was left as it is. "
         "IT: move that file elsewhere",
         nullptr},
        {"a demo file that can only be read", QStringLiteral("readonly-file"), built, true, true, false,
         "can only be read, and the program writes to it (every save), so it was not opened. IT: give the user who runs the "
         "program the right to write this file.",
         "SQLite opened it to read only"},
        {"a demo file in a folder that cannot be written", QStringLiteral("readonly-folder"), built, true, false, true,
         "cannot be written, and the program keeps a journal beside the database file",
         "SQLite answered: "},
        {"a configured file that can only be read", QStringLiteral("configured"), foreignBuilt, false, true, false,
         "can only be read, and the program writes to it (every save), so it was not opened.", "SQLite opened it to read only"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QString folder = dir.filePath(c.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        own(folder);
        const QString file = folder + QStringLiteral("/station-demo.sqlite");
        ASSERT_TRUE(QFile::copy(c.from, file));
        own(file);
        ASSERT_TRUE(QFile::setPermissions(file, c.readOnlyFile ? QFile::ReadOwner : QFile::ReadOwner | QFile::WriteOwner));
        if (c.readOnlyFolder)
            ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const QByteArray before = contents(file);

        QProcess start;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kDemoFileVariable),
                           c.demoPlace ? file : dir.filePath(QStringLiteral("elsewhere/station-demo.sqlite")));
        environment.insert(QString::fromLatin1(kConfiguredVariable), file);
        environment.insert(QStringLiteral("HOME"), dir.path());
        environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        start.setProcessEnvironment(environment);
        QStringList arguments = testsupport::helperArguments("DemoFileReadiedAsAUser");
        if (asRoot) {
            arguments.prepend(QCoreApplication::applicationFilePath());
            arguments = QStringList{QStringLiteral("--reuid=%1").arg(kUser), QStringLiteral("--regid=%1").arg(kUser),
                                    QStringLiteral("--clear-groups"), QStringLiteral("--")} + arguments;
            start.start(QStringLiteral("setpriv"), arguments);
        } else {
            start.start(QCoreApplication::applicationFilePath(), arguments);
        }
        ASSERT_TRUE(start.waitForFinished(60000));
        const QString output = QString::fromUtf8(start.readAllStandardOutput());
        const qsizetype logAt = output.indexOf(QStringLiteral("\nlog: "));
        ASSERT_GT(logAt, 0) << output.toStdString() << start.readAllStandardError().constData();
        const QString told = output.left(logAt);
        const QString log = output.mid(logAt + 6).trimmed();
        EXPECT_TRUE(told.startsWith(QStringLiteral("refused: "))) << told.toStdString();
        EXPECT_TRUE(told.contains(QLatin1String(c.told))) << told.toStdString();
        EXPECT_TRUE(told.contains(QDir::toNativeSeparators(file))) << told.toStdString();
        EXPECT_TRUE(told.contains(QStringLiteral("IT: "))) << told.toStdString();
        for (const char *engine : {"no such table", "readonly database", "unable to open database file", "SQLite"})
            EXPECT_FALSE(told.contains(QLatin1String(engine))) << told.toStdString();
        // One line in the log, the engine's words in it.
        EXPECT_EQ(log.count(QStringLiteral(" | ")), 0) << log.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("was not opened"))) << log.toStdString();
        if (c.engine)
            EXPECT_TRUE(log.contains(QLatin1String(c.engine))) << log.toStdString();

        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        EXPECT_EQ(contents(file), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("station-demo.sqlite")});
    }
}
