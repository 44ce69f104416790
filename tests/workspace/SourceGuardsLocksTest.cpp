// No window writes the lock of the rows its save holds, nor ends its save's
// transaction itself: a save declares what it writes back over (db::HeldRows,
// ui::WindowWork::holdAsRead/holdRow) and what it relies on
// (ui::WindowWork::relyOn), and the kit writes the question, its lock, the
// check inside the transaction and the refusal. A lock hint typed by hand is
// a question held in a read of its own, and a `rollback()` in a window's body
// is a refusal told in a shape of its own, inside the transaction.
//
// The files that still hold them are listed with what is left; the list
// only shrinks.

#include "BuildInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStringList>


namespace source_guards_locks {

const QString kSource = QStringLiteral(STATION_SOURCE_DIR "/src");

/// What a window may not write: the kit writes it.
const QStringList kKitsOwn{QStringLiteral("UPDLOCK"), QStringLiteral("HOLDLOCK"), QStringLiteral("rollback()")};

/// The files of the area folders that still write them, each with what
/// is left to move to the kit's declared conditions.
const QMap<QString, const char *> kBeingConverted{
    // Whether a result still awaits, or a patient is still new, is the
    // answer of the hospital's own procedure (the station's list), not rows
    // of a table the kit could read under a lock: it is asked inside the
    // save's transaction, and an answer that no longer lists it ends the
    // save with nothing written.
    {QStringLiteral("results/LabResultList.cpp"), "the acknowledgement's refusal of a result taken meanwhile"},
    {QStringLiteral("station/frmNewPatients.cpp"), "the acknowledgement's refusal of a patient taken meanwhile"},
};

/// "path:line: text" of every line of the area folders' sources that writes
/// what the kit writes, by file (relative to src/).
QMap<QString, QStringList> kitsOwnWrittenByHand()
{
    QMap<QString, QStringList> found;
    QDirIterator it(kSource, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        const QString path = QDir(kSource).relativeFilePath(full);
        if (path.startsWith(QLatin1String("platform/")))
            continue;
        QFile file(full);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            for (const QString &text : kKitsOwn) {
                if (lines.at(i).contains(text)) {
                    found[path] << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines.at(i).trimmed());
                    break;
                }
            }
        }
    }
    return found;
}

TEST(SourceGuards, NoWindowWritesALockHintOrEndsItsSavesTransactionItself)
{
    const QMap<QString, QStringList> found = kitsOwnWrittenByHand();
    for (auto at = found.cbegin(); at != found.cend(); ++at) {
        EXPECT_TRUE(kBeingConverted.contains(at.key()))
            << at.value().join(u'\n').toStdString()
            << "\n: declare the rows the save holds (db::HeldRows with holdAsRead or holdRow) and what it relies on "
               "(WindowWork::relyOn); the kit writes the question, its lock and the refusal";
    }
    // The list only shrinks: a file converted leaves it.
    for (auto at = kBeingConverted.cbegin(); at != kBeingConverted.cend(); ++at)
        EXPECT_TRUE(found.contains(at.key())) << "converted, to leave the list: " << at.key().toStdString();
}

} // namespace source_guards_locks
