#include "platform/ui/DatabaseWait.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ui {

namespace {

/// The events by which the nurse acts on a window: refused while a wait
/// shows, so that none of them lands after it.
bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

/// The input that the nurse means as an act (not a release or a move): the
/// line tells her it was refused.
bool isAct(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::Wheel
        || type == QEvent::KeyPress || type == QEvent::TouchBegin || type == QEvent::TabletPress;
}

/// The line unlit: a border as wide as the lit one's.
QString unlitLook()
{
    return QStringLiteral("QFrame#fraDatabaseWait { border: 2px solid #808080; }");
}

/// The server a log-on is connecting to; empty while no log-on runs.
QString connectingTo;
/// The log-on box's own Cancel while it connects.
QPointer<QAbstractButton> connectingCancel;
/// Told when a wait shown to the nurse ends.
std::function<void()> watchedWaitEnded;

/// Whether `event` is the nurse's mouse on the log-on box's window over
/// its own Cancel.
bool onConnectingCancel(const QObject *watched, const QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }
    QAbstractButton *cancel = connectingCancel.data();
    QWidget *box = cancel ? cancel->window() : nullptr;
    if (!box || watched != box->windowHandle() || !cancel->isVisible() || !cancel->isEnabled())
        return false;
    // The event is in the window's coordinates, which are the box's.
    const QPoint inBox = static_cast<const QMouseEvent *>(event)->position().toPoint();
    return box->childAt(inBox) == cancel;
}

} // namespace

DatabaseWait::Connecting::Connecting(const QString &server, QAbstractButton *cancel)
    : m_before(connectingTo), m_cancelBefore(connectingCancel)
{
    connectingTo = server.isEmpty() ? QStringLiteral("(not named)") : server;
    connectingCancel = cancel;
}

DatabaseWait::Connecting::~Connecting()
{
    connectingTo = m_before;
    connectingCancel = m_cancelBefore;
}

QString DatabaseWait::connectingText(const QString &server, qint64 waitedMs, int timeoutSeconds, bool refused)
{
    QString text = QStringLiteral("Connecting to the database server %1 ... %2 s").arg(server).arg(waitedMs / 1000);
    if (timeoutSeconds > 0)
        text += QStringLiteral(" (at most %1 s)").arg(timeoutSeconds);
    if (refused)
        text += QStringLiteral(". Please wait or click Cancel.");
    return text;
}

void DatabaseWait::setWatchedWaitEnded(std::function<void()> hook)
{
    watchedWaitEnded = std::move(hook);
}

DatabaseWait::DatabaseWait()
{
    db::setWaitObserver(this);
}

DatabaseWait::~DatabaseWait()
{
    db::setWaitObserver(nullptr);
    waitEnded();
    QObject::disconnect(m_release);
    if (m_filtering && qApp)
        qApp->removeEventFilter(this);
    delete m_frame;
}

QString DatabaseWait::lineText(qint64 waitedMs, int timeoutSeconds, bool refused)
{
    QString text = QStringLiteral("Waiting for the database: %1 s").arg(waitedMs / 1000);
    if (timeoutSeconds <= 0)
        text += QStringLiteral(". Your entries are kept.");
    else
        text += QStringLiteral(" (at most %1 s). Your entries are kept.").arg(timeoutSeconds);
    if (refused)
        text += QStringLiteral(" Please wait or click Stop waiting.");
    return text;
}

QLabel *DatabaseWait::line() const
{
    return m_frame && m_frame->isVisible() ? m_text : nullptr;
}

QPushButton *DatabaseWait::stopButton() const
{
    return m_frame && m_frame->isVisible() ? m_stop : nullptr;
}

