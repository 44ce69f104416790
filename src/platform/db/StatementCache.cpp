/*
 * Keeps prepared statements by their exact text and hands one out only while it is not running.
 * Entries are shared pointers, so one dropped here lives on for whoever still holds it.
 */
#include "platform/db/StatementCache.h"

namespace db {

std::shared_ptr<StatementCache::Prepared> StatementCache::ready(const QString &text) const
{
    const auto found = m_statements.constFind(text);
    return found != m_statements.constEnd() && !(*found)->busy ? *found : nullptr;
}

void StatementCache::keep(const QString &text, const std::shared_ptr<Prepared> &statement)
{
    if (m_statements.contains(text) || changesSchema(text))
        return;
    if (m_statements.size() >= kSize)
        dropOldest();
    m_statements.insert(text, statement);
}

void StatementCache::forget(const QString &text, const std::shared_ptr<Prepared> &statement)
{
    // The pointer is compared too: a second statement, prepared while the kept one was busy, must
    // not push that one out.
    const auto kept = m_statements.constFind(text);
    if (kept != m_statements.constEnd() && *kept == statement)
        m_statements.remove(text);
}

void StatementCache::dropOldest()
{
    // Busy statements are passed over; when all are busy nothing is dropped and the cache grows
    // past kSize.
    auto oldest = m_statements.end();
    for (auto it = m_statements.begin(); it != m_statements.end(); ++it) {
        if (!(*it)->busy && (oldest == m_statements.end() || (*it)->lastUse < (*oldest)->lastUse))
            oldest = it;
    }
    if (oldest != m_statements.end())
        m_statements.erase(oldest);
}

bool StatementCache::changesSchema(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    qsizetype end = start;
    while (end < text.size() && text.at(end).isLetter())
        ++end;
    const QStringView word = QStringView(text).mid(start, end - start);
    for (const char *keyword : {"create", "drop", "alter"}) {
        if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace db
