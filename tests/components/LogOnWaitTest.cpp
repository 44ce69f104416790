// The log-on to a hospital server that does not answer, as the nurse meets
// it in the log-on box: the line says the program is connecting, with the
// seconds and their bound; the box's own Cancel (the one Cancel shown)
// gives the attempt up and leaves her in the box with her codes; a server
// that stays silent, or a port that refuses, is told in words she can act
// on, and the program log tells IT which it was, in the driver's words.

#include "support/DuringWait.h"
#include "support/LoginFixture.h"

#include "components/frmLogin.h"
#include "platform/ui/DatabaseWait.h"
#include "platform/ui/MsgBox.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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
        qint64 waited = 0;
        bool openAfter = false;
        QString codeAfter;
        std::optional<testsupport::DuringWait> during;
        ui::DialogScript script;
        script.onModal(QStringLiteral("frmLogin"), [&](QDialog &form) {
            auto &login = static_cast<frmLogin &>(form);
            login.txtEmployeeCode->setText(QStringLiteral("N1001"));
            login.txtAccessCode->setText(QStringLiteral("ROSE"));
            during.emplace(wait, [&] {
                // The line has no Cancel of its own: the box's is the one.
                EXPECT_TRUE(wait.stopButton()->isHidden());
                if (c.cancel)
                    QTest::mouseClick(login.cmdCancel, Qt::LeftButton);
            });
            QElapsedTimer clock;
            clock.start();
            login.cmdOK->click();
            waited = clock.elapsed();
            openAfter = login.isVisible();
            codeAfter = login.txtEmployeeCode->text();
            login.cmdCancel->click();
        });
        if (c.told)
            script.answer(ui::vbOK);
        user.ShowMain();

        EXPECT_FALSE(user.Connected());
        EXPECT_LE(waited, c.mostMs);
        EXPECT_TRUE(openAfter) << "the log-on box went away";
        EXPECT_EQ(codeAfter, QStringLiteral("N1001"));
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

} // namespace
