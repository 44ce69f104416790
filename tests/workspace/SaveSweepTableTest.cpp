// Every save the program has, one row a save: each place that writes through
// the save runner (db::runSave) or calls a procedure as a save of its own
// (db::callSavingProcedure), and the fault sweep of support/SaveFaults.h that
// drives it through its window (every fault kind at every statement, then a
// second save). The table is read against the source tree, so a new save
// shows here as a row to fill, and a row names a sweep that really runs.

#include "BuildInfo.h"
#include "support/TestsInTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <cstdio>

namespace {

// Compares a hand-kept table of saves with what a text scan of the source tree finds.
// savesInSource turns each call or declaration it recognises under src into a "file|save" key, and
// the first test checks those keys against the rows in both directions. sweepsInTests gathers the
// tests whose text runs the fault sweep, and the second test looks up there the sweep each row
// names. No save and no sweep is run here: the files are read from this path when the tests run,
// so it must still hold the sources then.
const QString kTree = QStringLiteral(STATION_SOURCE_DIR);

/// One save: the file under src/ that sends it, the name it is run under
/// (runSave's `what`, or the procedure called as a save), and the sweep that
/// drives it ("Suite.Case"), or why none does yet.
struct SaveRow
{
    // Relative to src, with forward slashes and the extension, since it is compared as text with
    // the scanned path. A save moved from a header to a .cpp file therefore needs its row changed.
    // A path under platform/ would never match, as the scan skips that directory.
    const char *file;
    // Compared letter for letter, case included, with the text the scan captured, so it repeats
    // the source's own spelling (both Station.. and STATION.. occur). Where the name is given as
    // an expression instead of a literal, the row holds that expression as written, such as
    // m_kind.procedure.
    const char *save;
    // Several rows may name the same sweep. Suite and case are spelled as in the TEST_F that runs
    // it, a DISABLED_ prefix included, because the whole name is looked up as one string. It may
    // be empty but not null: its first character is read without a check.
    const char *sweep; ///< empty: not swept yet, `note` says why
    // Left out, it is an empty string and not null, so its first character can be read directly.
    // The second test asks only whether it is empty: of the rows that share one sweep, at most one
    // may leave it so.
    const char *note = "";
};

// The saves shared by several windows are swept through one of them; the
// note names the others. A row without a sweep is a save still to be driven.
const SaveRow kSaves[] = {
    // Charges.
    {"charges/frmCharge.h", "frmCharge.PostEntryRows", "ChargeFaultsTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce",
     "with the dosage rule and the credit line on in the second pass"},
    {"charges/AssessmentSave.h", "charges.WriteAssessment", "AssessmentSaveTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce",
     "every assessment form writes through it"},
    {"charges/AssessmentSave.h", "STATION..sp_Nurse_PrintAssessment",
     "AssessmentSlipTest.EachFaultAtEachStatementOfAReprintsStagingIsToldAsItEndedAndStagedOnce"},
    {"charges/frmRecievable.h", "frmRecievable.PostEntryRows",
     "ReceivableFaultsTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"charges/frmRecievable.h", "frmRecievable.mshflexList_DblClick",
     "ReceivableFaultsTest.EachFaultAtEachStatementIsToldAsItEndedAndCancelledOnce"},
    {"charges/frmCharge.h", "frmCharge.revokeLine", "ChargeRevokeTest.EachFaultAtEachStatementIsToldAsItEndedAndRevokedOnce",
     "with MORVA's package right read for the nurse logged in, in the second pass"},
    {"charges/frmChargeSlipVerification.h", "charges.StoreFreeChargeSlipNumber", "ChargeSlipCounterTest.EachFaultAtEachStatementIsToldAsItEndedAndStoredOnce",
     "the charge-slip number dialog alone sends it (no menu opens the dialog); the charge and assessment saves take their numbers otherwise"},
    {"charges/frmCharge.h", "frmCharge.cmdCloseTank_Click",
     "ChargeListTest.EachFaultAtEachStatementIsToldAsItEndedAndClosedOnce"},
    {"charges/frmMarkupSettings.h", "Station..SaveNurseMarkupValues", "MarkupSettingsTest.EachFaultAtEachStatementIsToldAsItEndedAndStoredOnce"},
    // Pharmacy.
    {"pharmacy/PharmacyEntryForm.h", "PharmacyEntryForm.sendRequests",
     "PharmacyFaultsTest.EachFaultAtEachStatementIsToldAsItEndedAndSentOnce",
     "the three medicine entries share it; the credit limit on in the second pass"},
    {"pharmacy/frmCSREntry.h", "frmCSREntry.SaveRequests", "SupplyRequestTest.EachFaultAtEachStatementIsToldAsItEndedAndSentOnce",
     "the request form printed after the save (PrintPHCSRequest) in the second pass; company price and stock on hand are the line entry's"},
    {"pharmacy/frmHomeMeds.h", "frmHomeMeds.SaveRequests", "PharmacyFaultsTest.TakeHomeMedsAreToldAsTheirSaveEndedAndStoredOnce"},
    {"pharmacy/frmTranscription.h", "frmTranscription.SaveNotes", "TranscriptionTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"pharmacy/frmEyeCare.h", "frmEyeCare.SaveRequests", "EyeCareTest.EachFaultAtEachStatementIsToldAsItEndedAndSentOnce"},
    // Records.
    {"records/VitalSignsTab.h", "VitalSignsTab.writeEntry", "VitalSignsFaultsTest.EachFaultAtEachStatementIsToldAsItEndedAndStoredOnce",
     "an incomplete set with its remarks in the second pass (VSAllowINC, EnableVitalRemarks3); the clock's HalcretClient is off its path"},
    {"records/VitalSignsTab.h", "VitalSignsTab.DeleteEntry", "VitalSignsFaultsTest.ADeletionIsToldAsItEndedAndMadeOnce",
     "with the author check (EditVSByAuthor) read in the second pass"},
    {"records/NotesTab.h", "NotesTab.SaveNote", "RecordSavesFaultsTest.ANoteIsToldAsItsSaveEndedAndStoredOnce"},
    {"records/frmLevelCare.h", "frmLevelCare.SaveLevelOfCareEntry", "RecordSavesFaultsTest.ALevelOfCareIsToldAsItsSaveEndedAndStoredOnce"},
    {"records/frmCodeBlue.h", "frmCodeBlue.addEvent", "RecordSavesFaultsTest.ACodeBlueEventIsToldAsItsSaveEndedAndStoredOnce"},
    {"records/frmCodeBlue.h", "frmCodeBlue.updateEvent", "RecordFormsFaultsTest.ACodeBlueCorrectionIsToldAsItsSaveEndedAndStoredOnce"},
    {"records/ProfileTab.h", "ProfileTab.writeProfile", "ProfileTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"records/frmAdministeredMeds.h", "frmAdministeredMeds.Save", "AdministeredMedsTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"records/frmHtWt.h", "frmHtWt.Save", "RecordSavesFaultsTest.AHeightAndWeightIsToldAsItsSaveEndedAndStoredOnce"},
    {"records/frmCBGResult.h", "frmCBGResult.saveResult", "RecordFormsFaultsTest.AGlucoseResultIsToldAsItsSaveEndedAndStoredOnce",
     "Save; Validate saves through the same step"},
    {"records/frmCBGResult.h", "frmCBGResult.deleteResult", "RecordFormsFaultsTest.AGlucoseResultsDeletionIsToldAsItEndedAndMadeOnce"},
    {"records/frmDoctors.h", "frmDoctors.SaveDoctors", "DoctorsTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"records/PreOpRecordForm.h", "m_kind.procedure", "RecordFormsFaultsTest.APreOperativeChecklistIsToldAsItsSaveEndedAndStoredOnce",
     "the pre-operative records' procedures: the checklist's (STATION..Nurse_SavePreOp) swept; the pre-anesthetic evaluation's "
     "(STATION..Nurse_PreAnes) saves through the same step"},
    {"records/RecordSave.h", "RecordSave.replace", "RecordSavesFaultsTest.ARecordReplacedIsToldAsItsSaveEndedAndStoredOnce",
     "the record forms that replace their rows: swept through the against-medical-advice record; the fluid balance, the "
     "daily monitoring and the surgical consent save through the same step"},
    {"records/RecordSave.h", "RecordSave.deleteLogged", "RecordSavesFaultsTest.ARecordDeletedWithItsLogLineIsToldAsItEndedAndMadeOnce",
     "swept through the against-medical-advice record's Delete; the notes, the level of care, the code blue, the daily "
     "monitoring, the surgical consent and the pre-operative records delete through the same step"},
    // Requests.
    {"requests/RequestTab.h", "requestSend.SaveRequests", "SendRequestsTest.EachFaultAtEachStatementIsToldAsItEndedAndSentOnce"},
    {"requests/ScheduleTab.h", "ScheduleTab.saveRequest", "ScheduleTabTest.EachFaultAtEachStatementIsToldAsItEndedAndStoredOnce"},
    {"requests/ActivityTab.h", "ActivityTab.revoke", "ActivityTabTest.EachFaultAtEachStatementIsToldAsItEndedAndRevokedOnce"},
    {"requests/modLabRequestForm.h", "modLabRequestForm.ReplaceRequestFormLines", "LabRequestFormTest.EachFaultAtEachStatementOfTheReprintIsToldAsItEndedAndStagedOnce",
     "the Reprint of the question the send shows at ZORV"},
    {"requests/frmCathlabSched.h", "Schedule..SaveCLScheduleRequest", "CathlabScheduleTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce",
     "the new request swept; an update and a revoke send the same procedure, which changes only a waiting request"},
    // Returns.
    {"returns/ReturnEntryForm.h", "ReturnEntryForm.postLines", "PostReturnsTest.EachFaultAtEachStatementIsToldAsItEndedAndPostedOnce",
     "the returns sent as requests alone (NoDirectReturnSupplies) in the second pass"},
    {"returns/frmPendingReturnedItems.h", "frmPendingReturnedItems.cmdRevoke_Click",
     "PendingRequestsTest.EachFaultAtEachStatementIsToldAsItEndedAndRevokedOnce"},
    // Discharge.
    {"discharge/frmDCRInstructionMedicationSheetV3.h", "dischargeSheetV3.saveSheet",
     "DischargeSheetV3Test.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"discharge/frmHBPSCaseRate.h", "dischargeOrder.writeCaseRateOrder",
     "CaseRateOrderSendTest.EachFaultAtEachStatementIsToldAsItEndedAndSentOnce",
     "the oxygen tanks' and discharge instructions' reads in the send's second pass; "
     "the save with the checklist's ticks in CaseRateOrderSendTest.EachFaultAtEachStatementOfASaveWithItsTicksIsToldAsItEnded"},
    {"discharge/frmHBPSCaseRate.h", "dischargeOrder.revokeCaseRateOrder",
     "DischargeSavesFaultsTest.ACaseRateRevokeIsToldAsItEndedAndMadeOnce"},
    {"discharge/frmDCRInstructionMedicationSheetNew.h", "dischargeSheetNew.saveNewSheet",
     "DischargeSheetNewTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"discharge/DischargeSheetStore.h", "STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet",
     "SheetFaultsTest.ASheetIsToldAsItsSaveEndedAndStoredOnce", "the sheet's own save; inside dischargeSheetV3.saveSheet too"},
    {"discharge/DischargeCore.h", "discharge.recordDischarge", "DischargeMenuFaultsTest.ADischargeIsToldAsItEndedAndMadeOnce",
     "the discharge menu's discharge, with the insurer's one-day-stay rule on over a member in the second pass; "
     "inside DischargeWorklist.write for the discharge lists"},
    {"discharge/DischargeCore.h", "discharge.recordDischargeInformation",
     "PaidPatientsFaultsTest.TheResultAndDispositionAreToldAsTheirSaveEndedAndStoredOnce", "inside DischargeWorklist.write"},
    {"discharge/DischargeWorklist.h", "DischargeWorklist.write", "PaidPatientsFaultsTest.ADischargeIsToldAsItEndedAndMadeOnce",
     "the paid patients' and the discharge list share it; the save-only mode in PaidPatientsFaultsTest.TheResultAndDispositionAreToldAsTheirSaveEndedAndStoredOnce; "
     "the discharge list's own checks, with the insurer's one-day-stay rule on in the second pass, in DischargeListFaultsTest.ADischargeIsToldAsItEndedAndMadeOnce"},
    {"discharge/frmHBPS.h", "frmHBPS.saveOrder", "DischargeOrderFaultsTest.ASavedOrderIsToldAsItsSaveEndedAndStoredOnce"},
    {"discharge/frmHBPS.h", "frmHBPS.sendOrder", "DischargeOrderFaultsTest.ASentOrderIsToldAsItsSendEndedAndStoredOnce",
     "with the billing checklist, and the oxygen tanks', unpaid assessments' and discharge instructions' reads in the second pass; "
     "the separate claims' reset in DischargeOrderFaultsTest.ASendAfterTheMedicinesAreBroughtUpToDateIsToldAsItEnded"},
    {"discharge/frmHBPSCaseRate.h", "frmHBPSCaseRate.cmdResetDoctors_Click", "CaseRateFeesTest.AResetIsToldAsItEndedAndStoredOnce"},
    {"discharge/frmListOfCharges.h", "frmListOfCharges.SaveProblemCharges",
     "DischargeOrdersFaultsTest.ChargesByProblemAreToldAsTheirSaveEndedAndStoredOnce"},
    {"discharge/frmEditDiagnosis.h", "frmEditDiagnosis.writeDiagnoses",
     "DischargeOrdersFaultsTest.TheEditedFinalDiagnosisIsToldAsItsSaveEndedAndStoredOnce"},
    {"discharge/frmDischargeMenu.h", "Station..sp_Nurse_Save_NotificationForRoomTransfer",
     "RoomTransferFaultsTest.ANotificationToTheOtherStationIsToldAsItEndedAndStoredOnce"},
    {"discharge/frmDischargeMenu.h", "STATION..NurseReq_RmTransfer",
     "RoomTransferFaultsTest.ARequestToTheAdmittingOfficeIsToldAsItEndedAndStoredOnce"},
    {"lookups/RoomTransfers.h", "PATIENT_DATA..sp_Adm_RoomTransfer",
     "RoomTransferFaultsTest.ThePatientMovedIsToldAsTheTransferEndedAndStoredOnce"},
    {"discharge/PatientProblemEntry.h", "STATION..SavePatientProblem",
     "DischargeOrdersFaultsTest.PatientProblemsAreToldAsTheirSaveEndedAndStoredOnce",
     "through the single-problem dialog; the selection of the list of problems saves the same way"},
    {"discharge/frmHCPTemplate.h", "STATION..BuildHCP", "DischargeOrdersFaultsTest.AHomeCarePlanTemplateIsToldAsItsSaveEndedAndStoredOnce",
     "through the station's list of templates"},
    // The station, the workspace, the list and the results.
    {"station/frmNewPatients.h", "frmNewPatients.Acknowledge",
     "AcknowledgementListsTest.ANewPatientIsToldAsHerAcknowledgementEndedAndWrittenOnce", "with the emergency room's fee on"},
    {"station/frmProcessNotification.h", "RoomTransferNotices.Confirm", "RoomTransferNoticesTest.AZorvConfirmationIsToldAsItEndedAndMadeOnce"},
    {"station/frmConfirmedRequests.h", "frmConfirmedRequests.acknowledge",
     "AcknowledgementListsTest.EachFaultAtEachStatementIsToldAsItEndedAndAcknowledgedOnce",
     "swept through the cath lab's list, the operating room's shares it"},
    {"station/frmControlPanel.h", "frmControlPanel.SaveStationSettings",
     "StationSavesFaultsTest.TheControlPanelIsToldAsItsSaveEndedAndStoredOnce"},
    {"workspace/frmStopMeds.h", "frmStopMeds.Save", "UnitDoseListTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"workspace/frmCheckData.h", "frmCheckData.Save", "MissingAdmissionDataTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"workspace/frmPostDiet.h", "frmPostDiet.Save", "DietOrderTest.EachFaultAtEachStatementIsToldAsItEndedAndPostedOnce"},
    {"patient_list/frmPatientList.h", "modPrecautionTagging.TagPrecaution",
     "PrecautionTaggingTest.EachFaultAtEachStatementIsToldAsItEndedAndTaggedOnce"},
    {"lookups/RoomTransfers.h", "modStart.SettleRoomTransfer", "RoomTransferNoticesTest.AConfirmationIsToldAsItEndedAndMadeOnce",
     "the revocation in RoomTransferNoticesTest.ARevocationIsToldAsItEndedAndMadeOnce; the patient list's transfers share it"},
    {"results/frmAutoPrint.h", "frmAutoPrint.markAllPrinted", "AutoPrintTest.EachFaultAtEachStatementOfTheMarkIsToldAsItEndedAndMarkedOnce"},
    {"results/frmAutoPrint.h", "STATION..sp_Comm_UpdateMasterFile", "AutoPrintTest.EachFaultAtEachStatementOfTheMarkIsToldAsItEndedAndMarkedOnce",
     "a single result's Print"},
    {"results/modImagingPrint.h", "modImagingPrint.stageRadiologyResults",
     "ImagingPrintTest.EachFaultAtEachStatementOfTheStagingIsToldAsItEndedAndStagedOnce"},
    // The lone writes moved into saves of their own: not swept yet.
    {"results/frmPanicValues.h", "LabResultViewer.Show_Results", "PanicValuesTest.EachFaultAtEachStatementIsToldAsItEndedAndAcknowledgedOnce",
     "swept through the panic values' View Result: the viewing recorded in the laboratory's view history"},
    {"charges/AssessmentForm.h", "AssessmentForm.revoke", "AssessmentFormTest.EachFaultAtEachStatementIsToldAsItEndedAndRevokedOnce",
     "swept through the cash assessment, the clinical one shares it"},
    {"components/clsPatientSearch.h", "clsAdmission.DischargePatient", "PaidPatientsFaultsTest.ADischargeIsToldAsItEndedAndMadeOnce",
     "inside discharge.recordDischarge"},
    {"discharge/frmDCRInstructionMedicationSheet.h", "STATION..Save_Nurse_HomeCarePlan",
     "SheetFaultsTest.AHomeCarePlanIsToldAsItsSaveEndedAndStoredOnce"},
    {"discharge/frmListOfCharges.h", "frmListOfCharges.RemoveProblemCharge",
     "DischargeOrdersFaultsTest.ChargesByProblemAreToldAsTheirSaveEndedAndStoredOnce",
     "re-checks that the problem still holds the charge; calls STATION..Nurse_RemovePatientProblemCode"},
    {"discharge/frmPatientProblemMultiple.h", "frmPatientProblemMultiple.Remove",
     "DischargeOrdersFaultsTest.PatientProblemsAreToldAsTheirSaveEndedAndStoredOnce", "re-checks that the problem is still listed"},
    {"discharge/frmHBPS.h", "dischargeOrder.revokeOrder", "DischargeSavesFaultsTest.ARevokeIsToldAsItEndedAndMadeOnce",
     "the discharge order's Revoke; billing's revoke runs inside it"},
    {"patient_list/frmPatientList.h", "STATION..InventoryMonitoring",
     "ReportStagingFaultsTest.EachFaultAtEachStatementOfAStockMovementIsToldAsItEndedAndStagedOnce",
     "staged for its printout: the print the nurse asked for, done once the printout is shown"},
    {"patient_list/frmPatientList.h", "STATION..sp_Save_RoomOccupancy",
     "ReportStagingFaultsTest.EachFaultAtEachStatementOfARoomOccupancyIsToldAsItEndedAndStagedOnce",
     "staged for its printout after the month dialog, which reads the server's date before it opens"},
    {"patient_list/frmReportViewer.h", "frmReportViewer.CRViewer1_PrintButtonClicked",
     "ReportViewerTest.EachFaultAtEachStatementOfAStampedPrintIsToldAsItEndedAndStampedOnce",
     "the antimicrobial form's stamp as Print is pressed; the print log's row is no save of the nurse's: written after "
     "the print on the viewer's own timer through db::writeWhenDatabaseAnswers, it waits for a database that does not "
     "answer and is never told"},
    {"pharmacy/frmHomeMeds.h", "frmHomeMeds.Revoke", "PharmacyFaultsTest.ATakeHomeRequestRevokedIsToldAsItEndedAndRevokedOnce"},
    {"records/NotesTab.h", "STATION..sp_Nurse_Update_NurseNotes_New", "RecordSavesFaultsTest.ANoteCorrectionIsToldAsItsSaveEndedAndStoredOnce"},
    {"records/MedicineListUpdate.h", "STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines",
     "AdministeredMedsTest.EachFaultAtEachStatementOfTheListsUpdateIsToldAsItEndedAndListedOnce",
     "the list brought up to date with the pharmacy's postings as its panel is clicked (as the window opens, the same "
     "steps); after her saves the list is only read. The discharge order's send shares it, the medicine list's own "
     "update before the send's check, in DischargeOrderFaultsTest.ASendAfterTheMedicinesAreBroughtUpToDateIsToldAsItEnded: "
     "a send failing after it is told as not sent; and the pharmacy entry's medicine code Enter, where unadministered "
     "medicines are cleared before a new request, in "
     "PharmacyLineEntryTest.TheMedicineListBroughtUpToDateAtEnterIsToldAsItEndedAndStoredOnce"},
    {"records/frmAdministeredMeds.h", "STATION..sp_Nurse_Update_PatientMedicines",
     "AdministeredMedsTest.EachFaultAtEachStatementOfAnUpdateIsToldAsItEndedAndSavedOnce"},
    {"records/frmAdministeredMeds.h", "frmAdministeredMeds.cmdUpdateUnusedMeds",
     "AdministeredMedsTest.EachFaultAtEachStatementOfAnUpdateIsToldAsItEndedAndSavedOnce",
     "the unused medicines' Update, swept in the same test as the quantity from the patient, each a sweep of its own"},
    {"records/frmDocCompliance.h", "frmDocCompliance.Save", "RecordSavesFaultsTest.AComplianceNoteIsToldAsItsSaveEndedAndStoredOnce"},
    {"records/frmDoctors.h", "STATION..NurseSendSMSDischargeOrderNotice", "SMSNoticeTest.EachFaultAtEachStatementIsToldAsItEndedAndQueuedOnce"},
    {"records/frmMedicationRecord.h", "frmMedicationRecord.Save", "MedicationRecordTest.AnEntryIsToldAsItsSaveEndedAndStoredOnce"},
    {"records/frmPrecautions.h", "frmPrecautions.Save", "RecordSavesFaultsTest.PrecautionsAreToldAsTheirSaveEndedAndStoredOnce"},
    {"requests/frmNotificationforHemodialysis.h", "HEMODIALYSIS..sp_Save_Hemodialysis_Request", "HemodialysisNoticeTest.EachFaultAtEachStatementIsToldAsItEndedAndFiledOnce"},
    {"requests/frmPTRequestEntry.h", "frmPTRequestEntry.CancelRequest", "RehabilitationRequestTest.EachFaultAtEachStatementIsToldAsItEndedAndStoredOnce",
     "the cancellation and its log line in one save"},
    {"requests/frmPTRequestEntry.h", "frmPTRequestEntry.SavePTRequest", "RehabilitationRequestTest.EachFaultAtEachStatementIsToldAsItEndedAndStoredOnce",
     "the request's Save, swept in the same test as its cancellation, each a sweep of its own"},
    {"requests/frmRemarks.h", "STATION..sp_Nurse_Update_OtherInfo", "RemarksEntryTest.EachFaultAtEachStatementOfTheCategoriesIsToldAsItEndedAndStoredOnce"},
    {"results/LabResultList.h", "LabResultList.acknowledge", "LabResultListTest.EachFaultAtEachStatementIsToldAsItEndedAndReceivedOnce"},
    {"startup/frmUserRights.h", "STATION..spNurse_SaveUserRights", "UserRightsTest.RightsAreToldAsTheirSaveEndedAndStoredOnce"},
    {"station/RoomTransferNotices.h", "RoomTransferNotices.Revoke", "RoomTransferNoticesTest.AZorvRevocationIsToldAsItEndedAndMadeOnce",
     "the ZORV pending list's Revoke shares it"},
    {"station/frmClaimBillSLip.h", "frmClaimBillSLip.PrintClaimSlip",
     "ClaimSlipTest.EachFaultAtEachStatementOfAPrintIsToldAsItEndedAndMarkedOnce",
     "a print marks the admission's slips printed and leaves them listed until the list is opened again, so that printing "
     "again reprints: swept as the print the nurse asked for, done once the printout is shown"},
    {"station/frmListMSSReferrals.h", "frmListMSSReferrals.revoke", "MSSReferralTest.ARevocationIsToldAsItEndedAndMadeOnce"},
    {"station/frmMSSReferral.h", "Station..SaveNurseMSSReferral", "MSSReferralTest.AReferralIsToldAsItsSaveEndedAndStoredOnce"},
    {"station/frmRevokedRequests.h", "frmRevokedRequests.Acknowledge",
     "AcknowledgementListsTest.ARevokedRequestIsToldAsItsAcknowledgementEndedAndStampedOnce"},
    {"station/frmUpdateRoom.h", "frmUpdateRoom.Save", "RoomStatusTest.AStatusIsToldAsItsSaveEndedAndStoredOnce",
     "at both kinds of hospital"},
    {"requests/frmNotificationforHemodialysis.h", "frmNotificationforHemodialysis.RevokeNotification", "HemodialysisNoticeTest.ARevocationIsToldAsItEndedAndMadeOnce",
     "the revocation and its log line in one save, the notice read again inside it"},
    {"requests/frmScheduleRequestStatus.h", "frmScheduleRequestStatus.RevokeRequest", "ScheduleRequestStatusTest.EachFaultAtEachStatementIsToldAsItEndedAndRevokedOnce",
     "the request's status read again from the list inside the save"},
    {"pharmacy/frmTranscriptionStatus.h", "frmTranscriptionStatus.Revoke", "TranscriptionTest.ARevokeIsToldAsItEndedAndMadeOnce"},
    {"station/StationReport.h", "STATION..Nurse_dischargeList",
     "StationReportsMenuTest.EachFaultAtEachStatementOfTheDischargedListsStagingIsToldAsItEndedAndStagedOnce",
     "staged for its printout: the print the nurse asked for, done once the printout is shown"},
    {"station/StationReport.h", "PATIENT_DATA..sp_Adm_CensusByStation",
     "StationReportsMenuTest.EachFaultAtEachStatementOfTheCensusStagingIsToldAsItEndedAndStagedOnce",
     "staged for its printout after the date dialog: the print the nurse asked for, done once the printout is shown"},
    {"station/StationReport.h", "PATIENT_DATA..sp_adm_SummaryOfRoomTransfer",
     "StationReportsMenuTest.EachFaultAtEachStatementOfTheRoomTransfersStagingIsToldAsItEndedAndStagedOnce",
     "staged for its printout for the patient list's chosen patient"},
    {"charges/PostedChargeList.h", "STATION..sp_Nurse_ReprintChargeSlip",
     "ChargeSlipPrintTest.EachFaultAtEachStatementOfAReprintsStagingIsToldAsItEndedAndStagedOnce",
     "the posted charge's reprint staging; inside frmCharge.PostEntryRows' batch too, where the package slip is printed; "
     "the late charges send it too, called with the slip alone, swept by "
     "ReceivableSaveTest.EachFaultAtEachStatementOfAReprintsStagingIsToldAsItEndedAndStagedOnce"},
    {"returns/frmListPosted.h", "frmListPosted.GetChargeRecords",
     "PostReturnsTest.EachFaultAtEachStatementOfACreditMemosReprintIsToldAsItEndedAndStagedOnce",
     "the credit memo's reprint staging: the memo's lines erased and staged again together"},
    {"results/ResultsTab.h", "STATION..Nurse_addecg_rep",
     "HeartStagingTest.EachFaultAtEachStatementOfAHeartResultsStagingIsToldAsItEndedAndStagedOnce",
     "the electrocardiogram's printout staging, as the heart list's row is double-clicked"},
    {"results/ResultsTab.h", "STATION..Nurse_addpulmo_rep",
     "HeartStagingTest.EachFaultAtEachStatementOfAHeartResultsStagingIsToldAsItEndedAndStagedOnce",
     "the spirometry's printout staging, swept in the same test as the electrocardiogram's, a sweep of its own"},
    {"results/ResultsTab.h", "RADIOLOGY..spMRI_ResultPrint",
     "ImagingPrintTest.EachFaultAtEachStatementOfAnMriOrWomensCenterStagingIsToldAsItEndedAndStagedOnce",
     "the MRI's printout staging, through its sub-tab's View"},
    {"results/ResultsTab.h", "RADIOLOGY..spWC_ResultPrint",
     "ImagingPrintTest.EachFaultAtEachStatementOfAnMriOrWomensCenterStagingIsToldAsItEndedAndStagedOnce",
     "the women's center's printout staging, through its own sub-tab's View, swept in the same test as the MRI's"},
};

// Gives the whole file as text for the pattern scans. A file that cannot be opened gives an empty
// string, just as an empty file does, so it adds no save and no sweep; the rows that depend on it
// are then reported as unmatched.
QString readFile(const QString &path)
{
    QFile file(path);
    // The file is closed as it leaves scope, so a scan over the whole tree holds one file open at
    // a time.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// "file|save" for each save the source tree sends: the name given to the
/// save runner, or the procedure called as a save (its literal, else the
/// expression that holds it).
QSet<QString> savesInSource()
{
    // Matches a call up to its second argument, which names the save. The first argument may be a
    // plain expression or end in one pair of parentheses with none nested: runSave(connection(),
    // QStringLiteral("a.b") puts a.b in group 1, and runSave(db, m_kind.procedure puts
    // m_kind.procedure in group 2. Calls of another shape would need a wider pattern. The raw
    // string has its own delimiter because the pattern itself holds a closing parenthesis followed
    // by a quote.
    static const QRegularExpression call(
        QStringLiteral(R"re(\b(?:runSave|runSaveThenRead|callSavingProcedure)\(\s*[^,()]+(?:\([^()]*\))?\s*,\s*(?:QStringLiteral\("([^"]*)"\)|([\w.>-]+)))re"));
    // A window's owner (ui::WindowWork) declares each save once, by name.
    static const QRegularExpression declared(
        QStringLiteral(R"re(\b(?:declareSave|sharedSave)\(\s*(?:QStringLiteral\("([^"]*)"\)|([\w.>:-]+)))re"));
    // A set, because one file may send the same save from several calls, or both declare it and
    // run it; these fall together into one key and need one row. The same name sent from two files
    // stays two keys, since the path is part of each.
    QSet<QString> saves;
    const QString src = kTree + QStringLiteral("/src");
    // Headers are scanned as well as .cpp files: the rows above name headers, and a save sent from
    // a .cpp file has to show too.
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        // Taken relative to src, so that it reads like a row's file, for example
        // charges/frmCharge.h, wherever the tree lies on disk. The test below looks at the start
        // of this path, so it skips only the platform directory directly under src, not one of
        // that name deeper down.
        const QString path = QDir(src).relativeFilePath(full);
        // The runner itself and the layer's own uses of it.
        if (path.startsWith(QLatin1String("platform/")))
            continue;
        const QString text = readFile(full);
        // The iterator is moved on by next() in the body, hence no step in the loop head. Each
        // match ends at the save's name, so the search goes on through the remaining arguments,
        // and a call nested in them is found as a save of its own.
        for (auto match = call.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            // Group 1 holds a literal name and group 2 an expression; the pattern fills one or the
            // other. A literal frmCharge.PostEntryRows in charges/frmCharge.h becomes
            // charges/frmCharge.h|frmCharge.PostEntryRows, the same form the first test builds
            // from a row.
            saves.insert(path + u'|' + (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)));
        }
        // Here the name is the first argument. The expression part of this pattern also allows a
        // colon, so that a qualified name is captured whole and can be told apart below; without
        // it the name would be cut at the colon, and what stood before it would be taken for a
        // save of this file.
        for (auto match = declared.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            // A store's shared save (ui::sharedSave), declared by its
            // qualified name, is the store's row.
            if (m.captured(2).contains(QLatin1String("::")))
                continue;
            // An unqualified expression is kept as written, so its row must hold the expression
            // and not the text it stands for at run time.
            saves.insert(path + u'|' + (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)));
        }
    }
    return saves;
}

/// "Suite.Case" of each test of the tree whose body runs the fault sweep.
QSet<QString> sweepsInTests()
{
    // The multiline option lets ^ match at each line start, so a TEST_F is seen only where it
    // begins its line. Cases written with TEST are not looked for, which also keeps this file out
    // of the result: it lies under tests and holds the searched words itself.
    static const QRegularExpression test(QStringLiteral(R"(^TEST_F\((\w+),\s*(\w+)\))"), QRegularExpression::MultilineOption);
    QSet<QString> sweeps;
    // The tests are walked with their subdirectories and the file is not part of the result, so a
    // sweep can move to another .cpp file without a change to its row.
    QDirIterator it(kTree + QStringLiteral("/tests"), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // Must outlive the views made of it below: body points into this string and copies
        // nothing.
        const QString text = readFile(it.next());
        // The matches of the file are gathered before a body is looked at, since a body ends where
        // the next test starts and that offset comes from the next match.
        QList<QRegularExpressionMatch> tests;
        for (auto match = test.globalMatch(text); match.hasNext();)
            tests << match.next();
        for (qsizetype i = 0; i < tests.size(); ++i) {
            // Braces are not parsed: a body runs to the start of the next TEST_F, or to the end of
            // the file for the last test. Text before the first TEST_F belongs to no body, so a
            // fixture's helper defined there makes no test count by itself; the test that calls it
            // does.
            const qsizetype end = i + 1 < tests.size() ? tests[i + 1].capturedStart() : text.size();
            // mid takes a start and a length, hence the subtraction. With one header at 100 to 130
            // and the next starting at 400, the body starts at 130 and is 270 characters long.
            const QStringView body = QStringView(text).mid(tests[i].capturedEnd(), end - tests[i].capturedEnd());
            // A fixture's own helper (sweep(connection, kind), sweepStaging(...)) runs it too.
            static const QRegularExpression helper(QStringLiteral(R"(\bsweep\w*\()"));
            // The literal finds a direct call, the pattern a call through a helper whose name
            // starts with a small sweep. The pattern does not match runFaultSweep itself, where
            // Sweep has a capital and stands inside the word, so both checks are needed. A call of
            // runOpeningSweep matches neither and does not make a test count here.
            if (body.contains(QLatin1String("runFaultSweep(")) || helper.match(body).hasMatch())
                sweeps.insert(tests[i].captured(1) + u'.' + tests[i].captured(2));
        }
    }
    return sweeps;
}

} // namespace

// Checks both directions, since each finds what the other cannot: a row with no save in the
// source, and a save in the source with no row. A renamed save shows twice, its old key as the
// first kind and its new key as the second. The problems are gathered and reported together, so
// one run lists them all.
TEST(SaveSweepTable, ListsEverySaveOfTheProgramOnce)
{
    const QSet<QString> inSource = savesInSource();
    // Stops the test if the scan found nothing, as when the source directory is not at the path
    // built in. Without it each row would be reported as missing from the source; the path printed
    // here points at the cause instead.
    ASSERT_FALSE(inSource.isEmpty()) << kTree.toStdString();
    QSet<QString> listed;
    QStringList wrong;
    // Fills the set of listed keys while it checks the rows. The loop after it needs that set
    // complete, as a save can be called unlisted only once the whole table has been read.
    for (const SaveRow &row : kSaves) {
        // Built just as savesInSource builds its keys: path, bar, name. The table's texts are
        // plain ASCII, so fromLatin1 gives the same characters as the UTF-8 decoding of the
        // source.
        const QString key = QString::fromLatin1(row.file) + u'|' + QString::fromLatin1(row.save);
        // Asked before the insert, or each row would find itself. It is the pair that must be
        // unique: charges/frmCharge.h has several rows, each with another save.
        if (listed.contains(key))
            wrong << key + QStringLiteral(": listed twice");
        listed.insert(key);
        // A repeated row goes through this check as well, so one key can be reported for both
        // reasons.
        if (!inSource.contains(key))
            wrong << key + QStringLiteral(": listed, and no such save in the source");
    }
    for (const QString &key : inSource) {
        if (!listed.contains(key))
            wrong << key + QStringLiteral(": a save without a row");
    }
    // A QSet is walked in no fixed order, so the messages are sorted to read the same from run to
    // run. Each begins with its key, which also brings the problems of one file together.
    wrong.sort();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Works on the tests' text alone: it shows that a named test exists and holds a call of the sweep,
// not which save that sweep drives or whether it passes. Two things can fail it: rows that share a
// sweep without enough notes, and a row whose sweep is not among those found. The counts are for
// the printed summary and decide nothing.
TEST(SaveSweepTable, EachSweptRowNamesASweepThatRuns)
{
    // An empty result needs no check of its own: each row that names a sweep would then fail the
    // lookup below.
    const QSet<QString> sweeps = sweepsInTests();
    QStringList wrong;
    // This and the next counter count rows, not distinct tests, so a sweep named by two rows adds
    // two.
    int swept = 0;
    int off = 0;
    // A sweep that drives more than one row: a save run inside another's, or
    // a second click of the same window swept in the same test. Each row but
    // one says which, so that no window's own reads around its save go
    // unswept unremarked.
    QMap<QString, QList<const SaveRow *>> bySweep;
    // Bound by reference because the map keeps the row's address; a copy would be gone after its
    // turn of the loop. The rows stand in a constant array, so the pointers stay good for the
    // whole test. Rows without a sweep are left out, or they would gather under the empty name as
    // if they shared one.
    for (const SaveRow &row : kSaves) {
        if (*row.sweep)
            bySweep[QString::fromLatin1(row.sweep)] << &row;
    }
    int shared = 0;
    // A QMap gives its keys in order, so these messages follow the sweeps' names and need no sort.
    for (auto it = bySweep.cbegin(); it != bySweep.cend(); ++it) {
        if (it->size() < 2)
            continue;
        // Adds the rows of the group, not one for the sweep: a sweep named by two rows adds 2.
        shared += int(it->size());
        // Counts the empty notes of the group.
        // DischargeOrdersFaultsTest.ChargesByProblemAreToldAsTheirSaveEndedAndStoredOnce is named
        // by frmListOfCharges.SaveProblemCharges, without a note, and by
        // frmListOfCharges.RemoveProblemCharge, with one: two rows, unsaid is 1, and that is
        // accepted. Were the second note dropped too, unsaid would be 2 and the sweep reported.
        int unsaid = 0;
        for (const SaveRow *row : *it)
            unsaid += *row->note ? 0 : 1;
        if (unsaid > 1)
            wrong << QStringLiteral("%1: shared by %2 rows, %3 of them without a note saying how").arg(it.key()).arg(it->size()).arg(unsaid);
    }
    // A test is switched off by GoogleTest's DISABLED_ prefix on its case name, hence the dot in
    // the text searched for. Such a row is counted apart but must still be found among the tests:
    // the pattern that reads TEST_F captures the prefix as part of the name.
    for (const SaveRow &row : kSaves) {
        // An empty name would be found in no test, so such a row skips the lookup and both counts.
        // It still belongs to the total printed at the end.
        if (!*row.sweep)
            continue;
        // A sweep written and switched off until the save it drives is mended.
        if (QByteArray(row.sweep).contains(".DISABLED_"))
            ++off;
        else
            ++swept;
        // A test that was renamed, or whose text no longer runs the sweep, is reported once for
        // each row naming it, with that row's save and file. The row has already been counted by
        // then: the counts follow what the table says, not what the lookup found.
        if (!sweeps.contains(QString::fromLatin1(row.sweep)))
            wrong << QStringLiteral("%1 (%2): %3 is no test that runs the sweep").arg(row.save, row.file, row.sweep);
    }
    // EXPECT and not ASSERT, so that the summary below is printed even when the check fails.
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    // The cast is there because std::size gives a size_t and %d takes an int. The rows driven and
    // the rows written and off add up to the total when no row has an empty sweep; a difference is
    // the number of rows still without one.
    std::printf("[ sweep    ] %d of %d saves driven through their windows by the fault sweep; %d more written and off; "
                "%d rows share their sweep with another row, each saying how\n",
                swept, int(std::size(kSaves)), off, shared);
}
