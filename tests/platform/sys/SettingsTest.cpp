#include "platform/sys/Display.h"
#include "platform/sys/Settings.h"
#include "platform/sys/Sound.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class SettingsTest : public ::testing::Test
{
protected:
    SettingsTest() { sys::useSettingsFileForTests(iniPath()); }
    ~SettingsTest() override { sys::useSettingsFileForTests({}); }

    QString iniPath() const { return dir.filePath(QStringLiteral("station.ini")); }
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
    const db::ConnectionSettings fresh = sys::connectionSettings();
    EXPECT_EQ(fresh.driver, QStringLiteral("QSQLITE"));
    EXPECT_EQ(fresh.dialect, db::Dialect::Sqlite);
    EXPECT_EQ(fresh.sqliteFile, sys::defaultSqliteFile());
    EXPECT_FALSE(fresh.sqliteFile.isEmpty());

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

TEST(SystemServices, ProgramFolderAndHostName)
{
    EXPECT_EQ(sys::programFolder(), QCoreApplication::applicationDirPath());
    EXPECT_FALSE(sys::hostName().isEmpty());
}

TEST(SystemServices, SoundsAreRecordedByTheTestDoubleAndMissingFilesAreSilent)
{
    {
        sys::SoundRecorder recorder;
        sys::PlaySound(QStringLiteral("\\PanicValue.wav"));
        sys::PlaySound(QStringLiteral("\\alarm-sound-37886.mp3"));
        EXPECT_EQ(recorder.played(),
                  (QStringList{QStringLiteral("\\PanicValue.wav"), QStringLiteral("\\alarm-sound-37886.mp3")}));
    }
    // Without the double: a file that is not there plays nothing and says nothing.
    EXPECT_EQ(sys::soundPath(QStringLiteral("\\no-such-sound.wav")), QString());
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
    EXPECT_EQ(sys::soundPath(QStringLiteral("\\sys-test-sound.wav")), path);
    // An unplayable file is silent too.
    sys::PlaySound(QStringLiteral("\\sys-test-sound.wav"));
    QFile::remove(path);
}

TEST(SystemServices, WindowIsFittedIntoASmallerWorkArea)
{
    const QRect work(0, 40, 1280, 680);
    struct Case
    {
        QRect window, expected;
    };
    const QList<Case> cases{
        {QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},  // fits: unchanged
        {QRect(100, 100, 1600, 600), QRect(0, 100, 1280, 600)},  // too wide only
        {QRect(100, 100, 800, 900), QRect(100, 40, 800, 680)},   // too high only
        {QRect(-50, 500, 1600, 900), QRect(0, 40, 1280, 680)},   // both
        {QRect(900, 500, 800, 600), QRect(900, 500, 800, 600)},  // fits, though partly outside
    };
    for (const Case &c : cases)
        EXPECT_EQ(sys::fitIntoWorkArea(c.window, work), c.expected);
    EXPECT_FALSE(sys::DisplayWatcher::workArea().isEmpty());
}
