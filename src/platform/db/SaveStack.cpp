#include "platform/db/SaveStack.h"

#include "platform/db/DbError.h"

namespace db {

namespace {

/// The name of the save point opened `level` saves deep.
QString savePointName(int level)
{
    return QStringLiteral("station_%1").arg(level);
}

} // namespace

void SaveStack::setDepth(int depth)
{
    m_depth = depth;
    // Closing the outermost forgets lost().
    if (m_depth == 0)
        m_lost = false;
}

void SaveStack::noteFailure()
{
    // A failure the engine answered by ending the transaction (or one after
    // which it cannot tell) must not leave later statements to run, and
    // commit, on their own. One it survived is the caller's to handle: a
    // save point undone, or the whole save rolled back.
    if (inSave() && !m_lost && m_steps.isOpen())
        m_lost = m_steps.engineTransaction() != EngineTransaction::Usable;
}

void SaveStack::begin()
{
    if (m_depth == 0) {
        m_steps.begin();
    } else {
        try {
            m_steps.savePoint(savePointName(m_depth));
        } catch (const DbError &) {
            noteFailure();
            throw;
        }
    }
    setDepth(m_depth + 1);
}

void SaveStack::beginCarried()
{
    if (m_depth != 0)
        throw DbError(QStringLiteral("A save carried in one request cannot open inside another."), QStringLiteral("BeginTrans"));
    setDepth(1);
}

void SaveStack::commitCarried()
{
    if (m_depth == 1)
        setDepth(0);
}

void SaveStack::commit()
{
    try {
        if (m_depth == 1)
            m_steps.commit();
        else
            m_steps.releaseSavePoint(savePointName(m_depth - 1));
    } catch (const DbError &) {
        noteFailure();
        throw;
    }
    setDepth(m_depth - 1);
}

void SaveStack::rollback()
{
    const int level = m_depth;
    const bool wasLost = m_lost;
    setDepth(level - 1);
    if (level == 1) {
        m_steps.rollback();
        return;
    }
    if (wasLost)
        return;
    try {
        m_steps.rollbackToSavePoint(savePointName(level - 1));
    } catch (const DbError &) {
        noteFailure();
        throw;
    }
}

} // namespace db
