#include "support/AppFixture.h"

#include "components/clscurrentuser.h"
#include "platform/sys/Log.h"
#include "platform/sys/Settings.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberKind.h"
#include "platform/ui/ErrorBoundary.h"
#include "startup/modStart.h"
#include "startup/modStartMain.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"
#include "lookups/modStartSearch.h"
#include "patient_list/StationWindowsWiring.h"
#include "startup/modAutoLock.h"

#include <QFile>

namespace testsupport {

namespace {

void resetProgramGlobals()
{
    modStart::resetStartupForTests();
    modStart::resetGlobalsForTests();
    modStart::resetReportGlobalsForTests();
    modStart::resetSearchGlobalsForTests();
    modStart::resetAutoLockForTests();
    ui::setErrorReporter(nullptr);
    ui::setHospitalLimits({});
}

} // namespace

namespace {
/// How deep the tests' own undo transactions go.
int g_undoDepth = 0;
} // namespace

void routeScriptFailuresToGTest()
{
    ui::DialogScript::setFailureHandler([](const QString &message) { ADD_FAILURE() << message.toStdString(); });
    // A box shown inside a save's transaction holds the server's locks for
    // the nurse's click: every test that reaches one fails.
    ui::setDialogInTransactionHandler([](const QString &shown) {
        if (db::hasShared() && db::shared().transactionDepth() <= g_undoDepth)
            return;
        ADD_FAILURE() << shown.toStdString();
    });
}

UndoTransaction::UndoTransaction(db::Connection &connection) : m_transaction(connection)
{
    ++g_undoDepth;
}

UndoTransaction::~UndoTransaction()
{
    --g_undoDepth;
}

AppTest::AppTest(StandInDatabase::Options options)
    : db(options)
{
    sys::useSettingsFileForTests(dir.filePath(QStringLiteral("settings.ini")));
    sys::startLog(logFile());
    resetProgramGlobals();
    wireStationWindows();
}

AppTest::~AppTest()
{
    resetProgramGlobals();
    sys::stopLog();
    sys::useSettingsFileForTests({});
}

bool AppTest::logIn(const QString &employeeCode, const QString &accessCode)
{
    auto user = std::make_unique<clscurrentuser>();
    user->adoptConnection(db.connection());
    user->PasswordDeptCode = QStringLiteral("16");
    if (!user->login(employeeCode, accessCode))
        return false;
    modStart::SetCurrentUser(std::move(user));
    return true;
}

QString AppTest::logFile() const
{
    return dir.filePath(QStringLiteral("station.log"));
}

QString AppTest::programLog() const
{
    QFile log(logFile());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

} // namespace testsupport
