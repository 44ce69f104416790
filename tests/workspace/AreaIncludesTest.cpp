// The folders of src/ include one another in one direction only, as
// docs/architecture.md draws them: a lower folder never includes a higher
// one, two forms' areas never include each other, only the workspace and the
// patient list above it know the workspace's form, and the admission number
// is read from the header box nowhere but in the workspace that fills it;
// inside the form kit, too, lower files never include higher ones.

#include "BuildInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <functional>

namespace {

const QString kSource = QStringLiteral(STATION_SOURCE_DIR "/src");

/// The layers from the ground up; the forms' areas share one.
const QMap<QString, int> kLayer{
    {QStringLiteral("platform"), 0},  {QStringLiteral("components"), 1}, {QStringLiteral("startup"), 2},
    {QStringLiteral("lookups"), 3},   {QStringLiteral("station"), 4},    {QStringLiteral("records"), 4},
    {QStringLiteral("requests"), 4},  {QStringLiteral("results"), 4},    {QStringLiteral("charges"), 4},
    {QStringLiteral("pharmacy"), 4},  {QStringLiteral("returns"), 4},    {QStringLiteral("discharge"), 4},
    {QStringLiteral("workspace"), 5}, {QStringLiteral("patient_list"), 6},
};

struct SourceFile
{
    QString folder; // the top folder under src/
    QString path;   // relative to src/
    QString text;
};

QList<SourceFile> sources()
{
    QList<SourceFile> files;
    QDirIterator it(kSource, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        const QString path = QDir(kSource).relativeFilePath(full);
        if (!path.contains(u'/'))
            continue; // main.cpp sits on top of everything
        QFile file(full);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        files.append({path.section(u'/', 0, 0), path, QString::fromUtf8(file.readAll())});
    }
    return files;
}

/// "a -> b (file)" for each include of folder b by a file of folder a.
QMap<QPair<QString, QString>, QString> folderIncludes(const QList<SourceFile> &files)
{
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s+"([a-z_]+)/)"),
                                            QRegularExpression::MultilineOption);
    QMap<QPair<QString, QString>, QString> edges;
    for (const SourceFile &file : files) {
        for (auto match = include.globalMatch(file.text); match.hasNext();) {
            const QString target = match.next().captured(1);
            if (target != file.folder && kLayer.contains(target))
                edges.insert({file.folder, target}, file.path);
        }
    }
    return edges;
}

} // namespace

TEST(AreaIncludes, RunInOneDirection)
{
    const QList<SourceFile> files = sources();
    ASSERT_FALSE(files.isEmpty()) << kSource.toStdString();
    const auto edges = folderIncludes(files);
    QStringList wrong;
    for (auto it = edges.cbegin(); it != edges.cend(); ++it) {
        const auto &[from, to] = it.key();
        if (!kLayer.contains(from)) {
            wrong << QStringLiteral("%1 is a folder the layers do not name").arg(from);
            continue;
        }
        if (kLayer.value(to) > kLayer.value(from))
            wrong << QStringLiteral("%1 includes the higher %2 (%3)").arg(from, to, it.value());
        if (edges.contains({to, from}) && from < to)
            wrong << QStringLiteral("%1 and %2 include each other (%3, %4)").arg(from, to, it.value(),
                                                                               edges.value({to, from}));
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(AreaIncludes, OnlyTheShellAndTheListKnowTheWorkspaceForm)
{
    QStringList wrong;
    for (const SourceFile &file : sources()) {
        const bool shellOrList = file.folder == QLatin1String("workspace") || file.folder == QLatin1String("patient_list");
        if (!shellOrList && file.text.contains(QLatin1String("#include \"workspace/frmFinal.h\"")))
            wrong << file.path + QStringLiteral(" includes the workspace form");
        // The forms take the admission from the patient value they are given.
        if (file.folder != QLatin1String("workspace") && file.text.contains(QLatin1String("txtId->text()")))
            wrong << file.path + QStringLiteral(" reads the admission number back from a header box");
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(AreaIncludes, TheFormKitRunsInOneDirection)
{
    // A file of the kit and its header are one unit; an include of another
    // unit of the kit is an edge. Lower units never include higher ones, so
    // the edges never close a circle.
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s+"platform/ui/([A-Za-z]+)\.h")"),
                                            QRegularExpression::MultilineOption);
    QMap<QString, QSet<QString>> includes;
    for (const SourceFile &file : sources()) {
        if (!file.path.startsWith(QLatin1String("platform/ui/")))
            continue;
        const QString unit = QFileInfo(file.path).completeBaseName();
        includes[unit];
        for (auto match = include.globalMatch(file.text); match.hasNext();) {
            const QString target = match.next().captured(1);
            if (target != unit)
                includes[unit].insert(target);
        }
    }
    ASSERT_TRUE(includes.contains(QStringLiteral("Forms")));

    // Depth-first: a unit met again while its own includes are walked closes
    // a circle, named from where it starts.
    QStringList circles;
    QMap<QString, int> state; // 1 being walked, 2 done
    QStringList path;
    std::function<void(const QString &)> walk = [&](const QString &unit) {
        state[unit] = 1;
        path << unit;
        for (const QString &next : includes.value(unit)) {
            if (state.value(next) == 1)
                circles << (path.mid(path.indexOf(next)) << next).join(QStringLiteral(" -> "));
            else if (state.value(next) == 0)
                walk(next);
        }
        path.removeLast();
        state[unit] = 2;
    };
    for (auto it = includes.cbegin(); it != includes.cend(); ++it)
        if (state.value(it.key()) == 0)
            walk(it.key());
    EXPECT_TRUE(circles.isEmpty()) << circles.join(u'\n').toStdString();
}
