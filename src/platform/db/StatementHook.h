#pragma once

#include "platform/db/Recordset.h"

#include <QString>
#include <QVariantList>

#include <functional>

namespace db {

/// Sees each statement a connection is about to send to its engine (BEGIN
/// and COMMIT included), on the thread that sends it; it may answer in the
/// engine's place by raising the DbError the engine's driver would raise,
/// which the connection then takes as the engine's own answer (a lost
/// connection is lost, a deadlock's victim has its transaction ended).
/// The program installs none; a tool that watches or tries the program's
/// conversation with its database does.
class StatementHook
{
public:
    virtual ~StatementHook() = default;
    virtual void sending(const QString &text) = 0;
    /// Told once the engine has run `text` and answered, before the answer
    /// reaches the program. Raising a lost connection here is an answer
    /// lost on its way back: the engine did the work, and then ends the
    /// session's open transaction as a server does when its client is gone
    /// (a COMMIT it ran stays done).
    virtual void sent(const QString & /*text*/) {}
};

/// Sees every statement and request the connections of this process send,
/// with its values, in the T-SQL the server gets (a batch in its server
/// form), before it goes; it may raise DbError to stop it. The program sets
/// none: a test program sets one once, before any connection opens, to hold
/// what the program sends to rules the stand-in alone cannot show (what the
/// server's driver makes of a value).
using StatementRule = std::function<void(const QString &text, const QVariantList &values)>;
void setStatementRule(StatementRule rule);

/// Where the server's backend sends its statements instead of a driver: it
/// answers each text with its rows. What the program says to the hospital's
/// server can then be read, and answered, where no server runs.
using StatementWire = std::function<Recordset(const QString &text, const QVariantList &values)>;

} // namespace db
