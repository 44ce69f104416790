#pragma once

#include "platform/db/Connection.h"
#include "support/FaultSeam.h"

#include <QString>

namespace testsupport {

/// While it lives, the first statement the connection sends after the next
/// COMMIT of a save meets the fault `kind`: the read that follows a kept save
/// (its list read again), wherever the window sends it.
class FaultAfterCommit
{
public:
    FaultAfterCommit(db::Connection &connection, db::FaultKind kind) : m_connection(connection)
    {
        db::setStatementTap(m_connection, [this, kind](const QString &text) {
            if (m_armed && text.trimmed().startsWith(QLatin1String("COMMIT"), Qt::CaseInsensitive)) {
                m_armed = false;
                // 1 is the COMMIT being sent; the fault is the next statement's.
                db::setPlannedFault(m_connection, kind, 2);
            } else if (!m_armed && !m_met) {
                m_met = true;
                m_faulted = text;
            }
        });
    }
    ~FaultAfterCommit()
    {
        db::setStatementTap(m_connection, nullptr);
        db::clearPlannedFault(m_connection);
    }
    FaultAfterCommit(const FaultAfterCommit &) = delete;
    FaultAfterCommit &operator=(const FaultAfterCommit &) = delete;

    /// The statement that met the fault (empty: no COMMIT came, or nothing after it).
    const QString &faulted() const { return m_faulted; }

private:
    db::Connection &m_connection;
    bool m_armed = true;
    bool m_met = false;
    QString m_faulted;
};

} // namespace testsupport
