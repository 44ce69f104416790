/*
 * Picks one of four discharge-instruction windows by the hospital's name and settings and shows it
 * modally. ShowDischargeSheet asks ChosenSheet for the kind, and its switch turns that into the
 * window class showSheet works with. The choice is made anew at each opening.
 */
#include "discharge/DischargeSheet.h"

#include "discharge/frmDCRInstructionMedicationSheet.h"
#include "discharge/frmDCRInstructionMedicationSheetPEL.h"
#include "discharge/frmDCRInstructionMedicationSheetV3.h"
#include "discharge/frmDCRInstructionMedicationSheetNew.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

namespace discharge {

namespace dischargeSheetDoor_detail {

template <class Sheet>
void showSheet(const std::optional<PatientInWork> &patient)
{
    Sheet &sheet = ui::form<Sheet>();
    // Set before showModal, which returns only once the sheet has closed, and passed on even when
    // empty, which tells the sheet that no order's patient applies.
    sheet.setOrderPatient(patient);
    ui::showModal(sheet);
}

} // namespace dischargeSheetDoor_detail

SheetKind ChosenSheet(bool withPelnoSheet)
{
    const clsParameters &settings = modStart::Parameters();
    // The name matches in any letter case and outranks both settings below.
    if (withPelnoSheet && modStart::ClientName.toUpper() == QLatin1String("PELNO"))
        return SheetKind::PEL;
    // With both settings on, New wins over V3.
    if (settings.NewDischargeMedication())
        return SheetKind::New;
    if (settings.NewDischargeMedicationV3())
        return SheetKind::V3;
    return SheetKind::Plain;
}

void ShowDischargeSheet(const std::optional<PatientInWork> &patient, bool withPelnoSheet)
{
    using namespace dischargeSheetDoor_detail;
    switch (ChosenSheet(withPelnoSheet)) {
    case SheetKind::PEL:
        showSheet<frmDCRInstructionMedicationSheetPEL>(patient);
        break;
    case SheetKind::New:
        showSheet<frmDCRInstructionMedicationSheetNew>(patient);
        break;
    case SheetKind::V3:
        showSheet<frmDCRInstructionMedicationSheetV3>(patient);
        break;
    case SheetKind::Plain:
        showSheet<frmDCRInstructionMedicationSheet>(patient);
        break;
    }
}

} // namespace discharge
