#pragma once

// The laboratory request form: the sheet that goes with the specimens to the
// laboratory. Its lines are not laid out here: they are written, one per
// laboratory exam, into the laboratory's print table, every line belonging
// to one owner (a user ID); the report LabRequestForm prints the owner's
// lines with eighteen values of the patient and the batch. The request tab
// fills it after a send; the print and reprint screens fill it through the
// same two calls, with the same twelve values in the same order.

#include "platform/db/Recordset.h"
#include "platform/ui/WindowWork.h"
#include "startup/PatientInWork.h"

#include <QString>
#include <QVariantList>
#include <QVector>

#include <optional>

namespace db {
class Batch;
}

namespace modLabRequestForm {

/// The nurse's request-form lines replaced whole: the reprint after a send,
/// and the two lists of posted exams' reprints, each declares it.
inline const ui::SharedSave kReplaceRequestFormLines =
    ui::sharedSave(QStringLiteral("modLabRequestForm.ReplaceRequestFormLines"));

/// One line of the form, in the order LABORATORY..Lab_SaveRequestForm takes
/// its twelve arguments.
struct RequestFormLine
{
    /// Who requests: "NS", the nursing stations.
    QString DeptCode = QStringLiteral("NS");
    QString ExamID;
    QString SpecimenID;
    /// The user whose lines these are: the one the clean-up empties and
    /// the report receives as its value 16.
    QString Owner;
    QString SectionID;
    QString RequestedBy;
    /// "STAT" or "ROUTINE".
    QString Priority;
    QString AccountNumber;
    QString RequestNum;
    QString DoctorCode;
    /// "mm/dd/yyyy hh:mm:ss AM/PM".
    QString RequestDate;
    QString PrintedBy;
};

/// Adds one line (LABORATORY..Lab_SaveRequestForm) to a batch of the
/// form's writes.
void SaveRequestFormLine(db::Batch &writes, const RequestFormLine &line);

/// The request number the laboratory direct charging read for the batch it
/// charged; kept for that step's second call, and left as it was when the
/// database gives none.
inline QString LabBatchRequestNum;

/// Replaces the owner's lines with `lines` as a whole, in one transaction
/// (`save`, the window's kReplaceRequestFormLines): a failed line leaves the
/// owner's lines as they were. Raises db::DbError.
void ReplaceRequestFormLines(const ui::WindowWork::Save &save, const QString &owner,
                             const QVector<RequestFormLine> &lines);

/// What a send wrote of the form: the section of its last line and the
/// header's priority, "STAT" when one of its lines is STAT, else "ROUTINE".
struct WrittenForm
{
    QString section;
    QString priority;
};

/// "STAT" when one of the lines is STAT, else "ROUTINE": the priority the
/// form's header shows, taken from the lines as they were written.
QString FormPriority(const QVector<RequestFormLine> &lines);

/// Adds to `batch` the read of the send's laboratory exams back
/// (STATION..sp_Nurse__GetLabStatRequest_RequestNumber, by the batch's
/// reference number), as the last statement of the send's writes: its rows
/// are what AddLabRequestForm takes.
void AskLabStatRequests(db::Batch &batch, const PatientInWork &patient, const QString &user, const QString &referenceNum);

/// For the send of a batch that listed laboratory exams, inside its
/// transaction: with the laboratory exams read back (`items`,
/// AskLabStatRequests), adds to `writes` the replacement of the lines of
/// `user` (the nurse who signed the batch) by one per exam, naming the
/// requesting doctor's code, and the stamp of their print group where the
/// laboratory reprints forms (ShowReprintLab). The send runs them with its
/// other writes, so a failure of any of them writes nothing at all. Answers
/// what it adds, nothing (and adds nothing) when the batch has no
/// laboratory exam to list.
std::optional<WrittenForm> AddLabRequestForm(db::Batch &writes, const PatientInWork &patient, const QString &user,
                                             const QString &doctorCode, db::Recordset items);

/// Opens LabRequestForm with its eighteen values for the lines of `userId`
/// that the send wrote, naming the requesting doctor, and shows it in the
/// report viewer ("LABORATORY REQUEST FORM"). Reports its own failures; the
/// lines stay written either way.
void PrintLabRequestForm(const PatientInWork &patient, const QString &userId, const QString &doctorName,
                         const WrittenForm &form, const QString &referenceNum);

/// Opens LabRequestForm for the owner's lines with their header priority
/// (FormPriority), the batch's reference number, the doctor named on the
/// form and the viewer's caption. Reports its own failures.
void ShowLabRequestForm(const PatientInWork &patient, const QString &owner, const QString &sectionId,
                        const QString &priority, const QString &referenceNum, const QString &doctorName,
                        const QString &caption);

/// The reprint after a send: the batch's exams as the laboratory posted
/// them (STATION..sp_Nurse_Get_LaboratoryExamPosted by admission, station
/// and the batch's reference number) replace the logged-in nurse's lines, each with
/// its own priority, and the form opens in the viewer ("REPRINT LABORATORY
/// REQUEST FORM"). Nothing is written or shown when the batch has no posted
/// exam (null answered); otherwise answers the last line's section. Raises
/// db::DbError when the lines cannot be written (none are then written).
QString ReprintLabRequestForm(const ui::WindowWork::Save &save, const PatientInWork &patient,
                              const QString &referenceNum);

/// STATION..sp_Nurse_Get_LaboratoryExamPosted for the admission (as given)
/// at the station in use: mode "0" lists the posted exams without a result
/// (CODE, DESCRIPTION, CHARGE SLIP, CHARGE DATE/TIME, SECTION, TYPE,
/// SPECIMEN, DIALYSIS, TRANSPLANT, REQUESTNUM, NURSE, CNURSE), of one charge
/// slip or, for an empty one, all; mode "1" the exams of one charge slip as
/// the request form takes them. Raises db::DbError.
db::Recordset LaboratoryExamPosted(const QString &idNum, const QString &chargeSlip, const QString &mode);

/// What a charge slip's reprinted form carries in its header: the request
/// type as the laboratory has it ("Y" for STAT) and the last line's section.
struct ChargeSlipForm
{
    QString type;
    QString section;
};

/// Rewrites the logged-in nurse's request-form lines as the exams of one
/// charge slip, one line per exam in one transaction, and sets the form's
/// transplant and dialysis texts from the first exam (a code the form does
/// not know gives "Non_Transplant" / "None"). Nothing when the charge slip
/// has no posted exam. Raises db::DbError (a missing value included); the
/// nurse's lines are then as they were.
std::optional<ChargeSlipForm> RewriteChargeSlipForm(const ui::WindowWork::Save &save, const PatientInWork &patient,
                                                    const QString &chargeSlip);

/// The eighteen values of LabRequestForm_Reprint for a charge slip's form.
QVariantList ChargeSlipFormValues(const PatientInWork &patient, const QString &type, const QString &section,
                                  const QString &chargeSlip);

/// STATION..Get_LaboratoryRequests for the admission (as given) at the
/// station in use: mode "0" every laboratory request of the admission (the
/// print-group key ignored), mode "1" the requests of the printed batch
/// `printGroup`. Raises db::DbError.
db::Recordset LaboratoryRequests(const QString &idNum, const QString &printGroup, const QString &mode);

/// What the form of a reprinted batch carries besides its lines.
struct PrintGroupForm
{
    /// The batch's request type: "Y" (STAT) when any of its requests is
    /// STAT, else the first request's.
    QString type;
    /// The section of the batch's last request.
    QString section;
    /// The requesting doctor the logbook holds for the batch's first
    /// request, as "LAST, FIRST"; empty when it holds none.
    QString doctorName;
};

/// The admission as the request form prints it, read for the admission
/// asked: the patient-search component is made to hold it first, so that
/// nothing of another patient's admission reaches the form. Empty values
/// when the admission cannot be found.
struct AdmissionOnForm
{
    QString hospNum;
    QString age;
    QString sex;
    QString roomId;
    QString accommodation;
    QString accountNumber;
    QString attendingDoctorCode;
};
AdmissionOnForm LoadAdmissionOnForm(const QString &idNum);

/// Stages the printed batch `printGroup` of the admission again as the
/// owner's lines (one a request with its own priority, in the listing's
/// order, replacing the
/// owner's earlier lines in one transaction) and sets the form's transplant
/// and dialysis texts from its first request (a code the form does not know
/// leaves a text as it was). Nothing when the batch lists no request.
/// Raises db::DbError (a missing exam, section or request included); the
/// owner's lines are then as they were.
std::optional<PrintGroupForm> RestagePrintGroup(const ui::WindowWork::Save &save, const QString &idNum,
                                                const QString &printGroup, const QString &owner);

} // namespace modLabRequestForm
