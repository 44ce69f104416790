#include "platform/ui/KeyHook.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTextEdit>
#include <QWidget>

namespace ui {

namespace {
const char *const ControlHookProperty = "ui_keyHook";
const char *const PreviewHookProperty = "ui_keyPreview";
} // namespace

int shiftState(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

/// One application-wide filter that runs the hooks in order for every key.
class KeyDispatcher : public QObject
{
public:
    static void ensureInstalled()
    {
        static KeyDispatcher *dispatcher = nullptr;
        if (!dispatcher && qApp) {
            dispatcher = new KeyDispatcher(qApp);
            qApp->installEventFilter(dispatcher);
        }
    }

protected:
    explicit KeyDispatcher(QObject *parent) : QObject(parent) {}

    static KeyHook *hookOf(QWidget *widget, const char *property)
    {
        return widget ? qobject_cast<KeyHook *>(widget->property(property).value<QObject *>()) : nullptr;
    }

    /// The hooks that see a key sent to `target`: the form's preview, then
    /// the control's own (a combo box or spin box owns its inner line edit).
    static QList<KeyHook *> hooksFor(QWidget *target)
    {
        QList<KeyHook *> hooks;
        if (KeyHook *preview = hookOf(target->window(), PreviewHookProperty))
            hooks << preview;
        QWidget *control = target;
        if (!hookOf(control, ControlHookProperty)) {
            QWidget *parent = target->parentWidget();
            if (parent && (qobject_cast<QComboBox *>(parent) || qobject_cast<QAbstractSpinBox *>(parent)))
                control = parent;
        }
        if (KeyHook *own = hookOf(control, ControlHookProperty))
            hooks << own;
        return hooks;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_resending || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
            !watched->isWidgetType())
            return false;
        auto *target = static_cast<QWidget *>(watched);
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        // Tab and Shift+Tab move the focus before any handler of the form
        // sees them, as on the Windows forms: a box whose filter lets only
        // digits through must not keep the nurse in it.
        if (movesFocus(*keyEvent))
            return false;
        // A key the control leaves unhandled goes on to its parents, and
        // each of those deliveries passes this filter again: the hooks
        // have seen it already, at the control it was meant for.
        if (event == m_lastEvent && event->type() == m_lastType && keyEvent->timestamp() == m_lastTimestamp
            && m_lastTarget && m_lastTarget != target && target->isAncestorOf(m_lastTarget))
            return false;
        remember(keyEvent, target);
        const QList<KeyHook *> hooks = hooksFor(target);
        if (hooks.isEmpty())
            return false;
        // A hook may show a message box or a modal form, whose own keys pass
        // here while it is open (the Enter that closes the box). Once the
        // hooks are done, the key they handled is again the one last
        // dispatched: on its way up through the control's parents it must
        // not be taken for a new key, or a refusal would be shown again at
        // every parent.
        const auto rememberAgain = qScopeGuard([this, keyEvent, guarded = QPointer<QWidget>(target)] {
            if (guarded)
                remember(keyEvent, guarded);
        });
        int key = keyEvent->key() == Qt::Key_Enter ? int(Qt::Key_Return) : keyEvent->key();
        const int shift = shiftState(keyEvent->modifiers());

        if (event->type() == QEvent::KeyRelease) {
            for (KeyHook *hook : hooks) {
                emit hook->KeyUp(key, shift);
                if (key == 0)
                    return true;
            }
            return false;
        }

        for (KeyHook *hook : hooks) {
            emit hook->KeyDown(key, shift);
            if (key == 0)
                return true;
        }
        const QString text = keyEvent->text();
        if (text.isEmpty())
            return false;
        const int typed = text.at(0).unicode();
        int ascii = typed;
        for (KeyHook *hook : hooks) {
            if (hook->m_preview && hook->m_swallowApostrophe && ascii == '\'')
                ascii = 0;
            if (ascii != 0)
                emit hook->KeyPress(ascii);
            if (ascii == 0)
                return true;
            if (hook->m_preview && hook->m_enterAsTab && ascii == 13 && moveOnEnter(target)) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                m_resending = true;
                QCoreApplication::sendEvent(target, &tab);
                m_resending = false;
                return true;
            }
        }
        if (ascii == typed)
            return false;
        // The handlers changed the character: the control gets the new one.
        const QChar replacement(ascii);
        const int newKey = replacement.isLetter() ? replacement.toUpper().unicode() : keyEvent->key();
        QKeyEvent changed(QEvent::KeyPress, newKey, keyEvent->modifiers(), QString(replacement),
                          keyEvent->isAutoRepeat(), ushort(keyEvent->count()));
        m_resending = true;
        QCoreApplication::sendEvent(target, &changed);
        m_resending = false;
        return true;
    }

    static bool movesFocus(const QKeyEvent &event)
    {
        return (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) &&
               !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    }

    static bool moveOnEnter(QWidget *target)
    {
        return !qobject_cast<QAbstractButton *>(target) && !qobject_cast<QTextEdit *>(target) &&
               !qobject_cast<QPlainTextEdit *>(target) && !qobject_cast<QTextEdit *>(target->parentWidget()) &&
               !qobject_cast<QPlainTextEdit *>(target->parentWidget());
    }

private:
    void remember(const QKeyEvent *event, QWidget *target)
    {
        m_lastEvent = event;
        m_lastType = event->type();
        m_lastTimestamp = event->timestamp();
        m_lastTarget = target;
    }

    bool m_resending = false;
    // The key event last dispatched and the widget it was sent to.
    const QEvent *m_lastEvent = nullptr;
    QEvent::Type m_lastType = QEvent::None;
    quint64 m_lastTimestamp = 0;
    QPointer<QWidget> m_lastTarget;
};

KeyHook::KeyHook(QWidget *widget, bool preview) : QObject(widget), m_widget(widget), m_preview(preview)
{
    KeyDispatcher::ensureInstalled();
}

KeyHook *KeyHook::on(QWidget *control)
{
    if (auto *hook = qobject_cast<KeyHook *>(control->property(ControlHookProperty).value<QObject *>()))
        return hook;
    auto *hook = new KeyHook(control, false);
    control->setProperty(ControlHookProperty, QVariant::fromValue<QObject *>(hook));
    return hook;
}

KeyHook *KeyHook::preview(QWidget *form)
{
    if (auto *hook = qobject_cast<KeyHook *>(form->property(PreviewHookProperty).value<QObject *>()))
        return hook;
    auto *hook = new KeyHook(form, true);
    form->setProperty(PreviewHookProperty, QVariant::fromValue<QObject *>(hook));
    return hook;
}

} // namespace ui
