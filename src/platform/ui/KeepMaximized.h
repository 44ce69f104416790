#pragma once

class QWidget;

namespace ui {

/// Keeps `window` maximised whenever it is shown maximised, by whatever path
/// (shown, shown modally, shown again). A window manager still busy with
/// the window that closed just before (the log-on box, the station menu)
/// has been seen to map the window at its own size, unmaximised: a moment
/// after each showing that asked for a maximised window, one found not
/// filling the screen is maximised again. One the nurse made smaller stays
/// as she made it. showMaximizedForSure (Forms.h) keeps its window so.
void keepMaximized(QWidget &window);

} // namespace ui
