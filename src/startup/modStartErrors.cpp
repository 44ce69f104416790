#include "startup/modStartErrors.h"

#include "components/clscurrentuser.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/InBackground.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/KeptSave.h"
#include "startup/modStartMain.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QRegularExpression>

namespace modStart {

namespace {
Q_LOGGING_CATEGORY(lcLogs, "station.log")
} // namespace

void ShowError(const QString &description, const QString &source, const QString &userId)
{
    // Words that already send her to IT (a full disk, a database that
    // cannot be reached) say it once.
    static const QRegularExpression callsIT(QStringLiteral("\\bcall IT\\b"));
    const QString told = callsIT.match(description).hasMatch() ? description
                                                                : description + QStringLiteral("\r\n\r\nPlease notify your IT department.");
    ui::MsgBox(told, ui::vbInformation, QStringLiteral("Notification"));

    if (!Parameters().SaveErrLog())
        return;
    QString user = userId;
    if (user.trimmed().isEmpty() && CurrentUser)
        user = CurrentUser->EmployeeCode();
    try {
        // The nurse has her message already: the row never holds her window
        // behind the lock or the lost connection that she was just told of.
        ui::inBackground(QStringLiteral("The error log's row"),
                         [&] { InsertErrorLog(QStringLiteral("Corvella"), user, description, source); });
    } catch (const std::exception &error) {
        // The nurse has already been told; a lost log row (often the very
        // connection that failed) must not raise a second error over it.
        qCWarning(lcLogs).noquote() << "Error log row not written:" << QString::fromUtf8(error.what());
    }
}

void ShowError(const std::exception &error, const QString &source, const QString &userId)
{
    // A poll or a refresh timer that the database did not answer says
    // nothing: the nurse did not ask for it, and it tries again itself.
    if (ui::quietInBackground(error, source.isEmpty() ? QStringLiteral("A background check") : source))
        return;
    // After the click kept a save, the fault is a read that followed it.
    if (ui::tellKeptSaveFault(source, error))
        return;
    ShowError(ErrorDescription(error), source, userId);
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
    db::shared().execute(QStringLiteral("Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) "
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
