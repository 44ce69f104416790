#pragma once

// The named settings: the switches, numbers and texts that the hospital's IT
// staff keep as key/value rows of STATION..tbNurseSetup. The catalogue below
// is the one place that says which keys exist, which property each fills and
// by which rule; the accessors and the loader are generated from it.
//
// Read a setting through the program-wide instance:
//
//     if (modStart::Parameters().NurseAutoLock()) ...
//     const int maxSystolic = modStart::Parameters().SystolicMax();

#include <QString>

#include <array>

namespace db {
class Recordset;
class Sql;
}

// Flags: X(property, key, rule). Flag: "1" turns it on; FlagDefaultOn: on
// after every reset, "0" turns it off; FlagAndNoRequestingGlobal: "1" also
// turns on modStart::NoRequestingAfterFinalNotice; FlagAndMaintenanceMessage:
// "1" also takes the row's Description as NurseMaintenanceMsg.
#define CLSPARAMETERS_FLAGS(X) \
    X(ShowTodayOnRemarks, "NurseShowTodayOnRemarks", Flag) \
    X(AutoAdditionalMarkUp, "NurseAutoAddAdditionalMarkUp", Flag) \
    X(ShowCovidPatients, "NURSEShowCovidPatients", Flag) \
    X(ShowConfirmedReqORCL, "NurseShowConfirmedRequestORCL", Flag) \
    X(UseDllforPP, "UseDLLForPP", Flag) \
    X(ShowMultiplePPmenu, "ShowMultiplePatientProblemMenu", Flag) \
    X(ShowPatientProblemMenu, "ShowPatientProblemMenu", Flag) \
    X(AllowExcludePackageItems, "NurseAllowExcludePackageItems", Flag) \
    X(UseCourseWardTable, "NurseUseCourseWardTable", Flag) \
    X(ShowPrecautionReport, "NURSEShowPrecautionReport", Flag) \
    X(ShowRadioButtonCodeBlueLogs, "NURSEShowRadioButtonCodeBlueLogs", Flag) \
    X(AllowInternationalRate, "NurseAllowInternationalRate", Flag) \
    X(ShowInventoryStockMonitoring, "ShowInventoryStockMonitoring", Flag) \
    X(DontPrintLabRequestForm, "NurseDontPrintLabRequestForm", Flag) \
    X(ShowStocksMonitoring, "NurseShowStocksMonitoring", Flag) \
    X(AllowDocPFforDoctor, "AllowDocPFforDoctor", Flag) \
    X(UseNewNurseMarkUp, "UseNewNurseMarkUp", Flag) \
    X(DontAllowDischargeOXOpen, "NurseDontAllowDischargeOXOpen", Flag) \
    X(showDietCounsel, "NurseShowDietCounsel", Flag) \
    X(ShowFluidIO, "NurseShowFluidIO", Flag) \
    X(EnableDocOrders, "NurseEnableDocOrders", Flag) \
    X(UseBFileFixRate, "NurseUseBFileFixRate", Flag) \
    X(FifteenCSlipFormat, "FifteenCSlipFormat", Flag) \
    X(CheckCredLim, "CheckCredLim", Flag) \
    X(ShowDosagePostMedicines, "NSShowDosagePostMedicines", Flag) \
    X(AskForReasonTransfer, "AskForReasonTransfer", Flag) \
    X(NoPNFByPass, "NoPNFByPass", Flag) \
    X(ERFeeOnDischarge, "NurseERFeeOnDischarge", Flag) \
    X(UsePHCreditLimit, "UsePHCreditLimit", Flag) \
    X(ShowInOutFluid, "ShowInOutFluid", Flag) \
    X(HideServerIP, "HideServerIP", Flag) \
    X(UseNewOneTimePrinting, "UseNewOneTimePrinting", Flag) \
    X(PipeOXNoInitialCharge, "PipeOXNoInitialCharge", Flag) \
    X(PHBarcode, "PHBarcodeSearching", Flag) \
    X(CheckPNF, "CheckPNF", Flag) \
    X(NursePrintCF4, "NursePrintCF4", Flag) \
    X(DcrOrderValidateCF4, "DcrOrderValidateCF4", Flag) \
    X(LabTabularSelection, "LabTabularSelection", Flag) \
    X(HistoricalUseLabFormat, "HistoricalUseLabFormat", Flag) \
    X(AssessmentRemarksPerColumn, "AssessmentRemarksPerColumn", Flag) \
    X(DontRequireICDOnECU, "DontRequireICDOnECU", Flag) \
    X(ShowDosageRequests, "ShowDosageRequests", Flag) \
    X(RestrictCensusAll, "NurseRestrictCensusAll", Flag) \
    X(AntimicrobialNotice, "NurseAntimicrobialNotice", Flag) \
    X(PendingLegend, "NursePendingLegend", Flag) \
    X(SearchDietRemarks, "SearchDietRemarks", Flag) \
    X(ShowCF4, "NurseShowCF4", Flag) \
    X(ReqDoctorAssessment, "ReqDoctorAssessment", Flag) \
    X(CheckPendingReturnDcrOrder, "NurseDcrOrderPendingReturn", Flag) \
    X(CheckPendingResultDcrOrder, "NurseDcrOrderPendingResult", Flag) \
    X(NoRevokeDOrder, "NurseNoRevokeDOrder", Flag) \
    X(SOAViewOnly, "NurseSOAViewOnly", Flag) \
    X(AcknowledgeNewPx, "NurseAcknowledgeNewPx", Flag) \
    X(AllowOpenCloseTank, "NurseAllowOpenCloseTank", Flag) \
    X(UseBuildPrecaution, "UseBuildPrecaution", Flag) \
    X(SaveErrLog, "NurseSaveErrLog", Flag) \
    X(DisableReturnCS, "NurseDisableReturnCS", Flag) \
    X(EnableAMPickUPNonLB, "EnableAMPickUPNonLB", Flag) \
    X(SeparatePHAssessment, "SeparatePHAssessment", Flag) \
    X(NoDefaultRequestingDR, "NoDefaultRequestingDR", Flag) \
    X(RetainDataRevokeDischarge, "RetainDataRevokeDischarge", Flag) \
    X(ShowOutstandingBalance, "NurseShowOutstandingBalance", Flag) \
    X(EnableNewPrecaution, "NurseEnableNewPrecaution", Flag) \
    X(UsetbNurseChargeSlip, "NurseUsetbNurseChargeSlip", Flag) \
    X(CheckZPDFirstPackage, "NurseCheckZPDFirstPackage", Flag) \
    X(NurseAutoLock, "NurseAutoLock", Flag) \
    X(NurseOnMaintenance, "NurseOnMaintenance", FlagAndMaintenanceMessage) \
    X(HBPSDoctorAccess, "HBPSDoctorAccess", Flag) \
    X(DontPrintToInclude, "DontPrintToInclude", Flag) \
    X(HBPSSearchRVS, "HBPSSearchRVS", Flag) \
    X(HideRoomStatus, "NurseHideRoomStatus", Flag) \
    X(HideBillingCheckList, "HideBillingCheckList", Flag) \
    X(EnableOneTimeResultPrint, "NurseOneTimeResultPrint", Flag) \
    X(EnableLabPrintTagging, "NurseEnableLabPrintTagging", Flag) \
    X(SMSDischargeOrder, "NurseSMSDischargeOrder", Flag) \
    X(ShowZPackage, "NurseShowZPackage", Flag) \
    X(DisablePrintAllResults, "NurseDisablePrintAllResults", Flag) \
    X(ShowDoctorRoles, "NurseShowDoctorRoles", Flag) \
    X(Has3rd4thDxFields, "NurseHas3rd4thDxFields", Flag) \
    X(DontAllowINCPackage, "NurseDontAllowINCPackage", Flag) \
    X(HideCaseRateOptions, "HideCaseRateOptions", Flag) \
    X(ShowMSSReferral, "ShowMSSReferral", Flag) \
    X(RevokeWholePackage, "RevokeWholePackage", Flag) \
    X(EnableWCResult, "EnableWCResult", Flag) \
    X(AllowPathologyIfCash, "NurseAllowPathologyIfCash", Flag) \
    X(ShowLBAbnormal, "NurseShowLBAbnormal", Flag) \
    X(ReturnERPostedItems, "NurseReturnERPostedItems", Flag) \
    X(HideORSchedClearanceDetails, "HideORSchedClearanceDetails", Flag) \
    X(NotifyRevokedRequests, "NurseNotifyRevokedRequests", Flag) \
    X(CardioUseGAXFormat, "CardioUseGAXFormat", Flag) \
    X(HideProcedureSuppliesRpt, "HideProcedureSuppliesRpt", Flag) \
    X(DisableLabPrintResult, "DisableLabPrintResult", Flag) \
    X(EnableNeuroResult, "EnableNeuroResult", Flag) \
    X(EnableNuclearResult, "EnableNuclearResult", Flag) \
    X(EnablePTResult, "EnablePTResult", Flag) \
    X(HBPSMoreThan5Dr, "NurseHBPSMoreThan5Dr", Flag) \
    X(ShowAdmType, "NurseShowAdmType", Flag) \
    X(HideCSPHRequestAmt, "NurseHideCSPHRequestAmt", Flag) \
    X(HidePHCSSTATCol, "NurseHidePHCSSTATCol", Flag) \
    X(AllowDecimalQty, "NurseAllowDecimalQty", Flag) \
    X(HMORateByRoomClass, "NurseHMORateByRoomClass", Flag) \
    X(EnableHMORate, "EnableNurseHMORate", Flag) \
    X(NoChargesAfterDOrder, "NoChargesAfterDOrder", FlagAndNoRequestingGlobal) \
    X(ClinAssessRequireDx, "ClinAssessRequireDx", Flag) \
    X(ChkUnpaidAssessDOrder, "ChkUnpaidAssessDOrder", Flag) \
    X(HidePackageItemPrice, "HidePackageItemPrice", Flag) \
    X(DontMixPackages, "DontMixPackages", Flag) \
    X(NoDirectReturnSupplies, "NoDirectReturnSupplies", Flag) \
    X(FreeTypingPT, "FreeTypingPT", Flag) \
    X(OnlyShowPackageCSlip, "OnlyShowPackageCSlip", Flag) \
    X(NoPackageRevoke, "NoPackageRevoke", Flag) \
    X(NoPackageItemExclude, "NoPackageItemExclude", Flag) \
    X(HidePFFeeDischargeOrder, "HidePFFeeDischargeOrder", Flag) \
    X(DisableRoomTransferNotice, "DisableRoomTransferNotice", Flag) \
    X(GetFetalHeartRate, "GetFetalHeartRate", Flag) \
    X(EnableNewMultiStationAccess, "EnableNewMultiStationAccess", Flag) \
    X(MultiCancel, "MultiCancel", Flag) \
    X(InventoryRoomClassRate, "InventoryRoomClassRate", Flag) \
    X(NurseRequestWhenZeroStock, "NurseRequestWhenZeroStock", Flag) \
    X(EnableCLSched, "EnableCLSched", Flag) \
    X(DisablePackageIfNotTagged, "DisablePackageIfNotTagged", Flag) \
    X(ShowMedSheetByShift, "ShowMedSheetByShift", Flag) \
    X(ShowNurseSupervisorMonitoring, "ShowNurseSupervisorMonitoring", Flag) \
    X(ShowCodeBlue, "ShowCodeBlue", Flag) \
    X(ShowLevelOfCare, "ShowLevelOfCare", Flag) \
    X(NewDischargeMedication, "NewDischargeMedication", Flag) \
    X(LockNurseShifts, "LockNurseShifts", Flag) \
    X(AskForHAMADetails, "AskForHAMADetails", Flag) \
    X(AutoAttendingMedicalFeeEntry, "AutoAttendingMedicalFeeEntry", Flag) \
    X(SearchOtherExamRequests, "SearchOtherExamRequests", Flag) \
    X(ShowNewFormatIncomeReport, "ShowNewFormatIncomeReport", Flag) \
    X(AllowPrintHCPDraft, "AllowPrintHCPDraft", Flag) \
    X(NewDischargeMedicationV2, "NewDischargeMedicationV2", Flag) \
    X(ShowDischargedResultHistory, "ShowDischargedResultHistory", Flag) \
    X(EnableSpellChecker, "EnableSpellChecker", Flag) \
    X(DisableAutoUCaseHBPS, "DisableAutoUCaseHBPS", Flag) \
    X(EnablePulmoResultPrint, "EnablePulmoResultPrint", Flag) \
    X(EnableHSPostCharge, "NurseEnableHSPostCharge", Flag) \
    X(ShowReprintLab, "ShowReprintLab", Flag) \
    X(DisableLBCancellation, "DisableLBCancellation", Flag) \
    X(ORScheduleProcedureFreeTyping, "ORScheduleProcedureFreeTyping", Flag) \
    X(CheckS2LicenseForRegulatedDrugs, "CheckS2LicenseForRegulatedDrugs", Flag) \
    X(ShowPaidPatients, "NurseShowPaidPatients", Flag) \
    X(SupervisorEditAmountPostCharge, "NurseSupervisorEditAmountPostCharge", Flag) \
    X(AllowNurseRequestPHMarkUp, "AllowNurseRequestPHMarkUp", Flag) \
    X(AllowNurseRequestCSMarkUp, "AllowNurseRequestCSMarkUp", Flag) \
    X(NurseShift6AMTime, "NurseShift6AMTime", Flag) \
    X(NursesNotes_FDARFormat, "NursesNotes_FDARFormat", Flag) \
    X(NurseExpandChargesEntered, "NurseExpandChargesEntered", Flag) \
    X(NurseMoveFinalDiagnosisMenu, "NurseMoveFinalDiagnosisMenu", Flag) \
    X(NurseAddAttDr, "NurseAddAttDr", Flag) \
    X(NurseShowDosage, "NurseShowDosage", Flag) \
    X(NurseShowRoute, "NurseShowRoute", Flag) \
    X(NurseCheckPNF, "NurseCheckPNF", Flag) \
    X(NurseSchedClrSurgeon, "NurseSchedClrSurgeon", Flag) \
    X(ShowSchedExamReq, "ShowSchedExamReq", Flag) \
    X(EnableVitalRemarks3, "EnableVitalRemarks3", Flag) \
    X(NursesLabResultRemarksandStatus, "NursesLabResultRemarksandStatus", Flag) \
    X(NursePrintDcrOrderSlip, "NursePrintDcrOrderSlip", Flag) \
    X(NewDischargeMedicationV3, "NewDischargeMedicationV3", Flag) \
    X(RVSDescription, "RVSDescription", Flag) \
    X(NurseDietShowMealTime, "NurseDietShowMealTime", Flag) \
    X(NurseDietMealTime2, "NurseDietMealTime2", Flag) \
    X(NurseEnablePrintRequested, "NurseEnablePrintRequested", Flag) \
    X(StationHidePortableMachine, "StationHidePortableMachine", Flag) \
    X(EnableLabResultRelease, "EnableLabResultRelease", Flag) \
    X(CheckRemoteCharges, "NurseCheckRemoteCharges", FlagDefaultOn)

