#include "platform/db/BackgroundThread.h"
#include "platform/db/DriverThread.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/SaveOutcome.h"
#include "support/AppFixture.h"
#include "support/ComparedValues.h"
#include "support/HelperProcess.h"

#include <gtest/gtest.h>

// Every test executable runs real widgets headless (QT_QPA_PLATFORM=offscreen),
// under the program's own application object and so its error boundary.
// A message box or modal form that a test's script did not expect fails that
// test with the box's text instead of stopping the whole run.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ui::Application app(argc, argv);
    // Started by a test as one of its helper processes: run that, no tests.
    if (int exitCode = 0; testsupport::runRequestedHelper(argc, argv, exitCode))
        return exitCode;
    testsupport::routeScriptFailuresToGTest();
    testsupport::failWritesOutsideASave();
    // What the server's driver would bind as a long type is never compared.
    testsupport::failValuesComparedOtherThanStored();
    // As the program does: a save after one in doubt asks first.
    ui::askBeforeSavingAgainAfterDoubt();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // A test that ran the background thread leaves none running past main.
    db::BackgroundThread::stop();
    // A log-on a test gave up on still runs on its driver thread until its
    // own timeout: it ends before the application and the driver go.
    if (!db::DriverThread::waitForLeftThreads(30000))
        return 1; // it would run on in freed memory: a failed run, not a crash
    return result;
}
