/*
 * Answers dialogs from a queue of steps prepared in advance and keeps a record of what was shown.
 * The chaining calls append steps; take() hands out the front one if it fits the dialog, otherwise
 * turns to the nurse set by answerAsNurse(), and without one reports a failure. Living scripts are
 * linked through m_previous, with g_active pointing at the newest, and a script that ends with
 * steps left over reports them.
 */
#include "platform/ui/DialogScript.h"

#include <QDialog>
#include <QMainWindow>
#include <QtGlobal>

namespace ui {

namespace {

// Head of the chain of living scripts, null when there is none. Nothing locks it, so scripts have
// to be made and ended on one thread.
DialogScript *g_active = nullptr;
DialogScript::FailureHandler g_failureHandler;

QString describeStep(const DialogScript::Step &step)
{
    switch (step.kind) {
    case DialogKind::Message:
        return step.key != 0 ? QStringLiteral("message box answered by key %1").arg(step.key)
                             : QStringLiteral("message box answered %1").arg(step.value.toInt());
    case DialogKind::Input:
        return step.cancel ? QStringLiteral("input box cancelled")
                           : QStringLiteral("input box answered \"%1\"").arg(step.value.toString());
    case DialogKind::SaveFile:
        return QStringLiteral("save-file dialog answered \"%1\"").arg(step.value.toString());
    case DialogKind::Modal:
        return QStringLiteral("modal form %1").arg(step.formName);
    case DialogKind::PopupMenu:
        return QStringLiteral("pop-up menu choosing \"%1\"").arg(step.value.toString());
    }
    return {};
}

} // namespace

QString toString(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message:
        return QStringLiteral("message box");
    case DialogKind::Input:
        return QStringLiteral("input box");
    case DialogKind::SaveFile:
        return QStringLiteral("save-file dialog");
    case DialogKind::Modal:
        return QStringLiteral("modal form");
    case DialogKind::PopupMenu:
        return QStringLiteral("pop-up menu");
    }
    return {};
}

// The initialiser has to read g_active before the body overwrites it, or the link to the script
// before would be lost.
DialogScript::DialogScript() : m_previous(g_active)
{
    g_active = this;
}

DialogScript::~DialogScript()
{
    // Scripts stack as they are made. One ending before a script made after
    // it (one held in an optional or a fixture, reset while a test's own
    // still lives) leaves the stack, the later one staying in force and
    // taking over its predecessor: the active script is never one that has
    // ended, and never a script forgotten while it still lives.
    if (g_active == this) {
        g_active = m_previous;
    } else {
        // With A, B and C made in that order, B ending first is found as C's predecessor, and C
        // then points to A.
        for (DialogScript *later = g_active; later; later = later->m_previous) {
            if (later->m_previous == this) {
                later->m_previous = m_previous;
                break;
            }
        }
    }
    // The script has already left the chain here, so a failure handler that asks active() does not
    // get one that is ending. The handler must not throw, as it is called from a destructor.
    if (!m_queue.empty()) {
        QStringList left;
        for (const Step &step : m_queue)
            left << describeStep(step);
        reportFailure(QStringLiteral("The dialog script ended with %1 unused answer(s): %2")
                          .arg(m_queue.size())
                          .arg(left.join(QStringLiteral("; "))));
    }
}

DialogScript &DialogScript::answer(int result)
{
    m_queue.push_back({DialogKind::Message, result, false, {}, {}});
    return *this;
}

DialogScript &DialogScript::pressOnBox(int key)
{
    m_queue.push_back({DialogKind::Message, {}, false, {}, {}, key});
    return *this;
}

DialogScript &DialogScript::answerInput(const QString &text)
{
    m_queue.push_back({DialogKind::Input, text, false, {}, {}});
    return *this;
}

DialogScript &DialogScript::cancelInput()
{
    // The cancel flag is what tells this step from an input box confirmed with no text.
    m_queue.push_back({DialogKind::Input, QString(), true, {}, {}});
    return *this;
}

DialogScript &DialogScript::answerFile(const QString &path)
{
    m_queue.push_back({DialogKind::SaveFile, path, false, {}, {}});
    return *this;
}

