#include "discharge/frmPatientProblemSelection.h"

#include "platform/ui/Layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

frmPatientProblemSelection::frmPatientProblemSelection(QWidget *parent)
    : PatientProblemEntry("frmPatientProblemSelection", QStringLiteral("Patient Problem Selection"), parent)
{
    m_refusesListed = true;
    auto *fraProblem = ui::make<QGroupBox>(this, "fraProblem", QStringLiteral("Patient Problem"));
    using namespace ui::layout;
    Column {
        lblTitle,
        Group(fraProblem, Column { cboPatientProblem }),
        Row { cmdClick[0], st, cmdClick[2] },
    }.attachTo(this);
}
