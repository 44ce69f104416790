#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace db {

/// Several statements and procedure calls sent to the server as one batch:
/// one round trip where each would otherwise be one. A station on a ward
/// talks to the hospital's server over the network, and a save of twenty
/// lines sent a statement at a time waits for twenty trips or more.
///
///     db::Batch batch(connection);
///     for (const Line &line : lines)
///         batch.add("INSERT INTO INVENTORY..tbStockCard (...) VALUES (?, ?)", {line.code, line.quantity});
///     batch.call("BILLING..Post_Slip", {slipNo});
///     batch.run();
///
/// What goes to the server is one T-SQL text: SET NOCOUNT ON (no row counts
/// between the results), SET XACT_ABORT ON (a statement that fails ends the
/// batch and dooms the caller's transaction, so nothing after it runs as if
/// it had not failed), then the statements in the order added, each ended by
/// ";", a call as EXEC name ?, ?. The values go in the same order, each
/// bound. The text is prepared, so the two options hold for this batch only.
///
/// On the stand-in the same text runs statement by statement, in order and
/// in the caller's transaction, each translated as when it runs alone; a
/// failure ends the transaction as on the server (it can only be rolled
/// back). Either way the batch is one round trip (Connection::roundTrips).
///
/// A batch that writes belongs inside the caller's Transaction: outside one,
/// the statements before a failure stay written, on the server as here. A
/// batch of more values than the server takes in one request goes in as few
/// requests as hold them (kMaxValues each).
class Batch
{
public:
    explicit Batch(Connection &connection) : m_connection(connection) {}

    /// The most values one request carries: the server takes 2,100
    /// parameters per request, less a margin for the driver's own.
    static constexpr int kMaxValues = 2000;

    /// Adds a statement (one; its own ";" at the end is not needed).
    Batch &add(const Sql &statement);
    Batch &add(const QString &text, const QVariantList &values = {}) { return add(Sql(text, values)); }
    /// Adds a call of a stored procedure by its full name
    /// ("STATION..sp_Name"), with positional arguments, as
    /// Connection::callProcedure calls it alone.
    Batch &call(const QString &fullName, const QVariantList &args = {});

    bool isEmpty() const { return m_statements.isEmpty(); }
    int size() const { return int(m_statements.size()); }

    /// Sends the statements added and forgets them. Answers the rows of the
    /// last statement that returns rows (empty when none does). Raises
    /// DbError as Connection::query does; nothing after the failing
    /// statement has run.
    Recordset run();
    /// Sends the statements added and forgets them, as run(); answers every
    /// result they sent, in order: one for each statement or procedure call
    /// that answers rows (a SELECT, a procedure's result), with its columns
    /// even when it found no row. Statements that write answer none.
    QList<Recordset> runResults();

    /// The texts with their values as they go to the server, one per
    /// request (one unless kMaxValues is passed).
    QList<Sql> requests() const;

private:
    Connection &m_connection;
    QList<Sql> m_statements;
};

/// The text that calls a stored procedure by its full name with
/// `argumentCount` values: "EXEC name ?, ?". Raises DbError for a name that
/// is not a plain object name.
QString procedureCallText(const QString &fullName, int argumentCount);

} // namespace db
