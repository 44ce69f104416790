/*
 * Decides whether a discharge order may be opened for a patient and, if so, opens it.
 * SendDischargeOrder() is a chain of early returns, so a later check is not even asked once one
 * has refused; several are switched on or off by the hospital's settings. Past the checks it picks
 * one of two modal forms, hands it the patient and, after it closes, refreshes the shared
 * admission data.
 */
#include "discharge/DischargeOrderKey.h"

#include "discharge/frmHBPS.h"
#include "discharge/frmHBPSCaseRate.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "platform/ui/MsgBox.h"
#include "requests/ActivityTab.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"
#include "components/clsPatientSearch.h"
#include "platform/db/DbError.h"

#include <QLocale>

namespace {

using ui::tell;

QString twelveHourTime(const QDateTime &value)
{
    // Only the time of day is used, so the date stored with the value never shows: 17:00:00 reads
    // "05:00:00 PM".
    return QLocale::c().toString(value.time(), QStringLiteral("hh:mm:ss AP"));
}

} // namespace

namespace dischargeOrder {

bool SendDischargeOrder(const PatientInWork &patient)
{
    if (!modUserChecks::HasNurseRight(QStringLiteral("6"))) {
        tell(QStringLiteral("Sorry, you don't have access right to send Discharge Order."));
        return false;
    }
    if (!modStart::CheckTransactionPrerequisites(patient))
        return false;

    if (modStart::IsCutoffClearance) {
        // The workspace may have stood open for hours: the cut-off is
        // compared with the server's clock as it is now.
        modStart::GetServerDate();
        const QTime cutoffTime = modStart::CutoffClearanceTime.time();
        // Joins the cut-off's time of day to the server's current date, so the limit applies
        // afresh each day. With a cut-off of 17:00:00, an order at 16:59:59 passes and one at
        // exactly 17:00:00 is refused.
        const QDateTime cutoff(modStart::ServerDate.date(),
                               QTime(cutoffTime.hour(), cutoffTime.minute(), cutoffTime.second()));
        if (cutoff <= modStart::ServerDate) {
            tell(QStringLiteral("Sending of Discharge Order is up to ") + QLatin1Char(' ') +
                 twelveHourTime(modStart::CutoffClearanceTime) + QStringLiteral(" only.") +
                 QStringLiteral("\r\nPlease notify immediately the Billing staff  for further instructions."));
            return false;
        }
    }

    clsParameters &settings = modStart::Parameters();
    // When this switch is on, pending requests are not looked up at all and do not hold up the
    // order.
    if (!modStart::EnableSaveButtonDischargeOrder) {
        if (HasPendingRequests(patient)) {
            tell(QStringLiteral("You can't send discharge order at this time. There are still pending requests.\r\n"
                                "Please cancel pending requests first or notify concerned cost centers to process "
                                "requests for this patient."));
            return false;
        }
    }
    // The setting is tested before the lookup, here and in the checks below, so a hospital that
    // has a check turned off does not run it.
    if (settings.ChkUnpaidAssessDOrder() && modStart::HasUnpaidAssessments(patient.IdNum, QStringLiteral("NS"))) {
        tell(QStringLiteral("You can't send discharge order at this time. There are still unpaid assessments."));
        return false;
    }
    // These three tell the nurse themselves.
    if (settings.CheckRemoteCharges() && modStart::HasRemoteControlCharges(patient.IdNum.trimmed()))
        return false;
    if (settings.CheckPendingResultDcrOrder() && modStart::HasPendingResults(patient.IdNum.trimmed()))
        return false;
    if (settings.CheckPendingReturnDcrOrder() && modStart::HasPendingReturns(patient.IdNum.trimmed()))
        return false;

    if (modStart::DOrderCaseRate) {
        QString openedBy;
        if (settings.HBPSDoctorAccess()) {
            const auto signer = modUserChecks::sign();
            // Signing comes before the form is fetched, so giving up the signature opens nothing.
            // Where HBPSDoctorAccess is off, openedBy stays empty and is still passed on.
            if (!signer)
                return false;
            openedBy = signer->code;
        }
        frmHBPSCaseRate &order = ui::form<frmHBPSCaseRate>();
        order.setPatient(patient);
        order.setOpenedBy(openedBy);
        ui::showModal(order);
    } else {
        frmHBPS &order = ui::form<frmHBPS>();
        order.setPatient(patient);
        ui::showModal(order);
    }
    // The order may have changed the admission (its discharge date, the
    // doctors): what the workspace shows next is read afresh.
    if (!modStart::PatientSearch)
        throw db::DbError(QStringLiteral("The patient-search component is not available."), QStringLiteral("frmFinal"));
    modStart::PatientSearch->Admission().Refresh();
    // True means that the form was shown and closed; it does not tell whether the nurse sent the
    // order or left it.
    return true;
}

} // namespace dischargeOrder
