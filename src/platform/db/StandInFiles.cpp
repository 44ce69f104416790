#include "platform/db/StandInFiles.h"

#include "platform/db/DbError.h"

#include "BuildInfo.h"

#include <QFile>
#include <QFileInfo>

namespace db {

QString standInSource()
{
    return QStringLiteral("stand-in");
}

QString standInRoot()
{
    // Worked out once per process, so a STATION_SOURCE_DIR set after the first call has no effect.
    static const QString root = [] {
        if (QFileInfo(QStringLiteral(":/db/standin")).isDir())
            return QStringLiteral(":/db/standin");
        QString source = qEnvironmentVariable("STATION_SOURCE_DIR");
        if (source.isEmpty())
            source = QStringLiteral(STATION_SOURCE_DIR);
        return source + QStringLiteral("/db/standin");
    }();
    return root;
}

QString readStandInFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()), standInSource());
    return QString::fromUtf8(file.readAll());
}

} // namespace db
