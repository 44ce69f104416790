// The log-on to a hospital server that does not answer, as the nurse meets
// it in the log-on box: the line says the program is connecting, with the
// seconds and their bound; the box's own Cancel (the one Cancel shown)
// gives the attempt up and leaves her in the box with her codes; a server
// that stays silent, or a port that refuses, is told in words she can act
// on, and the program log tells IT which it was, in the driver's words.
// On the demo hospital's file behind another program's lock the log-on
// waits within the same one bound, says the database is busy, and leaves
// the file as it was.

#include "support/DuringWait.h"
#include "support/LoginFixture.h"
#include "support/OtherProgramLock.h"
#include "support/WindowSystemInput.h"

#include "components/frmLogin.h"
#include "platform/db/CallPolicy.h"
#include "platform/db/StandInDatabase.h"
#include "platform/ui/DatabaseWait.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <sys/stat.h>

#include <functional>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

/// A TCP port of this computer (127.0.0.1 only) that takes connections into
/// its queue and never answers them: a server that is silent.
class SilentListener
{
public:
    SilentListener()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || ::listen(m_socket, 8) != 0 || ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        m_port = ntohs(address.sin_port);
    }
    ~SilentListener()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SilentListener(const SilentListener &) = delete;
    SilentListener &operator=(const SilentListener &) = delete;

    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

/// A port of 127.0.0.1 that nothing listens on: the connection is refused.
int refusingPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

class LogOnWaitTest : public LoginTest
{
protected:
    LogOnWaitTest() { user.PasswordDeptCode = QStringLiteral("16"); }

    static void serverAt(int port)
    {
        sys::setConnectionSettings(db::ConnectionSettings::odbc(
            QStringLiteral("DRIVER=FreeTDS;SERVER=127.0.0.1;PORT=%1;DATABASE=STATION;TDS_Version=7.4").arg(port)));
    }

    /// What one log-on attempt left to see.
    struct Attempt
    {
        qint64 waitedMs = 0;
        bool boxOpenAfter = false;
        QString codeAfter;
        QString accessCodeAfter;
        std::optional<testsupport::DuringWait> during;
    };

    /// Scripts one attempt in the log-on box: the codes typed, OK clicked,
    /// `act` done as soon as the wait shows, then the box left by its Cancel.
    static void scriptAttempt(ui::DialogScript &script, ui::DatabaseWait &wait, const QString &code, const QString &accessCode,
                              std::function<void(frmLogin &)> act, Attempt &attempt)
    {
        script.onModal(QStringLiteral("frmLogin"), [&wait, code, accessCode, act, &attempt](QDialog &form) {
            auto &login = static_cast<frmLogin &>(form);
            login.txtEmployeeCode->setText(code);
            login.txtAccessCode->setText(accessCode);
            attempt.during.emplace(wait, [&login, act] { act(login); });
            QElapsedTimer clock;
            clock.start();
            login.cmdOK->click();
            attempt.waitedMs = clock.elapsed();
            attempt.boxOpenAfter = login.isVisible();
            attempt.codeAfter = login.txtEmployeeCode->text();
            attempt.accessCodeAfter = login.txtAccessCode->text();
            login.cmdCancel->click();
        });
    }

    clscurrentuser user;
};

