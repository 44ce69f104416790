/*
 * Asks the database what limits a request for an exam or item: whether it is already pending or
 * posted today, whether the department has been cleared, whether it may be revoked, how many may
 * be ordered and which specimen it takes. The checks that show a message answer true for stop and
 * false for go on, so a question that finds no row lets the work proceed. Some questions are split
 * into a fetching half and a reading half, so that one recordset can serve twice: the rows of
 * LabExamSpecimens feed both LabExamSpecimenFrom and ListLabExamSpecimens. Sets and hashes built
 * here are keyed by lookups::codeKey, and a lookup in them must use the same key.
 */
#include "lookups/modStartExamChecks.h"

#include "lookups/LookupValues.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/InList.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartErrors.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QRadioButton>

namespace modStart {

namespace {

// One question for both repeat checks: only its wording differs.
bool askRepeatPostedToday(const QString &IDNum, const QString &code, const QString &deptCode, const QString &before,
                          const QString &after)
{
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..Nurse_CheckExam_Posted"),
                                                          {IDNum.trimmed(), code.trimmed(), deptCode.trimmed()});
    // Nothing posted means nothing to confirm, so no box appears and the request goes on.
    if (rows.eof())
        return false;
    const QString processed = lookups::dateText(rows.field(QStringLiteral("ProcessDate")));
    // True means stop: answering No to the repeat gives true, answering Yes gives false. A caller
    // that read it as consent would do the opposite of what was chosen.
    return ui::MsgBox(before + processed + after, ui::vbCritical | ui::vbYesNo, QStringLiteral("Message ")) == ui::vbNo;
}

using ui::tell;

// Writes the time on a 12-hour clock, so 14:05:09 shows as 02:05:09 PM. A value that is no valid
// date is shown as its own text, and the message still appears.
QString revokeDateText(const QVariant &value)
{
    const QDateTime when = lookups::toDateTime(value);
    return when.isValid() ? when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")) : value.toString();
}

// The three catalogues answer the same question on their own table: the
// table and key column are fixed here, never taken from input.
double examMaxQty(const QString &table, const QString &keyColumn, const QString &examCode)
{
    // MaxQty counts only for a procedure with an open quantity: both flags 1 and MaxQty 5 give 5,
    // but with Openquantity 0 the answer is 1 whatever MaxQty holds. A null MaxQty also gives 1.
    // Table and column names cannot be bound as parameters, so they are put into the text, while
    // the exam code stays bound.
    const db::Recordset rows = db::shared().query(
        QStringLiteral("SELECT Case "
                       "When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 then isnull(MaxQty,1) "
                       "Else 1 "
                       "End As MaxQty "
                       "FROM %1 WHERE %2 = ?;")
            .arg(table, keyColumn),
        {examCode.trimmed()});
    // An exam missing from the catalogue is limited to one, the same as an exam without an open
    // quantity.
    if (rows.eof())
        return 1;
    return lookups::toDouble(rows.field(QStringLiteral("MaxQty")));
}

} // namespace

bool CheckExamPending(const QString &IDNum, const QString &examCode, const QString &deptCode)
{
    const db::Recordset rows = db::shared().callProcedure(QStringLiteral("STATION..Nurse_CheckExamStatus"),
                                                          {IDNum.trimmed(), examCode.trimmed(), deptCode.trimmed()});
    if (rows.eof())
        return false;
    // The box offers only OK: a pending exam is never requested twice.
    ui::MsgBox(QStringLiteral("The same exam had been requested at ")
                   + lookups::dateText(rows.field(QStringLiteral("Requestdate"))) + QStringLiteral(" and it is pending."),
               ui::vbQuestion | ui::vbOKOnly, QStringLiteral("Confirmation"));
    return true;
}

// Shares its question and its answer with CheckChargePostedToday: true when the user declines the
// repeat, false when nothing was posted today or the repeat is accepted.
bool CheckExamPostedToday(const QString &IDNum, const QString &examCode, const QString &deptCode)
{
    return askRepeatPostedToday(IDNum, examCode, deptCode,
                                QStringLiteral("A request for this item was processed today at "),
                                QStringLiteral(". Do you wish to repeat it?"));
}

