#pragma once

// Changes of the display settings (resolution, screens added or removed)
// and the work area the program's windows should fit in.

#include <QObject>
#include <QRect>

namespace sys {

/// Emits workAreaChanged when the primary screen's work area (the screen
/// less the task bar) changes or the primary screen itself changes.
class DisplayWatcher : public QObject
{
    Q_OBJECT
public:
    explicit DisplayWatcher(QObject *parent = nullptr);
    /// The primary screen's work area now (empty without a screen).
    static QRect workArea();

signals:
    void workAreaChanged(const QRect &workArea);

private:
    void watchPrimaryScreen();
};

/// Where a window should go after a display change: a window wider than
/// the work area moves to its left edge and takes its width; one higher
/// than it moves to its top and takes its height; a dimension that fits is
/// left as it is.
QRect fitIntoWorkArea(const QRect &window, const QRect &workArea);

} // namespace sys
