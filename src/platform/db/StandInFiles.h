#pragma once

#include <QString>

namespace db {

/// Where the stand-in's files are read from: the resources the program
/// carries (":/db/standin"), or the source tree's db/standin when it was
/// built without them (STATION_SOURCE_DIR in the environment overrides).
QString standInRoot();
/// The text of one of the stand-in's files (UTF-8); raises DbError when
/// it cannot be read.
QString readStandInFile(const QString &path);
/// What the stand-in's own errors name as their source.
QString standInSource();

} // namespace db
