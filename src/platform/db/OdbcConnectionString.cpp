#include "platform/db/OdbcConnectionString.h"

namespace db {

namespace {

const QStringList kPasswordKeys = {QStringLiteral("PWD"), QStringLiteral("Password")};
const QStringList kUserKeys = {QStringLiteral("UID"), QStringLiteral("User ID")};

bool isOneOf(const QString &key, const QStringList &keys)
{
    for (const QString &each : keys) {
        if (key.compare(each, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString joined(const QList<OdbcAttribute> &attributes, const QStringList &leaveOut)
{
    QStringList parts;
    for (const OdbcAttribute &attribute : attributes) {
        if (!isOneOf(attribute.key, leaveOut))
            parts << attribute.text;
    }
    return parts.join(u';');
}

} // namespace

QList<OdbcAttribute> parseOdbcConnectionString(const QString &connectionString)
{
    QList<OdbcAttribute> attributes;
    const qsizetype length = connectionString.size();
    qsizetype pos = 0;
    while (pos < length) {
        if (connectionString.at(pos) == u';') {
            ++pos;
            continue;
        }
        const qsizetype start = pos;
        OdbcAttribute attribute;
        const qsizetype equals = connectionString.indexOf(u'=', pos);
        const qsizetype semicolon = connectionString.indexOf(u';', pos);
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            // A part without "=": kept as written, it names nothing.
            pos = semicolon < 0 ? length : semicolon;
            attribute.text = connectionString.mid(start, pos - start);
            attributes << attribute;
            continue;
        }
        attribute.key = connectionString.mid(start, equals - start).trimmed();
        pos = equals + 1;
        while (pos < length && connectionString.at(pos) == u' ')
            ++pos;
        if (pos < length && connectionString.at(pos) == u'{') {
            // Braced: up to the first "}" that is not doubled.
            ++pos;
            while (pos < length) {
                const QChar ch = connectionString.at(pos);
                if (ch == u'}') {
                    if (pos + 1 < length && connectionString.at(pos + 1) == u'}') {
                        attribute.value += u'}';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                attribute.value += ch;
                ++pos;
            }
            // Anything after the closing brace up to ";" belongs to this part.
            const qsizetype end = connectionString.indexOf(u';', pos);
            pos = end < 0 ? length : end;
        } else {
            const qsizetype end = connectionString.indexOf(u';', pos);
            const qsizetype stop = end < 0 ? length : end;
            attribute.value = connectionString.mid(pos, stop - pos).trimmed();
            pos = stop;
        }
        attribute.text = connectionString.mid(start, pos - start);
        attributes << attribute;
    }
    return attributes;
}

QString odbcAttribute(const QString &connectionString, const QStringList &keys)
{
    for (const OdbcAttribute &attribute : parseOdbcConnectionString(connectionString)) {
        if (isOneOf(attribute.key, keys))
            return attribute.value;
    }
    return {};
}

QString odbcQuoted(const QString &value)
{
    QString quoted = value;
    quoted.replace(QStringLiteral("}"), QStringLiteral("}}"));
    return u'{' + quoted + u'}';
}

QString odbcWithoutPassword(const QString &connectionString)
{
    return joined(parseOdbcConnectionString(connectionString), kPasswordKeys);
}

OdbcLogOn odbcLogOn(const QString &connectionString, const QString &userName, const QString &password)
{
    // Qt's ODBC driver appends ";UID=" + login and ";PWD=" + password as they
    // are given; quoted here, a password such as "pw;SERVER=other" stays a
    // password and cannot send the connection elsewhere.
    QStringList leaveOut;
    OdbcLogOn logOn;
    if (!userName.isEmpty()) {
        leaveOut << kUserKeys;
        logOn.userName = odbcQuoted(userName);
    }
    if (!password.isEmpty()) {
        leaveOut << kPasswordKeys;
        logOn.password = odbcQuoted(password);
    }
    QList<OdbcAttribute> attributes = parseOdbcConnectionString(connectionString);
    logOn.connectionString = joined(attributes, leaveOut);
    // Qt's ODBC driver puts "DSN=" before a string that names no DRIVER= or
    // SERVER= (nor a file DSN), so "DSN=hospital;DATABASE=STATION" would go
    // out as "DSN=DSN=hospital;...": it gets the data source's name first,
    // without its key.
    const QString &text = logOn.connectionString;
    const bool takenAsIs = text.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive)
                           || text.contains(QLatin1String("SERVER="), Qt::CaseInsensitive)
                           || text.contains(QLatin1String(".dsn"), Qt::CaseInsensitive);
    if (!takenAsIs) {
        for (qsizetype i = 0; i < attributes.size(); ++i) {
            if (attributes.at(i).key.compare(QLatin1String("DSN"), Qt::CaseInsensitive) != 0)
                continue;
            const QString name = attributes.at(i).text.mid(attributes.at(i).text.indexOf(u'=') + 1);
            attributes.removeAt(i);
            const QString rest = joined(attributes, leaveOut);
            logOn.connectionString = rest.isEmpty() ? name : name + u';' + rest;
            break;
        }
    }
    return logOn;
}

int odbcLoginTimeout(const QString &connectionString, int otherwise)
{
    bool ok = false;
    const int seconds =
        odbcAttribute(connectionString, {QStringLiteral("LoginTimeout"), QStringLiteral("Connect Timeout"), QStringLiteral("ConnectTimeout")})
            .trimmed()
            .toInt(&ok);
    return ok && seconds >= 0 ? seconds : otherwise;
}

} // namespace db
