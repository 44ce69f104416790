// Saving, sending and revoking the discharge order, and the small commands
// that feed it. A save keeps the order at the station ("S") without checks; a
// send runs the checks in their order, asks, validates the nurse, then writes
// the order as "F" with the billing checklist in one transaction; a revoke
// has billing take a sent order back ("R").

#include "discharge/frmHBPS.h"

#include "components/QuorbisClasses.h"
#include "components/clscurrentuser.h"
#include "discharge/DischargeQueries.h"
#include "discharge/DischargeSheet.h"
#include "discharge/frmListOfCharges.h"
#include "discharge/frmPatientProblem.h"
#include "discharge/frmPatientProblemMultiple.h"
#include "lookups/modStartBillingChecks.h"
#include "lookups/modStartPatientProblems.h"
#include "lookups/modStartPharmacyChecks.h"
#include "platform/db/Connection.h"
#include "platform/ui/Convert.h"
#include "platform/ui/FlexGrid.h"
#include "requests/ActivityTab.h"
#include "platform/ui/MsgBox.h"
#include "startup/clsParameters.h"
#include "startup/frmTransaction_UserValidation.h"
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

constexpr qint64 kDarkBlue = 0xC00000;
constexpr qint64 kFeeLocked = 0xE0E0E0;

using ui::tell;

void showValidation(qint16 postOrCancel)
{
    auto &validation = ui::form<frmTransaction_UserValidation>();
    validation.PostOrCancel = postOrCancel;
    ui::showModal(validation);
}

/// The suite's class container of the logged-in nurse.
QuorbisClassContainer &classes()
{
    if (!modStart::CurrentUser)
        throw std::runtime_error("No nurse is logged in.");
    return modStart::CurrentUser->QuorbisClasses();
}

} // namespace

// ---- The buttons.

void frmHBPS::Command1_Click(int index)
{
    try {
        switch (index) {
        case 0:
            saveOrder();
            break;
        case 1:
            sendOrder();
            break;
        default:
            close();
            break;
        }
    } catch (const std::exception &error) {
        // The transaction, if one was open, has been rolled back by now: the
        // error log row that ShowError may write is not rolled back with it.
        modStart::ShowError(error);
    }
}

QDateTime frmHBPS::orderedDateTime() const
{
    return QDateTime(dtpOrder->date(), dtpOrderTime->time());
}

QDateTime frmHBPS::operationDateTime() const
{
    return QDateTime(dtpOperation->date(), dtpOperTime->time());
}

void frmHBPS::sendNotice(const QString &status)
{
    const bool saving = status == QLatin1String("S");
    QString procedures;
    if (optWithOperation[0]->isChecked())
        procedures = txtOperation->toPlainText();
    else if (!saving)
        procedures = QStringLiteral("NONE");
    db::shared().callProcedure(QStringLiteral("STATION..Nurse_SendDcrNotice"),
                               {m_patient.IdNum,
                                modStart::ValidatedUserID,
                                modStart::ServerDate,
                                orderedDateTime(),
                                dtpBill->Value(),
                                operationDateTime(),
                                txtMedDiagnosis->toPlainText(),
                                procedures,
                                txtMedicalFees->toPlainText(),
                                txtRemarks->toPlainText(),
                                status,
                                m_name.trimmed(),
                                QStringLiteral("I"),
                                QVariant(),
                                modStart::IsAutoSavingOfDischargeOrderDateTime ? 1 : 0});
}

void frmHBPS::saveOrder()
{
    for (;;) {
        showValidation(0);
        if (!modStart::ValidatedUserID.isEmpty())
            break;
        if (ui::MsgBox(QStringLiteral("You have entered invalid user information.\r\nAre you sure you want to save Discharge Order?"),
                       ui::vbYesNo | ui::vbQuestion, kConfirmation) != ui::vbYes)
            return;
    }
    {
        db::Transaction transaction(db::shared());
        modStart::GetServerDate();
        sendNotice(QStringLiteral("S"));
        transaction.commit();
    }
    ui::MsgBox(QStringLiteral("Discharge order successfully saved.\r\n\r\nPlease click 'Send Final Discharge Order to Billing' when ready."),
               ui::vbInformation, kNotification);
    Form_Load();
    close();
}

