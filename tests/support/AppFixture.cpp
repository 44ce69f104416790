#include "support/AppFixture.h"

#include "components/clscurrentuser.h"
#include "platform/sys/Log.h"
#include "platform/sys/Settings.h"
#include "platform/ui/DialogScript.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/NumberKind.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/KeptSave.h"
#include "startup/modStart.h"
#include "startup/modStartMain.h"
#include "startup/modStartReports.h"
#include "startup/modStartUser.h"
#include "lookups/modStartSearch.h"
#include "patient_list/StationWindowsWiring.h"
#include "startup/modAutoLock.h"

#include <QFile>
#include <QSqlDriver>

#include <sqlite3.h>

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

const QStringList &loneLogTables()
{
    static const QStringList tables{
        QStringLiteral("STATION.tbNurseErrLog"),
        QStringLiteral("STATION.tbNursePrintLog"),
        QStringLiteral("STATION.tbStationLogs"),
        // The logs of results viewed and of the forms printed.
        QStringLiteral("STATION.TBVIEWRESULTHISTORY"),
        QStringLiteral("STATION.tb6thDayABPrintLog"),
    };
    return tables;
}

namespace {

sqlite3 *programHandle()
{
    if (!db::hasShared())
        return nullptr;
    const QVariant handle = db::shared().database().driver() ? db::shared().database().driver()->handle() : QVariant();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3 *const *>(handle.data());
    return nullptr;
}

void rowWritten(void *handle, int operation, const char *schema, const char *table, sqlite3_int64)
{
    if (qstrcmp(schema, "main") != 0 || StandInDatabase::writingTestsOwnRows())
        return;
    // The stand-in's own tables (its catalogue, its counters) have no
    // database in their names; the hospital's are "STATION.tbX".
    const QString name = QString::fromUtf8(table);
    if (!name.contains(u'.') || loneLogTables().contains(name, Qt::CaseInsensitive))
        return;
    // The program's connection on the writing thread: the nurse's, or the
    // background thread's own. A test's second connection (another
    // workstation, another program) is not the program's.
    if (!db::hasShared() || handle != programHandle() || db::shared().inTransaction())
        return;
    const QObject *const handler = ui::clickUnderWay() ? ui::ClickUnderWay::handler() : nullptr;
    const char *const verb = operation == SQLITE_INSERT ? "inserted into" : operation == SQLITE_UPDATE ? "updated in" : "deleted from";
    const QString where = !ui::clickUnderWay()               ? QStringLiteral("code the test called directly")
                          : !handler                          ? QStringLiteral("the click on an unnamed handler")
                          : handler->objectName().isEmpty()   ? QStringLiteral("the click on ") + QString::fromLatin1(handler->metaObject()->className())
                                                              : QStringLiteral("the click on ") + handler->objectName();
    ADD_FAILURE() << "A row was " << verb << " " << name.toStdString() << " outside a save (no transaction open), in "
                  << where.toStdString();
}

int watchRowsWritten(sqlite3 *handle, const char **, const sqlite3_api_routines *)
{
    sqlite3_update_hook(handle, rowWritten, handle);
    return SQLITE_OK;
}

} // namespace

void failWritesOutsideASave()
{
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&watchRowsWritten));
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
