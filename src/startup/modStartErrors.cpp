#include "startup/modStartErrors.h"

#include "components/clscurrentuser.h"
#include "platform/db/CallClock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/LogRowQueue.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/InBackground.h"
#include "platform/ui/FaultTold.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/KeptSave.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/modStartMain.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QThread>

namespace modStart {

namespace {
Q_LOGGING_CATEGORY(lcLogs, "station.log")
} // namespace

namespace {

/// The error log's row of a message the nurse was shown. After the database
/// did not answer (busy, gone, too slow) the row waits in a queue until it
/// answers again: tried now, it would hold her window once more behind the
/// lock she was just told of, and be lost. Any other row is written at once
/// (off her thread while the background thread runs), and queued only when
/// the database does not answer it.
void logShownError(const QString &description, const QString &source, const QString &userId, bool databaseFault)
{
    if (!Parameters().SaveErrLog())
        return;
    QString user = userId;
    if (user.trimmed().isEmpty() && CurrentUser)
        user = CurrentUser->EmployeeCode();
    const QString what = QStringLiteral("The error log's row");
    const auto write = [user, description, source] { InsertErrorLog(QStringLiteral("Corvella"), user, description, source); };
    try {
        db::writeWhenDatabaseAnswers(what, write,
                                     QStringLiteral("user %1, source %2, message: %3").arg(user, source, description),
                                     databaseFault);
    } catch (const std::exception &error) {
        // The nurse has already been told; a row the database refuses must
        // not raise a second error over it.
        qCWarning(lcLogs).noquote() << "Error log row not written:" << QString::fromUtf8(error.what());
    }
}

void showAndLog(const QString &description, const QString &source, const QString &userId, bool databaseFault,
                bool callIT = true)
{
    // Words that already send her to IT (a full disk, a database that
    // cannot be reached) say it once.
    static const QRegularExpression callsIT(QStringLiteral("\\bcall IT\\b"));
    const bool addIT = callIT && !callsIT.match(description).hasMatch();
    ui::MsgBox(addIT ? description + QStringLiteral("\r\n\r\nPlease notify your IT department.") : description,
               ui::vbInformation, QStringLiteral("Notification"));
    logShownError(description, source, userId, databaseFault);
}

} // namespace

void ShowError(const QString &description, const QString &source, const QString &userId)
{
    showAndLog(description, source, userId, false);
}

void ShowError(const std::exception &error, const QString &source, const QString &userId)
{
    // A poll or a refresh timer that the database did not answer says
    // nothing: the nurse did not ask for it, and it tries again itself.
    if (ui::quietInBackground(error, source.isEmpty() ? QStringLiteral("A background check") : source))
        return;
    // A form whose Load told this is not loaded whole (ui::Form::loadedWhole).
    ui::noteFaultTold();
    // A call that gave up, or whose wait she stopped, ends every read of the
    // rest of her click the same way: she hears of it once (the list read
    // again after a Print All stopped at its first read had told it five
    // times).
    const auto *dbError = dynamic_cast<const db::DbError *>(&error);
    if (dbError && !db::CallClock::firstTellOfItsTurn(*dbError))
        return;
    // After the click kept a save, the fault is a read that followed it.
    if (ui::tellKeptSaveFault(source, error))
        return;
    const QString description = ErrorDescription(error);
    const bool databaseFault = ui::isDatabaseFault(error);
    // Her own Stop is no fault for IT to hear of.
    const bool herStop = dbError && dbError->fault() == db::DbError::Fault::Stopped;
    // A read of the background thread that reports what it caught: the
    // message is the window's, shown on its thread.
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app,
            [description, source, userId, databaseFault, herStop] {
                showAndLog(description, source, userId, databaseFault, !herStop);
            },
            Qt::QueuedConnection);
        return;
    }
    showAndLog(description, source, userId, databaseFault, !herStop);
}

QString ErrorDescription(const std::exception &error)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&error))
        return dbError->description();
    return QString::fromUtf8(error.what());
}

void InstallErrorReporter()
{
    ui::setErrorReporter([](const QString &where, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const ProgramEnd &) {
            // A component that cannot be created ends the program at once;
            // the nurse has been told why.
            QCoreApplication::exit(1);
        } catch (const std::exception &escaped) {
            // The boundary itself: shown and logged under the handler's name.
            ShowError(escaped, where);
        } catch (...) {
            // Something other than an error object: shown in general words.
            ShowError(QStringLiteral("An unexpected error occurred."), where);
        }
    });
}

void InsertErrorLog(const QString &moduleName, const QString &userId, const QString &message, const QString &source)
{
    db::shared().execute(
        QStringLiteral("Insert Into STATION..tbNurseErrLog(ModuleName,HostName,UserID,ErrMessage,Transdate,ErrSource) "
                       "Values(?,Host_Name(),?,?,getdate(),?)"),
        {moduleName, userId, message, source});
}

void WriteStationLogWithSave(const QString &idNum, const QString &remarks, const QString &userId,
                             const QString &stationId)
{
    db::shared().execute(StationLogRow(idNum, remarks, userId, stationId));
}

db::Sql StationLogRow(const QString &idNum, const QString &remarks, const QString &userId, const QString &stationId)
{
    return db::Sql(QStringLiteral("Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) "
                                  "Values(?,GetDate(),?,?,Host_Name(),?)"),
                   {idNum, remarks, userId, stationId});
}

void WriteStationLog(const QString &idNum, const QString &remarks, const QString &userId, const QString &stationId)
{
    try {
        WriteStationLogWithSave(idNum, remarks, userId, stationId);
    } catch (const std::exception &error) {
        // The action stands without its log row.
        qCWarning(lcLogs).noquote() << "Station log row not written:" << QString::fromUtf8(error.what());
    }
}

} // namespace modStart
