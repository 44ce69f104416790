// "&Save" of the request tab: the checks of the patient's state, the
// requesting doctor and the nurse's re-validation, then the send of the
// batch (requests/SendRequests).

#include "requests/RequestTab.h"

#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartDischargeChecks.h"
#include "lookups/modStartExamChecks.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/sys/Settings.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "requests/frmPrintRequestForm.h"
#include "requests/frmRequestingDoctor.h"
#include "requests/SendRequests.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartReports.h"
#include "startup/HospitalSettingsRead.h"
#include "startup/ServerDateQuestion.h"
#include "startup/modStartSettings.h"
#include "startup/modStartUser.h"
#include "startup/modUserChecks.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>

namespace {

using ui::kNotification;

/// A new batch starts on fresh exam lists: the workspace's whole reload
/// where the tab sits in one, else the tab's own lists.
void reloadExamLists(RequestTab &tab, const std::optional<QList<db::Recordset>> &settings)
{
    if (tab.ReloadExamLists)
        tab.ReloadExamLists(settings);
    else
        tab.LoadExams();
}

} // namespace

void RequestTab::cmdSave_Click()
{
    RequestsSent = false;
    m_settingsAskedWithChecks.reset();
    // The account, the discharge notice and the patient's room are asked
    // together; each is told where the nurse has always met it. The
    // server's clock that dates the requests and the look-up of the doctor
    // the requesting-doctor dialog opens on go in the same trip. So do the
    // hospital's settings that the workspace's new batch starts on after a
    // kept send (or a moved patient), rather than a trip after the send.
    const bool withSettings = bool(ReloadExamLists);
    modStart::SaveGatesAsked asked;
    qsizetype roomAnswer = 0;
    QString offeredDoctor;
    const auto askChecks = [&](bool settings) {
        db::Batch checks(db::shared());
        asked = modStart::AskSaveGates(checks, m_patient.IdNum);
        roomAnswer = checks.size();
        AskPatientRoom(checks);
        checks.add(modStart::ServerDateQuestion());
        offeredDoctor = frmRequestingDoctor::AskOfferedDoctor(checks);
        if (settings)
            modStart::AskHospitalSettings(checks);
        return checks.answerEach({"checks before a save", "questions", QStringLiteral("RequestTab.cmdSave_Click")});
    };
    bool settingsAsked = withSettings;
    QList<db::Recordset> answers;
    try {
        answers = askChecks(settingsAsked);
    } catch (const std::exception &error) {
        // A settings table an older database lacks refuses the whole trip:
        // the checks go again without them, and the new batch reads the
        // settings table by table as it always could. A database that does
        // not answer is told as before.
        if (!settingsAsked || ui::isDatabaseFault(error))
            throw;
        settingsAsked = false;
        answers = askChecks(false);
    }
    if (settingsAsked)
        m_settingsAskedWithChecks = answers.mid(answers.size() - modStart::kHospitalSettingsAnswers);
    // The clock runs on from its answer while the nurse reads the dialogs.
    const requestSend::ServerClock clock = requestSend::ServerClock::from(modStart::ServerDateFrom(answers[roomAnswer + 1]));
    const modStart::SaveGates gates = modStart::SaveGatesFrom(answers, asked);
    if (gates.accountClosed)
        return;
    if (gates.dischargeNoticeSent) {
        ui::MsgBox(modStart::DischargeRefusal(m_patient, QStringLiteral("Final discharge order was already sent for ") +
                                                            m_patient.DisplayName() + u'.'),
                   ui::vbCritical, kNotification);
        return;
    }
    if (Orders.isEmpty() || Orders.at(0).Department.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("No data to save. Please enter your requests."), ui::vbInformation, kNotification);
        return;
    }
    if (modStart::Parameters().CheckCredLim()) {
        const modStart::CreditLineCheck credit = modStart::CheckCreditLine(m_patient.IdNum, Orders.amounts());
        if (!credit.within) {
            // What was left of the credit line before these orders, from the
            // check's own answers.
            ui::MsgBox(QStringLiteral("Credit amount not enough. Remaining credit balance is ") +
                           QString::number(credit.remaining, 'g', 15) + u'.',
                       ui::vbInformation, kNotification);
            return;
        }
    }
    if (modStart::ClientName == QLatin1String("VOTA")) {
        const db::Recordset history = db::shared().query(
            QStringLiteral("Select isnull(ADMDiagnosis,'') as ADMDiagnosis From PATIENT_DATA..tbPatientHistory Where Idnum = ?"),
            {m_patient.IdNum});
        // No history row is no admitting diagnosis either.
        if (history.eof() || history.text(QStringLiteral("ADMDiagnosis")).isEmpty()) {
            ui::MsgBox(QStringLiteral("Can't save request with a blank admitting diagnosis."), ui::vbCritical,
                       QStringLiteral("Information"));
            return;
        }
    }
    PatientRoomFrom(answers[roomAnswer]);
    if (PatientRoomChanged) {
        // The orders were priced for the old room: they are dropped.
        UnloadRequestForms();
        reloadExamLists(*this, std::exchange(m_settingsAskedWithChecks, std::nullopt));
        CountRequests();
        return;
    }

    // A dialog left without OK sends the batch without a requesting doctor.
    const DoctorFound doctor =
        (offeredDoctor.isEmpty() ? frmRequestingDoctor::ask()
                                 : frmRequestingDoctor::ask(OfferedDoctor{offeredDoctor, answers[roomAnswer + 2]}))
            .value_or(DoctorFound{});
    const auto signer = modUserChecks::sign({.retryQuestion = QStringLiteral("Requests were not saved. Try again?")});
    if (!signer) {
        CountRequests();
        return;
    }

    cmdSave->setEnabled(false);
    // The button comes back even when a reload below fails.
    const auto enableSave = qScopeGuard([this] { cmdSave->setEnabled(true); });
    RequestsSent = SaveRequests(doctor, *signer, clock);
    // A supervisor's approval covers the orders entered under it, which carry
    // it themselves; it must not reach the next batch of any patient.
    modStart::CashBasisBypass.reset();
    if (!RequestsSent) {
        if (RequestsChanged)
            RequestsChanged();
        CountRequests();
        return;
    }
    // The requests are sent: the lists are read again as the click ends.
    UnloadRequestForms();
    CountRequests();
}

