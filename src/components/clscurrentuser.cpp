#include "components/clscurrentuser.h"

#include "components/frmLogin.h"
#include "platform/db/BackgroundThread.h"
#include "platform/db/DbError.h"
#include "platform/db/LogOn.h"
#include "platform/db/StandInDatabase.h"
#include "platform/sys/Settings.h"
#include "platform/ui/MsgBox.h"

#include <QDir>
#include <QLoggingCategory>

#include <array>

Q_LOGGING_CATEGORY(lcLogOn, "station.logon")

namespace {

// The access-code cipher (see clscurrentuser.h for why its format is fixed).

// Windows-1252 code points 0x80..0x9F; the rest of the page equals Latin-1.
// Zero marks the five codes the page leaves undefined; they map to the
// control characters of the same number, as Windows maps them.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

int ansiCode(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] == u || (kCp1252High[i] == 0 && u == 0x80 + i))
            return int(0x80 + i);
    }
    return '?';
}

QChar fromAnsiCode(int code)
{
    if (code >= 0x80 && code <= 0x9F && kCp1252High[std::size_t(code - 0x80)] != 0)
        return QChar(kCp1252High[std::size_t(code - 0x80)]);
    return QChar(char16_t(code));
}

// Right-aligned in two characters: values below 16 get a leading blank.
QString hexField(int value)
{
    return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char(' '));
}

constexpr int kStartChain = 91;

QString encipher(const QString &key, const QString &text)
{
    QString out = hexField(kStartChain);
    if (key.isEmpty())
        return out;
    int chain = kStartChain;
    qsizetype keyPos = 0;
    for (const QChar ch : text) {
        int value = (ansiCode(ch) + chain) % 255;
        keyPos = keyPos % key.size() + 1;
        value ^= ansiCode(key.at(keyPos - 1));
        out += hexField(value);
        chain = value;
    }
    return out;
}

QString decipher(const QString &key, const QString &text)
{
    if (text.size() < 2 || key.isEmpty())
        return {};
    int chain = text.left(2).trimmed().toInt(nullptr, 16);
    QString out;
    qsizetype keyPos = 0;
    for (qsizetype i = 2; i < text.size(); i += 2) {
        const int value = text.mid(i, 2).trimmed().toInt(nullptr, 16);
        keyPos = keyPos % key.size() + 1;
        const int w = value ^ ansiCode(key.at(keyPos - 1));
        const int code = w <= chain ? w + 255 - chain : w - chain;
        out += fromAnsiCode(code);
        chain = value;
    }
    return out;
}

} // namespace

QString clscurrentuser::AccessCodeKey()
{
    return sys::GetSetting(QStringLiteral("AccessCodeKey"), QStringLiteral("QUILLMOTBANDE"));
}

QString clscurrentuser::EncryptDecrypt(const QString &mode, const QString &key, const QString &text)
{
    if (mode == QLatin1String("E"))
        return encipher(key, text);
    if (mode == QLatin1String("D"))
        return decipher(key, text);
    return {};
}

QString clscurrentuser::EncipherAccessCode(const QString &accessCode)
{
    return EncryptDecrypt(QStringLiteral("E"), AccessCodeKey(), accessCode.trimmed()).trimmed();
}

clscurrentuser::clscurrentuser()
    : m_ownConnection(std::make_unique<db::Connection>()),
      m_connection(m_ownConnection.get()),
      m_classes(std::make_unique<QuorbisClassContainer>())
{
}

clscurrentuser::~clscurrentuser()
{
    // The program must not go on with a connection that dies with its owner
    // (an adopted connection belongs to someone else and stays).
    if (db::hasShared() && &db::shared() == m_ownConnection.get())
        db::setShared(nullptr);
}

void clscurrentuser::ShowMain()
{
    frmLogin form(*this, frmLogin::Mode::Login);
    ui::showModal(form);
}

void clscurrentuser::adoptConnection(db::Connection &connection)
{
    m_connection = &connection;
}

void clscurrentuser::openFromSettings(const QString &serverPassword)
{
    db::ConnectionSettings settings = sys::connectionSettings();
    // A new computer, or a newer build, finds the demo hospital ready; a
    // configured file that is not there is said, not replaced by a demo.
    db::prepareDatabaseFile(settings, sys::defaultSqliteFile(), sys::demoHospital());
    settings.password = serverPassword;
    settings.createIfMissing = false;
    try {
        m_connection->open(settings);
        // The polls' own session beside the nurse's logs on the same way.
        db::BackgroundThread::rememberLogOn(*m_connection, settings);
    } catch (...) {
        // The password does not outlive a failed connection.
        settings.password.clear();
        // The connection wrote why to the program log itself.
        m_failureLogged = true;
        throw;
    }
}

