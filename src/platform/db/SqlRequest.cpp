#include "platform/db/SqlRequest.h"

#include "platform/db/DbError.h"

#include <QRegularExpression>
#include <QStringList>

namespace db {

bool isPlainName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*((\\.|\\.\\.|\\.dbo\\.)[A-Za-z_][A-Za-z0-9_]*)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

QString procedureCallText(const QString &fullName, int argumentCount)
{
    if (!isPlainName(fullName))
        throw DbError(QStringLiteral("Not a procedure name: %1").arg(fullName), QStringLiteral("callProcedure"));
    QStringList marks;
    for (int i = 0; i < argumentCount; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("EXEC %1 %2").arg(fullName, marks.join(QStringLiteral(", "))).trimmed();
}

void refuseOverServerValues(qsizetype count, const QString &what)
{
    if (count > kServerMaxValues)
        throw DbError(QStringLiteral("The incoming request has too many parameters. The server supports a maximum of 2100 parameters. "
                                     "Reduce the number of parameters and resend the request."),
                      what, 8003);
}

qsizetype serverValueCount(const QList<BatchStatement> &request)
{
    qsizetype count = 0;
    for (const BatchStatement &statement : request)
        count += serverStatement(statement).values().size();
    return count;
}

QString batchOptions()
{
    return QStringLiteral("SET NOCOUNT ON;\n");
}

namespace {

/// The rows held, checked on the server: the digest it computes over the
/// rows as they stand, under their lock inside the save's transaction,
/// against the one held.
Sql asReadCheck(const BatchStatement &statement, const QVariantList &words)
{
    // The server computes the digest of the rows as they stand and compares
    // it with the one held, a short text.
    return Sql(QStringLiteral("IF (%1) <> ? THROW 50000, ?, 1").arg(statement.sql.text()),
               statement.sql.values() + QVariantList{statement.heldDigest} + words);
}

} // namespace

Sql serverStatement(const BatchStatement &statement)
{
    // A check's words go bound, as every value does; THROW reads a bound
    // value as it reads a variable.
    const QVariantList words{statement.refusal};
    switch (statement.check) {
    case BatchStatement::Check::None:
        break;
    case BatchStatement::Check::UnlessFound:
        return Sql(QStringLiteral("IF NOT EXISTS (%1) THROW 50000, ?, 1").arg(statement.sql.text()), statement.sql.values() + words);
    case BatchStatement::Check::IfFound:
        return Sql(QStringLiteral("IF EXISTS (%1) THROW 50000, ?, 1").arg(statement.sql.text()), statement.sql.values() + words);
    case BatchStatement::Check::UnlessChanged:
        return Sql(statement.sql.text() + QStringLiteral(";\nIF @@ROWCOUNT = 0 THROW 50000, ?, 1"), statement.sql.values() + words);
    case BatchStatement::Check::UnlessAsRead:
        return asReadCheck(statement, words);
    }
    return statement.sql;
}

Sql serverRequest(const QList<BatchStatement> &statements)
{
    Sql request(batchOptions());
    for (const BatchStatement &statement : statements) {
        const Sql sql = serverStatement(statement);
        request.add(sql.text() + QStringLiteral(";\n"), sql.values());
    }
    return request;
}

Sql serverSaveRequest(const QList<BatchStatement> &statements)
{
    Sql request(QStringLiteral("SET XACT_ABORT ON;\n") + batchOptions() + QStringLiteral("BEGIN TRY\nBEGIN TRANSACTION;\n"));
    for (const BatchStatement &statement : statements) {
        const Sql sql = serverStatement(statement);
        request.add(sql.text() + QStringLiteral(";\n"), sql.values());
    }
    request.add(QStringLiteral("COMMIT TRANSACTION;\nEND TRY\nBEGIN CATCH\nIF @@TRANCOUNT > 0 ROLLBACK TRANSACTION;\nTHROW;\nEND CATCH;\n"));
    return request;
}

} // namespace db
