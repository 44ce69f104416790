#include "requests/modLabRequestForm.h"

#include "components/clsPatientSearch.h"
#include "components/clscurrentuser.h"
#include "lookups/LookupValues.h"
#include "lookups/modStartPatientLookups.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/StandIn.h"
#include "platform/sys/Settings.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <mutex>

namespace modLabRequestForm {

namespace {

QString dateTimeText(const QDateTime &value)
{
    return QLocale::c().toString(value, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

/// A column the form cannot do without: the laboratory has to know the
/// section and the request of every line.
QString required(const db::Recordset &rows, const QString &column)
{
    const QVariant value = rows.field(column);
    if (value.isNull())
        throw db::DbError(QStringLiteral("Invalid use of Null"), QStringLiteral("SaveLabRequestForm"), 94);
    return value.toString();
}

QString accountNumber()
{
    if (!modStart::PatientSearch)
        return {};
    return modStart::PatientSearch->Admission().Account().AccountNumber.trimmed();
}

/// The accommodation of the patient's room, as the workspace's admission
/// has it.
QString accommodation()
{
    if (!modStart::PatientSearch)
        return {};
    return modStart::PatientSearch->Admission().Room().Accomodation.Description;
}

QString trimmedRequired(const db::Recordset &rows, const QString &column)
{
    return required(rows, column).trimmed();
}

// The laboratory's list of an admission's posted exams that have no result
// yet ("0"), in the columns and order the reprint list shows. Other modes
// keep the stand-in file's answer: the exams of one charge slip.
constexpr auto kPostedWithoutResult =
    "SELECT l.\"ItemID\" AS \"CODE\", coalesce(e.\"Description\", l.\"Description\") AS \"DESCRIPTION\", "
    "       l.\"ReferenceNum\" AS \"CHARGE SLIP\", l.\"RequestDate\" AS \"CHARGE DATE/TIME\", "
    "       coalesce(c.\"SectionID\", e.\"LabSectionID\") AS \"SECTION\", coalesce(c.\"Stat\", '') AS \"TYPE\", "
    "       coalesce(c.\"SpecimenID\", '') AS \"SPECIMEN\", coalesce(c.\"DialysisID\", '') AS \"DIALYSIS\", "
    "       coalesce(c.\"TransplantID\", '') AS \"TRANSPLANT\", l.\"RequestNum\" AS \"REQUESTNUM\", "
    "       trim(coalesce(n.\"LastName\", '') || ', ' || coalesce(n.\"FirstName\", '')) AS \"NURSE\", "
    "       l.\"UserID\" AS \"CNURSE\" "
    "FROM \"STATION.tbNurseLogBook\" l "
    "LEFT JOIN \"STATION.tbNurseCommunicationFile\" c ON c.\"RequestNum\" = l.\"RequestNum\" AND c.\"RevenueID\" = 'LB' "
    "LEFT JOIN \"BUILD_FILE.tbCoLabExam\" e ON e.\"LabExamID\" = l.\"ItemID\" "
    "LEFT JOIN \"PASSWORD.tbPasswordMaster\" n ON n.\"EmployeeID\" = l.\"UserID\" "
    "WHERE l.\"IDNum\" = ?1 AND l.\"RevenueID\" = 'LB' AND l.\"StationID\" = ?2 AND l.\"RecordStatus\" = 'X' "
    "  AND (trim(coalesce(?3, '')) = '' OR trim(coalesce(l.\"ReferenceNum\", '')) = trim(?3)) "
    "  AND NOT EXISTS (SELECT 1 FROM \"LABORATORY.tbLabResults\" r WHERE r.\"RequestNum\" = l.\"RequestNum\") "
    "ORDER BY l.\"ReferenceNum\", l.\"RequestNum\"";

/// Runs SQLite text whose parameters are numbered (?1, ?2, ...) with the
/// procedure's arguments, each placeholder bound in its turn.
db::Recordset runNumbered(db::StandInSession &connection, QString text, const QVariantList &arguments)
{
    static const QRegularExpression comment(QStringLiteral("--[^\\n]*"));
    static const QRegularExpression numbered(QStringLiteral("\\?(\\d+)"));
    text.remove(comment);
    QVariantList values;
    for (auto match = numbered.globalMatch(text); match.hasNext();)
        values << arguments.value(match.next().captured(1).toInt() - 1);
    text.replace(numbered, QStringLiteral("?"));
    return connection.runNative(text, values);
}

db::Recordset laboratoryExamPosted(db::StandInSession &connection, const QVariantList &arguments)
{
    if (arguments.value(3).toString().trimmed() == QLatin1String("0"))
        return runNumbered(connection, QString::fromLatin1(kPostedWithoutResult), arguments);
    QFile file(db::standInRoot() + QStringLiteral("/procedures/STATION/sp_Nurse_Get_LaboratoryExamPosted.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("no stand-in for STATION..sp_Nurse_Get_LaboratoryExamPosted"));
    return runNumbered(connection, QString::fromUtf8(file.readAll()), arguments);
}

/// The posted-exams procedure answers in two shapes (a list, or one charge
/// slip's exams), which one stand-in file cannot.
void registerStandIns()
{
    static std::once_flag once;
    std::call_once(once, [] {
        db::registerStandInProcedure(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"), &laboratoryExamPosted,
                                     4);
    });
}

} // namespace

namespace labRequestForm_detail {

QVariantList requestFormArguments(const RequestFormLine &line)
{
    return {line.DeptCode,      line.ExamID,    line.SpecimenID, line.Owner,
            line.SectionID,     line.RequestedBy, line.Priority, line.AccountNumber,
            line.RequestNum,    line.DoctorCode, line.RequestDate, line.PrintedBy};
}

} // namespace labRequestForm_detail

void SaveRequestFormLine(db::Batch &writes, const RequestFormLine &line)
{
    writes.call(QStringLiteral("LABORATORY..Lab_SaveRequestForm"), labRequestForm_detail::requestFormArguments(line));
}

void ReplaceRequestFormLines(const ui::WindowWork::Save &save, const QString &owner,
                             const QVector<RequestFormLine> &lines)
{
    // The clean-up and every line go to the server as one save, one trip
    // whatever the lines: a nurse restaging a batch from another building
    // waits for the network once, not once a line.
    db::Connection &connection = db::shared();
    db::Batch replace(connection);
    replace.call(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm"), {owner});
    for (const RequestFormLine &line : lines)
        SaveRequestFormLine(replace, line);
    save.run(connection, replace);
}

QString FormPriority(const QVector<RequestFormLine> &lines)
{
    const bool stat = std::any_of(lines.cbegin(), lines.cend(),
                                  [](const RequestFormLine &line) { return line.Priority == QLatin1String("STAT"); });
    return stat ? QStringLiteral("STAT") : QStringLiteral("ROUTINE");
}

void AskLabStatRequests(db::Batch &batch, const PatientInWork &patient, const QString &user, const QString &referenceNum)
{
    // The owner is the nurse as she signed: the lines, the clean-up and the
    // report use the ID untrimmed; the batch is read with it trimmed.
    batch.call(QStringLiteral("STATION..sp_Nurse__GetLabStatRequest_RequestNumber"),
               {patient.IdNum.trimmed(), user.trimmed(), referenceNum.trimmed()});
}

std::optional<WrittenForm> AddLabRequestForm(db::Batch &writes, const PatientInWork &patient, const QString &user,
                                             const QString &doctorCode, db::Recordset items)
{
    modStart::SetLabFormCategoryTexts(modStart::RequestTransplant, modStart::RequestDialysis);
    if (items.eof())
        return std::nullopt;

    // The owner's lines are replaced as a whole, with the requests they list,
    // in the send's own transaction: never half a form, never a form without
    // its requests or the reverse. A send run again reads its requests anew.
    items.moveFirst();
    writes.call(QStringLiteral("LABORATORY..Lab_CleanUp_tbLabRequestForm"), {user});
    QString section = required(items, QStringLiteral("SectionID"));
    clsParameters &settings = modStart::Parameters();
    // Every exam of one save shares the key the reprint screen groups by.
    const QString printGroup =
        patient.IdNum + user + QLocale::system().toString(modStart::ServerDate, QLocale::ShortFormat);
    const QString requestDate = dateTimeText(modStart::ServerDate);
    // The account number is the admission's, the same for every line.
    const QString account = accountNumber();
    QVector<RequestFormLine> written;
    for (; !items.eof(); items.moveNext()) {
        RequestFormLine line;
        line.ExamID = items.text(QStringLiteral("ExamID"));
        line.SpecimenID = items.text(QStringLiteral("SpecimenID"));
        line.Owner = user;
        line.SectionID = items.text(QStringLiteral("SectionID"));
        line.RequestedBy = user;
        line.Priority = lookups::codeKey(items.text(QStringLiteral("Stat"))) == QLatin1String("Y") ? QStringLiteral("STAT")
                                                                                 : QStringLiteral("ROUTINE");
        line.AccountNumber = account;
        line.RequestNum = required(items, QStringLiteral("RequestNum"));
        line.DoctorCode = doctorCode;
        line.RequestDate = requestDate;
        line.PrintedBy = user;
        SaveRequestFormLine(writes, line);
        written << line;
        if (settings.ShowReprintLab())
            writes.add(QStringLiteral("UPDATE STATION..tbNurseCommunicationFile SET PrintGroup = ? "
                                      "WHERE RequestNum = ? AND RevenueID = 'LB'"),
                       {printGroup, line.RequestNum});
        section = line.SectionID;
    }
    return WrittenForm{section.isNull() ? QStringLiteral("") : section, FormPriority(written)};
}

void ShowLabRequestForm(const PatientInWork &patient, const QString &owner, const QString &sectionId,
                        const QString &priority, const QString &referenceNum, const QString &doctorName,
                        const QString &caption)
{
    try {
        const QVariantList values{
            modStart::CompanyAddress,
            modStart::PhoneNum,
            patient.HospNum,
            patient.IdNum,
            patient.DisplayName(),
            patient.Age,
            patient.Sex,
            patient.RoomID,
            accommodation(),
            referenceNum,
            QString(),
            // The header says what the lines say: a form with a STAT exam
            // is a STAT form, whatever the last request details were. The
            // caller knows the lines it wrote; where the laboratory keeps
            // them is the laboratory's affair.
            priority,
            modStart::LabFormTransplantText,
            modStart::LabFormDialysisText,
            doctorName,
            QStringLiteral("In-Patient"),
            owner,
            sectionId,
        };
        modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\LabRequestForm.RPT"), values);
        modStart::ShowReport(false, caption, false, false);
    } catch (const std::exception &error) {
        // The lines stay written and the caller goes on (the send counts as sent).
        modStart::ShowError(error, QString(), QString());
    }
}

void PrintLabRequestForm(const PatientInWork &patient, const QString &userId, const QString &doctorName,
                         const WrittenForm &form, const QString &referenceNum)
{
    ShowLabRequestForm(patient, userId, form.section, form.priority, referenceNum, doctorName,
                       QStringLiteral("LABORATORY REQUEST FORM"));
}

QString ReprintLabRequestForm(const ui::WindowWork::Save &save, const PatientInWork &patient,
                              const QString &referenceNum)
{
    const QString owner = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
    db::Recordset posted = db::shared().callProcedure(
        QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"),
        {patient.IdNum, modStart::StationID, referenceNum.trimmed(), QStringLiteral("1")});
    if (posted.eof())
        return QString();
    const QString transplant = posted.text(QStringLiteral("TRANSPLANT"));
    const QString dialysis = posted.text(QStringLiteral("DIALYSIS"));
    const QString account = accountNumber();
    const QString doctor = modStart::PatientSearch ? modStart::PatientSearch->Admission().AttendingDoctor1().Code
                                                   : QString();
    QString section;
    QVector<RequestFormLine> lines;
    for (; !posted.eof(); posted.moveNext()) {
        RequestFormLine line;
        line.ExamID = posted.text(QStringLiteral("Code"));
        line.SpecimenID = posted.text(QStringLiteral("Specimen"));
        line.Owner = owner;
        line.SectionID = posted.text(QStringLiteral("Section"));
        line.RequestedBy = posted.text(QStringLiteral("NURSE"));
        // Each line keeps its own priority: a routine exam sent with a STAT
        // one is not marked STAT.
        line.Priority = lookups::codeKey(posted.text(QStringLiteral("Type"))) == QLatin1String("Y") ? QStringLiteral("STAT")
                                                                                 : QStringLiteral("ROUTINE");
        line.AccountNumber = account;
        line.RequestNum = posted.text(QStringLiteral("RequestNum"));
        line.DoctorCode = doctor;
        line.RequestDate = dateTimeText(lookups::toDateTime(posted.field(QStringLiteral("CHARGE DATE"))));
        line.PrintedBy = owner;
        lines << line;
        section = line.SectionID;
    }
    // The nurse's earlier lines give way to the batch's, all or nothing.
    ReplaceRequestFormLines(save, owner, lines);
    modStart::SetLabFormCategoryTexts(transplant, dialysis);
    ShowLabRequestForm(patient, owner, section, FormPriority(lines), referenceNum.trimmed(), patient.AttendingDoctor,
                       QStringLiteral("REPRINT LABORATORY REQUEST FORM"));
    return section;
}

db::Recordset LaboratoryExamPosted(const QString &idNum, const QString &chargeSlip, const QString &mode)
{
    registerStandIns();
    return db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_Get_LaboratoryExamPosted"),
                                      {idNum, modStart::StationID, chargeSlip, mode});
}

std::optional<ChargeSlipForm> RewriteChargeSlipForm(const ui::WindowWork::Save &save, const PatientInWork &patient,
                                                    const QString &chargeSlip)
{
    db::Recordset posted = LaboratoryExamPosted(patient.IdNum, chargeSlip, QStringLiteral("1"));
    if (posted.eof())
        return std::nullopt;
    const QString owner = modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString();
    ChargeSlipForm form;
    form.type = required(posted, QStringLiteral("Type"));
    // The form says what this charge slip's request says: a code the form
    // does not know prints the plain texts, never another patient's.
    modStart::LabFormTransplantText = QStringLiteral("Non_Transplant");
    modStart::LabFormDialysisText = QStringLiteral("None");
    modStart::SetLabFormCategoryTexts(trimmedRequired(posted, QStringLiteral("TRANSPLANT")),
                                      trimmedRequired(posted, QStringLiteral("DIALYSIS")));
    // The lines and the printed header agree on the priority: "Y" with or
    // without trailing blanks is STAT.
    const QString priority =
        form.type.trimmed() == QLatin1String("Y") ? QStringLiteral("STAT") : QStringLiteral("ROUTINE");
    const QString account = accountNumber();
    const QString doctor = modStart::PatientSearch ? modStart::PatientSearch->Admission().AttendingDoctor1().Code
                                                   : QString();

    QVector<RequestFormLine> lines;
    for (; !posted.eof(); posted.moveNext()) {
        RequestFormLine line;
        line.ExamID = required(posted, QStringLiteral("Code"));
        line.SpecimenID = required(posted, QStringLiteral("Specimen"));
        line.Owner = owner;
        line.SectionID = required(posted, QStringLiteral("Section"));
        line.RequestedBy = posted.text(QStringLiteral("NURSE"));
        line.Priority = priority;
        line.AccountNumber = account;
        line.RequestNum = posted.text(QStringLiteral("RequestNum"));
        line.DoctorCode = doctor;
        line.RequestDate = dateTimeText(lookups::toDateTime(posted.field(QStringLiteral("CHARGE DATE"))));
        line.PrintedBy = owner;
        lines << line;
        form.section = line.SectionID;
    }
    // The nurse's earlier lines give way to this charge slip's as a whole:
    // a failed line leaves her lines as they were.
    ReplaceRequestFormLines(save, owner, lines);
    return form;
}

QVariantList ChargeSlipFormValues(const PatientInWork &patient, const QString &type, const QString &section,
                                  const QString &chargeSlip)
{
    return {
        modStart::CompanyAddress,
        modStart::PhoneNum,
        patient.HospNum,
        patient.IdNum,
        patient.DisplayName(),
        patient.Age,
        patient.Sex,
        patient.RoomID,
        accommodation(),
        chargeSlip,
        QString(),
        type.trimmed() == QLatin1String("Y") ? QStringLiteral("STAT") : QStringLiteral("ROUTINE"),
        modStart::LabFormTransplantText,
        modStart::LabFormDialysisText,
        patient.AttendingDoctor,
        QStringLiteral("In-Patient"),
        modStart::CurrentUser ? modStart::CurrentUser->EmployeeCode() : QString(),
        section,
    };
}

db::Recordset LaboratoryRequests(const QString &idNum, const QString &printGroup, const QString &mode)
{
    return db::shared().callProcedure(QStringLiteral("STATION..Get_LaboratoryRequests"),
                                      {idNum, modStart::StationID, printGroup, mode});
}

AdmissionOnForm LoadAdmissionOnForm(const QString &idNum)
{
    AdmissionOnForm values;
    if (!modStart::PatientSearch || !modStart::PatientSearch->ValidateAdmission(idNum.trimmed()))
        return values;
    clsAdmission &admission = modStart::PatientSearch->Admission();
    values.hospNum = admission.HospitalNumber();
    values.age = admission.Age();
    values.sex = admission.Patient().Sex;
    values.roomId = admission.Room().RoomID;
    values.accommodation = admission.Room().Accomodation.Description;
    values.accountNumber = admission.Account().AccountNumber.trimmed();
    values.attendingDoctorCode = admission.AttendingDoctor1().Code;
    return values;
}

std::optional<PrintGroupForm> RestagePrintGroup(const ui::WindowWork::Save &save, const QString &idNum,
                                                const QString &printGroup, const QString &owner)
{
    db::Recordset batch = LaboratoryRequests(idNum, printGroup, QStringLiteral("1"));
    if (batch.eof())
        return std::nullopt;
    const AdmissionOnForm admission = LoadAdmissionOnForm(idNum);
    PrintGroupForm form;
    form.type = batch.text(QStringLiteral("Type"));
    form.doctorName = batch.text(QStringLiteral("DoctorName")).trimmed();
    const QString transplant = batch.text(QStringLiteral("TRANSPLANT"));
    const QString dialysis = batch.text(QStringLiteral("DIALYSIS"));
    QVector<RequestFormLine> lines;
    for (; !batch.eof(); batch.moveNext()) {
        // Each line keeps its own priority, and a batch with a STAT request
        // is a STAT form: the laboratory must not take a STAT specimen for
        // a routine one because a routine request came first.
        const bool stat = lookups::codeKey(batch.text(QStringLiteral("Type"))) == QLatin1String("Y");
        if (stat)
            form.type = QStringLiteral("Y");
        RequestFormLine line;
        line.ExamID = required(batch, QStringLiteral("Code"));
        line.SpecimenID = batch.text(QStringLiteral("SpecimenID"));
        line.Owner = owner;
        line.SectionID = required(batch, QStringLiteral("SectionID"));
        line.RequestedBy = batch.text(QStringLiteral("ProcessBy"));
        line.Priority = stat ? QStringLiteral("STAT") : QStringLiteral("ROUTINE");
        line.AccountNumber = admission.accountNumber;
        line.RequestNum = required(batch, QStringLiteral("RequestNum"));
        line.DoctorCode = admission.attendingDoctorCode;
        line.RequestDate = dateTimeText(lookups::toDateTime(batch.field(QStringLiteral("Requestdate"))));
        line.PrintedBy = owner;
        lines << line;
        form.section = line.SectionID;
    }
    ReplaceRequestFormLines(save, owner, lines);
    modStart::SetLabFormCategoryTexts(transplant, dialysis);
    return form;
}

} // namespace modLabRequestForm
