-- Demo rows of STATION: named settings, nursing settings, nurse rights.
-- Switches whose polls or forms come with later work are present with value '0'.

INSERT INTO "STATION.tbNurseSetup" ("Field", "value", "Description", "status") VALUES
    ('NurseSaveErrLog', '1', 'Write trapped errors to STATION..tbNurseErrLog', '1'),
    ('NurseOnMaintenance', '0', 'Sorry, the nursing station system is under maintenance. Please try again later.', '1'),
    ('NurseAutoLock', '0', 'Lock an idle station after one minute', '1'),
    ('NurseAutoLock', '1', 'Trial of the idle lock on night shift (withdrawn)', '0'),
    ('NursePendingLegend', '1', 'Mark patients with pending requests in the patient list', '1'),
    ('NurseEnableNewPrecaution', '1', 'Precaution tagging from the patient list', '1'),
    ('UseBuildPrecaution', '0', 'Precautions from the code table instead of the five fixed ones', '1'),
    ('EnableNewMultiStationAccess', '1', 'Nurses of several stations choose their station at log-in', '1'),
    ('NurseCheckRemoteCharges', '1', 'Check remote-control charges before the discharge order', '1'),
    ('NoChargesAfterDOrder', '1', 'No requests or charges after the final discharge order', '1'),
    ('NurseAllowZeroOnHand', '0', 'Allow requesting items without stock on hand', '1'),
    ('NurseAllowDecimalQty', '0', 'Allow fractional quantities', '1'),
    ('SystolicMax', '250', 'Highest systolic pressure accepted in vital signs', '1'),
    ('DiastolicMin', '30', 'Lowest diastolic pressure accepted in vital signs', '1'),
    ('MaxRespiratoryRate', '60', 'Highest respiratory rate accepted in vital signs', '1'),
    ('RadioPortableAmount', '350', 'Charge for the portable x-ray machine', '1'),
    ('PHCreditLimit', '0', 'Pharmacy credit limit per patient', '1'),
    ('UsePHCreditLimit', '0', 'Check the pharmacy credit limit', '1'),
    ('CheckCredLim', '0', 'Check the patient''s credit line before saving', '1'),
    ('NurseShowDietCounsel', '1', 'Diet order offers diet counselling', '1'),
    ('NurseAddAttDr', '1', 'Attending doctors can be added in the doctors'' form', '1'),
    ('AskForReasonTransfer', '1', 'Ask for the reason of a transfer at discharge', '1'),
    ('MinLimitReasonChars', '1', 'Reasons need a minimum number of letters', '1'),
    ('NurseRestrictCensusAll', '1', 'Census of all stations needs a supervisor', '1'),
    ('HideServerIP', '0', 'Show the server role instead of its name', '1'),
    ('NurseHideColumnsPatientListGrid', '', 'Patient list columns to hide (1 = hide)', '1'),
    ('DisableRoomTransferNotice', '0', 'Room-transfer confirmation switched off', '1'),
    ('NurseNotifyRevokedRequests', '1', 'Poll for revoked requests', '1'),
    ('NurseShowLBAbnormal', '1', 'Poll for abnormal laboratory results', '1'),
    ('NurseAcknowledgeNewPx', '1', 'Poll for new patients to acknowledge', '1'),
    ('NurseAntimicrobialNotice', '1', 'Poll for sixth-day antibiotics', '1'),
    ('NurseEnableDocOrders', '0', 'Poll for doctors'' orders', '1'),
    ('EnableLabResultRelease', '1', 'Poll for released laboratory results', '1'),
    ('NurseShowConfirmedRequestORCL', '1', 'Poll for confirmed OR and cath-lab schedules', '1'),
    ('NurseShowCF4', '0', 'Claim form 4 entry', '1'),
    ('UseDLLForPP', '0', 'Patient problems through the companion component', '1'),
    ('ShowMSSReferral', '0', 'Social-service referrals', '1'),
    ('ShowCodeBlue', '1', 'Code blue log', '1'),
    ('ShowLevelOfCare', '1', 'Level of care entry', '1'),
    ('ShowNurseSupervisorMonitoring', '1', 'Nurse supervisor daily monitoring sheet', '1'),
    ('NurseShowFluidIO', '0', 'Fluid intake and output menu', '1'),
    ('ShowInOutFluid', '1', 'Vital-signs tab also records fluid in and out', '1'),
    ('NurseHideRoomStatus', '0', 'Hide the room status menu', '1'),
    ('ShowReprintLab', '1', 'Reprint of laboratory request forms', '1'),
    ('FreeTypingPT', '1', 'Rehabilitation requests typed as free text', '1'),
    ('EnableCLSched', '1', 'Cath-lab schedule requests from the patient list', '1'),
    ('NurseShowOutstandingBalance', '0', 'Show the outstanding balance in the workspace', '1'),
    ('EnableNurseHMORate', '0', 'HMO rates for HMO patients', '1'),
    ('NurseDcrOrderPendingResult', '0', 'Refuse the discharge order while results are pending', '1'),
    ('NurseDcrOrderPendingReturn', '0', 'Refuse the discharge order while returns are pending', '1');

INSERT INTO "STATION.tbNursing_Settings" ("ValidateUnusedMedClearance", "ShowDischargeInstructions", "NurseResolutionAutoResize", "NurseNoPreprinted", "AllowEditDeleteVitalSigns", "EditVSByAuthor", "VSAllowINC", "PHICOneDay", "AdmMedsAdvQty", "ShowPrecautions", "ResultsOnePlace", "DOrderCaseRate", "NoRoomTransfer", "PrintPHCSRequest", "NurseShowInventoryMonitoring", "NoRequestingAfterFinalNotice", "AppendDrugDescCharge", "NurseResultDispositionOnly", "ShowForDischargeColor", "ShowDiedPatientColor", "AssessmentMaxItems", "AllowZeroMD", "isRequireAdmittingDiagnosis", "RequireHtWt") VALUES
    (0, 0, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 1, 10, 0, 1, 0);

INSERT INTO "STATION.tbNurseUserSettings" ("ItemID", "Description", "Status") VALUES
    ('1', 'Request exams, medicines and supplies', 'A'),
    ('2', 'Cancel requested exams', 'A'),
    ('3', 'Post charges', 'A'),
    ('4', 'Discharge patients', 'A'),
    ('5', 'Room transfers', 'A'),
    ('6', 'Send discharge order / post new diet', 'A'),
    ('8', 'Enter admitting diagnosis and missing admission data', 'A'),
    ('9', 'Cash assessment', 'A'),
    ('10', 'View results', 'A'),
    ('11', 'Patient profile', 'A'),
    ('12', 'Schedule operation', 'A'),
    ('13', 'Receivable entry', 'A'),
    ('16', 'Print result reports', 'A'),
    ('17', 'Print statement of account', 'A'),
    ('18', 'Detailed income report', 'A'),
    ('19', 'View statement of account', 'A'),
    ('21', 'Summary income report', 'A'),
    ('22', 'Revoke charges and assessments', 'A'),
    ('29', 'Supervisory approval', 'A'),
    ('30', 'Results and history of discharged patients', 'A'),
    ('31', 'Home-care-plan templates', 'A'),
    ('32', 'User activity logs', 'A'),
    ('33', 'Room status', 'A'),
    ('38', 'Revoke packages', 'A'),
    ('7', 'Old billing inquiry (retired)', 'I');

INSERT INTO "STATION.tbNurseUserRights" ("EmployeeID", "EmployeeRights", "UpdatedBy", "DateUpdated") VALUES
    ('10231', '|1|2|3|4|5|6|8|9|10|11|12|16|17|30|33', '10005', '2026-11-02 09:15:00'),
    ('10457', '|1|2|3|4|5|6|8|9|10|11|12|16|17|30|33', '10005', '2026-11-02 09:15:00'),
    ('10019', '|1|2|3|4|5|6|8|9|10|11|12|13|16|17|18|19|21|22|30|31|32|33', '10005', '2026-11-02 09:15:00'),
    ('10562', '|1|2|3|6|8|9|10|11|12|16|17', '10005', '2026-11-02 09:15:00'),
    ('10005', '|1|2|3|4|5|6|8|9|10|11|12|13|16|17|18|19|21|22|29|30|31|32|33', '10005', '2026-11-02 09:15:00'),
    ('10678', '|10|11', '10005', '2026-11-02 09:15:00'),
    ('20011', '|1|6|10|11', '10005', '2026-11-02 09:15:00');

