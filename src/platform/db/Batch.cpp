/*
 * Collects SQL statements, procedure calls and checks in order and sends them through the
 * connection as one or more requests, each kept to a limit of bound values. The adding methods
 * return the batch itself, so calls can be chained, and the checks go through addCheck, which ties
 * a question to the words of its refusal. run and runResults cut the list into requests, empty it
 * and send the requests one after the other. refusalOf recognises a check's words in a server
 * error.
 */
#include "platform/db/Batch.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlRequest.h"

namespace db {

namespace {

/// A statement's text without the blanks and ";" that end it: the batch
/// ends each statement itself.
QString statementText(const QString &text)
{
    // Blanks and semicolons are stripped in any mix: "SELECT 1 ; ;" becomes "SELECT 1", and a text
    // of nothing else becomes empty.
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1).isSpace() || text.at(end - 1) == u';'))
        --end;
    return text.left(end).trimmed();
}

} // namespace

Batch &Batch::add(const Sql &statement)
{
    const QString text = statementText(statement.text());
    // An empty statement is left out silently, whereas addCheck throws for one: a check that
    // vanished would let the writes after it run unguarded.
    if (!text.isEmpty())
        m_statements << BatchStatement{Sql(text, statement.values()), BatchStatement::Check::None, QString()};
    return *this;
}

Batch &Batch::call(const QString &fullName, const QVariantList &args)
{
    // The call's text is built from the number of arguments, and the arguments themselves travel
    // as bound values.
    m_statements << BatchStatement{Sql(procedureCallText(fullName, int(args.size())), args), BatchStatement::Check::None, QString()};
    return *this;
}

Batch &Batch::addCheck(const Sql &sql, BatchStatement::Check check, const QString &refusal)
{
    const QString text = statementText(sql.text());
    // A check without words could not be told to the nurse, nor known
    // from another error.
    if (text.isEmpty() || refusal.trimmed().isEmpty())
        throw DbError(QStringLiteral("A check of a batch needs its statement and its refusal's words."), QStringLiteral("Batch"));
    m_statements << BatchStatement{Sql(text, sql.values()), check, refusal};
    return *this;
}

Batch &Batch::refuseUnlessFound(const Sql &question, const QString &refusal)
{
    return addCheck(question, BatchStatement::Check::UnlessFound, refusal);
}

Batch &Batch::refuseIfFound(const Sql &question, const QString &refusal)
{
    return addCheck(question, BatchStatement::Check::IfFound, refusal);
}

Batch &Batch::addOrRefuse(const Sql &write, const QString &refusal)
{
    return addCheck(write, BatchStatement::Check::UnlessChanged, refusal);
}

Batch &Batch::refuseUnlessAsRead(const AsRead &asRead)
{
    // Only a digest goes back to the server: rows held by their values
    // would go back as values of the client's types (a long text bound as
    // ntext, a stamp as datetime2), which the server compares otherwise than
    // as stored or not at all.
    if (!asRead.comparesDigest())
        throw DbError(asRead.subject() + QStringLiteral(" was not read with the question that holds it."),
                      asRead.question().text());
    addCheck(asRead.digestQuestion(), BatchStatement::Check::UnlessAsRead, asRead.refusal());
    // Relies on addCheck having put the check at the end of the list; the digest must be set
    // before anything else is added.
    m_statements.last().heldDigest = asRead.digest();
    return *this;
}

Batch &Batch::append(const Batch &other)
{
    m_statements += other.m_statements;
    return *this;
}

std::optional<QString> Batch::refusalOf(const DbError &error) const
{
    // Only an error raised by a statement itself, with no fault of the connection's kind, can
    // carry a refusal.
    if (error.fault() != DbError::Fault::None || error.number() != DbError::kRaisedByProcedure)
        return std::nullopt;
    // The server's driver puts its own names before the words.
    for (const BatchStatement &statement : m_statements) {
        // The first check in batch order whose words occur in the error wins, so a refusal that is
        // part of a longer one would be taken for it when it stands earlier.
        if (statement.check != BatchStatement::Check::None && error.description().contains(statement.refusal))
            return statement.refusal;
    }
    return std::nullopt;
}

QList<QList<BatchStatement>> Batch::requestStatements() const
{
    QList<QList<BatchStatement>> requests;
    QList<BatchStatement> request;
    int values = 0;
    for (const BatchStatement &statement : m_statements) {
        // Counted on the statement in the form the server gets, since that is what fills the
        // request.
        const int own = int(serverStatement(statement).values().size());
        // With a limit of 10, statements of 6, 3 and 4 values make two requests: 6 and 3 together,
        // then 4, as 9 + 4 would pass it. A statement over the limit on its own is not split but
        // gets a request to itself.
        if (!request.isEmpty() && values + own > kMaxValues) {
            requests << request;
            request.clear();
            values = 0;
        }
        request << statement;
        values += own;
    }
    if (!request.isEmpty())
        requests << request;
    return requests;
}

// Builds the requests' texts without sending them and leaves the batch as it is.
QList<Sql> Batch::requests() const
{
    QList<Sql> requests;
    for (const QList<BatchStatement> &statements : requestStatements())
        requests << serverRequest(statements);
    return requests;
}

QList<Recordset> Batch::runResults()
{
    const QList<QList<BatchStatement>> requests = requestStatements();
    // Emptied before the first request goes out, so the batch can be filled anew even when a
    // request throws, and no statement is sent twice.
    m_statements.clear();
    QList<Recordset> results;
    for (const QList<BatchStatement> &request : requests)
        m_connection.runBatch(request, &results);
    return results;
}

QList<Recordset> Batch::answerEach(const Asked &asked)
{
    // Taken before runResults empties the list; afterwards there would be nothing to compare with.
    const int questions = size();
    const QList<Recordset> answers = runResults();
    // Answers are told apart by position alone, so one too many or too few could pair a question
    // with another's rows.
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
    const QList<QList<BatchStatement>> requests = requestStatements();
    m_statements.clear();
    Recordset last;
    for (const QList<BatchStatement> &request : requests) {
        Recordset rows = m_connection.runBatch(request);
        // A result with columns but no rows still replaces the one before it; a statement that
        // returns no columns does not. When none has columns, the caller gets an empty Recordset.
        if (rows.fieldCount() > 0)
            last = std::move(rows);
    }
    return last;
}

} // namespace db
