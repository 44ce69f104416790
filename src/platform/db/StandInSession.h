#pragma once

#include "platform/db/Recordset.h"
#include "platform/db/Sql.h"

#include <QString>
#include <QVariantList>

namespace db {

/// What a stand-in procedure written in C++ runs its statements on: the
/// stand-in's engine itself, inside the procedure's own save point. On the
/// hospital's server a procedure's statements run inside the server, not as
/// calls of the program, so here they go straight to the engine too: they
/// share the call's clock and its bound, count as statements the stand-in
/// ran, and belong to the call's one round trip.
class StandInSession
{
public:
    /// One statement exactly as given, in SQLite's own SQL with positional
    /// "?" values. `rowsAffected` receives the count when given.
    virtual Recordset runNative(const QString &text, const QVariantList &values = {}, int *rowsAffected = nullptr) = 0;
    /// T-SQL as the program writes it, translated as the program's own
    /// statements are: the rows affected / all the rows of the last result.
    virtual int execute(const Sql &sql) = 0;
    int execute(const QString &text, const QVariantList &values = {}) { return execute(Sql(text, values)); }
    virtual Recordset query(const Sql &sql) = 0;
    Recordset query(const QString &text, const QVariantList &values = {}) { return query(Sql(text, values)); }
    /// Another stand-in procedure, by its full name, inside this one's.
    virtual Recordset callProcedure(const QString &fullName, const QVariantList &args = {}) = 0;
    /// How deep the saves around the statement that runs now go: the
    /// program's transaction and save points, and each procedure's own.
    virtual int transactionDepth() const = 0;

    /// The procedure's own transaction, begun before its first statement:
    /// outside the program's save a transaction of its own, inside it a
    /// save point, so that a procedure runs as a whole or not at all.
    virtual void beginProcedure() = 0;
    virtual void commitProcedure() = 0;
    /// Undoes what the procedure wrote; nothing to do when the engine has
    /// ended the transaction already.
    virtual void rollbackProcedure() = 0;

protected:
    ~StandInSession() = default;
};

} // namespace db