// Whole numbers, stored when the value is not empty: X(property, key, type,
// default, reset). The two mark-ups keep the value of the last load that set
// them (Kept): the hospital's mark-up screens expect them to survive a reload.
#define CLSPARAMETERS_NUMBERS(X) \
    X(PortableAmount, "RadioPortableAmount", qint32, 100, Reset) \
    X(PHCreditLimit, "PHCreditLimit", qint32, 0, Reset) \
    X(SystolicMax, "SystolicMax", qint16, 300, Reset) \
    X(DiastolicMin, "DiastolicMin", qint16, 0, Reset) \
    X(MaxRespiratoryRate, "MaxRespiratoryRate", qint16, 200, Reset) \
    X(MaxEntryQuantity, "NurseMaxQuantity", qint32, 9999, Reset) \
    X(MaxEntryAmount, "NurseMaxAmount", qint32, 99999999, Reset) \
    X(NurseRequestPHMarkUp, "NurseRequestPHMarkUp", qint32, 0, Kept) \
    X(NurseRequestCSMarkUp, "NurseRequestCSMarkUp", qint32, 0, Kept)

// Texts: X(property, key, default, rule). TextWhenNotEmpty: an empty value
// changes nothing; TextAlways: stored even when empty; TextFromDescription:
// "1" takes the row's Description; TextAsWord: "1" gives the word True;
// SetByFlag: written by the rule of another key (no key of its own).
#define CLSPARAMETERS_TEXTS(X) \
    X(BirCSlipFormat, "BirCSlipFormat", "", TextWhenNotEmpty) \
    X(ASPrefix, "NurseASPrefix", "", TextWhenNotEmpty) \
    X(CSPrefix, "NurseCSPrefix", "", TextWhenNotEmpty) \
    X(NewCSlipFormat, "CSlipFormat", "", TextWhenNotEmpty) \
    X(GlucoseRevenue, "GlucoseRevenue", "", TextWhenNotEmpty) \
    X(GlucoseCode, "GlucoseCode", "", TextWhenNotEmpty) \
    X(RequireCF4Start, "CF4RequireStart", "", TextWhenNotEmpty) \
    X(TestServer, "TestServerIP", "", TextWhenNotEmpty) \
    X(LiveServer, "LiveServerIP", "", TextWhenNotEmpty) \
    X(LimitReasonChars, "MinLimitReasonChars", "False", TextAsWord) \
    X(OXTankItemCode, "NurseOXTankItemCode", "", TextWhenNotEmpty) \
    X(DefaultDosage, "DefaultDosage", "", TextWhenNotEmpty) \
    X(NurseMaintenanceMsg, "", "Sorry, Corvella is under maintenance.", SetByFlag) \
    X(NurseNotifyRevokedNote, "NurseNotifyRevokedNote", "", TextFromDescription) \
    X(HideColumnsPatientListGrid, "NurseHideColumnsPatientListGrid", "", TextAlways) \
    X(RegulatedDrugsClassID, "RegulatedDrugsClassID", "", TextAlways) \
    X(NurseStationShiftFIFO, "NurseStationShiftFIFO", "", TextWhenNotEmpty)

