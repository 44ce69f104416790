#include "requests/SendRequests.h"

#include "lookups/LookupValues.h"
#include "lookups/SaveRelies.h"
#include "lookups/modStartExamChecks.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "platform/ui/NumberValue.h"
#include "requests/OrderBatch.h"
#include "requests/frmPrintRequestForm.h"
#include "requests/frmRequestingDoctor.h"
#include "requests/modLabRequestForm.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

namespace {

/// The reason logged for an approval that carries none of its own: the one
/// the supervisor's dialog gives when the supervisor types none.
const QString kApprovalReason = QStringLiteral("Allowed");

/// The departments charged directly when their requests are sent: at most
/// one besides the laboratory, the first of these whose hospital flag is on
/// and whose requests the batch holds.
struct DirectCharging
{
    const char *department;
    const bool &flag;
    const char *procedure;
};
const DirectCharging kDirectCharging[] = {
    {"XR", modStart::IsXRDirectCharging, "STATION..sp_Nurse_Save_XRCharging"},
    {"US", modStart::IsUSDirectCharging, "STATION..sp_Nurse_Save_USCharging"},
    {"CT", modStart::IsCTDirectCharging, "STATION..sp_Nurse_Save_CTCharging"},
    {"HS", modStart::IsHSDirectCharging, "STATION..sp_Nurse_Save_HSCharging"},
};

QString dateTimeText(const QDateTime &value)
{
    return QLocale::c().toString(value, QStringLiteral("MM/dd/yyyy hh:mm:ss AP"));
}

/// The schedule the remarks dialog chose, in the form the logbook takes; a
/// text that is no date goes as it is.
QString scheduleText(const QString &schedule)
{
    for (const char *format : {"MM/dd/yyyy hh:mm:ss AP", "MM/dd/yyyy h:mm:ss AP", "MM/dd/yyyy hh:mm AP",
                               "M/d/yyyy h:mm:ss AP", "yyyy-MM-dd hh:mm:ss", "yyyy-MM-dd hh:mm", "MM/dd/yyyy"}) {
        const QDateTime value = QLocale::c().toDateTime(schedule.trimmed(), QLatin1String(format));
        if (value.isValid())
            return dateTimeText(value);
    }
    return schedule;
}

/// The amount of an order as a number, for the bypass log.
double amountValue(const QString &text)
{
    return ui::lineNumber(text).value_or(0);
}

/// What the transaction found out, handed on once it has committed.
struct SentBatch
{
    bool laboratory = false;
    bool chargedLaboratory = false;
    QString labBatchRequestNum;
    QString referenceNum;
    /// What the send wrote of the laboratory request form; nothing when the
    /// form has no line.
    std::optional<modLabRequestForm::WrittenForm> labForm;
};

/// The request number the database gave the order just entered: the one
/// the logbook call answers, else the newest pending request of the exam
/// (an older pending request of the same exam is not the one just made).
QString newRequestNumber(const QString &answered, const QString &idNum, const QString &dept, const QString &code)
{
    if (!answered.isEmpty())
        return answered;
    const db::Recordset rows = db::shared().query(
        QStringLiteral("Select TOP 1 Isnull(Requestnum,'') Requestnum From STATION..tbNurseCommunicationFile "
                       "Where IDNum = ? and RevenueID = ? and ItemID = ? and Isnull(RecordStatus,'') = '' "
                       "Order By RequestDate Desc, RequestNum Desc"),
        {idNum, dept, code});
    return rows.eof() ? QString() : rows.text(QStringLiteral("Requestnum"));
}

/// The admission's pending laboratory requests tagged to be included with a
/// previous sample: asked in the trip of the logbook calls, before their
/// numbers are known, and matched against those numbers after.
db::Sql taggedToIncludeQuestion(const QString &idNum)
{
    return db::Sql(QStringLiteral("Select RequestNum From STATION..tbNurseCommunicationFile Where IDNum = ? "
                                  "and RevenueID = 'LB' and Isnull(RecordStatus,'') = '' and Isnull(ToInclude,0) = 1"),
                   {idNum});
}

} // namespace

