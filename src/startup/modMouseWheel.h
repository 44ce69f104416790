#pragma once

// The mouse-wheel routines of the forms with grids (the patient list, the
// charge form, the workspace, the current-patient search). The forms call
// them from their MouseWheelSetup, MousewheelUnload and MouseWheel members.

class QWidget;

namespace ui {
class FlexGrid;
}

namespace modMouseWheel {

/// Does nothing: no wheel hook is installed, so the forms' MouseWheel
/// members are never reached through it (their grids scroll by the wheel
/// as every Qt view does).
void InstallWheelHook(QWidget *window);

/// Takes back a hook recorded on the window (its "PrevWndProc" property) and
/// removes the record; a window that was never hooked is left unchanged.
void RemoveWheelHook(QWidget *window);

/// Scrolls a grid by one row per wheel step: rotation above 0 (turned away
/// from the user) moves the top row up, never above row 1; 0 or below moves
/// it down, never past the last row. The step shrinks to 0 when the row
/// below the top row cannot be shown. The key state and the pointer
/// position are not used.
void ScrollGridByWheel(ui::FlexGrid *grid, int mouseKeys, int rotation, int x, int y);

/// True when the screen point lies within the window's rectangle, edges
/// included.
bool IsPointInWindow(const QWidget *window, int x, int y);

} // namespace modMouseWheel
