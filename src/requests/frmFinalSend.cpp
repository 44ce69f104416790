// Sending the orders of the request tab: the checks of the patient's state,
// the requesting doctor and the nurse's re-validation, then every order in
// one transaction (logbook entry, laboratory list, bypass log, the
// departments' direct charging), and after the commit the laboratory request
// form and the pending-request list. Request and reference numbers are
// always the database's.

#include "workspace/frmFinal.h"

#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "lookups/modStartExamChecks.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "requests/frmPrintRequestForm.h"
#include "requests/frmRequestingDoctor.h"
#include "requests/modLabRequestForm.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "workspace/modUserChecks.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>

namespace {

const QString kNotification = QStringLiteral("Notification");

// Columns of the orders grid.
enum OrderColumn : int {
    kDept = 1,
    kCode = 2,
    kDescription = 3,
    kQuantity = 4,
    kAmount = 5,
    kSection = 6,
    kStat = 7,
    kRemarks = 8,
    kSpecimen = 12,
    kMorningPickUp = 15,
    kPortable = 16,
    kReason = 17,
    kRemarksDoctor = 18,
    kOnCallDoctor = 19,
    kToInclude = 20,
    kApprovingSupervisor = 21,
};

/// The reason a supervisor's cash-basis approval records: the supervisor
/// dialog gives every approval this one.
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
    bool isNumber = false;
    const double value = QString(text).remove(u',').trimmed().toDouble(&isNumber);
    return isNumber ? value : 0;
}

/// What the transaction found out, handed on once it has committed.
struct SentBatch
{
    bool laboratory = false;
    bool chargedLaboratory = false;
    QString labBatchRequestNum;
    QString referenceNum;
};

/// The request number the database gave the order just entered: the one
/// the logbook call answers, else the newest pending request of the exam
/// (an older pending request of the same exam is not the one just made).
QString newRequestNumber(const db::Recordset &entered, const QString &idNum, const QString &dept,
                         const QString &code)
{
    if (!entered.eof() && entered.hasField(QStringLiteral("RequestNum"))) {
        const QString number = entered.text(QStringLiteral("RequestNum")).trimmed();
        if (!number.isEmpty())
            return number;
    }
    const db::Recordset rows = db::shared().query(
        QStringLiteral("Select TOP 1 Isnull(Requestnum,'') Requestnum From STATION..tbNurseCommunicationFile "
                       "Where IDNum = ? and RevenueID = ? and ItemID = ? and Isnull(RecordStatus,'') = '' "
                       "Order By RequestDate Desc, RequestNum Desc"),
        {idNum, dept, code});
    return rows.eof() ? QString() : rows.text(QStringLiteral("Requestnum"));
}

/// Prints the patient's pending requests (the activity tab's printout).
void PrintPendingRequests(frmFinal &form, const QString &stationId)
{
    try {
        modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\List_Of_All_PendingRequest_ByPatient.RPT"),
                             {stationId, form.txtId->text()});
        modStart::ShowReport(false, QStringLiteral("REQUESTS LISTS"), false, false);
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}

} // namespace

