#include "platform/db/Batch.h"

#include "platform/db/DbError.h"

namespace db {

namespace {

/// What the server is told before a batch's statements: no row counts
/// between the results (the answer is the rows).
const QString kBatchOptions = QStringLiteral("SET NOCOUNT ON;\n");

/// A statement's text without the blanks and ";" that end it: the batch
/// ends each statement itself.
QString statementText(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1).isSpace() || text.at(end - 1) == u';'))
        --end;
    return text.left(end).trimmed();
}

} // namespace

QString procedureCallText(const QString &fullName, int argumentCount)
{
    if (!isPlainName(fullName))
        throw DbError(QStringLiteral("Not a procedure name: %1").arg(fullName), QStringLiteral("callProcedure"));
    QStringList marks;
    for (int i = 0; i < argumentCount; ++i)
        marks << QStringLiteral("?");
    return QStringLiteral("EXEC %1 %2").arg(fullName, marks.join(QStringLiteral(", "))).trimmed();
}

Batch &Batch::add(const Sql &statement)
{
    const QString text = statementText(statement.text());
    if (!text.isEmpty())
        m_statements << Sql(text, statement.values());
    return *this;
}

Batch &Batch::call(const QString &fullName, const QVariantList &args)
{
    m_statements << Sql(procedureCallText(fullName, int(args.size())), args);
    return *this;
}

QList<Sql> Batch::requests() const
{
    QList<Sql> requests;
    Sql request;
    int values = 0;
    for (const Sql &statement : m_statements) {
        if (!request.text().isEmpty() && values + statement.values().size() > kMaxValues) {
            requests << request;
            request = Sql();
            values = 0;
        }
        if (request.text().isEmpty())
            request.add(kBatchOptions);
        request.add(statement.text() + QStringLiteral(";\n"), statement.values());
        values += int(statement.values().size());
    }
    if (!request.text().isEmpty())
        requests << request;
    return requests;
}

QList<Recordset> Batch::runResults()
{
    const QList<Sql> texts = requests();
    m_statements.clear();
    QList<Recordset> results;
    for (const Sql &request : texts)
        m_connection.runBatch(request, &results);
    return results;
}

Recordset Batch::run()
{
    const QList<Sql> texts = requests();
    m_statements.clear();
    Recordset last;
    for (const Sql &request : texts) {
        Recordset rows = m_connection.runBatch(request);
        if (rows.fieldCount() > 0)
            last = std::move(rows);
    }
    return last;
}

} // namespace db
