#include "platform/ui/ReadWhole.h"

#include "platform/ui/FaultTold.h"
#include "platform/ui/MsgBox.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace ui {

QString notReadWholeText()
{
    return QStringLiteral("This window could not be read whole, so it cannot be saved. "
                          "Please close it and open it again once the database answers.");
}

ReadWhole::ReadWhole(QWidget *window, QStringList saves, QString refusal)
    : QObject(window), m_saves(std::move(saves)), m_refusal(std::move(refusal))
{
    setObjectName(QStringLiteral("readWhole"));
}

ReadWhole::~ReadWhole() = default;

void ReadWhole::holds(const QList<QWidget *> &controls)
{
    for (QWidget *control : controls) {
        if (!control)
            continue;
        m_held.push_back({control, control->isEnabled()});
        control->installEventFilter(this);
    }
    if (!m_whole)
        shut();
}

void ReadWhole::opening()
{
    m_told = false;
    if (!m_whole) {
        m_whole = true;
        giveBack();
    }
}

bool ReadWhole::read(const std::function<void()> &work, const std::function<void(const std::exception &)> &tell)
{
    try {
        work();
        return true;
    } catch (const std::exception &error) {
        // Shut before a word is said: no box over the window may leave its
        // Save open to a click.
        if (m_whole) {
            m_whole = false;
            shut();
        }
        if (tell) {
            const FaultHeldByReadWhole held;
            tell(error);
        }
        if (!m_told && offersAHeldControl()) {
            // A window whose Save is shut says why once an opening; one that
            // keeps its Save open says it when she saves, and one that offers
            // no Save (a profile shown for reading) has nothing to say.
            m_told = true;
            MsgBox(m_refusal, vbInformation, kNotification);
        }
        return false;
    }
}

bool ReadWhole::readAgainAfterSave(const std::function<void()> &work,
                                   const std::function<void(const std::exception &)> &tell)
{
    opening();
    // Said already for this opening: her next Save or Edit says it.
    m_told = true;
    return read(work, tell);
}

bool ReadWhole::allowsSave() const
{
    if (m_whole)
        return true;
    MsgBox(m_refusal, vbInformation, kNotification);
    return false;
}

const ReadWhole *ReadWhole::refusing(const QObject *object, const QString &save)
{
    for (const QObject *at = object; at; at = at->parent()) {
        for (const ReadWhole *whole : at->findChildren<ReadWhole *>(Qt::FindDirectChildrenOnly)) {
            if (!whole->m_whole && whole->m_saves.contains(save, Qt::CaseInsensitive))
                return whole;
        }
    }
    return nullptr;
}

bool ReadWhole::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::EnabledChange && !m_applying) {
        for (Held &held : m_held) {
            if (held.control != watched)
                continue;
            // What the window asks for is remembered for when it is whole
            // again; while it is not, the control stays shut.
            held.wanted = !held.control->testAttribute(Qt::WA_ForceDisabled);
            if (!m_whole && held.wanted) {
                m_applying = true;
                held.control->setEnabled(false);
                m_applying = false;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

bool ReadWhole::offersAHeldControl() const
{
    return std::any_of(m_held.begin(), m_held.end(), [](const Held &held) { return held.control && !held.control->isHidden(); });
}

void ReadWhole::shut()
{
    m_applying = true;
    for (Held &held : m_held) {
        if (!held.control)
            continue;
        held.wanted = !held.control->testAttribute(Qt::WA_ForceDisabled);
        held.control->setEnabled(false);
    }
    m_applying = false;
}

void ReadWhole::giveBack()
{
    m_applying = true;
    for (const Held &held : std::as_const(m_held)) {
        if (held.control)
            held.control->setEnabled(held.wanted);
    }
    m_applying = false;
}

} // namespace ui