namespace {

/// A handler for one kind of form, run on the form the seam shows.
template <class Kind>
std::function<void(QWidget &)> handlerFor(const QString &formName, std::function<void(Kind &)> handler)
{
    // Wrapping an empty handler would give a function that looks callable and throws when called,
    // so emptiness is passed on.
    if (!handler)
        return {};
    return [formName, handler = std::move(handler)](QWidget &form) {
        if (auto *shown = qobject_cast<Kind *>(&form))
            handler(*shown);
        else
            DialogScript::reportFailure(QStringLiteral("The modal form %1 is not a %2")
                                            .arg(formName, QString::fromLatin1(Kind::staticMetaObject.className())));
    };
}

} // namespace

DialogScript &DialogScript::onModal(const QString &formName, ModalHandler handler)
{
    m_queue.push_back({DialogKind::Modal, {}, false, formName, handlerFor(formName, std::move(handler))});
    return *this;
}

// The two overloads differ only in the form type the handler takes. Whether the form is of that
// type is checked when the handler runs, not when the step is queued.
DialogScript &DialogScript::onModal(const QString &formName, WindowHandler handler)
{
    m_queue.push_back({DialogKind::Modal, {}, false, formName, handlerFor(formName, std::move(handler))});
    return *this;
}

DialogScript &DialogScript::answerAsNurse(Nurse nurse)
{
    m_nurse = std::move(nurse);
    return *this;
}

DialogScript &DialogScript::chooseMenu(const QString &item)
{
    m_queue.push_back({DialogKind::PopupMenu, item, false, {}, {}});
    return *this;
}

QStringList DialogScript::messages() const
{
    QStringList texts;
    for (const ShownDialog &dialog : m_shown) {
        if (dialog.kind == DialogKind::Message)
            texts << dialog.text;
    }
    return texts;
}

DialogScript *DialogScript::active()
{
    return g_active;
}

void DialogScript::setFailureHandler(FailureHandler handler)
{
    g_failureHandler = std::move(handler);
}

// Returns if a handler is set and returns, so callers must be able to carry on; with no handler,
// qFatal ends the program.
void DialogScript::reportFailure(const QString &message)
{
    if (g_failureHandler)
        g_failureHandler(message);
    else
        qFatal("%s", qPrintable(message));
}

bool DialogScript::take(DialogKind kind, const QString &formName, const QString &description, Step &step)
{
    if (!m_queue.empty()) {
        // Only the front step is compared, so dialogs must come in the order scripted; a step
        // further back is never searched for.
        const Step &next = m_queue.front();
        if (next.kind == kind && (kind != DialogKind::Modal || next.formName == formName)) {
            step = std::move(m_queue.front());
            m_queue.pop_front();
            return true;
        }
    }
    // The nurse answers whatever the front step does not fit. That step stays queued, and is
    // reported at the end if no later dialog takes it.
    if (m_nurse) {
        // Starts out as cancelled, which is how an input box stays, and a modal form too apart
        // from any handler added below.
        step = Step{kind, {}, true, formName, {}};
        step.byNurse = true;
        // The nurse's box callback is given the dialog recorded last, so a message box has to go
        // through record() before take() is called for it.
        if (kind == DialogKind::Message && !m_shown.isEmpty()) {
            step.value = m_nurse->box ? m_nurse->box(m_shown.constLast()) : 0;
        } else if (kind == DialogKind::Modal && m_nurse->form) {
            step.handler = handlerFor(formName, m_nurse->form);
        } else if (kind == DialogKind::SaveFile || kind == DialogKind::PopupMenu) {
            step.value = QString();
        }
        return true;
    }
    const QString waiting = m_queue.empty() ? QStringLiteral("nothing") : describeStep(m_queue.front());
    // The texts are filled in by a single arg() call, so that a percent sign and digit within a
    // description are not taken for a placeholder.
    reportFailure(QStringLiteral("Unexpected %1: %2 (the script expected %3)")
                      .arg(toString(kind), description, waiting));
    return false;
}

// The index returned is what setAnswer() needs to add the answer later; it stays valid because
// m_shown only grows here.
int DialogScript::record(ShownDialog dialog)
{
    m_shown.append(std::move(dialog));
    return int(m_shown.size()) - 1;
}

void DialogScript::setAnswer(int index, const QVariant &answer, bool expected)
{
    if (index >= 0 && index < m_shown.size()) {
        m_shown[index].answer = answer;
        m_shown[index].expected = expected;
    }
}

} // namespace ui
