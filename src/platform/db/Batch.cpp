#include "platform/db/Batch.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlRequest.h"

namespace db {

namespace {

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

QList<QList<Sql>> Batch::requestParts() const
{
    QList<QList<Sql>> requests;
    QList<Sql> parts;
    Sql part;
    int requestValues = 0;
    int partValues = 0;
    for (const Sql &statement : m_statements) {
        const int values = int(statement.values().size());
        if (!part.text().isEmpty() && requestValues + values > kMaxValues) {
            requests << (parts << part);
            parts.clear();
            part = Sql();
            requestValues = partValues = 0;
        } else if (!part.text().isEmpty() && partValues + values > kStandInMaxValues) {
            parts << part;
            part = Sql();
            partValues = 0;
        }
        if (part.text().isEmpty())
            part.add(batchOptions());
        part.add(statement.text() + QStringLiteral(";\n"), statement.values());
        requestValues += values;
        partValues += values;
    }
    if (!part.text().isEmpty())
        requests << (parts << part);
    return requests;
}

QList<Sql> Batch::requests() const
{
    QList<Sql> requests;
    for (const QList<Sql> &parts : requestParts())
        requests << joinedRequest(parts);
    return requests;
}

QList<Recordset> Batch::runResults()
{
    const QList<QList<Sql>> requests = requestParts();
    m_statements.clear();
    QList<Recordset> results;
    for (const QList<Sql> &parts : requests)
        m_connection.runBatch(parts, &results);
    return results;
}

QList<Recordset> Batch::answerEach(const Asked &asked)
{
    const int questions = size();
    const QList<Recordset> answers = runResults();
    if (answers.size() != questions)
        throw DbError(QStringLiteral("The %1 answered %2 results for %3 %4.")
                          .arg(QLatin1String(asked.subject))
                          .arg(answers.size())
                          .arg(questions)
                          .arg(QLatin1String(asked.questions)),
                      asked.source);
    return answers;
}

Recordset Batch::run()
{
    const QList<QList<Sql>> requests = requestParts();
    m_statements.clear();
    Recordset last;
    for (const QList<Sql> &parts : requests) {
        Recordset rows = m_connection.runBatch(parts);
        if (rows.fieldCount() > 0)
            last = std::move(rows);
    }
    return last;
}

} // namespace db
