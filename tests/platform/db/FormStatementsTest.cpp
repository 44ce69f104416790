// The statements the forms send, as they write them (T-SQL, ? where a value
// goes), through the stand-in: each must translate and run on SQLite. Tables
// and columns that the stand-in does not carry yet are made on the fly in the
// test's own database, so that what is checked here is the translation and
// SQLite's reading of it, not the schema. A few statements are also checked
// for what they answer or write.

#include "platform/db/DbError.h"
#include "platform/db/SqlTranslator.h"
#include "platform/db/SqliteFunctions.h"
#include "support/StoredText.h"
#include "support/ServerClock.h"
#include "support/StandInDatabase.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>

#include <gtest/gtest.h>

namespace {

// Reads and writes of the station's forms and modules.
const char *const kStatements[] = {
    // settings, hospital, rights, logs
    "select GETDATE() AS Tdate",
    "Select * from patient_data..tbHospitalInfo",
    "Select * from STATION..tbNursing_Settings",
    "select * from STATION..tbNurseSetup where status = '1'",
    "SELECT EmployeeRights FROM STATION..tbNurseUserRights WHERE EmployeeID = ?",
    "Select Description, ItemID From STATION..tbNurseUserSettings Where Status = 'A'",
    "Select Station, StationID from BUILD_FILE..tbcoStation where StationID = ?",
    "SELECT TOP 1 1 FROM BUILD_FILE..TBCOSTATION WHERE STATIONID = ? AND STATUS = 'A'",
    "Select 1 FROM Password..tbPassWordMain where EmployeeID = ? and DepartmentID = '16' and (OriginalDepartment = ? or "
    "OriginalDepartment = 'ALL')",
    "Insert Into STATION..tbStationLogs(Idnum,Transdate,Remarks,UserID,Hostname,StationID) Values(?,GetDate(), ?,?,Host_Name(),?)",
    "Insert Into STATION..tbNurseErrLog(ModuleName,HostName,UserID,ErrMessage,Transdate,ErrSource) Values(?,Host_Name(), ?,?,getdate(),?)",
    "INSERT INTO STATION..TBSTATIONLOGS (Idnum,Transdate,Remarks,UserID,Hostname,StationID) VALUES (?,GetDate(), "
    "'ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ' + ?, ?,Host_Name(),?);",
    "SELECT EmployeeID, ISNULL(LastName,'') + ', ' + ISNULL(FirstName,'') + ' ' + ISNULL(MiddleName,'') AS [Staff] "
    "FROM PASSWORD..tbPasswordMain WHERE DepartmentID = '16'",
    "Select 1 FROM password..tbpasswordmain Where EmployeeID = ? and isnull(DoctorID,'') <> ''",
    "Select ReportType,'',ReportName [Report Name] From STATION..tbNurse_ReportList Where RecordStatus=1 Order By ReportName",
    "SELECT 1 FROM STATION..tbRoomTransferRequest WHERE IDNUM = ? and recordstatus = 'P'",
    // patients
    "Select Station.dbo.fn_NBBPatientFilter  (?) as isNBB",
    "Select PATIENT_DATA.dbo.fn_GetOldHospNum(?) As OldHospNum",
    "select isnull(BILLING.DBO.FN_GETBALANCE(?,GETDATE()),0) as Balance",
    "SELECT 1 FROM STATION..tbpatientProblem A LEFT OUTER JOIN BUILD_FILE..tbpatientProblem B on A.PPcode = B.PPCode "
    "WHERE A.idnum = ? AND B.AllowSeparateClaim = '1'",
    "SELECT top 1 B.DESCRIPTION as Description FROM STATION..tbPatientProblem A LEFT OUTER JOIN Build_File..tbPatientProblem B "
    "ON A.PPCODE = B.PPCODE WHERE A.idnum = ? ORDER BY StartDate DESC",
    "SELECT ISNULL(P.OPDIDNUM,'') AS OPDNo FROM PATIENT_DATA..TBPATIENT P LEFT OUTER JOIN PATIENT_DATA..TBOUTPATIENT OP "
    "ON OP.IDNUM = P.OPDIDNUM WHERE P.IDNUM = ? AND OP.ERNUM IS NOT NULL",
    "SELECT TOP 1 1 FROM INVENTORY..TBPHARMACOMMUNICATION WHERE IDNUM =  ? AND ISNULL(RECORDSTATUS,'') = ''",
    "select Code [Code], Remarks [Description],[Status]from BUILD_FILE..tbCoDietRemarks where Remarks like ? + '%'",
    "SELECT tbCoDiet.Diet,tbpatient2.DietID FROM PATIENT_DATA..tbpatient2 AS tbpatient2 LEFT OUTER JOIN BUILD_FILE..tbCoDiet "
    "AS tbCoDiet ON tbpatient2.DietID = tbCoDiet.DietID where tbpatient2.Idnum = ?",
    "Select PatientClass from PATIENT_DATA..tbPatient2 where idnum=?",
    "SELECT Isnull(RecordStatus,'') As Status,OriginalRoomID As OldRoomID,DestinationRoomID As NewRoomID,TransNum "
    "FROM PATIENT_DATA..tbRoom_Transfer_Communication WHERE IDNum =? and Isnull(RecordStatus,'')=''",
    "UPDATE Patient_data..tbPatient SET PrecautionID = ? WHERE IDNum = ?",
    "SELECT isnull(PrecautionID,'1') as PrecautionID FROM Patient_Data..tbPatient WHERE IDNUM = ?",
    "Select PrecautionID,Precaution From Build_File..tbCoPrecautions Where Status = 'A' Order By PrecautionID",
    "Select Isnull(Philhealth,'0') As Philhealth From PATIENT_DATA..tbMaster2 Where Hospnum = ?",
    "SELECT 1 FROM PATIENT_DATA..tbpatient2 WHERE isDietCounseling = '1' AND IDnum = ?",
    " select CASE WHEN LEN(CAST(Precautions AS VARCHAR(MAX))) < 3 THEN '' ELSE Precautions END [Precautions] from "
    "PATIENT_DATA..tbpatientHistory Where IDNum =?",
    "UPDATE PATIENT_DATA..tbPatientHistory SET Precautions = ? WHERE IDNum = ?",
    "select isnull(A.TransplantID,'0') as TransplantID,isnull(A.DialysisID,'0') as DialysisID,  isnull(B.Package,'') As Package, "
    "A.PackageID, IsNull(A.VIP,0) As VIP   from PATIENT_DATA..tbPatient2 A  LEFT OUTER JOIN Build_File..tbCoAdmPackage B "
    "On A.PackageId = B.PackageID  Where A.IDNum = ?",
    "SELECT 1 FROM Patient_Data..tbPatient WHERE IDNum = ? AND CONVERT(varchar(10),AdmDate,121) >= ?",
    "Select isnull(HospNum,'') as HospNum,isnull(P.AccountNum,'') as AccountNum, ISNULL(C.COMPANY,'') as CompanyName  From "
    "PATIENT_DATA..tbpatient P  LEFT OUTER JOIN BUILD_FILE..TBCOCOMPANY C ON C.ACCOUNTNUM = P.ACCOUNTNUM  Where Idnum = ?",
    "select CreditLine from PATIENT_DATA..tbpatient2 where IDNum = ?",
    "select isnull(sum(Amount), 0) as TotalCurrentBill from BILLING..tbBillDailyBill where  IDNum = ?",
    "select isnull(sum(Amount), 0) as TotalPendingCurrentBill from STATION..tbNurseLogBook WHERE IDnum =  ? and RecordStatus = '' ",
    "SELECT ISNULL(H.HospitalName,P.ReferredTo) AS TransferredTo, P.HospID FROM PATIENT_DATA..tbPatient P LEFT OUTER JOIN "
    "Build_File..tbCoHospital H on H.HospitalID = P.HospID WHERE IDNUM = ?",
    "Update PATIENT_DATA..tbPatient Set BillingDate = getdate() Where IDNum = ? and BillingDate is NULL;",
    "Update PATIENT_DATA..tbPatient Set DispositionID =?, ResultID = ? Where IDNum = ?;",
    "SELECT HospitalID,HospitalName FROM BUILD_FILE..tbcoHospital where HospitalName like  ? + '%'",
    "Select * from PATIENT_DATA..tbMasterAllergies Where Hospnum =?",
    "select TransferDate from PATIENT_DATA..tbAdmRoomTransfer where idnum =? order by idnum,transferdate desc ",
    "Update patient_data..tbpatient2 set LevelOfCare = ? Where IDNum = ?",
    // requests and results
    "Select isnull(stat,'') AS Stat, datepart(dw,GETDATE()) as DayofWeek, case When convert(varchar(10),getdate(),101) +' 17:00:00' "
    ">= GEtDATE() then 'F' When convert(varchar(10),getdate(),101) +' 17:00:00' < GEtDATE() then 'T' END AS 'AFter5' from "
    "BUILD_FILE..tbcoLabExam Where LabexamID =?",
    "SELECT Case            When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 then isnull(MaxQty,1)            Else 1"
    "        End As MaxQty FROM BUILD_FILE..tbCoLabExam WHERE LabexamID = ?;",
    "select 1 from station..tbNurseCommunicationFile where requestnum = ? and isnull(toinclude,0) = 1 ",
    "Select IsNull(Unrestricted, '0') as Value, * from Build_File..TbCoLabExam where LabExamID = ?",
    "Select Case When Isnull(Unrestricted, '0') = 'N' then '0' else Isnull(Unrestricted, '0') end as value from "
    "Build_File..TbCoOtherRevenue Where OtherRevenueID = ?",
    "Select isnull(A.SpecimenID,'47')SpecimenID, isnull(B.Specimen,'NONE')Specimen from Build_File..tbcoLabSpecimenExam A Left "
    "Outer Join Build_File..tbcoLabSpecimen B on A.SpecimenID = B.SpecimenID where A.LabExamID = ? order by Specimen",
    "SELECT ISNULL(Description,'')as [Description] FROM HEMODIALYSIS..tbHemoAccess WHERE isnull(STATUS,0) = 1  order by "
    "cast(AccessID as int) asc ",
    "Select Isnull(Requestnum,'') Requestnum From STATION..tbNurseCommunicationFile Where IDNum =? and RevenueID =? and ItemID = ? "
    "and Isnull(RecordStatus,'') = ''",
    "UPDATE STATION..tbNurseCommunicationFile SET PrintGroup =? WHERE RequestNum = ? AND RevenueID = 'LB'",
    "DELETE STATION..tbNurse_StatRequest Where UserID = ?",
    "SELECT count(1) Exams FROM STATION..tbNurse_StatRequest WHERE UserID = ?",
    "DELETE RADIOLOGY..tbRadioResult WHERE UserID = ? and AdmNum = ?;",
    "Select Isnull(E.FormType,'') As FormType,U.* From Radiology..tbUlResult U  Inner Join Build_File..tbcoUltraExam E On "
    "U.ItemCode = E.UltraExamID  Where U.Requestnum =?",
    "INSERT INTO STATION..TBVIEWRESULTHISTORY VALUES(?,?,'Per exam',?, ?,host_name(), ?)",
    "UPDATE STATION..TBNURSELOGBOOK SET ABPrintDate = GETDATE(), ABPrintedBy = ? WHERE REQUESTNUM = ?",
    "INSERT INTO Station..tbNursePrintLog (IDNum, RefNum, RequestNum, ItemID, RevenueID, PrintDate, PrintedBy, Computer) "
    "VALUES (?,?,?,?,?,getdate(),?,host_name())",
    "SELECT TOP 1 1 FROM DOCTORS..DOC_Orders  Where IDNUM= ?",
    // charges and stock
    "Select TOP 1 Refnum From BILLING..tbBillDailyBill Where Refnum = ? UNION ALL  SELECT TOP 1 Refnum FROM BILLING..tbcashassessment "
    "WHERE refnum = ?",
    "Select TOP 1 Refnum From INVENTORY..tbInvStockcard Where Refnum = ?",
    "SELECT TOP 1 1 FROM INVENTORY..TBINVMASTER WHERE ItemID = ? AND ISNULL(ItemClassificationID,'') <> '' AND "
    "ISNULL(ItemClassificationID,'') = ?",
    "SELECT isnull(b.LocationID, '') as LocationID FROM BUILD_FILE..tbcorevenuecode a LEFT JOIN INVENTORY..tbInvLocation b on "
    "a.ItemName = b.Location WHERE a.RevenueID = ?",
    "Update Station..tbOpenClosetank Set Refnum = ?, Quantity = ?, Amount = ? Where IDNum = ? And Status = 1",
    "Update Station..tbOpenCloseTank Set CloseBy = ?, Status = '0', ClosingTime = getdate() Where IDNum = ? and RefNum = ? And Status = 1",
    "DELETE STATION..tbNurseChargePrintTerminal WHERE StationID =? and IDNum =?",
    "Select     isnull(I.OnHand, 0) OnHand From       BUILD_FILE..tbCoRevenueCode RC            Left Join INVENTORY..tbinvent I on "
    "RC.LocationID = I.LocationID            Left Join INVENTORY..tbInvMaster IM on I.ItemID = IM.ItemID Where      RC.revenueid = ? "
    "and I.ItemID = ?",
    "select * from Station..tbNurseMarkUp where  Description like  ? + '%'",
    "SELECT SequenceNumber FROM INVENTORY..tbInvStockcard  WHERE IDNum = ? and ItemId =? and RefNum =? and Isnull(PackageID,'') = ''",
    "Update INVENTORY..tbInvStockcard  Set Remarks = ?  Where CreditMemoNum = ?;",
    "select  Route ,* from INVENTORY..tbInvMaster where itemID =  ?",
    "SELECT top 1 CSR.*,OT.OTHERREVENUE AS ITEMNAME From INVENTORY..tbCSROxygen CSR LEFT OUTER JOIN BUILD_FILE..TBCOOTHERREVENUE OT "
    "ON OT.OTHERREVENUEID = CSR.ITEMID WHERE TankNum = ? ORDER BY TransDate DESC",
    "Update STATION..tbNurseChargeSlipTerminal Set ChargeSlip =? Where StationID =?;",
    "Select sum(amount) as amount from BILLING..tbParsCDFTransaction where hospnum = ?",
    "select 1 from capd..tbcapdware_Invent where TransType = 'ZPACKAGE AND CASERATE' and ItemID = ?",
    // pharmacy, notes, vital signs
    "SELECT distinct Shift FROM STATION..tbNurseShifts WHERE Status = '1'",
    "Select TOP 1 1 from STATION..tbNurseNotes Where TransNum = ? and UserID =?",
    "DELETE Station..tbNurseNotes WHERE TransNum = ?",
    "select top 1 TransNum  from STATION..tbNurse_AdministeredMedicines order by TransNum desc",
    "INSERT INTO STATION..tbAdvMedicineQty (IDNum, DrugID, DrugName, Unit, PostedAmount, CurrentAmount, AmountAdministered, NurseID, "
    "Transdate, Hostname, TransNo) VALUES (?,?,?,?,?,?,?,?,GETDATE(),HOST_NAME(),?)",
    "UPDATE STATION..TBNURSEHOMEMEDS SET RECORDSTATUS = 'R',REVOKE_USERID = ?, REVOKE_DATE = GETDATE(),REVOKE_STATIONID =? WHERE "
    "REQUESTNUM = ?",
    "INSERT INTO STATION..TBSTATIONLOGS (Idnum,Transdate,Remarks,UserID,Hostname,StationID) VALUES (?, GetDate(), "
    "'DELETE VITAL SIGNS: ' + ?, ?, Host_Name(), ?)",
    // discharge, diagnoses, fees
    "select isnull(MP.Description,rvs.description) as Description from medicare..tbmedrvs rvs full join medicare..tbmed_procedures mp "
    "on RVS.node_key = MP.rvscode and mp.Status = '1'  where rvs.node_key = ?  or mp.RVSCODE = ?",
    "SELECT SubDesc as Description FROM STATION..TBPHICSUBDESC WHERE CODE = ? ORDER BY [Order]",
    "SELECT PF.DoctorID as [Doctor's ID], PF.DoctorName as [Doctor's Name], PF.PF as Amount,isnull(R.Role,'') as Role FROM "
    "STATION..tbNurseProfFees PF LEFT OUTER JOIN STATION..tbPHICDxRole R ON R.RoleID = PF.RoleID WHERE PF.IDNum  = ? ORDER BY "
    "PF.OrderNumber ASC",
    "Select  P.AttendingDr1,P.AttendingDr2,P.AdmittingDr,Build_File.dbo.fn_GetDoctorsName (P.AttendingDr1) AS AtDr1Name, "
    "Build_File.dbo.fn_GetDoctorsName (P.AttendingDr2) AS AtDr2Name FROM PATIENT_DATA..tbPatient P WHERE P.IDNum = ?",
    "DELETE STATION..tbNurseProfFees WHERE IDNUM = ? and ISNULL(CASETYPE,'') = '1'",
    "INSERT INTO STATION..tbNurseProfFees (IDNUM,DOCTORID,DOCTORNAME,PF,ORDERNUMBER,CASETYPE) VALUES(?,?, ?,?,?,'1')",
    "DELETE PATIENT_DATA..TBPATIENTDIAGNOSIS WHERE IDNUM = ?",
    "INSERT INTO STATION..tbPxICDRVS (IDNUM,CASETYPE,RVS,ICD, ICDDEScRIPTION, RVSDESCRIPTION) VALUES (?, ?,?,?,?, ?)",
    "select ICDDescription from sTATION..tbPxICDRVS where IDNUM = ? AND ICD = ?",
    "Select isnull(FinalDiagnosis,'') as FinalDiagnosis FROM Patient_Data..tbpatientHistory Where Idnum = ?",
    "Update PATIENT_DATA..tbPatientHistory Set HAMAReason =? Where IDNum = ?;",
    "SELECT TOP 1 TransNum FROM Station..tbNurseDischargeInstructions WHERE IDNUM = ?",
    "Select Code,Description,Case when Status = 1 then 'ACTIVE' else 'INACTIVE' end as Status,ActivityLevel From "
    "STATION..tbHCPInterpretation Where StationID = ?",
    "select isnull(isAllowShowNewResult,0) as isAllowShowNewResult from STATION..TBNURSING_SETTINGS",
    "Update BILLING..tbBillClaimSlip Set NurseID =?, status = 'P' where IDNum =?;",
    // station forms
    "SELECT top 1 STATIONID FROM BUILD_FILE..TBCOROOM WHERE ROOMID = ?",
    "INSERT INTO STATION..tbNursePTRequestLink (IDNum, NurseID, Remarks, RequestDocID, RequestDate, Status) VALUES (?,?, ?,?,GETDATE(),'P')",
    "DELETE STATION..TBNURSEFLUID WITH (HOLDLOCK) WHERE IDNUM = ? AND Shift = ? AND DateEntered = ?",
    "DELETE STATION..tbNurseHAMA WITH (HOLDLOCK) WHERE IDNum = ?",
    "DELETE STATION..tbSurgicalAuthorization WITH (HOLDLOCK) WHERE IDNum = ?",
    "DELETE STATION..tbSupervisorActivities WITH (HOLDLOCK) WHERE Date = ?",
    "SELECT COUNT(*) AS Taken FROM STATION..TBNURSELOC WITH (UPDLOCK, HOLDLOCK) "
    "WHERE IDNum = ? and convert(varchar(10),Transdate,101) = ? and Shift = ?",
    "UPDATE STATION..TBNURSELOC SET Transdate = ?, Shift = ?,LevelOfCare = ?, NurseID = ?, StampDate = getdate() WHERE IDNUM = ? "
    "and convert(varchar(10),Transdate,101) = ? and shift = ?",
    "DELETE STATION..TBNURSELOC WHERE IDNUM = ? and convert(varchar(10),Transdate,101) = ? and Shift = ?",
    "Select Activity from Station..tbBuildSupervisorActivity where Status = 'A' order by ActivityID",
    "DELETE STATION..TBNURSECODEBLUE WHERE SequenceNo = ?",
    "UPDATE DOCTORS..DOC_ORDERS SET NurseNote = ?, NurseID = ? WHERE TransNum = ?",
    "SELECT ISNULL(KeyValue, 0) AS KeyValue FROM INVENTORY..tbInvSwitch WHERE IDKey = '89'",
    "Select * from BILLING..tbAssessmentNum",
    "Delete STATION..tbNurseAssessPrint",
    "USE STATION; select COUNT(1) as ParamCount from information_schema.parameters where specific_name=?",
    "select 1 from sys.procedures where name=?",
};

// Procedure calls, with the procedure each names and its argument count.
struct ProcedureCase
{
    const char *tsql;
    const char *procedure;
    int arguments;
};
const ProcedureCase kProcedureCalls[] = {
    {"exec STATION..sp_Nurse_Get_New_Admissions ?", "STATION..sp_Nurse_Get_New_Admissions", 1},
    {"EXEC STATION..sp_Nurse_PatientList_New ?,?,?,?,''", "STATION..sp_Nurse_PatientList_New", 5},
    {"EXEC STATION..sp_Save_RoomOccupancy ?", "STATION..sp_Save_RoomOccupancy", 1},
    {"EXEC Station..sp_Nurse_Check_Patient_If_CashBasis ?, ?", "STATION..sp_Nurse_Check_Patient_If_CashBasis", 2},
    {"STATION..Nurse_SaveDischargeMedications ?,?,?,?,?,?,?,?,?,?", "STATION..Nurse_SaveDischargeMedications", 10},
};

int placeholderCount(const QString &tsql)
{
    int highest = -1;
    for (const db::TranslatedStatement &statement : db::translateTsql(tsql)) {
        for (int index : statement.parameters)
            highest = std::max(highest, index);
    }
    return highest + 1;
}

/// The stand-in tables a translated text names, in order, with their aliases.
struct NamedTable
{
    QString table;
    QString alias;
};
QList<NamedTable> namedTables(const QString &sqlite)
{
    static const QSet<QString> notAliases = {"where", "left", "right", "inner", "outer", "full", "join", "on", "set", "order",
                                             "group", "union", "values", "limit", "cross", "as"};
    static const QRegularExpression table(QStringLiteral(R"re("([A-Z_]+\.[^"]+)"(?:\s+(?:AS\s+)?([A-Za-z_]\w*))?)re"),
                                          QRegularExpression::CaseInsensitiveOption);
    QList<NamedTable> tables;
    for (auto it = table.globalMatch(sqlite); it.hasNext();) {
        const auto match = it.next();
        QString alias = match.captured(2);
        if (notAliases.contains(alias.toLower()))
            alias.clear();
        tables << NamedTable{match.captured(1), alias};
    }
    return tables;
}

bool hasColumn(db::Connection &connection, const QString &table, const QString &column)
{
    const db::Recordset columns = connection.runNative(QStringLiteral("PRAGMA table_info(%1)").arg(db::quoteSqlName(table)));
    for (int row = 0; row < columns.recordCount(); ++row) {
        if (columns.value(row, QStringLiteral("name")).toString().compare(column, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

/// Runs a statement, making what the test database lacks (table, column,
/// function of a hospital database) until SQLite accepts it. Raises for any
/// other error. Answers the stand-in tables it had to add a column to.
QStringList runProvisioning(testsupport::StandInDatabase &database, const QString &tsql)
{
    db::Connection &connection = database.connection();
    QVariantList values;
    for (int i = 0, n = placeholderCount(tsql); i < n; ++i)
        values << QStringLiteral("1");
    const QList<db::TranslatedStatement> statements = db::translateTsql(tsql);
    const bool returnsRows = statements.last().returnsRows;
    QString translated;
    for (const db::TranslatedStatement &statement : statements)
        translated += statement.text + u' ';
    const QList<NamedTable> tables = namedTables(translated);

    static const QRegularExpression noTable(QStringLiteral(R"(no such table: (\S+))"));
    static const QRegularExpression noColumn(QStringLiteral(R"(no such column: (\S+))"));
    static const QRegularExpression noNamedColumn(QStringLiteral(R"(table (\S+) has no column named (\S+))"));
    static const QRegularExpression fewColumns(QStringLiteral(R"(table (\S+) has (\d+) columns but (\d+) values)"));
    static const QRegularExpression noFunction(QStringLiteral(R"(no such function: (\S+))"));
    QStringList widened;
    for (int attempt = 0; attempt < 100; ++attempt) {
        try {
            if (returnsRows)
                connection.query(tsql, values);
            else
                connection.execute(tsql, values);
            return widened;
        } catch (const db::DbError &error) {
            const QString message = error.description();
            if (const auto m = fewColumns.match(message); m.hasMatch()) {
                for (int k = m.captured(2).toInt(); k < m.captured(3).toInt(); ++k)
                    connection.runNative(QStringLiteral("ALTER TABLE %1 ADD COLUMN value%2_ TEXT").arg(db::quoteSqlName(m.captured(1))).arg(k));
            } else if (const auto m = noTable.match(message); m.hasMatch()) {
                connection.runNative(QStringLiteral("CREATE TABLE %1 (probe_ TEXT)").arg(db::quoteSqlName(m.captured(1))));
            } else if (const auto m = noNamedColumn.match(message); m.hasMatch()) {
                connection.runNative(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT COLLATE NOCASE")
                                         .arg(db::quoteSqlName(m.captured(1)), db::quoteSqlName(m.captured(2))));
                widened << m.captured(1) + u'.' + m.captured(2);
            } else if (const auto m = noColumn.match(message); m.hasMatch()) {
                const QString written = m.captured(1);
                const qsizetype dot = written.lastIndexOf(u'.');
                const QString qualifier = dot > 0 ? written.left(dot) : QString();
                const QString column = written.mid(dot + 1);
                // An unqualified column goes to the first table that lacks it.
                QString target;
                for (const NamedTable &candidate : tables) {
                    if (qualifier.isEmpty() && !hasColumn(connection, candidate.table, column)) {
                        target = candidate.table;
                        break;
                    }
                    if (!qualifier.isEmpty()
                        && (candidate.alias.compare(qualifier, Qt::CaseInsensitive) == 0
                            || candidate.table.section(u'.', 1).compare(qualifier, Qt::CaseInsensitive) == 0)) {
                        target = candidate.table;
                        break;
                    }
                }
                if (target.isEmpty())
                    throw;
                connection.runNative(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT COLLATE NOCASE")
                                         .arg(db::quoteSqlName(target), db::quoteSqlName(column)));
                widened << target + u'.' + column;
            } else if (const auto m = noFunction.match(message); m.hasMatch() && m.captured(1).contains(u'.')) {
                db::registerStandInFunction(m.captured(1), -1, [](const QVariantList &) { return QVariant(); });
            } else {
                throw;
            }
        }
    }
    throw db::DbError(QStringLiteral("too many missing objects"));
}

} // namespace

TEST(FormStatements, TranslateAndRunOnTheStandIn)
{
    // The forms' statements run one by one as the test's own, not in their saves.
    const testsupport::TestsOwnRows own;
    testsupport::StandInDatabase database;
    QStringList widened;
    for (const char *text : kStatements) {
        const QString tsql = QString::fromUtf8(text);
        SCOPED_TRACE(text);
        try {
            widened += runProvisioning(database, tsql);
        } catch (const db::DbError &error) {
            ADD_FAILURE() << error.description().toStdString();
        }
    }
    // For whoever extends the stand-in: the columns the statements needed
    // that its tables do not carry yet.
    RecordProperty("columns-made-for-the-test", widened.join(u' ').toStdString());
}

TEST(FormStatements, ProcedureCallsNameTheProcedureAndBindEveryArgument)
{
    for (const ProcedureCase &c : kProcedureCalls) {
        SCOPED_TRACE(c.tsql);
        const QList<db::TranslatedStatement> statements = db::translateTsql(QString::fromUtf8(c.tsql));
        ASSERT_EQ(statements.size(), 1);
        EXPECT_EQ(statements[0].kind, db::TranslatedStatement::Procedure);
        EXPECT_EQ(statements[0].procedure.toUpper(), QString::fromUtf8(c.procedure).toUpper());
        EXPECT_EQ(statements[0].arguments.size(), c.arguments);
    }
}

TEST(FormStatements, BatchesWithFlowControlAreRefusedByName)
{
    // The surgical-consent form's batch: the stand-in cannot run T-SQL flow
    // control, and says so instead of running part of it.
    const QString batch = QStringLiteral(
        "IF EXISTS(SELECT TOP 1 1 FROM STATION..tbSurgicalAuthorization WHERE IDnum = ?)BEGIN SELECT  "
        "STATION.DBO.fn_LabComputeAge(convert(varchar(10),BirthDate,101),A.DateSigned) AS Age FROM    PATIENT_DATA..tbmaster M END");
    try {
        db::translateTsql(batch);
        ADD_FAILURE() << "translated without an error";
    } catch (const db::DbError &error) {
        EXPECT_TRUE(error.description().contains(QLatin1String("IF"))) << error.description().toStdString();
    }
}

TEST(FormStatements, StationLogRemarksJoinedByTheServerLandWhole)
{
    ServerClock clock;
    clock.set(QDateTime(QDate(2025, 3, 4), QTime(8, 15, 30)));
    testsupport::StandInDatabase database;
    database.connection().execute(
        QStringLiteral("INSERT INTO STATION..TBSTATIONLOGS (Idnum,Transdate,Remarks,UserID,Hostname,StationID) VALUES (?,GetDate(), "
                       "'ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ' + ?, ?,Host_Name(),?);"),
        {QStringLiteral("0001234"), QStringLiteral("ALLOWED"), QStringLiteral("N01"), QStringLiteral("2F")});
    db::Recordset rows = database.rows(QStringLiteral("STATION..tbStationLogs"));
    ASSERT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.field(QStringLiteral("Remarks")).toString(), QStringLiteral("ALLOW DISCHARGE PHIC PATIENT LESS THAN ONE DAY STAY: ALLOWED"));
    EXPECT_EQ(rows.field(QStringLiteral("Hostname")).toString(), QSysInfo::machineHostName());
    EXPECT_EQ(rows.field(QStringLiteral("StationID")).toString(), QStringLiteral("2F"));
    // Stamped by the server's clock.
    EXPECT_EQ(testsupport::storedText(rows.field(QStringLiteral("Transdate"))), QStringLiteral("2025-03-04 08:15:30"));
}

// A text compared with a date is read as a date, as the server converts it;
// compared as text, "08/14/2024 17:00:00" would sort before any ISO date.
TEST(FormStatements, TextComparedWithADateIsReadAsADate)
{
    testsupport::StandInDatabase database;
    struct Case
    {
        const char *day;
        const char *now;
        const char *after5;
    };
    const Case cases[] = {
        {"08/14/2024", "2024-08-14 16:59:59", "F"},
        {"08/14/2024", "2024-08-14 17:00:00", "F"},
        {"08/14/2024", "2024-08-14 17:00:01", "T"},
        {"08/14/2024", "2024-08-15 09:00:00", "T"},
        {"12/31/2024", "2024-08-14 18:00:00", "F"},
    };
    const QString sql = QStringLiteral("select case when ? + ' 17:00:00' >= convert(datetime, ?) then 'F' "
                                       "when ? + ' 17:00:00' < convert(datetime, ?) then 'T' end AS 'AFter5'");
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.day) + " " + c.now);
        db::Recordset rs = database.connection().query(sql, {c.day, c.now, c.day, c.now});
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.field(QStringLiteral("AFter5")).toString(), QString::fromLatin1(c.after5));
    }

}

// The stat-request check as the lab form sends it, against the server's clock.
TEST(FormStatements, StatCheckReadsTheServersDayAndHour)
{
    ServerClock clock;
    testsupport::StandInDatabase database;
    database.connection().runNative(QStringLiteral(R"(CREATE TABLE IF NOT EXISTS "BUILD_FILE.tbcoLabExam" (LabExamID TEXT COLLATE NOCASE, Stat TEXT))"));
    database.insert(QStringLiteral("BUILD_FILE..tbcoLabExam"), QVariantMap{{"LabExamID", "CBC"}, {"Stat", "1"}});
    const struct
    {
        QDateTime now;
        int dayOfWeek; // Sunday is 1
        const char *after5;
    } cases[] = {
        {QDateTime(QDate(2024, 8, 14), QTime(16, 59, 59)), 4, "F"}, // a Wednesday
        {QDateTime(QDate(2024, 8, 14), QTime(17, 0, 0)), 4, "F"},
        {QDateTime(QDate(2024, 8, 14), QTime(17, 0, 1)), 4, "T"},
        {QDateTime(QDate(2024, 8, 17), QTime(23, 59, 59)), 7, "T"}, // a Saturday
        {QDateTime(QDate(2024, 8, 18), QTime(0, 0, 0)), 1, "F"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.now.toString(Qt::ISODate).toStdString());
        clock.set(c.now);
        db::Recordset rs = database.connection().query(
            QStringLiteral("Select isnull(stat,'') AS Stat, datepart(dw,GETDATE()) as DayofWeek, case When "
                           "convert(varchar(10),getdate(),101) +' 17:00:00' >= GEtDATE() then 'F' When "
                           "convert(varchar(10),getdate(),101) +' 17:00:00' < GEtDATE() then 'T' END AS 'AFter5' from "
                           "BUILD_FILE..tbcoLabExam Where LabexamID =?"),
            {QStringLiteral("CBC")});
        ASSERT_EQ(rs.recordCount(), 1);
        EXPECT_EQ(rs.field(QStringLiteral("Stat")).toString(), QStringLiteral("1"));
        EXPECT_EQ(rs.field(QStringLiteral("DayofWeek")).toInt(), c.dayOfWeek);
        EXPECT_EQ(rs.field(QStringLiteral("AFter5")).toString(), QString::fromLatin1(c.after5));
    }
}
