/*
 * Sets up the shared discharge worklist with this window's name, title and loading procedure, and
 * hands it three save checks.
 */
#include "discharge/frmDischargePaidPx.h"

frmDischargePaidPx::frmDischargePaidPx(QWidget *parent)
    : DischargeWorklist(QStringLiteral("frmDischargePaidPx"), QStringLiteral("Paid Patients"),
                        QStringLiteral("STATION..Nurse_LoadPaidPatients"), parent)
{
    layOut({});
}

const std::vector<DischargeWorklist::Check> &frmDischargePaidPx::saveChecks() const
{
    // Static, so the list is built once and the returned reference outlives the call.
    static const std::vector<Check> checks{
        {"discharge date", &DischargeWorklist::CheckDischargeDate},
        {"final diagnosis", &DischargeWorklist::CheckFinalDiagnosis},
        {"result and disposition", &DischargeWorklist::CheckCodes},
    };
    return checks;
}