bool frmHBPS::validateUntilSigned(const QString &retryQuestion, int retryDefault)
{
    for (;;) {
        if (ui::MsgBox(kSendQuestion, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, kConfirmation) != ui::vbYes)
            return false;
        showValidation(0);
        if (!modStart::ValidatedUserID.isEmpty())
            return true;
        if (ui::MsgBox(retryQuestion, ui::vbYesNo | ui::vbQuestion | retryDefault, kConfirmation) != ui::vbYes)
            return false;
    }
}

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
    for (const SendCheck &check : sendChecks()) {
        if (!(this->*check.passes)())
            return;
    }
    if (!validateUntilSigned(QStringLiteral("You have entered invalid user information. Selected transaction(s) will not be saved. \r\n") +
                                 kSendQuestion,
                             ui::vbDefaultButton1))
        return;

    modStart::GetServerDate();
    {
        db::Transaction transaction(db::shared());
        if (modStart::Parameters().ShowPatientProblemMenu() && CovidClass == QLatin1String("0"))
            db::shared().execute(QStringLiteral("UPDATE STATION..tbPatientProblem SET AllowSeparateClaim = '0' WHERE idnum = ?"),
                                 {m_patient.IdNum});
        sendNotice(QStringLiteral("F"));
        if (fraCheckList->isEnabled() && mshFlexCheckList->isEnabled())
            SaveBillingCheckList();
        transaction.commit();
    }
    if (modStart::Parameters().NursePrintDcrOrderSlip())
        PrintDischargeOrderSlip();
    close();
}

// ---- The send's checks, in their order.

bool frmHBPS::CheckOxygenTanks()
{
    if (!modStart::Parameters().AllowOpenCloseTank() || !discharge::HasOpenOxygenTank(m_patient.IdNum))
        return true;
    tell(discharge::OpenOxygenTankMessage(), ui::vbCritical);
    return false;
}

bool frmHBPS::CheckPendingRequests()
{
    if (!::HasPendingRequests(m_patient))
        return true;
    tell(QStringLiteral("You can't send discharge order at this time. There are still pending requests.\r\n"
                        "Please cancel pending requests first or notify concerned cost centers to process requests "
                        "for this patient."),
         ui::vbInformation);
    return false;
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
    ReadRequireDcrInstructionsSetting();
    if (!RequireDcrInstructions)
        return true;
    if (HasDischargeInstructions(m_patient.IdNum) && AreDischargeInstructionsComplete(m_patient.IdNum))
        return true;
    tell(QStringLiteral("Please complete discharge instructions for the patient before sending discharge order."),
         ui::vbInformation);
    return false;
}

bool frmHBPS::CheckFinalDiagnosis()
{
    if (!modStart::isClearFinalDiag || !txtMedDiagnosis->toPlainText().trimmed().isEmpty())
        return true;
    tell(QStringLiteral("Please enter Final Diagnosis."), ui::vbCritical);
    txtMedDiagnosis->setFocus();
    return false;
}

bool frmHBPS::CheckMedicalFees()
{
    if (!RequireMedicalFees || !txtMedicalFees->toPlainText().trimmed().isEmpty())
        return true;
    tell(QStringLiteral("Please enter Medical Fees."), ui::vbCritical);
    txtMedicalFees->setFocus();
    return false;
}

bool frmHBPS::CheckAdministeredMedicines()
{
    if (!modStart::ValidateUnusedMedClearance)
        return true;
    // The medicine list is brought up to date first; the refresh stays done
    // whatever the send does next.
    db::shared().callProcedure(QStringLiteral("STATION..sp_Nurse_InsertMedicines_Into_tbNursePatientMedicines"),
                               {m_patient.IdNum.trimmed()});
    if (!modStart::HasNotAdministeredMeds(m_patient.IdNum, QString(), 1))
        return true;
    tell(QStringLiteral("There are medicines that are not yet administered for this patient. Please check list of medicines."),
         ui::vbInformation);
    return false;
}

bool frmHBPS::CheckClaimForm4()
{
    const clsParameters &settings = modStart::Parameters();
    if (!settings.DcrOrderValidateCF4() || !settings.ShowCF4())
        return true;
    const std::shared_ptr<clsCF4> form = classes().clsCF4();
    form->IdNum = m_patient.IdNum;
    form->EmployeeCode = modStart::CurrentUser->EmployeeCode();
    // The claim form tells the nurse itself what is missing.
    return classes().clsCF4()->ValidateRequirements();
}

