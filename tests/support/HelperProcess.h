#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QStringList>

#include <vector>

/// A second process that a test starts from its own test program (a copy of
/// the program holding the instance lock, a first start at the same moment
/// as others, a station saving beside others). A helper is no test: it is
/// not listed, so ctest never shows it as a skipped test; the test program
/// runs it instead of its tests when started with helperArguments().
///
///     STATION_TEST_HELPER(HoldsTheInstanceLock)
///     {
///         ...
///         return 0; // the process's exit code
///     }
///
///     child.start(QCoreApplication::applicationFilePath(),
///                 testsupport::helperArguments("HoldsTheInstanceLock"));
namespace testsupport {

using HelperBody = int (*)();

/// Registers a helper under `name`; used by STATION_TEST_HELPER.
bool registerHelper(const char *name, HelperBody body);

/// The arguments that start a test program as the helper `name`.
QStringList helperArguments(const char *name);

/// When the arguments name a helper, runs it and answers true with its exit
/// code in `exitCode`; otherwise answers false. Called by the test main.
bool runRequestedHelper(int argc, char **argv, int &exitCode);

/// What a helper started by runTogether() says and waits for, so that all
/// of them begin their work at the same moment.
void helperReadyAndWaitForStart(const QString &startFile);

/// Starts `count` copies of the helper `name` with `environment`, waits
/// until each has said it is ready (helperReadyAndWaitForStart), creates
/// `startFile` so that all begin at once, and waits for them to end.
/// Answers each one's exit code and output; a helper that never got ready
/// or never ended fails the calling test.
struct HelperRun
{
    int exitCode = -1;
    QByteArray output;
};
std::vector<HelperRun> runTogether(const char *name, int count, const QProcessEnvironment &environment,
                                   const QString &startFile, int timeoutMs = 180000);

} // namespace testsupport

#define STATION_TEST_HELPER(name)                                                                        \
    static int stationTestHelper_##name();                                                               \
    [[maybe_unused]] static const bool stationTestHelperRegistered_##name =                              \
        testsupport::registerHelper(#name, &stationTestHelper_##name);                                   \
    static int stationTestHelper_##name()
