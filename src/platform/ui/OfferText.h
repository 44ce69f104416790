#pragma once

#include <QLineEdit>

namespace ui {

/// Offers a box's whole text to be typed over: all of it selected, with the
/// cursor at its start. A code or name wider than the box then shows its
/// beginning, as the grid cell or list it came from does; Qt's selectAll()
/// leaves the cursor at the end, which scrolls the beginning out of sight
/// ("H-PIPT45" for "PH-PIPT45"). What the nurse types still replaces it all.
inline void offerText(QLineEdit &box)
{
    const int length = int(box.text().size());
    box.setSelection(length, -length);
}

} // namespace ui
