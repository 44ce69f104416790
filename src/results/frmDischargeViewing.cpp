#include "results/frmDischargeViewing.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmDischargeViewing::frmDischargeViewing(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmDischargeViewing"));
    setWindowTitle(QStringLiteral("Discharged Patients - Result Viewing and History"));
    auto *frame3 = ui::make<QGroupBox>(this, "frame3");
    auto box = [frame3](const char *name) {
        auto *edit = ui::make<QLineEdit>(frame3, name);
        edit->setReadOnly(true);
        return edit;
    };
    txtPno = box("txtPno");
    txtId = box("txtId");
    txtRoom = box("txtRoom");
    txtDateAdmitted = box("txtDateAdmitted");
    txtPxAccount = box("txtPxAccount");
    cmdExit = ui::make<QPushButton>(this, "cmdExit", QStringLiteral("Exit"));
    cmdExit->setAutoDefault(false);
    setCancelButton(cmdExit);

    using namespace ui::layout;
    Grid { "Hospital #", txtPno, "Admission #", txtId, br,
           "Room #", txtRoom, "Adm. Date", txtDateAdmitted, br,
           "Account", span(3, txtPxAccount) }
        .attachTo(frame3);
    Column { frame3, st, Row { st, cmdExit } }.attachTo(this);
    resize(720, 220);
    ui::connect(cmdExit, &QPushButton::clicked, this, [this] { ui::Forms::Unload(this); },
                QStringLiteral("frmDischargeViewing.cmdExit_Click"));
}

void frmDischargeViewing::setPatient(const PatientInWork &patient)
{
    m_patient = patient;
    txtPno->setText(patient.HospNum);
    txtId->setText(patient.IdNum);
    txtRoom->setText(patient.RoomID);
    txtDateAdmitted->setText(patient.AdmissionDateText());
    txtPxAccount->setText(patient.Account);
}
