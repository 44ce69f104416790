#pragma once

// The patient value of an admission, made by any form that opens a patient
// outside the workspace (a list's pick, a search for a discharged patient, a
// past admission, Post Charges' receivable mode) as the workspace makes its
// own: the same names, classes, doctors and accounts. It sets nothing of the
// start-up's record of the patient in work, so a form that shows another
// admission leaves the workspace's patient as it was.

#include "startup/PatientInWork.h"

class clsAdmission;
class clsPatientMaster;

namespace lookups {

/// The patient value of an admission the patient-search component has
/// validated: the admission and hospital numbers, the patient's names (the
/// padding of the fixed-width columns removed), sex, civil status, birth date
/// and age, the history's admitting diagnosis and measures, the room and its
/// price class (an HMO patient's class where the hospital prices HMO rates),
/// the dates, the doctors as the header shows them, the accounts charged,
/// and the station the nurse works at. With `master` (the component's
/// patient master) also the patient's address and blood type; without it
/// they stay empty. The diet order is not part of it: it comes with the
/// admission's ward row.
PatientInWork patientValue(const clsAdmission &admission, clsPatientMaster *master);

/// Whom the admission's first account bills, as the slips and the forms of
/// a discharged patient name it: "PERSONAL" when the account is the
/// patient's own (its number, trimmed, is the hospital number or blank),
/// else the company.
QString accountName(const clsAdmission &admission, const QString &hospNum);

/// The diet ordered on the admission's ward row; empty without the row or a
/// diet. Raises db::DbError when the database cannot be read.
QString admissionDiet(const QString &idNum);

/// The diet order on the admission's ward row: the diet's name, its code
/// and the order's remarks; all empty without the row.
struct DietOnFile
{
    QString diet;
    QString dietId;
    QString remarks;
};
/// Raises db::DbError when the database cannot be read.
DietOnFile dietOnFile(const QString &idNum);

} // namespace lookups