INSERT INTO "STATION.tbNurseStationRights" ("EmployeeID", "StationID", "Status") VALUES
    ('10562', '3MW', 'A'),
    ('10562', '4SW', 'A');

INSERT INTO "STATION.tbRoomTransferRequest" ("IDNum", "HospNum", "OriginalRoomID", "DestinationRoomID", "StationID", "Reason", "RequestDate", "UserID", "RecordStatus") VALUES
    ('2610458', '00296003', '408', '402', '4SW', 'PATIENT REQUESTS A PRIVATE ROOM', '2026-12-12 07:55:00', '10457', 'P');

-- Requests of the logbook: pending ones, one processed today (by the server's clock
-- when the demo database was built), processed and revoked ones, and a request that
-- the 3rd-floor ward made for a patient since moved to the 4th floor.
INSERT INTO "STATION.tbNurseLogBook" ("RequestNum", "IDNum", "HospNum", "RevenueID", "ItemID", "Description", "Quantity", "Amount", "RequestDate", "StationID", "UserID", "RecordStatus", "ProcessBy", "ProcessDate", "RevokeBy", "RevokeDate") VALUES
    ('LB26120041', '2610424', '00383957', 'LB', 'L001', 'COMPLETE BLOOD COUNT', 1, 350.0, '2026-12-11 21:10:00', '4SW', '10231', '', NULL, NULL, NULL, NULL),
    ('LB26120042', '2610424', '00383957', 'LB', 'L004', 'FASTING BLOOD SUGAR', 1, 180.0, strftime('%Y-%m-%d 00:10:00', 'now', 'localtime'), '4SW', '10231', 'X', 'LAB0007', strftime('%Y-%m-%d 00:05:00', 'now', 'localtime'), NULL, NULL),
    ('XR26120017', '2610430', '00253645', 'XR', 'X001', 'CHEST PA', 1, 650.0, '2026-12-12 07:45:00', '3MW', '10231', '', NULL, NULL, NULL, NULL),
    ('US26120009', '2610439', '00334801', 'US', 'U002', 'KIDNEYS, URETERS AND BLADDER ULTRASOUND', 1, 1800.0, '2026-12-09 09:30:00', '4SW', '10231', 'X', 'RAD0003', '2026-12-10 10:15:00', NULL, NULL),
    ('LB26120038', '2610452', '00194478', 'LB', 'L003', 'TROPONIN I', 1, 1450.0, '2026-12-10 14:05:00', '3MW', '10231', 'R', NULL, NULL, '10231', '2026-12-10 14:20:00'),
    ('LB26120044', '2610466', '00290143', 'LB', 'L008', 'SERUM ELECTROLYTES', 1, 1200.0, '2026-12-12 06:00:00', '4SW', '10231', '', NULL, NULL, NULL, NULL),
    ('LB26120045', '2610541', '00174915', 'LB', 'L001', 'COMPLETE BLOOD COUNT', 1, 350.0, '2026-12-12 06:30:00', '3MW', '10231', '', NULL, NULL, NULL, NULL);

INSERT INTO "STATION.tbNurseCommunicationFile" ("RequestNum", "IDNum", "RevenueID", "ItemID", "Remarks", "Stat", "SpecimenID", "RequestDate", "ToInclude") VALUES
    ('LB26120041', '2610424', 'LB', 'L001', 'TO INCLUDE: SAMPLE TAKEN AT THE EMERGENCY ROOM', 'N', 'S01', '2026-12-11 21:10:00', 1),
    ('LB26120044', '2610466', 'LB', 'L008', NULL, 'N', '', '2026-12-12 06:00:00', 0),
    ('LB26120045', '2610541', 'LB', 'L001', NULL, 'N', 'S01', '2026-12-12 06:30:00', NULL);

-- The billing section has cleared the discharged patient's departments; the
-- laboratory of an admitted patient has not cleared yet.
INSERT INTO "STATION.tbNurseClearance" ("IDNum", "RevenueID", "ClearDate", "ClearedBy") VALUES
    ('2610453', 'LB', '2026-12-12 09:00:00', 'LAB0007'),
    ('2610453', 'PH', '2026-12-12 09:02:00', 'PHA0004'),
    ('2610452', 'LB', NULL, NULL);

-- IVERSON (308) is on the peritoneal-dialysis Z-package: his pharmacy requests
-- tell of it when a package item is typed.
INSERT INTO "STATION.tbNurseZPackagePatient" ("HospNum", "PackageCode", "LastPDTransaction") VALUES
    ('00194478', 'Z-PD', 'PD-2026-11-30');
INSERT INTO "STATION.tbNurseSetup" ("Field", "value", "Description", "status") VALUES
    ('NurseCheckZPDFirstPackage', '1', 'Medicine requests tell of a patient''s dialysis Z-package', '1');

-- The ward charts height and weight before any transaction (patients 2610462 and
-- 2610576 have none yet).
UPDATE "STATION.tbNursing_Settings" SET "RequireHtWt" = 1;

-- Regulated drugs are the items of class 'REG'; their requesting doctor needs an S2
-- licence number.
INSERT INTO "STATION.tbNurseSetup" ("Field", "value", "Description", "status") VALUES
    ('RegulatedDrugsClassID', 'REG', 'Item class of regulated drugs', '1'),
    ('CheckS2LicenseForRegulatedDrugs', '1', 'Regulated drugs need a doctor with an S2 licence', '1');

-- Discharge notices: a final order sent yesterday afternoon, one billing has printed,
-- and one only saved.
INSERT INTO "STATION.tbNurseDischargeNotice" ("IDNum", "RecordStatus", "NoticeDate", "UserID") VALUES
    ('2610453', 'F', '2026-12-11 15:00:00', '10457'),
    ('2610420', 'P', '2026-11-12 10:30:00', '10231'),
    ('2610554', 'S', '2026-12-11 16:00:00', '10231');

-- Oxygen charged by the respiratory unit under the ward's name, not yet credited
-- (patient 2610452), and a credited one.
INSERT INTO "STATION.tbNurseRemoteControlCharges" ("RefNum", "IDNum", "RevenueID", "ItemID", "Amount", "TransDate", "CreditRefNum") VALUES
    ('RC0000118', '2610452', 'OX', 'OX-CANNULA', 1250.0, '2026-12-11 22:00:00', NULL),
    ('RC0000097', '2610439', 'OX', 'OX-CANNULA', 600.0, '2026-12-09 03:00:00', 'CM0000398');

-- Medicines issued and administered: two doses of paracetamol still to give.
INSERT INTO "STATION.tbNursePatientMedicines" ("IDNum", "RequestNum", "ItemID", "Quantity", "Administered") VALUES
    ('2610424', 'PH26120031', 'PH-PARA5', 20, 18),
    ('2610467', 'PH26120019', 'PH-CEFT1G', 8, 8);

INSERT INTO "STATION.tbNurseMarkupSettings" ("AddMarkUp") VALUES ('0');

INSERT INTO "STATION.tbPatientProblem" ("IDNum", "PPCODE", "StartDate", "UserID") VALUES
    ('2610424', 'PP02', '2026-11-21 14:30:00', '10231'),
    ('2610424', 'PP01', '2026-11-22 08:00:00', '10231'),
    ('2610452', 'PP03', '2026-11-24 07:00:00', '10231'),
    ('2610486', 'PP04', '2026-12-01 21:00:00', '10457'),
    ('2610514', 'PP02', '2026-12-03 16:00:00', '10231'),
    ('2610514', 'PP05', '2026-12-04 10:00:00', '10231');

