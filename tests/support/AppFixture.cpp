#include "support/AppFixture.h"

#include "platform/sys/Settings.h"
#include "startup/modStart.h"
#include "startup/modStartMain.h"
#include "startup/modStartReports.h"

#include "platform/ui/DialogScript.h"

namespace testsupport {

namespace {

void resetProgramGlobals()
{
    modStart::resetStartupForTests();
    modStart::resetGlobalsForTests();
    modStart::resetReportGlobalsForTests();
}

} // namespace

void routeScriptFailuresToGTest()
{
    ui::DialogScript::setFailureHandler([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
}

AppTest::AppTest(StandInDatabase::Options options)
    : db(options)
{
    sys::useSettingsFileForTests(dir.filePath(QStringLiteral("settings.ini")));
    resetProgramGlobals();
}

AppTest::~AppTest()
{
    resetProgramGlobals();
    sys::useSettingsFileForTests({});
}

} // namespace testsupport
