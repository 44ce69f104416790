#pragma once

#include <QString>

namespace ui {

/// The words a window says when a read its Save writes back over failed as
/// it opened: its Save stays shut until it is opened again. The reads
/// themselves go through the window's owner (WindowWork::readsWhole, read).
QString notReadWholeText();

} // namespace ui
