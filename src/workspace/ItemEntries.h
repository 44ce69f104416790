#pragma once

// The workspace's doors to the item entries of other departments: central
// supply (F7 and the supplies menu), pharmacy (F6 and the pharmacy menu),
// nursing charges and cash assessment (the side menu), each for the patient
// in work.

#include "startup/PatientInWork.h"

#include <functional>

class QTreeWidget;
class frmPharmacyRequest;

namespace itemEntries {

/// Loads the station's charging departments into an entry form's list,
/// in the order the database gives them (text the revenue code, first
/// sub-item the name). The list is not emptied first: each entry form
/// starts empty.
void LoadChargingDepartments(QTreeWidget &lvwDepartments);
/// The central-supply entry; `entered` runs after each entry was shown.
void CSR(const PatientInWork &patient, const std::function<void()> &entered);
/// The keyboard's pharmacy entry (F6); `entered` runs after it was shown.
void PharmacyRequest(const PatientInWork &patient, const std::function<void()> &entered);
/// The pharmacy menu's request entry: the keyboard path's checks, with
/// the hospital's exceptions and the STAT bypass, then the pharmacy entry
/// that the settings choose, for the admission the menu names.
bool PharmacyMenuRequest(const PatientInWork &patient, const QString &idNum, const QString &hospNum);
/// The pharmacy or central-supply menu (`revenue` "PH" or "CS") for the
/// patient; its central-supply entry runs `centralSupply`, its pharmacy
/// entry PharmacyMenuRequest.
frmPharmacyRequest &SuppliesMenu(const PatientInWork &patient, const QString &revenue,
                                 const std::function<void()> &centralSupply);
void PostCharges(const PatientInWork &patient);
void Post_Assessment(const PatientInWork &patient);
/// The assessment for the clinical departments that may assess the
/// admission; the side menu has checked the patient first.
void ClinicalAssessment(const PatientInWork &patient);

} // namespace itemEntries
