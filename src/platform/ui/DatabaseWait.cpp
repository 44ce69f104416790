#include "platform/ui/DatabaseWait.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

namespace ui {

DatabaseWait::DatabaseWait()
{
    db::setWaitObserver(this);
}

DatabaseWait::~DatabaseWait()
{
    db::setWaitObserver(nullptr);
    waitEnded();
    delete m_line;
}

QString DatabaseWait::lineText(qint64 waitedMs, int timeoutSeconds)
{
    const QString waited = QStringLiteral("Waiting for the database: %1 s").arg(waitedMs / 1000);
    if (timeoutSeconds <= 0)
        return waited + QStringLiteral(". Your entries are kept.");
    return waited + QStringLiteral(" (at most %1 s). Your entries are kept.").arg(timeoutSeconds);
}

QLabel *DatabaseWait::line() const
{
    return m_line && m_line->isVisible() ? m_line.data() : nullptr;
}

void DatabaseWait::place()
{
    // At the foot of the program's largest window (the list or the
    // patient's workspace), above everything, where the nurse looks and
    // where it covers no box she must read.
    const QWidget *window = nullptr;
    for (QWidget *candidate : QApplication::topLevelWidgets()) {
        if (!candidate->isVisible() || candidate == m_line || candidate->windowType() == Qt::ToolTip
            || candidate->windowType() == Qt::Popup)
            continue;
        const QSize size = candidate->frameGeometry().size();
        if (!window || size.width() * size.height() > window->frameGeometry().width() * window->frameGeometry().height())
            window = candidate;
    }
    m_line->adjustSize();
    const QRect area = window ? window->frameGeometry()
                              : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect());
    m_line->move(area.center().x() - m_line->width() / 2, area.bottom() - m_line->height() - 24);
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
    if (!m_line) {
        // A window of its own that takes no focus: the nurse's window keeps
        // hers, with her typing in it.
        m_line = new QLabel;
        m_line->setObjectName(QStringLiteral("lblDatabaseWait"));
        m_line->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        m_line->setAttribute(Qt::WA_ShowWithoutActivating);
        m_line->setFrameShape(QFrame::Box);
        m_line->setMargin(8);
        m_line->setAutoFillBackground(true);
    }
    const QString text = lineText(waitedMs, timeoutSeconds);
    if (!m_line->isVisible()) {
        m_line->setText(text);
        place();
        m_line->show();
        m_line->raise();
    } else if (m_line->text() != text) {
        m_line->setText(text);
        place();
    }
    // The windows paint themselves (uncovered, resized, the line's new
    // seconds); the nurse's input and the timers wait for the answer.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
    m_line->repaint();
}

void DatabaseWait::waitEnded()
{
    m_lastPaint.invalidate();
    if (m_line)
        m_line->hide();
    if (m_pointerShown) {
        m_pointerShown = false;
        QApplication::restoreOverrideCursor();
    }
}

} // namespace ui
