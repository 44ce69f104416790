#include "requests/frmRequestingDoctor.h"

#include "platform/db/Connection.h"
#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"
#include "platform/ui/MsgBox.h"
#include "startup/modStartDialogs.h"
#include "startup/modStartPatient.h"
#include "startup/modStartSettings.h"

#include <QLineEdit>
#include <QPushButton>

frmRequestingDoctor::frmRequestingDoctor(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmRequestingDoctor"));
    setWindowTitle(QStringLiteral("Enter Requesting Doctor"));

    txtDoctorCode = ui::make<QLineEdit>(this, "txtDoctorCode");
    txtDoctorName = ui::make<QLineEdit>(this, "txtDoctorName");
    txtDoctorName->setReadOnly(true);
    txtDoctorName->setMinimumWidth(txtDoctorName->fontMetrics().horizontalAdvance(QStringLiteral("CASTELLANO, MIRIAM LOUISE")) + 12);
    cmdOK = ui::make<QPushButton>(this, "cmdOK", "&OK");
    cmdCancel = ui::make<QPushButton>(this, "cmdCancel", "&Cancel");
    // Enter in the code box sends the doctor as OK does, Escape leaves as Cancel.
    setDefaultButton(cmdOK);
    setCancelButton(cmdCancel);

    using namespace ui::layout;
    Column {
        Grid { "Doctor Code", txtDoctorCode, br, "Doctor", txtDoctorName },
        Row { st, cmdOK, cmdCancel },
    }.attachTo(this);

    ui::connect(this, &ui::Form::Load, this, &frmRequestingDoctor::Form_Load);
    ui::connect(txtDoctorCode, &QLineEdit::editingFinished, this, &frmRequestingDoctor::txtDoctorCode_Validate);
    ui::connect(cmdOK, &QPushButton::clicked, this, &frmRequestingDoctor::cmdOK_Click);
    ui::connect(cmdCancel, &QPushButton::clicked, this, &frmRequestingDoctor::cmdCancel_Click);
}

void frmRequestingDoctor::Form_Load()
{
    // A showing left without OK must not hand back an earlier doctor.
    modStart::RequestingDoctorCode.clear();
    modStart::RequestingDoctorName.clear();
    if (modStart::Parameters().NoDefaultRequestingDR())
        return;
    txtDoctorCode->setText(modStart::AttendingDoctorCode.trimmed());
    ValidateDoctor();
}

bool frmRequestingDoctor::ValidateDoctor()
{
    txtDoctorName->clear();
    const QString code = txtDoctorCode->text().trimmed();
    if (code.isEmpty())
        return false;
    const db::Recordset doctor = db::shared().query(
        QStringLiteral("SELECT LastName, FirstName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?"), {code});
    if (doctor.eof())
        return false;
    txtDoctorName->setText(doctor.text(QStringLiteral("LastName")).trimmed() + QStringLiteral(", ") +
                           doctor.text(QStringLiteral("FirstName")).trimmed());
    return true;
}

void frmRequestingDoctor::txtDoctorCode_Validate()
{
    ValidateDoctor();
}

void frmRequestingDoctor::cmdOK_Click()
{
    // No doctor is sent as none; a code that names no doctor is not sent.
    if (!txtDoctorCode->text().trimmed().isEmpty() && !ValidateDoctor()) {
        ui::MsgBox(QStringLiteral("Doctor code not found."), ui::vbInformation, QStringLiteral("Notification"));
        txtDoctorCode->setFocus();
        return;
    }
    modStart::RequestingDoctorCode = txtDoctorCode->text().trimmed();
    modStart::RequestingDoctorName = txtDoctorName->text();
    ui::unload<frmRequestingDoctor>();
}

void frmRequestingDoctor::cmdCancel_Click()
{
    ui::unload<frmRequestingDoctor>();
}