void DatabaseWait::build()
{
    // A window of its own that takes no focus: the nurse's window keeps
    // hers, with her typing in it. As a tool tip it is never blocked by the
    // modal window whose save waits, so its button answers the mouse.
    m_frame = new QFrame;
    m_frame->setObjectName(QStringLiteral("fraDatabaseWait"));
    m_frame->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    m_frame->setAttribute(Qt::WA_ShowWithoutActivating);
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setAutoFillBackground(true);
    m_frame->setStyleSheet(unlitLook());
    m_text = new QLabel(m_frame);
    m_text->setObjectName(QStringLiteral("lblDatabaseWait"));
    m_stop = new QPushButton(QStringLiteral("Stop waiting"), m_frame);
    m_stop->setObjectName(QStringLiteral("cmdStopWaiting"));
    // The focus stays in the nurse's window; Escape stops from anywhere.
    m_stop->setFocusPolicy(Qt::NoFocus);
    QObject::connect(m_stop, &QPushButton::clicked, this, [this] { m_stopAsked = true; });
    auto *row = new QHBoxLayout(m_frame);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(12);
    row->addWidget(m_text);
    row->addWidget(m_stop);
}

void DatabaseWait::place()
{
    // At the foot of the program's largest window (the list or the
    // patient's workspace), above everything, where the nurse looks and
    // where it covers no box she must read.
    const QWidget *window = nullptr;
    for (QWidget *candidate : QApplication::topLevelWidgets()) {
        if (!candidate->isVisible() || candidate == m_frame || candidate->windowType() == Qt::ToolTip
            || candidate->windowType() == Qt::Popup)
            continue;
        const QSize size = candidate->frameGeometry().size();
        if (!window || size.width() * size.height() > window->frameGeometry().width() * window->frameGeometry().height())
            window = candidate;
    }
    m_frame->adjustSize();
    const QRect area = window ? window->frameGeometry()
                              : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect());
    // A window too small to hold the line over its foot (the log-on box)
    // has it just below, where it hides none of its boxes.
    const bool below = window && area.height() < 6 * m_frame->height();
    m_frame->move(area.center().x() - m_frame->width() / 2,
                  below ? area.bottom() + 8 : area.bottom() - m_frame->height() - 24);
}

void DatabaseWait::light(bool lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    // Lit: the colours of a warning, so that a nurse whose click did nothing
    // sees at once why.
    // The same border either way: the line keeps its size, and Stop
    // waiting its place, when it lights up.
    m_frame->setStyleSheet(lit ? QStringLiteral("QFrame#fraDatabaseWait { background: #ffd54f; border: 2px solid #c62828; }")
                               : unlitLook());
}

void DatabaseWait::show(qint64 waitedMs, int timeoutSeconds)
{
    m_waitedMs = waitedMs;
    m_timeoutSeconds = timeoutSeconds;
    if (!m_frame)
        build();
    if (!m_frame->isVisible()) {
        // A new wait: nothing refused of it yet, and no stop asked.
        m_refused = 0;
        m_stopAsked = false;
        // Over a modal window (the log-on box, a form whose save waits) the
        // line is that window's own, or the window system would keep the
        // nurse's click from its button as from every other window.
        QWidget *owner = QApplication::activeModalWidget();
        if (owner == m_frame)
            owner = nullptr;
        if (m_frame->parentWidget() != owner)
            m_frame->setParent(owner, m_frame->windowFlags());
    }
    light(m_lastRefusal.isValid() && m_lastRefusal.elapsed() < kRefusalLitMs);
    const bool connecting = !connectingTo.isEmpty();
    const auto textAt = [&](qint64 waited, bool refused) {
        return connecting ? connectingText(connectingTo, waited, timeoutSeconds, refused)
                          : lineText(waited, timeoutSeconds, refused);
    };
    // A driver given up on a moment past the bound is waited for a little
    // longer: the line never says more than the bound it shows.
    const qint64 shownMs = timeoutSeconds > 0 ? qMin(waitedMs, qint64(timeoutSeconds) * 1000) : waitedMs;
    const QString text = textAt(shownMs, m_refused > 0);
    m_stop->setText(connecting ? QStringLiteral("Cancel") : QStringLiteral("Stop waiting"));
    // The log-on box's own Cancel is the one: the line has none beside it.
    m_stop->setVisible(!connecting || !connectingCancel);
    // Wide enough from the start for the longest text of this wait, so the
    // button stays where the nurse reaches for it when the line grows.
    const qint64 longestWait = timeoutSeconds > 0 ? qint64(timeoutSeconds) * 1000 : qMax<qint64>(waitedMs * 10, 100000);
    m_text->setMinimumWidth(m_text->fontMetrics().horizontalAdvance(textAt(longestWait, true)) + 4);
    if (!m_frame->isVisible()) {
        m_text->setText(text);
        place();
        m_frame->show();
        m_frame->raise();
    } else if (m_text->text() != text) {
        m_text->setText(text);
        place();
    }
}

