#include "charges/frmAssessmentClinical.h"

#include "platform/ui/Layout.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

frmAssessmentClinical::frmAssessmentClinical(QWidget *parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("frmAssessmentClinical"));
    setWindowTitle(QStringLiteral("Clinical Assessment Entry"));
    lvwDepartments = ui::make<QTreeWidget>(this, "lvwDepartments");
    lvwDepartments->setHeaderLabels({QStringLiteral("Code"), QStringLiteral("Department")});
    lvwDepartments->setRootIsDecorated(false);
    lblDeptCode = ui::make<QLabel>(this, "lblDeptCode");
    auto box = [this](const char *name) {
        auto *edit = ui::make<QLineEdit>(this, name);
        edit->setReadOnly(true);
        return edit;
    };
    txtPatient = box("txtPatient");
    txtDoctor1 = box("txtDoctor1");
    txtDoctor2 = box("txtDoctor2");
    txtDoctor3 = box("txtDoctor3");
    txtId = box("txtId");
    txtPno = box("txtPno");
    txtDateAdmitted = box("txtDateAdmitted");
    txtDateDischarged = box("txtDateDischarged");
    txtDob = box("txtDob");
    txtRoom = box("txtRoom");
    txtAge = box("txtAge");
    txtSex = box("txtSex");
    txtBloodType = box("txtBloodType");
    txtStatus = box("txtStatus");
    txtAdiet = box("txtAdiet");
    txtDiagnosis = box("txtDiagnosis");
    setEscapeCloses(true);
    using namespace ui::layout;
    Column {
        Grid { "Patient", txtPatient, "Adm. #", txtId, "Hosp. #", txtPno, br,
               "Room", txtRoom, "Admitted", txtDateAdmitted, "Discharged", txtDateDischarged, br,
               "Sex", txtSex, "Age", txtAge, "Birth", txtDob, br,
               "Status", txtStatus, "Blood type", txtBloodType, "Diet", txtAdiet, br,
               "Admitting", txtDoctor1, "Attending", txtDoctor2, "Attending", txtDoctor3, br,
               "Diagnosis", span(5, txtDiagnosis) },
        lblDeptCode,
        lvwDepartments,
    }.attachTo(this);
}
