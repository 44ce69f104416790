/*
 * Moves a grid's top row by one turn of the wheel, tests whether a screen point lies in a window
 * and clears a hook record from a window. The only state kept between calls is that record, a
 * property on the window itself.
 */
#include "startup/modMouseWheel.h"

#include "platform/ui/FlexGrid.h"

#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace modMouseWheel {

namespace {
constexpr char previousHandlerProperty[] = "PrevWndProc";
}

void InstallWheelHook(QWidget *window)
{
    Q_UNUSED(window);
}

void RemoveWheelHook(QWidget *window)
{
    if (!window || !window->property(previousHandlerProperty).isValid())
        return;
    // Qt removes a dynamic property that is set to an invalid QVariant, so a second call returns
    // at the check above.
    window->setProperty(previousHandlerProperty, QVariant());
}

void ScrollGridByWheel(ui::FlexGrid *grid, int mouseKeys, int rotation, int x, int y)
{
    Q_UNUSED(mouseKeys);
    Q_UNUSED(x);
    Q_UNUSED(y);
    if (!grid || grid->Rows() <= 0)
        return;
    const int topRow = grid->TopRow();
    int step = 1;
    // With 10 rows and row 4 on top, a visible row 5 keeps the step at 1: turning up gives row 3,
    // turning down row 5.
    while (step > 0 && (topRow + step >= grid->Rows() || !grid->RowIsVisible(topRow + step)))
        --step;
    const int newTop = rotation > 0 ? std::max(topRow - step, 1) : std::min(topRow + step, grid->Rows() - 1);
    grid->setTopRow(newTop);
}

bool IsPointInWindow(const QWidget *window, int x, int y)
{
    if (!window)
        return false;
    const QPoint topLeft = window->mapToGlobal(QPoint(0, 0));
    const int left = topLeft.x();
    const int top = topLeft.y();
    const int right = left + window->width();
    const int bottom = top + window->height();
    return left <= x && x <= right && top <= y && y <= bottom;
}

} // namespace modMouseWheel
