#include "station/PatientNotices.h"

#include "components/clsPatientSearch.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartPatientProblems.h"
#include "lookups/modStartPharmacyChecks.h"
#include "lookups/RoomTransfers.h"
#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/InBackground.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "records/frmPrecautions.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "startup/modUserChecks.h"

#include <QPushButton>
#include <QTimer>

namespace {

using ui::kConfirmation;

void setBackColor(QPushButton *button, qint64 color)
{
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, ui::colorFromNumber(color));
    button->setPalette(palette);
    button->setAutoFillBackground(true);
}

struct PrecautionLook
{
    const char *code;
    const char *caption;
    qint64 color;
};
constexpr PrecautionLook kPrecautions[] = {
    {"1", "Standard Precaution", 0xFFFFFF},
    {"2", "Droplet Precaution", 0xFF0000},
    {"3", "Contact Precaution", 0x00FF00},
    {"4", "Airborne Precaution", 0x0000FF},
    {"5", "Protective Environment", 0x00FFFF},
};

// The blink of the precautions button: light yellow to dark olive and back.
constexpr qint64 kBlinkColors[] = {0xC0FFFF, 0x80FFFF, 0x00FFFF, 0x00C0C0, 0x008080, 0x004040,
                                   0x004040, 0x008080, 0x00C0C0, 0x00FFFF, 0x80FFFF, 0xC0FFFF};

} // namespace

namespace patientNotices {

bool ConfirmRoomTransfer(const ui::WindowWork::Save &settle, const PatientInWork &patient, QString *roomEntered)
{
    // Every way but a confirmation answers false: back to the patient list.
    // The header's numbers go to the admitting office's procedure as they stand.
    const QString idNum = patient.IdNum;
    const QString hospNum = patient.HospNum;
    try {
        const db::Recordset transfer = modStart::UnsettledRoomTransfer(idNum);
        if (transfer.eof() || !transfer.text(QStringLiteral("Status")).trimmed().isEmpty())
            return true;
        const QString oldRoom = transfer.text(QStringLiteral("OldRoomID")).trimmed();
        const QString newRoom = transfer.text(QStringLiteral("NewRoomID")).trimmed();
        const int answer = ui::MsgBox(
            QStringLiteral("Record(s) indicate that this patient was transfered from Room:") + oldRoom +
                QStringLiteral(" To:") + newRoom +
                QStringLiteral("\n\rPlease confirm first the transfer before doing any transactions.\n\r"
                               "Do you want to confirm the Room Transfer?\n\r"),
            ui::vbCritical | ui::vbYesNo, kConfirmation);

        if (answer == ui::vbYes) {
            const auto signer = modUserChecks::sign({.retryQuestion = QStringLiteral(
                                                         "Transaction will not be saved. \r\n"
                                                         "Do you want to save and confirm the room transfer?")});
            if (!signer)
                return false;
            if (ui::MsgBox(QStringLiteral("Are you sure you want to confirm this transfer?"),
                           ui::vbQuestion | ui::vbYesNo, kConfirmation) == ui::vbNo)
                return false;
            // Refused (the room entered has no bed left): the transfer still
            // waits, and the workspace closes as for any way but a confirmation.
            if (!modStart::SettleRoomTransfer(settle, hospNum, idNum, transfer, modStart::TransferAction::Confirm,
                                              signer->code))
                return false;
            if (roomEntered)
                *roomEntered = newRoom;
            ui::MsgBox(QStringLiteral("Room Transfer successfully confirmed."), ui::vbInformation,
                       QStringLiteral("Notification"));
            return true;
        }

        if (ui::MsgBox(QStringLiteral("Do you want to revoke the Room Transfer request?"), ui::vbCritical | ui::vbYesNo,
                       kConfirmation) == ui::vbNo)
            return false;
        const auto signer = modUserChecks::sign({.retryQuestion = QStringLiteral(
                                                     "Transaction will not be save. \r\n"
                                                     "Do you want to save and confirm the room transfer?")});
        if (!signer)
            return false;
        if (!modStart::SettleRoomTransfer(settle, hospNum, idNum, transfer, modStart::TransferAction::Revoke, signer->code))
            return false;
        ui::MsgBox(QStringLiteral("Room transfer revoked."), ui::vbInformation, QStringLiteral("Notification"));
        return false;
    } catch (const std::exception &error) {
        // The transfer is unsettled, or its state unknown: no work on the
        // patient until it is settled.
        modStart::ShowError(error, QStringLiteral("frmFinal.CheckRoomTransfer"), QString());
        return false;
    }
}

CashBasis ReadCashBasis(const PatientInWork &patient, clsPatientSearch &search, bool admitted)
{
    CashBasis open;
    if (!admitted)
        return open;
    if (modStart::IsAllowClinicalAssessmentWithoutValidation) {
        open.clinicalAssessment = true;
        return open;
    }
    // The validation has just read the admission, with billing's flags.
    const clsAdmission &admission = search.Admission();

    // A department under cash basis closes its common list; its exams go
    // through the clinical assessment, paid first.
    const auto commonList = [&open](bool okey) {
        if (!okey)
            open.clinicalAssessment = true;
        return okey;
    };
    open.laboratory = commonList(admission.OkeyLab());
    open.xray = commonList(admission.OkeyXray());
    open.ultrasound = commonList(admission.OkeyUltra());

    // With the pharmacy credit limit in use, an account other than an HMO's
    // is closed to pharmacy requests by the limit alone.
    bool pharmacyOnCash = false;
    if (!modStart::Parameters().UsePHCreditLimit() || modStart::IsHMOPatient(patient.IdNum))
        pharmacyOnCash = !admission.OkeyPH();
    else
        pharmacyOnCash = modStart::IsPharmacyCreditLimitExceeded(patient.IdNum);
    (pharmacyOnCash ? open.clinicalAssessment : open.pharmacy) = true;
    (admission.OkeyCS() ? open.centralSupplies : open.clinicalAssessment) = true;

    for (bool okey : {admission.OkeyCT(), admission.OkeyPT(), admission.OkeyHS(), admission.OkeyRTS(), admission.OkeyNU()}) {
        if (!okey)
            open.clinicalAssessment = true;
    }
    return open;
}

} // namespace patientNotices

