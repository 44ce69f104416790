#include "station/frmMSSReferral.h"

#include "platform/ui/Controls.h"
#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

frmMSSReferral::frmMSSReferral(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmMSSReferral"));
    setWindowTitle(QStringLiteral("MSS Referral"));
    setEscapeCloses(true);
    fraPatient = ui::make<QGroupBox>(this, "fraPatient", "Patient");
    txtIDNo = ui::make<QLineEdit>(fraPatient, "txtIDNo");
    txtHospNo = ui::make<QLineEdit>(fraPatient, "txtHospNo");
    txtPName = ui::make<QLineEdit>(fraPatient, "txtPName");
    txtDiagnosis = ui::make<QLineEdit>(fraPatient, "txtDiagnosis");
    cmdSave = ui::make<QPushButton>(this, "cmdSave", "&Save");
    using namespace ui::layout;
    Column {
        Group(fraPatient, Fields { "Adm. #:", txtIDNo, br, "Hospital #:", txtHospNo, br, "Patient:", txtPName, br,
                                   "Diagnosis:", txtDiagnosis }),
        Row { st, cmdSave },
    }.attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmMSSReferral::Form_Load);
}

void frmMSSReferral::Form_Load()
{
    txtIDNo->setText(IDNo);
    txtHospNo->setText(HospNo);
    txtPName->setText(PName);
    txtDiagnosis->setText(Diagnosis);
    // A stored referral is only viewed.
    cmdSave->setVisible(!ViewMode);
    fraPatient->setEnabled(!ViewMode);
}
