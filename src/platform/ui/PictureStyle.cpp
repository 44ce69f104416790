#include "platform/ui/PictureStyle.h"

#include <QGuiApplication>

namespace ui {

PictureStyle::PictureStyle(QStyle *base) : QProxyStyle(base) {}

QIcon PictureStyle::standardIcon(StandardPixmap picture, const QStyleOption *option, const QWidget *widget) const
{
    // An option can carry more than the direction (a state, a palette):
    // such a request is answered afresh, as the platform's style would.
    if (option)
        return QProxyStyle::standardIcon(picture, option, widget);
    // Without an option the platform's style points its arrows by the
    // program's writing direction.
    const QPair<int, int> key{int(picture), int(QGuiApplication::layoutDirection())};
    auto found = m_decoded.constFind(key);
    if (found == m_decoded.constEnd())
        found = m_decoded.insert(key, QProxyStyle::standardIcon(picture, option, widget));
    return *found;
}

} // namespace ui
