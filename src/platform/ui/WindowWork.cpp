#include "platform/ui/WindowWork.h"

#include "platform/ui/FaultTold.h"
#include "platform/ui/KeptSave.h"
#include "platform/ui/MsgBox.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace ui {

QString notReadWholeText()
{
    return QStringLiteral("This window could not be read whole, so it cannot be saved. "
                          "Please close it and open it again once the database answers.");
}

db::SaveAnswer WindowWork::Save::run(db::Connection &connection, const db::Batch &batch) const
{
    const SaveOfWindow owner(m_owner);
    return db::runSave(connection, m_name, batch);
}

db::SaveAnswer WindowWork::Save::runThenRead(db::Connection &connection, const db::Batch &batch,
                                             const std::function<qsizetype(db::Batch &reads)> &addReads) const
{
    const SaveOfWindow owner(m_owner);
    return db::runSaveThenRead(connection, m_name, batch, addReads);
}

db::Recordset WindowWork::Save::callProcedure(const QVariantList &args) const
{
    return callProcedure(db::shared(), args);
}

db::Recordset WindowWork::Save::callProcedure(db::Connection &connection, const QVariantList &args) const
{
    const SaveOfWindow owner(m_owner);
    return db::callSavingProcedure(connection, m_name, args);
}

WindowWork::WindowWork(QWidget *window)
    : QObject(window), m_window(window), m_refusal(notReadWholeText())
{
    setObjectName(QStringLiteral("windowWork"));
}

WindowWork::~WindowWork() = default;

WindowWork *WindowWork::of(const QObject *window)
{
    return window ? window->findChild<WindowWork *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

WindowWork::Save WindowWork::declareSave(const QString &name, Doubt doubt, WritesBack writes)
{
    m_declared.insert(name, {doubt, writes});
    return Save(this, name);
}

void WindowWork::follow(FollowUp followUp)
{
    m_followUp = std::move(followUp);
}

bool WindowWork::followsDoubt(const QString &save) const
{
    const auto found = m_declared.constFind(save);
    return found != m_declared.cend() && found->doubt == Doubt::ReadsAgain;
}

bool WindowWork::followsKeeping(const QString &save) const
{
    const auto found = m_declared.constFind(save);
    return found != m_declared.cend() && found->doubt != Doubt::Apart;
}

bool WindowWork::holds(const QString &save) const
{
    if (m_whole)
        return false;
    // The procedure's name as the server spells it may differ in case from
    // the declaration's.
    for (auto at = m_declared.cbegin(); at != m_declared.cend(); ++at) {
        if (at->writes == WritesBack::OverTheOpening && at.key().compare(save, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool WindowWork::sends(const QObject *control) const
{
    return control && m_followUp.controls.contains(const_cast<QObject *>(control));
}

void WindowWork::followKeptSaveNow()
{
    if (takeClickKeptSaveOf(this))
        followKeptSave(*this, !clickLostLaterSave());
}

void WindowWork::readsWhole(const QList<QWidget *> &controls, const QString &refusal)
{
    m_refusal = refusal;
    for (QWidget *control : controls) {
        if (!control)
            continue;
        m_held.push_back({control, control->isEnabled()});
        control->installEventFilter(this);
    }
    if (!m_whole)
        shut();
}

void WindowWork::opening()
{
    m_told = false;
    if (!m_whole) {
        m_whole = true;
        giveBack();
    }
}

bool WindowWork::read(const std::function<void()> &work, const std::function<void(const std::exception &)> &tell)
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
            const FaultHeldByItsOwner held;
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

bool WindowWork::readAgainAfterSave(const std::function<void()> &work,
                                    const std::function<void(const std::exception &)> &tell)
{
    opening();
    // Said already for this opening: her next Save or Edit says it.
    m_told = true;
    return read(work, tell);
}

bool WindowWork::readWhole() const
{
    return m_whole;
}

bool WindowWork::allowsSave() const
{
    if (m_whole)
        return true;
    MsgBox(m_refusal, vbInformation, kNotification);
    return false;
}

bool WindowWork::eventFilter(QObject *watched, QEvent *event)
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

bool WindowWork::offersAHeldControl() const
{
    return std::any_of(m_held.begin(), m_held.end(), [](const Held &held) { return held.control && !held.control->isHidden(); });
}

void WindowWork::shut()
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

void WindowWork::giveBack()
{
    m_applying = true;
    for (const Held &held : std::as_const(m_held)) {
        if (held.control)
            held.control->setEnabled(held.wanted);
    }
    m_applying = false;
}

} // namespace ui