// ---- The precautions

PrecautionButtons::PrecautionButtons(QWidget *form, ui::WindowWork &work)
    : QObject(form), m_work(work)
{
    setObjectName(QStringLiteral("PrecautionButtons"));
    cmdPrecautions = ui::make<QPushButton>(form, "cmdPrecautions", "Precautions");
    cmdPrecautions->hide();
    cmdNewPrecautions = ui::make<QPushButton>(form, "cmdNewPrecautions");
    cmdNewPrecautions->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    cmdNewPrecautions->hide();
    tmrPrecautions = ui::make<QTimer>(form, "tmrPrecautions");
    tmrPrecautions->setInterval(60000);
    tmrBlinkPrecautions = ui::make<QTimer>(form, "tmrBlinkPrecautions");
    tmrBlinkPrecautions->setInterval(50);
    ui::connect(tmrPrecautions, &QTimer::timeout, this, [this] { tmrPrecautions_Timer(); },
                QStringLiteral("frmFinal.tmrPrecautions_Timer"));
    ui::connect(tmrBlinkPrecautions, &QTimer::timeout, this, [this] { tmrBlinkPrecautions_Timer(); },
                QStringLiteral("frmFinal.tmrBlinkPrecautions_Timer"));
    ui::connect(cmdPrecautions, &QPushButton::clicked, this, [this] { cmdPrecautions_Click(); },
                QStringLiteral("frmFinal.cmdPrecautions_Click"));
}

void PrecautionButtons::Show(bool freeText, bool precautionCode, const clsAdmission *loaded)
{
    // The buttons only show what is on file: a read that fails is told by
    // the boundary and the patient still loads, the button as it stood (the
    // minute's poll reads the free text again).
    if (freeText) {
        cmdPrecautions->setVisible(true);
        tmrPrecautions->start();
        ui::guard(QStringLiteral("frmFinal.precautions"),
                  [&] { ShowPrecautions(modStart::GetPatientPrecautions(m_patient.IdNum, loaded)); });
    }
    if (precautionCode) {
        cmdNewPrecautions->setVisible(true);
        ui::guard(QStringLiteral("frmFinal.precautions"), [&] { LoadPrecaution(loaded); });
    }
}

void PrecautionButtons::LoadPrecaution(const clsAdmission *loaded)
{
    // An in-patient's tag came with the admission the load has just read.
    QString code;
    if (loaded && !loaded->History().PrecautionID.isEmpty()) {
        code = loaded->History().PrecautionID;
    } else {
        const db::Recordset rows = db::shared().query(
            QStringLiteral("SELECT isnull(PrecautionID,'1') as PrecautionID FROM Patient_Data..tbPatient WHERE IDNUM = ?"),
            {m_patient.IdNum});
        if (rows.eof())
            return;
        code = rows.text(QStringLiteral("PrecautionID"));
    }
    if (modStart::Parameters().UseBuildPrecaution()) {
        setBackColor(cmdNewPrecautions, modStart::GetPrecautionColor(code));
        cmdNewPrecautions->setText(modStart::GetPrecautionText(code));
        return;
    }
    for (const PrecautionLook &look : kPrecautions) {
        if (code == QLatin1String(look.code)) {
            cmdNewPrecautions->setText(QLatin1String(look.caption));
            setBackColor(cmdNewPrecautions, look.color);
            return;
        }
    }
    cmdNewPrecautions->setVisible(false);
}

void PrecautionButtons::tmrPrecautions_Timer()
{
    // A minute's poll: a database that does not answer it leaves the
    // button blinking, or not, as it was.
    // Read off the window's thread, shown when it comes while the same
    // patient is shown.
    const QString idNum = m_patient.IdNum;
    m_work.readInBackground<QString>(
        QStringLiteral("The precautions' poll"), [this] { return QVariant(m_patient.IdNum); },
        [idNum] { return modStart::GetPatientPrecautions(idNum); },
        [this](const QString &precautions) { ShowPrecautions(precautions); });
}

void PrecautionButtons::ShowPrecautions(const QString &precautions)
{
    if (!precautions.trimmed().isEmpty()) {
        tmrBlinkPrecautions->start();
    } else {
        tmrBlinkPrecautions->stop();
        setBackColor(cmdPrecautions, ui::vbButtonFace);
    }
}

void PrecautionButtons::tmrBlinkPrecautions_Timer()
{
    setBackColor(cmdPrecautions, kBlinkColors[PrecautionBlinkStep % std::size(kBlinkColors)]);
    PrecautionBlinkStep = (PrecautionBlinkStep + 1) % int(std::size(kBlinkColors));
}

void PrecautionButtons::cmdPrecautions_Click()
{
    frmPrecautions &precautions = ui::form<frmPrecautions>();
    precautions.Patient = m_patient;
    ui::showModal(precautions);
    tmrPrecautions_Timer();
}
