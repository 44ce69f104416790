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

const QString kTree = QStringLiteral(STATION_SOURCE_DIR);

/// How a save stands against another station's write between her opening
/// and her Save.
enum class Stands {
    Holds,          ///< it holds what its window read (ui::WindowWork::holdAsRead): the test plays the other station's change
    StatusFromSeen, ///< it moves a status only from the status she saw (addOrRefuse, a re-read inside it): the test
    GoneByKey,      ///< a correction or deletion by key that finds no row tells her so and logs nothing: the test
    LimitRechecked, ///< a limit asked again inside the save: the test
    NewRowsOnly,    ///< writes only new rows, or a log or staging keyed to her own work: the note says why
    Left,           ///< not yet checked: the note says why
};

struct SaveRow
{
    const char *file;
    const char *save;
    Stands stands;
    const char *test; ///< "Suite.Case" for the checked kinds; empty otherwise
    const char *note = "";
};

constexpr const char *kBeingMoved = "being moved";

// The saves two windows share (a store's shared save) are the store's row.
const SaveRow kSaves[] = {
    // Charges.
    {"charges/AssessmentForm.h", "AssessmentForm.revoke", Stands::Left, "", kBeingMoved},
    {"charges/AssessmentSave.h", "STATION..sp_Nurse_PrintAssessment", Stands::Left, "", kBeingMoved},
    {"charges/AssessmentSave.h", "charges.WriteAssessment", Stands::Left, "", kBeingMoved},
    {"charges/PostedChargeList.h", "STATION..sp_Nurse_ReprintChargeSlip", Stands::Left, "", kBeingMoved},
    {"charges/frmCharge.h", "frmCharge.PostEntryRows", Stands::Left, "", kBeingMoved},
    {"charges/frmCharge.h", "frmCharge.cmdCloseTank_Click", Stands::Left, "", kBeingMoved},
    {"charges/frmCharge.h", "frmCharge.revokeLine", Stands::Left, "", kBeingMoved},
    {"charges/frmChargeSlipVerification.h", "charges.StoreFreeChargeSlipNumber", Stands::Left, "", kBeingMoved},
    {"charges/frmMarkupSettings.h", "Station..SaveNurseMarkupValues", Stands::Left, "", kBeingMoved},
    {"charges/frmRecievable.h", "frmRecievable.PostEntryRows", Stands::Left, "", kBeingMoved},
    {"charges/frmRecievable.h", "frmRecievable.mshflexList_DblClick", Stands::Left, "", kBeingMoved},
    // The admission's discharge, written from the patient search.
    {"components/clsPatientSearch.h", "clsAdmission.DischargePatient", Stands::Left, "", kBeingMoved},
    // Discharge.
    {"discharge/DischargeCore.h", "discharge.recordDischarge", Stands::Left, "", kBeingMoved},
    {"discharge/DischargeCore.h", "discharge.recordDischargeInformation", Stands::Left, "", kBeingMoved},
    {"discharge/DischargeOrderSteps.h", "STATION..Nurse_SendDcrNotice", Stands::Left, "", kBeingMoved},
    {"discharge/DischargeSheetStore.h", "STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet", Stands::Left, "",
     kBeingMoved},
    {"discharge/DischargeWorklist.h", "DischargeWorklist.write", Stands::Left, "", kBeingMoved},
    {"discharge/PatientProblemEntry.h", "STATION..SavePatientProblem", Stands::Left, "", kBeingMoved},
    {"discharge/frmDCRInstructionMedicationSheet.h", "STATION..Save_Nurse_HomeCarePlan", Stands::Left, "", kBeingMoved},
    {"discharge/frmDCRInstructionMedicationSheetNew.h", "dischargeSheetNew.saveNewSheet", Stands::Left, "", kBeingMoved},
    {"discharge/frmDCRInstructionMedicationSheetV3.h", "dischargeSheetV3.saveSheet", Stands::Left, "", kBeingMoved},
    {"discharge/frmDischargeMenu.h", "STATION..NurseReq_RmTransfer", Stands::Left, "", kBeingMoved},
    {"discharge/frmDischargeMenu.h", "Station..sp_Nurse_Save_NotificationForRoomTransfer", Stands::Left, "", kBeingMoved},
    {"discharge/frmEditDiagnosis.h", "frmEditDiagnosis.writeDiagnoses", Stands::Left, "", kBeingMoved},
    {"discharge/frmHBPS.h", "dischargeOrder.revokeOrder", Stands::Left, "", kBeingMoved},
    {"discharge/frmHBPS.h", "frmHBPS.saveOrder", Stands::Left, "", kBeingMoved},
    {"discharge/frmHBPS.h", "frmHBPS.sendOrder", Stands::Left, "", kBeingMoved},
    {"discharge/frmHBPSCaseRate.h", "dischargeOrder.revokeCaseRateOrder", Stands::Left, "", kBeingMoved},
    {"discharge/frmHBPSCaseRate.h", "dischargeOrder.writeCaseRateOrder", Stands::Left, "", kBeingMoved},
    {"discharge/frmHBPSCaseRate.h", "frmHBPSCaseRate.cmdResetDoctors_Click", Stands::Left, "", kBeingMoved},
    {"discharge/frmHCPTemplate.h", "STATION..BuildHCP", Stands::Left, "", kBeingMoved},
    {"discharge/frmListOfCharges.h", "frmListOfCharges.RemoveProblemCharge", Stands::Left, "", kBeingMoved},
    {"discharge/frmListOfCharges.h", "frmListOfCharges.SaveProblemCharges", Stands::Left, "", kBeingMoved},
    {"discharge/frmPatientProblemMultiple.h", "frmPatientProblemMultiple.Remove", Stands::Left, "", kBeingMoved},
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
    {"patient_list/frmPatientList.h", "modPrecautionTagging.TagPrecaution", Stands::Left, "",
     "sets the patient's precaution whatever another station set since the list was read; the patient list is another "
     "area's, not moved here"},
    {"patient_list/frmReportViewer.h", "frmReportViewer.CRViewer1_PrintButtonClicked", Stands::NewRowsOnly, "",
     "logs the printing of the report she has open"},
    // Pharmacy.
    {"pharmacy/PharmacyEntryForm.h", "PharmacyEntryForm.sendRequests", Stands::Left, "", kBeingMoved},
    {"pharmacy/frmCSREntry.h", "frmCSREntry.SaveRequests", Stands::Left, "", kBeingMoved},
    {"pharmacy/frmEyeCare.h", "frmEyeCare.SaveRequests", Stands::Left, "", kBeingMoved},
    {"pharmacy/frmHomeMeds.h", "frmHomeMeds.Revoke", Stands::StatusFromSeen,
     "HomeMedsTest.ARequestRevokedMeanwhileIsToldInWordsAndKeepsItsRevoke"},
    {"pharmacy/frmHomeMeds.h", "frmHomeMeds.SaveRequests", Stands::Left, "", kBeingMoved},
    {"pharmacy/frmTranscription.h", "frmTranscription.SaveNotes", Stands::NewRowsOnly, "",
     "writes her new transcription lines under a new assessment number"},
    {"pharmacy/frmTranscriptionStatus.h", "frmTranscriptionStatus.Revoke", Stands::StatusFromSeen,
     "TranscriptionTest.ALineRevokedOrProcessedMeanwhileIsToldInWordsAndWritesNothing"},
    // Records.
    {"records/MedicineListUpdate.h", "STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines", Stands::Left, "",
     kBeingMoved},
    {"records/NotesTab.h", "NotesTab.SaveNote", Stands::Left, "", kBeingMoved},
    {"records/NotesTab.h", "STATION..sp_Nurse_Update_NurseNotes_New", Stands::Left, "", kBeingMoved},
    {"records/PreOpRecordForm.h", "m_kind.procedure", Stands::Left, "", kBeingMoved},
    {"records/ProfileTab.h", "ProfileTab.writeProfile", Stands::Left, "", kBeingMoved},
    {"records/RecordSave.h", "RecordSave.deleteLogged", Stands::Left, "", kBeingMoved},
    {"records/RecordSave.h", "RecordSave.replace", Stands::Left, "", kBeingMoved},
    {"records/VitalSignsTab.h", "VitalSignsTab.DeleteEntry", Stands::Left, "", kBeingMoved},
    {"records/VitalSignsTab.h", "VitalSignsTab.writeEntry", Stands::Left, "", kBeingMoved},
    {"records/frmAdministeredMeds.h", "STATION..sp_Nurse_Update_PatientMedicines", Stands::Left, "", kBeingMoved},
    {"records/frmAdministeredMeds.h", "frmAdministeredMeds.Save", Stands::Left, "", kBeingMoved},
    {"records/frmAdministeredMeds.h", "frmAdministeredMeds.cmdUpdateUnusedMeds", Stands::Left, "", kBeingMoved},
    {"records/frmCBGResult.h", "Station..DeleteGlucose_Result", Stands::GoneByKey,
     "CBGResultTest.DeletingAResultAlreadyGoneWritesNothingAndSaysSo", "called inside the deletion's save, after its check"},
    {"records/frmCBGResult.h", "frmCBGResult.deleteResult", Stands::GoneByKey,
     "CBGResultTest.DeletingAResultAlreadyGoneWritesNothingAndSaysSo"},
    {"records/frmCBGResult.h", "frmCBGResult.saveResult", Stands::Holds,
     "CBGResultTwoStationsTest.ASaveOverAResultChangedAtAnotherStationIsRefusedAndHerTypingKept",
     "the result as the window read it, its status with it: Save and Validate alike"},
    {"records/frmCodeBlue.h", "frmCodeBlue.addEvent", Stands::Left, "", kBeingMoved},
    {"records/frmCodeBlue.h", "frmCodeBlue.updateEvent", Stands::Left, "", kBeingMoved},
    {"records/frmDocCompliance.h", "frmDocCompliance.Save", Stands::Left, "", kBeingMoved},
    {"records/frmDoctors.h", "STATION..NurseSendSMSDischargeOrderNotice", Stands::Left, "", kBeingMoved},
    {"records/frmDoctors.h", "frmDoctors.SaveDoctors", Stands::Left, "", kBeingMoved},
    {"records/frmHtWt.h", "frmHtWt.Save", Stands::Left, "", kBeingMoved},
    {"records/frmLevelCare.h", "frmLevelCare.SaveLevelOfCareEntry", Stands::Left, "", kBeingMoved},
    {"records/frmMedicationRecord.h", "frmMedicationRecord.Save", Stands::Left, "", kBeingMoved},
    {"records/frmPrecautions.h", "frmPrecautions.Save", Stands::Left, "", kBeingMoved},
    // Requests.
    {"requests/ActivityTab.h", "ActivityTab.revoke", Stands::StatusFromSeen,
     "ActivityTabTest.ARequestSettledSinceTheListWasReadIsNotRevokedAgain"},
    {"requests/RequestTab.h", "requestSend.SaveRequests", Stands::NewRowsOnly, "", "sends her new requests"},
    {"requests/ScheduleTab.h", "ScheduleTab.saveRequest", Stands::NewRowsOnly, "", "sends her new request for an operation's schedule"},
    {"requests/frmCathlabSched.h", "Schedule..SaveCLScheduleRequest", Stands::Left, "", kBeingMoved},
    {"requests/frmNotificationforHemodialysis.h", "HEMODIALYSIS..sp_Save_Hemodialysis_Request", Stands::NewRowsOnly, "",
     "files her new notification; one still pending for the admission refuses it inside the save"},
    {"requests/frmNotificationforHemodialysis.h", "frmNotificationforHemodialysis.RevokeNotification", Stands::StatusFromSeen,
     "HemodialysisNoticeTest.ARevocationIsToldAsItEndedAndMadeOnce",
     "revoked only while still pending, its log line with it: a second revoke is told \"This request is no longer pending.\""},
    {"requests/frmPTRequestEntry.h", "frmPTRequestEntry.CancelRequest", Stands::StatusFromSeen,
     "RehabilitationRequestTest.OnlyAPendingRequestIsCancelled",
     "cancelled only while pending (Status = 'P'), its log line only with it"},
    {"requests/frmPTRequestEntry.h", "frmPTRequestEntry.SavePTRequest", Stands::NewRowsOnly, "", "writes her new request"},
    {"requests/frmRemarks.h", "STATION..sp_Nurse_Update_OtherInfo", Stands::Left, "", kBeingMoved},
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
    {"returns/ReturnEntryForm.h", "ReturnEntryForm.postLines", Stands::Left, "", kBeingMoved},
    {"returns/frmListPosted.h", "frmListPosted.GetChargeRecords", Stands::Left, "", kBeingMoved},
    {"returns/frmPendingReturnedItems.h", "frmPendingReturnedItems.cmdRevoke_Click", Stands::Left, "", kBeingMoved},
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
    {"station/frmUpdateRoom.h", "frmUpdateRoom.Save", Stands::Left, "", kBeingMoved},
    // The workspace.
    {"workspace/frmCheckData.h", "frmCheckData.Save", Stands::Left, "", kBeingMoved},
    {"workspace/frmPostDiet.h", "frmPostDiet.Save", Stands::Left, "", kBeingMoved},
    {"workspace/frmStopMeds.h", "frmStopMeds.Save", Stands::Left, "",
     "writes only the lines whose mark she changed, over whatever another station marked since; the workspace is "
     "another area's, not moved here"},
};

