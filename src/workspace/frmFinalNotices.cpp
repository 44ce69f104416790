// What the patient load adjusts to the patient's situation: a room transfer
// the station has not confirmed yet, the precautions the staff must take,
// and the departments billing has placed under cash basis.

#include "workspace/frmFinal.h"

#include "components/clsPatientSearch.h"
#include "lookups/modStartAccountChecks.h"
#include "lookups/modStartPatientProblems.h"
#include "lookups/modStartPharmacyChecks.h"
#include "lookups/RoomTransfers.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Convert.h"
#include "platform/ui/MsgBox.h"
#include "records/frmPrecautions.h"
#include "startup/modStartComponents.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"
#include "startup/modStartSettings.h"
#include "workspace/ctrMenu.h"
#include "startup/modUserChecks.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kConfirmation = QStringLiteral("Confirmation");

// The menu button of the department's cash assessment, enabled for a
// department under cash basis.
constexpr int kClinicalAssessment = 10;
constexpr int kPharmacy = 2;
constexpr int kCentralSupplies = 3;
constexpr int kPatientList = 12;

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

bool validated()
{
    modUserChecks::ShowUserValidation();
    return !modStart::ValidatedUserID.isEmpty();
}

} // namespace

// ---- The room-transfer notice

bool frmFinal::CheckRoomTransfer()
{
    // Every way but a confirmation leaves the workspace for the patient list.
    const auto leave = [this] {
        ctrMenu1->cmdMenu_Click(kPatientList);
        return false;
    };
    // The header's numbers go to the admitting office's procedure as they stand.
    const QString idNum = Patient.IdNum;
    const QString hospNum = Patient.HospNum;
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
            for (;;) {
                if (validated()) {
                    if (ui::MsgBox(QStringLiteral("Are you sure you want to confirm this transfer?"),
                                   ui::vbQuestion | ui::vbYesNo, kConfirmation) == ui::vbNo)
                        return leave();
                    modStart::SettleRoomTransfer(hospNum, idNum, transfer, modStart::TransferAction::Confirm);
                    ui::MsgBox(QStringLiteral("Room Transfer successfully confirmed."), ui::vbInformation,
                               QStringLiteral("Notification"));
                    return true;
                }
                if (ui::MsgBox(QStringLiteral("Transaction will not be saved. \r\n"
                                              "Do you want to save and confirm the room transfer?"),
                               ui::vbQuestion | ui::vbYesNo, kConfirmation) == ui::vbNo)
                    return leave();
            }
        }

        if (ui::MsgBox(QStringLiteral("Do you want to revoke the Room Transfer request?"), ui::vbCritical | ui::vbYesNo,
                       kConfirmation) == ui::vbNo)
            return leave();
        for (;;) {
            if (validated()) {
                modStart::SettleRoomTransfer(hospNum, idNum, transfer, modStart::TransferAction::Revoke);
                ui::MsgBox(QStringLiteral("Room transfer revoked."), ui::vbInformation, QStringLiteral("Notification"));
                return leave();
            }
            if (ui::MsgBox(QStringLiteral("Transaction will not be save. \r\n"
                                          "Do you want to save and confirm the room transfer?"),
                           ui::vbQuestion | ui::vbYesNo, kConfirmation) == ui::vbNo)
                return leave();
        }
    } catch (const std::exception &error) {
        // The transfer is unsettled, or its state unknown: no work on the
        // patient until it is settled.
        modStart::ShowError(error, QStringLiteral("frmFinal.CheckRoomTransfer"), QString());
        return leave();
    }
}

// ---- The cash-basis flags

void frmFinal::LoadCashBasisFlags(std::optional<bool> admitted)
{
    clsPatientSearch &search = patientSearch();
    if (!(admitted ? *admitted : search.ValidateAdmission(Patient.IdNum))) {
        ctrMenu1->cmdMenuEnable(kClinicalAssessment, false);
        return;
    }
    if (modStart::IsAllowClinicalAssessmentWithoutValidation) {
        ctrMenu1->cmdMenuEnable(kClinicalAssessment, true);
        return;
    }
    ctrMenu1->cmdMenuEnable(kClinicalAssessment, false);
    // The validation has just read the admission, with billing's flags.
    const clsAdmission &admission = search.Admission();

    // A department under cash basis closes its common list; its exams go
    // through the clinical assessment, paid first.
    const auto commonList = [this](bool okey, ui::CheckListBox *list, QPushButton *search) {
        if (okey) {
            list->setEnabled(true);
            search->setEnabled(true);
        } else {
            list->setEnabled(false);
            ctrMenu1->cmdMenuEnable(kClinicalAssessment, true);
        }
    };
    commonList(admission.OkeyLab(), lstListLaboratory, cmdLabMore);
    commonList(admission.OkeyXray(), lstListXray, cmdXrayMore);
    commonList(admission.OkeyUltra(), lstListUltra, cmdUltraMore);

    // With the pharmacy credit limit in use, an account other than an HMO's
    // is closed to pharmacy requests by the limit alone.
    bool pharmacyOnCash = false;
    if (!modStart::Parameters().UsePHCreditLimit() || modStart::IsHMOPatient(Patient.IdNum))
        pharmacyOnCash = !admission.OkeyPH();
    else
        pharmacyOnCash = modStart::IsPharmacyCreditLimitExceeded(Patient.IdNum);
    ctrMenu1->cmdMenuEnable(pharmacyOnCash ? kClinicalAssessment : kPharmacy, true);
    ctrMenu1->cmdMenuEnable(admission.OkeyCS() ? kCentralSupplies : kClinicalAssessment, true);

    for (bool okey : {admission.OkeyCT(), admission.OkeyPT(), admission.OkeyHS(), admission.OkeyRTS(), admission.OkeyNU()}) {
        if (!okey)
            ctrMenu1->cmdMenuEnable(kClinicalAssessment, true);
    }
}

// ---- The precautions

void frmFinal::LoadPrecaution()
{
    // An in-patient's tag came with the admission the load has just read.
    QString code;
    if (LoadedAdmission && !LoadedAdmission->History().PrecautionID.isEmpty()) {
        code = LoadedAdmission->History().PrecautionID;
    } else {
        const db::Recordset rows = db::shared().query(
            QStringLiteral("SELECT isnull(PrecautionID,'1') as PrecautionID FROM Patient_Data..tbPatient WHERE IDNUM = ?"),
            {Patient.IdNum});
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

void frmFinal::tmrPrecautions_Timer()
{
    ShowPrecautions(modStart::GetPatientPrecautions(Patient.IdNum));
}

void frmFinal::ShowPrecautions(const QString &precautions)
{
    if (!precautions.trimmed().isEmpty()) {
        tmrBlinkPrecautions->start();
    } else {
        tmrBlinkPrecautions->stop();
        setBackColor(cmdPrecautions, ui::vbButtonFace);
    }
}

void frmFinal::tmrBlinkPrecautions_Timer()
{
    setBackColor(cmdPrecautions, kBlinkColors[PrecautionBlinkStep % std::size(kBlinkColors)]);
    PrecautionBlinkStep = (PrecautionBlinkStep + 1) % int(std::size(kBlinkColors));
}

void frmFinal::cmdPrecautions_Click()
{
    frmPrecautions &precautions = ui::form<frmPrecautions>();
    precautions.Patient = Patient;
    ui::showModal(precautions);
    tmrPrecautions_Timer();
}
