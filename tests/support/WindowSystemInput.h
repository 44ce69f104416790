#pragma once

#include <QAbstractButton>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace testsupport {

/// The nurse's real mouse and keys: handed to the window system for the
/// window that holds the widget, and delivered from there as the event loop
/// delivers them (the application's filters see the window's event first,
/// then the widget's). Unlike QTest's own clicks, nothing else runs
/// meanwhile: no timer fires, as none fires during a wait of the program.
inline void realClick(QAbstractButton *button)
{
    static int timestamp = 1000000;
    QWidget *window = button->window();
    QWindow *handle = window->windowHandle();
    const QPointF at = button->mapTo(window, button->rect().center());
    const QPointF global = handle->mapToGlobal(at.toPoint());
    timestamp += 10000; // never two clicks that make a double click
    qt_handleMouseEvent(handle, at, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, Qt::NoModifier, timestamp);
    qt_handleMouseEvent(handle, at, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, Qt::NoModifier, timestamp + 80);
}

inline void realKey(QWidget *window, Qt::Key key)
{
    QWindow *handle = window->window()->windowHandle();
    qt_handleKeyEvent(handle, QEvent::KeyPress, key, Qt::NoModifier);
    qt_handleKeyEvent(handle, QEvent::KeyRelease, key, Qt::NoModifier);
}

} // namespace testsupport
