#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace testsupport {

/// Delivers what a shown window still has pending (posted events, layouts,
/// resizes, repaints) until a whole round delivers none of them. A wait of
/// some milliseconds promises nothing on a busy machine, where a repaint can
/// still be queued after it; this settles on the condition itself.
inline void settle()
{
    struct Activity : QObject
    {
        int seen = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            switch (event->type()) {
            case QEvent::Paint:
            case QEvent::UpdateRequest:
            case QEvent::UpdateLater:
            case QEvent::LayoutRequest:
            case QEvent::Resize:
            case QEvent::Move:
            case QEvent::Show:
            case QEvent::Polish:
            case QEvent::PolishRequest:
            case QEvent::Expose:
                ++seen;
                break;
            default:
                break;
            }
            return false;
        }
    } activity;
    QCoreApplication::instance()->installEventFilter(&activity);
    // A round that delivers nothing ends it; a window that keeps repainting
    // (a pulsing tile) is not waited for beyond a bound.
    for (int round = 0; round < 100; ++round) {
        activity.seen = 0;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (activity.seen == 0)
            break;
    }
    QCoreApplication::instance()->removeEventFilter(&activity);
}

} // namespace testsupport
