// The case-rate discharge order's three last buttons and its revoke. A save
// keeps the order at the station ("S") after its few checks and the nurse's
// validation, with the billing checklist as it stands; a send runs the
// checks in their order, asks for the patient problems, asks and validates,
// then hands the order to billing as final ("F") with the billing checklist;
// a revoke has billing take it back. The lines of the fee lists and of the
// diagnoses, with the nurse who signed, make a CaseRateOrder that the
// CaseRateOrderStore writes in one transaction.

#include "discharge/frmHBPSCaseRate.h"

#include "discharge/CaseRateOrderChecks.h"
#include "discharge/DiagnosisGrid.h"
#include "discharge/DischargeOrderSteps.h"
#include "discharge/DischargeQueries.h"
#include "lookups/CaseRateLookups.h"
#include "lookups/modStartPharmacyChecks.h"
#include "platform/db/Connection.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/LeaveGuard.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/SaveOutcome.h"
#include "startup/clsParameters.h"
#include "startup/modStart.h"
#include "startup/modStartSettings.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>
#include <utility>

namespace frmHBPSCaseRateSend_detail {

const QString kWarning = QStringLiteral("Warning");

} // namespace frmHBPSCaseRateSend_detail

void frmHBPSCaseRate::connectOrderHandlers()
{
    for (int i = 0; i < 3; ++i)
        ui::connect(Command1[std::size_t(i)], &QPushButton::clicked, this, [this, i] { Command1_Click(i); },
                    QStringLiteral("frmHBPSCaseRate.Command1_Click"));
    ui::connect(cmdRevoke, &QPushButton::clicked, this, &frmHBPSCaseRate::cmdRevoke_Click);
}

