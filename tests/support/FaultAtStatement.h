#pragma once

#include "platform/db/Connection.h"
#include "support/FaultSeam.h"

#include <QString>
#include <QStringList>

namespace testsupport {

/// While it lives, the first `tries` statements the connection sends whose
/// text holds `needle` meet the fault `kind`, wherever a step sends them
/// (a read before a save, a check inside its transaction). Texts are
/// matched as the engine is given them (the stand-in's own names and the
/// statements of its procedures).
class FaultAtStatement
{
public:
    FaultAtStatement(db::Connection &connection, const QString &needle, db::FaultKind kind, int tries = 1)
        : m_connection(connection)
    {
        db::setStatementTap(m_connection, [this, needle, kind, tries](const QString &text) mutable {
            m_texts << text;
            if (tries > 0 && text.contains(needle, Qt::CaseInsensitive)) {
                --tries;
                ++m_met;
                // Planned for the statement being sent now.
                db::setPlannedFault(m_connection, kind, 1);
            }
        });
    }
    ~FaultAtStatement()
    {
        db::setStatementTap(m_connection, nullptr);
        db::clearPlannedFault(m_connection);
    }
    FaultAtStatement(const FaultAtStatement &) = delete;
    FaultAtStatement &operator=(const FaultAtStatement &) = delete;

    /// How many statements met the fault.
    int met() const { return m_met; }
    /// Every statement sent meanwhile, as the engine was given it.
    const QStringList &texts() const { return m_texts; }

private:
    db::Connection &m_connection;
    int m_met = 0;
    QStringList m_texts;
};

} // namespace testsupport
