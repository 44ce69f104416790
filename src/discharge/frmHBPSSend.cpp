// Saving, sending and revoking the discharge order, and the small commands
// that feed it. A save keeps the order at the station ("S") without checks; a
// send runs the checks in their order, asks, validates the nurse, then writes
// the order as "F" with the billing checklist in one transaction; a revoke
// has billing take a sent order back ("R").

#include "discharge/frmHBPS.h"

#include "components/QuorbisClasses.h"
#include "components/clscurrentuser.h"
#include "discharge/DischargeOrderSteps.h"
#include "discharge/DischargeQueries.h"
#include "discharge/DischargeSheet.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartPatientProblems.h"
#include "lookups/modStartPharmacyChecks.h"
#include "platform/db/Batch.h"
#include "platform/db/Connection.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <stdexcept>

namespace {

using ui::kNotification;
using ui::kConfirmation;
const QString kSendQuestion =
    QStringLiteral("Are you sure you want to Send Final Discharge Order to the Billing department?");

// Colours here are in the Windows order blue, green, red: 0xC00000 is blue C0 with no green or
// red. Read as the web's RRGGBB it would come out dark red.
constexpr qint64 kDarkBlue = 0xC00000;
constexpr qint64 kFeeLocked = 0xE0E0E0;

using ui::tell;

/// The suite's class container of the logged-in nurse.
QuorbisClassContainer &classes()
{
    // The check turns a missing login into an error with a readable text instead of a null
    // dereference on the return below. CheckPatientProblems and cmdSplitCharges_Click both reach
    // the suite through here, so neither tests for a nurse itself.
    if (!modStart::CurrentUser)
        throw std::runtime_error("No nurse is logged in.");
    return modStart::CurrentUser->QuorbisClasses();
}

} // namespace

// ---- The buttons.

void frmHBPS::Command1_Click(int index)
{
    // The index is the button's place in its group: 0 saves, 1 sends, and any other index leaves
    // the form.
    switch (index) {
    case 0:
        saveOrder();
        break;
    case 1:
        sendOrder();
        break;
    default:
        leave();
        break;
    }
}

// Joins two pickers into one local moment: 14 March in the date box and 09:30 in the time box give
// 14 March 09:30. Neither picker alone holds the full value, so read the order's time through this
// method.
QDateTime frmHBPS::orderedDateTime() const
{
    return QDateTime(dtpOrder->date(), dtpOrderTime->time());
}

QDateTime frmHBPS::operationDateTime() const
{
    return QDateTime(dtpOperation->date(), dtpOperTime->time());
}

// Adds the order's notice to the caller's batch, for a save ("S") and a send ("F") alike. It reads
// the boxes as they stand and takes its date from modStart::ServerDate, so refusedAsStoredNow has
// to come first.
void frmHBPS::addNotice(db::Batch &writes, const QString &status, const modUserChecks::Signer &nurse) const
{
    // The status decides what an order without an operation says. With the option unticked, a save
    // leaves the procedures empty, while a send writes "NONE"; with it ticked, both take the typed
    // text, even if that is blank.
    const bool saving = status == QLatin1String("S");
    QString procedures;
    if (optWithOperation[0]->isChecked())
        procedures = txtOperation->toPlainText();
    else if (!saving)
        procedures = QStringLiteral("NONE");
    // The values are matched by position, and diagnosis, procedures, fees and remarks are all
    // plain strings: two of them swapped would still compile and land in each other's place. The
    // operation's date and time are passed even when no operation is ticked.
    dischargeOrder::writeNotice(writes, {m_patient.IdNum, nurse.code, modStart::ServerDate, orderedDateTime(),
                                         dtpBill->Value(), operationDateTime(), txtMedDiagnosis->toPlainText(), procedures,
                                         txtMedicalFees->toPlainText(), txtRemarks->toPlainText(), status,
                                         m_name.trimmed(), modStart::IsAutoSavingOfDischargeOrderDateTime});
}

