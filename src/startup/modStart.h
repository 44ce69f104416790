#pragma once

// The start-up module: the login-state globals every screen reads, the
// hospital settings, the named settings, the globals through which dialogs
// hand their answers back, and the common error handler and logs.
//
// Every global starts empty, false or zero and keeps the last value written;
// resetGlobalsForTests() puts them all back.

#include "platform/db/Recordset.h"
#include "startup/clsParameters.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <memory>

class clscurrentuser;
class clsHeartViewer;
class clsLaboratoryTabularFormat;
class clsPatientSearch;
class clsDrug;
class DrugListComponent;
class clsListDrugs;
class ICDCodeSearch;
class LabResultViewer;
class clsCodeSearch;
class KeyPress;
class clsRequest;
class clsResults;
class clsConfinementResults;
class clsConfinement;
class clsChargeSlip;
class clsIssuedMedicines;
class Patient;
class clsCF4;
class clsHistopathRequest;
class clsPhoneme;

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

namespace modStart {

// ---- Login state -----------------------------------------------------------

/// The logged-in nurse and the one shared database connection. Created at
/// start-up, replaced by the unlock of the idle lock.
inline clscurrentuser *CurrentUser = nullptr;
inline bool IsConnected = false;
/// The station in use, trimmed; every station query, log row and
/// station-bound call uses it.
inline QString StationID;
inline QString StationName;
/// True when the start-up chose the station itself, false when the station
/// menu did.
inline bool StationSelected = false;
/// The database server's clock at the last GetServerDate().
inline QDateTime ServerDate;
/// The computer's clock at the nurse's last key or mouse activity.
inline QDateTime LastActivityTime;
inline bool AgentCharacterLoaded = false;
// The companion components of the suite, created at start-up and held for
// the run (the station menu releases most of them when it closes).
inline std::shared_ptr<clsPatientSearch> PatientSearch;
inline std::shared_ptr<clsDrug> Drug;
/// By generic name (clsListGeneric) when Bygeneric is on, else clsListDrugs.
inline std::shared_ptr<DrugListComponent> DrugList;
/// The supplies list.
inline std::shared_ptr<clsListDrugs> DrugListCSR;
inline std::shared_ptr<ICDCodeSearch> ICDSearch;
inline std::shared_ptr<LabResultViewer> LabResultViewerObject;
inline std::shared_ptr<clsCodeSearch> CodeSearch;
inline std::shared_ptr<KeyPress> KeyPressHelper;
inline std::shared_ptr<clsRequest> RequestActivity;
inline std::shared_ptr<clsResults> ResultsActivity;
inline std::shared_ptr<clsConfinementResults> ConfinementResultsActivity;
inline std::shared_ptr<clsConfinement> ConfinementActivity;
inline std::shared_ptr<clsChargeSlip> ChargeSlipList;
inline std::shared_ptr<clsIssuedMedicines> IssuedMedicines;
inline std::shared_ptr<Patient> PatientObject;
/// The claim-form class of CurrentUser's container, held when ShowCF4 is on.
inline std::shared_ptr<clsCF4> CF4Object;
inline std::shared_ptr<clsHistopathRequest> HistopathologyRequest;
inline std::shared_ptr<clsPhoneme> SpellChecker;
/// The heart-station report chooser, created on first use by the workspace.
inline std::shared_ptr<clsHeartViewer> HeartViewer;

/// The named settings. Created on first use; one object serves the run.
clsParameters &Parameters();

// ---- Hospital settings (LoadHospitalSettings) ------------------------------

#define X(global, column) inline bool global = false;
MODSTART_HOSPITALINFO_FLAGS(X)
MODSTART_NURSING_FLAGS(X)
#undef X

// Kept from the last load that read them (not reset before a load).
inline QString CompanyName;    ///< column Company
inline QString CompanyAddress; ///< column Address1
inline bool Bygeneric = false;
inline QString MTSServerName;
inline QString PhoneNum;
/// The customer-hospital code (column Clientname), upper-cased. It switches
/// hospital-specific behaviour; compare it exactly with upper-case codes.
inline QString ClientName;
inline QDateTime CutoffClearanceTime;
inline double CashStatRate = 0;
// Reset before every load.
inline QString RateForClinicalAssessment;
inline qint16 PSIOxygenComputationType = 0;
inline qint16 AssessmentMaxItems = 0;
/// True when ClientName is exactly "HALCRET".
inline bool HalcretClient = false;

// ---- Answers of validation and of shared dialogs ---------------------------

inline QString ValidatedUserID;
inline QString ValidatedUserName;
inline QString SupervisorID;
inline QString TransactionReason;
inline bool CashBasisBypassApproved = false;
inline QString SelectedUserCode;
inline QString SelectedUserName;
inline bool MessageAnswer = false;
inline QString ConfirmAnswer;
inline QString SelectedShift;
inline QString RequestingDoctorCode;
inline QString RequestingDoctorName;
inline QString SelectedSpecimen;
inline double MarkUpRate = 0;
/// 0 none, 1 and 2 for the two operators offered ("*" and "+").
inline qint16 MarkUpMode = 0;
inline qint16 ConsumedPSI = 0;
inline QString VitalSignsRemarks;
inline bool DuplicateDoctor = false;

// ---- The current patient as the workspace loaded it ------------------------

inline QString AttendingDoctorCode;
inline QString RoomClassID;
inline QString RequestRoomClassID;
inline QString PatientAddress;
inline QString PatientCompleteAddress;
inline QString PatientAccountName;
inline QString PatientFullName;
inline QString PHICMembership;
inline QString AdmissionType;
/// "I" in-patient or "O" out-patient.
inline QString PatientClass;

// ---- Tab reload flags of the workspace -------------------------------------

inline bool NeedLoadXray = false;
inline bool NeedLoadClinicalSummary = false;
inline bool NeedLoadORSchedule = false;
inline bool NeedLoadUltrasound = false;
inline bool NeedLoadCT = false;
inline bool NeedLoadLab = false;
inline bool NeedLoadHeart = false;
inline bool NeedLoadPT = false;
inline bool NeedLoadNuclear = false;
inline bool NeedLoadPulmo = false;
inline bool NeedLoadNeuro = false;
inline bool NeedLoadMRI = false;
inline bool NeedLoadWC = false;
inline bool NeedLoadCBG = false;

// ---- Request details handed from the request dialogs to the request tab ----

inline QString RequestRemarks;
/// "Y" for a STAT request, else "N".
inline QString RequestStat;
inline QString RequestReason;
/// Specimen code; "0" means none.
inline QString RequestSpecimenID;
/// "0" non-transplant, "1" transplant.
inline QString RequestTransplant;
/// "0" none, "1" pre-dialysis, "2" post-dialysis.
inline QString RequestDialysis;
inline bool RequestAMPickUp = false;
inline bool RequestPortable = false;
inline bool RequestToInclude = false;
inline QString RequestSchedule;
inline QString RemarksRequestingDoctor;
inline QString RemarksOnCallDoctor;
inline QString RequestDeptCode;
/// The remarks dialog was left without Enter: the exam is discarded.
inline bool RemarksCancelled = false;
inline db::Recordset ExamRecordset;
inline QString ExamAmount;
inline QString RequestReferenceNum;
inline bool MultipleSpecimens = false;
inline QString LabFormTransplantText;
inline QString LabFormDialysisText;

// ---- Values handed on by the shared lookups --------------------------------

inline QString RevenueLocationID;
inline QString PatientPackageID;
inline QString LastPDTransaction;
inline QString AntibioticGenericName;
inline QDateTime AntibioticDay1;

// ---- Other shared flags and objects ----------------------------------------

inline bool ChargeSlipNumberTaken = false;
inline bool DcrFromDischargeOrder = false;
inline std::shared_ptr<clsLaboratoryTabularFormat> LabTabularFormat;
inline bool OfferExcelExport = false;

// ---- Procedures ------------------------------------------------------------

/// Reads the database server's clock into ServerDate. Raises db::DbError
/// when the server cannot be asked.
void GetServerDate();

/// Reloads the hospital settings from PATIENT_DATA..tbHospitalInfo and
/// STATION..tbNursing_Settings, then the named settings. Never reports: a
/// missing table, row or column, or a value of the wrong kind, leaves the
/// affected settings at their reset or previous values.
void LoadHospitalSettings();

/// The common error handler: shows the description, a blank line and
/// "Please notify your IT department." (information icon, title
/// "Notification") and, when the named setting SaveErrLog is on, writes the
/// error log under `userId` (the logged-in nurse when blank). A failure of
/// that log row is written to the program log only, never shown.
void ShowError(const QString &description, const QString &source = {}, const QString &userId = {});
void ShowError(const std::exception &error, const QString &source = {}, const QString &userId = {});

/// Writes one row of STATION..tbNurseErrLog on the shared connection, with
/// the server's host name and clock. Raises db::DbError when it cannot.
void InsertErrorLog(const QString &moduleName, const QString &userId, const QString &message, const QString &source);

/// Writes one row of STATION..tbStationLogs (what was done to a patient, by
/// whom, at which station) with the server's host name and clock. Best
/// effort: a failure leaves the action without its log row and shows nothing.
void WriteStationLog(const QString &idNum, const QString &remarks, const QString &userId, const QString &stationId);

/// Puts every global of this module back to its start value, drops the
/// named settings object and releases the companion components (tests
/// only; CurrentUser is not deleted).
void resetGlobalsForTests();

} // namespace modStart
