#pragma once

#include "platform/db/Sql.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

/// Whether `name` is a plain object name ("name", "DB..name",
/// "DB.dbo.name"): what the program pastes into a text as a name (a
/// procedure, a counter's table) is checked with it, so that no input can
/// ever reach the SQL.
bool isPlainName(const QString &name);

/// The text that calls a stored procedure by its full name with
/// `argumentCount` values: "EXEC name ?, ?". Raises DbError for a name that
/// is not a plain object name.
QString procedureCallText(const QString &fullName, int argumentCount);

/// What the server is told before a batch's statements: no row counts
/// between the results (the answer is the rows).
QString batchOptions();

/// The most values the server takes in one request (one call of the
/// driver): a request of more is refused whole (refuseOverServerValues()).
inline constexpr int kServerMaxValues = 2100;

/// Raises the server's refusal (its error 8003) of a request of `count`
/// values when they are more than it takes (kServerMaxValues); `what` is
/// the request's text.
void refuseOverServerValues(qsizetype count, const QString &what);

/// The most values the stand-in reads in one text (SQLite's numbering): it
/// takes a request in parts of its statements, still one round trip.
inline constexpr int kStandInMaxValues = 999;

/// One statement of a batch (db::Batch): a statement or procedure call as
/// it is, or a check that refuses the save the batch belongs to, in words
/// meant for the nurse, when the rows are no longer as the window read them.
struct BatchStatement
{
    enum class Check {
        None,          ///< runs as it is
        UnlessFound,   ///< a question: refuses when it finds no row
        IfFound,       ///< a question: refuses when it finds a row
        UnlessChanged, ///< a write: refuses when it changed no row
        UnlessAsRead,  ///< a question: refuses unless it answers the rows held (AsRead)
    };
    Sql sql;
    Check check = Check::None;
    QString refusal; ///< the words the refusal is told in
    /// UnlessAsRead: `sql` is the question of the rows' digest as they stand
    /// now (AsRead::digestQuestion()), and this the digest held. Nothing
    /// read goes back to be compared but this 64-digit text.
    QString heldDigest = {};
};

/// The number of values `request` binds as the server gets it (its checks'
/// words and held values included).
qsizetype serverValueCount(const QList<BatchStatement> &request);

/// A statement of a batch as the server gets it (without its ";"): a check
/// raises the server's error 50000 with its refusal's words, bound as its
/// last value, which ends the batch there.
Sql serverStatement(const BatchStatement &statement);

/// One request of a batch as the one text the server gets:
/// batchOptions(), then each statement ended by ";".
Sql serverRequest(const QList<BatchStatement> &statements);

/// One request that is a whole save of its own, as the one text the server
/// gets: its transaction begins and commits inside the one call, so the
/// call ends with the transaction count it found (a parameterised call that
/// does not draws the server's error 266). An error inside rolls the whole
/// transaction back (XACT_ABORT, and the CATCH that rolls back and raises
/// the error again as it was: a check's refusal, a deadlock's victim, a
/// procedure's RAISERROR, which would otherwise let the COMMIT run).
Sql serverSaveRequest(const QList<BatchStatement> &statements);

} // namespace db
