/*
 * Picks the nursing station for this run and acts on the pick. DecideStation weighs the computer's
 * default station, the nurse's own station and her rights, using the two checks above it, and
 * hands back a StationDecision without side effects. ChooseStation needs CurrentUser filled by the
 * login first; it copies the decision into the station globals and opens a window or shows the
 * refusal. A read that raises does so before those globals are touched.
 */
#include "startup/modStation.h"

#include "components/clscurrentuser.h"
#include "startup/StationWindows.h"
#include "platform/db/Connection.h"
#include "platform/ui/Forms.h"
#include "platform/sys/Settings.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmNurseMenu.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

namespace modStart {

// The two reads of the computer's station rule raise every failure: a rule
// nobody answered would pass as "no rule" and open the nurse's own station
// on a computer set up for another ward, or the station menu to a nurse
// whose rights were never read. The start-up tells it and opens nothing.
bool IsStationActive(const QString &stationId)
{
    const db::Recordset rs = db::shared().query(
        QStringLiteral("SELECT TOP 1 1 FROM BUILD_FILE..TBCOSTATION WHERE STATIONID = ? AND STATUS = 'A'"), {stationId});
    return rs.recordCount() > 0;
}

bool HasMultiStationAccess(const QString &employeeId)
{
    // Tested first, so the rights procedure is not called while the setting is off.
    if (!Parameters().EnableNewMultiStationAccess())
        return false;
    const db::Recordset rs =
        db::shared().callProcedure(QStringLiteral("Station..Nurse_StationRights"), {employeeId.trimmed()});
    return rs.recordCount() > 1;
}

StationDecision DecideStation(const QString &employeeCode, const QString &ownStation)
{
    const QString defaultId = sys::GetSetting(QStringLiteral("DefaultStationID"), QString());
    // An inactive default counts as none. With default "12" inactive and own station "7", the
    // nurse gets 7 instead of a refusal; an empty default costs no query.
    const bool defaultValid = !defaultId.isEmpty() && IsStationActive(defaultId);
    const bool multiStation = HasMultiStationAccess(employeeCode);

    StationDecision decision;
    // Either condition lets the nurse work on the default station, whatever her own is. This
    // branch returns before the own-station lookup, so "ALL" needs no row in the code table.
    if (ownStation == QLatin1String("ALL") || multiStation) {
        if (defaultValid) {
            decision.outcome = StationOutcome::PatientList;
            decision.stationId = defaultId.trimmed();
            decision.stationName = sys::GetSetting(QStringLiteral("DefaultStation"), QString());
        } else {
            decision.outcome = StationOutcome::StationMenu;
        }
        return decision;
    }

    const db::Recordset own = db::shared().query(
        QStringLiteral("Select Station, StationID from BUILD_FILE..tbcoStation where StationID = ?"), {ownStation.trimmed()});
    // Comes before the comparison with the default: a nurse whose own station has no row is told
    // that, even on another ward's computer.
    if (own.eof()) {
        decision.outcome = StationOutcome::NoStationAssigned;
        decision.message = QStringLiteral("Sorry, no nurse station is assigned to your account yet. "
                                          "Please contact the system administrator.");
        return decision;
    }
    // A computer set up for another ward is not this nurse's to use.
    if (defaultValid && defaultId.trimmed().toUpper() != ownStation.trimmed().toUpper()) {
        decision.outcome = StationOutcome::NoStationAccess;
        decision.message = QStringLiteral("Sorry, you don't have access to station ") + defaultId + QStringLiteral(".");
        return decision;
    }
    decision.outcome = StationOutcome::PatientList;
    decision.stationId = own.text(QStringLiteral("StationID")).trimmed();
    decision.stationName = own.text(QStringLiteral("Station"));
    return decision;
}

StationOutcome ChooseStation()
{
    const StationDecision decision = DecideStation(CurrentUser->EmployeeCode(), CurrentUser->Station());
    switch (decision.outcome) {
    case StationOutcome::PatientList:
        // The globals are set before the callback, so whatever it runs already sees the new
        // station. With no callback set, the station still counts as chosen.
        StationSelected = true;
        StationID = decision.stationId;
        StationName = decision.stationName;
        if (stationWindows().ShowPatientList)
            stationWindows().ShowPatientList();
        break;
    case StationOutcome::StationMenu: {
        StationSelected = false;
        ui::form<frmNurseMenu>().show();
        break;
    }
    // Neither refusal touches the station globals.
    case StationOutcome::NoStationAssigned:
    case StationOutcome::NoStationAccess:
        ui::MsgBox(decision.message, ui::vbInformation, QStringLiteral("Notification"));
        break;
    }
    return decision.outcome;
}

} // namespace modStart
