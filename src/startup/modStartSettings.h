#pragma once

// The hospital's settings: the flags and values of PATIENT_DATA..tbHospitalInfo
// and STATION..tbNursing_Settings that switch hospital-specific behaviour,
// and the named settings of STATION..tbNurseSetup (clsParameters).

#include "startup/clsParameters.h"
#include "startup/modStartGlobals.h"

#include <QDateTime>
#include <QString>

// Hospital settings from PATIENT_DATA..tbHospitalInfo that are plain flags,
// in reading order: X(global, column). Each load resets them to false first.
#define MODSTART_HOSPITALINFO_FLAGS(X) \
    X(IsNursePrint, "IsNursePrint") \
    X(IsLBDirectCharging, "IsLBDirectCharging") \
    X(IsXRDirectCharging, "IsXRDirectCharging") \
    X(IsUSDirectCharging, "IsUSDirectCharging") \
    X(IsCTDirectCharging, "IsCTDirectCharging") \
    X(IsHSDirectCharging, "IsHSDirectCharging") \
    X(IsShowAmount, "IsShowAmount") \
    X(IsPrintChargeSlip, "IsPrintChargeSlip") \
    X(IsCutoffClearance, "IsCutoffClearance") \
    X(IsValidateRoomTransfer, "IsValidateRoomTransfer") \
    X(IsShowBillClaimSlip, "IsShowBillClaimSlip") \
    X(IsAllowRoomTransferWithPendingRequest, "IsAllowRoomTransferWithPendingRequest") \
    X(IsAllowBillingCheckListEntry, "IsAllowBillingCheckListEntry") \
    X(IsRateforClinicalAssessmentByAccomodation, "IsRateforClinicalAssessmentByAccomodation") \
    X(IsAutoSavingOfDischargeOrderDateTime, "IsAutoSavingOfDischargeOrderDateTime") \
    X(IsAllowPostReturnMedicinesInNurseStations, "IsAllowPostReturnMedicinesInNurseStations") \
    X(ISAllowNursePostChargesIfCashBasis, "ISAllowNursePostChargesIfCashBasis") \
    X(IsAllowSupervisorCodeForCancellationOfCharges, "IsAllowSupervisorCodeForCancellationOfCharges") \
    X(IsAllowClinicalAssessmentWithoutValidation, "IsAllowClinicalAssessmentWithoutValidation") \
    X(IsAllowEntryOfReasonForCancellation, "IsAllowEntryOfReasonForCancellation") \
    X(IsAllowByPassClinicalDepartmentCashBasis, "IsAllowByPassClinicalDepartmentCashBasis") \
    X(isstat, "isstat") \
    X(AllowZeroOnHand, "AllowZeroOnHand") \
    X(isShowLevelOfCare, "isShowLevelOfCare") \
    X(isshowSOP, "isshowSOP") \
    X(IsListCost, "IsListCost") \
    X(IsCompanyPrice, "IsCompanyPrice") \
    X(IsAllowNurseToDischarge, "IsAllowNurseToDischarge") \
    X(IsAllowEditAmount, "IsAllowEditAmount") \
    X(isAllowLowerUnitPrice, "isAllowLowerUnitPrice") \
    X(AllowViewLabVerifiedResult, "AllowViewLabVerifiedResult") \
    X(AllowToViewDischargePatients, "AllowToViewDischargePatients") \
    X(isAllowSoundAlarmNurse, "isAllowSoundAlarmNurse") \
    X(PHQtyBaseFrequency, "PHQtyBaseFrequency") \
    X(isClearFinalDiag, "isClearFinalDiag") \
    X(blnRequireRadioReason, "blnRequireRadioReason") \
    X(AutoBillingDate, "AutoBillingDate") \
    X(RequireNurseMedicalFee, "RequireNurseMedicalFee") \
    X(TakeHomeMeds, "TakeHomeMeds") \
    X(IsAllowOPDShowLabSpecimen, "IsAllowOPDShowLabSpecimen") \
    X(HighAlert, "HighAlert") \
    X(MultipleDxNurseCaseRate, "MultipleDxNurseCaseRate") \
    X(UseICDNurseDischarge, "UseICDNurseDischarge") \
    X(RequireCaseRateTag, "RequireCaseRateTag") \
    X(EnableSaveButtonDischargeOrder, "EnableSaveButtonDischargeOrder")

