// Every save a window's owner declares, one row a save: how it stands when
// another station writes between her opening the window and her Save. A ward
// has several computers; a save that writes back over what its window read
// must not put back, unseen, rows another station changed meanwhile. The
// table is read against the source tree, so a new save shows here as a row to
// fill, and a row that says the save is checked names a test that plays the
// other station's write against it.

#include "BuildInfo.h"
#include "support/TestsInTree.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <cstdio>

namespace twoStationsTable {

// Root of the source tree that both scans start from: src/ for the declared saves and tests/ for
// the test names. The files are read when the test runs, not when it is built, so the tree must
// still be at this path on the machine that runs it. The macro has to expand to a plain string
// literal for QStringLiteral to accept it.
const QString kTree = QStringLiteral(STATION_SOURCE_DIR);

/// How a save stands against another station's write between her opening
/// and her Save.
enum class Stands {
    // The widest of the checked kinds: what is compared is the content she was shown, not just a
    // status. If her window read value A, another station stored B, and she now saves C, the
    // stored B no longer matches A and her save must not replace it unseen. A row's note says what
    // is held, since a window may read more than one record.
    Holds,          ///< it holds what its window read (ui::WindowWork::holdAsRead): the test plays the other station's change
    // Narrower than holding the whole record: the write depends on the one status she acted on. A
    // request that was pending in her list and was settled elsewhere meanwhile is no longer in
    // that status, so the second change finds nothing it may move.
    StatusFromSeen, ///< it moves a status only from the status she saw (addOrRefuse, a re-read inside it): the test
    // A delete whose key matches no row is not an error in SQL; it just affects zero rows. This
    // kind is for saves that notice that outcome, so that she is not told of a deletion that did
    // not happen and no log line is written for it.
    GoneByKey,      ///< a correction or deletion by key that finds no row tells her so and logs nothing: the test
    // For saves that add rows but depend on a quantity or condition others can change. As an
    // example, with 4 left of an issue, two stations could each check a return of 3 beforehand and
    // together post 6. Asked again inside the save, the second finds 1 left and is refused.
    LimitRechecked, ///< a limit asked again inside the save: the test
    // An unchecked kind: the row must give its reason in the note and may not name a test. Some of
    // these saves do ask a condition again, as the note of frmEyeCare.SaveRequests says. To move
    // such a row to LimitRechecked, a test has to be named for it as well.
    NewRowsOnly,    ///< writes only new rows, or a log or staging keyed to her own work: the note says why
    // Also needs a note and no test, but is counted apart in the printed summary so that these
    // rows stay in sight. As the last value it has the number 5, which fixes the size of the
    // counter array in the second test; a kind added here needs that array enlarged.
    Left,           ///< not yet checked: the note says why
};

// One line of the table. Rows are filled by position, so changing the order of the fields would
// shift the texts in the rows below. File and save together form the row's identity; the other
// three fields say how it is judged.
struct SaveRow
{
    // Path below src/, with forward slashes, of the file where the declaring call is written. It
    // is half of the key matched against the scan, so moving a declaration to another file, or
    // from a header into its .cpp, means changing the row too.
    const char *file;
    // The name exactly as the source spells it, capitals included:
    // "Station..SaveNurseMarkupValues" and "STATION..BuildHCP" each follow their own declaration.
    // Where the call passes a variable and not a literal, the expression itself is the name, as
    // with m_kind.procedure.
    const char *save;
    // Decides which of the next two fields must be filled: a checked kind needs a test, the other
    // two need a note.
    Stands stands;
    // Must be written in each row, even as "". A field left out here would be a null pointer, and
    // the second test reads its first character without asking. Several rows may name the same
    // test, as the discharge windows do with one shared case.
    const char *test; ///< "Suite.Case" for the checked kinds; empty otherwise
    // May be left out for a checked save, where the named test speaks for itself; the default then
    // gives an empty text and not a null pointer. For the unchecked kinds an empty note is
    // reported.
    const char *note = "";
};

// The saves two windows share (a store's shared save) are the store's row.
const SaveRow kSaves[] = {
    // Charges.
    {"charges/AssessmentForm.h", "AssessmentForm.revoke", Stands::StatusFromSeen, "AssessmentFormTest.AnAssessmentRevokedOrPaidMeanwhileIsToldInWordsAndWritesNothing", "revoked only while its status, read again inside the save, still allows it"},
    {"charges/AssessmentSave.h", "STATION..sp_Nurse_PrintAssessment", Stands::NewRowsOnly, "", "stages the slip of the assessment she saves or reprints, keyed to its number"},
    {"charges/AssessmentSave.h", "charges.WriteAssessment", Stands::LimitRechecked, "AssessmentSaveTest.APatientMovedOrHisFinalOrderSentBeforeHerSaveRefusesTheLines", "writes her new assessment under a new number; the room its lines were priced at and the final discharge order are asked again inside the save"},
    {"charges/PostedChargeList.h", "STATION..sp_Nurse_ReprintChargeSlip", Stands::NewRowsOnly, "", "stages the slip she reprints"},
    {"charges/frmCharge.h", "frmCharge.PostEntryRows", Stands::LimitRechecked, "ChargeSaveTest.ALimitCrossedByAnotherStationSinceHerChecksRefusesTheSave", "posts her new lines; the limits are asked again inside the save"},
    {"charges/frmCharge.h", "frmCharge.cmdCloseTank_Click", Stands::StatusFromSeen, "ChargeListTest.ClosingATankIsCheckedInOrder", "closes the tank only while it is still open (Status = 1)"},
    {"charges/frmCharge.h", "frmCharge.revokeLine", Stands::StatusFromSeen, "ChargeRevokeTest.ALineRevokedMeanwhileIsToldInWordsAndWritesNothing"},
    {"charges/frmChargeSlipVerification.h", "charges.StoreFreeChargeSlipNumber", Stands::Left, "", "sets the station's slip counter to the first free number from the one she typed: the number she types is the counter's new value, whatever it stood at"},
    {"charges/frmMarkupSettings.h", "Station..SaveNurseMarkupValues", Stands::Holds,
     "ChargesTwoStationsTest.AMarkUpTypeChangedAtAnotherStationIsNotSavedOver",
     "the listed type as her Edit read it; a new type writes back over nothing"},
    {"charges/frmRecievable.h", "frmRecievable.PostEntryRows", Stands::LimitRechecked,
     "ReceivableSaveTest.ALimitCrossedByAnotherStationSinceHerChecksRefusesTheSave",
     "posts her new lines; the stock and the credit line are asked again inside the save"},
    {"charges/frmRecievable.h", "frmRecievable.mshflexList_DblClick", Stands::StatusFromSeen,
     "ReceivableSaveTest.ACancellationTakesItsRoadAndWritesWholeOrNothing",
     "the charge's total is read again inside the cancellation: a total already zero is not cancelled twice"},
    // The admission's discharge, written from the patient search.
    {"components/clsPatientSearch.h", "clsAdmission.DischargePatient", Stands::StatusFromSeen, "DischargeCoreTest.WhatTheComponentRefusesWritesNothing", "discharges only an admission not yet discharged (DcrDate IS NULL), refused inside the save; the discharge menu and lists send it through recordDischarge"},
    // Discharge.
    {"discharge/DischargeCore.h", "discharge.recordDischarge", Stands::StatusFromSeen, "DischargeCoreTest.WhatTheComponentRefusesWritesNothing", "an admission discharged meanwhile is told and nothing is written"},
    {"discharge/DischargeCore.h", "discharge.recordDischargeInformation", Stands::Holds,
     "DischargeWorklistTest.AChoiceOrDiagnosisStoredAtAnotherStationMeanwhileIsNeverWrittenOver",
     "sent only inside the discharge worklist's own save, which holds the result, disposition and final diagnosis it showed"},
    {"discharge/DischargeSheetStore.h", "STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet", Stands::Holds, "TwoStationsTest.HerSaveNeverStoresOverAnotherStationsChange", "the sheet as the window read it"},
    {"discharge/DischargeWorklist.h", "DischargeWorklist.write", Stands::Holds,
     "DischargeWorklistTest.AChoiceOrDiagnosisStoredAtAnotherStationMeanwhileIsNeverWrittenOver",
     "the result, disposition and final diagnosis as the worklist showed the patient, held at the head of its transaction"},
    {"discharge/PatientProblemEntry.h", "STATION..SavePatientProblem", Stands::NewRowsOnly, "", "adds her problem to the patient's list; one already listed is refused"},
    {"discharge/frmDCRInstructionMedicationSheet.h", "STATION..Save_Nurse_HomeCarePlan", Stands::Holds, "TwoStationsTest.HerSaveNeverStoresOverAnotherStationsChange", "the home care plan as the window read it"},
    {"discharge/frmDCRInstructionMedicationSheetNew.h", "dischargeSheetNew.saveNewSheet", Stands::Holds, "TwoStationsTest.HerSaveNeverStoresOverAnotherStationsChange", "the sheet and its return appointments as the window read them"},
    {"discharge/frmDCRInstructionMedicationSheetV3.h", "dischargeSheetV3.saveSheet", Stands::Holds, "TwoStationsTest.HerSaveNeverStoresOverAnotherStationsChange", "the sheet and its take-home medicines as the window read them"},
    {"discharge/frmDischargeMenu.h", "STATION..NurseReq_RmTransfer", Stands::NewRowsOnly, "", "sends her new room transfer request to the admitting office"},
    {"discharge/frmDischargeMenu.h", "Station..sp_Nurse_Save_NotificationForRoomTransfer", Stands::NewRowsOnly, "", "files her new notification to the receiving station"},
    {"discharge/frmEditDiagnosis.h", "frmEditDiagnosis.writeDiagnoses", Stands::Holds, "TwoStationsTest.HerSaveNeverStoresOverAnotherStationsChange", "the final diagnosis codes as the window read them"},
    {"discharge/frmHBPS.h", "dischargeOrder.revokeOrder", Stands::StatusFromSeen, "DischargeSavesFaultsTest.ARevokeIsToldAsItEndedAndMadeOnce", "revoked only while not revoked and not printed by billing, both read again inside the save"},
    {"discharge/frmHBPS.h", "frmHBPS.saveOrder", Stands::Holds, "TwoStationsTest.HerSaveNeverStoresOverAnotherStationsChange", "the order as the window read it"},
    {"discharge/frmHBPS.h", "frmHBPS.sendOrder", Stands::Holds, "TwoStationsTest.HerSaveNeverStoresOverAnotherStationsChange", "the order and the billing checklist as the window read them"},
    {"discharge/frmHBPSCaseRate.h", "dischargeOrder.revokeCaseRateOrder", Stands::StatusFromSeen, "DischargeSavesFaultsTest.ACaseRateRevokeIsToldAsItEndedAndMadeOnce", "revoked only while not revoked and not printed by billing, both read again inside the save"},
    {"discharge/frmHBPSCaseRate.h", "dischargeOrder.writeCaseRateOrder", Stands::Holds, "TwoStationsTest.HerSaveNeverStoresOverAnotherStationsChange", "the order, its fee lists, codes and checklist as the window read them"},
    {"discharge/frmHBPSCaseRate.h", "frmHBPSCaseRate.cmdResetDoctors_Click", Stands::Holds, "TwoStationsTest.TheFeeResetLeavesAFeeAddedAtAnotherStation", "deletes only the fee list she saw, held as the order holds it; the order's next Save starts from no fees"},
    {"discharge/frmHCPTemplate.h", "STATION..BuildHCP", Stands::Holds, "TwoStationsTest.HerSaveNeverStoresOverAnotherStationsChange", "the template as the window read it"},
    {"discharge/frmListOfCharges.h", "frmListOfCharges.RemoveProblemCharge", Stands::GoneByKey, "DischargeOrdersFaultsTest.ChargesByProblemAreToldAsTheirSaveEndedAndStoredOnce", "takes the charge off only while the problem, read again inside the save, still holds it; else told and nothing written"},
    {"discharge/frmListOfCharges.h", "frmListOfCharges.SaveProblemCharges", Stands::StatusFromSeen, "ChargesByProblemTest.ASaveOverChargesChangedAtAnotherStationWritesNothing", "both lists read again inside the save: a charge assigned or taken off at another station since refuses it, nothing written"},
    {"discharge/frmPatientProblemMultiple.h", "frmPatientProblemMultiple.Remove", Stands::GoneByKey, "DischargeOrdersFaultsTest.PatientProblemsAreToldAsTheirSaveEndedAndStoredOnce", "a problem already deleted is told so and nothing is written"},
    // Room transfers, shared by the station's notices, the patient list and the workspace.
    {"lookups/RoomTransfers.h", "PATIENT_DATA..sp_Adm_RoomTransfer", Stands::StatusFromSeen,
     "RoomTransferNoticesTest.ANoticeSettledElsewhereMeanwhileIsToldSo",
     "the transfer moves only while it still waits (refuseUnlessWaiting), at ZORV inside the confirmation; the discharge "
     "menu's room transfer sends it too"},
    {"lookups/RoomTransfers.h", "modStart.SettleRoomTransfer", Stands::StatusFromSeen,
     "RoomTransferNoticesTest.ARevocationOverANoticeSettledMeanwhileIsToldSo",
     "a transfer settled only while it still waits (refuseUnlessWaiting); the patient list and the workspace settle through it"},
    // The patient list.
    {"patient_list/frmPatientList.h", "STATION..InventoryMonitoring", Stands::NewRowsOnly, "",
     "stages the inventory report's rows for the printout she asked for"},
    {"patient_list/frmPatientList.h", "STATION..sp_Save_RoomOccupancy", Stands::NewRowsOnly, "",
     "stages the month's room occupancy, counted afresh from the admissions, for the printout she asked for"},
    {"patient_list/frmPatientList.h", "modPrecautionTagging.TagPrecaution", Stands::Holds,
     "PrecautionTaggingTest.ATagOverAPrecautionChangedAtAnotherStationIsRefused",
     "the precaution as the list painted it, then as read for the tag"},
    {"patient_list/frmReportViewer.h", "frmReportViewer.CRViewer1_PrintButtonClicked", Stands::NewRowsOnly, "",
     "logs the printing of the report she has open"},
    // Pharmacy.
    {"pharmacy/PharmacyEntryForm.h", "PharmacyEntryForm.sendRequests", Stands::LimitRechecked, "PharmacyRequestSaveTest.WhatTheSaveReliesOnChangedAtAnotherComputerSinceHerChecksRefusesIt", "sends her new requests, the dosage on the requests just written, in the same transaction; the final discharge order and the same medicine pending are asked again inside it"},
    {"pharmacy/frmCSREntry.h", "frmCSREntry.SaveRequests", Stands::LimitRechecked, "SupplyRequestTest.TheSameSupplyRequestedAtAnotherStationSinceHerChecksIsNotRequestedTwice", "sends her new supply requests, and their bypass log lines; the final discharge order and the same supply pending are asked again inside it"},
    {"pharmacy/frmEyeCare.h", "frmEyeCare.SaveRequests", Stands::NewRowsOnly, "", "sends her new requests; the final discharge order and the same item pending are asked again inside it, as the pharmacy request's are"},
    {"pharmacy/frmHomeMeds.h", "frmHomeMeds.Revoke", Stands::StatusFromSeen,
     "HomeMedsTest.ARequestRevokedMeanwhileIsToldInWordsAndKeepsItsRevoke"},
    {"pharmacy/frmHomeMeds.h", "frmHomeMeds.SaveRequests", Stands::NewRowsOnly, "", "sends her new take-home requests; the same medicine pending is asked again inside it, as the pharmacy request's is"},
    {"pharmacy/frmTranscription.h", "frmTranscription.SaveNotes", Stands::NewRowsOnly, "",
     "writes her new transcription lines under a new assessment number"},
    {"pharmacy/frmTranscriptionStatus.h", "frmTranscriptionStatus.Revoke", Stands::StatusFromSeen,
     "TranscriptionTest.ALineRevokedOrProcessedMeanwhileIsToldInWordsAndWritesNothing"},
    // Records.
    {"records/MedicineListUpdate.h", "STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines", Stands::NewRowsOnly, "", "brings the pharmacy's postings into the medicine list; writes nothing she typed"},
    {"records/NotesTab.h", "NotesTab.SaveNote", Stands::NewRowsOnly, "", "writes her new note"},
    {"records/NotesTab.h", "STATION..sp_Nurse_Update_NurseNotes_New", Stands::Holds, "TwoStationsRows.HerSaveGoesOnlyOverWhatSheSaw", "the note as the window read it"},
    {"records/PreOpRecordForm.h", "m_kind.procedure", Stands::Holds, "TwoStationsRows.HerSaveGoesOnlyOverWhatSheSaw", "the pre-operative checklist and the pre-anesthetic evaluation as the window read them"},
    {"records/ProfileTab.h", "ProfileTab.writeProfile", Stands::Holds, "TwoStationsRows.HerSaveGoesOnlyOverWhatSheSaw", "the profile as the tab read it"},
    {"records/RecordSave.h", "RecordSave.deleteLogged", Stands::GoneByKey, "RecordSavesFaultsTest.ARecordDeletedWithItsLogLineIsToldAsItEndedAndMadeOnce", "a record deleted meanwhile is told so and logs nothing"},
    {"records/RecordSave.h", "RecordSave.replace", Stands::Holds, "TwoStationsRows.HerSaveGoesOnlyOverWhatSheSaw", "the record as the form read it (leaving against advice, surgical consent, fluid balance, daily monitoring)"},
    {"records/VitalSignsTab.h", "VitalSignsTab.DeleteEntry", Stands::GoneByKey, "VitalSignsFaultsTest.AnEntryAlreadyGoneIsToldSoAndLogsNothing"},
    {"records/VitalSignsTab.h", "VitalSignsTab.writeEntry", Stands::Holds, "RecordsAtMidnightTest.ACorrectionOverAnotherStationsCorrectionIsRefused", "a new entry writes a new row over nothing read; a correction holds the entry as Edit read it, and one deleted meanwhile is told as deleted"},
    {"records/frmAdministeredMeds.h", "STATION..sp_Nurse_Update_PatientMedicines", Stands::Holds, "AdministeredMedsTest.AnUpdateOverAnotherStationsCorrectionIsRefusedAndKeepsHerEntries", "the line's order date and quantity from the patient as her boxes were filled from them"},
    {"records/frmAdministeredMeds.h", "frmAdministeredMeds.Save", Stands::LimitRechecked, "AdministeredMedsTest.ADoseBeyondWhatAnotherNurseLeftIsRefusedInsideTheSave"},
    {"records/frmAdministeredMeds.h", "frmAdministeredMeds.cmdUpdateUnusedMeds", Stands::LimitRechecked, "AdministeredMedsTest.AnUnusedQuantityBeyondWhatAnotherNurseLeftIsRefusedInsideItsSave"},
    {"records/frmCBGResult.h", "frmCBGResult.deleteResult", Stands::GoneByKey,
     "CBGResultTest.DeletingAResultAlreadyGoneWritesNothingAndSaysSo",
     "the hospital's procedure deletes it in the same trip, after the check that the result is still there"},
    {"records/frmCBGResult.h", "frmCBGResult.saveResult", Stands::Holds,
     "CBGResultTwoStationsTest.ASaveOverAResultChangedAtAnotherStationIsRefusedAndHerTypingKept",
     "the result as the window read it, its status with it: Save and Validate alike"},
    {"records/frmCodeBlue.h", "frmCodeBlue.addEvent", Stands::NewRowsOnly, "", "writes her new event"},
    {"records/frmCodeBlue.h", "frmCodeBlue.updateEvent", Stands::Holds, "CodeBlueTest.ACorrectionOverAnotherStationsCorrectionIsRefused", "the event as Edit read it; one deleted meanwhile is told as deleted"},
    {"records/frmDocCompliance.h", "frmDocCompliance.Save", Stands::Holds, "TwoStationsRows.HerSaveGoesOnlyOverWhatSheSaw", "the nurse's note of the order as the window read it"},
    {"records/frmDoctors.h", "STATION..NurseSendSMSDischargeOrderNotice", Stands::NewRowsOnly, "", "queues her new notice to the doctor"},
    {"records/frmDoctors.h", "frmDoctors.SaveDoctors", Stands::Holds, "TwoStationsRows.HerSaveGoesOnlyOverWhatSheSaw", "the patient's doctors as the window read them"},
    {"records/frmHtWt.h", "frmHtWt.Save", Stands::Holds, "TwoStationsRows.HerSaveGoesOnlyOverWhatSheSaw", "the height and weight entry as the window read it"},
    {"records/frmLevelCare.h", "frmLevelCare.SaveLevelOfCareEntry", Stands::Holds, "LevelOfCareTwoStationsTest.ACorrectionOverAnotherStationsCorrectionIsRefused", "a new entry of a date and shift already entered is refused; an edit holds the entry as Edit read it, and one deleted meanwhile is told as deleted"},
    {"records/frmMedicationRecord.h", "frmMedicationRecord.Save", Stands::NewRowsOnly, "", "writes her new entry"},
    {"records/frmPrecautions.h", "frmPrecautions.Save", Stands::Holds, "TwoStationsRows.HerSaveGoesOnlyOverWhatSheSaw", "the precautions as the window read them"},
    // Requests.
    {"requests/ActivityTab.h", "ActivityTab.revoke", Stands::StatusFromSeen,
     "ActivityTabTest.ARequestSettledSinceTheListWasReadIsNotRevokedAgain"},
    {"requests/RequestTab.h", "requestSend.SaveRequests", Stands::LimitRechecked, "SendRequestsTest.WhatTheSendReliesOnChangedAtAnotherComputerSinceHerChecksRefusesIt", "sends her new requests; the final discharge order, the room, the same exam pending and the credit line are asked again inside it"},
    {"requests/ScheduleTab.h", "ScheduleTab.saveRequest", Stands::NewRowsOnly, "", "sends her new request for an operation's schedule"},
    {"requests/frmCathlabSched.h", "Schedule..SaveCLScheduleRequest", Stands::Holds,
     "RequestsTwoStationsTest.AScheduleRequestChangedAtAnotherStationIsNotUpdatedOver",
     "an Update goes only over the request as her Edit read it; a new request and a revoke hold nothing, the revoke "
     "moving only a waiting request"},
    {"requests/frmNotificationforHemodialysis.h", "HEMODIALYSIS..sp_Save_Hemodialysis_Request", Stands::NewRowsOnly, "",
     "files her new notification; one still pending for the admission refuses it inside the save"},
    {"requests/frmNotificationforHemodialysis.h", "frmNotificationforHemodialysis.RevokeNotification", Stands::StatusFromSeen,
     "HemodialysisNoticeTest.ARevocationIsToldAsItEndedAndMadeOnce",
     "revoked only while still pending, its log line with it: a second revoke is told \"This request is no longer pending.\""},
    {"requests/frmPTRequestEntry.h", "frmPTRequestEntry.CancelRequest", Stands::StatusFromSeen,
     "RehabilitationRequestTest.OnlyAPendingRequestIsCancelled",
     "cancelled only while pending (Status = 'P'), its log line only with it"},
    {"requests/frmPTRequestEntry.h", "frmPTRequestEntry.SavePTRequest", Stands::NewRowsOnly, "", "writes her new request"},
    {"requests/frmRemarks.h", "STATION..sp_Nurse_Update_OtherInfo", Stands::Holds,
     "RemarksEntryTest.CategoriesChangedAtAnotherStationWhileTheDialogIsOpenAreNotStoredOver",
     "the admission's transplant and dialysis categories as the dialog read them as it opened, stored back at every "
     "Enter so that the request carries what it stores"},
    {"requests/frmScheduleRequestStatus.h", "frmScheduleRequestStatus.RevokeRequest", Stands::StatusFromSeen,
     "ScheduleRequestStatusTest.ARequestSettledSinceTheListWasReadIsNotRevoked"},
    {"requests/modLabRequestForm.h", "modLabRequestForm.ReplaceRequestFormLines", Stands::NewRowsOnly, "",
     "stages the request form's lines of her own printout, keyed to her"},
    // Results.
    {"results/LabResultList.h", "LabResultList.acknowledge", Stands::StatusFromSeen,
     "LabResultListTest.AResultReceivedSinceTheListWasReadIsNotReceivedAgain"},
    {"results/ResultsTab.h", "RADIOLOGY..spMRI_ResultPrint", Stands::NewRowsOnly, "", "stages the result she prints"},
    {"results/ResultsTab.h", "RADIOLOGY..spWC_ResultPrint", Stands::NewRowsOnly, "", "stages the result she prints"},
    {"results/ResultsTab.h", "STATION..Nurse_addecg_rep", Stands::NewRowsOnly, "", "stages the result she prints"},
    {"results/ResultsTab.h", "STATION..Nurse_addpulmo_rep", Stands::NewRowsOnly, "", "stages the result she prints"},
    {"results/frmAutoPrint.h", "STATION..sp_Comm_UpdateMasterFile", Stands::Left, "",
     "marks a result printed: the procedure stamps only a notice not yet stamped, and a mark another station made "
     "meanwhile is the same mark"},
    {"results/frmAutoPrint.h", "frmAutoPrint.markAllPrinted", Stands::Left, "",
     "the marks of the printed results together, as the row above"},
    {"results/frmPanicValues.h", "LabResultViewer.Show_Results", Stands::NewRowsOnly, "",
     "logs that she viewed the result"},
    {"results/modImagingPrint.h", "modImagingPrint.stageRadiologyResults", Stands::NewRowsOnly, "",
     "stages the results she prints"},
    // Returns.
    {"returns/ReturnEntryForm.h", "ReturnEntryForm.postLines", Stands::LimitRechecked, "PostReturnsTest.AReturnBeyondWhatAnotherStationLeftOfTheIssueIsRefusedInsideThePost", "posts her new return lines; what is left of each issue is asked again inside the post"},
    {"returns/frmListPosted.h", "frmListPosted.GetChargeRecords", Stands::NewRowsOnly, "", "stages the credit memo she prints"},
    {"returns/frmPendingReturnedItems.h", "frmPendingReturnedItems.cmdRevoke_Click", Stands::StatusFromSeen, "PendingRequestsTest.ARequestProcessedSinceTheListLoadedIsNotRevoked", "revoked only while still pending, its log line only with it"},
    // Start-up: the administrator's user rights.
    {"startup/frmUserRights.h", "STATION..spNurse_SaveUserRights", Stands::Holds,
     "StationTwoStationsTest.RightsChangedAtAnotherStationAreNotSavedOverUnseen",
     "the nurse's rights as the editor read them"},
    // The station.
    {"station/RoomTransferNotices.h", "RoomTransferNotices.Revoke", Stands::StatusFromSeen,
     "RoomTransferNoticesTest.ARevocationOverANoticeSettledMeanwhileIsToldSo"},
    {"station/StationReport.h", "PATIENT_DATA..sp_Adm_CensusByStation", Stands::NewRowsOnly, "",
     "stages the census she prints"},
    {"station/StationReport.h", "PATIENT_DATA..sp_adm_SummaryOfRoomTransfer", Stands::NewRowsOnly, "",
     "stages the room transfers she prints"},
    {"station/StationReport.h", "STATION..Nurse_dischargeList", Stands::NewRowsOnly, "", "stages the discharges she prints"},
    {"station/frmClaimBillSLip.h", "frmClaimBillSLip.PrintClaimSlip", Stands::Left, "",
     "marks the admission's slips printed by her as she prints them; the list keeps a printed admission for a reprint, "
     "which marks them again"},
    {"station/frmConfirmedRequests.h", "frmConfirmedRequests.acknowledge", Stands::StatusFromSeen,
     "AcknowledgementListsTest.AnEntryAcknowledgedMeanwhileIsToldAndNotWrittenAgain"},
    {"station/frmControlPanel.h", "frmControlPanel.SaveStationSettings", Stands::Holds,
     "StationTwoStationsTest.ASaveOverWhatAnotherStationChangedIsRefusedAndHerEntriesKept",
     "the hospital's and the nursing switches and the four named settings the panel shows"},
    {"station/frmListMSSReferrals.h", "frmListMSSReferrals.revoke", Stands::StatusFromSeen,
     "MSSReferralTest.ARevokeOfAReferralDecidedMeanwhileIsRefused"},
    {"station/frmMSSReferral.h", "Station..SaveNurseMSSReferral", Stands::NewRowsOnly, "", "writes her new referral under a new number"},
    {"station/frmNewPatients.h", "frmNewPatients.Acknowledge", Stands::StatusFromSeen,
     "AcknowledgementListsTest.AnEntryAcknowledgedMeanwhileIsToldAndNotWrittenAgain",
     "acknowledged only while the station still lists the patient as new"},
    {"station/frmProcessNotification.h", "RoomTransferNotices.Confirm", Stands::StatusFromSeen,
     "RoomTransferNoticesTest.ANoticeSettledElsewhereMeanwhileIsToldSo"},
    {"station/frmRevokedRequests.h", "frmRevokedRequests.Acknowledge", Stands::StatusFromSeen,
     "AcknowledgementListsTest.AnEntryAcknowledgedMeanwhileIsToldAndNotWrittenAgain"},
    {"station/frmUpdateRoom.h", "frmUpdateRoom.Save", Stands::StatusFromSeen, "RoomStatusTwoStationsTest.AStatusChangedAtAnotherStationIsNotUpdatedOver", "the room's status moves only from the one the list showed"},
    // The workspace.
    {"workspace/frmCheckData.h", "frmCheckData.Save", Stands::Holds,
     "CheckDataTwoStationsTest.AnotherStationsDietOrDiagnosisSinceHerOpeningIsKeptAndSheIsTold",
     "the diet and the diagnoses her opening read"},
    {"workspace/frmPostDiet.h", "frmPostDiet.Save", Stands::Holds, "WorkspacePatientTest.AnotherStationsDietOrderSinceHerOpeningRefusesHerSave", "the diet as the window read it"},
    {"workspace/frmStopMeds.h", "frmStopMeds.Save", Stands::Holds,
     "WorkspaceTwoStationsTest.UnitDoseMarksChangedAtAnotherStationAreNotSavedOver",
     "the marks of the lines she changed as the list read them, in the list's own trip; a line she left stands"},
};

/// "file|save" for each save a window's owner declares under src/: the name
/// given to declareSave, or to sharedSave by the store that shares it.
QSet<QString> declaredSaves()
{
    // Group 1 takes the name from a QStringLiteral, group 2 an expression such as
    // m_kind.procedure. The \s* also crosses line breaks, so a call wrapped after its bracket is
    // still found. A name split into two adjacent literals would fail the first form and be
    // captured as the bare word QStringLiteral, which matches no row. The raw string needs its own
    // delimiter because the pattern contains a bracket followed by a quote, which would otherwise
    // end it.
    static const QRegularExpression declared(
        QStringLiteral(R"re(\b(?:declareSave|sharedSave)\(\s*(?:QStringLiteral\("([^"]*)"\)|([\w.>:-]+)))re"));
    // A set, so a save declared by several calls in one file under the same name counts once and
    // needs one row.
    QSet<QString> saves;
    // Paths are made relative to this folder, which is why the rows begin with "charges/" or
    // "records/" and not with "src/".
    const QString src = kTree + QStringLiteral("/src");
    // Headers and .cpp files are both scanned, in all subfolders, so a declaration is found
    // wherever a window keeps it.
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        // Qt gives this path with forward slashes on each platform, so the keys compare equal to
        // the rows on Windows as well.
        const QString path = QDir(src).relativeFilePath(full);
        // The owner itself and the kit's own examples.
        if (path.startsWith(QLatin1String("platform/")))
            continue;
        // The file is matched as one text and not line by line, which is what lets the pattern
        // follow a call over a line break.
        const QString text = testsupport::treeFileText(full);
        // There is no step expression because next() in the body moves the iterator on. A file may
        // declare several saves, so the search goes on to the end of the text.
        for (auto match = declared.globalMatch(text); match.hasNext();) {
            // Exactly one of the two groups holds text for an ordinary call. With an empty group 1
            // and "::" in group 2, the call passes on a name that a store owns. The store's own
            // sharedSave call yields the key, so taking this one too would ask for a second row
            // for the same save.
            const QRegularExpressionMatch m = match.next();
            // A store's shared save, declared by a window by its qualified
            // name, is the store's row.
            if (m.captured(1).isEmpty() && m.captured(2).contains(QLatin1String("::")))
                continue;
            // Builds the same "file|save" form the first test builds from a row, for example
            // "charges/frmCharge.h|frmCharge.revokeLine". If either side changes its separator or
            // path form, nothing matches any more. A literal name is preferred; the expression is
            // used when there is none.
            saves.insert(path + u'|' + (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)));
        }
    }
    // An empty result means that nothing was found under src/, which the caller treats as a
    // failure of the scan and not as a tree without saves.
    return saves;
}

