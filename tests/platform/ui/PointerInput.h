#pragma once

// The nurse's mouse over a list, as the window system hands it to the
// program: a pointer that stays where she left it on the screen while the
// window's contents move under it, moves with no button held, and clicks
// and double-clicks whose second press the application itself turns into a
// double-click, by its time and place, as it does on a real display.

#include <QCoreApplication>
#include <QCursor>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

class Pointer
{
public:
    /// The pointer moved to `at` in `widget` as the widget stands now.
    void moveTo(QWidget *widget, const QPoint &at)
    {
        m_window = widget->window();
        m_at = widget->mapToGlobal(at);
        send(Qt::NoButton, Qt::NoButton, QEvent::MouseMove, 0);
    }

    /// The pointer moved by a few pixels on the screen.
    void nudge(const QPoint &by = QPoint(1, 1))
    {
        m_at += by;
        send(Qt::NoButton, Qt::NoButton, QEvent::MouseMove, 0);
    }

    /// A press and its release where the pointer stands; `button`
    /// Qt::RightButton for a pop-up.
    void click(Qt::MouseButton button = Qt::LeftButton)
    {
        time() += 10000; // never the second click of a double-click
        send(button, button, QEvent::MouseButtonPress, 0);
        send(Qt::NoButton, button, QEvent::MouseButtonRelease, 60);
    }

    /// Two presses in a double-click's time where the pointer stands.
    void doubleClick()
    {
        click();
        send(Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, 150);
        send(Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, 210);
    }

    /// Where the pointer stands, in `widget` as it stands now.
    QPoint in(const QWidget *widget) const { return widget->mapFromGlobal(m_at); }

private:
    void send(Qt::MouseButtons held, Qt::MouseButton button, QEvent::Type type, int after)
    {
        // Where the program asks for the pointer (a widget shown or hidden
        // under it moves it there) it is where she left it.
        if (QCursor::pos() != m_at) {
            QCursor::setPos(m_at);
            QCoreApplication::processEvents(); // the window system's move there
        }
        QWindow *handle = m_window->windowHandle();
        const QPointF local = handle->mapFromGlobal(m_at);
        qt_handleMouseEvent(handle, local, m_at, held, button, type, Qt::NoModifier, int(time() + after));
    }

    /// The window system's clock, one for every pointer of the test program.
    static qint64 &time()
    {
        static qint64 now = 2000000;
        return now;
    }

    QWidget *m_window = nullptr;
    QPoint m_at;
};

} // namespace testsupport