namespace requestSend {

QList<db::Relied> reliedBySend(const PatientInWork &patient, const OrderBatch &orders)
{
    QList<lookups::RequestedItem> items;
    for (const Order &order : orders.orders())
        items.append({order.Code, order.Department});
    QList<db::Relied> relied = lookups::requestsRelied(patient, items);
    // Priced for the room she saw: the tab's check at her next Save drops
    // the orders of a moved patient.
    relied << lookups::roomStill(patient.IdNum, patient.RoomID, [](const QString &onFile) {
        return QStringLiteral("Patient was transferred to room ") + onFile + u'.';
    });
    if (modStart::Parameters().CheckCredLim())
        relied << lookups::creditLineHolds(patient.IdNum, orders.amounts());
    return relied;
}

bool SaveRequests(const ui::WindowWork::Save &save, const PatientInWork &patient, const OrderBatch &orders,
                  const DoctorFound &doctor, const modUserChecks::Signer &signer, bool printPending,
                  const std::optional<ServerClock> &clock)
{
    db::Connection &connection = db::shared();
    const QString user = signer.code;
    const QString idNum = patient.IdNum.trimmed();
    clsParameters &settings = modStart::Parameters();
    const bool zorv = modStart::ClientName == QLatin1String("ZORV");
    SentBatch batch;
    try {
        // The requests are dated with the server's time as they are sent:
        // the clock the checks before the dialogs read, moved on by the time
        // the dialogs took, else the server asked now.
        if (clock)
            modStart::ServerDate = clock->now();
        else
            modStart::GetServerDate();
        const QString requestDate = dateTimeText(modStart::ServerDate);
        const std::vector<Order> &sent = orders.orders();
        const bool anyLaboratory = std::any_of(sent.cbegin(), sent.cend(), [](const Order &order) {
            return order.Department.trimmed() == QLatin1String("LB");
        });
        // Whether a laboratory order goes on the nurse's list is known before
        // the numbers unless the tags of samples to include decide it, which
        // are read by the numbers.
        const bool tagsDecide = settings.DontPrintToInclude() && anyLaboratory;
        // The transaction ends (rolled back unless committed) before any
        // error is shown: no lock is held while the nurse reads the message,
        // and the error-log row is not rolled back with the orders.
        save.run(connection, [&] {
            // A second run starts from the orders alone.
            batch = SentBatch{};
            // The orders go to the server together, not a trip per statement,
            // in as few trips as the numbers the server gives allow: each
            // batch runs when a later statement needs what it answers.
            db::Batch writes(connection);
            writes.add(QStringLiteral("DELETE STATION..tbNurse_StatRequest Where UserID = ?"), {user});
            writes.add(QStringLiteral("DELETE STATION..tbNurse_DepartmentCharging Where UserID = ?"), {user});
            for (const Order &order : sent) {
                QVariantList args{patient.HospNum,
                                  patient.IdNum,
                                  QStringLiteral("I"),
                                  order.Code.trimmed(),
                                  order.Amount.trimmed(),
                                  order.Quantity.trimmed(),
                                  QStringLiteral(" "),
                                  order.Section.trimmed(),
                                  requestDate,
                                  order.Department.trimmed(),
                                  doctor.code,
                                  QStringLiteral(" "),
                                  user,
                                  order.Remarks.trimmed(),
                                  order.Description.trimmed(),
                                  modStart::StationID,
                                  order.Stat.trimmed(),
                                  QStringLiteral("0"),
                                  order.Specimen.trimmed(),
                                  modStart::RequestTransplant.trimmed(),
                                  modStart::RequestDialysis.trimmed(),
                                  order.MorningPickUp.trimmed(),
                                  doctor.name,
                                  order.Portable.trimmed().isEmpty() ? 0 : order.Portable.trimmed().toInt(),
                                  order.Reason.trimmed(),
                                  order.RequestingDoctor.trimmed(),
                                  order.OnCallDoctor.trimmed()};
                if (zorv)
                    args << 0 << 0 << QString() << (order.ToInclude.trimmed().isEmpty() ? QStringLiteral("0") : order.ToInclude.trimmed());
                if (settings.ShowSchedExamReq())
                    args << scheduleText(modStart::RequestSchedule);
                writes.call(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), args);
            }

            // The laboratory's list rows name no request number: without the
            // tags to decide them they go with the logbook calls.
            const auto listLaboratory = [&](const QSet<QString> &toInclude, const QStringList &requestNums) {
                for (std::size_t i = 0; i < sent.size(); ++i) {
                    const Order &order = sent[i];
                    if (order.Department.trimmed() != QLatin1String("LB")
                        || (!requestNums.isEmpty() && toInclude.contains(lookups::codeKey(requestNums[qsizetype(i)]))))
                        continue;
                    writes.call(QStringLiteral("STATION..sp_Nurse_SaveStatRequest"),
                                {order.Code.trimmed(), order.Specimen.trimmed(), order.Section.trimmed(), user,
                                 order.Stat.trimmed(), modStart::StationID, requestDate});
                    batch.laboratory = true;
                }
            };
            if (!tagsDecide)
                listLaboratory({}, {});
            // The laboratory batch's request number, read back with the
            // requests once it is known that the laboratory is charged.
            const bool chargeLaboratory = modStart::IsLBDirectCharging && batch.laboratory;
            const auto askBatchRequestNum = [&] {
                writes.call(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"),
                            {patient.IdNum, user, QString(), QString()});
            };
            if (chargeLaboratory)
                askBatchRequestNum();
            // Where the tags decide the laboratory's list, they are read with
            // the calls: the admission's tagged pending requests, of which
            // this batch's are the ones it numbered.
            if (tagsDecide)
                writes.add(taggedToIncludeQuestion(idNum));
            // The calls run on their own only when what follows needs their
            // answers: the request numbers (a supervisor's approval logged,
            // the tags), the laboratory batch's number. Otherwise they go
            // with the charging and the laboratory's read back, in order.
            const bool approvals = std::any_of(sent.cbegin(), sent.cend(), [](const Order &order) {
                return !order.ApprovingSupervisor.trimmed().isEmpty();
            });
            QStringList requestNums;
            db::Recordset batchNumbers;
            if (chargeLaboratory || tagsDecide || approvals) {
                QList<db::Recordset> answers = writes.runResults();
                if ((chargeLaboratory || tagsDecide) && answers.isEmpty())
                    throw db::DbError(QStringLiteral("The database did not answer the send's questions."), save.name());
                if (chargeLaboratory)
                    batchNumbers = answers.takeLast();
                const QSet<QString> tagged = tagsDecide ? modStart::CommunicationsToIncludeFrom(answers.takeLast()) : QSet<QString>();
                const QStringList answered = answeredRequestNumbers(answers, int(sent.size()));
                for (std::size_t i = 0; i < sent.size(); ++i) {
                    const Order &order = sent[i];
                    requestNums << newRequestNumber(answered[qsizetype(i)], idNum, order.Department.trimmed(),
                                                    order.Code.trimmed());
                }
                // Laboratory requests to include with a previous sample stay
                // off the form where the hospital says so.
                if (tagsDecide)
                    listLaboratory(tagged, requestNums);
            }

            QSet<QString> departments;
            for (std::size_t i = 0; i < sent.size(); ++i) {
                const Order &order = sent[i];
                const QString dept = order.Department.trimmed();
                departments.insert(dept);
                // Only an order a supervisor let in carries the approval.
                const QString supervisor = order.ApprovingSupervisor.trimmed();
                if (!supervisor.isEmpty())
                    writes.call(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                                {idNum, dept, order.Code.trimmed(), amountValue(order.Amount.trimmed()), supervisor, 1,
                                 requestNums[qsizetype(i)],
                                 (order.ApprovalReason.trimmed().isEmpty() ? kApprovalReason : order.ApprovalReason.trimmed())
                                     + QStringLiteral(" Note: Bypass cash-basis condition For STAT request.")});
            }

            if (modStart::IsLBDirectCharging && batch.laboratory) {
                batch.chargedLaboratory = true;
                batch.labBatchRequestNum = modLabRequestForm::LabBatchRequestNum;
                db::Recordset numbers = batchNumbers;
                if (!chargeLaboratory) {
                    // Only the tags told that the laboratory is charged.
                    askBatchRequestNum();
                    numbers = writes.run();
                }
                if (!numbers.eof())
                    batch.labBatchRequestNum = numbers.text(QStringLiteral("RequestNum"));
                writes.call(QStringLiteral("LABORATORY..Lab_NurseCharging2"), {idNum});
                writes.call(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"),
                            {patient.IdNum, user, batch.labBatchRequestNum, QStringLiteral("X")});
                const db::Recordset reference = writes.run();
                if (!reference.eof())
                    batch.referenceNum = reference.text(QStringLiteral("ReferenceNum"));
            }
            for (const DirectCharging &charging : kDirectCharging) {
                if (charging.flag && departments.contains(QLatin1String(charging.department))) {
                    writes.call(QLatin1String(charging.procedure), {idNum, user.trimmed()});
                    break;
                }
            }
            if (!batch.laboratory) {
                if (!writes.isEmpty())
                    writes.run();
                return;
            }
            // The laboratory exams are read back in the same trip as the
            // last writes, after them: their answer is the batch's last.
            modLabRequestForm::AskLabStatRequests(
                writes, patient, user, batch.chargedLaboratory ? batch.referenceNum : modStart::RequestReferenceNum);
            const QList<db::Recordset> listed = writes.runResults();
            // The laboratory request form goes with the requests or not at
            // all: a batch is never sent without its form, and the form
            // never keeps another patient's lines.
            batch.labForm = modLabRequestForm::AddLabRequestForm(writes, patient, user, doctor.code,
                                                                 listed.isEmpty() ? db::Recordset() : listed.last());
            if (!writes.isEmpty())
                writes.run();
        });
    } catch (const std::exception &error) {
        // Rolled back already: the batch stays for another try. A COMMIT
        // lost on its way back may have been kept: the window's next send
        // asks first, and the caller reads its list again.
        modStart::ShowError(error, QString(), QString());
        return false;
    }