bool CheckChargePostedToday(const QString &IDNum, const QString &itemCode, const QString &deptCode)
{
    return askRepeatPostedToday(IDNum, itemCode, deptCode, QStringLiteral("This Item has been POSTED TODAY AT "),
                                QStringLiteral(". Do you wish to REPEAT it ?"));
}

bool CheckClearedDepartment(const QString &IDNum, const QString &deptCode)
{
    // Runs the shared question as a batch of one, so this check and a caller's larger batch judge
    // clearance by the same rule.
    db::Batch batch(db::shared());
    AskClearedDepartment(batch, IDNum, deptCode);
    return ClearedDepartmentFrom(batch.run());
}

void AskClearedDepartment(db::Batch &batch, const QString &IDNum, const QString &deptCode)
{
    batch.call(QStringLiteral("STATION..sp_Nurse_Check_ClearedDepartment"), {IDNum.trimmed(), deptCode.trimmed()});
}

bool ClearedDepartmentFrom(const db::Recordset &rows)
{
    if (rows.eof())
        return false;
    // A row alone does not mean cleared: the department counts as cleared only once the row
    // carries a clear date, and null and empty text both count as none.
    const QVariant clearDate = rows.field(QStringLiteral("ClearDate"));
    return !clearDate.isNull() && !clearDate.toString().isEmpty();
}

// True refuses the revoke, and the reason has then been told. The station is compared first,
// because a request of this station is judged by its status and one of another station by the
// hospital setting.
bool CheckRevokeRequest(const QString &requestNum)
{
    const db::Recordset rows =
        db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Check_Request"), {requestNum.trimmed()});
    // A request number the procedure does not find is not refused here.
    if (rows.eof())
        return false;

    const QString requestStation = rows.text(QStringLiteral("StationID"));
    // Stored codes as the server compares them: "r " is "R".
    if (lookups::codeKey(requestStation) == lookups::codeKey(StationID)) {
        // The status goes through codeKey as well, so a stored code with trailing blanks or in
        // lower case still matches R or X below.
        const QString status = lookups::codeKey(rows.text(QStringLiteral("RecordStatus")));
        if (status == QLatin1String("R")) {
            tell(QStringLiteral("Revoke transaction can not proceed. Items requested has been revoked by: ")
                   + rows.text(QStringLiteral("RevokeBy")) + QStringLiteral(" at ")
                   + revokeDateText(rows.field(QStringLiteral("RevokeDate"))));
            return true;
        }
        if (status == QLatin1String("X")) {
            tell(QStringLiteral("Revoke transaction can not proceed. Items requested has been processed by: ")
                   + rows.text(QStringLiteral("ProcessBy")) + QStringLiteral(" at ")
                   + revokeDateText(rows.field(QStringLiteral("ProcessDate"))));
            return true;
        }
        // With any other status the station may revoke its own request, and the hospital setting
        // is not consulted.
        return false;
    }

    // Another station's request: whether it may be revoked here is a hospital
    // setting, read afresh.
    LoadHospitalSettings();
    // Must stay after LoadHospitalSettings, or the decision would rest on the value from an
    // earlier load. When the setting is on, the revoke goes ahead without a message.
    if (IsAllowRoomTransferWithPendingRequest)
        return false;
    tell(QStringLiteral("You can't revoke items requested from station: ") + requestStation);
    return true;
}

bool IsCommunicationToInclude(const QString &requestNum)
{
    // The set holds codeKey forms, so the number is converted before the lookup; the raw text
    // could miss on letter case or trailing blanks.
    return CommunicationsToInclude({requestNum}).contains(lookups::codeKey(requestNum));
}

QSet<QString> CommunicationsToInclude(const QStringList &requestNums)
{
    // The numbers are bound as values rather than written into the SQL text. A number given twice
    // does no harm, since the answer is a set.
    QVariantList values;
    for (const QString &requestNum : requestNums)
        values << requestNum;
    // A read that fails stops the send that asked: its STAT rows are not
    // decided on a question nobody answered.
    const db::Recordset rows = db::queryInSlices(
        db::shared(),
        QStringLiteral("select requestnum from station..tbNurseCommunicationFile where requestnum in ({in}) "
                       "and isnull(toinclude,0) = 1 "),
        values);
    return CommunicationsToIncludeFrom(rows);
}

