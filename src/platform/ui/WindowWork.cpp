#include "platform/ui/WindowWork.h"

#include "platform/ui/KeptSave.h"

#include <QWidget>

namespace ui {

db::SaveAnswer WindowWork::Save::run(db::Connection &connection, const db::Batch &batch) const
{
    const SaveOfWindow owner(m_owner->window());
    return db::runSave(connection, m_name, batch);
}

db::SaveAnswer WindowWork::Save::runThenRead(db::Connection &connection, const db::Batch &batch,
                                             const std::function<qsizetype(db::Batch &reads)> &addReads) const
{
    const SaveOfWindow owner(m_owner->window());
    return db::runSaveThenRead(connection, m_name, batch, addReads);
}

db::Recordset WindowWork::Save::callProcedure(const QVariantList &args) const
{
    return callProcedure(db::shared(), args);
}

db::Recordset WindowWork::Save::callProcedure(db::Connection &connection, const QVariantList &args) const
{
    const SaveOfWindow owner(m_owner->window());
    return db::callSavingProcedure(connection, m_name, args);
}

WindowWork::WindowWork(QWidget *window)
    : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("windowWork"));
}

WindowWork::~WindowWork() = default;

WindowWork::Save WindowWork::declareSave(const QString &name, Doubt doubt, WritesBack writes)
{
    switch (doubt) {
    case Doubt::ReadsAgain:
        m_saves.append(name);
        break;
    case Doubt::LeavesTheRow:
        m_keptOnly.append(name);
        break;
    case Doubt::Apart:
        m_apart.append(name);
        break;
    }
    if (writes == WritesBack::OverTheOpening)
        m_held.append(name);
    declarePath();
    if (m_readWhole)
        m_readWhole->setSaves(m_held);
    return Save(this, name);
}

void WindowWork::follow(FollowUp followUp)
{
    m_followUp = std::move(followUp);
    declarePath();
}

void WindowWork::declarePath()
{
    // The kit's path of the window, made from the owner's declarations: the
    // saves are named by their handles' declarations alone. A window whose
    // every save stands apart from its list names one no save runs under,
    // so that none of them follows it.
    QStringList saves = m_saves;
    if (saves.isEmpty() && m_keptOnly.isEmpty() && !m_apart.isEmpty())
        saves.append(QStringLiteral("\x01none"));
    declareSavePath(m_window, {.reread = m_followUp.reread,
                               .saves = saves,
                               .keptOnly = m_keptOnly,
                               .controls = m_followUp.controls,
                               .clear = m_followUp.clear,
                               .clean = m_followUp.clean});
}

void WindowWork::ensureReadWhole(const QString &refusal)
{
    if (!m_readWhole)
        m_readWhole = new ReadWhole(m_window, m_held, refusal);
}

void WindowWork::readsWhole(const QList<QWidget *> &controls, const QString &refusal)
{
    ensureReadWhole(refusal);
    m_readWhole->holds(controls);
}

void WindowWork::opening()
{
    ensureReadWhole(notReadWholeText());
    m_readWhole->opening();
}

bool WindowWork::read(const std::function<void()> &work, const std::function<void(const std::exception &)> &tell)
{
    ensureReadWhole(notReadWholeText());
    return m_readWhole->read(work, tell);
}

bool WindowWork::readAgainAfterSave(const std::function<void()> &work,
                                    const std::function<void(const std::exception &)> &tell)
{
    ensureReadWhole(notReadWholeText());
    return m_readWhole->readAgainAfterSave(work, tell);
}

bool WindowWork::readWhole() const
{
    return !m_readWhole || m_readWhole->whole();
}

bool WindowWork::allowsSave() const
{
    return !m_readWhole || m_readWhole->allowsSave();
}

void WindowWork::followKeptSaveNow()
{
    ui::followKeptSaveNow(m_window);
}

} // namespace ui
