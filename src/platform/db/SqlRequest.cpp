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

QString batchOptions()
{
    return QStringLiteral("SET NOCOUNT ON;\n");
}

namespace {

/// The rows held, compared on the server: as many rows as were read, and
/// none of the rows now that is not one of them (EXCEPT compares as the
/// server compares, nulls equal). The question is read under its own lock
/// hints, both times inside the save's transaction.
Sql asReadCheck(const BatchStatement &statement, const QVariantList &words)
{
    const QString question = statement.sql.text();
    if (statement.heldRows.isEmpty())
        return Sql(QStringLiteral("IF EXISTS (%1) THROW 50000, ?, 1").arg(question), statement.sql.values() + words);
    QStringList names;
    for (int column = 0; column < statement.heldColumns; ++column)
        names << QStringLiteral("c%1").arg(column);
    QStringList marks(statement.heldColumns, QStringLiteral("?"));
    const QString row = QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    QStringList rows;
    QVariantList held;
    for (const QList<QVariant> &values : statement.heldRows) {
        rows << row;
        held += values;
    }
    const QString text = QStringLiteral("IF (SELECT COUNT(*) FROM (%1) AS asRead) <> ? OR EXISTS (SELECT * FROM (%1) AS asRead "
                                        "EXCEPT SELECT * FROM (VALUES %2) AS heldRows (%3)) THROW 50000, ?, 1")
                             .arg(question, rows.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")));
    return Sql(text, statement.sql.values() + QVariantList{qlonglong(statement.heldRows.size())} + statement.sql.values()
                         + held + words);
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
