// The doctors dialog in SMS mode: each doctor's cellphone from the doctor
// master, and the notice of the patient's discharge order sent to one doctor.
// The program only queues the notice in the database; the hospital's message
// gateway sends it.

#include "records/frmDoctors.h"

#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartErrors.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using ui::kNotification;
// The gateway takes a mobile number of eleven digits ("09171234567").
constexpr int kCellphoneLength = 11;

} // namespace

void frmDoctors::LoadDoctorCellphones()
{
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (txtDoctor[slot]->text().trimmed().isEmpty())
            continue;
        txtCPNo[slot]->setText(GetDoctorCellphone(txtDoctor[slot]->text()));
    }
}

QString frmDoctors::GetDoctorCellphone(const QString &doctorCode)
{
    try {
        const db::Recordset row = db::shared().query(
            QStringLiteral("SELECT ISNULL(CELLPHONE,'') as CP FROM BUILD_FILE..TBCODOCTOR WHERE DoctorID = ?"), {doctorCode});
        return row.eof() ? QString() : row.text(QStringLiteral("CP"));
    } catch (const std::exception &error) {
        // The other doctors' numbers still load; this one stays blank.
        modStart::ShowError(error, QStringLiteral("frmDoctors.GetDoctorCellphone"));
        return QString();
    }
}

void frmDoctors::cmdSend_Click(int Index)
{
    const QString name = lblDoctorName[Index]->text();
    const QString cellphone = txtCPNo[Index]->text();
    if (name.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please enter doctor name."), ui::vbInformation, kNotification);
        return;
    }
    if (cellphone.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Please provide cellphone number of Dr. ") + name + QStringLiteral("."), ui::vbInformation,
                   kNotification);
        return;
    }
    // Measured as typed: a blank counts, the number is sent trimmed.
    if (cellphone.length() != kCellphoneLength) {
        ui::MsgBox(QStringLiteral("Invalid cellphone number for Dr. ") + name + QStringLiteral("."), ui::vbInformation,
                   kNotification);
        return;
    }
    if (ui::MsgBox(QStringLiteral("You are about to notify Dr. ") + name + QStringLiteral(". Proceed? "),
                   ui::vbYesNo + ui::vbQuestion, QStringLiteral("Confirmation")) != ui::vbYes)
        return;
    // The notice goes out in the name of the nurse who sends it: she is
    // validated for it, not taken from whoever confirmed something last.
    const std::optional<modUserChecks::Signer> signer = signNurse();
    if (!signer)
        return;
    m_smsNotice.callProcedure({name, lblPatient->text(), IdNum, cellphone.trimmed(), signer->code});
    ui::MsgBox(QStringLiteral("SMS notification sent to Dr. ") + name + QStringLiteral("."), ui::vbInformation, kNotification);
}
