// The database layer reads from the bottom up: each unit (a header and its
// source) includes only units of its own layer or below, and no includes
// close a circle, so a maintainer can read any unit knowing only what lies
// under it. From the ground up:
//
//   0 values     what every unit speaks: errors, statements and their
//                values, rows, settings, the small interfaces declared for
//                the layers above (hook, session, save watcher), the
//                stand-in's files, the computer's clocks
//   1 T-SQL      reading the program's SQL and the stand-in's answers to it
//                (tokens, types, translation, the engine's functions, the
//                server's forms of values)
//   2 policy     how long a call waits and what follows a fault (CallClock,
//                the log-on's one clock, CallPolicy): pure rules the engines
//                consult and never the other way round
//   3 engines    the driver's thread, the statement cache, the save stack,
//                each engine's backend, the stand-in's procedures
//   4 connection what the program holds: the connection and its reopening,
//                batches, saves, background work and its thread, the log
//                rows' queue, the demo database
//
// A unit of platform/db also includes nothing else of the program's own
// folders: the windows, the forms' areas and the interface sit above it.

#include "BuildInfo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <functional>

namespace {

const QString kFolder = QStringLiteral(STATION_SOURCE_DIR "/src/platform/db");

const QMap<QString, int> kLayer{
    // 0 values
    {QStringLiteral("DbError"), 0},
    {QStringLiteral("Sql"), 0},
    {QStringLiteral("SqlRequest"), 0},
    {QStringLiteral("Recordset"), 0},
    {QStringLiteral("AsRead"), 0},
    {QStringLiteral("Relied"), 0},
    {QStringLiteral("ConnectionSettings"), 0},
    {QStringLiteral("OdbcConnectionString"), 0},
    {QStringLiteral("LikeText"), 0},
    {QStringLiteral("StatementHook"), 0},
    {QStringLiteral("StandInSession"), 0},
    {QStringLiteral("SaveWatcher"), 0},
    {QStringLiteral("StandInFiles"), 0},
    {QStringLiteral("CallCounters"), 0},
    {QStringLiteral("Clock"), 0},
    // 1 T-SQL
    {QStringLiteral("SqlTokenizer"), 1},
    {QStringLiteral("SchemaTypes"), 1},
    {QStringLiteral("SqlTranslator"), 1},
    {QStringLiteral("StandInSqlFunctions"), 1},
    {QStringLiteral("SqliteFunctions"), 1},
    {QStringLiteral("SqliteDeclarations"), 1},
    {QStringLiteral("ServerValues"), 1},
    // 2 policy
    {QStringLiteral("CallClock"), 2},
    {QStringLiteral("LogOn"), 2},
    {QStringLiteral("CallPolicy"), 2},
    // 3 engines
    {QStringLiteral("DriverThread"), 3},
    {QStringLiteral("StatementCache"), 3},
    {QStringLiteral("SaveStack"), 3},
    {QStringLiteral("Backend"), 3},
    {QStringLiteral("SqliteBackend"), 3},
    {QStringLiteral("SqlServerBackend"), 3},
    {QStringLiteral("StandIn"), 3},
    // 4 connection
    {QStringLiteral("Reopening"), 4},
    {QStringLiteral("Connection"), 4},
    {QStringLiteral("Batch"), 4},
    {QStringLiteral("SaveRun"), 4},
    {QStringLiteral("SavingProcedure"), 4},
    {QStringLiteral("BackgroundWork"), 4},
    {QStringLiteral("BackgroundThread"), 4},
    {QStringLiteral("LogRowQueue"), 4},
    {QStringLiteral("InList"), 4},
    {QStringLiteral("StandInDatabase"), 4},
};

/// Each unit of the folder with the units it includes, and the program's
/// other folders it includes ("platform/ui/X.h").
struct Includes
{
    QMap<QString, QSet<QString>> units;
    QStringList outside;
};

Includes readIncludes()
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s+"([^"]+)")re"),
                                            QRegularExpression::MultilineOption);
    Includes found;
    const QDir folder(kFolder);
    for (const QString &name : folder.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files)) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString unit = QFileInfo(name).completeBaseName();
        found.units[unit];
        const QString text = QString::fromUtf8(file.readAll());
        for (auto match = include.globalMatch(text); match.hasNext();) {
            const QString target = match.next().captured(1);
            if (target.startsWith(QLatin1String("platform/db/"))) {
                const QString other = QFileInfo(target).completeBaseName();
                if (other != unit)
                    found.units[unit].insert(other);
            } else if (target.contains(u'/')) {
                found.outside << QStringLiteral("%1 includes %2").arg(name, target);
            }
        }
    }
    return found;
}

} // namespace

TEST(DbLayers, EveryUnitHasItsLayerAndIncludesNothingAbove)
{
    const Includes includes = readIncludes();
    ASSERT_TRUE(includes.units.contains(QStringLiteral("Connection"))) << kFolder.toStdString();
    QStringList wrong = includes.outside;
    for (auto it = includes.units.cbegin(); it != includes.units.cend(); ++it) {
        if (!kLayer.contains(it.key())) {
            wrong << QStringLiteral("%1 has no layer: give it one above").arg(it.key());
            continue;
        }
        for (const QString &target : it.value()) {
            if (kLayer.value(target, 99) > kLayer.value(it.key()))
                wrong << QStringLiteral("%1 (layer %2) includes %3 (layer %4)")
                             .arg(it.key())
                             .arg(kLayer.value(it.key()))
                             .arg(target)
                             .arg(kLayer.value(target, 99));
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(DbLayers, NoIncludesCloseACircle)
{
    const QMap<QString, QSet<QString>> units = readIncludes().units;
    // Depth-first: a unit met again while its own includes are walked closes
    // a circle, named from where it starts.
    QStringList circles;
    QMap<QString, int> state; // 1 being walked, 2 done
    QStringList path;
    std::function<void(const QString &)> walk = [&](const QString &unit) {
        state[unit] = 1;
        path << unit;
        for (const QString &next : units.value(unit)) {
            if (state.value(next) == 1)
                circles << (path.mid(path.indexOf(next)) << next).join(QStringLiteral(" -> "));
            else if (state.value(next) == 0)
                walk(next);
        }
        path.removeLast();
        state[unit] = 2;
    };
    for (auto it = units.cbegin(); it != units.cend(); ++it)
        if (state.value(it.key()) == 0)
            walk(it.key());
    EXPECT_TRUE(circles.isEmpty()) << circles.join(u'\n').toStdString();
}
