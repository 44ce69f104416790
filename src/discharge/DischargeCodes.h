#pragma once

// The result and disposition of a discharge as codes: what is stored for an
// admission, the names of the hospital's code tables, and the setting that
// offers those tables as drop-down lists in place of the fixed options.

#include <QString>
#include <QStringList>

namespace discharge {

/// Whether the station offers the hospital's result and disposition tables
/// as drop-down lists (isAllowShowNewResult); false where the setting is
/// missing or cannot be read.
bool GetShowNewResultSetting();

/// The result and disposition codes stored for the admission; empty when
/// none.
QString GetSavedResultID(const QString &idNum);
QString GetSavedDispositionID(const QString &idNum);

/// The name of a code; empty when the table does not list it.
QString GetResultName(const QString &code);
QString GetDispositionName(const QString &code);

/// The code of a name as the nurse chose or typed it. With `tellWhenUnknown`
/// a name the table does not hold is refused with "Invalid selection for
/// RESULT." / "... DISPOSITION."; the answer is then empty.
QString GetResultIDByName(const QString &name, bool tellWhenUnknown = true);
QString GetDispositionIDByName(const QString &name, bool tellWhenUnknown = true);

/// The names offered (Status 1), in the table's order.
QStringList ActiveResults();
QStringList ActiveDispositions();

} // namespace discharge
