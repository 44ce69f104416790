#include "charges/frmAssessmentClinical.h"

#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QLabel>
#include <QTreeWidget>

frmAssessmentClinical::frmAssessmentClinical(QWidget *parent)
    : PatientHeaderForm(QStringLiteral("frmAssessmentClinical"), QStringLiteral("Clinical Assessment Entry"), parent)
{
    lvwDepartments = ui::make<QTreeWidget>(this, "lvwDepartments");
    lvwDepartments->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Department")});
    lvwDepartments->setRootIsDecorated(false);
    lblDeptCode = ui::make<QLabel>(this, "lblDeptCode");
    setEscapeCloses(true);
    using namespace ui::layout;
    Column { fraPatientInfo, lblDeptCode, lvwDepartments }.attachTo(this);
}