TEST_F(LogOnWaitTest, TheLogOnShowsItIsConnectingAndCancelGoesBackToTheBox)
{
    SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    const struct
    {
        const char *name;
        int port;
        int loginTimeout;
        bool cancel;
        qint64 mostMs;    ///< the click's longest wait
        bool lineShown;   ///< the connecting line showed
        bool told;        ///< "Cannot connect to the database." shown
        const char *log;  ///< what the program log tells IT
        const char *words; ///< what the nurse reads after "Cannot connect to the database."
    } cases[] = {
        {"a silent server, Cancel clicked", silent.port(), 20, true, 4000, true, false,
         "Log-on failure: abandoned by the user while the server had not answered; SQLSTATE HY008", ""},
        {"a silent server waited out", silent.port(), 2, false, 6000, true, true,
         "Log-on failure: no answer (timeout); SQLSTATE HYT00", "The database server 127.0.0.1 does not answer. Please call IT."},
        {"a refused port", refusingPort(), 20, false, 3000, false, true, "Log-on failure: refused; SQLSTATE 08001",
         "The database server 127.0.0.1 refuses the connection. Please call IT."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        serverAt(c.port);
        user.sqlconnection().setConnectionTimeout(c.loginTimeout);
        ui::DatabaseWait wait;
        Attempt attempt;
        ui::DialogScript script;
        scriptAttempt(script, wait, QStringLiteral("N1001"), QStringLiteral("ROSE"), [&](frmLogin &login) {
            // The line has no Cancel of its own: the box's is the one.
            EXPECT_TRUE(wait.stopButton()->isHidden());
            if (c.cancel)
                testsupport::realClick(login.cmdCancel);
        }, attempt);
        if (c.told)
            script.answer(ui::vbOK);
        user.ShowMain();

        EXPECT_FALSE(user.Connected());
        EXPECT_LE(attempt.waitedMs, c.mostMs);
        EXPECT_TRUE(attempt.boxOpenAfter) << "the log-on box went away";
        EXPECT_EQ(attempt.codeAfter, QStringLiteral("N1001"));
        const testsupport::DuringWait *during = &*attempt.during;
        EXPECT_EQ(during->acted(), c.lineShown);
        if (c.lineShown) {
            ASSERT_FALSE(during->lines().isEmpty());
            EXPECT_TRUE(during->lines().first().startsWith(QStringLiteral("Connecting to the database server 127.0.0.1 ... ")))
                << during->lines().first().toStdString();
            EXPECT_TRUE(during->lines().first().endsWith(QStringLiteral(" s (at most %1 s)").arg(c.loginTimeout)))
                << during->lines().first().toStdString();
        }
        EXPECT_TRUE(programLog().contains(QLatin1String(c.log))) << programLog().toStdString();
        const QStringList messages = script.messages();
        if (c.told) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages.first(), QStringLiteral("Cannot connect to the database.\r\n\r\n") + QLatin1String(c.words));
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        }
    }
}

