#include "charges/frmSearchRecievable.h"

#include "charges/frmCharge.h"
#include "components/clsPatientSearch.h"
#include "lookups/modStartBillingChecks.h"
#include "platform/db/DbError.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartComponents.h"
#include "startup/modStartErrors.h"
#include "startup/modStartUser.h"

frmSearchRecievable::frmSearchRecievable(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmSearchRecievable"));
    setWindowTitle(QStringLiteral("Search Patient"));
    setEscapeCloses(true);
    ui::connect(this, &ui::Form::Load, this, &frmSearchRecievable::Form_Load);
}

void frmSearchRecievable::Form_Load()
{
    setWindowTitle(DischargeMode ? QStringLiteral("Search Patient - Previous Records") : QStringLiteral("Search Patient"));
}

void frmSearchRecievable::OpenReceivableUpdate(const QString &idNum, const QString &hospNum)
{
    if (DischargeMode)
        return;
    try {
        if (!modStart::IsForReceivableUpdate(idNum)) {
            ui::MsgBox(QStringLiteral("Record indicates that the Patient's Account was already been invoiced. \r\n"
                                      " Please contact Accounts Receivable Section."),
                       ui::vbInformation, QStringLiteral("Notification"));
            return;
        }
        frmCharge &charges = ui::form<frmCharge>();
        charges.setReceivableMode(true);
        charges.LoadDepartments(modStart::StationID);
        if (!modStart::PatientSearch)
            throw db::DbError(QStringLiteral("The patient-search component is not available."),
                              QStringLiteral("frmSearchRecievable"));
        clsPatientSearch &search = *modStart::PatientSearch;
        if (search.ValidateAdmission(idNum)) {
            charges.setPatient(frmCharge::patientFrom(search));
            charges.showHeader(search);
        } else {
            PatientInWork patient;
            patient.IdNum = idNum;
            patient.HospNum = hospNum;
            charges.setPatient(patient);
        }
        charges.setDeptCode(modStart::StationID);
        charges.setWindowTitle(QStringLiteral("RECEIVABLE UPDATE"));
        ui::showModal(charges);
        ui::unload<frmCharge>();
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}
