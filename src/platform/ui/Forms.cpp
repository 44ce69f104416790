#include "platform/ui/Forms.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FaultTold.h"
#include "platform/ui/KeptSave.h"
#include "platform/ui/KeepMaximized.h"
#include "platform/ui/KeyHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QTimer>

Q_LOGGING_CATEGORY(lcForms, "station.forms")

namespace ui {

namespace {

QList<QPointer<QWidget>> &registry()
{
    static QList<QPointer<QWidget>> forms;
    return forms;
}

QPointer<QWidget> g_activeForm;

/// Kept forms unloaded and waiting for their next use.
QList<QPointer<QWidget>> &parked()
{
    static QList<QPointer<QWidget>> forms;
    return forms;
}

const char *const KeptProperty = "ui_kept";
const char *const ParkedProperty = "ui_parked";

/// Takes an unloaded form out of the loaded forms: a kept one waits for its
/// next use, any other the loaded forms own is destroyed once control is
/// back in the event loop.
void release(QWidget *form)
{
    registry().removeAll(QPointer<QWidget>(form));
    if (g_activeForm == form)
        g_activeForm.clear();
    if (form->property(KeptProperty).toBool()) {
        form->setProperty(ParkedProperty, true);
        parked().removeAll(QPointer<QWidget>());
        if (!parked().contains(QPointer<QWidget>(form)))
            parked().append(form);
        return;
    }
    if (form->property("ui_owned").toBool()) {
        form->setProperty("ui_unloaded", true);
        form->deleteLater();
    }
}

const QEvent::Type ActivateEventType = QEvent::Type(QEvent::registerEventType());
const QEvent::Type DeactivateEventType = QEvent::Type(QEvent::registerEventType());
const char *const BoxProperty = "ui_box";

/// Follows the window system's activations of the program's windows and
/// turns them into form activations.
class ActivationTracker : public QObject
{
public:
    static void ensureInstalled()
    {
        static ActivationTracker *tracker = nullptr;
        if (!tracker && qApp) {
            tracker = new ActivationTracker(qApp);
            qApp->installEventFilter(tracker);
        }
    }

protected:
    explicit ActivationTracker(QObject *parent) : QObject(parent) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow())
                activateForm(widget);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QString programName()
{
    return QStringLiteral("Corvella");
}

int widthForTitle(const QString &title)
{
    // Title bars draw the title in a bold face of the desktop's font; the
    // icon and the three buttons take about five title-bar heights.
    QFont font = QApplication::font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(title) + 5 * (metrics.height() + 8);
}

void markAsBox(QWidget *window)
{
    if (window)
        window->setProperty(BoxProperty, true);
}

namespace {

/// Maximises its window again where the window manager mapped it at its own
/// size although it was shown maximised: looked at once the manager has
/// answered the map, at every showing that asked for a maximised window.
class MaximisedKeeper : public QObject
{
public:
    explicit MaximisedKeeper(QWidget &window) : QObject(&window), m_window(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && m_window->windowState().testFlag(Qt::WindowMaximized))
            QTimer::singleShot(kMapSettleMs, m_window, [target = QPointer<QWidget>(m_window)] { check(target); });
        return QObject::eventFilter(watched, event);
    }

private:
    // The window manager answers the map in its own time.
    static constexpr int kMapSettleMs = 500;

    static void check(const QPointer<QWidget> &target)
    {
        if (!target || !target->isVisible() || target->isMinimized() || !target->screen())
            return;
        const QRect area = target->screen()->availableGeometry();
        const QRect outer = target->frameGeometry();
        const bool fills = outer.width() >= area.width() - 2 && outer.height() >= area.height() - 2;
        if (target->isMaximized() && fills)
            return;
        qCInfo(lcForms).noquote() << target->objectName() << "was shown unmaximised by the window manager; maximised again";
        target->setWindowState(target->windowState() & ~Qt::WindowMaximized);
        target->showMaximized();
    }