void RequestTab::StartNewBatch()
{
    // The sent orders leave the batch whether or not the lists can be read
    // again: the same orders must never be there to send twice.
    requestTab::ResetOrders(*this);
    reloadExamLists(*this, std::exchange(m_settingsAskedWithChecks, std::nullopt));
    CountRequests();
}

bool RequestTab::SaveRequests(const DoctorFound &doctor, const modUserChecks::Signer &signer,
                              const requestSend::ServerClock &clock)
{
    return requestSend::SaveRequests(m_send, m_patient, Orders, doctor, signer,
                                     PrintPendingEnabled && PrintPendingEnabled(), clock);
}

void RequestTab::CheckPatientRoom()
{
    db::Batch batch(db::shared());
    AskPatientRoom(batch);
    PatientRoomFrom(batch.run());
}

void RequestTab::AskPatientRoom(db::Batch &batch) const
{
    batch.call(QStringLiteral("STATION..Nurse_CheckPatientRoom"), {m_patient.IdNum, m_patient.HospNum, m_patient.RoomID});
}

void RequestTab::PatientRoomFrom(const db::Recordset &moved)
{
    PatientRoomChanged = !moved.eof();
    if (PatientRoomChanged)
        ui::MsgBox(QStringLiteral("Patient was transferred to room ") + moved.text(QStringLiteral("RoomID")) +
                       QStringLiteral("  -") + moved.text(QStringLiteral("StationID")) + u'.',
                   ui::vbInformation, kNotification);
}