// True means the order may not be written and the nurse has already been told, so the caller just
// returns. Both saveOrder and sendOrder call it after the signature and before building their
// batch.
bool frmHBPS::refusedAsStoredNow()
{
    // What the save relies on is asked with the clock, before the save, so
    // that an order billing took or revoked since she read it is told in the
    // order's words; inside the save the kit asks it again, after the notice
    // she read, which refuses any change since.
    const std::optional<QString> refused = dischargeOrder::readClockAndConditions(noticeConditions());
    if (!refused)
        return false;
    tell(*refused, ui::vbCritical);
    // The buttons stand as the order now stands; her entries stay.
    if (const std::optional<dischargeOrder::StoredNotice> now = dischargeOrder::readStoredNotice(m_patient.IdNum))
        m_frame->applyStatus(now->status());
    return true;
}

// The conditions are built from m_seenStatus, the status this form holds for the order, together
// with the sentence shown when they no longer hold.
QList<dischargeOrder::NoticeCondition> frmHBPS::noticeConditions() const
{
    return dischargeOrder::noticeConditions(
        m_patient.IdNum, m_seenStatus,
        QStringLiteral("Discharge notice was already processed. Please contact the Billing department."));
}

// Stores the order without running sendChecks, so an unfinished one can be kept. A cancelled
// signature or a refusal returns early, with the form open and the entries untouched.
void frmHBPS::saveOrder()
{
    const auto signer = modUserChecks::sign(
        {.retryQuestion = QStringLiteral("You have entered invalid user information.\r\nAre you sure you want to save Discharge Order?")});
    if (!signer)
        return;
    // The server's clock dates the notice: read before the save begins,
    // which is then one batch.
    if (refusedAsStoredNow())
        return;
    db::Connection &connection = db::shared();
    db::Batch save(connection);
    addNotice(save, QStringLiteral("S"), *signer);
    // The message, the reload and the close come after the run: if it throws, no success is
    // announced and the form stays open with what was typed.
    m_saveOrder.run(connection, save);
    ui::MsgBox(QStringLiteral("Discharge order successfully saved.\r\n\r\nPlease click 'Send Final Discharge Order to Billing' when ready."),
               ui::vbInformation, kNotification);
    Form_Load();
    // Marking clean comes after the reload, which may set the boxes again, and before close, so
    // that the entries just stored are not taken for unsaved work.
    markClean();
    close();
}

// The send question has No as its default button, so a stray Enter does not send. The retry
// question's default is the caller's choice; sendOrder passes the first button, Yes. No signer
// comes back when the nurse gives up.
std::optional<modUserChecks::Signer> frmHBPS::validateUntilSigned(const QString &retryQuestion, int retryDefault)
{
    return dischargeOrder::confirmAndSign({kSendQuestion, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, kConfirmation},
                                          {retryQuestion, ui::vbYesNo | ui::vbQuestion | retryDefault, kConfirmation});
}

// The send's steps as a table, built once and shared by every form. A check returns true to let
// the send go on; one that returns false has told the nurse why. The order counts: the medicine
// check updates the list, so the plain refusals are placed before it.
const std::vector<frmHBPS::SendCheck> &frmHBPS::sendChecks()
{
    static const std::vector<SendCheck> checks{
        {"oxygen tanks", &frmHBPS::CheckOxygenTanks},
        {"pending requests", &frmHBPS::CheckPendingRequests},
        {"unpaid assessments", &frmHBPS::CheckUnpaidAssessments},
        {"discharge instructions", &frmHBPS::CheckDischargeInstructions},
        {"final diagnosis", &frmHBPS::CheckFinalDiagnosis},
        {"medical fees", &frmHBPS::CheckMedicalFees},
        {"administered medicines", &frmHBPS::CheckAdministeredMedicines},
        {"claim form 4", &frmHBPS::CheckClaimForm4},
        {"patient problems", &frmHBPS::CheckPatientProblems},
    };
    return checks;
}

