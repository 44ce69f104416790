#include "platform/db/Relied.h"

#include "platform/db/DbError.h"

namespace db {

Relied::Relied(Kind kind, HeldRows rows, QString words, Judge crossed)
    : m_kind(kind), m_rows(std::move(rows)), m_words(std::move(words)), m_crossed(std::move(crossed))
{
    // A condition that could not be told to the nurse, or a limit nobody
    // judges, would pass what it stands for unseen.
    if (m_kind != Kind::Limit && m_words.trimmed().isEmpty())
        throw DbError(QStringLiteral("A condition of a save needs the words it refuses in."), m_rows.table);
    if (m_kind == Kind::Limit && !m_crossed)
        throw DbError(QStringLiteral("A limit of a save needs its judge."), m_rows.table);
}

Relied Relied::unlessFound(HeldRows rows, QString words)
{
    return Relied(Kind::UnlessFound, std::move(rows), std::move(words), {});
}

Relied Relied::ifFound(HeldRows rows, QString words)
{
    return Relied(Kind::IfFound, std::move(rows), std::move(words), {});
}

Relied Relied::limit(HeldRows rows, Judge crossed)
{
    return Relied(Kind::Limit, std::move(rows), QString(), std::move(crossed));
}

std::optional<QString> Relied::crossed(const Recordset &now) const
{
    if (m_kind != Kind::Limit)
        return std::nullopt;
    return m_crossed(now);
}

} // namespace db
