#pragma once

// The opening of a discharge window that its saves write back over. A ward
// has several computers: another station may store the same order, sheet
// or list while this window reads it. The window reads what it shows and
// what its saves hold in one trip, and holds only rows it showed: the rows
// the saves write back over are asked before and after everything the
// window shows, and the window takes the answer only when both agree (no
// other station wrote between them); otherwise it asks the whole trip again.
// What its saves then hold is exactly what her boxes were filled from.

#include "platform/db/AsRead.h"
#include "platform/db/Batch.h"
#include "platform/ui/WindowWork.h"

#include <QList>

#include <functional>

namespace discharge {

/// Rows that saves of the window write back over, held for each of them.
struct WrittenBack
{
    QList<const ui::WindowWork::Save *> saves;
    db::HeldRows rows;
};

/// What one opening answered: the window's own questions, in the order
/// asked, and the rows written back, in the order declared (the answer
/// held for the saves, to fill boxes from where they show those rows).
struct OpeningAnswers
{
    QList<db::Recordset> shown;
    QList<db::Recordset> held;
};

/// Reads an opening whole, as above: `ask` adds the window's own questions
/// to the trip (it may be called again when another station wrote during
/// the read). The rows answered are held for their saves, in place of what
/// they held. Raises when the rows would not hold still over a few reads:
/// the window is then not read whole, and its saves stay shut.
OpeningAnswers readOpening(ui::WindowWork &work, const QList<WrittenBack> &writtenBack,
                           const std::function<void(db::Batch &)> &ask, const db::Batch::Asked &asked);

} // namespace discharge
