#pragma once

// Room for what the discharge windows show whole at the ward's 1366x768
// screens: a one-line box that shows a hospital's or a fee's full text
// without scrolling its first characters out of view, and a list that shows
// whole rows.

#include <QString>

class QLineEdit;

namespace ui {
class FlexGrid;
}

namespace discharge {

/// The width a one-line box needs to show `text` whole in its font: the
/// text, the caret after it, the box's margins and frame.
int boxWidthFor(const QLineEdit &box, const QString &text);

/// The box is at least as wide as what it holds (a hospital's name set from
/// the admission or the search), never narrower than it was laid out and
/// never wider than `widest` pixels, so that the window still fits the
/// screen.
void widenForText(QLineEdit *box, int widest);

/// The list takes the widest its window may have on the ward's 1366-pixel
/// screens from the start (never narrower than it was laid out), so that a
/// long description entered or loaded later widens nothing and moves no
/// button; its window stays on the screen. Texts wider still scroll
/// sideways.
void openAtWardWidth(ui::FlexGrid *grid);

/// The height a list needs to show its caption row and `rows` whole rows,
/// and its horizontal scroll bar where `underScrollBar` (long names widen
/// its columns past its width).
int wholeRowsHeight(const ui::FlexGrid &grid, int rows, bool underScrollBar);

/// The width a list needs to show its columns as laid out beside its
/// vertical scroll bar, so that no horizontal one takes a row's room.
int wholeColumnsWidth(const ui::FlexGrid &grid);

} // namespace discharge
