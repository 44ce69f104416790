#pragma once

// The globals through which the shared dialogs, lookups and request forms
// hand their answers back to the form that opened them.

#include "platform/db/Recordset.h"
#include "startup/modStartGlobals.h"

#include <QDateTime>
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
    X(QString, ConfirmAnswer, {}) \
    X(bool, DuplicateDoctor, false)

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
    X(QString, LastPDTransaction, {}) \
    X(QString, AntibioticGenericName, {}) \
    X(QDateTime, AntibioticDay1, {}) \
    X(bool, DcrFromDischargeOrder, false) \
    X(bool, OfferExcelExport, false)

namespace modStart {

MODSTART_DIALOG_GLOBALS(MODSTART_DECLARE_GLOBAL)
MODSTART_REQUEST_GLOBALS(MODSTART_DECLARE_GLOBAL)
MODSTART_LOOKUP_GLOBALS(MODSTART_DECLARE_GLOBAL)

} // namespace modStart
