#include "platform/ui/WindowWork.h"

namespace ui {

WindowWork::WindowWork(QWidget *window)
    : m_window(window)
{
}

WindowWork::Save WindowWork::declareSave(const QString &name, Doubt doubt)
{
    (doubt == Doubt::ReadsAgain ? m_saves : m_keptOnly).append(name);
    declarePath();
    return Save(name);
}

void WindowWork::follow(FollowUp followUp)
{
    m_followUp = std::move(followUp);
    declarePath();
}

void WindowWork::declarePath()
{
    // The kit's path of the window, made from the owner's declarations: the
    // saves are named by their handles' declarations alone.
    declareSavePath(m_window, {.reread = m_followUp.reread,
                               .saves = m_saves,
                               .keptOnly = m_keptOnly,
                               .controls = m_followUp.controls,
                               .clear = m_followUp.clear,
                               .clean = m_followUp.clean});
}

} // namespace ui
