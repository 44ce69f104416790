#pragma once

// The globals through which the shared dialogs, lookups and request forms
// hand their answers back to the form that opened them.

#include "platform/db/Recordset.h"
#include "startup/modStartGlobals.h"

#include <QString>

#include <optional>

namespace modStart {

/// A supervisor's consent to an exception: who approved and the reason
/// recorded for it (the one the supervisor typed, else "Allowed ").
struct SupervisorApproval
{
    QString code;
    QString name;
    QString reason;
};

} // namespace modStart

// Answers of validation and of the shared dialogs.
#define MODSTART_DIALOG_GLOBALS(X) \
    /* The supervisor's approval of a STAT request for a cash-basis patient, \
       held from the approval until the entry it opened closes. Read by the \
       entries opened under it: the department exam entry (frmRequest), the \
       exam pickers (ExamPicker) and the remarks dialog (frmRemarks) mark \
       every exam STAT and give its order the supervisor; the pharmacy, \
       central-supply and home-medicine entries (PharmacyEntryForm, \
       frmCSREntry, frmHomeMeds) mark every line STAT, and the first two \
       log the bypass with the supervisor and the reason at their save. */ \
    X(std::optional<SupervisorApproval>, CashBasisBypass, {}) \
    /* The last answer, "Y" or "N", to "Is it Stat/Holiday?" in the charge or \
       either assessment entry: the last one given in any of them stands. \
       Read later by the cash assessment's save (AssessmentSave) and the \
       clinical assessment's unit-price step (AssessmentEntry). */ \
    X(QString, ConfirmAnswer, {})

// The request state that outlives the step that writes it: each value is
// read later by another step of the request road, named below.
#define MODSTART_REQUEST_GLOBALS(X) \
    /* The admission's categories, "0" non-transplant, "1" transplant; "0" */ \
    /* none, "1" pre-, "2" post-dialysis: written by the patient banner and */ \
    /* the remarks dialog's Enter, reset by the exam lists; the send writes */ \
    /* them with every request and its laboratory form prints them. */ \
    X(QString, RequestTransplant, {}) \
    X(QString, RequestDialysis, {}) \
    /* The moment to be tested, as the remarks dialog answered it: the send */ \
    /* writes it with the batch, and the next remarks dialog of the batch */ \
    /* starts its pickers from it; the send and the workspace empty it. */ \
    X(QString, RequestSchedule, {}) \
    /* The department whose entry form or picker the request tab opened: */ \
    /* the remarks dialog reads it to offer the heart station's reader, */ \
    /* and its Enter empties it. */ \
    X(QString, RequestDeptCode, {}) \
    /* The reference number of the last laboratory batch charged directly: */ \
    /* written by the send after its commit, which hands it to the batch's */ \
    /* laboratory form and its reprint; a later send whose batch is not */ \
    /* charged directly prints it again. */ \
    X(QString, RequestReferenceNum, {}) \
    /* The categories in words as the laboratory request form prints them: */ \
    /* written by the patient banner and by every printer of that form; */ \
    /* the remarks dialog shows them as its boxes' first texts. */ \
    X(QString, LabFormTransplantText, {}) \
    X(QString, LabFormDialysisText, {})

// Values handed on by the shared lookups, and other shared flags.
#define MODSTART_LOOKUP_GLOBALS(X) \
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