QSet<QString> CommunicationsToIncludeFrom(const db::Recordset &rows)
{
    QSet<QString> tagged;
    // The number is read by position, so a caller that passes its own rows must select it as the
    // first column. Rows are reached by index, and the recordset's cursor is not moved.
    for (int row = 0; row < rows.recordCount(); ++row)
        tagged.insert(lookups::codeKey(rows.value(row, 0).toString()));
    return tagged;
}

QString GetLabExamSpecimen(const QString &examCode, QString &specimenCode)
{
    // Fetches and reads in one step. A caller that may also have to list the specimens can call
    // LabExamSpecimens itself and pass the same rows to both readers.
    return LabExamSpecimenFrom(LabExamSpecimens(examCode), specimenCode);
}

db::Recordset LabExamSpecimens(const QString &examCode)
{
    return db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_GetLabExam_Specimen"), {examCode.trimmed()});
}

QString LabExamSpecimenFrom(const db::Recordset &rows, QString &specimenCode)
{
    // Several specimens leave the choice open: code and description both come back empty. That
    // differs from an exam with no specimen, which gets code 0 and the text None, so an empty code
    // means still to be chosen.
    if (rows.recordCount() > 1) {
        specimenCode.clear();
        return {};
    }
    if (rows.eof()) {
        specimenCode = QStringLiteral("0");
        return QStringLiteral("None");
    }
    specimenCode = rows.text(QStringLiteral("Code"));
    return rows.text(QStringLiteral("Description"));
}

// Answers true when there is a choice to make, which is the same case in which LabExamSpecimenFrom
// leaves the code empty. The grid is reset in either case, so specimens of a previous exam do not
// stay in it.
bool ListLabExamSpecimens(ui::FlexGrid &list, const db::Recordset &rows)
{
    list.Clear();
    // One heading row and one blank row, which the first specimen fills.
    list.setRows(2);
    list.setCols(3);
    // Columns 0 and 1 get no width: the specimen code is kept in column 1 out of sight, beside the
    // description shown in column 2.
    list.setColWidth(0, 0);
    list.setColWidth(1, 0);
    list.setColWidth(2, 3000);
    list.setTextMatrix(0, 2, QStringLiteral("List of Specimens"));
    // An exam of one specimen (or none) has it chosen already.
    if (rows.recordCount() <= 1)
        return false;
    for (int r = 0; r < rows.recordCount(); ++r) {
        int row = list.Rows() - 1;
        // A filled code in the last row means a new row is needed. With three specimens the first
        // takes the blank row 1, the other two are added as rows 2 and 3, and the grid ends with
        // four rows.
        if (!list.TextMatrix(row, 1).isEmpty()) {
            list.AddItem(QString());
            row = list.Rows() - 1;
        }
        list.setTextMatrix(row, 1, rows.value(r, QStringLiteral("Code")).toString());
        list.setTextMatrix(row, 2, rows.value(r, QStringLiteral("Description")).toString());
    }
    return !rows.isEmpty();
}