-- Pharmacy requests: a ceftriaxone course that started five days before the demo was
-- built (its sixth day is the day of the build), the piperacillin vials issued to
-- ABERNATHY (301) on slip PH0002214, and a request still pending.
INSERT INTO "STATION.tbNurseLogBook" ("RequestNum", "IDNum", "HospNum", "RevenueID", "ItemID", "Description", "Quantity", "Amount", "RequestDate", "StationID", "UserID", "RecordStatus", "ProcessBy", "ProcessDate") VALUES
    ('PH26120019', '2610467', '00390432', 'PH', 'PH-CEFT1G', 'CEFTRIAXONE 1 G VIAL', 8, 10004.0, strftime('%Y-%m-%d 08:00:00', 'now', 'localtime', '-5 days'), '3MW', '10231', 'X', 'PHA0004', strftime('%Y-%m-%d 08:30:00', 'now', 'localtime', '-5 days')),
    ('PH26120031', '2610424', '00383957', 'PH', 'PH-PARA5', 'PARACETAMOL 500 MG TABLET', 20, 95.0, '2026-12-11 08:40:00', '4SW', '10231', 'X', 'PHA0004', '2026-12-11 09:00:00'),
    ('PH26120011', '2610486', '00316427', 'PH', 'PH-PIPT45', 'PIPERACILLIN + TAZOBACTAM 4.5 G VIAL', 10, 14500.0, '2026-12-10 13:30:00', '3MW', '10231', 'X', 'PHA0004', '2026-12-10 14:00:00'),
    ('PH26120040', '2610467', '00390432', 'PH', 'PH-PARA5', 'PARACETAMOL 500 MG TABLET', 10, 47.5, '2026-12-12 07:30:00', '3MW', '10231', '', NULL, NULL);

-- The doctors' roles on the insurer's claims, each in its colour (blue, red, green,
-- purple, orange); the sonologist's role is no longer in use.
INSERT INTO "STATION.tbPHICDxRole" ("RoleID", "Role", "RoleColor", "Status") VALUES
    ('1', 'PHYSICIAN', '16711680', 'Y'),
    ('2', 'SURGEON', '255', 'Y'),
    ('3', 'ANESTHESIOLOGIST', '32768', 'Y'),
    ('4', 'CARDIOLOGIST', '8388736', 'Y'),
    ('5', 'REFERRAL', '33023', 'Y'),
    ('6', 'SONOLOGIST', '8421376', 'N');

-- Credit-memo and cancellation remarks of the nursing stations (type 7) and,
-- not offered here, of the pharmacy (type 3).
INSERT INTO "STATION.tbNurseCMRemarks" ("RemarkType", "Remarks", "Status") VALUES
    (7, 'WRONG ENTRY', 'A'),
    (7, 'DOUBLE ENTRY', 'A'),
    (7, 'PATIENT REFUSED', 'A'),
    (7, 'CANCELLED BY THE ATTENDING PHYSICIAN', 'A'),
    (7, 'ITEM NOT USED', 'A'),
    (7, 'PATIENT DISCHARGED BEFORE THE PROCEDURE', 'A'),
    (7, 'WRONG PATIENT', 'I'),
    (3, 'EXPIRED ITEM RETURNED TO SUPPLIER', 'A');

-- The common lists of the request tab: the laboratory exams, x-rays and ultrasounds
-- the wards request most, profiles among them.
INSERT INTO "STATION.tbNurseCommonExams" ("RevenueID", "ExamID") VALUES
    ('LB', 'L001'), ('LB', 'L002'), ('LB', 'L003'), ('LB', 'L004'), ('LB', 'L005'), ('LB', 'L008'),
    ('LB', 'L009'), ('LB', 'L010'), ('LB', 'L011'), ('LB', 'L012'), ('LB', 'L015'), ('LB', 'L016'),
    ('LB', 'L017'), ('LB', 'L020'), ('LB', 'L022'), ('LB', 'L030'), ('LB', 'L035'), ('LB', 'L036'),
    ('LB', 'L041'), ('LB', 'L044'), ('LB', 'L051'),
    ('XR', 'X001'), ('XR', 'X002'), ('XR', 'X003'), ('XR', 'X004'), ('XR', 'X006'), ('XR', 'X009'),
    ('XR', 'X011'), ('XR', 'X012'), ('XR', 'X021'),
    ('US', 'U001'), ('US', 'U002'), ('US', 'U004'), ('US', 'U005'), ('US', 'U006'), ('US', 'U008'),
    ('US', 'U009'), ('US', 'U018');

-- The station reports of the nurses' lists; the HAMA summary is not used here.
INSERT INTO "STATION.tbNurse_ReportList" ("ReportType", "ReportName", "RecordStatus") VALUES
    (0, 'DIET LIST', 1),
    (1, 'CENSUS REPORT BY STATION', 1),
    (2, 'DISCHARGE LIST', 1),
    (3, 'LIST OF REQUESTS AND ORDERS', 1),
    (6, 'LIST OF PROCESSED REQUESTS', 1),
    (7, 'DISCHARGE NOTICE STATUS', 1),
    (10, 'LEVEL OF CARE', 1),
    (18, '24 HOUR CENSUS REPORT', 1),
    (26, 'SUMMARY OF HAMA', 0),
    (31, 'LABORATORY AM PICK-UP REQUESTS', 1);

-- Diet orders of two patients: the renal patient first ate a regular diet.
INSERT INTO "STATION.tbNurseDietOrder" ("IDNum", "HospNum", "DietID", "OrderDate", "Remarks", "OrderedBy", "ExtraMeal", "isDietCounseling") VALUES
    ('2610452', '00194478', 'D01', '2026-11-24 07:10:00', NULL, 'HARPER, ELLEN GRACE', '', '0'),
    ('2610452', '00194478', 'D07', '2026-11-25 09:30:00', 'FLUIDS 1 L A DAY; FRUITS FROM THE DIETITIAN`S LIST ONLY', 'HARPER, ELLEN GRACE', '', '1'),
    ('2610402', '00260654', 'D03', '2026-09-02 14:00:00', 'NO ADDED SALT', 'WALSH, NORA JEAN', 'Y', '0');

-- Unit-dose lines of the pneumonia patient in 301: two continuing, one
-- discontinued, one not yet verified by the pharmacy.
INSERT INTO "STATION.tbNurseUnitDose" ("IDNum", "ItemID", "Quantity", "Frequency", "Route", "StartDate", "Status", "UpdatedBy", "UpdateDate") VALUES
    ('2610486', 'PH-CEFT2G', 1, 'ONCE A DAY', 'IV', '2026-12-01 22:00:00', ' ', NULL, NULL),
    ('2610486', 'PH-PARA5', 1, 'EVERY 4 HOURS FOR FEVER', 'ORAL', '2026-12-01 22:00:00', ' ', NULL, NULL),
    ('2610486', 'PH-OMEP40', 1, 'ONCE A DAY', 'IV', '2026-12-01 22:00:00', 'R', '10231', '2026-12-04 08:15:00'),
    ('2610486', 'PH-PIPT45', 1, 'EVERY 6 HOURS', 'IV', '2026-12-12 06:00:00', 'P', NULL, NULL);

-- The patient list of the wards: patients with more than one diagnosis claimed
-- separately are marked, so the list colours them.
INSERT INTO "STATION.tbNurseSetup" ("Field", "value", "Description", "status") VALUES
    ('NURSEShowCovidPatients', '1', 'Mark multi-diagnosis patients in the patient list; patient problems menu', '1');

-- Final discharge orders of the newer patients: two sent to billing, one billing has
-- printed; and a laboratory request of this morning's new admission still pending.
INSERT INTO "STATION.tbNurseDischargeNotice" ("IDNum", "RecordStatus", "NoticeDate", "UserID") VALUES
    ('2610602', 'F', '2026-12-12 10:05:00', '10231'),
    ('2610603', 'F', '2026-12-12 11:20:00', '10231'),
    ('2610605', 'P', '2026-12-12 09:40:00', '10457');

