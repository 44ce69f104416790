#pragma once

#include "platform/db/Connection.h"
#include "platform/ui/WindowWork.h"

#include <QString>

namespace records {

/// The patient's medicines brought into the medicine list's own table with
/// the pharmacy's postings: a write of the list's own, sent as a save of its
/// own, before the list is read (the administered medicines), checked (the
/// discharge order's send) or asked about (the pharmacy request's medicine
/// code). Each window declares it.
inline const ui::SharedSave kMedicineListUpdate =
    ui::sharedSave(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines"));

/// Sends kMedicineListUpdate, as `update` declares it, for the admission.
inline void bringMedicineListUpToDate(const ui::WindowWork::Save &update, db::Connection &connection, const QString &idNum)
{
    update.callProcedure(connection, {idNum.trimmed()});
}

} // namespace records
