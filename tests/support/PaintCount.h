#pragma once

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace testsupport {

/// Counts the paints a widget receives from the moment it is made.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget &widget) { widget.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace testsupport