    QWidget *m_window;
};

} // namespace

void keepMaximized(QWidget &window)
{
    static const char *const kept = "ui_keptMaximized";
    if (window.property(kept).toBool())
        return;
    window.setProperty(kept, true);
    new MaximisedKeeper(window);
}

void showMaximizedForSure(QWidget &window)
{
    keepMaximized(window);
    window.showMaximized();
}

void activateForm(QWidget *window)
{
    if (!window)
        return;
    window = window->window();
    // Pop-up menus, tool tips and message boxes come and go over a form
    // without the form being left.
    const Qt::WindowType type = window->windowType();
    if (!window->isVisible() || window->property(BoxProperty).toBool() || type == Qt::Popup ||
        type == Qt::ToolTip || type == Qt::SplashScreen)
        return;
    if (g_activeForm == window)
        return;
    QPointer<QWidget> previous = g_activeForm;
    g_activeForm = window;
    if (previous) {
        QEvent deactivate(DeactivateEventType);
        QCoreApplication::sendEvent(previous, &deactivate);
    }
    if (g_activeForm == window) {
        QEvent activate(ActivateEventType);
        QCoreApplication::sendEvent(window, &activate);
    }
}

QWidget *activeForm()
{
    return g_activeForm;
}

namespace Forms {

void add(QWidget *form, bool owned)
{
    if (!form)
        return;
    if (owned)
        form->setProperty("ui_owned", true);
    form->setProperty("ui_unloaded", QVariant());
    QList<QPointer<QWidget>> &forms = registry();
    forms.removeAll(QPointer<QWidget>());
    for (const QPointer<QWidget> &f : forms)
        if (f == form)
            return;
    forms.append(form);
}

QList<QWidget *> loaded()
{
    QList<QWidget *> result;
    for (const QPointer<QWidget> &f : registry())
        if (f && !f->property("ui_unloaded").toBool())
            result.append(f);
    return result;
}

bool isLoaded(const QWidget *form)
{
    return form && loaded().contains(const_cast<QWidget *>(form));
}

bool Unload(QWidget *form)
{
    QPointer<QWidget> guard(form);
    if (!guard)
        return true;
    // A shown form goes through its close handler, which may refuse; one
    // loaded but never shown just goes.
    if (guard->isVisible() && !guard->close())
        return false;
    if (!guard)
        return true; // it deleted itself on close
    if (guard->isVisible())
        return false;
    if (!isParked(guard))
        release(guard);
    return true;
}

bool isUnloading(const QWidget *form)
{
    return form && form->property("ui_unloaded").toBool();
}

void keep(QWidget *form)
{
    if (form)
        form->setProperty(KeptProperty, true);
}

bool isParked(const QWidget *form)
{
    return form && form->property(ParkedProperty).toBool();
}

void unpark(QWidget *form)
{
    if (!isParked(form))
        return;
    parked().removeAll(QPointer<QWidget>(form));
    form->setProperty(ParkedProperty, QVariant());
    add(form);
}

bool discard(QWidget *form)
{
    QPointer<QWidget> guard(form);
    if (!guard)
        return true;
    if (!isParked(guard) && isLoaded(guard) && !Unload(guard))
        return false;
    if (!guard)
        return true;
    parked().removeAll(guard);
    registry().removeAll(guard);
    guard->setProperty(ParkedProperty, QVariant());
    guard->setProperty(KeptProperty, QVariant());
    if (!isUnloading(guard) && guard->property("ui_owned").toBool()) {
        guard->setProperty("ui_unloaded", true);
        guard->deleteLater();
    }
    return true;
}

void unloadAll()
{
    const UnaskedLeaves unasked;
    QList<QWidget *> forms = loaded();
    for (auto it = forms.crbegin(); it != forms.crend(); ++it)
        Unload(*it);
    // Kept forms go too: what follows starts from nothing.
    const QList<QPointer<QWidget>> waiting = parked();
    for (const QPointer<QWidget> &form : waiting)
        discard(form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace Forms

Form::Form(QWidget *parent) : QDialog(parent)
{
    // A form's activation follows the same rule as the main window's.
    auto *activation = new ActivationWatcher(this);
    connect(activation, &ActivationWatcher::Activate, this, &Form::Activate);
    connect(activation, &ActivationWatcher::Deactivate, this, &Form::Deactivate);
    Forms::add(this);
}

void Form::setDefaultButton(QAbstractButton *button)
{
    m_defaultButton = button;
    // Drawn as the default button, as the nurse expects to see it.
    if (auto *pushButton = qobject_cast<QPushButton *>(button))
        pushButton->setDefault(true);
}

namespace {
/// The faults the windows' own handlers told, on the window's thread: a
/// form's Load compares the count before and after it.
struct FaultsTold
{
    std::size_t count = 0;
    /// How deep a read through a window's owner runs (FaultHeldByItsOwner).
    int heldByItsOwner = 0;
};

FaultsTold &faultsTold()
{
    static FaultsTold told;
    return told;
}

bool onWindowsThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}
} // namespace

void noteFaultTold() noexcept
{
    if (faultsTold().heldByItsOwner == 0 && onWindowsThread())
        ++faultsTold().count;
}

FaultHeldByItsOwner::FaultHeldByItsOwner()
{
    ++faultsTold().heldByItsOwner;
}

FaultHeldByItsOwner::~FaultHeldByItsOwner()
{
    --faultsTold().heldByItsOwner;
}

void Form::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // Its handlers run inside the boundary, which tells what they raise,
    // and a handler that catches a fault tells it through the common error
    // box (noteFaultTold): a count that moved is a load that stopped part
    // way, whichever of the two told it.
    const std::size_t reportedBefore = reportedErrorCount();
    const std::size_t toldBefore = faultsTold().count;
    emit Load();
    m_loadedWhole = reportedErrorCount() == reportedBefore && faultsTold().count == toldBefore;
    // What the load put in the boxes is nothing the nurse typed.
    markClean();
}

void Form::showEvent(QShowEvent *event)
{
    load();
    widenForTitle();
    // The dialog places itself over its owner as it shows; what that leaves
    // off the screen comes back inside.
    QDialog::showEvent(event);
    keepOnScreen();
}

void Form::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowTitleChange && isVisible())
        widenForTitle();
}