bool frmHBPS::CheckPatientProblems()
{
    const clsParameters &settings = modStart::Parameters();
    if (!settings.ShowPatientProblemMenu() || CovidClass != QLatin1String("1"))
        return true;
    if (settings.UseDllforPP()) {
        QuorbisClassContainer &suite = classes();
        suite.SetPatient(m_patient.HospNum, m_patient.IdNum, QString(), false);
        suite.Charges();
        suite.Drugs();
        return true;
    }
    for (;;) {
        if (modStart::HasSeparateClaimProblem(m_patient.IdNum)) {
            frmListOfCharges &charges = ui::form<frmListOfCharges>();
            charges.setPatient(m_patient);
            charges.txtPP->setText(modStart::GetLatestPatientProblem(m_patient.IdNum));
            ui::showModal(charges);
            return true;
        }
        if (ui::MsgBox(QStringLiteral("No patient problem for separate claims tagged for this patient. Do you wish to continue?"),
                       ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, kConfirmation) == ui::vbYes)
            return true;
        if (settings.ShowMultiplePPmenu()) {
            frmPatientProblemMultiple &problems = ui::form<frmPatientProblemMultiple>();
            problems.setPatient(m_patient.IdNum, m_patient.HospNum, m_name);
            ui::showModal(problems);
        } else {
            frmPatientProblem &problem = ui::form<frmPatientProblem>();
            problem.setPatient(m_patient.IdNum, m_patient.HospNum, m_name);
            problem.presetProblem(modStart::GetLatestPatientProblem(m_patient.IdNum));
            ui::showModal(problem);
        }
    }
}

// ---- The discharge instructions.

void frmHBPS::ReadRequireDcrInstructionsSetting()
{
    RequireDcrInstructions = false;
    try {
        const db::Recordset row =
            db::shared().query(QStringLiteral("Select RequireDcrInstructionsBeforeClearance from STATION..tbnursing_settings"));
        if (!row.eof())
            RequireDcrInstructions = row.field(0).toInt() != 0;
    } catch (const std::exception &) {
        // A hospital without the setting does not require the instructions.
    }
}

bool frmHBPS::HasDischargeInstructions(const QString &idNum)
{
    try {
        return !db::shared()
                    .query(QStringLiteral("SELECT TOP 1 1 FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?"), {idNum})
                    .eof();
    } catch (const std::exception &error) {
        modStart::ShowError(error);
        return false;
    }
}

bool frmHBPS::AreDischargeInstructionsComplete(const QString &idNum)
{
    try {
        const db::Recordset row = db::shared().query(
            QStringLiteral("SELECT Instructions, Medications FROM STATION..tbNurseDischargeInstructions WHERE IDNum = ?"), {idNum});
        if (row.eof())
            return false;
        return !row.text(QStringLiteral("Instructions")).isEmpty() && !row.text(QStringLiteral("Medications")).isEmpty();
    } catch (const std::exception &error) {
        modStart::ShowError(error);
        return false;
    }
}

// ---- Revoke and the small commands.

void frmHBPS::cmdRevoke_Click()
{
    try {
        if (ui::MsgBox(QStringLiteral("Are you sure you want to revoke discharge order?"), ui::vbYesNo | ui::vbQuestion,
                       kConfirmation) != ui::vbYes)
            return;
        showValidation(1);
        if (modStart::ValidatedUserID.trimmed().isEmpty())
            return;
        db::shared().callProcedure(QStringLiteral("BILLING..sp_Billing_RevokeHBPS"),
                                   {m_patient.IdNum.trimmed(), modStart::ValidatedUserID, modStart::TransactionReason});
        ui::MsgBox(QStringLiteral("Discharge order was successfully revoked."), ui::vbExclamation, kNotification);
        close();
    } catch (const std::exception &error) {
        modStart::ShowError(error);
    }
}

void frmHBPS::chkNoPF_Click()
{
    if (chkNoPF->isChecked()) {
        const bool keep = !txtMedicalFees->toPlainText().trimmed().isEmpty() &&
                          ui::MsgBox(QStringLiteral("Entered medical fees will be deleted. Are you sure you want to perform this transaction?"),
                                     ui::vbYesNo | ui::vbQuestion, kConfirmation) != ui::vbYes;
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
