#include "discharge/frmPatientProblem.h"

#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmPatientProblem::frmPatientProblem(QWidget *parent)
    : PatientProblemEntry("frmPatientProblem", QStringLiteral("Patient Problem"), parent)
{
    fraPatient = ui::make<QGroupBox>(this, "fraPatient", QStringLiteral("Patient Information"));
    Text1[0] = ui::make<QLineEdit>(this, "Text1(0)");
    Text1[1] = ui::make<QLineEdit>(this, "Text1(1)");
    for (QLineEdit *box : Text1)
        box->setReadOnly(true);
    auto *fraProblem = ui::make<QGroupBox>(this, "fraProblem", QStringLiteral("Patient Problem"));
    using namespace ui::layout;
    Column {
        lblTitle,
        Group(fraPatient, Fields { "Patient Name", Text1[0], br, "ID #", Text1[1] }),
        Group(fraProblem, Column { cboPatientProblem }),
        Row { cmdClick[0], st, cmdClick[2] },
    }.attachTo(this);
}

void frmPatientProblem::presetProblem(const QString &description)
{
    load();
    cboPatientProblem->setEditText(description);
    // The admission's latest problem, offered: nothing the nurse typed.
    markClean();
}

void frmPatientProblem::showPatient(const QString &idNum, const QString &name)
{
    Text1[0]->setText(name);
    Text1[1]->setText(idNum);
}
