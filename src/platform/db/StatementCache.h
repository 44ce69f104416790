#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <memory>

namespace db {

/// The statements a backend keeps prepared, by their text, so that the next
/// run of a text only binds its values. Used only where the connection
/// lives (its driver thread on the QODBC road).
class StatementCache
{
public:
    /// A statement prepared for its text. `busy` while it runs: a stand-in
    /// function's read inside it that sends the same text gets a statement
    /// of its own.
    struct Prepared
    {
        explicit Prepared(const QSqlDatabase &database) : query(database) {}
        QSqlQuery query;
        bool busy = false;
        int boundCount = 0;
        quint64 lastUse = 0;
    };

    /// Statements kept prepared per connection, the least recently run
    /// dropped first: enough for every text a form runs over and over.
    static constexpr int kSize = 256;

    /// The statement kept for `text` when it is free to run (none: null).
    std::shared_ptr<Prepared> ready(const QString &text) const;
    /// Keeps `statement`, just prepared for `text`, unless one is kept for
    /// the text already (busy now) or the text changes the schema.
    void keep(const QString &text, const std::shared_ptr<Prepared> &statement);
    /// Marks `statement` as run now (for dropping the least recently run).
    void use(Prepared &statement) { statement.lastUse = ++m_useClock; }
    /// Forgets `statement` when it is the one kept for `text`: an error
    /// leaves the engine's statement in a state not worth trusting again.
    void forget(const QString &text, const std::shared_ptr<Prepared> &statement);
    /// Forgets every statement (a changed schema, closing); one still
    /// running keeps its own until it ends.
    void clear() { m_statements.clear(); }
    int size() const { return int(m_statements.size()); }

    /// CREATE, DROP and ALTER change what the kept statements were planned
    /// for (a column added to a table read with "*", a table dropped and
    /// made again): the cache is emptied after one.
    static bool changesSchema(const QString &text);

private:
    void dropOldest();

    QHash<QString, std::shared_ptr<Prepared>> m_statements;
    quint64 m_useClock = 0;
};

} // namespace db