    // The batch's numbers count once they are the database's for good.
    if (batch.chargedLaboratory) {
        modLabRequestForm::LabBatchRequestNum = batch.labBatchRequestNum;
        modStart::RequestReferenceNum = batch.referenceNum;
    }
    // The requests are sent; only their printouts failed. A database
    // that did not answer is told as the requests kept, never in its
    // words of a save that wrote nothing.
    ui::printAfterSave(
        [&] {
            if (batch.laboratory) {
                if (batch.labForm && !settings.DontPrintLabRequestForm())
                    modLabRequestForm::PrintLabRequestForm(patient, user, doctor.name, *batch.labForm,
                                                           modStart::RequestReferenceNum);
                if (zorv && CountStatRequests(user)) {
                    frmPrintRequestForm &print = ui::form<frmPrintRequestForm>();
                    print.Patient = patient;
                    print.ReferenceNum = modStart::RequestReferenceNum;
                    ui::showModal(print);
                }
            }
            modStart::RequestSchedule.clear();
            if (printPending)
                PrintPendingRequests(patient, modStart::StationID);
        },
        [&](const std::exception &error) {
            modStart::ShowError(error, QString(), QString());
        });
    return true;
}

QStringList answeredRequestNumbers(const QList<db::Recordset> &answers, int calls)
{
    QStringList numbers;
    // Answers that cannot be told to their calls are not guessed at: every
    // number is then left to be found as when the logbook answers none.
    if (answers.size() != calls) {
        for (int i = 0; i < calls; ++i)
            numbers << QString();
        return numbers;
    }
    for (const db::Recordset &answer : answers)
        numbers << (answer.eof() || !answer.hasField(QStringLiteral("RequestNum"))
                        ? QString()
                        : answer.text(QStringLiteral("RequestNum")).trimmed());
    return numbers;
}

bool CountStatRequests(const QString &userId)
{
    // Decides whether the STAT form prints: a database that does not answer
    // ends the printouts after the send, told as the requests kept and the
    // form not printed (ui::printAfterSave), never as "no STAT request".
    const db::Recordset rows = db::shared().query(
        QStringLiteral("SELECT count(1) Exams FROM STATION..tbNurse_StatRequest WHERE UserID = ?"), {userId});
    return !rows.eof() && rows.field(QStringLiteral("Exams")).toInt() > 0;
}

void PrintPendingRequests(const PatientInWork &patient, const QString &stationId)
{
    modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\List_Of_All_PendingRequest_Bypatient.RPT"),
                         {stationId, patient.IdNum});
    modStart::ShowReport(false, QStringLiteral("REQUESTS LISTS"), false, false);
}


} // namespace requestSend