void frmHBPS::sendOrder()
{
    // The checks come before the question and the signature, so a nurse is not asked to sign an
    // order that would be refused.
    if (!dischargeOrder::passesChecks(*this, sendChecks()))
        return;
    const auto signer = validateUntilSigned(
        QStringLiteral("You have entered invalid user information. Selected transaction(s) will not be saved. \r\n") + kSendQuestion,
        ui::vbDefaultButton1);
    if (!signer)
        return;

    if (refusedAsStoredNow())
        return;
    // The problems' reset, the notice and the checklist go as one batch.
    db::Connection &connection = db::shared();
    db::Batch send(connection);
    // Only class "0" resets the separate claim flag, and only where the patient problem menu is in
    // use. Class "1" is handled in CheckPatientProblems instead, and any other value gets neither.
    if (modStart::Parameters().ShowPatientProblemMenu() && CovidClass == QLatin1String("0"))
        send.add(QStringLiteral("UPDATE STATION..tbPatientProblem SET AllowSeparateClaim = '0' WHERE idnum = ?"),
                 {m_patient.IdNum});
    addNotice(send, QStringLiteral("F"), *signer);
    // With the frame or the grid disabled the order is still sent, just without checklist rows.
    // The batch version is used because SaveBillingCheckList takes no batch, and its rows would
    // not stand or fall with the notice.
    if (fraCheckList->isEnabled() && mshFlexCheckList->isEnabled())
        addBillingCheckList(send, *signer);
    m_sendOrder.run(connection, send);
    // The slip is printed after the run, so that no paper exists for an order whose writing threw.
    if (modStart::Parameters().NursePrintDcrOrderSlip())
        PrintDischargeOrderSlip(*signer);
    markClean();
    close();
}

// ---- The send's checks, in their order.

bool frmHBPS::CheckOxygenTanks()
{
    // The setting is tested first, so a hospital that does not use it skips the tank query
    // altogether.
    if (!modStart::Parameters().AllowOpenCloseTank() || !discharge::HasOpenOxygenTank(m_patient.IdNum))
        return true;
    tell(discharge::OpenOxygenTankMessage(), ui::vbCritical);
    return false;
}

bool frmHBPS::CheckPendingRequests()
{
    return dischargeOrder::refusePendingRequests(m_patient);
}

bool frmHBPS::CheckUnpaidAssessments()
{
    if (!modStart::Parameters().ChkUnpaidAssessDOrder() || !modStart::HasUnpaidAssessments(m_patient.IdNum, QStringLiteral("NS")))
        return true;
    tell(QStringLiteral("You can't send discharge order at this time. There are still unpaid assessments."), ui::vbInformation);
    return false;
}

bool frmHBPS::CheckDischargeInstructions()
{
    // The setting is read again at each send, so the test below uses its present value and not one
    // left from the form's opening.
    ReadRequireDcrInstructionsSetting();
    if (!RequireDcrInstructions)
        return true;
    // Both must hold. A patient with no instructions fails the first test and the second is not
    // asked; one with instructions still unfinished fails the second.
    if (HasDischargeInstructions(m_patient.IdNum) && AreDischargeInstructionsComplete(m_patient.IdNum))
        return true;
    tell(QStringLiteral("Please complete discharge instructions for the patient before sending discharge order."),
         ui::vbInformation);
    return false;
}

bool frmHBPS::CheckFinalDiagnosis()
{
    // Spaces and line breaks alone count as empty, since the text is trimmed before the test. On
    // refusal the cursor goes to the diagnosis box once the message is closed.
    if (!modStart::isClearFinalDiag || !txtMedDiagnosis->toPlainText().trimmed().isEmpty())
        return true;
    tell(QStringLiteral("Please enter Final Diagnosis."), ui::vbCritical);
    txtMedDiagnosis->setFocus();
    return false;
}

bool frmHBPS::CheckMedicalFees()
{
    // RequireMedicalFees follows the chkNoPF box: waiveMedicalFees sets it false, so an order with
    // waived fees passes here with the box empty.
    if (!RequireMedicalFees || !txtMedicalFees->toPlainText().trimmed().isEmpty())
        return true;
    tell(QStringLiteral("Please enter Medical Fees."), ui::vbCritical);
    txtMedicalFees->setFocus();
    return false;
}

bool frmHBPS::CheckAdministeredMedicines()
{
    // With the setting off, the list's refresh is skipped as well as the test.
    if (!modStart::ValidateUnusedMedClearance)
        return true;
    // The medicine list is brought up to date first; the refresh stays done
    // whatever the send does next, and is the list's: a send that then
    // fails is told as not sent.
    ui::updateListBeforeCheck([&] {
        // The test below must follow this update; run before it, it could judge the send on an
        // older list.
        records::bringMedicineListUpToDate(m_medicineList, db::shared(), m_patient.IdNum);
    });
    if (!modStart::HasNotAdministeredMeds(m_patient.IdNum, QString(), 1))
        return true;
    tell(QStringLiteral("There are medicines that are not yet administered for this patient. Please check list of medicines."),
         ui::vbInformation);
    return false;
}

