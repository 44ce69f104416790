// Every save the program has, one row a save: each place that writes through
// the save runner (db::runSave) or calls a procedure as a save of its own
// (db::callSavingProcedure), and the fault sweep of support/SaveFaults.h that
// drives it through its window (every fault kind at every statement, then a
// second save). The table is read against the source tree, so a new save
// shows here as a row to fill, and a row names a sweep that really runs.

#include "BuildInfo.h"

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

const QString kTree = QStringLiteral(STATION_SOURCE_DIR);

/// One save: the file under src/ that sends it, the name it is run under
/// (runSave's `what`, or the procedure called as a save), and the sweep that
/// drives it ("Suite.Case"), or why none does yet.
struct SaveRow
{
    const char *file;
    const char *save;
    const char *sweep; ///< empty: not swept yet, `note` says why
    const char *note = "";
};

// The saves shared by several windows are swept through one of them; the
// note names the others. A row without a sweep is a save still to be driven.
const SaveRow kSaves[] = {
    // Charges.
    {"charges/frmChargeSave.cpp", "frmCharge.PostEntryRows", "ChargeFaultsTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce",
     "with the dosage rule and the credit line on in the second pass"},
    {"charges/AssessmentSave.cpp", "charges.WriteAssessment", "AssessmentSaveTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce",
     "every assessment form writes through it"},
    {"charges/frmRecievableSave.cpp", "frmRecievable.PostEntryRows",
     "ReceivableFaultsTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"charges/frmRecievableSave.cpp", "frmRecievable.mshflexList_DblClick", ""},
    {"charges/frmChargeRevoke.cpp", "frmCharge.revokeLine", ""},
    {"charges/SlipNumbers.cpp", "charges.StoreFreeChargeSlipNumber", "", "part of the charge and assessment saves' slip numbers"},
    {"charges/frmChargeList.cpp", "frmCharge.cmdCloseTank_Click",
     "ChargeListTest.EachFaultAtEachStatementIsToldAsItEndedAndClosedOnce"},
    {"charges/frmMarkupSettings.cpp", "Station..SaveNurseMarkupValues", ""},
    // Pharmacy.
    {"pharmacy/PharmacyEntryForm.cpp", "PharmacyEntryForm.sendRequests",
     "PharmacyFaultsTest.EachFaultAtEachStatementIsToldAsItEndedAndSentOnce",
     "the three medicine entries share it; the credit limit on in the second pass"},
    {"pharmacy/frmCSREntry.cpp", "frmCSREntry.SaveRequests", ""},
    {"pharmacy/frmHomeMeds.cpp", "frmHomeMeds.SaveRequests", "PharmacyFaultsTest.TakeHomeMedsAreToldAsTheirSaveEndedAndStoredOnce"},
    {"pharmacy/frmTranscription.cpp", "frmTranscription.SaveNotes", ""},
    {"pharmacy/frmEyeCare.cpp", "frmEyeCare.SaveRequests", ""},
    // Records.
    {"records/VitalSignsTab.cpp", "VitalSignsTab.writeEntry", "VitalSignsFaultsTest.EachFaultAtEachStatementIsToldAsItEndedAndStoredOnce"},
    {"records/VitalSignsTab.cpp", "VitalSignsTab.DeleteEntry", "VitalSignsFaultsTest.ADeletionIsToldAsItEndedAndMadeOnce"},
    {"records/NotesTab.cpp", "NotesTab.SaveNote", "RecordSavesFaultsTest.ANoteIsToldAsItsSaveEndedAndStoredOnce"},
    {"records/frmLevelCare.cpp", "frmLevelCare.SaveLevelOfCareEntry", "RecordSavesFaultsTest.ALevelOfCareIsToldAsItsSaveEndedAndStoredOnce"},
    {"records/frmCodeBlue.cpp", "frmCodeBlue.addEvent", "RecordSavesFaultsTest.ACodeBlueEventIsToldAsItsSaveEndedAndStoredOnce"},
    {"records/frmCodeBlue.cpp", "frmCodeBlue.updateEvent", ""},
    {"records/ProfileTab.cpp", "ProfileTab.writeProfile", "ProfileTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"records/frmSurgicalTreatment.cpp", "frmSurgicalTreatment.LoadPatientAge", ""},
    {"records/frmAdministeredMeds.cpp", "frmAdministeredMeds.Save",
     "AdministeredMedsTest.DISABLED_EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce",
     "off: an answer lost at the COMMIT of the write that brings the list up to date after a kept dose is told in doubt over entries already cleared"},
    {"records/frmHtWt.cpp", "frmHtWt.Save", "RecordSavesFaultsTest.AHeightAndWeightIsToldAsItsSaveEndedAndStoredOnce"},
    {"records/frmCBGResult.cpp", "frmCBGResult.saveResult", ""},
    {"records/frmCBGResult.cpp", "Station..SaveGlucose_Result", "", "inside frmCBGResult.saveResult"},
    {"records/frmCBGResult.cpp", "Station..DeleteGlucose_Result", ""},
    {"records/frmDoctors.cpp", "frmDoctors.SaveDoctors", "DoctorsTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"records/PreOpRecordForm.cpp", "m_kind.procedure", "", "the pre-operative records' procedures"},
    {"records/RecordSave.cpp", "RecordSave.replace", "", "the record forms that replace their rows"},
    {"records/RecordSave.cpp", "RecordSave.deleteLogged", ""},
    // Requests.
    {"requests/SendRequests.cpp", "requestSend.SaveRequests", "SendRequestsTest.EachFaultAtEachStatementIsToldAsItEndedAndSentOnce"},
    {"requests/ScheduleTab.cpp", "ScheduleTab.saveRequest", ""},
    {"requests/ActivityTab.cpp", "ActivityTab.revoke", ""},
    {"requests/modLabRequestForm.cpp", "modLabRequestForm.ReplaceRequestFormLines", ""},
    {"requests/modLabRequestForm.cpp", "modLabRequestForm.WriteLabRequestForm", ""},
    {"requests/frmCathlabSched.cpp", "Schedule..SaveCLScheduleRequest", ""},
    // Returns.
    {"returns/ReturnEntryForm.cpp", "ReturnEntryForm.postLines", "PostReturnsTest.EachFaultAtEachStatementIsToldAsItEndedAndPostedOnce"},
    {"returns/frmPendingReturnedItems.cpp", "frmPendingReturnedItems.cmdRevoke_Click",
     "PendingRequestsTest.EachFaultAtEachStatementIsToldAsItEndedAndRevokedOnce"},
    // Discharge.
    {"discharge/DischargeSheetV3Store.cpp", "dischargeSheetV3.saveSheet",
     "DischargeSheetV3Test.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"discharge/CaseRateOrderStore.cpp", "dischargeOrder.writeCaseRateOrder",
     "CaseRateOrderSendTest.EachFaultAtEachStatementIsToldAsItEndedAndSentOnce"},
    {"discharge/CaseRateOrderStore.cpp", "dischargeOrder.revokeCaseRateOrder",
     "DischargeSavesFaultsTest.ACaseRateRevokeIsToldAsItEndedAndMadeOnce"},
    {"discharge/DischargeSheetNewStore.cpp", "dischargeSheetNew.saveNewSheet",
     "DischargeSheetNewTest.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce"},
    {"discharge/DischargeSheetStore.cpp", "STATION..sp_Nurse_Update_DischargeInstructions_MedicationsSheet",
     "SheetFaultsTest.ASheetIsToldAsItsSaveEndedAndStoredOnce", "the sheet's own save; inside dischargeSheetV3.saveSheet too"},
    {"discharge/DischargeCore.cpp", "discharge.recordDischarge", "DischargeMenuFaultsTest.ADischargeIsToldAsItEndedAndMadeOnce",
     "the discharge menu's discharge; inside DischargeWorklist.write for the discharge lists"},
    {"discharge/DischargeCore.cpp", "discharge.recordDischargeInformation",
     "PaidPatientsFaultsTest.TheResultAndDispositionAreToldAsTheirSaveEndedAndStoredOnce", "inside DischargeWorklist.write"},
    {"discharge/DischargeWorklist.cpp", "DischargeWorklist.write", "PaidPatientsFaultsTest.ADischargeIsToldAsItEndedAndMadeOnce",
     "the paid patients' and the discharge list share it; the save-only mode in PaidPatientsFaultsTest.TheResultAndDispositionAreToldAsTheirSaveEndedAndStoredOnce"},
    {"discharge/frmHBPSSend.cpp", "frmHBPS.saveOrder", ""},
    {"discharge/frmHBPSSend.cpp", "frmHBPS.sendOrder", ""},
    {"discharge/frmHBPSCaseRateFees.cpp", "frmHBPSCaseRate.cmdResetDoctors_Click", ""},
    {"discharge/frmListOfCharges.cpp", "frmListOfCharges.SaveProblemCharges", ""},
    {"discharge/frmEditDiagnosis.cpp", "frmEditDiagnosis.writeDiagnoses", ""},
    {"discharge/frmDischargeMenu.cpp", "Station..sp_Nurse_Save_NotificationForRoomTransfer", ""},
    {"discharge/frmDischargeMenu.cpp", "STATION..NurseReq_RmTransfer", ""},
    {"discharge/frmDischargeMenu.cpp", "PATIENT_DATA..sp_Adm_RoomTransfer", ""},
    {"discharge/PatientProblemEntry.cpp", "STATION..SavePatientProblem", ""},
    {"discharge/HCPTemplates.cpp", "STATION..BuildHCP", ""},
    // The station, the workspace, the list and the results.
    {"station/frmNewPatients.cpp", "frmNewPatients.Acknowledge", ""},
    {"station/frmNewPatients.cpp", "Billing..sp_BILLING_Consolidate", ""},
    {"station/RoomTransferNotices.cpp", "RoomTransferNotices.Confirm", ""},
    {"station/frmConfirmedRequests.cpp", "frmConfirmedRequests.acknowledge",
     "AcknowledgementListsTest.EachFaultAtEachStatementIsToldAsItEndedAndAcknowledgedOnce",
     "swept through the cath lab's list, the operating room's shares it"},
    {"station/frmControlPanel.cpp", "frmControlPanel.SaveStationSettings",
     "StationSavesFaultsTest.TheControlPanelIsToldAsItsSaveEndedAndStoredOnce"},
    {"workspace/frmStopMeds.cpp", "frmStopMeds.Save", ""},
    {"workspace/frmCheckData.cpp", "frmCheckData.Save", ""},
    {"workspace/frmPostDiet.cpp", "frmPostDiet.Save", ""},
    {"patient_list/modPrecautionTagging.cpp", "modPrecautionTagging.TagPrecaution", ""},
    {"lookups/RoomTransfers.cpp", "modStart.SettleRoomTransfer", ""},
    {"results/frmAutoPrint.cpp", "frmAutoPrint.markAllPrinted", ""},
    {"results/frmAutoPrint.cpp", "STATION..sp_Comm_UpdateMasterFile", ""},
    {"results/modImagingPrint.cpp", "modImagingPrint.stageRadiologyResults", ""},    // The lone writes moved into saves of their own: not swept yet.
    {"charges/AssessmentForm.cpp", "STATION..sp_Nurse_Revoke_Assessment", ""},
    {"components/LabResultViewer.cpp", "LabResultViewer.Show_Results", ""},
    {"components/clsPatientSearch.cpp", "clsAdmission.DischargePatient", "PaidPatientsFaultsTest.ADischargeIsToldAsItEndedAndMadeOnce",
     "inside discharge.recordDischarge"},
    {"discharge/DischargeOrderSteps.cpp", "dischargeOrder.revokeOrder", "DischargeSavesFaultsTest.ARevokeIsToldAsItEndedAndMadeOnce"},
    {"discharge/DischargeOrderSteps.cpp", "BILLING..sp_Billing_RevokeHBPS", "DischargeSavesFaultsTest.ARevokeIsToldAsItEndedAndMadeOnce",
     "inside dischargeOrder.revokeOrder and dischargeOrder.revokeCaseRateOrder"},
    {"discharge/DischargeOrderSteps.cpp", "STATION..Nurse_SendDcrNotice",
     "CaseRateOrderSendTest.EachFaultAtEachStatementIsToldAsItEndedAndSentOnce",
     "inside the orders' saves and sends (dischargeOrder.writeCaseRateOrder, frmHBPS.saveOrder, frmHBPS.sendOrder)"},
    {"discharge/DischargeSheetStore.cpp", "STATION..Save_Nurse_HomeCarePlan",
     "SheetFaultsTest.AHomeCarePlanIsToldAsItsSaveEndedAndStoredOnce"},
    {"discharge/DischargeSheetV3Store.cpp", "DischargeSheet.UpdateDischargeInstructionField",
     "DischargeSheetV3Test.EachFaultAtEachStatementIsToldAsItEndedAndSavedOnce", "inside dischargeSheetV3.saveSheet"},
    {"discharge/frmHBPSSend.cpp", "STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines", ""},
    {"discharge/frmListOfCharges.cpp", "STATION..Nurse_RemovePatientProblemCode", ""},
    {"discharge/frmPatientProblemMultiple.cpp", "frmPatientProblemMultiple.Remove", ""},
    {"patient_list/frmPatientListReportItems.cpp", "STATION..InventoryMonitoring", ""},
    {"patient_list/frmPatientListReportItems.cpp", "STATION..sp_Save_RoomOccupancy", ""},
    {"patient_list/frmReportViewer.cpp", "frmReportViewer.CRViewer1_PrintButtonClicked", ""},
    {"pharmacy/frmHomeMeds.cpp", "frmHomeMeds.Revoke", ""},
    {"pharmacy/frmTranscriptionStatus.cpp", "STATION..sp_Nurse_RevokeTranscriptionNotes", ""},
    {"records/NotesTab.cpp", "STATION..sp_Nurse_Update_NurseNotes_New", ""},
    {"records/frmAdministeredMeds.cpp", "STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines", ""},
    {"records/frmAdministeredMeds.cpp", "STATION..sp_Nurse_Update_PatientMedicines", ""},
    {"records/frmAdministeredMeds.cpp", "frmAdministeredMeds.cmdUpdateUnusedMeds", ""},
    {"records/frmDocCompliance.cpp", "frmDocCompliance.Save", ""},
    {"records/frmDoctorsSMS.cpp", "STATION..NurseSendSMSDischargeOrderNotice", ""},
    {"records/frmMedicationRecord.cpp", "frmMedicationRecord.Save", ""},
    {"records/frmPrecautions.cpp", "frmPrecautions.Save", ""},
    {"requests/frmNotificationforHemodialysis.cpp", "HEMODIALYSIS..sp_Revoke_Hemodialysis_Request", ""},
    {"requests/frmNotificationforHemodialysis.cpp", "HEMODIALYSIS..sp_Save_Hemodialysis_Request", ""},
    {"requests/frmPTRequestEntry.cpp", "frmPTRequestEntry.CancelRequest", ""},
    {"requests/frmPTRequestEntry.cpp", "frmPTRequestEntry.SavePTRequest", ""},
    {"requests/frmRemarks.cpp", "STATION..sp_Nurse_Update_OtherInfo", ""},
    {"requests/frmScheduleRequestStatus.cpp", "SCHEDULE..sp_Revoke_ORSchedule_Request", ""},
    {"results/LabResultList.cpp", "Station..SaveLabResultAcknowledgement", ""},
    {"startup/frmUserRights.cpp", "STATION..spNurse_SaveUserRights", ""},
    {"station/RoomTransferNotices.cpp", "STATION..sp_Nurse_Revoke_NotificationForRoomTransfer", ""},
    {"station/frmClaimBillSLip.cpp", "frmClaimBillSLip.PrintClaimSlip", ""},
    {"station/frmListMSSReferrals.cpp", "frmListMSSReferrals.revoke", ""},
    {"station/frmMSSReferral.cpp", "Station..SaveNurseMSSReferral", ""},
    {"station/frmRevokedRequests.cpp", "frmRevokedRequests.Acknowledge", ""},
    {"station/frmUpdateRoom.cpp", "frmUpdateRoom.Save", ""},
};

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

/// "file|save" for each save the source tree sends: the name given to the
/// save runner, or the procedure called as a save (its literal, else the
/// expression that holds it).
QSet<QString> savesInSource()
{
    static const QRegularExpression call(
        QStringLiteral(R"re(\b(?:runSave|callSavingProcedure)\(\s*[^,()]+(?:\([^()]*\))?\s*,\s*(?:QStringLiteral\("([^"]*)"\)|([\w.>-]+)))re"));
    QSet<QString> saves;
    const QString src = kTree + QStringLiteral("/src");
    QDirIterator it(src, {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString full = it.next();
        const QString path = QDir(src).relativeFilePath(full);
        // The runner itself and the layer's own uses of it.
        if (path.startsWith(QLatin1String("platform/")))
            continue;
        const QString text = readFile(full);
        for (auto match = call.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch m = match.next();
            saves.insert(path + u'|' + (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)));
        }
    }
    return saves;
}

/// "Suite.Case" of each test of the tree whose body runs the fault sweep.
QSet<QString> sweepsInTests()
{
    static const QRegularExpression test(QStringLiteral(R"(^TEST_F\((\w+),\s*(\w+)\))"), QRegularExpression::MultilineOption);
    QSet<QString> sweeps;
    QDirIterator it(kTree + QStringLiteral("/tests"), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString text = readFile(it.next());
        QList<QRegularExpressionMatch> tests;
        for (auto match = test.globalMatch(text); match.hasNext();)
            tests << match.next();
        for (qsizetype i = 0; i < tests.size(); ++i) {
            const qsizetype end = i + 1 < tests.size() ? tests[i + 1].capturedStart() : text.size();
            const QStringView body = QStringView(text).mid(tests[i].capturedEnd(), end - tests[i].capturedEnd());
            // A fixture's own helper (sweep(connection, kind)) runs it too.
            if (body.contains(QLatin1String("runFaultSweep(")) || body.contains(QLatin1String("sweep(db.connection(), kind)")))
                sweeps.insert(tests[i].captured(1) + u'.' + tests[i].captured(2));
        }
    }
    return sweeps;
}

} // namespace

TEST(SaveSweepTable, ListsEverySaveOfTheProgramOnce)
{
    const QSet<QString> inSource = savesInSource();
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
            wrong << key + QStringLiteral(": a save without a row");
    }
    wrong.sort();
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(SaveSweepTable, EachSweptRowNamesASweepThatRuns)
{
    const QSet<QString> sweeps = sweepsInTests();
    QStringList wrong;
    int swept = 0;
    int off = 0;
    for (const SaveRow &row : kSaves) {
        if (!*row.sweep)
            continue;
        // A sweep written and switched off until the save it drives is mended.
        if (QByteArray(row.sweep).contains(".DISABLED_"))
            ++off;
        else
            ++swept;
        if (!sweeps.contains(QString::fromLatin1(row.sweep)))
            wrong << QStringLiteral("%1 (%2): %3 is no test that runs the sweep").arg(row.save, row.file, row.sweep);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
    std::printf("[ sweep    ] %d of %d saves driven through their windows by the fault sweep; %d more written and off\n", swept,
                int(std::size(kSaves)), off);
}
