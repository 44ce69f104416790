#include "requests/frmPTRequestEntry.h"

#include "platform/ui/ErrorBoundary.h"
#include "platform/ui/Layout.h"

#include <QLineEdit>

frmPTRequestEntry::frmPTRequestEntry(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmPTRequestEntry"));
    setWindowTitle(QStringLiteral("Rehabilitation Request Entry"));
    auto box = [this](const char *name) {
        auto *edit = ui::make<QLineEdit>(this, name);
        edit->setReadOnly(true);
        return edit;
    };
    txtPatient = box("txtPatient");
    txtAdmMD = box("txtAdmMD");
    txtAtnMD = box("txtAtnMD");
    txtId = box("txtId");
    txtHosp = box("txtHosp");
    txtRoom = box("txtRoom");
    txtAdmDate = box("txtAdmDate");
    txtBdate = box("txtBdate");
    txtSex = box("txtSex");
    txtAge = box("txtAge");
    setEscapeCloses(true);
    using namespace ui::layout;
    Grid { "Patient", span(3, txtPatient), "Room", txtRoom, br,
           "Adm. #", txtId, "Hosp. #", txtHosp, "Admitted", txtAdmDate, br,
           "Birth", txtBdate, "Sex", txtSex, "Age", txtAge, br,
           "Admitting", span(2, txtAdmMD), "Attending", span(2, txtAtnMD) }
        .attachTo(this);
    ui::connect(this, &ui::Form::Load, this, &frmPTRequestEntry::Form_Load);
}

void frmPTRequestEntry::Form_Load()
{
    txtPatient->setText(PName);
    txtAdmMD->setText(AdmMD);
    txtAtnMD->setText(AtnMD);
    txtId->setText(ID);
    txtHosp->setText(Hosp);
    txtRoom->setText(Room);
    txtAdmDate->setText(AdmDate);
    txtBdate->setText(Bdate);
    txtSex->setText(Sex);
    txtAge->setText(Age);
}
