#pragma once

// The login state every screen reads: who is logged in (and through them
// the one shared database connection), at which station, and the server's
// clock.

#include "startup/modStartGlobals.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace db {
class Recordset;
class Sql;
}

class clscurrentuser;

#define MODSTART_USER_GLOBALS(X) \
    /* The logged-in nurse and the one shared database connection. Created at \
       start-up, replaced by the unlock of the idle lock; owned by the module \
       (SetCurrentUser). */ \
    X(clscurrentuser *, CurrentUser, nullptr) \
    X(bool, IsConnected, false) \
    /* The station in use, trimmed; every station query, log row and \
       station-bound call uses it. */ \
    X(QString, StationID, {}) \
    X(QString, StationName, {}) \
    /* True when the start-up chose the station itself, false when the \
       station menu did. */ \
    X(bool, StationSelected, false) \
    /* The database server's clock at the last GetServerDate(). */ \
    X(QDateTime, ServerDate, {}) \
    /* The computer's clock at the nurse's last key or mouse activity. */ \
    X(QDateTime, LastActivityTime, {}) \
    X(bool, AgentCharacterLoaded, false)

namespace modStart {

MODSTART_USER_GLOBALS(MODSTART_DECLARE_GLOBAL)

/// Makes `user` the current user (CurrentUser), owned by the start-up
/// module; the previous one is released. Null releases it.
void SetCurrentUser(std::unique_ptr<clscurrentuser> user);

/// Reads the database server's clock into ServerDate. Raises db::DbError
/// when the server cannot be asked.
void GetServerDate();
/// The database server's clock, touching no global: for a read that runs
/// off the window's thread (its paint sets ServerDate). Raises as
/// GetServerDate.
QDateTime ReadServerDate();
/// ReadServerDate's question, for a batch of reads, and its answer (raises
/// as ReadServerDate).
db::Sql ServerDateQuestion();
QDateTime ServerDateFrom(const db::Recordset &rows);

/// As GetServerDate, but takes the time the hospital settings read brought
/// when that read was under a second ago (it is then used once), carried
/// forward by the time elapsed since.
void GetServerDateUnlessJustRead();

} // namespace modStart
