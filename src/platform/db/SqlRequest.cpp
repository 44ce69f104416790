#include "platform/db/SqlRequest.h"

#include "platform/db/DbError.h"

#include <QCryptographicHash>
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

/// The rows held, compared on the server: as many rows as were read, and
/// none of the rows now that is not one of them (EXCEPT compares as the
/// server compares, nulls equal). The question is read under its own lock
/// hints, both times inside the save's transaction.
Sql asReadCheck(const BatchStatement &statement, const QVariantList &words)
{
    const QString question = statement.sql.text();
    // Rows held by their digest: the server computes the digest of the rows
    // as they stand and compares it with the one held, a short text.
    if (!statement.heldDigest.isEmpty())
        return Sql(QStringLiteral("IF (%1) <> ? THROW 50000, ?, 1").arg(question),
                   statement.sql.values() + QVariantList{statement.heldDigest} + words);
    if (statement.heldRows.isEmpty())
        return Sql(QStringLiteral("IF EXISTS (%1) THROW 50000, ?, 1").arg(question), statement.sql.values() + words);
    QStringList names;
    for (int column = 0; column < statement.heldColumns; ++column)
        names << QStringLiteral("c%1").arg(column);
    QStringList marks(statement.heldColumns, QStringLiteral("?"));
    const QString row = QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    // A text the driver binds as a long type (from 127 characters on) goes
    // as ntext, which the server cannot compare; a byte array as image. The
    // column that holds one is compared by its SHA-256 on both sides: the
    // server's over the stored value, the client's over the text held.
    const auto isLong = [](const QVariant &value) {
        return (value.typeId() == QMetaType::QString && value.toString().size() >= 127) || value.typeId() == QMetaType::QByteArray;
    };
    QList<bool> hashed(statement.heldColumns, false);
    QList<bool> binary(statement.heldColumns, false);
    bool anyHashed = false;
    for (const QList<QVariant> &values : statement.heldRows) {
        for (int column = 0; column < statement.heldColumns && column < values.size(); ++column) {
            if (isLong(values.at(column)) && column < statement.heldColumnNames.size()) {
                hashed[column] = true;
                binary[column] = values.at(column).typeId() == QMetaType::QByteArray;
                anyHashed = true;
            }
        }
    }
    QStringList rows;
    QVariantList held;
    for (const QList<QVariant> &values : statement.heldRows) {
        // A stamp goes as its text, read by the server as a datetime: bound
        // as a timestamp the driver declares it datetime2, which differs
        // from the stored datetime for most values with milliseconds.
        QStringList rowMarks;
        for (const QVariant &value : values)
            rowMarks << (value.typeId() == QMetaType::QDateTime && !value.isNull() ? QStringLiteral("CONVERT(DATETIME, ?, 121)")
                                                                                    : QStringLiteral("?"));
        rows << (rowMarks.size() == statement.heldColumns ? QStringLiteral("(") + rowMarks.join(QStringLiteral(", ")) + u')' : row);
        for (int column = 0; column < values.size(); ++column) {
            const QVariant &value = values.at(column);
            if (value.typeId() == QMetaType::QDateTime && !value.isNull() && rowMarks.size() == statement.heldColumns) {
                held << value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
                continue;
            }
            if (column >= hashed.size() || !hashed.at(column) || value.isNull()) {
                held << value;
                continue;
            }
            QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : QByteArray();
            if (value.typeId() != QMetaType::QByteArray) {
                const QString text = value.toString();
                for (const QChar c : text)
                    bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            }
            held << QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toUpper());
        }
    }
    QString now = QStringLiteral("*");
    if (anyHashed) {
        QStringList columns;
        for (int column = 0; column < statement.heldColumns; ++column) {
            QString name = statement.heldColumnNames.value(column);
            name = QStringLiteral("asRead.[") + name.replace(u']', QStringLiteral("]]")) + u']';
            columns << (!hashed.at(column) ? name
                        : binary.at(column)
                            ? QStringLiteral("CONVERT(CHAR(64), HASHBYTES('SHA2_256', %1), 2)").arg(name)
                            : QStringLiteral("CONVERT(CHAR(64), HASHBYTES('SHA2_256', CONVERT(NVARCHAR(MAX), %1)), 2)").arg(name));
        }
        now = columns.join(QStringLiteral(", "));
    }
    const QString text = QStringLiteral("IF (SELECT COUNT(*) FROM (%1) AS asRead) <> ? OR EXISTS (SELECT %4 FROM (%1) AS asRead "
                                        "EXCEPT SELECT * FROM (VALUES %2) AS heldRows (%3)) THROW 50000, ?, 1")
                             .arg(question, rows.join(QStringLiteral(", ")), names.join(QStringLiteral(", ")), now);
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