void Form::widenForTitle()
{
    // The window manager cuts a title wider than its bar ("ENTE... Date"):
    // a small dialog given a long caption grows until the caption reads
    // whole. A fixed-size dialog keeps its height and gets the new width as
    // its fixed width.
    if (!isWindow() || windowTitle().isEmpty() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const int needed = widthForTitle(windowTitle());
    if (width() >= needed)
        return;
    if (minimumWidth() == maximumWidth())
        setFixedWidth(needed);
    resize(needed, height());
}

void Form::keepOnScreen()
{
    // A window placed before its load settled its size may stand where the
    // window manager puts its title bar above the screen's top edge.
    if (!isWindow() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QScreen *screen = this->screen();
    if (!screen)
        return;
    if (layout())
        layout()->activate();
    const QRect area = screen->availableGeometry();
    // The frame of a window not yet shown is unknown: the owner's tells how
    // high the window manager's title bar is.
    int title = geometry().top() - frameGeometry().top();
    if (title <= 0 && parentWidget()) {
        const QWidget *owner = parentWidget()->window();
        title = owner->geometry().top() - owner->frameGeometry().top();
    }
    if (title <= 0)
        title = 30;
    const int border = qMax(0, geometry().left() - frameGeometry().left());
    QRect client = geometry();
    const int right = area.right() - border - client.width() + 1;
    const int bottom = area.bottom() - border - client.height() + 1;
    const int x = qMax(area.left() + border, qMin(client.left(), right));
    const int y = qMax(area.top() + title, qMin(client.top(), bottom));
    if (x != client.left() || y != client.top()) {
        const bool placed = testAttribute(Qt::WA_Moved);
        client.moveTopLeft(QPoint(x, y));
        setGeometry(client);
        // Not a place the form chose: the next showing centres it again.
        setAttribute(Qt::WA_Moved, placed);
    }
}

void Form::keyPressEvent(QKeyEvent *event)
{
    // A focused push button has taken its own Enter before the key comes
    // here (the buttons of a dialog are auto-default); what comes here was
    // typed into another control.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        switch (event->key()) {
        case Qt::Key_Escape:
            escapeLeaves();
            event->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_defaultButton && m_defaultButton->isEnabled() && m_defaultButton->isVisible())
                m_defaultButton->click();
            event->accept();
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

void Form::escapeLeaves()
{
    if (!pressCancelButton() && !m_cancelButton && m_escapeCloses)
        close();
}

void Form::setEscapeBeforeControls(bool on)
{
    if (on && !m_escapeBeforeControls) {
        connect(KeyHook::preview(this), &KeyHook::KeyDown, this, [this](int &key, int shift) {
            if (!m_escapeBeforeControls || key != Qt::Key_Escape || shift != 0)
                return;
            key = 0;
            guard(objectName() + QStringLiteral(".Form_KeyDown"), [this] { escapeLeaves(); });
        });
    }
    m_escapeBeforeControls = on;
}

bool Form::pressCancelButton()
{
    if (!m_cancelButton || !m_cancelButton->isEnabled() || !m_cancelButton->isVisible())
        return false;
    m_cancelButton->click();
    return true;
}

QHBoxLayout *Form::answerButtonRow(QPushButton *accept, QPushButton *cancel)
{
    auto *row = new QHBoxLayout;
    row->addWidget(accept);
    row->addWidget(cancel);
    setDefaultButton(accept);
    setCancelButton(cancel);
    return row;
}

void Form::closeEvent(QCloseEvent *event)
{
    bool go = true;
    guard(objectName() + QStringLiteral(".Form_QueryUnload"), [&] { go = closeMayGo(); });
    if (!go) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
    if (event->isAccepted())
        m_loaded = false;
    if (event->isAccepted() && property("ui_owned").toBool() && !Forms::isUnloading(this) && !Forms::isParked(this))
        release(this);
}

ActivationWatcher::ActivationWatcher(QWidget *window) : QObject(window), m_window(window)
{
    ActivationTracker::ensureInstalled();
    window->installEventFilter(this);
}

bool ActivationWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == ActivateEventType) {
            // Its handlers go on with the click under way, if the form was
            // activated inside one (a dialog of the click closed over it).
            const ActivationUnderWay activation;
            emit Activate();
            return true;
        }
        if (event->type() == DeactivateEventType) {
            emit Deactivate();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ui