/// The named settings of the station. One object serves the whole run
/// (modStart::Parameters()); nothing but LoadParameters() changes a value, and
/// reading a value never touches the database. A new object holds off, 0 and
/// empty until its first load.
class clsParameters
{
public:
#define X(property, key, rule) bool property() const { return m_flags[Flag_##property]; }
    CLSPARAMETERS_FLAGS(X)
#undef X
#define X(property, key, type, defaultValue, reset) type property() const { return type(m_numbers[Number_##property]); }
    CLSPARAMETERS_NUMBERS(X)
#undef X
#define X(property, key, defaultValue, rule) const QString &property() const { return m_texts[Text_##property]; }
    CLSPARAMETERS_TEXTS(X)
#undef X

    /// Resets every setting to its default (the two mark-ups excepted), then
    /// applies the active rows (status '1') of STATION..tbNurseSetup on the
    /// shared connection, in the order the server returns them. Keys are
    /// compared exactly, letter case included; unknown keys are ignored. A
    /// number that does not fit its setting skips that row only (it is
    /// written to the program log) and the other rows still apply. A failure
    /// of the query raises db::DbError to the caller, every value as it was.
    void LoadParameters();
    /// The rows LoadParameters reads, and their applying, apart: a caller
    /// that reads several settings tables reads all before it changes any.
    static db::Recordset ReadParameterRows();
    /// ReadParameterRows's question, for a batch of reads.
    static db::Sql ParameterRowsQuestion();
    void LoadParameters(db::Recordset rows);

    enum FlagId {
#define X(property, key, rule) Flag_##property,
        CLSPARAMETERS_FLAGS(X)
#undef X
        FlagCount
    };
    enum NumberId {
#define X(property, key, type, defaultValue, reset) Number_##property,
        CLSPARAMETERS_NUMBERS(X)
#undef X
        NumberCount
    };
    enum TextId {
#define X(property, key, defaultValue, rule) Text_##property,
        CLSPARAMETERS_TEXTS(X)
#undef X
        TextCount
    };

private:
    void resetToDefaults();
    /// Applies the current row of `rows`; answers false when its value does
    /// not fit the setting, so the caller can skip and report it.
    bool applyRow(const db::Recordset &rows);

    std::array<bool, FlagCount> m_flags{};
    std::array<qint32, NumberCount> m_numbers{};
    std::array<QString, TextCount> m_texts{};
};