bool frmHBPS::CheckClaimForm4()
{
    return dischargeOrder::ClaimFormRequirementsMet(m_patient);
}

bool frmHBPS::CheckPatientProblems()
{
    const clsParameters &settings = modStart::Parameters();
    if (!settings.ShowPatientProblemMenu() || CovidClass != QLatin1String("1"))
        return true;
    if (settings.UseDllforPP()) {
        QuorbisClassContainer &suite = classes();
        // The patient is set before Charges and Drugs are called, as neither call is given one.
        suite.SetPatient(m_patient.HospNum, m_patient.IdNum, QString(), false);
        suite.Charges();
        suite.Drugs();
        return true;
    }
    dischargeOrder::askPatientProblems(
        m_patient, m_name,
        QStringLiteral("No patient problem for separate claims tagged for this patient. Do you wish to continue?"));
    return true;
}

// ---- The discharge instructions.

void frmHBPS::ReadRequireDcrInstructionsSetting()
{
    RequireDcrInstructions = dischargeOrder::RequireDcrInstructions();
}

bool frmHBPS::HasDischargeInstructions(const QString &idNum)
{
    return dischargeOrder::HasDischargeInstructions(idNum);
}

bool frmHBPS::AreDischargeInstructionsComplete(const QString &idNum)
{
    return dischargeOrder::AreDischargeInstructionsComplete(idNum);
}

// ---- Revoke and the small commands.

void frmHBPS::cmdRevoke_Click()
{
    if (ui::MsgBox(QStringLiteral("Are you sure you want to revoke discharge order?"), ui::vbYesNo | ui::vbQuestion,
                   kConfirmation) != ui::vbYes)
        return;
    const auto signer = modUserChecks::sign({.cancellation = true});
    if (!signer)
        return;
    // An empty text means the revoke went through; any other is the reason it was refused, which
    // the frame shows while this form stays open.
    const QString refusal = dischargeOrder::revokeOrder(m_revoke, m_patient.IdNum, signer->code, signer->reason);
    if (!refusal.isEmpty()) {
        m_frame->refuseRevoke(refusal, m_patient.IdNum);
        return;
    }
    ui::MsgBox(QStringLiteral("Discharge order was successfully revoked."), ui::vbExclamation, kNotification);
    markClean();
    close();
}

// Ticking waives the fees, unticking requires them. If fees are typed and the nurse declines to
// drop them, keep is true: the tick is taken back and the code falls through to the required
// state, fees intact. An empty box is waived without a question.
void frmHBPS::chkNoPF_Click()
{
    if (chkNoPF->isChecked()) {
        const bool keep = !txtMedicalFees->toPlainText().trimmed().isEmpty() &&
                          !ui::confirmDrop(QStringLiteral("Entered medical fees will be deleted. Are you sure you want to "
                                                          "perform this transaction?"),
                                           kConfirmation);
        if (!keep) {
            waiveMedicalFees();
            return;
        }
        chkNoPF->setChecked(false);
    }
    // Fees are required again for this order only; the hospital's own rule
    // for other patients stays as it was loaded.
    RequireMedicalFees = true;
    setCaptionColor(fraMedicalFee, ui::vbRed);
    txtMedicalFees->setEnabled(true);
    setBackground(txtMedicalFees, ui::vbWindowBackground);
}

// Clears, locks and greys the box and lifts the requirement together. Were only the box locked,
// CheckMedicalFees would refuse the send over a field the nurse cannot fill.
void frmHBPS::waiveMedicalFees()
{
    txtMedicalFees->clear();
    txtMedicalFees->setEnabled(false);
    RequireMedicalFees = false;
    setCaptionColor(fraMedicalFee, kDarkBlue);
    setBackground(txtMedicalFees, kFeeLocked);
}

void frmHBPS::btnDischargeMedication_Click()
{
    discharge::ShowDischargeSheet(m_patient, true);
}

void frmHBPS::cmdAddPP_Click()
{
    dischargeOrder::ShowPatientProblems(m_patient.IdNum, m_patient.HospNum, m_name);
}

void frmHBPS::cmdSplitCharges_Click()
{
    QuorbisClassContainer &suite = classes();
    suite.SetPatient(m_patient.HospNum, m_patient.IdNum, QString(), false);
    suite.Charges();
}