/// The file's identity on the disk: a file replaced under its name has another.
quint64 inodeOf(const QString &path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? quint64(info.st_ino) : 0;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// The seconds a log-on's line shows.
int secondsOf(const QString &line)
{
    static const QRegularExpression seconds(QStringLiteral(" \\.\\.\\. (\\d+) s"));
    const QRegularExpressionMatch match = seconds.match(line);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Another program holds the demo hospital's file locked (the sqlite3 shell's
// BEGIN EXCLUSIVE, from a process of its own) while the nurse logs on, at
// the demo's place or from a station set to use that file: the line counts
// within one bound and never starts again, then the database is said to be
// busy; her Cancel (a real click) or Escape gives the log-on up at once. In
// every way she stays in the box with her codes, and the file keeps its
// rows and its place on the disk.
TEST_F(LogOnWaitTest, ALogOnBehindAnotherProgramsLockKeepsTheFileAndEndsWithinItsBound)
{
    const QString demoPlace = sys::defaultSqliteFile();
    ASSERT_TRUE(db::ensureDemoDatabase(demoPlace));
    {
        db::Connection c;
        c.open(db::ConnectionSettings::sqlite(demoPlace));
        c.runNative(QStringLiteral("INSERT INTO \"STATION.tbNurseSetup\" (Field, value, status) VALUES ('KeptRow', '1', '1')"));
    }
    const QByteArray stored = contents(demoPlace);
    const quint64 inode = inodeOf(demoPlace);
    constexpr int kBoundSeconds = 3;
    enum class Act { None, Cancel, Escape };
    const struct
    {
        const char *name;
        bool configured; ///< a station set to use the demo's file by DatabaseFile
        Act act;
    } cases[] = {
        {"waited out", false, Act::None},
        {"Cancel clicked", false, Act::Cancel},
        {"Escape", false, Act::Escape},
        {"a second station's log-on, waited out", true, Act::None},
        {"a second station's log-on, Cancel clicked", true, Act::Cancel},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        db::ConnectionSettings settings = db::ConnectionSettings::sqlite(demoPlace);
        if (c.configured) {
            // The first station's file, reached by a path of the second's
            // own (a share): its DatabaseFile, not its demo place.
            settings.sqliteFile = demoPlace + QStringLiteral(".shared");
            ASSERT_TRUE(QFile::link(demoPlace, settings.sqliteFile));
        }
        sys::setConnectionSettings(settings);
        clscurrentuser user;
        user.PasswordDeptCode = QStringLiteral("16");
        user.sqlconnection().setConnectionTimeout(kBoundSeconds);
        testsupport::OtherProgramLock other(demoPlace);
        ASSERT_TRUE(other.holds());
        ui::DatabaseWait wait;
        Attempt attempt;
        ui::DialogScript script;
        scriptAttempt(script, wait, QStringLiteral("10231"), QStringLiteral("482913"), [&](frmLogin &login) {
            if (c.act == Act::Cancel)
                testsupport::realClick(login.cmdCancel);
            else if (c.act == Act::Escape)
                testsupport::realKey(&login, Qt::Key_Escape);
        }, attempt);
        if (c.act == Act::None)
            script.answer(ui::vbOK);
        user.ShowMain();

        EXPECT_FALSE(user.Connected());
        EXPECT_TRUE(attempt.boxOpenAfter) << "the log-on box went away";
        EXPECT_EQ(attempt.codeAfter, QStringLiteral("10231"));
        EXPECT_EQ(attempt.accessCodeAfter, QStringLiteral("482913"));
        const qint64 waited = attempt.waitedMs;
        const testsupport::DuringWait *during = &*attempt.during;
        // One bound: the line counts up to it and never starts again.
        ASSERT_TRUE(during->acted());
        int last = 0;
        for (const QString &line : during->lines()) {
            EXPECT_TRUE(line.startsWith(QStringLiteral("Connecting to the database server %1 ... ")
                                            .arg(QFileInfo(settings.sqliteFile).fileName())))
                << line.toStdString();
            EXPECT_TRUE(line.contains(QStringLiteral(" s (at most %1 s)").arg(kBoundSeconds))) << line.toStdString();
            // Her Cancel is taken, never refused.
            EXPECT_FALSE(line.contains(QLatin1String("Please wait"))) << line.toStdString();
            const int seconds = secondsOf(line);
            EXPECT_GE(seconds, last) << line.toStdString();
            EXPECT_LE(seconds, kBoundSeconds) << line.toStdString();
            last = seconds;
        }
        const QStringList messages = script.messages();
        if (c.act == Act::None) {
            EXPECT_GE(waited, kBoundSeconds * 1000 - 50);
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages.first(), QStringLiteral("Cannot connect to the database.\r\n\r\n") + db::policy::busyWords());
        } else {
            // Given up, not waited out: nothing is said.
            EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        }
        EXPECT_LT(waited, kBoundSeconds * 1000 + 8000);
        other.release();
        EXPECT_EQ(inodeOf(demoPlace), inode);
        EXPECT_TRUE(contents(demoPlace) == stored) << "the demo file was changed";
        EXPECT_EQ(QDir(QFileInfo(demoPlace).absolutePath()).entryList({QStringLiteral("*.damaged-*"), QStringLiteral("*.building")}, QDir::Files),
                  QStringList());
        if (c.configured)
            QFile::remove(settings.sqliteFile);
    }
    EXPECT_FALSE(programLog().contains(QLatin1String("built anew"))) << programLog().toStdString();
}

} // namespace