/// "Suite.Case" of every test of the tree.
QSet<QString> testsInTree()
{
    // MultilineOption lets ^ match at the start of each line; without it a test would be found
    // only at the very start of a file. The macro must begin its line, so an indented or
    // commented-out test does not count. TEST, TEST_F and TEST_P are recognised, and the name may
    // wrap to the next line after the comma.
    static const QRegularExpression test(QStringLiteral(R"(^TEST(?:_F|_P)?\((\w+),\s*(\w+)\))"),
                                         QRegularExpression::MultilineOption);
    QSet<QString> tests;
    // Test bodies are looked for in .cpp files alone, so a test defined in a header would be
    // unknown to the table.
    QDirIterator it(kTree + QStringLiteral("/tests"), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString text = testsupport::treeFileText(it.next());
        for (auto match = test.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            // Gives the form a row's test field uses: TEST_F(ChargeListTest,
            // ClosingATankIsCheckedInOrder) becomes "ChargeListTest.ClosingATankIsCheckedInOrder".
            // For a TEST_P the names are those in the source, without the prefix and number that
            // gtest adds when it runs the instances.
            tests.insert(m.captured(1) + u'.' + m.captured(2));
        }
    }
    return tests;
}

// Splits the six kinds into those that must name a test and those that must give a reason instead.
// The second test relies on this split for both demands.
bool checked(Stands stands)
{
    // The checked kinds are listed by name, so a kind added to Stands counts as unchecked until it
    // is added here, and its rows would be asked for a note and refused a test.
    return stands == Stands::Holds || stands == Stands::StatusFromSeen || stands == Stands::GoneByKey
           || stands == Stands::LimitRechecked;
}