void frmHBPSCaseRate::Command1_Click(int Index)
{
    // Nothing is asked or signed over an order not read whole.
    if ((Index == 0 || Index == 1) && (!m_work.allowsSave() || refusesUnenteredCode()))
        return;
    for (QLineEdit *box : {txtEntry, txtCase1Dr, txtCase2Dr, txtDiagEntry})
        box->hide();
    // A failed write has rolled its transaction back; the error boundary
    // tells it and the order stays open with everything entered.
    switch (Index) {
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

std::vector<dischargeOrder::DiagnosisLine> frmHBPSCaseRate::diagnosisLines() const
{
    std::vector<dischargeOrder::DiagnosisLine> lines = m_diagnoses->lines();
    // Billing takes the codes without the blanks a stored code may carry.
    for (dischargeOrder::DiagnosisLine &line : lines) {
        line.icd = line.icd.trimmed();
        line.rvs = line.rvs.trimmed();
    }
    return lines;
}

dischargeOrder::CaseRateOrder frmHBPSCaseRate::orderToWrite(dischargeOrder::CaseRateOrder::Kind kind,
                                                            const modUserChecks::Signer &signer) const
{
    dischargeOrder::CaseRateOrder order;
    order.kind = kind;
    order.patient = m_patient;
    order.userId = signer.code;
    order.caseRate1Doctors = m_case1Fees->lines();
    order.caseRate2Doctors = m_case2Fees->lines();
    order.otherDoctors = m_otherFees->lines();
    if (modStart::UseICDNurseDischarge)
        order.diagnoses = diagnosisLines();
    order.ordered = QDateTime(dtpOrder->date(), dtpOrderTime->time());
    order.billUpTo = dtpBill->Value();
    order.operation = QDateTime(dtpOperation->date(), dtpOperTime->time());
    order.withOperation = optWithOperation[0]->isChecked();
    order.operationText = txtOperation->toPlainText();
    order.diagnosisBox = txtMedDiagnosis->toPlainText();
    order.medicalFeesBox = txtMedicalFees->toPlainText();
    order.remarks = txtRemarks->toPlainText();
    order.covidOnly = state.strCovidOnly;
    order.seenStatus = state.strNoticeStatus.trimmed();
    // The checklist's marks go with a save as with a send, so that a saved
    // order opens again with the ticks the nurse left. A save over an order
    // already sent (its marks no longer take a click) leaves the list billing
    // got with the send.
    const bool marksOpen = kind == dischargeOrder::CaseRateOrder::Kind::Send || Command1[1]->isEnabled();
    if (marksOpen && !modStart::Parameters().HideBillingCheckList() && fraCheckList->isEnabled() &&
        mshFlexCheckList->isEnabled())
        order.checkList = checkList().checkedItems();
    return order;
}

// ---- Save.

const std::vector<frmHBPSCaseRate::OrderCheck> &frmHBPSCaseRate::saveChecks()
{
    static const std::vector<OrderCheck> checks{
        {"benefits not computed", &frmHBPSCaseRate::CheckBenefitsNotComputed},
        {"notice not processed", &frmHBPSCaseRate::CheckNoticeNotProcessed},
        {"ICD codes known", &frmHBPSCaseRate::CheckICDCodesOnSave},
        {"fees are amounts", &frmHBPSCaseRate::CheckFeesAreAmounts},
    };
    return checks;
}

void frmHBPSCaseRate::saveOrder()
{
    if (!dischargeOrder::passesChecks(*this, saveChecks()))
        return;
    const std::optional<modUserChecks::Signer> signer = modUserChecks::sign(
        {.retryQuestion = QStringLiteral("You have entered invalid user information.\r\n"
                                         "Are you sure you want to save discharge order information?"),
         .retryIcon = ui::vbInformation,
         .retryTitle = ui::kNotification});
    if (!signer || !CheckDoctorSigned(*signer))
        return;
    if (refusedAsProcessed(dischargeOrder::writeCaseRateOrder(
            m_writeOrder, orderToWrite(dischargeOrder::CaseRateOrder::Kind::Save, *signer))))
        return;
    if (state.blnDoctorUser) {
        ui::MsgBox(QStringLiteral("ICD/RVS succesfully updated."), ui::vbInformation, ui::kNotification);
    } else if (Command1[1]->isEnabled()) {
        modStart::ShowCustomMessage(QStringLiteral("Discharge order information successfully updated. \r\n\r\n"
                                                   "Please click 'Send Final Discharge Order to Billing' when ready."));
    }
    markClean();
    close();
}

bool frmHBPSCaseRate::CheckBenefitsNotComputed()
{
    // Only an order that may no longer change is refused; a doctor within
    // the time allowed may still change a sent one.
    if (state.blnDoctorCanEdit || Command1[1]->isEnabled() || !modStart::HasMedicareActual(IdNum()))
        return true;
    ui::MsgBox(QStringLiteral("Sorry, transaction will not proceed. PhilHealth benefits of ") + PName().toUpper() +
                   QStringLiteral(" was already computed. Please contact the Billing department."),
               ui::vbCritical, frmHBPSCaseRateSend_detail::kWarning);
    return false;
}

bool frmHBPSCaseRate::CheckNoticeNotProcessed()
{
    // A sent order billing has not printed still takes a save (Revoke is
    // open), which stores it as saved again.
    if (state.blnDoctorCanEdit || Command1[1]->isEnabled() || cmdRevoke->isEnabled())
        return true;
    // An order billing took back is told as revoked, not as processed.
    const bool revoked = state.strNoticeStatus.trimmed().compare(QLatin1String("R"), Qt::CaseInsensitive) == 0;
    ui::MsgBox(revoked ? dischargeOrder::noticeRevokedWords() : dischargeOrder::noticeProcessedWords(), ui::vbCritical,
               frmHBPSCaseRateSend_detail::kWarning);
    return false;
}

bool frmHBPSCaseRate::refusedAsProcessed(const std::optional<QString> &refusal)
{
    if (!refusal)
        return false;
    // Billing took the order since the window read it: she is told in the
    // words a window opened now refuses in, her entries stay, and the
    // buttons stand as the order now stands.
    ui::MsgBox(*refusal, ui::vbCritical, frmHBPSCaseRateSend_detail::kWarning);
    ReadOrderStatus();
    return true;
}

std::optional<QString> frmHBPSCaseRate::unknownICDCode() const
{
    // The codes are asked about in one question, not one a line.
    const std::vector<dischargeOrder::DiagnosisLine> lines = diagnosisLines();
    QStringList codes;
    for (const dischargeOrder::DiagnosisLine &line : lines)
        if (!line.icd.trimmed().isEmpty())
            codes << line.icd.trimmed();
    return dischargeOrder::unknownICDRefusal(lines, modStart::KnownICDCodes(codes));
}

bool frmHBPSCaseRate::CheckICDCodesOnSave()
{
    if (!modStart::UseICDNurseDischarge)
        return true;
    const std::optional<QString> refusal = unknownICDCode();
    if (!refusal)
        return true;
    ui::MsgBox(*refusal, ui::vbInformation, ui::kNotification);
    return false;
}

bool frmHBPSCaseRate::CheckDoctorSigned(const modUserChecks::Signer &signer)
{
    if (!state.blnDoctorUser || modStart::IsDoctorUser(signer.code))
        return true;
    ui::MsgBox(QStringLiteral("Sorry, only doctors have access to saving ICD/RVS entries."), ui::vbCritical,
               ui::kNotification);
    return false;
}

// ---- Send.

const std::vector<frmHBPSCaseRate::OrderCheck> &frmHBPSCaseRate::sendChecks()
{
    static const std::vector<OrderCheck> checks{
        {"pending requests", &frmHBPSCaseRate::CheckPendingRequests},
        {"oxygen tank", &frmHBPSCaseRate::CheckOxygenTank},
        {"discharge instructions", &frmHBPSCaseRate::CheckDischargeInstructions},
        {"ICD codes known", &frmHBPSCaseRate::CheckICDCodesOnSend},
        {"final diagnosis coded", &frmHBPSCaseRate::CheckDiagnosisEntered},
        {"first case rate tagged", &frmHBPSCaseRate::CheckFirstCaseRateTagged},
        {"final diagnosis written", &frmHBPSCaseRate::CheckDiagnosisText},
        {"professional fees entered", &frmHBPSCaseRate::CheckProfessionalFeesEntered},
        {"fees are amounts", &frmHBPSCaseRate::CheckFeesAreAmounts},
        {"case rate 1 doctors' minimum", &frmHBPSCaseRate::CheckCaseRate1Fees},
        {"case rate 2 doctors' minimum", &frmHBPSCaseRate::CheckCaseRate2Fees},
        {"fees of all doctors", &frmHBPSCaseRate::CheckFeesOfAllDoctors},
        {"medical fees written", &frmHBPSCaseRate::CheckMedicalFeesText},
        {"claim form", &frmHBPSCaseRate::CheckClaimForm},
    };
    return checks;
}

void frmHBPSCaseRate::sendOrder()
{
    LoadRequireDcrInstructions();
    if (!dischargeOrder::passesChecks(*this, sendChecks()) || !mayGoWithoutCaseRateFees())
        return;
    if (modStart::Parameters().ShowPatientProblemMenu() && state.strCovidOnly != QLatin1String("1"))
        dischargeOrder::askPatientProblems(m_patient, PName(),
                                           QStringLiteral("No patient problem tagged for this patient. Do you wish to continue?"));
    const std::optional<modUserChecks::Signer> signer = confirmAndSignSend();
    if (!signer)
        return;

    // A send lost on its way back may have been kept: the boundary tells it,
    // and the next send asks first.
    if (refusedAsProcessed(dischargeOrder::writeCaseRateOrder(
            m_writeOrder, orderToWrite(dischargeOrder::CaseRateOrder::Kind::Send, *signer))))
        return;
    // The slip opens over the workspace, once the order has closed.
    const PatientInWork patient = m_patient;
    markClean();
    close();
    // The slip tells a fault of its own as the order kept (printAfterSave).
    if (modStart::Parameters().NursePrintDcrOrderSlip())
        dischargeOrder::PrintDischargeOrderSlip(patient, signer->code);
}

bool frmHBPSCaseRate::mayGoWithoutCaseRateFees()
{
    // A tag empties the case-rate doctors' fees, and where no setting
    // requires a fee nothing else stops a send without one: the nurse
    // decides, before anything is written.
    const std::array<std::pair<const ui::FlexGrid *, const dischargeOrder::FeeList *>, 2> lists{
        {{flxCaseRate1Dr, m_case1Fees.get()}, {flxCaseRate2Dr, m_case2Fees.get()}}};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const auto &[grid, list] = lists[i];
        // A list closed (no second case rate tagged) takes no fee.
        if (!grid->isEnabled())
            continue;
        const QStringList doctors = list->doctorsWithoutFee();
        if (doctors.isEmpty())
            continue;
        const QString caseRate = QStringLiteral("case rate ") + QString::number(i + 1);
        const QString question =
            doctors.size() == 1
                ? QStringLiteral("The ") + caseRate + QStringLiteral(" doctor has no professional fee. "
                                                                     "Send the order without it?")
                : QStringLiteral("The ") + caseRate + QStringLiteral(" doctors have no professional fee. "
                                                                     "Send the order without them?");
        if (!ui::confirmDrop(question, ui::kNotification))
            return false;
    }
    return true;
}

std::optional<modUserChecks::Signer> frmHBPSCaseRate::confirmAndSignSend()
{
    const dischargeOrder::Question question{
        QStringLiteral("Are you sure you want to send final discharge order to the Billing department?"),
        ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, ui::kNotification};
    const dischargeOrder::Question retry{
        QStringLiteral("You have entered invalid user information. Selected transaction(s) will not be saved. \r\n"
                       "Are you sure you want to Send Final Discharge Order to the Billing department?"),
        ui::vbYesNo | ui::vbInformation, ui::kNotification};
    // "Yes" to the retry asks the send's question again before the
    // signature.
    return dischargeOrder::confirmAndSign(question, retry);
}

bool frmHBPSCaseRate::exemptPackage() const
{
    if (!modStart::Parameters().DontRequireICDOnECU())
        return false;
    const db::Recordset package = db::shared().query(
        QStringLiteral("SELECT PackageID FROM PATIENT_DATA..tbPatient2 WHERE IDNum = ?"), {IdNum()});
    return !package.eof() && package.text(QStringLiteral("PackageID")).trimmed() == QLatin1String("2");
}

bool frmHBPSCaseRate::diagnosisRequired() const
{
    return modStart::isClearFinalDiag && !exemptPackage();
}

bool frmHBPSCaseRate::feesRequired() const
{
    return modStart::RequireNurseMedicalFee && !exemptPackage();
}

bool frmHBPSCaseRate::CheckPendingRequests()
{
    return dischargeOrder::refusePendingRequests(m_patient);
}

bool frmHBPSCaseRate::CheckOxygenTank()
{
    if (!modStart::Parameters().DontAllowDischargeOXOpen() || !IsOxygenTankOpen(IdNum()))
        return true;
    ui::MsgBox(QStringLiteral("You can't send discharge order at this time.\r\nPlease close oxygen tank first."),
               ui::vbInformation, ui::kNotification);
    return false;
}

bool frmHBPSCaseRate::CheckDischargeInstructions()
{
    if (!state.blnRequireDcrInstructions)
        return true;
    if (HasDischargeInstructions(IdNum()) && AreDischargeInstructionsComplete(IdNum()))
        return true;
    ui::MsgBox(QStringLiteral("Please complete discharge instructions for the patient before sending discharge order."),
               ui::vbInformation, ui::kNotification);
    return false;
}

bool frmHBPSCaseRate::CheckICDCodesOnSend()
{
    // Every code is checked, as a save checks them: billing must not get an
    // order whose second diagnosis is unknown.
    if (!modStart::UseICDNurseDischarge)
        return true;
    const std::optional<QString> refusal = unknownICDCode();
    if (!refusal)
        return true;
    modStart::ShowCustomMessage(*refusal);
    return false;
}

bool frmHBPSCaseRate::CheckDiagnosisEntered()
{
    if (!modStart::UseICDNurseDischarge || !diagnosisRequired())
        return true;
    const std::optional<QString> refusal = dischargeOrder::diagnosisMissingRefusal(diagnosisLines());
    if (!refusal)
        return true;
    modStart::ShowCustomMessage(*refusal);
    return false;
}

bool frmHBPSCaseRate::CheckFirstCaseRateTagged()
{
    if (!modStart::UseICDNurseDischarge || !modStart::RequireCaseRateTag || !diagnosisRequired())
        return true;
    const std::optional<QString> refusal = dischargeOrder::firstCaseRateUntaggedRefusal(diagnosisLines());
    if (!refusal)
        return true;
    ui::MsgBox(*refusal, ui::vbInformation, ui::kNotification);
    return false;
}

bool frmHBPSCaseRate::CheckDiagnosisText()
{
    if (modStart::UseICDNurseDischarge || !diagnosisRequired() || !txtMedDiagnosis->toPlainText().trimmed().isEmpty())
        return true;
    modStart::ShowCustomMessage(QStringLiteral("Patient's final diagnosis must be entered before sending discharge order."));
    if (txtMedDiagnosis->isVisible())
        txtMedDiagnosis->setFocus();
    return false;
}

bool frmHBPSCaseRate::CheckProfessionalFeesEntered()
{
    if (!modStart::DOrderCaseRate || modStart::ClientName == QLatin1String("ZORV") || !feesRequired())
        return true;
    const std::optional<QString> refusal =
        dischargeOrder::feesMissingRefusal({m_case1Fees->lines(), m_case2Fees->lines(), m_otherFees->lines()});
    if (!refusal)
        return true;
    modStart::ShowCustomMessage(*refusal);
    return false;
}

bool frmHBPSCaseRate::refuseCaseRateFees(const std::vector<dischargeOrder::FeeLine> &lines, qint32 minimum,
                                         int caseRate) const
{
    if (!modStart::DOrderCaseRate || modStart::ClientName == QLatin1String("ZORV") || !feesRequired())
        return false;
    const std::optional<QString> refusal =
        dischargeOrder::caseRateMinimumRefusal(lines, minimum, caseRate, modStart::MultipleDxNurseCaseRate);
    if (!refusal)
        return false;
    modStart::ShowCustomMessage(*refusal);
    return true;
}

bool frmHBPSCaseRate::CheckCaseRate1Fees()
{
    return !refuseCaseRateFees(m_case1Fees->lines(), state.lngCase1PF, 1);
}

bool frmHBPSCaseRate::CheckCaseRate2Fees()
{
    return !refuseCaseRateFees(m_case2Fees->lines(), state.lngCase2PF, 2);
}

bool frmHBPSCaseRate::CheckFeesOfAllDoctors()
{
    if (!modStart::DOrderCaseRate || modStart::ClientName != QLatin1String("ZORV") || !feesRequired())
        return true;
    return !HasDoctorWithoutFee();
}

bool frmHBPSCaseRate::CheckMedicalFeesText()
{
    if (modStart::DOrderCaseRate || !feesRequired() || !txtMedicalFees->toPlainText().trimmed().isEmpty())
        return true;
    modStart::ShowCustomMessage(QStringLiteral("Professional fees must be entered before sending discharge order."));
    if (txtMedicalFees->isVisible())
        txtMedicalFees->setFocus();
    return false;
}

bool frmHBPSCaseRate::CheckClaimForm()
{
    return dischargeOrder::ClaimFormRequirementsMet(m_patient);
}

// ---- The discharge instructions and the oxygen tank.

void frmHBPSCaseRate::LoadRequireDcrInstructions()
{
    state.blnRequireDcrInstructions = dischargeOrder::RequireDcrInstructions();
}

bool frmHBPSCaseRate::HasDischargeInstructions(const QString &IDNum)
{
    return dischargeOrder::HasDischargeInstructions(IDNum);
}

bool frmHBPSCaseRate::AreDischargeInstructionsComplete(const QString &IDNum)
{
    return dischargeOrder::AreDischargeInstructionsComplete(IDNum);
}

bool frmHBPSCaseRate::IsOxygenTankOpen(const QString &IDNum)
{
    return discharge::HasOpenOxygenTank(IDNum);
}

// ---- Revoke.

void frmHBPSCaseRate::cmdRevoke_Click()
{
    const QString warning =
        modStart::ClientName == QLatin1String("ZORV")
            ? QStringLiteral("Revoking discharge order will unclear departments so they will be able to perform "
                             "transactions on patient's account.")
            : QStringLiteral("Revoking discharge order will also delete entered final diagnosis and professional fees. ");
    const QString question = QStringLiteral("Are you sure you want to revoke the discharge order?");
    if (ui::MsgBox(warning + QStringLiteral("\r\n\r\n") + question, ui::vbYesNo | ui::vbQuestion, ui::kNotification) !=
        ui::vbYes)
        return;
    const std::optional<modUserChecks::Signer> signer =
        modUserChecks::sign({.cancellation = true,
                             .retryQuestion = QStringLiteral("You have entered invalid user information. \r\n") + question,
                             .retryIcon = ui::vbInformation,
                             .retryTitle = ui::kNotification});
    if (!signer)
        return;
    const QString refusal = dischargeOrder::revokeCaseRateOrder(m_revokeOrder, m_patient.IdNum, signer->code, signer->reason);
    if (!refusal.isEmpty()) {
        m_frame->refuseRevoke(refusal, m_patient.IdNum);
        return;
    }
    ui::MsgBox(QStringLiteral("Discharge order was successfully revoked."), ui::vbInformation, ui::kNotification);
    markClean();
    close();
}