/// "file|save" for each save a window's owner declares under src/: the name
/// given to declareSave, or to sharedSave by the store that shares it.
QSet<QString> declaredSaves()
{
    static const QRegularExpression declared(
        QStringLiteral(R"re(\b(?:declareSave|sharedSave)\(\s*(?:QStringLiteral\("([^"]*)"\)|([\w.>:-]+)))re"));
    QSet<QString> saves;
    const QString src = kTree + QStringLiteral("/src");
    QDirIterator it(src, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        const QString path = QDir(src).relativeFilePath(full);
        // The owner itself and the kit's own examples.
        if (path.startsWith(QLatin1String("platform/")))
            continue;
        const QString text = testsupport::treeFileText(full);
        for (auto match = declared.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            // A store's shared save, declared by a window by its qualified
            // name, is the store's row.
            if (m.captured(1).isEmpty() && m.captured(2).contains(QLatin1String("::")))
                continue;
            saves.insert(path + u'|' + (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)));
        }
    }
    return saves;
}

/// "Suite.Case" of every test of the tree.
QSet<QString> testsInTree()
{
    static const QRegularExpression test(QStringLiteral(R"(^TEST(?:_F|_P)?\((\w+),\s*(\w+)\))"),
                                         QRegularExpression::MultilineOption);
    QSet<QString> tests;
    QDirIterator it(kTree + QStringLiteral("/tests"), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString text = testsupport::treeFileText(it.next());
        for (auto match = test.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            tests.insert(m.captured(1) + u'.' + m.captured(2));
        }
    }
    return tests;
}