// Compares the table and the source in both directions: a row without a save, and a save without a
// row. Findings are gathered and reported together, so one run shows all the rows to mend after a
// larger change.
TEST(TwoStationsTable, ListsEveryDeclaredSaveOnce)
{
    const QSet<QString> inSource = declaredSaves();
    // Stops here when the scan found nothing, and prints the root it used. Otherwise a wrong path
    // would report each row of the table as missing from the source and hide the real cause.
    ASSERT_FALSE(inSource.isEmpty()) << kTree.toStdString();
    QSet<QString> listed;
    QStringList wrong;
    for (const SaveRow &row : kSaves) {
        // The file is part of the key, so the same save name declared in two files makes two keys
        // and needs two rows. The comparison is case-sensitive.
        const QString key = QString::fromLatin1(row.file) + u'|' + QString::fromLatin1(row.save);
        // Asked before the insert below; the other way round each row would find itself. A key
        // listed three times is reported twice, once for each repeat.
        if (listed.contains(key))
            wrong << key + QStringLiteral(": listed twice");
        listed.insert(key);
        // Catches rows left behind when a save is renamed, removed or moved to another file. A
        // rename shows up twice: the old key is reported here and the new one in the loop below.
        if (!inSource.contains(key))
            wrong << key + QStringLiteral(": listed, and no such save in the source");
    }
    // The opposite direction, which is what makes a newly declared save fail the test until
    // someone decides how it stands. It runs after the table has been read in full, since listed
    // must be complete by then.
    for (const QString &key : inSource) {
        if (!listed.contains(key))
            wrong << key + QStringLiteral(": a save without a row saying how it stands against another station's change");
    }
    // QSet gives its keys in no fixed order, so without sorting the same findings could come out
    // differently from run to run. Sorted, they also group by folder and file, as each begins with
    // its key.
    wrong.sort();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

// Checks each row for itself, without looking at the saves in the source. It proves that a named
// test exists, not what that test does, so whoever fills a row must see to it that the test plays
// the other station's write.
TEST(TwoStationsTable, EachRowSaysHowItStandsWithItsTestOrItsReason)
{
    const QSet<QString> tests = testsInTree();
    // Without this, a scan that found no tests would make each checked row look as if it named a
    // test that does not exist.
    ASSERT_FALSE(tests.isEmpty());
    QStringList wrong;
    // One counter per kind, indexed by the number of the enumerator from Holds = 0 to Left = 5.
    // The size must grow with Stands, or a new kind would write past the end. The braces set the
    // counters to zero.
    int byKind[6] = {};
    for (const SaveRow &row : kSaves) {
        // Both texts go in with a single arg() call, which fills %1 and %2 in one pass, so a
        // percent sign inside a name would not be taken for a placeholder.
        const QString where = QStringLiteral("%1 (%2)").arg(QLatin1String(row.save), QLatin1String(row.file));
        // Counted before the row is judged, so rows reported as wrong are in the summary too and
        // the six counts add up to the number of rows.
        ++byKind[int(row.stands)];
        if (checked(row.stands)) {
            // Reads the first character: an empty text starts with its end mark, which counts as
            // false. An empty name is reported as missing and is not looked up as well, so a row
            // gets one message here. A name that is given must match a test exactly, so renaming a
            // test means changing the rows that name it.
            if (!*row.test)
                wrong << where + QStringLiteral(": checked, and no test named");
            else if (!tests.contains(QString::fromLatin1(row.test)))
                wrong << where + QStringLiteral(": %1 is no test of the tree").arg(QLatin1String(row.test));
        } else {
            // A test on an unchecked row is reported because the two contradict each other: either
            // the kind is out of date or the test belongs to another row. This and the note check
            // are independent, so one row can be reported for both.
            if (*row.test)
                wrong << where + QStringLiteral(": a test named for a save that is not checked");
            if (!*row.note)
                wrong << where + QStringLiteral(": no reason given");
        }
    }
    // Checked before the summary is printed, but as an EXPECT, so the counts still come out when
    // rows are wrong.
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    // Printed on success as well, to show in the test output how many saves stand in each kind. It
    // decides nothing about the result. The arguments must stay in the order of the words in the
    // format text, and the table's size is cast because %d expects an int while std::size gives a
    // size_t.
    std::printf("[ stations ] %d saves: %d hold what they read, %d move a status only from the one seen, %d find their row "
                "by key or say it is gone, %d ask their limit again, %d write only new rows, %d left\n",
                int(std::size(kSaves)), byKind[int(Stands::Holds)], byKind[int(Stands::StatusFromSeen)],
                byKind[int(Stands::GoneByKey)], byKind[int(Stands::LimitRechecked)], byKind[int(Stands::NewRowsOnly)],
                byKind[int(Stands::Left)]);
}

} // namespace twoStationsTable
