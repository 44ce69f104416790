-- The station-wide switches of the control panel, 63 values '0' or '1' in the
-- order of its boxes: each is stored into the setting its box shows. Argument 41
-- ("Edit Vital Signs Date/Time") is taken and stored nowhere: the hospital's
-- code decides it. Arguments 60 to 63 are named station settings of tbNurseSetup,
-- stored active (status '1') so that what the panel saved is what it reads back;
-- a setting the station has no row for yet is added.
UPDATE "PATIENT_DATA.tbHospitalInfo" SET
    "IsNursePrint" = ?1,
    "IsLBDirectCharging" = ?2,
    "IsXRDirectCharging" = ?3,
    "IsUSDirectCharging" = ?4,
    "IsHSDirectCharging" = ?5,
    "IsCTDirectCharging" = ?6,
    "IsPrintChargeSlip" = ?7,
    "IsShowAmount" = ?8,
    "IsCutoffClearance" = ?9,
    "IsValidateRoomTransfer" = ?10,
    "IsShowBillClaimSlip" = ?11,
    "IsAllowRoomTransferWithPendingRequest" = ?12,
    "IsAllowBillingCheckListEntry" = ?13,
    "IsRateforClinicalAssessmentByAccomodation" = ?14,
    "IsAutoSavingOfDischargeOrderDateTime" = ?15,
    "IsAllowPostReturnMedicinesInNurseStations" = ?16,
    "IsAllowSupervisorCodeForCancellationOfCharges" = ?17,
    "IsAllowClinicalAssessmentWithoutValidation" = ?18,
    "IsAllowEntryOfReasonForCancellation" = ?19,
    "ISAllowNursePostChargesIfCashBasis" = ?20,
    "IsAllowByPassClinicalDepartmentCashBasis" = ?21,
    "isstat" = ?22,
    "AllowZeroOnHand" = ?23,
    "isShowLevelOfCare" = ?24,
    "isshowSOP" = ?25,
    "IsListCost" = ?26,
    "IsCompanyPrice" = ?27,
    "IsAllowNurseToDischarge" = ?28,
    "IsAllowEditAmount" = ?29,
    "isAllowLowerUnitPrice" = ?30,
    "AllowViewLabVerifiedResult" = ?31,
    "AllowToViewDischargePatients" = ?32,
    "isAllowSoundAlarmNurse" = ?33,
    "PHQtyBaseFrequency" = ?34,
    "isClearFinalDiag" = ?35,
    "blnRequireRadioReason" = ?36,
    "AutoBillingDate" = ?37,
    "RequireNurseMedicalFee" = ?38,
    "TakeHomeMeds" = ?39,
    "IsAllowOPDShowLabSpecimen" = ?40,
    "HighAlert" = ?42,
    "MultipleDxNurseCaseRate" = ?46,
    "UseICDNurseDischarge" = ?47,
    "RequireCaseRateTag" = ?48,
    "EnableSaveButtonDischargeOrder" = ?49;
UPDATE "STATION.tbNursing_Settings" SET
    "ValidateUnusedMedClearance" = ?43,
    "ShowDischargeInstructions" = ?44,
    "NurseResolutionAutoResize" = ?45,
    "NurseNoPreprinted" = ?50,
    "AllowEditDeleteVitalSigns" = ?51,
    "EditVSByAuthor" = ?52,
    "VSAllowINC" = ?53,
    "PHICOneDay" = ?54,
    "AdmMedsAdvQty" = ?55,
    "ShowPrecautions" = ?56,
    "DOrderCaseRate" = ?57,
    "NoRoomTransfer" = ?58,
    "RequireHtWt" = ?59;
UPDATE "STATION.tbNurseSetup" SET "value" = ?60, "status" = '1' WHERE "Field" = 'ShowReprintLab';
INSERT INTO "STATION.tbNurseSetup" ("Field", "value", "Description", "status")
SELECT 'ShowReprintLab', ?60, '', '1' WHERE NOT EXISTS (SELECT 1 FROM "STATION.tbNurseSetup" WHERE "Field" = 'ShowReprintLab');
UPDATE "STATION.tbNurseSetup" SET "value" = ?61, "status" = '1' WHERE "Field" = 'DisableLBCancellation';
INSERT INTO "STATION.tbNurseSetup" ("Field", "value", "Description", "status")
SELECT 'DisableLBCancellation', ?61, '', '1' WHERE NOT EXISTS (SELECT 1 FROM "STATION.tbNurseSetup" WHERE "Field" = 'DisableLBCancellation');
UPDATE "STATION.tbNurseSetup" SET "value" = ?62, "status" = '1' WHERE "Field" = 'ORScheduleProcedureFreeTyping';
INSERT INTO "STATION.tbNurseSetup" ("Field", "value", "Description", "status")
SELECT 'ORScheduleProcedureFreeTyping', ?62, '', '1' WHERE NOT EXISTS (SELECT 1 FROM "STATION.tbNurseSetup" WHERE "Field" = 'ORScheduleProcedureFreeTyping');
UPDATE "STATION.tbNurseSetup" SET "value" = ?63, "status" = '1' WHERE "Field" = 'CheckS2LicenseForRegulatedDrugs';
INSERT INTO "STATION.tbNurseSetup" ("Field", "value", "Description", "status")
SELECT 'CheckS2LicenseForRegulatedDrugs', ?63, '', '1' WHERE NOT EXISTS (SELECT 1 FROM "STATION.tbNurseSetup" WHERE "Field" = 'CheckS2LicenseForRegulatedDrugs');
