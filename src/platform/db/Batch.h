#pragma once

#include "platform/db/AsRead.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include "platform/db/SqlRequest.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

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
/// between the results), then the statements in the order added, each ended
/// by ";", a call as EXEC name ?, ?. The values go in the same order, each
/// bound. The text is prepared, so the option holds for this batch only.
///
/// On the stand-in the same text runs statement by statement, in order and
/// in the caller's transaction, each translated as when it runs alone.
/// Either way the batch is one round trip (Connection::roundTrips).
///
/// A statement that fails raises DbError for the batch. The stand-in stops
/// there; the server may run the batch's later statements before it tells
/// (an error ends only its own statement unless it is a grave one), so a
/// batch that writes belongs inside the caller's Transaction, whose rollback
/// (or a nested one's, back to its save point) undoes all the batch wrote
/// on either engine. The failure dooms no more than a single statement's
/// would: a nested save undone goes on as before. A batch of more values
/// than the server takes in one request goes in as few requests as hold
/// them (kMaxValues each).
///
/// A save whose whole work is one batch goes as a save of its own, BEGIN
/// and COMMIT inside its one round trip: db::runSave(connection, what,
/// batch) (SaveRun.h). A check added to the batch (refuseUnlessFound(),
/// refuseIfFound(), addOrRefuse()) is the save's re-check of the rows it
/// writes: the server raises its error 50000 with the check's words there,
/// which ends the batch before the statements after it, and the save is
/// rolled back and answers the refusal in those words. The stand-in runs
/// the check's question itself, in its turn, and refuses as the server
/// does.
///
///     db::Batch save(connection);
///     save.addOrRefuse({"UPDATE ... SET AckBy = ? WHERE RequestNum = ? AND AckBy IS NULL", {nurse, number}},
///                      QStringLiteral("This request was already acknowledged."));
///     if (const auto refused = db::runSave(connection, "frmX.Acknowledge", save).refusal)
///         ui::tell(*refused);
class Batch
{
public:
    explicit Batch(Connection &connection) : m_connection(connection) {}

    /// The most values one request carries: the server takes 2,100
    /// parameters per request; a hundred are left for the driver's own.
    static constexpr int kMaxValues = 2000;
    /// The most values the stand-in reads in one text (SQLite's numbering):
    /// it takes a request in parts of its statements, still one round trip.
    static constexpr int kStandInMaxValues = db::kStandInMaxValues;

    /// Adds a statement (one; its own ";" at the end is not needed).
    Batch &add(const Sql &statement);
    Batch &add(const QString &text, const QVariantList &values = {}) { return add(Sql(text, values)); }
    /// Adds a call of a stored procedure by its full name
    /// ("STATION..sp_Name"), with positional arguments, as
    /// Connection::callProcedure calls it alone.
    Batch &call(const QString &fullName, const QVariantList &args = {});

    /// Adds a check: the save is refused, in `refusal`'s words, unless
    /// `question` (a SELECT) finds a row; nothing after it runs.
    Batch &refuseUnlessFound(const Sql &question, const QString &refusal);
    /// Adds a check: the save is refused, in `refusal`'s words, when
    /// `question` (a SELECT) finds a row; nothing after it runs.
    Batch &refuseIfFound(const Sql &question, const QString &refusal);
    /// Adds a write that re-checks its row as it writes it (an UPDATE whose
    /// WHERE asks the row to be still as read): the save is refused, in
    /// `refusal`'s words, when it changed no row; nothing after it runs.
    Batch &addOrRefuse(const Sql &write, const QString &refusal);
    /// Adds a check: the save is refused, in `asRead`'s words, unless its
    /// question answers the rows the window read (AsRead); nothing after it
    /// runs.
    Batch &refuseUnlessAsRead(const AsRead &asRead);
    /// Adds the statements of `other` after this batch's, in their order.
    Batch &append(const Batch &other);

    /// The words of the check that `error` is the refusal of, when it is
    /// one of this batch's checks' (a DbError of no fault of the
    /// connection's, the server's number 50000, with the check's words).
    std::optional<QString> refusalOf(const DbError &error) const;

    bool isEmpty() const { return m_statements.isEmpty(); }
    int size() const { return int(m_statements.size()); }

    /// Sends the statements added and forgets them. Answers the rows of the
    /// last statement that returns rows (empty when none does). Raises
    /// DbError as Connection::query does.
    Recordset run();
    /// Sends the statements added and forgets them, as run(); answers every
    /// result they sent, in order: one for each statement or procedure call
    /// that answers rows (a SELECT, a procedure's result), with its columns
    /// even when it found no row. Statements that write answer none.
    QList<Recordset> runResults();

    /// What a read of one question per item names when the server answers
    /// other than one result per question: "The <subject> answered 3
    /// results for 4 <questions>." from `source`.
    struct Asked
    {
        const char *subject;   ///< "revenue locations"
        const char *questions; ///< "codes"
        QString source;        ///< the table or procedure asked
    };

    /// Asks one question per item in one round trip: `ask(batch, item)`
    /// adds the item's statement or call. Answers one result per item, in
    /// order; answers that cannot be told to their items raise DbError.
    ///
    ///     const QList<db::Recordset> answers = db::Batch(db::shared()).askEach(
    ///         codes, [](db::Batch &batch, const QString &code) { batch.add(lookup(code)); },
    ///         {"revenue locations", "codes", QStringLiteral("BUILD_FILE..tbCoRevenueCode")});
    template <class Items, class Ask>
    QList<Recordset> askEach(const Items &items, Ask &&ask, const Asked &asked)
    {
        for (const auto &item : items)
            ask(*this, item);
        return answerEach(asked);
    }
    /// Sends the questions added (one result each, as runResults()) and
    /// answers one result per question, in order, or raises DbError.
    QList<Recordset> answerEach(const Asked &asked);

    /// The texts with their values as they go to the server, one per
    /// request (one unless kMaxValues is passed).
    QList<Sql> requests() const;
    /// The statements of each request, in order (one request unless
    /// kMaxValues is passed).
    QList<QList<BatchStatement>> requestStatements() const;

    Connection &connection() const { return m_connection; }

private:
    Batch &addCheck(const Sql &sql, BatchStatement::Check check, const QString &refusal);

    Connection &m_connection;
    QList<BatchStatement> m_statements;
};

} // namespace db