void DatabaseWait::waiting(qint64 waitedMs, int timeoutSeconds)
{
    if (waitedMs < kShowAfterMs || !qApp)
        return;
    if (m_lastPaint.isValid() && m_lastPaint.elapsed() < kPaintEveryMs)
        return;
    m_lastPaint.start();
    if (!m_pointerShown) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_pointerShown = true;
    }
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    show(waitedMs, timeoutSeconds);
    // The windows paint themselves (uncovered, resized, the line's new
    // seconds) and the nurse's input is taken, and refused, now: left queued
    // it would be delivered when the database answers. Timers wait for the
    // answer.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
    if (m_frame)
        m_frame->repaint();
}

bool DatabaseWait::onTheLine(const QObject *object) const
{
    if (!m_frame || !object)
        return false;
    if (object == m_frame->windowHandle())
        return true;
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && (widget == m_frame || m_frame->isAncestorOf(widget));
}

void DatabaseWait::refuse()
{
    ++m_refused;
    m_lastRefusal.start();
    if (m_frame && m_frame->isVisible())
        show(m_waitedMs, m_timeoutSeconds);
}

bool DatabaseWait::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The nurse's mouse reaches the log-on box's window first, and the
    // button under it only from there: over its own Cancel it goes on.
    if (connectingCancel && line() && onConnectingCancel(watched, event))
        return false;
    // The log-on box's own Cancel abandons the log-on, by mouse or by key;
    // nothing else of the box is taken meanwhile.
    if (connectingCancel && line() && watched == connectingCancel.data()) {
        const bool press = type == QEvent::MouseButtonRelease
                           || (type == QEvent::KeyPress
                               && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space
                                   || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                                   || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter));
        if (press)
            m_stopAsked = true;
        if (isInput(type))
            return true;
    }
    // Escape from wherever the focus is stops the wait shown, as the button
    // does (one given after the line went is refused with the rest).
    if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        if (line())
            m_stopAsked = true;
        return true;
    }
    // The window's close button would take the form whose call waits away
    // from under it.
    if (type == QEvent::Close && event->spontaneous() && line() && !onTheLine(watched)) {
        event->ignore();
        refuse();
        return true;
    }
    if (!isInput(type) || onTheLine(watched))
        return false;
    if (type == QEvent::ShortcutOverride)
        event->accept(); // taken here: no shortcut runs from it
    if (isAct(type))
        refuse();
    return true;
}

void DatabaseWait::releaseInputWhenIdle()
{
    if (!m_filtering || m_releasePending)
        return;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher) {
        qApp->removeEventFilter(this);
        m_filtering = false;
        return;
    }
    // What the nurse gave since the wait's last look is still queued: it is
    // refused too, until the event loop has taken everything and goes to
    // sleep. Events are not delivered here: the call that waited may be
    // one statement of a save whose transaction is still open.
    m_releasePending = true;
    m_release = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        if (m_frame && m_frame->isVisible())
            return; // another wait shows: its input is refused as well
        QObject::disconnect(m_release);
        m_releasePending = false;
        qApp->removeEventFilter(this);
        m_filtering = false;
    });
}

void DatabaseWait::waitEnded()
{
    releaseInputWhenIdle();
    m_lastPaint.invalidate();
    m_lastRefusal.invalidate();
    m_stopAsked = false;
    if (m_frame) {
        light(false);
        const bool watched = m_frame->isVisible();
        m_frame->hide();
        if (watched && watchedWaitEnded)
            watchedWaitEnded();
    }
    if (m_pointerShown) {
        m_pointerShown = false;
        QApplication::restoreOverrideCursor();
    }
}

} // namespace ui