// Flags from STATION..tbNursing_Settings, in reading order: X(global, column).
#define MODSTART_NURSING_FLAGS(X) \
    X(ValidateUnusedMedClearance, "ValidateUnusedMedClearance") \
    X(ShowDischargeInstructions, "ShowDischargeInstructions") \
    X(NurseResolutionAutoResize, "NurseResolutionAutoResize") \
    X(NurseNoPreprinted, "NurseNoPreprinted") \
    X(AllowEditDeleteVitalSigns, "AllowEditDeleteVitalSigns") \
    X(EditVSByAuthor, "EditVSByAuthor") \
    X(VSAllowINC, "VSAllowINC") \
    X(PHICOneDay, "PHICOneDay") \
    X(AdmMedsAdvQty, "AdmMedsAdvQty") \
    X(ShowPrecautions, "ShowPrecautions") \
    X(ResultsOnePlace, "ResultsOnePlace") \
    X(DOrderCaseRate, "DOrderCaseRate") \
    X(NoRoomTransfer, "NoRoomTransfer") \
    X(PrintPHCSRequest, "PrintPHCSRequest") \
    X(NurseShowInventoryMonitoring, "NurseShowInventoryMonitoring") \
    X(NoRequestingAfterFinalNotice, "NoRequestingAfterFinalNotice") \
    X(AppendDrugDescCharge, "AppendDrugDescCharge") \
    X(NurseResultDispositionOnly, "NurseResultDispositionOnly") \
    X(ShowForDischargeColor, "ShowForDischargeColor") \
    X(ShowDiedPatientColor, "ShowDiedPatientColor") \
    X(AllowZeroMD, "AllowZeroMD") \
    X(isRequireAdmittingDiagnosis, "isRequireAdmittingDiagnosis") \
    X(RequireHtWt, "RequireHtWt")

// The other hospital settings. CompanyName to CashStatRate keep their value
// from the last load that read them; the rest are reset before every load.
#define MODSTART_HOSPITAL_GLOBALS(X) \
    /* column Company */ \
    X(QString, CompanyName, {}) \
    /* column Address1 */ \
    X(QString, CompanyAddress, {}) \
    X(bool, Bygeneric, false) \
    X(QString, MTSServerName, {}) \
    X(QString, PhoneNum, {}) \
    /* The customer-hospital code (column Clientname), upper-cased. It switches \
       hospital-specific behaviour; compare it exactly with upper-case codes. */ \
    X(QString, ClientName, {}) \
    X(QDateTime, CutoffClearanceTime, {}) \
    X(double, CashStatRate, 0) \
    X(QString, RateForClinicalAssessment, {}) \
    X(qint16, PSIOxygenComputationType, 0) \
    X(qint16, AssessmentMaxItems, 0) \
    /* True when ClientName is exactly "HALCRET". */ \
    X(bool, HalcretClient, false)

/// inline bool global = false; for the flag lists.
#define MODSTART_DECLARE_FLAG(global, column) inline bool global = false;

namespace modStart {

MODSTART_HOSPITALINFO_FLAGS(MODSTART_DECLARE_FLAG)
MODSTART_NURSING_FLAGS(MODSTART_DECLARE_FLAG)
MODSTART_HOSPITAL_GLOBALS(MODSTART_DECLARE_GLOBAL)

/// The named settings. Created on first use; one object serves the run.
clsParameters &Parameters();

namespace detail {
/// Drops the named settings object; the next Parameters() makes a fresh one.
void dropParameters();
} // namespace detail

/// Reloads the hospital settings from PATIENT_DATA..tbHospitalInfo and
/// STATION..tbNursing_Settings, then the named settings. Never reports: a
/// missing table, row or column, or a value of the wrong kind, leaves the
/// affected settings at their reset or previous values (and says which in
/// the program log).
void LoadHospitalSettings();

} // namespace modStart
