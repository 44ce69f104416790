/*
 * Checks the settings store, the lookup and playing of sounds, the program's folder and host name,
 * and the fitting of windows into a work area. The settings tests share a fixture that points the
 * store at an ini file in a temporary folder; they write and read through the settings functions
 * and also search the raw file, to see what reached the disk. The sound tests put their files into
 * the test program's own folder, where sounds are looked up, and remove them at the end.
 */
#include "platform/sys/Display.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

class SettingsTest : public ::testing::Test
{
protected:
    // The folder is a member, so it exists before this body runs and is removed only after the
    // destructor's body has turned the store away from it.
    SettingsTest() { sys::useSettingsFileForTests(iniPath()); }
    ~SettingsTest() override { sys::useSettingsFileForTests({}); }

    QString iniPath() const { return dir.filePath(QStringLiteral("station.ini")); }
    // Reads the file itself, past the settings functions, afresh at each call; a file that cannot
    // be opened reads as empty.
    QByteArray stored() const
    {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

TEST_F(SettingsTest, DefaultStationIsKeptUnderMainSettings)
{
    EXPECT_EQ(sys::GetSetting(QStringLiteral("DefaultStationID")), QString());
    EXPECT_EQ(sys::GetSetting(QStringLiteral("DefaultStationID"), QStringLiteral("4N")), QStringLiteral("4N"));
    sys::SaveSetting(QStringLiteral("DefaultStationID"), QStringLiteral("5N"));
    sys::SaveSetting(QStringLiteral("DefaultStation"), QStringLiteral("5TH FLOOR NORTH"));
    EXPECT_EQ(sys::GetSetting(QStringLiteral("DefaultStationID")), QStringLiteral("5N"));
    EXPECT_EQ(sys::GetSetting(QStringLiteral("DefaultStation")), QStringLiteral("5TH FLOOR NORTH"));
    EXPECT_TRUE(stored().contains("[MainSettings]"));
    EXPECT_TRUE(stored().contains("DefaultStationID=5N"));
}

TEST_F(SettingsTest, ConnectionSettingsRoundTripWithoutAnyPassword)
{
    // Nothing is stored yet, so this is what a first run gets: SQLite with the default file.
    const db::ConnectionSettings fresh = sys::connectionSettings();
    EXPECT_EQ(fresh.driver, QStringLiteral("QSQLITE"));
    EXPECT_EQ(fresh.dialect, db::Dialect::Sqlite);
    EXPECT_EQ(fresh.sqliteFile, sys::defaultSqliteFile());
    EXPECT_FALSE(fresh.sqliteFile.isEmpty());

    // The password stands in two places, as PWD in the string and in its own field. Both values
    // begin with "Secret", so one search of the file below covers both.
    db::ConnectionSettings server;
    server.driver = QStringLiteral("QODBC");
    server.odbcConnectionString =
        QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=hisdb01;DATABASE=STATION;UID=station;PWD=Secret#1;Encrypt=yes");
    server.password = QStringLiteral("Secret#2");
    sys::setConnectionSettings(server);

    const db::ConnectionSettings read = sys::connectionSettings();
    EXPECT_EQ(read.driver, QStringLiteral("QODBC"));
    EXPECT_EQ(read.dialect, db::Dialect::SqlServer);
    EXPECT_EQ(read.odbcConnectionString,
              QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=hisdb01;DATABASE=STATION;UID=station;Encrypt=yes"));
    EXPECT_TRUE(read.password.isEmpty());
    EXPECT_FALSE(stored().contains("Secret")) << stored().constData();
}

// A technician may paste a connection string with the password in it, in
// braces as ODBC quotes a value with ";" or "}": no piece of it is stored.
TEST_F(SettingsTest, NoPieceOfABracedPasswordIsStored)
{
    // The braces decide where a password ends. In the first case "}}" is a quoted brace, so the
    // value runs on over ";cret}}PWD=x" to the single "}" before ";DATABASE". In the second,
    // SERVER=elsewhere is part of the password and goes with it, and the key counts despite its
    // case and the blanks around "=". The third has the long key Password, and its closing ";"
    // goes too.
    const struct
    {
        QString pasted;
        QString stored;
    } cases[] = {
        {QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=hisdb01;UID=station;PWD={Se;cret}}PWD=x};DATABASE=STATION"),
         QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};SERVER=hisdb01;UID=station;DATABASE=STATION")},
        {QStringLiteral("DSN=hospital;Pwd = {Se=cret;SERVER=elsewhere};Encrypt=yes"), QStringLiteral("DSN=hospital;Encrypt=yes")},
        {QStringLiteral("SERVER=hisdb01;Password=Secret;"), QStringLiteral("SERVER=hisdb01")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pasted.toStdString());
        db::ConnectionSettings server = db::ConnectionSettings::odbc(c.pasted);
        sys::setConnectionSettings(server);
        EXPECT_EQ(sys::connectionSettings().odbcConnectionString, c.stored);
        // The search is for "cret" because a cut at the first ";" or "=" inside the braces would
        // leave that piece without its "Se".
        EXPECT_FALSE(stored().contains("cret")) << stored().constData();
    }
}

// A store that cannot take the write is said (SettingsError naming where),
// and what it held before is still there.
TEST_F(SettingsTest, AStoreThatCannotBeWrittenIsReported)
{
    sys::SaveSetting(QStringLiteral("DefaultStationID"), QStringLiteral("3MW"));

#ifdef Q_OS_UNIX
    {
        // A full disk: no file may grow past a few bytes for the moment.
        struct rlimit previous {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
        // A write past the limit raises SIGXFSZ, which by default ends the process; ignored, it
        // lets the write fail with an error that the store can report.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit tiny = previous;
        // Only the soft limit is lowered, so that the process may raise it again below. The line
        // "[MainSettings]" alone takes 14 of the 16 bytes, which leaves no room for an entry.
        tiny.rlim_cur = 16;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        bool raised = false;
        try {
            sys::SaveSetting(QStringLiteral("DefaultStationID"), QStringLiteral("4SW"));
        } catch (const sys::SettingsError &error) {
            // An error that does not name the file counts as not reported.
            raised = error.description().contains(QDir::toNativeSeparators(iniPath()));
        }
        // The limit holds for the whole process, the test's own output to a file included, so it
        // is lifted before the checks.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_TRUE(raised) << "a full store was not reported";
        EXPECT_EQ(sys::GetSetting(QStringLiteral("DefaultStationID")), QStringLiteral("3MW"));
        EXPECT_TRUE(stored().contains("DefaultStationID=3MW")) << stored().constData();
    }
#endif

    // A store whose folder cannot be made: a file stands where it would be.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    // A plain file in the place of a folder stops even root, whom folder permissions would not.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString blocked = dir.filePath(QStringLiteral("blocker/station.ini"));
    sys::useSettingsFileForTests(blocked);
    try {
        sys::setConnectionSettings(db::ConnectionSettings::sqlite(dir.filePath(QStringLiteral("hospital.sqlite"))));
        ADD_FAILURE() << "an unwritable store was not reported";
    } catch (const sys::SettingsError &error) {
        EXPECT_TRUE(error.description().contains(QDir::toNativeSeparators(blocked))) << error.description().toStdString();
    }
    EXPECT_THROW(sys::SaveSetting(QStringLiteral("DefaultStationID"), QStringLiteral("4SW")), sys::SettingsError);
}

TEST(SystemServices, ProgramFolderAndHostName)
{
    EXPECT_EQ(sys::programFolder(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(sys::hostName().isEmpty());
}

TEST(SystemServices, SoundsAreRecordedByTheTestDoubleAndMissingFilesAreSilent)
{
    {
        // The recorder takes the sounds only while it lives; the block ends it, so the calls
        // further down reach the real player.
        sys::SoundRecorder recorder;
        sys::PlaySound(QStringLiteral("\\PanicValue.wav"));
        sys::PlaySound(QStringLiteral("\\alarm-sound-37886.mp3"));
        EXPECT_EQ(recorder.played(),
                  (QStringList{QStringLiteral("\\PanicValue.wav"), QStringLiteral("\\alarm-sound-37886.mp3")}));
    }
    // Without the double: a file that is not there plays nothing and says nothing.
    EXPECT_EQ(sys::soundPath(QStringLiteral("\\no-such-sound.wav")), QString());
    // Nothing is compared here: the test passes when both calls return without an exception or a
    // crash.
    sys::PlaySound(QStringLiteral("\\no-such-sound.wav"));
    sys::PlaySound(QStringLiteral("\\no-such-sound.mp3"));
}

TEST(SystemServices, SoundBesideTheProgramIsFound)
{
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/sys-test-sound.wav");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not really a sound");
    file.close();
    // The leading backslash of the name stands for the step into the program's folder, not for the
    // root of a drive.
    EXPECT_EQ(sys::soundPath(QStringLiteral("\\sys-test-sound.wav")), path);
    // An unplayable file is silent too.
    sys::PlaySound(QStringLiteral("\\sys-test-sound.wav"));
    QFile::remove(path);
}

TEST(SystemServices, ASoundNamedWithAnotherEndingPlaysTheWavOfItsName)
{
    // The laboratory's alarm is named as an mp3 and ships as a WAV.
    const QDir folder(QCoreApplication::applicationDirPath());
    const QString wav = folder.filePath(QStringLiteral("sys-test-alarm.wav"));
    const QString mp3 = folder.filePath(QStringLiteral("sys-test-alarm.mp3"));
    // An mp3 left by a run that broke off would be found first and spoil the check of the WAV
    // standing in.
    QFile::remove(mp3);
    {
        QFile file(wav);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    }
    EXPECT_EQ(sys::soundPath(QStringLiteral("\\sys-test-alarm.mp3")), wav);
    EXPECT_EQ(sys::soundPath(QStringLiteral("\\sys-test-alarm.wav")), wav);
    EXPECT_EQ(sys::soundPath(QStringLiteral("\\sys-test-other.mp3")), QString()) << "no WAV of that name either";
    // A file of the name asked for, where one is there, is the one played.
    {
        QFile file(mp3);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("ID3");
    }
    EXPECT_EQ(sys::soundPath(QStringLiteral("\\sys-test-alarm.mp3")), mp3);
    QFile::remove(mp3);
    QFile::remove(wav);
}

TEST(SystemServices, WindowIsFittedIntoASmallerWorkArea)
{
    const QRect work(0, 40, 1280, 680);
    struct Case
    {
        QRect window, expected;
    };
    // Width and height are judged apart. A side longer than the work area takes the area's start
    // and length, and one that fits keeps its place: 1600 is more than 1280, so the second window
    // gets x 0 and width 1280 but stays at y 100. Only size counts, so the last window stays
    // although it reaches to x 1700.
    const QList<Case> cases{
        {QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},  // fits: unchanged
        {QRect(100, 100, 1600, 600), QRect(0, 100, 1280, 600)},  // too wide only
        {QRect(100, 100, 800, 900), QRect(100, 40, 800, 680)},   // too high only
        {QRect(-50, 500, 1600, 900), QRect(0, 40, 1280, 680)},   // both
        {QRect(900, 500, 800, 600), QRect(900, 500, 800, 600)},  // fits, though partly outside
    };
    for (const Case &c : cases)
        EXPECT_EQ(sys::fitIntoWorkArea(c.window, work), c.expected);
    // The real screen differs between machines, so only an empty area is ruled out.
    EXPECT_FALSE(sys::DisplayWatcher::workArea().isEmpty());
}
