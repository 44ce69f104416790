#pragma once

// The globals through which the shared dialogs, lookups and request forms
// hand their answers back to the form that opened them.

#include "platform/db/Recordset.h"
#include "startup/modStartGlobals.h"

#include <QString>

// Answers of validation and of the shared dialogs.
#define MODSTART_DIALOG_GLOBALS(X) \
    X(QString, SupervisorID, {}) \
    X(QString, TransactionReason, {}) \
    X(bool, CashBasisBypassApproved, false) \
    X(QString, ConfirmAnswer, {}) \
    X(QString, RequestingDoctorCode, {}) \
    X(QString, RequestingDoctorName, {}) \
    X(QString, SelectedSpecimen, {})

// Request details handed from the request dialogs to the request tab.
#define MODSTART_REQUEST_GLOBALS(X) \
    /* Specimen code; "0" means none. */ \
    X(QString, RequestSpecimenID, {}) \
    /* "0" non-transplant, "1" transplant. */ \
    X(QString, RequestTransplant, {}) \
    /* "0" none, "1" pre-dialysis, "2" post-dialysis. */ \
    X(QString, RequestDialysis, {}) \
    X(QString, RequestSchedule, {}) \
    X(QString, RequestDeptCode, {}) \
    X(db::Recordset, ExamRecordset, {}) \
    X(QString, ExamAmount, {}) \
    X(QString, RequestReferenceNum, {}) \
    X(bool, MultipleSpecimens, false) \
    X(QString, LabFormTransplantText, {}) \
    X(QString, LabFormDialysisText, {})

// Values handed on by the shared lookups, and other shared flags.
#define MODSTART_LOOKUP_GLOBALS(X) \
    X(QString, RevenueLocationID, {}) \
    X(QString, PatientPackageID, {}) \
    X(bool, ChargeSlipNumberTaken, false) \
    /* Written by the patient list as it loads, true for the hospital BDN \
       (never set back); read later, as they print, by the income reports \
       of its report menu (patient_list/frmPatientListReportItems) and of \
       the station reports' table (station/StationReport), printed from \
       that menu or the workspace's report list: they then offer the \
       spreadsheet file. */ \
    X(bool, OfferExcelExport, false)

namespace modStart {

MODSTART_DIALOG_GLOBALS(MODSTART_DECLARE_GLOBAL)
MODSTART_REQUEST_GLOBALS(MODSTART_DECLARE_GLOBAL)
MODSTART_LOOKUP_GLOBALS(MODSTART_DECLARE_GLOBAL)

} // namespace modStart
