#pragma once

// The current-user component: logs the nurse in, opens and owns the one
// database connection of the program, and tells who is logged in.

#include "components/QuorbisClasses.h"
#include "platform/db/Connection.h"

#include <QString>

#include <memory>

/// The logged-in nurse and the shared connection. The program holds one in
/// modStart::CurrentUser; the idle lock's unlock replaces it with a fresh one.
///
/// Which database it opens comes from the settings store (the embedded demo
/// hospital unless a SQL Server is configured). The nurse is checked against
/// the employee table of the PASSWORD database for the department in
/// PasswordDeptCode, with the access code enciphered as the hospital stores
/// it. After a login the connection is registered as db::shared(). No server
/// password outlives the opening of the connection.
class clscurrentuser
{
public:
    clscurrentuser();
    ~clscurrentuser();
    clscurrentuser(const clscurrentuser &) = delete;
    clscurrentuser &operator=(const clscurrentuser &) = delete;

    /// The department whose program the nurse logs in to ("16", nursing).
    QString PasswordDeptCode;

    /// Shows the login dialog; returns when the nurse has logged in or given up.
    void ShowMain();
    /// True after a successful login.
    bool Connected() const { return m_connected; }

    /// The shared connection: open after a login; before it, the object on
    /// which the start-up sets the connection timeout.
    db::Connection &sqlconnection() { return *m_connection; }

    QString EmployeeCode() const { return m_employeeCode; }
    /// "Last, First Middle" as the employee table has it.
    QString employeename() const { return m_employeeName; }
    /// The nurse's own station ID, or "ALL" for every station.
    QString Station() const { return m_station; }

    /// Where the connection goes, for the status line and the report log-on:
    /// the server (or the embedded database file), the database and the
    /// server login. Never a password.
    QString servername() const { return serverNameOf(m_connection->settings()); }
    static QString serverNameOf(const db::ConnectionSettings &settings);
    QString Database() const;
    QString UserID() const;
    /// Kept for the callers that ask for it: the report engine and the
    /// statement of account reuse the open connection, so the server password
    /// is never handed out and this is always empty.
    QString ServerPassword() const { return {}; }

    /// Asks the logged-in nurse for the access code again; true when it is
    /// the nurse's own code.
    bool checkusersettings();

    /// The suite's class container.
    QuorbisClassContainer &QuorbisClasses() { return *m_classes; }

    /// Opens the connection from the settings store when it is not open
    /// yet (a server password is used for this opening only), then checks
    /// the employee code and access code. Answers true and registers the
    /// connection as db::shared() when they match an active employee of
    /// PasswordDeptCode. Raises db::DbError when the database cannot be reached.
    bool login(const QString &employeeCode, const QString &accessCode, const QString &serverPassword = {});

    /// Uses an already open connection (a test fixture's) instead of
    /// opening one from the settings store. Not owned.
    void adoptConnection(db::Connection &connection);

    /// Whether `accessCode` is the access code of `employeeCode` for
    /// PasswordDeptCode, read on the component's connection.
    bool isAccessCodeOf(const QString &employeeCode, const QString &accessCode);

    // The access-code cipher. The hospital's employee tables keep every
    // access code enciphered this way, so the output format (a "5B" lead,
    // then one two-character upper-case hexadecimal field per character, a
    // blank before a single digit) and the key are part of the data shared
    // with the other programs of the hospital: change neither.

    /// The key the access codes are enciphered with, from the settings store
    /// ("AccessCodeKey"); the default is the key the shared tables were
    /// written with.
    static QString AccessCodeKey();
    /// Mode "E" enciphers `text` with `key`, mode "D" deciphers it; any other
    /// mode answers the empty text. Characters are taken in the Windows-1252
    /// code page, as the stored codes were written; one outside it counts as "?".
    static QString EncryptDecrypt(const QString &mode, const QString &key, const QString &text);
    /// The stored form of a typed access code: trimmed, enciphered with
    /// AccessCodeKey(), trimmed.
    static QString EncipherAccessCode(const QString &accessCode);

private:
    struct Employee
    {
        QString code;
        QString name;
        QString station;
    };
    bool findEmployee(const QString &employeeCode, const QString &accessCode, Employee &employee);
    void openFromSettings(const QString &serverPassword);
    /// Where the log-on goes, for the program log.
    QString logOnPlace() const;

    std::unique_ptr<db::Connection> m_ownConnection;
    db::Connection *m_connection = nullptr;
    std::unique_ptr<QuorbisClassContainer> m_classes;
    bool m_connected = false;
    /// The log-on's failure is in the program log already (the connection's own line).
    bool m_failureLogged = false;
    QString m_employeeCode;
    QString m_employeeName;
    QString m_station;
};
