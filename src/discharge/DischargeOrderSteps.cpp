#include "discharge/DischargeOrderSteps.h"

#include "components/QuorbisClasses.h"
#include "components/clscurrentuser.h"
#include "discharge/frmListOfCharges.h"
#include "discharge/frmPatientProblem.h"
#include "discharge/frmPatientProblemMultiple.h"
#include "lookups/modStartPatientProblems.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "requests/ActivityTab.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartReports.h"
#include "startup/modStartSettings.h"
#include "startup/ServerDateQuestion.h"

#include <QLineEdit>

#include <stdexcept>

namespace dischargeOrder {

namespace orderSteps_detail {

bool answeredYes(const Question &question)
{
    return ui::MsgBox(question.text, question.buttons, question.title) == ui::vbYes;
}

} // namespace orderSteps_detail

std::optional<modUserChecks::Signer> confirmAndSign(const Question &question, const Question &retry)
{
    for (;;) {
        if (!orderSteps_detail::answeredYes(question))
            return std::nullopt;
        // One showing per Yes: an unsigned one goes back to the question.
        if (auto signer = modUserChecks::sign())
            return signer;
        if (!orderSteps_detail::answeredYes(retry))
            return std::nullopt;
    }
}

namespace {

/// The notice's values in the order the notice procedure takes them.
QVariantList noticeArguments(const NoticeValues &notice)
{
    return {notice.idNum,
                             notice.userId,
                             notice.serverDate,
                             notice.ordered,
                             notice.billUpTo,
                             notice.operation,
                             notice.finalDiagnosis,
                             notice.procedures,
                             notice.medicalFees,
                             notice.remarks,
                             notice.status,
                             notice.patientName,
                             QStringLiteral("I"),
                             QVariant(),
                             notice.serverDated ? 1 : 0};
}

/// The admission's order while its status meets `condition` (fixed text,
/// its `values` bound after the admission's).
db::HeldRows noticeStatus(const QString &condition, const QString &idNum, const QVariantList &values = {})
{
    return {.subject = QStringLiteral("The discharge order"),
            .table = QStringLiteral("STATION..tbNurseDischargeNotice"),
            .columns = {QStringLiteral("RecordStatus")},
            .where = QStringLiteral("IDNum = ? AND ") + condition,
            .values = QVariantList{idNum.trimmed()} + values};
}

} // namespace

void writeNotice(db::Batch &writes, const NoticeValues &notice)
{
    writes.call(QStringLiteral("STATION..Nurse_SendDcrNotice"), noticeArguments(notice));
}

QList<NoticeCondition> noticeConditions(const QString &idNum, const QString &seenStatus, const QString &processedWords)
{
    // The server compares the letters without regard to case or trailing
    // blanks; a status she saw as it stands now is no change.
    const QVariantList seen{seenStatus.trimmed()};
    return {{noticeStatus(QStringLiteral("RecordStatus IN ('F', 'P') AND RecordStatus <> ?"), idNum, seen), processedWords},
            {noticeStatus(QStringLiteral("RecordStatus = 'R' AND RecordStatus <> ?"), idNum, seen), noticeRevokedWords()}};
}

QList<db::Relied> relied(const QList<NoticeCondition> &conditions)
{
    QList<db::Relied> relied;
    for (const NoticeCondition &condition : conditions)
        relied << db::Relied::ifFound(condition.rows, condition.words);
    return relied;
}

std::optional<QString> readClockAndConditions(const QList<NoticeCondition> &conditions)
{
    db::Batch reads(db::shared());
    reads.add(modStart::ServerDateQuestion());
    for (const NoticeCondition &condition : conditions)
        reads.add(condition.rows.question());
    const QList<db::Recordset> answers = reads.answerEach({"server clock and discharge order", "questions",
                                                           QStringLiteral("STATION..tbNurseDischargeNotice")});
    modStart::ServerDate = modStart::ServerDateFrom(answers.at(0));
    for (qsizetype i = 0; i < conditions.size(); ++i) {
        if (!answers.at(i + 1).eof())
            return conditions.at(i).words;
    }
    return std::nullopt;
}

QString noticeRevokedWords()
{
    return QStringLiteral("Discharge order was already revoked. Nothing was saved; your entries are still on the screen.");
}

bool refusePendingRequests(const PatientInWork &patient)
{
    if (!::HasPendingRequests(patient))
        return true;
    ui::tell(QStringLiteral("You can't send discharge order at this time. There are still pending requests.\r\n"
                            "Please cancel pending requests first or notify concerned cost centers to process requests "
                            "for this patient."),
             ui::vbInformation);
    return false;
}

bool RequireDcrInstructions()
{
    // A database that did not answer stops the send: its checks would
    // pass without the hospital's rule.
    return ui::exceptDatabaseFaults(
        [&] {
            const db::Recordset row = db::shared().query(
                QStringLiteral("Select RequireDcrInstructionsBeforeClearance from STATION..tbnursing_settings"));
            return !row.eof() && row.field(0).toInt() != 0;
        },
        [](const std::exception &) {
            // A hospital without the setting does not require the instructions.
            return false;
        });
}

bool HasDischargeInstructions(const QString &idNum)
{
    // A read that fails stops the send, told by the boundary: "none
    // written" would add a second, wrong reason to its words.
    return !db::shared()
                .query(QStringLiteral("SELECT TOP 1 1 FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?"), {idNum})
                .eof();
}

bool AreDischargeInstructionsComplete(const QString &idNum)
{
    // As above: a failed read stops the send through the boundary.
    const db::Recordset row = db::shared().query(
        QStringLiteral("SELECT Instructions, Medications FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?"),
        {idNum});
    if (row.eof())
        return false;
    return !row.text(QStringLiteral("Instructions")).isEmpty() && !row.text(QStringLiteral("Medications")).isEmpty();
}

bool ClaimFormRequirementsMet(const PatientInWork &patient)
{
    const clsParameters &settings = modStart::Parameters();
    if (!settings.DcrOrderValidateCF4() || !settings.ShowCF4())
        return true;
    if (!modStart::CurrentUser)
        throw std::runtime_error("No nurse is logged in.");
    QuorbisClassContainer &suite = modStart::CurrentUser->QuorbisClasses();
    const std::shared_ptr<clsCF4> form = suite.clsCF4();
    form->IdNum = patient.IdNum;
    form->EmployeeCode = modStart::CurrentUser->EmployeeCode();
    return suite.clsCF4()->ValidateRequirements();
}

void askPatientProblems(const PatientInWork &patient, const QString &patientName, const QString &noProblem)
{
    const clsParameters &settings = modStart::Parameters();
    for (;;) {
        if (modStart::HasSeparateClaimProblem(patient.IdNum)) {
            frmListOfCharges &charges = ui::form<frmListOfCharges>();
            charges.setPatient(patient);
            charges.txtPP->setText(modStart::GetLatestPatientProblem(patient.IdNum));
            ui::showModal(charges);
            return;
        }
        if (ui::MsgBox(noProblem, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, ui::kConfirmation) == ui::vbYes)
            return;
        if (settings.ShowMultiplePPmenu()) {
            frmPatientProblemMultiple &problems = ui::form<frmPatientProblemMultiple>();
            problems.setPatient(patient.IdNum, patient.HospNum, patientName);
            ui::showModal(problems);
        } else {
            frmPatientProblem &problem = ui::form<frmPatientProblem>();
            problem.setPatient(patient.IdNum, patient.HospNum, patientName);
            problem.presetProblem(modStart::GetLatestPatientProblem(patient.IdNum));
            ui::showModal(problem);
        }
    }
}

void revokeThroughBilling(db::Batch &revoke, const QString &idNum, const QString &userId, const QString &reason)
{
    // The revoke's own transaction holds the procedure's statements together.
    revoke.call(QStringLiteral("BILLING..sp_Billing_RevokeHBPS"), {idNum.trimmed(), userId, reason});
}

void checkRevokable(db::Batch &revoke, const QString &idNum)
{
    // The row is held until the revoke ends, so that billing cannot print
    // the order between this check and the revoke. The server compares the
    // status without regard to case and trailing blanks.
    revoke.refuseUnlessFound(noticeNotRevoked(idNum).question(),
                             QStringLiteral("This discharge order has already been revoked. Nothing was changed."));
    revoke.refuseIfFound(noticePrinted(idNum).question(),
                         QStringLiteral("Billing has already printed this discharge order; it can no longer be revoked. "
                                        "Nothing was changed."));
}

db::HeldRows noticeNotRevoked(const QString &idNum)
{
    return noticeStatus(QStringLiteral("(RecordStatus IS NULL OR RecordStatus <> 'R')"), idNum);
}

db::HeldRows noticePrinted(const QString &idNum)
{
    return noticeStatus(QStringLiteral("RecordStatus = 'P'"), idNum);
}

QString revokeOrder(const ui::WindowWork::Save &save, const QString &idNum, const QString &userId, const QString &reason)
{
    // The re-check and the revoke are the whole save: one round trip.
    db::Connection &connection = db::shared();
    db::Batch revoke(connection);
    checkRevokable(revoke, idNum);
    revokeThroughBilling(revoke, idNum, userId, reason);
    return save.run(connection, revoke).refusal.value_or(QString());
}

void PrintDischargeOrderSlip(const PatientInWork &patient, const QString &userId)
{
    // Reported; the order is sent already and its form still closes.
    ui::printAfterSave(
        [&] {
            modStart::OpenReport(sys::programFolder() + QStringLiteral("\\Reports\\DischargeOrderSlip.RPT"),
                                 {patient.IdNum, userId});
            modStart::ShowReport(false, QStringLiteral("DISCHARGE ORDER SLIP"), false, false);
        },
        [&](const std::exception &error) {
            modStart::ShowError(error);
        });
}

} // namespace dischargeOrder
