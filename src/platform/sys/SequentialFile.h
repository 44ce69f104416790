#pragma once

// Plain list files that sit beside the program (the debugger's lists of
// procedures and tables), read as the hospital's older programs read them.

#include <QString>
#include <QStringList>

namespace sys {

/// The items of a text file read one by one as the older programs' sequential
/// input did: a line end or a comma ends an item, blanks before an item are
/// skipped, and a pair of double quotes around an item is removed (a comma
/// inside the quotes belongs to the item). An unquoted item loses its
/// trailing blanks too. An empty line gives an empty item; the line end
/// after the last line gives none. Raises db::DbError naming the file when
/// it cannot be read.
QStringList readSequentialItems(const QString &path);

/// The file `name` directly in `folder`, its name compared without regard to
/// case (the lists were written on Windows); "" when there is none. The
/// folder is listed rather than a path built, so a name can never reach
/// outside it.
QString fileInFolder(const QString &folder, const QString &name);

} // namespace sys
