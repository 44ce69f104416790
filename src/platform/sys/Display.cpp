#include "platform/sys/Display.h"

#include <QGuiApplication>
#include <QScreen>

namespace sys {

DisplayWatcher::DisplayWatcher(QObject *parent) : QObject(parent)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::primaryScreenChanged, this, [this] {
            watchPrimaryScreen();
            emit workAreaChanged(workArea());
        });
    }
    watchPrimaryScreen();
}

QRect DisplayWatcher::workArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void DisplayWatcher::watchPrimaryScreen()
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        connect(screen, &QScreen::availableGeometryChanged, this, &DisplayWatcher::workAreaChanged,
                Qt::UniqueConnection);
    }
}

QRect fitIntoWorkArea(const QRect &window, const QRect &workArea)
{
    QRect fitted = window;
    if (workArea.width() < window.width()) {
        fitted.moveLeft(workArea.left());
        fitted.setWidth(workArea.width());
    }
    if (workArea.height() < window.height()) {
        fitted.moveTop(workArea.top());
        fitted.setHeight(workArea.height());
    }
    return fitted;
}

} // namespace sys