QString clscurrentuser::logOnPlace() const
{
    // The database the log-on went to, as the settings name it (never a
    // password): the stand-in's file, or the server.
    const db::ConnectionSettings settings = m_connection->isOpen() ? m_connection->settings() : sys::connectionSettings();
    return settings.isOdbc() ? settings.serverName() : QDir::toNativeSeparators(settings.sqliteFile);
}

bool clscurrentuser::login(const QString &employeeCode, const QString &accessCode, const QString &serverPassword)
{
    // Readying the demo file, opening and checking her codes are one wait
    // for the nurse, within the connection timeout.
    const db::LogOn logOn(m_connection->connectionTimeout());
    Employee employee;
    bool found = false;
    bool checking = false;
    m_failureLogged = false;
    try {
        if (!m_connection->isOpen())
            openFromSettings(serverPassword);
        checking = true;
        found = findEmployee(employeeCode, accessCode, employee);
    } catch (const db::DbError &error) {
        // IT finds each failed log-on in the program log, once, with why: a
        // database file that is missing, busy or not the program's, a table
        // the database lacks. A connection that did not open, and a
        // statement's wait that ran out or that she stopped, are logged
        // where they happen.
        if (!m_failureLogged && !(checking && error.fault() != db::DbError::Fault::None))
            qCWarning(lcLogOn).noquote() << QStringLiteral("A log-on to %1 failed: %2").arg(logOnPlace(), error.description());
        throw;
    }
    if (!found) {
        // The codes she typed are hers: the log says only that they matched
        // no one.
        qCInfo(lcLogOn).noquote() << QStringLiteral("A log-on to %1 was refused: the employee code and access code are "
                                                    "not those of an active nurse").arg(logOnPlace());
        return false;
    }

    m_employeeCode = employee.code;
    m_employeeName = employee.name;
    m_station = employee.station;
    m_connected = true;
    db::setShared(m_connection);
    return true;
}

bool clscurrentuser::findEmployee(const QString &employeeCode, const QString &accessCode, Employee &employee)
{
    const QString code = employeeCode.trimmed();
    if (code.isEmpty() || accessCode.trimmed().isEmpty())
        return false;
    // The code is compared in its stored (enciphered) form: the clear code
    // never goes to the server.
    const db::Recordset rows = m_connection->query(
        QStringLiteral("SELECT EmployeeID, LastName, FirstName, MiddleName, OriginalDepartment "
                       "FROM PASSWORD..tbPassWordMain "
                       "WHERE EmployeeID = ? AND DepartmentID = ? AND AccessCode = ? "
                       "AND isnull(Status, 'A') = 'A'"),
        {code, PasswordDeptCode.trimmed(), EncipherAccessCode(accessCode)});
    if (rows.eof())
        return false;

    employee.code = rows.text(QStringLiteral("EmployeeID")).trimmed();
    QString name = rows.text(QStringLiteral("LastName")).trimmed();
    const QString first = rows.text(QStringLiteral("FirstName")).trimmed();
    const QString middle = rows.text(QStringLiteral("MiddleName")).trimmed();
    if (!first.isEmpty())
        name += QStringLiteral(", ") + first;
    if (!middle.isEmpty())
        name += QLatin1Char(' ') + middle;
    employee.name = name;
    employee.station = rows.text(QStringLiteral("OriginalDepartment")).trimmed();
    return true;
}

bool clscurrentuser::isAccessCodeOf(const QString &employeeCode, const QString &accessCode)
{
    Employee employee;
    return m_connection->isOpen() && findEmployee(employeeCode, accessCode, employee);
}

bool clscurrentuser::checkusersettings()
{
    if (!m_connected)
        return false;
    frmLogin form(*this, frmLogin::Mode::Recheck);
    return ui::showModal(form) == QDialog::Accepted;
}

QString clscurrentuser::serverNameOf(const db::ConnectionSettings &settings)
{
    return settings.serverName();
}

QString clscurrentuser::Database() const
{
    return m_connection->settings().databaseName();
}

QString clscurrentuser::UserID() const
{
    return m_connection->settings().loginName();
}