void frmFinal::cmdSave_Click()
{
    RequestsSent = false;
    if (modStart::IsAccountClosed())
        return;
    if (modStart::NoRequestingAfterFinalNotice && modStart::HasDischargeNotice(txtId->text())) {
        ui::MsgBox(QStringLiteral("Final discharge order was already sent for ") + txtPatient->text() + u'.',
                   ui::vbCritical, kNotification);
        return;
    }
    if (mshflexOrders->TextMatrix(1, kDept).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No data to save. Please enter your requests."), ui::vbInformation, kNotification);
        return;
    }
    if (modStart::Parameters().CheckCredLim() &&
        !modStart::IsWithinCreditLine(txtId->text(), modStart::RequestOrdersGrid)) {
        // What is left of the credit line before these orders.
        const double remaining = double(modStart::GetCreditLine(txtId->text())) -
                                 (double(modStart::GetTotalCurrentBill(txtId->text())) +
                                  modStart::GetTotalPendingBill(txtId->text()));
        ui::MsgBox(QStringLiteral("Credit amount not enough. Remaining credit balance is ") +
                       QString::number(remaining, 'g', 15) + u'.',
                   ui::vbInformation, kNotification);
        return;
    }
    if (modStart::ClientName == QLatin1String("VOTA")) {
        const db::Recordset history = db::shared().query(
            QStringLiteral("Select isnull(ADMDiagnosis,'') as ADMDiagnosis From PATIENT_DATA..tbPatientHistory Where Idnum = ?"),
            {txtId->text()});
        // No history row is no admitting diagnosis either.
        if (history.eof() || history.text(QStringLiteral("ADMDiagnosis")).isEmpty()) {
            ui::MsgBox(QStringLiteral("Can't save request with a blank admitting diagnosis."), ui::vbCritical,
                       QStringLiteral("Information"));
            return;
        }
    }
    CheckPatientRoom();
    if (PatientRoomChanged) {
        // The orders were priced for the old room: they are dropped.
        UnloadRequestForms();
        LoadExams();
        CountRequests();
        return;
    }

    ui::showModal(ui::form<frmRequestingDoctor>());
    for (;;) {
        modUserChecks::ShowUserValidation();
        if (!modStart::ValidatedUserID.isEmpty())
            break;
        if (ui::MsgBox(QStringLiteral("Requests were not saved. Try again?"), ui::vbQuestion | ui::vbYesNo,
                       QStringLiteral("Confirmation")) != ui::vbYes) {
            CountRequests();
            return;
        }
    }

    cmdSave->setEnabled(false);
    // The button comes back even when a reload below fails.
    const auto enableSave = qScopeGuard([this] { cmdSave->setEnabled(true); });
    RequestsSent = SaveRequests();
    // A supervisor's approval covers the orders entered under it, which carry
    // it themselves; it must not reach the next batch of any patient.
    modStart::SupervisorID.clear();
    modStart::TransactionReason.clear();
    Get_CanPenProc();
    if (RequestsSent) {
        UnloadRequestForms();
        LoadExams();
    }
    CountRequests();
}

