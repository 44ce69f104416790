#pragma once

#include <QSize>
#include <QStringList>

class QWidget;

namespace testsupport {

/// The texts of a shown window that do not fit their room, as the nurse
/// would see them cut: a label's or a button's caption wider (or a label's
/// lines taller) than the box, a header caption or a cell's text wider than
/// its column, a label on a window reaching past its edge (cut by the title
/// bar or the frame), in every widget of the window that is shown. A grid's column
/// grown to the widest a column grows for its texts (`FlexGrid::
/// maxColumnPixels`) may cut a long text and is passed over; so are boxes
/// the nurse types in and scrolls (line and text edits, combo boxes), and
/// the exam lists, whose items carry their codes beyond the room by design
/// (their names are checked by their own tests).
///
/// Each cut text is one entry "<widget>: "<text>" needs <n> px, has <m>", so
/// that a test reads `EXPECT_EQ(cutTexts(form), QStringList{})` and its
/// failure names them all.
QStringList cutTexts(const QWidget &window);

/// Shows a window as on a 1366 x 768 screen (filling it when `maximised`,
/// as the program shows its main windows; else at its own size, cut to the
/// screen), lets it lay itself out and paint, and answers its cut texts.
QStringList cutTextsOnALaptop(QWidget &window, bool maximised = false);

/// The laptop's screen the nurses' wards have, less the task bar.
inline constexpr QSize laptopScreen{1366, 768 - 40};

} // namespace testsupport