void SetLabStatOption(const QString &examCode, QRadioButton *routine, QRadioButton *stat)
{
    // The server's clock decides: the workstations' clocks are not to be
    // trusted for the 17:00 cut-off of the routine runs.
    const db::Recordset rows = db::shared().query(
        QStringLiteral("Select isnull(stat,'') AS Stat, datepart(dw,GETDATE()) as DayofWeek, "
                       "case "
                       "When convert(varchar(10),getdate(),101) +' 17:00:00' >= GEtDATE() then 'F' "
                       "When convert(varchar(10),getdate(),101) +' 17:00:00' < GEtDATE() then 'T' "
                       "END AS 'AFter5' from BUILD_FILE..tbcoLabExam Where LabexamID = ?"),
        {examCode});
    // An unknown exam leaves both buttons as they were.
    if (rows.eof())
        return;
    // An exam marked Y or N has its option fixed by the catalogue, and the day and hour are then
    // not looked at. Any other value, null included, falls through to the clock.
    const QString fixed = rows.text(QStringLiteral("Stat"));
    if (fixed == QLatin1String("Y")) {
        stat->setChecked(true);
        stat->setEnabled(true);
        return;
    }
    if (fixed == QLatin1String("N")) {
        routine->setChecked(true);
        routine->setEnabled(true);
        return;
    }
    // Without a fixed option both buttons can be used, and the clock only sets which one starts
    // out chosen.
    routine->setEnabled(true);
    stat->setEnabled(true);
    // Day 7 is Saturday as long as the server session counts its weeks from Sunday; another
    // DATEFIRST setting would move the rule to a different day.
    const bool saturday = lookups::toDouble(rows.field(QStringLiteral("DayofWeek"))) == 7;
    // The cut-off itself still counts as before: at exactly 17:00:00 the answer is F, and from the
    // next moment it is T.
    const bool after5 = rows.text(QStringLiteral("AFter5")) == QLatin1String("T");
    if (saturday || after5)
        stat->setChecked(true);
    else
        routine->setChecked(true);
}

double GetLabExamMaxQty(const QString &examCode)
{
    return examMaxQty(QStringLiteral("BUILD_FILE..tbCoLabExam"), QStringLiteral("LabexamID"), examCode);
}

QHash<QString, double> GetLabExamMaxQtys(const QStringList &examCodes)
{
    QVariantList codes;
    for (const QString &code : examCodes)
        codes << code.trimmed();
    QHash<QString, double> most;
    // With no codes there is nothing to ask, and the IN list is never built empty.
    if (codes.isEmpty())
        return most;
    const db::Recordset rows = db::queryInSlices(
        db::shared(),
        QStringLiteral("SELECT LabexamID, Case "
                       "When IsNull(Isprocedure,0) = 1 and IsNull(Openquantity,0) = 1 then isnull(MaxQty,1) "
                       "Else 1 "
                       "End As MaxQty "
                       "FROM BUILD_FILE..tbCoLabExam WHERE LabexamID IN ({in})"),
        codes);
    // Keys are codeKey forms, so look a code up through codeKey. A code the catalogue lacks has no
    // entry here, whereas GetLabExamMaxQty answers 1 for it; a caller has to supply that default
    // itself.
    for (int row = 0; row < rows.recordCount(); ++row)
        most.insert(lookups::codeKey(rows.value(row, 0).toString()), lookups::toDouble(rows.value(row, 1)));
    return most;
}

double GetXrayExamMaxQty(const QString &examCode)
{
    return examMaxQty(QStringLiteral("BUILD_FILE..tbCoXrayExam"), QStringLiteral("XrayexamID"), examCode);
}

double GetUltrasoundExamMaxQty(const QString &examCode)
{
    return examMaxQty(QStringLiteral("BUILD_FILE..tbCoultraExam"), QStringLiteral("UltraexamID"), examCode);
}

QString GetLabSectionID(const QString &examCode)
{
    const db::Recordset rows = db::shared().query(
        QStringLiteral("Select isnull(LabSectionID,'') LabSectionID from Build_File..tbcoLabExam where LabExamID = ?"),
        {examCode});
    // An unknown exam and an exam without a section both give empty text, so the caller cannot
    // tell them apart.
    if (rows.eof())
        return {};
    return rows.text(QStringLiteral("LabSectionID")).trimmed();
}

QString GetHeartFormType(const QString &requestNum)
{
    // Raises when the database does not answer: the result is never
    // printed in a form its request did not ask for.
    return lookups::firstText(
        {QStringLiteral("SELECT Formtype FROM CARDIO..TBHRTLOGBOOK WHERE REQUESTNUM = ?"), {requestNum}},
        QStringLiteral("FormType"));
}

QString GetStressProtocol(const QString &requestNum)
{
    // The request number is bound beside its question, and the last argument names the column to
    // take from the answer, so it must match the selected one.
    return lookups::firstText(
        {QStringLiteral("SELECT Protocol FROM Cardio..tbHrt_ExamStressTestResult where RequestNum = ?"), {requestNum}},
        QStringLiteral("Protocol"));
}

} // namespace modStart