bool frmFinal::SaveRequests()
{
    db::Connection &connection = db::shared();
    const QString user = modStart::ValidatedUserID;
    const QString idNum = txtId->text().trimmed();
    clsParameters &settings = modStart::Parameters();
    const bool zorv = modStart::ClientName == QLatin1String("ZORV");
    SentBatch batch;
    try {
        modStart::GetServerDate();
        const QString requestDate = dateTimeText(modStart::ServerDate);
        // The transaction ends (rolled back unless committed) before any
        // error is shown: no lock is held while the nurse reads the message,
        // and the error-log row is not rolled back with the orders.
        db::Transaction transaction(connection);
        connection.execute(QStringLiteral("DELETE STATION..tbNurse_StatRequest Where UserID = ?"), {user});
        connection.execute(QStringLiteral("DELETE STATION..tbNurse_DepartmentCharging Where UserID = ?"), {user});

        QSet<QString> departments;
        const ui::FlexGrid &grid = *mshflexOrders;
        for (int row = 1; row < grid.Rows(); ++row) {
            const auto cell = [&](int col) { return grid.TextMatrix(row, col).trimmed(); };
            const QString dept = cell(kDept);
            const QString code = cell(kCode);
            QVariantList args{txtPno->text(),
                              txtId->text(),
                              QStringLiteral("I"),
                              code,
                              cell(kAmount),
                              cell(kQuantity),
                              QStringLiteral(" "),
                              cell(kSection),
                              requestDate,
                              dept,
                              modStart::RequestingDoctorCode,
                              QStringLiteral(" "),
                              user,
                              cell(kRemarks),
                              cell(kDescription),
                              modStart::StationID,
                              cell(kStat),
                              QStringLiteral("0"),
                              cell(kSpecimen),
                              modStart::RequestTransplant.trimmed(),
                              modStart::RequestDialysis.trimmed(),
                              cell(kMorningPickUp),
                              modStart::RequestingDoctorName,
                              cell(kPortable).isEmpty() ? 0 : cell(kPortable).toInt(),
                              cell(kReason),
                              cell(kRemarksDoctor),
                              cell(kOnCallDoctor)};
            if (zorv)
                args << 0 << 0 << QString() << (cell(kToInclude).isEmpty() ? QStringLiteral("0") : cell(kToInclude));
            if (settings.ShowSchedExamReq())
                args << scheduleText(modStart::RequestSchedule);
            const db::Recordset entered =
                connection.callProcedure(QStringLiteral("STATION..Nurse_AppendNurseLogBook"), args);
            const QString requestNum = newRequestNumber(entered, idNum, dept, code);

            // Laboratory requests to include with a previous sample stay off
            // the form where the hospital says so.
            if (dept == QLatin1String("LB") &&
                (!settings.DontPrintToInclude() || !modStart::IsCommunicationToInclude(requestNum))) {
                connection.callProcedure(QStringLiteral("STATION..sp_Nurse_SaveStatRequest"),
                                         {code, cell(kSpecimen), cell(kSection), user, cell(kStat),
                                          modStart::StationID, requestDate});
                batch.laboratory = true;
            }
            departments.insert(dept);

            // Only an order a supervisor let in carries the approval.
            const QString supervisor = grid.TextMatrix(row, kApprovingSupervisor).trimmed();
            if (!supervisor.isEmpty())
                connection.callProcedure(QStringLiteral("STATION..sp_Nurse_Append_tbBillAdjustInfo"),
                                         {idNum, dept, code, amountValue(cell(kAmount)), supervisor, 1, requestNum,
                                          kApprovalReason + QStringLiteral(" Note: Bypass cash-basis condition For STAT request.")});
        }

        if (modStart::IsLBDirectCharging && batch.laboratory) {
            batch.chargedLaboratory = true;
            batch.labBatchRequestNum = modLabRequestForm::LabBatchRequestNum;
            const db::Recordset numbers =
                connection.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"),
                                         {txtId->text(), user, QString(), QString()});
            if (!numbers.eof())
                batch.labBatchRequestNum = numbers.text(QStringLiteral("RequestNum"));
            connection.callProcedure(QStringLiteral("LABORATORY..Lab_NurseCharging2"), {idNum});
            const db::Recordset reference =
                connection.callProcedure(QStringLiteral("STATION..sp_Nurse_Get_RequestNum_ReferenceNum"),
                                         {txtId->text(), user, batch.labBatchRequestNum, QStringLiteral("X")});
            if (!reference.eof())
                batch.referenceNum = reference.text(QStringLiteral("ReferenceNum"));
        }
        for (const DirectCharging &charging : kDirectCharging) {
            if (charging.flag && departments.contains(QLatin1String(charging.department))) {
                connection.callProcedure(QLatin1String(charging.procedure), {idNum, user.trimmed()});
                break;
            }
        }
        transaction.commit();
    } catch (const std::exception &error) {
        modStart::ShowError(error, QString(), QString());
        return false;
    }

    // The batch's numbers count once they are the database's for good.
    if (batch.chargedLaboratory) {
        modLabRequestForm::LabBatchRequestNum = batch.labBatchRequestNum;
        modStart::RequestReferenceNum = batch.referenceNum;
    }
    try {
        if (batch.laboratory) {
            modLabRequestForm::SaveLabRequestForm(*this);
            if (zorv && CountStatRequests(user))
                ui::showModal(ui::form<frmPrintRequestForm>());
        }
        modStart::RequestSchedule.clear();
        if (PrintPendingEnabled)
            PrintPendingRequests(*this, modStart::StationID);
    } catch (const std::exception &error) {
        // The requests are sent; only their printouts failed.
        modStart::ShowError(error, QString(), QString());
    }
    return true;
}

bool frmFinal::CountStatRequests(const QString &userId)
{
    try {
        const db::Recordset rows = db::shared().query(
            QStringLiteral("SELECT count(1) Exams FROM STATION..tbNurse_StatRequest WHERE UserID = ?"), {userId});
        return !rows.eof() && rows.field(QStringLiteral("Exams")).toInt() > 0;
    } catch (const std::exception &error) {
        modStart::ShowError(error);
        return false;
    }
}

void frmFinal::CheckPatientRoom()
{
    const db::Recordset moved = db::shared().callProcedure(QStringLiteral("STATION..Nurse_CheckPatientRoom"),
                                                           {txtId->text(), txtPno->text(), txtRoom->text()});
    PatientRoomChanged = !moved.eof();
    if (PatientRoomChanged)
        ui::MsgBox(QStringLiteral("Patient was transferred to room ") + moved.text(QStringLiteral("RoomID")) +
                       QStringLiteral("  -") + moved.text(QStringLiteral("StationID")) + u'.',
                   ui::vbInformation, kNotification);
}