INSERT INTO "STATION.tbNurseLogBook" ("RequestNum", "IDNum", "HospNum", "RevenueID", "ItemID", "Description", "Quantity", "Amount", "RequestDate", "StationID", "UserID", "RecordStatus", "ProcessBy", "ProcessDate") VALUES
    ('LB26120051', '2610601', '00431207', 'LB', 'L001', 'COMPLETE BLOOD COUNT', 1, 350.0, strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-2 hours'), '3MW', '10231', '', NULL, NULL);

-- ---- The side menu's commands: the operating room validated a surgical
-- ward patient for its assessment, and a medical ward patient whose
-- procedures it assesses on the demo.
INSERT INTO "STATION.tbNurseClinicalValidation" ("IDNum", "RevenueID", "ValidatedBy", "ValidateDate") VALUES
    ('2610439', 'OR', '10231', '2026-12-12 08:15:00'),
    ('2610462', 'OR', '10231', '2026-12-12 08:20:00');

-- ---- Requests to the other departments and the workspace's entry points.
-- What the two wards charge and request for their patients. The medical ward
-- charges from its own medicine cart and supply cabinet, so a medicine or
-- supply it still holds there is used before one is requested.
INSERT INTO "STATION.tbNurseChargingCodes" ("StationID", "RevenueID", "SortOrder") VALUES
    ('3MW', 'NS', 1), ('3MW', 'EM3MW', 2), ('3MW', 'RS3MW', 3), ('3MW', 'OX', 4), ('3MW', 'MD', 5),
    ('4SW', 'NS', 1), ('4SW', 'PH', 2), ('4SW', 'CS', 3), ('4SW', 'OX', 4), ('4SW', 'OR', 5);

-- ---- The notification buttons, the idle lock and the station reports menu.
-- What waits for the medical ward: this morning's admission to acknowledge, a
-- revoked x-ray, and a potassium the laboratory flagged (the polls run where
-- the settings switch them on).
INSERT INTO "STATION.tbNurseStationNotice" ("NoticeType", "StationID", "IDNum", "HospNum", "RefNum", "Description", "NoticeDate", "AcknowledgedBy", "AcknowledgedDate") VALUES
    ('NP', '3MW', '2610601', '00431207', NULL, 'ADMITTED FROM THE EMERGENCY ROOM', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-3 hours'), NULL, NULL),
    ('RR', '3MW', '2610486', '00316427', 'XR26120017', 'CHEST PA - REQUESTED TWICE', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-1 hours'), NULL, NULL),
    ('PV', '3MW', '2610452', '00194478', 'LB26120044', 'POTASSIUM 6.4 MMOL/L', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-40 minutes'), NULL, NULL),
    ('NP', '3MW', '2610486', '00316427', NULL, 'TRANSFERRED FROM THE SURGICAL WARD', '2026-12-01 21:30:00', '10231', '2026-12-01 22:00:00');

-- Code blues attended on the wards this season.
INSERT INTO "STATION.tbNurseCodeBlue" ("IDNum", "StationID", "RoomID", "EventDate", "Remarks", "UserID", "DateLogged") VALUES
    ('2610420', '3MW', '305', '2026-11-08 03:40:00', 'Revived , Remarks: VF ARREST; 2 SHOCKS; ROSC AFTER 9 MINUTES', '10231', '2026-11-08 04:25:00'),
    ('2610414', '4SW', '404', '2026-10-05 14:10:00', 'Revived , Remarks: RESPIRATORY ARREST AFTER SEDATION', '10457', '2026-10-05 14:50:00'),
    ('2610486', '3MW', '301', '2026-12-02 02:15:00', 'Revived , Remarks: BRADYCARDIC ARREST; 1 CYCLE CPR; ATROPINE GIVEN', '10231', '2026-12-02 02:50:00');

-- The supervisors' activities on the daily monitoring sheet.
INSERT INTO "STATION.tbBuildSupervisorActivity" ("ActivityID", "Activity", "Status") VALUES
    (1, 'WARD ROUNDS', 'A'),
    (2, 'PATIENTS FOR TRANSFER TO ICU', 'A'),
    (3, 'CODE BLUE ATTENDED', 'A'),
    (4, 'INCIDENT REPORTS RECEIVED', 'A'),
    (5, 'STAFF ON SICK LEAVE', 'A'),
    (6, 'NURSES FLOATED TO OTHER WARDS', 'I');

-- ABERNATHY's level of care over his first days, the latest of the 11th.
INSERT INTO "STATION.TBNURSELOC" ("IDNum", "Transdate", "Shift", "LevelOfCare", "NurseID", "StampDate", "RoomID", "StationID") VALUES
    ('2610486', '2026-12-10 00:00:00', '6AM-2PM', '3', '10231', '2026-12-10 09:20:00', '301', '3MW'),
    ('2610486', '2026-12-11 00:00:00', '2PM-10PM', '2', '10231', '2026-12-11 15:05:00', '301', '3MW');

-- ---- The patient's doctors and the per-patient printouts.
INSERT INTO "STATION.TBUPDATEDRLOGS" ("IDNUM", "DR2", "DR3", "DR6", "DR17") VALUES
    ('2610424', '2026-11-21 16:40:00', '2026-11-23 09:15:00', '2026-11-25 11:05:00', '2026-11-21 14:13:00');
INSERT INTO "STATION.tbNurseVitalSigns" ("IDNUM", "TRANSDATE", "BP", "TEMPERATURE", "PULSERATE", "RESPRATE", "O2Sat", "NInitial") VALUES
    ('2610424', '2026-12-11 08:00:00', '140/90', '38.2', '98', '20', '97', '10231'),
    ('2610424', '2026-12-11 12:00:00', '130/80', '37.8', '92', '20', '98', '10231'),
    ('2610424', '2026-12-11 16:00:00', '130/80', '37.4', '88', '19', '98', '10231'),
    ('2610424', '2026-12-11 20:00:00', '120/80', '37.1', '84', '18', '98', '10457'),
    ('2610424', '2026-12-12 00:00:00', '120/70', '36.9', '80', '18', '99', '10457'),
    ('2610424', '2026-12-12 04:00:00', '120/80', '37.0', '82', '18', '98', '10457');
INSERT INTO "STATION.tbNurseNotes" ("IDNum", "Transdate", "Dayshift", "Problem", "Notes", "UserID") VALUES
    ('2610424', '2026-12-11 07:30:00', '7-3', 'IMPAIRED SKIN INTEGRITY', 'D: ULCER RIGHT SOLE 3 X 2 CM WITH MINIMAL SEROUS DISCHARGE. A: WOUND CLEANED WITH NSS, DRY DRESSING APPLIED. R: TOLERATED THE PROCEDURE, PAIN 3/10.', '10231'),
    ('2610424', '2026-12-11 11:00:00', '7-3', 'RISK FOR UNSTABLE BLOOD GLUCOSE', 'D: CBG 265 MG/DL BEFORE LUNCH. A: INSULIN REGULAR 4 UNITS SUBCUT GIVEN PER SLIDING SCALE. R: CBG 180 MG/DL AFTER TWO HOURS.', '10231'),
    ('2610424', '2026-12-11 18:00:00', '3-11', NULL, 'RECEIVED PATIENT AWAKE, ON DIABETIC DIET. IV LINE PATENT AT LEFT ARM. DRESSING DRY AND INTACT.', '10457'),
    ('2610424', '2026-12-12 02:00:00', '11-7', NULL, 'SLEPT WELL. NO FEVER THROUGHOUT THE SHIFT. SIDE RAILS UP.', '10457');
INSERT INTO "STATION.tbNurseFluid" ("IDNum", "DateEntered", "Shift", "Oral", "Parenteral", "InputTotal", "Urine", "Drainage", "Others", "OutputTotal", "NurseID", "Transdate") VALUES
    ('2610424', '12/11/2026', '0', '600', '500', '1100', '700', '20', '0', '720', '10231', '2026-12-11 15:00:00'),
    ('2610424', '12/11/2026', '1', '450', '500', '950', '600', '10', '0', '610', '10457', '2026-12-11 23:00:00'),
    ('2610424', '12/11/2026', '2', '200', '500', '700', '550', '0', '0', '550', '10457', '2026-12-12 07:00:00');
INSERT INTO "STATION.tbNurseUnitDose" ("IDNum", "ItemID", "Quantity", "Frequency", "Route", "StartDate", "Status", "UpdatedBy", "UpdateDate") VALUES
    ('2610424', 'PH-CEFT2G', 1, 'ONCE A DAY', 'IV', '2026-11-21 16:00:00', ' ', NULL, NULL),
    ('2610424', 'PH-PARA5', 1, 'EVERY 4 HOURS AS NEEDED FOR FEVER', 'ORAL', '2026-11-21 16:00:00', ' ', NULL, NULL);

-- ---- The discharge order: what the stored orders say, two older stays whose orders
-- were revoked ('R') and forwarded with the processing sheet ('Y'), and the billing
-- checklist the discharge order offers.
UPDATE "STATION.tbNurseDischargeNotice"
SET "OrderedDate" = "NoticeDate", "BillUpTo" = date("NoticeDate", '+1 day'), "OperationDate" = "NoticeDate",
    "FinalDiagnosis" = 'COMMUNITY ACQUIRED PNEUMONIA, MODERATE RISK', "Procedures" = 'NONE',
    "MedicalFees" = 'ASHCROFT, MIRIAM LOUISE                     12,000' || char(13) || char(10),
    "Remarks" = 'FOR TAKE HOME MEDICINES', "NoticeType" = 'I', "AutoDateTime" = 0;
-- BEAUMONT's and SINCLAIR's orders name the final diagnosis their charts record,
-- which their discharge sheets show and print.
UPDATE "STATION.tbNurseDischargeNotice" SET "FinalDiagnosis" = 'ATRIAL FIBRILLATION, RATE CONTROLLED' WHERE "IDNum" = '2610602';
UPDATE "STATION.tbNurseDischargeNotice" SET "FinalDiagnosis" = 'HEALTHCARE-ASSOCIATED PNEUMONIA, RESOLVING' WHERE "IDNum" = '2610603';
INSERT INTO "STATION.tbNurseDischargeNotice" ("IDNum", "RecordStatus", "NoticeDate", "UserID", "OrderedDate", "BillUpTo",
    "OperationDate", "FinalDiagnosis", "Procedures", "MedicalFees", "Remarks", "NoticeType", "AutoDateTime",
    "RevokedBy", "RevokeReason", "RevokeDate") VALUES
    ('2610414', 'R', '2026-10-06 16:00:00', '10457', '2026-10-06 15:30:00', '2026-10-07 00:00:00', '2026-10-04 09:00:00',
     'ACUTE APPENDICITIS', 'APPENDECTOMY', 'BRANDT, OLIVER KEITH                     35,000', '', 'I', 0,
     'B0012', 'PATIENT REQUESTED ONE MORE NIGHT', '2026-10-06 18:10:00'),
    ('2610407', 'Y', '2026-09-21 09:00:00', '10231', '2026-09-21 08:30:00', '2026-09-21 00:00:00', '2026-09-21 08:30:00',
     'BRONCHIAL ASTHMA IN ACUTE EXACERBATION', 'NONE', '', '', 'I', 0, NULL, NULL, NULL);

INSERT INTO "STATION.tbNurse_BillingCheckListItems" ("ItemNo", "Description", "Pending", "Status") VALUES
    (1, 'PHILHEALTH FORMS COMPLETED', '0', 'A'),
    (2, 'TAKE HOME MEDICINES RELEASED', '0', 'A'),
    (3, 'RETURNS OF UNUSED MEDICINES AND SUPPLIES', '0', 'A'),
    (4, 'PENDING LABORATORY RESULTS', '1', 'A'),
    (5, 'DIET COUNSELING', '0', 'A'),
    (6, 'DOCTORS ORDERS SIGNED', '0', 'A'),
    (7, 'ID BAND REMOVED', '0', 'A');
INSERT INTO "STATION.tbNurse_BillingCheckList" ("IDNum", "ItemNo", "UserID", "TransDate") VALUES
    ('2610453', 1, '10457', '2026-12-11 15:00:00'),
    ('2610453', 4, '10457', '2026-12-11 15:00:00'),
    ('2610605', 1, '10457', '2026-12-12 09:40:00');
-- ---- Posting charges: employees' dependants (admission type 9) pay cost plus 10 %.
INSERT INTO "STATION.tbCoMarkUp" ("AdmissionTypeID", "Markup") VALUES ('9', 10);
-- ---- Capillary blood glucose tests of the diabetic patient: two validated,
-- the latest still to validate.
INSERT INTO "STATION.tbglucoseResult" ("IDNo", "HospNo", "RefNo", "TestDate", "Result", "Unit", "ResultStatus", "EncodedBy", "ValidatedBy", "NormalValues", "PerformedDate", "ResultDate", "ValidatedDate") VALUES
    ('2610424', '00383957', 'CBG-000811', '2026-12-10 06:00:00', '11.2', 'mmol/L', 'V', '10231', '10233', '3.9 - 6.1', '2026-12-10 06:00:00', '2026-12-10 06:10:00', '2026-12-10 07:00:00'),
    ('2610424', '00383957', 'CBG-000818', '2026-12-11 06:00:00', '9.6', 'mmol/L', 'V', '10231', '10233', '3.9 - 6.1', '2026-12-11 06:00:00', '2026-12-11 06:10:00', '2026-12-11 07:00:00'),
    ('2610424', '00383957', 'CBG-000826', '2026-12-12 06:00:00', '8.4', 'mmol/L', NULL, '10231', NULL, '3.9 - 6.1', '2026-12-12 06:00:00', '2026-12-12 06:10:00', NULL);
UPDATE "STATION.tbglucoseResult" SET "NormalVal" = "NormalValues", "PerformedBy" = 'HARPER, ELLEN GRACE',
    "DatePerformed" = "PerformedDate", "DateValidated" = "ValidatedDate" WHERE "IDNo" = '2610424';
UPDATE "STATION.tbglucoseResult" SET "ValidatedBy" = 'PRESCOTT, HELEN MARIE' WHERE "IDNo" = '2610424' AND "ResultStatus" = 'V';

-- ---- Rehabilitation, pulmonary and neurology results of the stroke patient
-- of the surgical ward (some details not yet written, a charge slip not yet
-- given).
INSERT INTO "STATION.tbPTResult" ("RefNum", "RequestNum", "IDNum", "ExamName", "ResultDate", "Result", "InitialEvaluation", "Endorsement") VALUES
    ('PT-0041', 'PT26120005', '2610439', 'CHEST PHYSIOTHERAPY', '2026-12-09 15:00:00', 'Tolerated well; productive cough.', 'Decreased air entry, right base.', 'Continue twice a day.'),
    ('PT-0047', 'PT26120009', '2610439', 'AMBULATION TRAINING', '2026-12-11 10:00:00', 'Walked 30 m with a walker.', NULL, NULL);
INSERT INTO "STATION.tbPulmoResult" ("RequestNum", "IDNum", "ExamName", "TransDate", "ResultDate", "DoctorID", "Interpretation", "FormType") VALUES
    ('RT26120003', '2610439', 'ARTERIAL BLOOD GAS', '2026-12-09 06:00:00', '2026-12-09 06:40:00', 'D0104', 'Compensated respiratory alkalosis.', 'A'),
    ('RT26120006', '2610439', 'SPIROMETRY', '2026-12-10 09:00:00', '2026-12-10 11:00:00', 'D0104', NULL, 'S');
INSERT INTO "STATION.tbNeuroResult" ("Code", "Description", "RequestDate", "ChargeSlip", "RequestNum", "IDNum", "Section", "FileNumber") VALUES
    ('N001', 'ELECTROENCEPHALOGRAM', '2026-12-10 14:00:00', 'CS2612-0310', 'NE26120002', '2610439', 'A', 'EEG-2612-014'),
    ('N004', 'NERVE CONDUCTION VELOCITY, UPPER LIMBS', '2026-12-11 13:00:00', NULL, 'NE26120004', '2610439', 'B', 'NCV-2612-007');

-- ---- The discharged patients' earlier stays: PEMBERTON's blood gas (its
-- reading doctor not on file), peak flow, EEG and nerve conduction study and
-- bladder training; ABERNATHY's blood gas and chest physiotherapy.
INSERT INTO "STATION.tbPTResult" ("RefNum", "RequestNum", "IDNum", "ExamName", "ResultDate", "Result", "InitialEvaluation", "Endorsement") VALUES
    ('PT-0019', 'PT26100004', '2610416', 'PELVIC FLOOR EXERCISES', '2026-10-15 14:00:00', 'Taught and returned demonstration.', 'Mild stress incontinence.', 'Home program, three sets a day.'),
    ('PT-0012', 'PT26090007', '2610411', 'CHEST PHYSIOTHERAPY', '2026-09-27 09:00:00', 'Productive cough after percussion.', 'Crackles, left base.', NULL);
INSERT INTO "STATION.tbPulmoResult" ("RequestNum", "IDNum", "ExamName", "TransDate", "ResultDate", "DoctorID", "Interpretation", "FormType") VALUES
    ('RT26100101', '2610416', 'ARTERIAL BLOOD GAS', '2026-10-12 17:00:00', '2026-10-12 17:25:00', NULL, 'Mild metabolic acidosis, partly compensated.', 'A'),
    ('RT26100104', '2610416', 'PEAK EXPIRATORY FLOW', '2026-10-14 08:00:00', '2026-10-14 08:20:00', 'D0104', 'Within predicted values.', 'S'),
    ('RT26090105', '2610411', 'ARTERIAL BLOOD GAS', '2026-09-25 09:00:00', '2026-09-25 09:30:00', 'D0104', 'Hypoxaemia on room air, corrected with oxygen at 2 L/min.', 'A');
INSERT INTO "STATION.tbNeuroResult" ("Code", "Description", "RequestDate", "ChargeSlip", "RequestNum", "IDNum", "Section", "FileNumber") VALUES
    ('N001', 'ELECTROENCEPHALOGRAM', '2026-10-13 10:00:00', 'CS2610-0884', 'NE26100003', '2610416', 'A', 'EEG-2610-009'),
    ('N004', 'NERVE CONDUCTION VELOCITY, UPPER LIMBS', '2026-10-14 13:00:00', 'CS2610-0899', 'NE26100005', '2610416', 'B', 'NCV-2610-003');

-- ---- Administered medicines: the paracetamol tablets given so far, and the
-- doctor's order date of the ceftriaxone course.
UPDATE "STATION.tbNursePatientMedicines" SET "Frequency" = 'Q6H PRN', "SequenceNumber" = 501, "RefNum" = 'PH0002219',
       "PostedDate" = '2026-12-11 09:00:00'
WHERE "IDNum" = '2610424' AND "RequestNum" = 'PH26120031';
UPDATE "STATION.tbNursePatientMedicines" SET "Frequency" = 'Q12H', "SequenceNumber" = 502, "RefNum" = 'PH0002211',
       "PostedDate" = '2026-12-11 08:30:00', "OrderDate" = '2026-12-11 07:45:00'
WHERE "IDNum" = '2610467' AND "RequestNum" = 'PH26120019';
INSERT INTO "STATION.tbNurse_AdministeredMedicines" ("IDNum", "ItemID", "RequestNum", "Quantity", "AdministeredDate", "UserID", "EnteredBy", "TransRequestNum", "Remarks", "TransDate") VALUES
    ('2610424', 'PH-PARA5', 'PH26120031', 1, '2026-12-11 12:00:00', '10231', '10231', 'PH26120031', 'For fever 38.4', '2026-12-11 12:05:00'),
    ('2610424', 'PH-PARA5', 'PH26120031', 1, '2026-12-11 18:00:00', '10231', '10231', 'PH26120031', '', '2026-12-11 18:10:00');
-- ---- Posting charges: the nurses' mark-up types.
INSERT INTO "STATION.tbNurseMarkUp" ("MarkupID", "MarkUp", "Description", "Status", "Operation") VALUES
    ('001', 0.3, 'SCHEDULED HOLIDAY SERVICE', 'A', '*'),
    ('002', 0.6, 'STAT HOLIDAY SERVICE', 'A', '*'),
    ('003', 50, 'AFTER-HOURS HANDLING FEE', 'A', '+'),
    ('004', 0.25, 'ISOLATION ROOM CARE (OLD)', 'I', '*');
-- The charge-slip counters: the hospital's, and each station's own.
INSERT INTO "STATION.tbNurseChargeSlip" ("ChargeSlip", "IChargeSlip") VALUES (50001, 1);
-- The next cash assessment is NS1001.
UPDATE "STATION.tbNurseChargeSlip" SET "AssessNum" = 1001;
INSERT INTO "STATION.tbNurseChargeSlipTerminal" ("StationID", "ChargeSlip") VALUES
    ('3MW', 310001), ('4SW', 410001), ('5PW', 510001);
-- ---- Verified results the sections left for the surgical ward to print: the
-- renal patient's x-ray, CT and ultrasound, and the diabetic patient's blood
-- count.
INSERT INTO "STATION.tbNurseStationNotice" ("NoticeType", "StationID", "IDNum", "HospNum", "RefNum", "Description", "NoticeDate", "AcknowledgedBy", "AcknowledgedDate") VALUES
    ('AP', '4SW', '2610439', '00334801', 'XR26110088', 'KUB (PLAIN ABDOMEN)', '2026-11-23 16:50:00', NULL, NULL),
    ('AP', '4SW', '2610439', '00334801', 'CT26120004', 'CT STONOGRAM', '2026-12-08 17:25:00', NULL, NULL),
    ('AP', '4SW', '2610439', '00334801', 'US26120009', 'KUB ULTRASOUND', '2026-12-10 10:20:00', NULL, NULL),
    ('AP', '4SW', '2610424', '00383957', 'LB26110102', 'COMPLETE BLOOD COUNT', '2026-11-22 09:00:00', NULL, NULL);

-- The hospital's standard operating procedures the nurses look up.
INSERT INTO "STATION.tbSOP" ("SOPCode", "QPNumber", "SOPTitle", "SOPDescription", "Department", "RecordStatus") VALUES
    ('NS-001', 'QP-NS-2024-01', 'HAND HYGIENE', 'Wash or rub hands before and after every patient contact, before aseptic tasks and after contact with body fluids or the patient''s surroundings.', 'NURSING SERVICE', 1),
    ('NS-002', 'QP-NS-2024-02', 'BLOOD TRANSFUSION', 'Verify the patient and the blood unit with a second nurse at the bedside; take vital signs before, 15 minutes into and after the transfusion.', 'NURSING SERVICE', 1),
    ('NS-003', 'QP-NS-2024-03', 'FALL PREVENTION', 'Assess the fall risk on admission and every shift; keep the bed low, the side rails up and the call light within reach.', 'NURSING SERVICE', 1),
    ('NS-004', 'QP-NS-2024-04', 'MEDICATION ADMINISTRATION', 'Give each medicine to the right patient, in the right dose, by the right route, at the right time, and record it at once.', 'NURSING SERVICE', 1),
    ('LB-001', 'QP-LB-2024-01', 'SPECIMEN COLLECTION AND LABELLING', 'Label every specimen at the bedside with the patient''s name, hospital number, date and time of collection.', 'LABORATORY', 1),
    ('IC-001', 'QP-IC-2024-01', 'ISOLATION PRECAUTIONS', 'Place the patient in isolation as the precaution requires and post the precaution sign at the door.', 'INFECTION CONTROL', 1),
    ('NS-000', 'QP-NS-2019-09', 'PATIENT ADMISSION (SUPERSEDED)', 'Replaced by the admission procedure of 2024.', 'NURSING SERVICE', 0);

-- ---- The case-rate discharge order: the specific descriptions offered for
-- pneumonia, and the codes the nurse settled for the appendicitis of 2610561.
INSERT INTO "STATION.TBPHICSUBDESC" ("CODE", "SubDesc", "Order") VALUES
    ('J18.9', 'PNEUMONIA, MODERATE RISK', 1),
    ('J18.9', 'PNEUMONIA, HIGH RISK', 2);
INSERT INTO "STATION.tbPxICDRVS" ("IDNUM", "ICD", "RVS", "ICDDescription", "RVSDescription", "CASETYPE") VALUES
    ('2610561', 'K35.80', '44950', 'ACUTE APPENDICITIS', 'APPENDECTOMY', '1');

-- ---- Laboratory results the laboratory released to the medical ward, for the
-- ward to acknowledge as received: the serum amylase of QUINLAN, the
-- creatinine of PEMBERTON, and IVERSON's electrolytes acknowledged yesterday.
INSERT INTO "STATION.tbNurseStationNotice" ("NoticeType", "StationID", "IDNum", "HospNum", "RefNum", "Description", "NoticeDate", "AcknowledgedBy", "AcknowledgedDate") VALUES
    ('LR', '3MW', '2610471', '00344079', 'LB26120040', 'SERUM AMYLASE', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-30 minutes'), NULL, NULL),
    ('LR', '3MW', '2610430', '00253645', 'LB26120039', 'CREATININE', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-50 minutes'), NULL, NULL),
    ('LR', '3MW', '2610452', '00194478', 'LB26120033', 'SERUM ELECTROLYTES', '2026-12-11 15:10:00', '10231', '2026-12-11 15:30:00');
-- ---- The saved case-rate order of 2610554: the specific description the nurse
-- chose for its pneumonia, tagged second case rate with a cholecystectomy that is
-- no longer posted (the order shows the pneumonia untagged).
INSERT INTO "STATION.tbPxICDRVS" ("IDNUM", "ICD", "RVS", "ICDDescription", "RVSDescription", "CASETYPE") VALUES
    ('2610554', 'J18.9', '47562', 'PNEUMONIA, HIGH RISK', 'LAPAROSCOPIC CHOLECYSTECTOMY', '2');

-- ---- The discharge-instruction sheets: the ward writes them (its patient list
-- shows the button while a patient is due), and BEAUMONT (2610602), whose order
-- went to billing, has a sheet and a home care plan begun.
UPDATE "STATION.tbNursing_Settings" SET "ShowDischargeInstructions" = 1;
INSERT INTO "STATION.tbNurseDischargeInstructions" ("IDNum", "Instructions", "Medications", "UserID", "TransDate", "CheckUpTo", "CheckUpInOn", "UpdatedBy", "UpdatedDate") VALUES
    ('2610602', 'Rest at home for one week. Avoid heavy lifting and coffee. Return to the emergency room for palpitations, chest pain or shortness of breath.',
     'Metoprolol 50 mg tablet, 1 tablet twice a day. Warfarin 5 mg tablet, 1 tablet every night.', '10231', '2026-12-12 10:30:00',
     'DR. SANTOS', '1 week', '10231', '2026-12-12 10:30:00');
-- Where the hospital writes version 3 of the sheet (NewDischargeMedicationV3),
-- BEAUMONT's sheet names his clinic's number and his laboratory follow-up, and
-- his take-home medicines stand in its grid.
UPDATE "STATION.tbNurseDischargeInstructions" SET "ClinicContact" = '(02) 8555 0142', "FollowUpLab" = 'Prothrombin time (INR) after 5 days'
WHERE "IDNum" = '2610602';
INSERT INTO "STATION.tbNurseDischargeMedications" ("IDNum", "Drug", "Route", "TimeA", "TimeB", "TimeC", "Time", "Frequency", "Remarks", "UserID", "Transdate") VALUES
    ('2610602', '#14 Metoprolol (Lopressor) 50 mg tablet, 1 tab twice a day', 'Oral', '8 AM', '8 PM', '', '', '', 'Skip if pulse below 60', '10231', '2026-12-12 10:30:00'),
    ('2610602', '#7 Warfarin (Coumadin) 5 mg tablet, 1 tab at night', 'Oral', '', '', '', '9 PM', '', 'Same time every night', '10231', '2026-12-12 10:30:00'),
    ('2610602', '#10 Paracetamol (Biogesic) 500 mg tablet, 1 tab every 4 hours', 'Oral', '', '', '', '', 'For fever', '', '10231', '2026-12-12 10:30:00');
-- What the New sheet shows of BEAUMONT where the hospital uses it: his diet,
-- allergies and activities and a return appointment (his take-home medicines
-- are the rows above).
UPDATE "STATION.tbNurseDischargeInstructions"
SET "Diet" = 'Low salt, low fat diet', "FoodAllergy" = 'None known', "DrugAllergy" = 'Aspirin',
    "AgencyReferral" = 'None', "Activity" = 'Walks without help; no heavy lifting'
WHERE "IDNum" = '2610602';
INSERT INTO "STATION.tbNurseDischargeReturnAppointment" ("Idnum", "Doctor", "Specialization", "Clinic", "AppointmentDate", "Remarks", "UserID", "Transdate", "DoctorID", "SpecializationID") VALUES
    ('2610602', 'CASTELLANO, RUTH', 'CARDIOLOGY', 'OPD ROOM 4', '12/19/2026', 'BRING THE INR RESULT', '10231', '2026-12-12 10:30:00', 'D0103', '');
INSERT INTO "STATION.tbHCPInterpretation" ("Code", "Description", "ActivityLevel", "DietInstruction", "Treatment", "WhatToObserve", "Consideration", "Status", "StationID", "UserID", "TransDate") VALUES
    (1, 'PNEUMONIA - ADULT', 'Walk short distances; rest often.', 'Soft diet; drink 8 glasses of water a day.', 'Take the antibiotics until finished.', 'Fever, cough with blood, difficulty of breathing.', 'Avoid smoke and crowded places.', 1, '3MW', '10231', '2026-11-02 09:00:00'),
    (2, 'HYPERTENSION', 'Light activity; no heavy lifting.', 'Low salt, low fat diet.', 'Take the blood pressure medicine every morning.', 'Headache, dizziness, blurred vision.', 'Check the blood pressure daily.', 1, '3MW', '10231', '2026-11-02 09:10:00'),
    (3, 'POST-OPERATIVE CARE (OLD)', 'Bed rest.', 'Clear liquids.', 'Wound care daily.', 'Bleeding at the wound.', 'Superseded by the surgical ward''s own.', 0, '3MW', '10231', '2026-01-15 14:00:00');
INSERT INTO "STATION.tbNurseHomeCarePlan" ("IDNum", "PatientName", "Age", "PlanDate", "ActivityLevel", "DietInstruction", "Treatment", "WhatToObserve", "Consideration", "DescriptionID", "DocName", "DocDate", "ReceivedBy", "ReceivedDate", "GuardianName", "DischargeNurse", "UserID", "TransDate") VALUES
    ('2610602', NULL, NULL, '2026-12-12 00:00:00', 'Light activity; no heavy lifting.', 'Low salt, low fat diet; no coffee.', 'Take the heart medicines every day as prescribed.', 'Palpitations, dizziness, bleeding gums.', 'Check the pulse every morning.', '2', 'SANTOS, MARIA', '2026-12-19 00:00:00', NULL, NULL, NULL, 'HARPER', '10231', '2026-12-12 10:40:00');

-- ---- The charge-slip sequences, one row each (the debugger's "Sequence
-- Numbers" finds no problem on the demo).
INSERT INTO "STATION.tbCCUChargeSlip" ("ChargeSlip") VALUES (1001);
INSERT INTO "STATION.tbCLChargeSlip" ("ChargeSlip") VALUES (2001);
INSERT INTO "STATION.tbCVUChargeSlip" ("ChargeSlip") VALUES (3001);
INSERT INTO "STATION.tbDietChargeSlip" ("ChargeSlip") VALUES (4001);
INSERT INTO "STATION.tbDRChargeSlip" ("ChargeSlip") VALUES (5001);
INSERT INTO "STATION.tbERChargeSlip" ("ChargeSlip") VALUES (6001);
INSERT INTO "STATION.tbHEMAChargeSlip" ("ChargeSlip") VALUES (7001);
INSERT INTO "STATION.tbHemoChargeSlip" ("ChargeSlip") VALUES (8001);
INSERT INTO "STATION.tbICUChargeSlip" ("ChargeSlip") VALUES (9001);
INSERT INTO "STATION.tbKidneySlip" ("ChargeSlip") VALUES (10001);
INSERT INTO "STATION.tbNucSlip" ("ChargeSlip") VALUES (11001);
INSERT INTO "STATION.tbNURChargeSlip" ("ChargeSlip") VALUES (12001);
INSERT INTO "STATION.tbNurseAUSlip" ("ChargeSlip") VALUES (13001);
INSERT INTO "STATION.tbNurseCSSlip" ("ChargeSlip") VALUES (14001);
INSERT INTO "STATION.tbNurseCTSlip" ("ChargeSlip") VALUES (15001);
INSERT INTO "STATION.tbNurseECSlip" ("ChargeSlip") VALUES (16001);
INSERT INTO "STATION.tbNurseEGSlip" ("ChargeSlip") VALUES (17001);
INSERT INTO "STATION.tbNurseHCSlip" ("ChargeSlip") VALUES (18001);
INSERT INTO "STATION.tbNurseHSSlip" ("ChargeSlip") VALUES (19001);
INSERT INTO "STATION.tbNurseLBSlip" ("ChargeSlip") VALUES (20001);
INSERT INTO "STATION.tbNurseMGSlip" ("ChargeSlip") VALUES (21001);
INSERT INTO "STATION.tbNurseMISlip" ("ChargeSlip") VALUES (22001);
INSERT INTO "STATION.tbNurseMMSlip" ("ChargeSlip") VALUES (23001);
INSERT INTO "STATION.tbNurseNESlip" ("ChargeSlip") VALUES (24001);
INSERT INTO "STATION.tbNurseNUSlip" ("ChargeSlip") VALUES (25001);
INSERT INTO "STATION.tbNurseONSlip" ("ChargeSlip") VALUES (26001);
INSERT INTO "STATION.tbNursePASlip" ("ChargeSlip") VALUES (27001);
INSERT INTO "STATION.tbNursePHSlip" ("ChargeSlip") VALUES (28001);
INSERT INTO "STATION.tbNursePTSlip" ("ChargeSlip") VALUES (29001);
INSERT INTO "STATION.tbNurseULSlip" ("ChargeSlip") VALUES (30001);
INSERT INTO "STATION.tbNurseWCSlip" ("ChargeSlip") VALUES (31001);
INSERT INTO "STATION.tbNurseXRSlip" ("ChargeSlip") VALUES (32001);
INSERT INTO "STATION.tbORChargeSlip" ("ChargeSlip") VALUES (33001);
INSERT INTO "STATION.tbPICUChargeSlip" ("ChargeSlip") VALUES (34001);
INSERT INTO "STATION.tbRRChargeSlip" ("ChargeSlip") VALUES (35001);
INSERT INTO "STATION.tbSCNChargeSlip" ("ChargeSlip") VALUES (36001);
INSERT INTO "STATION.tbNurseOtherSlip" ("SlipType", "ChargeSlip") VALUES ('OX', 101), ('RT', 201);

-- ---- Patients of the medical ward under a monitoring protocol, their last
-- sets taken a little before the demo was built.
INSERT INTO "STATION.tbNurseMonitorMarker" ("IDNum", "BP", "Temperature", "PulseRate", "RespRate", "UserID", "Protocol", "ProcItemID", "Status", "LastDone") VALUES
    ('2610486', '130/80', '38.1', '96', '22', '10231', 'Every 4 hours', '4', 'DONE', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-5 hours')),
    ('2610452', '150/90', '36.8', '84', '18', '10231', 'Every Hour', '2', 'DONE', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-20 minutes')),
    ('2610514', '120/70', '36.6', '78', '16', '10231', 'Once Every Shift', '1', 'DONE', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-2 hours'));

-- ---- Professional fees of the case-rate orders: the consultants called in for
-- 2610481 and 2610554, and the fee lists the saved order of 2610554 stored
-- (its attending doctor as case rate 1 doctor, a surgeon and an
-- anesthesiologist among the others, one of them without a fee yet).
INSERT INTO "STATION.tbPatientAdditionalDoctors" ("IDNum", "DoctorID", "AddedBy", "AddedOn") VALUES
    ('2610481', 'D0109', '10231', '2026-12-02 09:00:00'),
    ('2610481', 'D0107', '10231', '2026-12-03 14:30:00'),
    ('2610554', 'D0105', '10231', '2026-12-08 10:15:00');
INSERT INTO "STATION.tbNurseProfFees" ("IDNum", "DoctorID", "DoctorName", "PF", "OrderNumber", "CaseType", "RoleID") VALUES
    ('2610554', 'D0103', 'CASTELLANO, RUTH ELENA', 15000, 1, '1', '1'),
    ('2610554', 'D0101', 'ASHCROFT, MIRIAM LOUISE', 3500, 1, '', '1'),
    ('2610554', 'D0102', 'BRANDT, OLIVER KEITH', 0, 2, '', '2'),
    ('2610554', 'D0105', 'EASTWOOD, JUNE MARGARET', NULL, 3, '', '3');

-- Requests of the medical ward that the laboratory revoked in the last hours:
-- IVERSON's electrolytes (two lines sent to the laboratory) wait for the
-- ward's acknowledgement; PEMBERTON's blood sugar was acknowledged.
INSERT INTO "STATION.tbNurseLogBook" ("RequestNum", "IDNum", "HospNum", "RevenueID", "ItemID", "Description", "Quantity", "Amount", "RequestDate", "StationID", "UserID", "RecordStatus", "RevokeBy", "RevokeDate", "RevokeReason") VALUES
    ('LB26120050', '2610452', '00194478', 'LB', 'L008', 'SERUM ELECTROLYTES', 1, 1200.0, strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-4 hours'), '3MW', '10231', 'R', 'LAB0007', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-2 hours'), 'SPECIMEN HEMOLYZED, PLEASE REQUEST AGAIN'),
    ('LB26120051', '2610430', '00253645', 'LB', 'L004', 'FASTING BLOOD SUGAR', 1, 180.0, strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-5 hours'), '3MW', '10231', 'R', 'LAB0007', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-3 hours'), 'PATIENT NOT FASTING');
INSERT INTO "STATION.tbNurseCommunicationFile" ("RequestNum", "IDNum", "RevenueID", "ItemID", "Remarks", "Stat", "SpecimenID", "RequestDate", "ToInclude", "RevAcknow_Date", "RevAcknow_UserID") VALUES
    ('LB26120050', '2610452', 'LB', 'L008', NULL, 'N', 'S01', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-4 hours'), 0, NULL, NULL),
    ('LB26120050', '2610452', 'LB', 'L008', 'SECOND TUBE', 'N', 'S02', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-4 hours'), 0, NULL, NULL),
    ('LB26120051', '2610430', 'LB', 'L004', NULL, 'N', 'S01', strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-5 hours'), 0, strftime('%Y-%m-%d %H:%M:00', 'now', 'localtime', '-1 hours'), '10231');

-- GARRISON's amoxicillin began five days before the demo was made: on the
-- ward's list of antimicrobial orders on their sixth day that day.
INSERT INTO "STATION.tbNurseLogBook" ("RequestNum", "IDNum", "HospNum", "RevenueID", "ItemID", "Description", "Quantity", "Amount", "RequestDate", "StationID", "UserID", "RecordStatus", "ProcessBy", "ProcessDate") VALUES
    ('PH26120090', '2610462', '00405836', 'PH', 'PH-AMOX500', 'AMOXICILLIN 500 MG CAPSULE', 21, 420.0, strftime('%Y-%m-%d 09:15:00', 'now', 'localtime', '-5 days'), '3MW', '10231', 'X', 'PHA0004', strftime('%Y-%m-%d 10:00:00', 'now', 'localtime', '-5 days'));

-- The demo hospital requests medicines on the plain entry; a hospital that
-- records each medicine's route or dosage switches one of these on.
INSERT INTO "STATION.tbNurseSetup" ("Field", "value", "Description", "status") VALUES
    ('NurseShowRoute', '0', 'Pharmacy request entry with the route of each medicine', '1'),
    ('NurseShowDosage', '0', 'Pharmacy request entry with a required dosage for each medicine', '1');

-- ---- PEMBERTON's July 2025 dengue admission: the chest x-ray and the CT scan
-- done for it, which its clinical summary lists; and the nurses' profile of
-- her October 2026 stay, read in the discharged patient's viewer.
INSERT INTO "STATION.tbNurseLogBook" ("RequestNum", "IDNum", "HospNum", "RevenueID", "ItemID", "Description", "Quantity", "Amount", "RequestDate", "StationID", "UserID", "RecordStatus", "ProcessBy", "ProcessDate") VALUES
    ('XR25070031', '2507318', '00253645', 'XR', 'X001', 'CHEST PA', 1, 650.0, '2025-07-03 11:00:00', '3MW', '10231', 'X', 'RAD0002', '2025-07-03 13:20:00'),
    ('CT25070008', '2507318', '00253645', 'CT', 'C001', 'CT SCAN OF THE HEAD, PLAIN', 1, 5200.0, '2025-07-05 08:10:00', '3MW', '10231', 'X', 'RAD0002', '2025-07-05 10:45:00');
INSERT INTO "STATION.tbNurseProfile" ("HospNum", "IDNum", "BriefHistory", "PEskin", "PEheadneck", "PEthorax", "PEabdomen", "PEextremeties", "PElympnodes", "PEgenitalia", "PErectal", "PEneurological", "PH1", "PH2", "PH3", "PH4", "PSH1", "PSH2", "PSH3", "FH1", "FH2", "FH3", "FH4", "TransDate", "UserID", "Others", "PEOthers", "PastHistory", "CourseWard", "GeneralSurvey", "PEConstitutional", "PEEyes", "PEENT", "PECardioVascular", "PERespiratory", "PEGastroIntestinal", "PEGenitourinary", "PEMuscuskeletal", "HeadReview", "OtherReview") VALUES
    ('00253645', '2610416', 'FLANK PAIN AND FEVER FOR TWO DAYS.', 'warm, moist', 'anicteric sclera', 'clear breath sounds', 'soft', 'no edema', NULL, NULL, NULL, 'conscious, coherent', '1', '4', '12', NULL, '2', NULL, NULL, '4', '5', NULL, NULL, '2026-10-12 18:00:00', '10231', 'HYPERTENSION (MOTHER)', NULL, 'APPENDECTOMY 2009', 'IV ANTIBIOTICS FOR THREE DAYS; AFEBRILE FROM 14 OCTOBER; DISCHARGED IMPROVED.', 'AWAKE, NOT IN DISTRESS', 'Fever', NULL, NULL, NULL, NULL, 'Nausea/ Vomiting', 'Burning/ Frequency', NULL, 'Headache', NULL);
