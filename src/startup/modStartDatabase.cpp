#include "startup/modStartDatabase.h"

#include "components/CompanionComponent.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlRequest.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"

#include <QRegularExpression>

#include <algorithm>

namespace modStart {

namespace {

// The catalogue views name no database: the probe first switches the
// connection to the database asked for. Its name goes into the statement
// text, so only a plain database name is accepted (callers pass a fixed
// name, never input).
void useDatabase(db::Connection &connection, const QString &database)
{
    connection.useDatabase(database);
}

// The database's name for a statement text that switches to it: a plain
// name or the same refusal as the connection's own switch.
QString checkedDatabaseName(const QString &database)
{
    if (!db::isPlainName(database) || database.contains(u'.'))
        throw db::DbError(QStringLiteral("Invalid database name: %1").arg(database), QStringLiteral("USE"));
    return database;
}

void reportError(const std::exception &error)
{
    ShowError(error, QString(), QString());
}

} // namespace

qint16 GetProcParamCount(const QString &database, const QString &procedure)
{
    // A database that did not answer stops the save that asked: it would
    // otherwise write with arguments guessed for a procedure whose shape it
    // never learnt, under the boundary's "Nothing was saved".
    return ui::exceptDatabaseFaults(
        [&]() -> qint16 {
            return ProcParamCountFrom(db::shared().query(ProcParamCountQuestion(database, procedure)));
        },
        [](const std::exception &error) -> qint16 {
            // Answers 0: the caller sends the fewest arguments.
            reportError(error);
            return 0;
        });
}

db::Sql ProcParamCountQuestion(const QString &database, const QString &procedure)
{
    // The switch and the count in one trip: a save asks this before it
    // writes, and each trip is a wait on the network.
    return db::Sql(QStringLiteral("USE %1; select COUNT(1) as ParamCount from information_schema.parameters where specific_name=?")
                       .arg(checkedDatabaseName(database)),
                   {procedure});
}

qint16 ProcParamCountFrom(const db::Recordset &rs)
{
    if (rs.eof())
        return 0;
    return qint16(rs.field(QStringLiteral("ParamCount")).toString().toInt());
}

bool IsProcedureMissing(const QString &database, const QString &procedure)
{
    // A database that did not answer goes on to the caller: a window that
    // took the procedure for missing would read less than it holds, and its
    // Save would write that back.
    return ui::exceptDatabaseFaults(
        [&] {
            db::Connection &connection = db::shared();
            useDatabase(connection, database);
            return connection.query(QStringLiteral("select 1 from sys.procedures where name=?"), {procedure}).eof();
        },
        [](const std::exception &error) {
            // Answers "missing": the caller does without the procedure.
            reportError(error);
            return true;
        });
}

bool FieldExists(const db::Recordset &recordset, const QString &name)
{
    const QString wanted = name.toUpper();
    for (const QString &field : recordset.fieldNames()) {
        if (field.toUpper() == wanted)
            return true;
    }
    return false;
}

bool HasProperty(const CompanionComponent *object, const QString &name)
{
    // The member kinds that make a property: any combination of read and
    // assign accessors, never with the method bit.
    static constexpr int propertyKinds[] = {
        InvokePropertyGet,
        InvokePropertyLet,
        InvokePropertyGet | InvokePropertyLet,
        InvokePropertyGet | InvokePropertySet,
        InvokePropertyLet | InvokePropertySet,
        InvokePropertyGet | InvokePropertyLet | InvokePropertySet,
    };
    if (!object)
        return false;
    try {
        const QString wanted = name.toUpper();
        for (const ComponentMember &member : object->members()) {
            if (std::find(std::begin(propertyKinds), std::end(propertyKinds), member.invokeKind) == std::end(propertyKinds))
                continue;
            if (QString::fromLatin1(member.name).toUpper() == wanted)
                return true;
        }
    } catch (...) {
        // A component that cannot describe itself offers nothing.
    }
    return false;
}

QString SqlQuote(const QString &text)
{
    QString quoted = text;
    return quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
}

bool IsValidQuantity(const QString &text)
{
    if (Parameters().AllowDecimalQty())
        return true;
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace modStart