bool checked(Stands stands)
{
    return stands == Stands::Holds || stands == Stands::StatusFromSeen || stands == Stands::GoneByKey
           || stands == Stands::LimitRechecked;
}

TEST(TwoStationsTable, ListsEveryDeclaredSaveOnce)
{
    const QSet<QString> inSource = declaredSaves();
    ASSERT_FALSE(inSource.isEmpty()) << kTree.toStdString();
    QSet<QString> listed;
    QStringList wrong;
    for (const SaveRow &row : kSaves) {
        const QString key = QString::fromLatin1(row.file) + u'|' + QString::fromLatin1(row.save);
        if (listed.contains(key))
            wrong << key + QStringLiteral(": listed twice");
        listed.insert(key);
        if (!inSource.contains(key))
            wrong << key + QStringLiteral(": listed, and no such save in the source");
    }
    for (const QString &key : inSource) {
        if (!listed.contains(key))
            wrong << key + QStringLiteral(": a save without a row saying how it stands against another station's change");
    }
    wrong.sort();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(TwoStationsTable, EachRowSaysHowItStandsWithItsTestOrItsReason)
{
    const QSet<QString> tests = testsInTree();
    ASSERT_FALSE(tests.isEmpty());
    QStringList wrong;
    int byKind[6] = {};
    for (const SaveRow &row : kSaves) {
        const QString where = QStringLiteral("%1 (%2)").arg(QLatin1String(row.save), QLatin1String(row.file));
        ++byKind[int(row.stands)];
        if (checked(row.stands)) {
            if (!*row.test)
                wrong << where + QStringLiteral(": checked, and no test named");
            else if (!tests.contains(QString::fromLatin1(row.test)))
                wrong << where + QStringLiteral(": %1 is no test of the tree").arg(QLatin1String(row.test));
        } else {
            if (*row.test)
                wrong << where + QStringLiteral(": a test named for a save that is not checked");
            if (!*row.note)
                wrong << where + QStringLiteral(": no reason given");
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    std::printf("[ stations ] %d saves: %d hold what they read, %d move a status only from the one seen, %d find their row "
                "by key or say it is gone, %d ask their limit again, %d write only new rows, %d left\n",
                int(std::size(kSaves)), byKind[int(Stands::Holds)], byKind[int(Stands::StatusFromSeen)],
                byKind[int(Stands::GoneByKey)], byKind[int(Stands::LimitRechecked)], byKind[int(Stands::NewRowsOnly)],
                byKind[int(Stands::Left)]);
}

} // namespace twoStationsTable
