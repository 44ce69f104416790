// Bounds on habits that crept up in the forms' code before: each is held by
// one shared mechanism, and a new copy of the habit shows here first.
//
// - A handler that answers its own errors lets a database that did not
//   answer through to the error boundary by ui::exceptDatabaseFaults, and a
//   printout after a kept save tells that fault by ui::printAfterSave, never
//   by a try and catch of its own with the same lines in it.
// - A list lays out its columns' captions and widths from a table
//   (FlexGrid::setColumns), not cell by cell of its header row.

#include "BuildInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStringList>

namespace source_guards {

const QString kSource = QStringLiteral(STATION_SOURCE_DIR "/src");

/// "file:line" of every line of the files under src/ (ending as named, in
/// none of the folders left out) that holds `text`.
QStringList linesHolding(const QString &text, const QStringList &endings, const QStringList &leftOut)
{
    QStringList found;
    QDirIterator it(kSource, endings, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        const QString path = QDir(kSource).relativeFilePath(full);
        if (leftOut.contains(path.section(u'/', 0, 0)))
            continue;
        QFile file(full);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            if (lines[i].contains(text))
                found << QStringLiteral("%1:%2").arg(path).arg(i + 1);
        }
    }
    return found;
}

TEST(SourceGuards, TheFormsCodeStaysWithinItsBounds)
{
    const struct
    {
        const char *what;
        QString text;
        QStringList endings;
        QStringList leftOut;
        int bound;
    } guards[] = {
        {"handlers of their own (catch) outside the platform", QStringLiteral("catch ("),
         {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, {QStringLiteral("platform")}, 245},
        {"grid cells read or written by row and column in the areas", QStringLiteral("TextMatrix("),
         {QStringLiteral("*.cpp")}, {QStringLiteral("platform"), QStringLiteral("components")}, 560},
    };
    for (const auto &guard : guards) {
        SCOPED_TRACE(guard.what);
        const QStringList found = linesHolding(guard.text, guard.endings, guard.leftOut);
        ASSERT_FALSE(found.isEmpty()) << kSource.toStdString();
        EXPECT_LE(found.size(), guard.bound)
            << guard.what << ": " << found.size() << " lines; share the mechanism that holds them instead of "
            << "writing another copy";
    }
}

// A save's doubt is kept by the save watcher for the window the save belongs
// to (ui::declareSavePath): no window marks or forgets it by hand.
TEST(SourceGuards, NoWindowNotesOrClearsASavesDoubtByHand)
{
    // A window declares its save path; the kit asks after a doubt and reads
    // its list again after a kept save.
    for (const QString &text : {QStringLiteral("noteSaveFailure("), QStringLiteral("clearSaveDoubt("),
                                QStringLiteral("confirmSaveAfterDoubt("), QStringLiteral("refreshAfterSave(")}) {
        SCOPED_TRACE(text.toStdString());
        const QStringList found =
            linesHolding(text, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, {QStringLiteral("platform")});
        EXPECT_EQ(found, QStringList{}) << found.join(u' ').toStdString();
    }
}

// "Saved, not printed" is said one way: a printout after a kept save runs in
// ui::printAfterSave, and a printout's own catch hands its fault to
// ui::tellPrintFailure; no window words it or asks whether a slip prints.
TEST(SourceGuards, NoWindowSaysSavedNotPrintedItself)
{
    for (const QString &text : {QStringLiteral("savedButNotPrintedText("), QStringLiteral("PrintingAfterSave")}) {
        SCOPED_TRACE(text.toStdString());
        const QStringList found =
            linesHolding(text, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, {QStringLiteral("platform")});
        EXPECT_EQ(found, QStringList{}) << found.join(u' ').toStdString();
    }
}

} // namespace source_guards
